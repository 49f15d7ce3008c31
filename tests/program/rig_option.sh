#!/usr/bin/env bash
# --rig: a radio that cannot be opened is told, naming it, with exit code 6
# before any window opens; a radio that opens is tuned by the tracker. A
# rigctld with Hamlib's dummy is started on a free loopback port and stopped
# by its process id; a headless run of the demo with it follows the real
# clock, and the daemon's dummy is left on the ISS's Doppler-shifted
# down-link, with the up-link on its second VFO.
# Usage: rig_option.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
kiertola="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail=0

expect() {  # expect CODE TEXT -- command...
    local code="$1" text="$2"
    shift 3
    local out status
    out=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAILED: $* -> exit $status, wanted $code with '$text'; output:"
        echo "$out"
        fail=1
    else
        echo "ok: $* -> $status"
    fi
}

daemon=0
trap '[ "$daemon" -gt 0 ] && kill "$daemon" 2>/dev/null' EXIT

# One command to the daemon on a connection of its own: its first line.
ask() {
    local line=""
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    echo "$1" >&3
    read -r -t 5 line <&3
    exec 3>&-
    echo "$line"
}

# A port nobody listens on: one rigctld takes it and is stopped again.
for attempt in 1 2 3 4 5; do
    port=$((30000 + RANDOM % 30000))
    rigctld -m 1 -T 127.0.0.1 -t "$port" &
    daemon=$!
    for _ in $(seq 50); do
        kill -0 "$daemon" 2>/dev/null || break
        [ -n "$(ask f 2>/dev/null)" ] && break 2
        sleep 0.1
    done
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
    daemon=0
done
if [ "$daemon" -eq 0 ]; then
    echo "FAILED: rigctld did not start"
    exit 1
fi
kill "$daemon"
wait "$daemon" 2>/dev/null
daemon=0
nobody="127.0.0.1:$port"

expect 6 'kiertola: Hamlib knows no radio model 98765' -- "$kiertola" --headless --rig 98765
expect 6 "kiertola: cannot open the radio model 2 (NET rigctl) at \"$nobody\": IO error" -- \
    "$kiertola" --headless --rig 2 --rig-device "$nobody"
if "$kiertola" --headless --rig 2 --rig-device "$nobody" 2>&1 | grep -qF '\x0A'; then
    echo "FAILED: Hamlib's newline shows in the message"
    fail=1
fi
expect 6 'kiertola: radio model 1 has no setting "bogus"' -- "$kiertola" --headless --rig 1 --rig-conf bogus=1
# Before any window: the radio's fault, not the missing display's.
expect 6 'Hamlib knows no radio model 98765' -- env -u DISPLAY -u WAYLAND_DISPLAY \
    "$kiertola" --frontend sdl --rig 98765

# The demo's start-up without antenna control, then the ISS, just before it
# rises over Helsinki; twelve seconds of the real clock.
cat >start.keys <<'EOF'
until "Valinta ?"
type 1
key Enter
until "Jatkan k/e ?"
key k
until "Ohjelman testaus k/e ?"
key e
until "PC-ohjaus"
key Space
until "Ei antennien ohjausta <F2>"
key F2
until "vuorottelu seurannassa k/e ?"
key e
until "Valitaan satelliitti"
type 1
key Enter
EOF
rm -rf demo && cp -r "$(dirname "$kiertola")/demo" demo
rigctld -m 1 -T 127.0.0.1 -t "$port" &
daemon=$!
for _ in $(seq 50); do
    [ -n "$(ask f 2>/dev/null)" ] && break
    sleep 0.1
done
started=$SECONDS
expect 4 'virtual time bound' -- "$kiertola" --headless --dir demo --clock "2026-11-25 16:26:40" \
    --keys start.keys --run-for 12 --rig 2 --rig-device "127.0.0.1:$port" --dump end.txt
took=$((SECONDS - started))
if [ "$took" -lt 11 ]; then
    echo "FAILED: the run with a radio took $took s of the real clock for 12 s"
    fail=1
fi
receive=$(ask f)
transmit=$(ask i)
echo "rigctld's dummy: receive $receive Hz, transmit $transmit Hz"
# The ISS closes at some 6 km/s: 145.8 MHz is heard about 3 kHz higher, and
# 145.99 MHz is sent about 3 kHz lower.
if ! [[ $receive =~ ^[0-9]+$ ]] || [ "$receive" -lt 145801000 ] || [ "$receive" -gt 145805000 ]; then
    echo "FAILED: the radio was not tuned to the ISS's down-link: $receive"
    fail=1
fi
if ! [[ $transmit =~ ^[0-9]+$ ]] || [ "$transmit" -lt 145985000 ] || [ "$transmit" -gt 145989000 ]; then
    echo "FAILED: the radio's second VFO was not tuned to the ISS's up-link: $transmit"
    fail=1
fi
kill "$daemon"
wait "$daemon" 2>/dev/null
daemon=0
exit $fail
