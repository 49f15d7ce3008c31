#!/usr/bin/env bash
# Bad command lines and key scripts are refused with a message naming the
# problem and exit code 2; nothing runs. Outputs that cannot be written give
# exit code 5; start parameters may begin with one dash; a report that ends
# the program is also printed on standard error.
set -u
kiertola="$1"
work="$2"
data_tool="$3"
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

printf 'key F1\nkey Enter\nkey Fx\n' >bad-key.txt
printf 'type "unclosed\n' >bad-quote.txt
expect 2 'key script bad-key.txt line 3: unknown key name "Fx"' -- "$kiertola" --headless --keys bad-key.txt
expect 2 'line 1: closing quote missing' -- "$kiertola" --headless --keys bad-quote.txt
expect 2 'cannot read the key script missing.txt' -- "$kiertola" --headless --keys missing.txt
expect 2 '--clock: "2024-02-30 12:00:00" is not a date and time' -- "$kiertola" --headless --clock "2024-02-30 12:00:00"
expect 2 '--clock: "noon" is not a date and time' -- "$kiertola" --headless --clock noon
expect 2 'working directory' -- "$kiertola" --headless --dir /nonexistent/kiertola
expect 0 '--keys' -- "$kiertola" --help
mkdir -p a-folder
expect 2 'the key script a-folder is not a regular file' -- "$kiertola" --headless --keys a-folder
printf 'wait 9223372036854775807\n' >long-wait.txt
expect 2 'line 1: wait needs milliseconds, a whole number from 0 to 1000000000000: "9223372036854775807"' -- \
    "$kiertola" --headless --keys long-wait.txt
expect 2 '--run-for: "nan" is not a number' -- "$kiertola" --headless --run-for nan
expect 2 '--pass-rate: "nan" is not a number from 0.1 to 1000' -- "$kiertola" --headless --pass-rate nan
expect 2 '--scale' -- "$kiertola" --headless --scale 9
expect 2 'frontend' -- "$kiertola" --frontend curses
expect 2 'no-such-option' -- "$kiertola" --no-such-option
expect 2 '--sim: the simulated card needs --port sim' -- "$kiertola" --headless --sim "az stall"
expect 2 'none, sim or ppdev' -- "$kiertola" --headless --port lpt1
# A control character of the command line or a key script is shown escaped,
# never sent to the terminal as itself.
printf 'key \033[31m\n' >escape-key.txt
expect 2 'line 1: unknown key name "\x1B[31m"' -- "$kiertola" --headless --keys escape-key.txt
expect 2 '--clock: "\x1B[2Jnoon" is not' -- "$kiertola" --headless --clock $'\e[2Jnoon'

# Start parameters with one dash are the program's, not options: the start-up
# runs and ends at the missing ASETUS.DTA, whose report also goes to standard error.
mkdir -p only-rit
cp "$(dirname "$kiertola")/demo/ARVOT.TXT" only-rit/
expect 0 'Tiedosto ASETUS.DTA puuttuu' -- "$kiertola" --headless --dir only-rit k -r 3
expect 0 'Tiedosto ASETUS.DTA puuttuu' -- "$kiertola" --headless --dir only-rit -k

# Outputs that cannot be written: told on standard error, exit code 5.
printf 'dump no-such-folder/mid.txt\nkey Space\nkey Enter\n' >dump-mid.txt
expect 5 'cannot write no-such-folder/end.txt' -- "$kiertola" --headless --dir only-rit --dump no-such-folder/end.txt
expect 5 'cannot write no-such-folder/end.png' -- "$kiertola" --headless --dir only-rit --screenshot no-such-folder/end.png
expect 5 'cannot write no-such-folder/tones.txt' -- "$kiertola" --headless --dir only-rit --tone-log no-such-folder/tones.txt
expect 5 'cannot write no-such-folder/mid.txt' -- "$kiertola" --headless --demo-screens --keys dump-mid.txt
expect 5 'cannot write no-such-folder/port.txt' -- "$kiertola" --headless --dir only-rit --port-trace no-such-folder/port.txt
# The outputs are checked before the card is claimed.
expect 5 'cannot write no-such-folder/port.txt' -- "$kiertola" --headless --dir only-rit \
    --port ppdev:/nonexistent/parport9 --port-trace no-such-folder/port.txt
