#!/usr/bin/env bash
# --rig with a rigctld: the daemon with Hamlib's dummy is started on a free
# loopback port and stopped by its process id; a headless run of the demo
# with it follows the real clock, and leaves the daemon's dummy on the ISS's
# Doppler-shifted down-link, with the up-link on its second VFO.
# Usage: rig_option.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
kiertola="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail=0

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

# A port nobody listens on, found by the daemon taking it: it is ready once
# it answers a query.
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

# The demo's start-up without antenna control, then the ISS, just before it
# rises over Helsinki; twelve seconds of the real clock.
cat >start.keys <<'KEYS'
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
KEYS
rm -rf demo && cp -r "$(dirname "$kiertola")/demo" demo
started=$SECONDS
out=$("$kiertola" --headless --dir demo --clock "2026-11-25 16:26:40" --keys start.keys --run-for 12 \
    --rig 2 --rig-device "127.0.0.1:$port" --dump end.txt 2>&1)
status=$?
took=$((SECONDS - started))
echo "$out"
if [ "$status" -ne 4 ]; then
    echo "FAILED: the run with the radio ended with exit code $status, not at its bound (4)"
    fail=1
fi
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
