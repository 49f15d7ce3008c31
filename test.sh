#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and
# warnings as errors, runs every test, and checks that the sources keep the
# project's format (.clang-format).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
kiertola_deps test
# -O0 with line tables only: what the sanitizers need for their reports, at
# the least compile time (a clean run on two cores stays near five minutes).
# The benchmarks are built by the Release build of the README's steps.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" \
      -DKIERTOLA_SANITIZE=ON -DKIERTOLA_WERROR=ON -DKIERTOLA_TESTS=ON -DKIERTOLA_BENCH=OFF >/dev/null
cmake --build build-test
(cd build-test && ctest --output-on-failure -j "$(nproc)" --timeout 600)

mapfile -t sources < <(find src tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if ! clang-format --dry-run -Werror "${sources[@]}" 2>build-test/format.txt; then
    grep -oE '^[^ :]+\.(cpp|h):[0-9]+:' build-test/format.txt | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "Format them with: clang-format -i FILE..."
    exit 1
fi
echo "format: ${#sources[@]} files as .clang-format has them"
