#!/usr/bin/env bash
# The layer check itself: on a scratch copy of the tree it passes, and each
# include that crosses a layer, in each form it can be written and in each
# folder, makes it fail naming the file.
set -u
root="$4"
work="$2"
rm -rf "$work" && mkdir -p "$work/tree"
(cd "$root" && find src tools tests bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 cp --parents -t "$work/tree")
check="$root/tests/program/layers.sh"
fail=0

if ! out=$(bash "$check" - - - "$work/tree" 2>&1); then
    echo "FAILED: the check refuses the tree itself:"; echo "$out"; fail=1
fi

plant() {  # plant FILE LINE: the check must fail and name FILE
    local file="$1" line="$2" out
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%s\n' "$line" >"$work/tree/$file"
    if out=$(bash "$check" - - - "$work/tree" 2>&1) || ! grep -qF -- "$file" <<<"$out"; then
        echo "FAILED: '$line' in $file passes the layer check; output: $out"
        fail=1
    fi
    rm -f "$work/tree/$file"; rmdir "$work/tree/src/newfolder" 2>/dev/null
}

plant src/orbit/planted.cpp '#include "program/program.h"'
plant src/orbit/planted.cpp '#include "../program/program.h"'
plant src/orbit/planted.cpp '#include <program/program.h>'
plant src/core/planted.h '  #  include "map/base_map.h"'
plant src/orbit/planted.cpp '#include "../../tools/data/tool.h"'
plant src/platform/planted.cpp '#include "orbit/time_base.h"'
plant tools/data/planted.cpp '#include "program/selection.h"'
plant tools/data/planted.cpp '#include "../../src/program/selection.h"'
plant tests/unit/planted.cpp '#include "platform/sdl/sdl_front_end.h"'
plant bench/planted.cpp '#include <platform/sdl/sdl_front_end.h>'
plant src/map/planted.cpp '#include <SDL.h>'
plant src/newfolder/planted.cpp '#include "core/encodings.h"'

# Includes that stay inside their layers pass.
printf '%s\n' '#include "time_base.h"' '#include "../core/encodings.h"' '#include <platform/files.h>' \
    '#include <vector>' >"$work/tree/src/orbit/planted.cpp"
if ! out=$(bash "$check" - - - "$work/tree" 2>&1); then
    echo "FAILED: includes inside the orbit's layers are refused: $out"; fail=1
fi
exit $fail
