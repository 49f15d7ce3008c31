#!/usr/bin/env bash
# kiertola-data passes as a command: a wrong command line is exit code 2
# with the usage; the list (text or CSV) alone on standard output, the
# pictures written and named on standard error; a directory that cannot be
# read is exit code 1.
# Usage: passes_command.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
data_tool="$3"
mkdir -p "$2" && cd "$2" && rm -rf ./*
status_all=0

# passes CODE TEXT ARGUMENTS...: kiertola-data passes ARGUMENTS ends with CODE and says TEXT.
passes() {
    local want=$1 says=$2 said got
    shift 2
    said=$("$data_tool" passes "$@" 2>&1)
    got=$?
    if [ "$got" -eq "$want" ] && grep -qF -- "$says" <<<"$said"; then
        echo "ok: passes $* -> $got"
        return
    fi
    printf 'FAILED: passes %s -> exit %s, wanted %s with "%s":\n%s\n' "$*" "$got" "$want" "$says" "$said"
    status_all=1
}

# wrong WHAT: the check of WHAT failed.
wrong() {
    echo "FAILED: $*"
    status_all=1
}

"$data_tool" build "$4/demo/station.toml" --out demo >/dev/null || wrong "the demo does not build"
from=(--from "2026-11-25 14:00")

passes 2 '--hours' demo --hours 0
passes 2 '--hours' demo --hours 721
passes 2 '--min-el' demo --min-el 91
passes 2 '--pair' demo --pair 0
passes 2 '--from: "2026-02-30 10:00" is not a UTC time YYYY-MM-DD HH:MM' demo --from "2026-02-30 10:00"
passes 2 'Usage:' demo --station 7
passes 1 'ASETUS.DTA: cannot be read' no-such-dir "${from[@]}"
passes 1 '--pair 9: PARIVAL.DTA holds no complete pair there' demo "${from[@]}" --pair 9
passes 0 'AO-7           15:29:56  17:29  154°   85°  15:41:12' demo "${from[@]}"

"$data_tool" passes demo "${from[@]}" --hours 6 --select ISS --csv --plot plots >list.csv 2>written.txt ||
    wrong "passes --csv --plot ended with $?"
header=satellite,aos_utc,aos_az,max_el,max_utc,max_az,los_utc,los_az,minutes,aos_pc,max_pc,los_pc
header+=,up_at_start,sets_beyond_limit,crosses_range_end,mode,overlaps,followed
[ "$(head -1 list.csv)" = "$header" ] || wrong "the CSV's header: $(head -1 list.csv)"
[ "$(grep -c '^ISS,' list.csv)" -eq 3 ] || wrong "the ISS's three passes in six hours: $(cat list.csv)"
grep -q '^ISS,2026-11-25 14:26:57,' list.csv || wrong "the ISS's first pass: $(sed -n 2p list.csv)"
[ "$(ls plots | wc -l)" -eq 4 ] || wrong "three passes and a day chart: $(ls plots)"
grep -qF 'plots/001-ISS-20261125-1426.png (' written.txt || wrong "the pictures are not named: $(cat written.txt)"
exit $status_all
