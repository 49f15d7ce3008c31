#!/usr/bin/env bash
# kiertola started where no station is (a directory that holds none of the
# station's data files) says on standard error, in one line, how to name the
# station's directory (--dir) or make one (kiertola-data build); the program
# still runs and shows the report of the first file it misses. Where any of
# the files lies, in any case of its name, and for --demo-screens, which reads
# none, no such line comes.
# Usage: wrong_place.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
kiertola="$1"
work="$2"
demo="$(dirname "$1")/demo"
rm -rf "$work" && mkdir -p "$work/empty" "$work/one-file" "$work/elsewhere" && cd "$work"
cp "$demo/ARVOT.TXT" one-file/arvot.txt
printf 'key Enter\n' >enter.keys
fail=0

notices() {  # notices FILE: the lines of FILE that tell of the station's files
    grep -c -e '--dir DIR' "$1" | tr -d '\n'
}

check() {  # check WANTED-NOTICES SCREEN-TEXT DIR-IN-NOTICE FROM -- command...: run in FROM
    local wanted="$1" screen="$2" named="$3" from="$4"
    shift 5
    rm -f "$work/dump.txt"
    (cd "$from" && "$@" --dump "$work/dump.txt" >"$work/out.txt" 2>"$work/err.txt")
    local status=$? got
    got=$(notices "$work/err.txt")
    if [ "$got" != "$wanted" ]; then
        echo "FAILED: $* -> $got notice lines on standard error, wanted $wanted:"
        cat "$work/err.txt"
        fail=1
    elif [ "$wanted" = 1 ] && ! grep -e '--dir DIR' "$work/err.txt" | grep -qF "kiertola-data build"; then
        echo "FAILED: $* -> the notice does not name kiertola-data build:"
        cat "$work/err.txt"
        fail=1
    elif [ -n "$named" ] && ! grep -e '--dir DIR' "$work/err.txt" | grep -qF "$named holds none"; then
        echo "FAILED: $* -> the notice does not name $named:"
        cat "$work/err.txt"
        fail=1
    elif ! grep -qF "$screen" "$work/dump.txt"; then
        echo "FAILED: $* -> exit $status, the screen does not show '$screen':"
        cat "$work/dump.txt" "$work/err.txt"
        fail=1
    else
        echo "ok: $* -> $got notice line(s), exit $status"
    fi
}

# The notice comes besides the screen the program shows today: the RIT table's report.
check 1 'Tiedosto ARVOT.TXT puuttuu' "$work/empty" empty -- "$kiertola" --headless --keys ../enter.keys
check 1 'Tiedosto ARVOT.TXT puuttuu' "../empty" elsewhere -- \
    "$kiertola" --headless --keys ../enter.keys --dir ../empty
# ... and with the help parameter, which needs the RIT table too.
check 1 'Tiedosto ARVOT.TXT puuttuu' "" empty -- "$kiertola" --headless --keys ../enter.keys '?'
# One file of a station, named in lower case, is a station: no notice, and the
# start-up goes on to the next file it misses.
check 0 'Tiedosto ASETUS.DTA puuttuu' "" . -- "$kiertola" --headless --keys enter.keys --dir one-file
check 0 'Valinta ?' "" . -- "$kiertola" --headless --dir "$demo"
check 0 'lopettaaksesi' "" empty -- "$kiertola" --headless --demo-screens --keys ../enter.keys
exit $fail
