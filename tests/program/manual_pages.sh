#!/usr/bin/env bash
# The manual pages docs/man/kiertola.1 and kiertola-data.1 keep up with the
# programs: every option that kiertola --help lists is described under
# OPTIONS, and no option stands there that the program does not have; every
# command that kiertola-data --help lists is described under COMMANDS, and
# every option of every command under OPTIONS, and nothing else. Both pages
# render with man --warnings, in a UTF-8 locale and in the C locale, without
# a warning.
# Usage: manual_pages.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
kiertola="$1"
work="$2"
data_tool="$3"
pages="$4/docs/man"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail=0

failed() {
    echo "FAILED: $*"
    fail=1
}

render() {  # render PAGE LOCALE: the page as man shows it 80 wide; warnings into warnings.txt
    LC_ALL=$2 MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$1" 2>warnings.txt | col -b
}

# The tags of a section of a rendered page: the first lines of its
# paragraphs (seven blanks in, after an empty line), up to two blanks.
tags() {  # tags RENDERED SECTION
    awk -v section="$2" '/^[A-Z]/ { inside = ($0 == section); first = 1; next }
        inside && first && /^       [^ ]/ { print }
        { first = ($0 ~ /^[[:space:]]*$/) }' "$1" | sed 's/^       //; s/  .*//'
}

# Option names (--x, -x) of the tags that are options ("-o, --out DIR"), one a line.
option_names() { grep -E '^-' | grep -oE '(^|[ ,|])--?[a-z][a-z-]*' | sed 's/^[ ,|]//' | sort -u; }

# help_options HELP: the options a CLI11 help lists.
help_options() { sed -n '/^Options:/,/^[A-Z]/p' | grep -E '^  -' | sed 's/^  //' | option_names; }

same_names() {  # same_names WHAT HELP-NAMES PAGE-NAMES
    local missing extra
    missing=$(comm -23 <(echo "$2") <(echo "$3"))
    extra=$(comm -13 <(echo "$2") <(echo "$3"))
    [ -z "$missing" ] || failed "$1: the page does not describe" $missing
    [ -z "$extra" ] || failed "$1: the page describes what the program does not have:" $extra
    [ -n "$missing$extra" ] || echo "ok: $1: $(echo "$2" | wc -l) described"
}

for locale in C.UTF-8 C; do
    for page in kiertola kiertola-data; do
        render "$pages/$page.1" "$locale" >"$page.$locale.txt"
        if [ -s warnings.txt ]; then
            failed "man --warnings on $page.1 ($locale):"; cat warnings.txt
        elif ! grep -q '^NAME' "$page.$locale.txt"; then
            failed "$page.1 ($locale) does not render"
        else
            echo "ok: $page.1 renders without warnings ($locale)"
        fi
    done
done

same_names "kiertola --help options" "$("$kiertola" --help | help_options)" \
    "$(tags kiertola.C.UTF-8.txt OPTIONS | option_names)"

"$data_tool" --help >data-help.txt
commands=$(sed -n '/^Subcommands:/,$p' data-help.txt | grep -E '^  [a-z]' | awk '{ print $1 }' | sort -u)
same_names "kiertola-data commands" "$commands" "$(tags kiertola-data.C.UTF-8.txt COMMANDS | awk '{ print $1 }' | sort -u)"
options=$(help_options <data-help.txt)
for command in $commands; do
    options+=$'\n'$("$data_tool" "$command" --help | help_options)
done
same_names "kiertola-data options" "$(echo "$options" | sort -u)" \
    "$(tags kiertola-data.C.UTF-8.txt OPTIONS | option_names)"
exit $fail
