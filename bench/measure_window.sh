#!/usr/bin/env bash
# What the tracker costs in its window: runs build/kiertola on the demo
# station (with the simulated card, as ./run.sh has it) in an SDL window on
# a virtual X server (Xvfb), lets the key script bring it to its screen,
# then measures for SECONDS the CPU it uses (as a share of one core) and its
# peak resident memory.
#
#   bench/measure_window.sh [SECONDS [KEYS]]
#
# SECONDS defaults to 60. KEYS defaults to demo/demo.keys without its last
# key, which would end the demo. Build first (./run.sh does); KIERTOLA=PATH
# measures another build, on the demo folder beside it. HAMLIB=1 measures the
# tracker steering Hamlib's dummy rotator and radio through rotctld and
# rigctld (started here on free loopback ports) instead of the simulated card.
# ORBIT=sgp4 measures it following the satellite by SGP4 (--orbit sgp4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
kiertola=${KIERTOLA:-$root/build/kiertola}
settle=8  # seconds for the start-up and the key script before measuring

if [[ ! -x $kiertola ]]; then
    echo "no $kiertola: build it first (./run.sh)" >&2
    exit 1
fi
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is missing: install the package xvfb" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
kiertola_pid=
daemon_pids=()
cleanup() {  # each step whatever the one before gave (a killed process's wait fails)
    [[ -n $kiertola_pid ]] && kill "$kiertola_pid" 2>/dev/null && wait "$kiertola_pid" 2>/dev/null || true
    # rigctld does not end on SIGTERM while it waits for a client.
    for pid in "${daemon_pids[@]}"; do kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -n ${2:-} ]]; then
    cp "$2" "$work/keys.txt"
else
    awk '{ line[NR] = $0 } /^[[:space:]]*key / { last = NR }
         END { for (i = 1; i <= NR; i++) if (i != last) print line[i] }' "$root/demo/demo.keys" >"$work/keys.txt"
fi

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
display=$(tr -d '[:space:]' <"$work/display")
[[ -n $display ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

devices=(--port sim)
if [[ ${HAMLIB:-0} == 1 ]]; then
    free_port() { /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
    rot_port=$(free_port)
    rig_port=$(free_port)
    rotctld -m 1 -T 127.0.0.1 -t "$rot_port" 2>"$work/rotctld.log" &
    daemon_pids+=($!)
    rigctld -m 1 -T 127.0.0.1 -t "$rig_port" 2>"$work/rigctld.log" &
    daemon_pids+=($!)
    sleep 1
    devices=(--rotator 2 --rotator-device "127.0.0.1:$rot_port" --rig 2 --rig-device "127.0.0.1:$rig_port")
fi

orbit=()
[[ -n ${ORBIT:-} ]] && orbit=(--orbit "$ORBIT")
env -u WAYLAND_DISPLAY DISPLAY=":$display" "$kiertola" --frontend sdl --dir "$(dirname "$kiertola")/demo" \
    "${devices[@]}" "${orbit[@]}" --clock "2026-11-25 16:00:00" --keys "$work/keys.txt" >"$work/stdout.txt" 2>"$work/stderr.txt" &
kiertola_pid=$!

cpu_ns() {  # the CPU time of the tracker's threads, in nanoseconds (clock ticks are too coarse)
    cat /proc/"$kiertola_pid"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}
sleep "$settle"
kill -0 "$kiertola_pid" 2>/dev/null || { echo "the tracker ended early:" >&2; cat "$work/stderr.txt" >&2; exit 1; }
start_ns=$(cpu_ns)
start_time=$(date +%s.%N)
sleep "$seconds"
kill -0 "$kiertola_pid" 2>/dev/null || { echo "the tracker ended early:" >&2; cat "$work/stderr.txt" >&2; exit 1; }
end_ns=$(cpu_ns)
end_time=$(date +%s.%N)
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$kiertola_pid/status")
now_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$kiertola_pid/status")

awk -v t="$((end_ns - start_ns))" -v s0="$start_time" -v s1="$end_time" \
    -v peak="$peak_kb" -v now="$now_kb" \
    -v what="$( [[ ${HAMLIB:-0} == 1 ]] && echo " with rotctld and rigctld" )${ORBIT:+ --orbit $ORBIT}" 'BEGIN {
    wall = s1 - s0
    printf "window%s, %.0f s measured: CPU %.2f%% of one core (%.3f s), peak resident %.1f MB, now %.1f MB\n",
           what, wall, 100 * t / 1e9 / wall, t / 1e9, peak / 1024, now / 1024 }'
