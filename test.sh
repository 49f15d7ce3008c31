#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and
# warnings as errors, then runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
kiertola_deps test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKIERTOLA_SANITIZE=ON -DKIERTOLA_WERROR=ON >/dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure -j "$(nproc)" --timeout 600
