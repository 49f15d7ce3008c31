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
  [radio]="radio antenna core platform"
  [antenna]="antenna config core platform"
  [tables]="tables core platform"
  [program]="program antenna config map orbit radio tables core platform"
  [app]="app sdl program antenna config map orbit radio tables core platform"
  [data]="data antenna config map orbit radio tables core platform"
  [fontgen]="fontgen platform"
  [icon]="icon map orbit core platform"
  [tests]="tests data program antenna config map orbit radio tables core platform"
  [bench]="bench tests data program antenna config map orbit radio tables core platform"
)
# The folders the build puts on the include path, in the compiler's order.
search=(src tools tests/support tests/fuzz)

layer_of() {  # layer_of PATH-UNDER-ROOT: REPLY := the layer a file belongs to, or nothing
  REPLY=""
  case $1 in
    src/platform/sdl/*) REPLY=sdl ;;
    src/*/*) REPLY=${1#src/}; REPLY=${REPLY%%/*} ;;
    tools/data/*) REPLY=data ;;
    tools/fontgen/*) REPLY=fontgen ;;
    tools/icon/*) REPLY=icon ;;
    tests/*) REPLY=tests ;;
    bench/*) REPLY=bench ;;
  esac
}

faults=0
fault() { echo "$1"; faults=1; }

normalize() {  # normalize PATH: REPLY := PATH without "." and ".." steps
  local part parts out=()
  IFS=/ read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    case $part in
      "" | .) ;;
      ..) ((${#out[@]})) && unset 'out[-1]' ;;
      *) out+=("$part") ;;
    esac
  done
  local IFS=/
  REPLY="${out[*]}"
}

declare -A layers=()
while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  layer_of "$rel"
  layer=$REPLY
  layers[$rel]=$layer
  if [[ -z $layer || -z ${allowed[$layer]+x} ]]; then fault "$rel: folder ${rel%/*} has no layer"; fi
done < <(find "$root/src" "$root/tools" "$root/tests" "$root/bench" -type f \( -name '*.h' -o -name '*.cpp' \) \
           -not -path '*/data/screens/*' -print0 | sort -z)

cd "$root"
while IFS= read -r hit; do
  rel=${hit%%:*} line=${hit#*:}
  layer=${layers[$rel]:-}
  [[ -n $layer && -n ${allowed[$layer]+x} ]] || continue
  [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
  form=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
  target=""
  candidates=()
  [[ $form == '"' ]] && candidates+=("${rel%/*}/$name")
  for s in "${search[@]}"; do candidates+=("$s/$name"); done
  for c in "${candidates[@]}"; do
    if [[ -f $c ]]; then normalize "$c"; target=$REPLY; break; fi
  done
  if [[ -z $target ]]; then
    # A header of the system or of a library: only the window sees SDL.
    if [[ $name == SDL* || $name == SDL2/* ]] && [[ $layer != sdl ]]; then
      fault "$rel includes $name: only src/platform/sdl sees SDL"
    fi
    continue
  fi
  layer_of "$target"
  to=$REPLY
  if [[ -z $to ]]; then fault "$rel includes $target, which stands in no layer"; continue; fi
  if [[ " ${allowed[$layer]} " != *" $to "* ]]; then
    fault "$rel includes $target ($name), outside the layers of $layer (${allowed[$layer]})"
  fi
done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include' src tools tests bench --include='*.h' --include='*.cpp')
exit $faults
