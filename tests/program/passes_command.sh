#!/usr/bin/env bash
# kiertola-data passes as a command: a wrong command line is exit code 2
# with the usage; the list (text or CSV) alone on standard output, the
# pictures written and named on standard error; a directory that cannot be
# read is exit code 1.
# Usage: passes_command.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
work="$2"
data_tool="$3"
root="$4"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail=0

failed() {
    echo "FAILED: $*"
    fail=1
}

expect() {  # expect CODE TEXT -- command...
    local code="$1" text="$2"
    shift 3
    local out status
    out=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
        failed "$* -> exit $status, wanted $code with '$text'; output:"
        echo "$out"
    else
        echo "ok: $* -> $status"
    fi
}

"$data_tool" build "$root/demo/station.toml" --out demo >/dev/null || failed "the demo does not build"
from=(--from "2026-11-25 14:00")

expect 2 '--hours' -- "$data_tool" passes demo --hours 0
expect 2 '--hours' -- "$data_tool" passes demo --hours 721
expect 2 '--min-el' -- "$data_tool" passes demo --min-el 91
expect 2 '--pair' -- "$data_tool" passes demo --pair 0
expect 2 '--from: "2026-02-30 10:00" is not a UTC time YYYY-MM-DD HH:MM' -- \
    "$data_tool" passes demo --from "2026-02-30 10:00"
expect 2 'Usage:' -- "$data_tool" passes demo --station 7
expect 1 'ASETUS.DTA: cannot be read' -- "$data_tool" passes no-such-dir "${from[@]}"
expect 1 '--pair 9: PARIVAL.DTA holds no complete pair there' -- "$data_tool" passes demo "${from[@]}" --pair 9
expect 0 'AO-7           15:29:56  17:29  154°   85°  15:41:12' -- "$data_tool" passes demo "${from[@]}"

"$data_tool" passes demo "${from[@]}" --hours 6 --select ISS --csv --plot plots >list.csv 2>written.txt ||
    failed "passes --csv --plot ended with $?"
[ "$(head -1 list.csv)" = "satellite,aos_utc,aos_az,max_el,max_utc,max_az,los_utc,los_az,minutes,aos_pc,max_pc,los_pc,up_at_start,sets_beyond_limit,crosses_range_end,mode,overlaps,followed" ] ||
    failed "the CSV's header: $(head -1 list.csv)"
rows=$(($(wc -l <list.csv) - 1))
[ "$rows" -eq 3 ] || failed "$rows rows for the ISS's three passes in six hours"
grep -q '^ISS,2026-11-25 14:26:57,' list.csv || failed "the ISS's first pass: $(sed -n 2p list.csv)"
pictures=$(ls plots | wc -l)
[ "$pictures" -eq 4 ] || failed "$pictures pictures for three passes and a day chart"
grep -qF 'plots/001-ISS-20261125-1426.png (' written.txt || failed "the pictures are not named: $(cat written.txt)"
exit $fail
