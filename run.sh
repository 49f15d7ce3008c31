#!/usr/bin/env bash
# Builds kiertola and starts it on the demo station. Options after ./run.sh go to kiertola.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
kiertola_deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIERTOLA_TESTS=OFF -DKIERTOLA_BENCH=OFF >/dev/null
cmake --build build --target kiertola demo
cd build/demo
# The demo's element sets are of 24-25 November 2026: its clock starts a few
# hours after them, so that the predictions are meaningful without fresh data.
# The simulated card steers a simulated rotator (a --port given here wins).
exec ../kiertola --clock "2026-11-25 16:00:00" --port sim "$@"
