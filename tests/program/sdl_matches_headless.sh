#!/usr/bin/env bash
# The window shows what the screen model holds: one key script, run once
# headless and once in an SDL window on a virtual X server, gives the same
# screenshots pixel for pixel (text mode letterboxed in the window, graphics
# mode, and the last screen), read back from the window's renderer.
#
#   bash sdl_matches_headless.sh PATH_TO_KIERTOLA WORKDIR
set -euo pipefail

kiertola=$(realpath "$1")
work=$(realpath -m "$2")

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is missing: install the package xvfb (./test.sh does)" >&2
    exit 1
fi

rm -rf "$work"
mkdir -p "$work/headless"

xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
display=$(tr -d '[:space:]' <"$work/display")
if [[ -z $display ]]; then
    echo "Xvfb gave no display number within 10 s" >&2
    exit 1
fi

cat >"$work/keys.txt" <<'EOF'
# The text screen (its blinking line caught visible), then the graphics screen.
until "Paina jotain näppäintä: grafiikkatila"
screenshot text.png
key Space
until "Grafiikkatila 640 x 480"
screenshot graphics.png
key Enter
EOF

clock="2024-03-15 12:00:00"

(cd "$work/headless" &&
    "$kiertola" --demo-screens --headless --clock "$clock" --keys ../keys.txt --screenshot end.png \
        >stdout.txt 2>stderr.txt) || {
    echo "the headless run failed with exit code $?:" >&2
    cat "$work/headless/stderr.txt" >&2
    exit 1
}

# SDL talks to D-Bus, whose library keeps a buffer until dbus_shutdown(),
# which SDL leaves to the application; not ours to report in sanitized builds.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"

# --frontend sdl: a window or a failure, never a quiet fallback to headless.
# At scale 1 and 2: the window is brought up to date by the changed parts only.
for scale in 1 2; do
    mkdir -p "$work/sdl-$scale"
    status=0
    (cd "$work/sdl-$scale" &&
        env -u WAYLAND_DISPLAY DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
            timeout -k 5 60 "$kiertola" --demo-screens --frontend sdl --scale "$scale" --clock "$clock" \
            --keys ../keys.txt --screenshot end.png >stdout.txt 2>stderr.txt) || status=$?
    if [[ $status -ne 0 ]]; then
        echo "the SDL run at scale $scale failed with exit code $status$([[ $status -eq 124 ]] && echo ' (timed out)'):" >&2
        cat "$work/sdl-$scale/stderr.txt" >&2
        exit 1
    fi
done

# ASETUS.DTA missing: the report stays in view until a key (here the
# script's) and is printed on standard error; without a key, until the window
# is closed (SDL takes the TERM signal for a close).
mkdir -p "$work/report"
cp "$(dirname "$kiertola")/demo/ARVOT.TXT" "$work/report/"
printf 'key Enter\n' >"$work/report-key.txt"
sdl_run() {  # sdl_run SECONDS ARGS...: status in $status
    local seconds=$1
    shift
    status=0
    env -u WAYLAND_DISPLAY DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        timeout -s TERM -k 5 "$seconds" "$kiertola" --frontend sdl --scale 1 --dir "$work/report" "$@" \
        >"$work/report/stdout.txt" 2>"$work/report/stderr.txt" || status=$?
}
sdl_run 60 --keys "$work/report-key.txt"
if [[ $status -ne 0 ]] || ! grep -q 'Tiedosto ASETUS.DTA puuttuu' "$work/report/stderr.txt"; then
    echo "the report run with a key ended with $status; standard error:" >&2
    cat "$work/report/stderr.txt" >&2
    exit 1
fi
sdl_run 3
if [[ $status -ne 124 ]]; then
    echo "the report did not stay in the window: the run ended by itself with $status" >&2
    cat "$work/report/stderr.txt" >&2
    exit 1
fi
echo "report: shown until a key, and until the window's closing"

/usr/bin/python3 - "$work" <<'EOF'
import struct, sys, zlib
from pathlib import Path

def decode_png(path):
    """Width, height and the RGB bytes of an 8-bit RGB or RGBA PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: depth {depth} colour type {colour} interlace {interlace} not handled")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError(f"{path}: filter {kind}")
        rows.append(bytes(line) if bpp == 3 else bytes(v for j, v in enumerate(line) if j % 4 != 3))
        prev = line
    return width, height, b"".join(rows)

work = Path(sys.argv[1])
expected_sizes = {"text.png": (640, 400), "graphics.png": (640, 480), "end.png": (640, 400)}
failed = False
for (name, size), scale in [(entry, scale) for entry in expected_sizes.items() for scale in (1, 2)]:
    hw, hh, hpix = decode_png(work / "headless" / name)
    sw, sh, spix = decode_png(work / f"sdl-{scale}" / name)
    name = f"{name} at scale {scale}"
    if (hw, hh) != size or (sw, sh) != size:
        print(f"{name}: headless {hw}x{hh}, window {sw}x{sh}, expected {size[0]}x{size[1]}")
        failed = True
        continue
    if hpix != spix:
        diffs = [i // 3 for i in range(0, len(hpix), 3) if hpix[i:i + 3] != spix[i:i + 3]]
        x, y = diffs[0] % hw, diffs[0] // hw
        print(f"{name}: {len(diffs)} pixels differ, the first at ({x}, {y}): "
              f"headless #{hpix[diffs[0]*3:diffs[0]*3+3].hex()}, window #{spix[diffs[0]*3:diffs[0]*3+3].hex()}")
        failed = True
    else:
        print(f"{name}: {hw}x{hh}, identical")
# A window that showed nothing would match an empty screen: the two mid-run
# screens must have something on them.
for name in ("text.png", "graphics.png"):
    _, _, pix = decode_png(work / "sdl-1" / name)
    if len({pix[i:i + 3] for i in range(0, len(pix), 3)}) < 4:
        print(f"{name}: hardly any colours, the screen did not show the demonstration")
        failed = True
sys.exit(1 if failed else 0)
EOF
