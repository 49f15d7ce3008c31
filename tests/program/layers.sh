#!/usr/bin/env bash
# Every include of a project header, in every folder and in every form it can
# be written ("dir/x.h", "../dir/x.h", <dir/x.h>, "x.h" beside the file),
# stays inside the layers its folder may use: the platform stands alone, core
# stands on the platform, the modules on core and the platform (and on the
# few modules listed), the program on all of them, and only main() sees the
# SDL front end. The data tool stands beside the program, not on it; tests
# and benchmarks may use every layer but main() and the window.
# Usage: layers.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT (only ROOT is read).
set -euo pipefail
root=$(cd "$4" && pwd)
declare -A allowed=(
  [platform]="platform"
  [sdl]="sdl platform"
  [core]="core platform"
  [orbit]="orbit core platform"
  [config]="config orbit core platform"
  [map]="map orbit core platform"
  [radio]="radio antenna map core platform"
  [antenna]="antenna config core platform"
  [tables]="tables core platform"
  [program]="program antenna config map orbit radio tables core platform"
  [app]="app sdl program antenna config map orbit radio tables core platform"
  [data]="data antenna config map orbit radio tables core platform"
  [fontgen]="fontgen platform"
  [tests]="tests data program antenna config map orbit radio tables core platform"
  [bench]="bench tests data program antenna config map orbit radio tables core platform"
)
# The folders the build puts on the include path, in the compiler's order.
search=(src tools tests/support tests/fuzz)

layer_of() {  # layer_of PATH-UNDER-ROOT: the layer a file belongs to, or nothing
  case $1 in
    src/platform/sdl/*) echo sdl ;;
    src/*/*) local rest=${1#src/}; echo "${rest%%/*}" ;;
    tools/data/*) echo data ;;
    tools/fontgen/*) echo fontgen ;;
    tests/*) echo tests ;;
    bench/*) echo bench ;;
  esac
}

faults=0
fault() { echo "$1"; faults=1; }

while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  layer=$(layer_of "$rel")
  if [[ -z $layer || -z ${allowed[$layer]+x} ]]; then fault "$rel: folder ${rel%/*} has no layer"; continue; fi
  dir=${file%/*}
  while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    form=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
    target=""
    candidates=()
    [[ $form == '"' ]] && candidates+=("$dir/$name")
    for s in "${search[@]}"; do candidates+=("$root/$s/$name"); done
    for c in "${candidates[@]}"; do
      if [[ -f $c ]]; then target=$(realpath -m --relative-to="$root" "$c"); break; fi
    done
    if [[ -z $target ]]; then
      # A header of the system or of a library: only the window sees SDL.
      if [[ $name == SDL* || $name == SDL2/* ]] && [[ $layer != sdl ]]; then
        fault "$rel includes $name: only src/platform/sdl sees SDL"
      fi
      continue
    fi
    to=$(layer_of "$target")
    if [[ -z $to ]]; then fault "$rel includes $target, which stands in no layer"; continue; fi
    if [[ " ${allowed[$layer]} " != *" $to "* ]]; then
      fault "$rel includes $target ($name), outside the layers of $layer (${allowed[$layer]})"
    fi
  done <"$file"
done < <(find "$root/src" "$root/tools" "$root/tests" "$root/bench" -type f \( -name '*.h' -o -name '*.cpp' \) \
           -not -path '*/data/screens/*' -print0 | sort -z)
exit $faults
