#!/usr/bin/env bash
# kiertola-data demo DIR writes the demo station, from the copy of its sources
# that the build tree keeps beside the programs: the same files as the build's
# own demo directory, and the line that starts the tracker on the demo's day,
# which is run.sh's. A directory that holds files of those names, in any case,
# is refused and left as it was unless --overwrite is given; a program with no
# demo sources beside it says where it looked and writes nothing.
# Usage: demo_command.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
work="$2"
data_tool="$3"
root="$4"
built_demo="$(dirname "$data_tool")/demo"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail=0

failed() {
    echo "FAILED: $*"
    fail=1
}

listing() {  # listing DIR: every file's name and checksum
    (cd "$1" && find . -type f | sort | xargs -r sha256sum)
}

# The build's demo files: the data files and tables, not the marker files
# (*.NXT) that a tracker run there leaves.
built_listing() {
    (cd "$built_demo" && find . -type f \( -name '*.DTA' -o -name '*.SAT' -o -name '*.TLE' -o -name '*.TXT' -o -name '*.LOC' \) |
        sort | xargs -r sha256sum)
}

# A fresh directory, made with its parents.
if ! "$data_tool" demo new/station >out.txt 2>err.txt; then
    failed "demo new/station: exit $?"; cat out.txt err.txt
elif ! diff <(built_listing) <(listing new/station) >diff.txt; then
    failed "demo new/station differs from the build's demo:"; cat diff.txt
else
    echo "ok: demo new/station gives the build's demo files"
fi
clock=$(sed -n 's/.*--clock "\([^"]*\)".*/\1/p' out.txt)
if [ -z "$clock" ] || ! grep -qE -- "(--clock |demo_clock=)\"$clock\"" "$root/run.sh"; then
    failed "the demo's start line has the clock '$clock', which run.sh does not give:"; cat out.txt
elif ! grep -qF -- "kiertola --dir new/station --clock \"$clock\" --port sim" out.txt; then
    failed "no start line for the demo's directory:"; cat out.txt
else
    echo "ok: the start line gives run.sh's clock $clock"
fi

refused() {  # refused DIR FILE-NAMED...: demo DIR is refused, naming the files, DIR unchanged
    local dir="$1" before
    shift
    before=$(listing "$dir")
    local status=0 name was=$fail
    "$data_tool" demo "$dir" >out.txt 2>err.txt || status=$?
    [ "$status" -eq 1 ] || failed "demo $dir: exit $status, wanted 1"
    for name in "$@"; do
        grep -qF "$name" err.txt || failed "demo $dir: the refusal does not name $name: $(cat err.txt)"
    done
    grep -qF -- "--overwrite" err.txt || failed "demo $dir: the refusal does not name --overwrite: $(cat err.txt)"
    [ "$before" = "$(listing "$dir")" ] || failed "demo $dir changed the directory it refused"
    [ "$fail" != "$was" ] || echo "ok: demo $dir refused: $(cat err.txt)"
}

# A station of someone's own is never replaced unasked.
printf 'my own station\n' >new/station/ZAD.DTA
refused new/station ZAD.DTA RADAT.SAT
mkdir -p lower && printf 'mine\n' >lower/radat.sat
refused lower radat.sat
# Asked: the demo's files replace them.
if ! "$data_tool" demo new/station --overwrite >out.txt 2>err.txt; then
    failed "demo --overwrite: exit $?"; cat err.txt
elif ! diff <(built_listing) <(listing new/station) >diff.txt; then
    failed "demo --overwrite does not give the demo's files:"; cat diff.txt
else
    echo "ok: demo --overwrite replaces a station's files"
fi

# A program with no demo beside it: the places it looked, and nothing written.
mkdir -p alone
ln "$data_tool" alone/kiertola-data 2>/dev/null || cp "$data_tool" alone/kiertola-data
if alone/kiertola-data demo from-alone >out.txt 2>err.txt; then
    failed "a program without the demo's sources wrote the demo"
elif ! grep -qF "cannot find the demo station's sources" err.txt || ! grep -qF "share/kiertola/demo" err.txt; then
    failed "no clear message without the demo's sources: $(cat err.txt)"
elif [ -e from-alone ]; then
    failed "a program without the demo's sources made its directory"
else
    echo "ok: without the sources: $(head -1 err.txt)"
fi
exit $fail
