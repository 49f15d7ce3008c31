#!/usr/bin/env bash
# The UTC that the tracking screen shows is the system's UTC, on a machine
# kept on UTC and in a zone with daylight saving time, with the system's UTC
# behind the PC clock and with its local time (--local-clock, right when the
# time difference is the zone's offset now); --clock-utc starts the clock at
# a UTC time; kiertola-data check lists the sets' ages and tells of a time
# difference that is not the machine's offset. Runs on the real clock, in
# whatever season it is.
# Usage: clock_utc.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
kiertola="$1"
work="$2"
data_tool="$3"
root="$4"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail=0

# The demo station with the time difference given.
station() {  # station HOURS: the directory dir-HOURS
    mkdir -p "src-$1" "dir-$1"
    cp "$root"/demo/*.tle "$root/demo/land-runs.txt" "src-$1/"
    sed "s/^time_difference_hours = 2 /time_difference_hours = $1 /" "$root/demo/station.toml" >"src-$1/station.toml"
    "$data_tool" build "src-$1/station.toml" --out "dir-$1" >/dev/null 2>&1 || {
        echo "FAILED: cannot build the demo with time difference $1"
        exit 1
    }
}

# The demo's own keys to the tracking screen, then a while there.
{ sed '/^wait /,$d' "$root/demo/demo.keys"; printf '%s\n' 'wait 20000' 'dump screen.txt' 'key F10'; } >keys.txt

seconds_of() {  # seconds_of HH MM SS
    echo $((10#$1 * 3600 + 10#$2 * 60 + 10#$3))
}

# expect_utc ZONE HOURS OFF_HOURS [OPTION...]: tracking on the demo with that
# time difference shows the system's UTC at the start plus OFF_HOURS, plus the
# run's own seconds (its start-up and 20 virtual seconds of tracking).
expect_utc() {
    local zone="$1" hours="$2" off="$3"
    shift 3
    rm -f screen.txt
    local start
    start=$(date -u +%s)
    TZ=$zone "$kiertola" --headless --port sim --dir "dir-$hours" --keys keys.txt "$@" >run.log 2>&1
    local line shown
    line=$(sed -n 12p screen.txt 2>/dev/null)
    shown=${line:36:8}
    if [[ ! $shown =~ ^([0-9]{2})\.([0-9]{2})\.([0-9]{2})$ ]]; then
        echo "FAILED: TZ=$zone difference $hours${*:+ $*}: no UTC on row 12: '$line'"
        cat run.log
        fail=1
        return
    fi
    local at expected late
    at=$(seconds_of "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}")
    expected=$(((start + off * 3600) % 86400))
    late=$(((at - expected + 86400) % 86400))
    if ((late > 300)); then
        echo "FAILED: TZ=$zone difference $hours${*:+ $*}: the screen shows $shown UTC, the system's UTC was" \
            "$(date -u -d "@$((start + off * 3600))" +%T) (+$off h) at the start"
        fail=1
    else
        echo "ok: TZ=$zone difference $hours${*:+ $*}: $shown UTC, $late s after the start"
    fi
}

# The zone's offset now, in whole hours (Europe/Helsinki: 2 in winter, 3 in summer).
helsinki=$(TZ=Europe/Helsinki date +%z)
helsinki=$((10#${helsinki:1:2}))
for hours in 0 2 "$helsinki"; do [[ -d dir-$hours ]] || station "$hours"; done

expect_utc UTC 2 0
expect_utc Europe/Helsinki 2 0
expect_utc Europe/Helsinki "$helsinki" 0
expect_utc UTC 0 0 --local-clock
expect_utc Europe/Helsinki "$helsinki" 0 --local-clock
# A local clock whose zone is not the time difference: its UTC is off by the rest.
expect_utc UTC 2 -2 --local-clock

# --clock-utc: the UTC given, whatever the zone.
rm -f screen.txt
TZ=Europe/Helsinki "$kiertola" --headless --port sim --dir dir-2 --keys keys.txt \
    --clock-utc "2026-11-25 14:00:00" >run.log 2>&1
line=$(sed -n 12p screen.txt 2>/dev/null)
if [[ ${line:36:5} == "14.00" ]]; then
    echo "ok: --clock-utc 14:00:00 shows ${line:36:8}"
else
    echo "FAILED: --clock-utc 2026-11-25 14:00:00 shows '${line:36:8}'"
    fail=1
fi

# kiertola-data check: the ages, and the time difference against the zone.
check() {  # check ZONE [OPTION...]: the output of check on the demo
    TZ=$1 "$data_tool" check dir-2 "${@:2}" 2>&1
}
expect_check() {  # expect_check yes|no TEXT ZONE [OPTION...]
    local want="$1" text="$2" out
    shift 2
    out=$(check "$@")
    if grep -qF -- "$text" <<<"$out"; then [[ $want == yes ]]; else [[ $want == no ]]; fi || {
        echo "FAILED: check in TZ=$* $( [[ $want == yes ]] && echo lacks || echo has ) '$text':"
        echo "$out"
        fail=1
        return
    }
    echo "ok: check in TZ=$*: $want '$text'"
}
expect_check yes 'RADAT.SAT record 0 "ISS": epoch 2026-11-25 03:19 UTC, ' UTC
expect_check yes "this machine's local time is UTC+0 now" UTC
expect_check no "field TimeDifference" Etc/GMT-2
expect_check yes 'older than 14 days' UTC
expect_check no 'older than' UTC --max-element-age 36500

exit "$fail"