expect 6 'cannot open the printer port /nonexistent/parport9' -- "$kiertola" --headless --dir only-rit \
    --port ppdev:/nonexistent/parport9 --port-trace port.txt
# --rotator: the card model with a Hamlib rotator behind it, steered through
# the station's calibration. A calibration file missing or unusable, or a
# rotator that does not open, is exit code 6, like a port that cannot be
# claimed; the fault names the file or the model.
expect 6 'SUUNTINA.DTA: the file is missing' -- "$kiertola" --headless --dir only-rit --rotator 1
mkdir -p calibrated
cp "$(dirname "$kiertola")"/demo/SUUNTIN[AE].DTA calibrated/
expect 6 'Hamlib knows no rotator model 98765' -- "$kiertola" --headless --dir calibrated --rotator 98765
head -c 20 "$(dirname "$kiertola")/demo/SUUNTINE.DTA" >calibrated/SUUNTINE.DTA
expect 6 'SUUNTINE.DTA: the file is shorter than one record (26 bytes)' -- \
    "$kiertola" --headless --dir calibrated --rotator 1
# A radio that cannot be opened: named, exit code 6, before any window opens
# (the radio's fault, not the missing display's); nothing listens on port 1.
expect 6 'kiertola: Hamlib knows no radio model 98765' -- "$kiertola" --headless --rig 98765
expect 6 'kiertola: radio model 1 has no setting "bogus"' -- "$kiertola" --headless --rig 1 --rig-conf bogus=1
expect 6 'kiertola: cannot open the radio model 2 (NET rigctl) at "127.0.0.1:1": IO error' -- \
    "$kiertola" --headless --rig 2 --rig-device 127.0.0.1:1
if "$kiertola" --headless --rig 2 --rig-device 127.0.0.1:1 2>&1 | grep -qF '\x0A'; then
    echo "FAILED: Hamlib's newline shows in the message"
    fail=1
fi
expect 6 'Hamlib knows no radio model 98765' -- env -u DISPLAY -u WAYLAND_DISPLAY \
    "$kiertola" --frontend sdl --rig 98765
# --dump and --screenshot are checked before the run: the script's first
# line, a dump of its own, is never reached.
printf 'dump ran.txt\nkey Space\nkey Enter\n' >dump-first.txt
for output in "--dump no-such-folder/end.txt" "--screenshot no-such-folder/end.png" "--dump a-folder" \
    "--screenshot a-folder"; do
    rm -f ran.txt
    # shellcheck disable=SC2086
    expect 5 "cannot write ${output#* }" -- "$kiertola" --headless --demo-screens --keys dump-first.txt $output
    if [ -e ran.txt ]; then
        echo "FAILED: $output was found unwritable only after the run"
        fail=1
    fi
done

# kiertola-data: a wrong command line is exit code 2 with the usage, before anything is read.
expect 2 '--days' -- "$data_tool" tables . --days 0
expect 2 '--days' -- "$data_tool" tables . --days 367
expect 2 '--step' -- "$data_tool" tables . --days 1 --step 0
expect 2 '--station' -- "$data_tool" tables . --days 1 --station 7
expect 2 '--from: "2026-02-30" is not a date YYYY-MM-DD' -- "$data_tool" tables . --days 1 --from 2026-02-30
expect 2 'Usage:' -- "$data_tool" tables . --days 1 --station 0
expect 2 '--select: "99999999999999999999": no catalogue number is that large' -- \
    "$data_tool" import-tle no-such.tle --select 99999999999999999999
expect 2 '--select: "=ISS": give a satellite' -- "$data_tool" import-tle no-such.tle --select =ISS
expect 2 'Usage:' -- "$data_tool" import-tle no-such.tle --select "ISS="

# A script used up while the program waits for a key: exit code 3, dump and screenshot written.
printf 'key Enter\n' >short.txt
expect 3 'key script is used up' -- "$kiertola" --demo-screens --headless --keys short.txt --dump end.txt --screenshot end.png
if ! grep -q 'lopettaaksesi' end.txt || ! [ -s end.png ]; then
    echo "FAILED: the dump or the screenshot is missing after the script ran out"
    fail=1
fi
# No display: the headless front end is chosen with a one-line notice.
expect 3 'no display available, running headless' -- env -u DISPLAY -u WAYLAND_DISPLAY "$kiertola" --demo-screens --keys short.txt
exit $fail
