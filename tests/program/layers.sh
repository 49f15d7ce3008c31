#!/usr/bin/env bash
# Every #include "dir/..." under src/ stays inside the layers its folder may
# use: the platform stands alone, core stands on the platform, the modules on
# core and the platform (and on the few modules listed), the program on all of
# them, and only main() sees the SDL front end.
set -euo pipefail
src="$4/src"
declare -A allowed=(
  [platform]="platform"
  [core]="core platform"
  [orbit]="orbit core platform"
  [config]="config orbit core platform"
  [map]="map orbit core platform"
  [radio]="radio antenna map core platform"
  [antenna]="antenna config core platform"
  [tables]="tables core platform"
  [program]="program antenna config map orbit radio tables core platform"
  [app]="app program antenna config map orbit radio tables core platform"
)
faults=0
while IFS= read -r line; do
  file=${line%%:*}
  rel=${file#"$src"/}
  layer=${rel%%/*}
  target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"${line#*:}")
  if [[ "$rel" == platform/sdl/* ]]; then continue; fi
  if [[ -z "${allowed[$layer]+x}" ]]; then echo "$rel: folder $layer has no layer"; faults=1; continue; fi
  if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
    echo "$rel includes $target/, outside the layers of $layer/ (${allowed[$layer]})"
    faults=1
  fi
  if [[ "$target" == platform && "$layer" != app && "$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")" == platform/sdl/* ]]; then
    echo "$rel includes the SDL front end"; faults=1
  fi
done < <(grep -rHE '^#include "[a-z_]+/' "$src" --include=*.h --include=*.cpp)
exit $faults
