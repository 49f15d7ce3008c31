#!/usr/bin/env bash
# Builds kiertola and starts it on the demo station. Options after ./run.sh go
# to kiertola; file names in them are taken from where you stand. Without a
# display the demo runs headless through demo/demo.keys and shows its last
# text screen here.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
(cd "$root" && . scripts/deps.sh && kiertola_deps)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIERTOLA_TESTS=OFF \
      -DKIERTOLA_BENCH=OFF >/dev/null
cmake --build "$root/build" --target kiertola demo

given() {  # given OPTION...: one of these options is among the arguments
    local arg option
    for arg in "${user_args[@]}"; do
        for option in "$@"; do
            [[ $arg == "$option" || $arg == "$option="* ]] && return 0
        done
    done
    return 1
}
user_args=("$@")
args=()
# The demo station, unless a --dir of yours names your own station, which
# runs on the real clock and, as kiertola's own default has it, without a card
# until you name yours: a station never takes a simulated rotator for its own.
if ! given --dir; then
    args+=(--dir "$root/build/demo")
    # The demo's element sets are of 24-25 November 2026: its clock starts a few
    # hours after them, so that the predictions are meaningful without fresh data.
    # A clock of yours (--clock, --clock-utc, or the system's with --local-clock)
    # replaces it; after the demo's date, the demo says so, so that the date it
    # shows is no surprise.
    demo_clock="2026-11-25 16:00:00"
    if ! given --clock --clock-utc --local-clock; then
        args+=(--clock "$demo_clock")
        if [[ $(date -u +%F) > ${demo_clock%% *} ]]; then
            echo "The demo's clock is set by run.sh: it starts at $demo_clock (PC time), a few hours after the"
            echo "demo's element sets. Give --clock-utc \"YYYY-MM-DD HH:MM:SS\" or --clock of your own to change it."
        fi
    fi
    # The simulated card steers a simulated rotator (a --port or --rotator of yours wins).
    given --port --rotator || args+=(--port sim)
fi

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] || given --keys --frontend --headless; then
    exec "$root/build/kiertola" "${args[@]}" "$@"
fi

out="$root/build/demo-run"
mkdir -p "$out"
rm -f "$out/screen.txt" "$out/screen.png"  # not the last run's
# The script ends the demo with its last key, F10, which clears the screen:
# the text grid and the picture are written just before that key.
at_end=""
given --dump || at_end+="dump $out/screen.txt"$'\n'
given --screenshot || at_end+="screenshot $out/screen.png"$'\n'
AT_END=$at_end awk '{ line[NR] = $0 } /^[[:space:]]*key / { last = NR }
    END { for (i = 1; i <= NR; i++) { if (i == last) printf "%s", ENVIRON["AT_END"]; print line[i] } }' \
    "$root/demo/demo.keys" >"$out/demo.keys"
echo "No display: the demo runs headless through demo/demo.keys."
status=0
"$root/build/kiertola" --headless --keys "$out/demo.keys" "${args[@]}" "$@" || status=$?
if ! given --dump && [[ -f $out/screen.txt ]]; then
    echo "The last screen:"
    # Without trailing blanks and the empty rows above and below the text.
    sed 's/ *$//' "$out/screen.txt" | awk 'NF { last = NR } { row[NR] = $0 } END {
        for (i = 1; i <= last; i++) if (started || row[i] != "") { started = 1; print row[i] } }'
fi
given --screenshot || echo "Screenshot: $out/screen.png"
exit "$status"
