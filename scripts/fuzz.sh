#!/usr/bin/env bash
# Builds the fuzz harnesses of tests/fuzz/ with clang's libFuzzer (and
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/, then runs each
# for MINUTES minutes, starting from its seed corpus in tests/fuzz/corpus/NAME/.
# Inputs that crash or break a harness's property are kept in
# build-fuzz/fuzz-runs/NAME/crashes/; the search goes on after each.
#
# Usage: scripts/fuzz.sh [MINUTES [HARNESS...]]   (default: 2 minutes, every harness)
#   FUZZ_PARALLEL=N  runs N harnesses at a time (default 1)
#   FUZZ_JOBS=N      build jobs (default 6)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
kiertola_deps fuzz

minutes=${1:-2}
[ $# -gt 0 ] && shift
if [ $# -gt 0 ]; then
    harnesses=("$@")
else
    harnesses=()
    for f in tests/fuzz/harnesses/*.cpp; do harnesses+=("$(basename "$f" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIERTOLA_SANITIZE=ON -DKIERTOLA_BENCH=OFF -DKIERTOLA_FUZZ_ENGINE=libfuzzer \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build-fuzz --target fuzz_harnesses -j "${FUZZ_JOBS:-6}"

run() {
    local name=$1 work=build-fuzz/fuzz-runs/$1
    # The set-up and dump harnesses write files for every input: in memory where there is room.
    local tmp=$work/tmp
    [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm/kiertola-fuzz-$name-$$
    mkdir -p "$work/corpus" "$work/crashes" "$tmp"
    echo "fuzzing $name for $minutes min (log: $work/log)"
    local dict=()
    [ -f "tests/fuzz/dictionaries/$name.dict" ] && dict=(-dict="tests/fuzz/dictionaries/$name.dict")
    # The first folder takes the inputs the search finds; the seed corpus is only read.
    TMPDIR=$tmp "build-fuzz/tests/fuzz/fuzz_$name" "${dict[@]}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
        -ignore_ooms=1 -timeout=10 -rss_limit_mb=2048 -max_total_time=$((minutes * 60)) \
        -artifact_prefix="$work/crashes/" "$work/corpus" "tests/fuzz/corpus/$name" >"$work/log" 2>&1 || true
    rm -rf "$tmp"
}

running=0
for name in "${harnesses[@]}"; do
    if [ ! -f "tests/fuzz/harnesses/$name.cpp" ]; then
        echo "no harness $name (tests/fuzz/harnesses/$name.cpp)" >&2
        exit 2
    fi
    run "$name" &
    running=$((running + 1))
    if [ "$running" -ge "${FUZZ_PARALLEL:-1}" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

found=0
for name in "${harnesses[@]}"; do
    crashes=(build-fuzz/fuzz-runs/"$name"/crashes/*)
    [ -e "${crashes[0]}" ] || continue
    found=$((found + ${#crashes[@]}))
    echo "$name: ${#crashes[@]} finding(s):"
    printf '  %s\n' "${crashes[@]}"
done
if [ "$found" -gt 0 ]; then
    echo "Replay one with build-fuzz/tests/fuzz/fuzz_NAME FILE; keep it as tests/fuzz/corpus/NAME/SHORT-NAME once mended."
    exit 1
fi
echo "no findings"
