#!/usr/bin/env bash
# Bad command lines and key scripts are refused with a message naming the
# problem and exit code 2; nothing runs.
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

printf 'key F1\nkey Enter\nkey Fx\n' >bad-key.txt
printf 'type "unclosed\n' >bad-quote.txt
expect 2 'key script bad-key.txt line 3: unknown key name "Fx"' -- "$kiertola" --headless --keys bad-key.txt
expect 2 'line 1: closing quote missing' -- "$kiertola" --headless --keys bad-quote.txt
expect 2 'cannot read the key script missing.txt' -- "$kiertola" --headless --keys missing.txt
expect 2 '--clock: "2024-02-30 12:00:00" is not a date and time' -- "$kiertola" --headless --clock "2024-02-30 12:00:00"
expect 2 '--clock: "noon" is not a date and time' -- "$kiertola" --headless --clock noon
expect 2 'working directory' -- "$kiertola" --headless --dir /nonexistent/kiertola
expect 0 '--keys' -- "$kiertola" --help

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
