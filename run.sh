#!/usr/bin/env bash
# Builds kiertola and starts it on the demo station. Options after ./run.sh go to kiertola.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
kiertola_deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIERTOLA_TESTS=OFF -DKIERTOLA_BENCH=OFF >/dev/null
cmake --build build --target kiertola
mkdir -p build/demo
cd build/demo
exec ../kiertola "$@"
