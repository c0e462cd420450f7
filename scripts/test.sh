#!/usr/bin/env bash
# Builds STACKWISE and runs every test: unit, screen and real-terminal tests
# (build/); the unit and screen tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/); and each fuzz target for a
# bounded time (build-fuzz/, clang and libFuzzer). Arguments go to the first
# ctest. STACKWISE_QUICK=1 stops after the first part.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j"$jobs" "$@"
if [ "${STACKWISE_QUICK:-0}" = 1 ]; then
  exit 0
fi

# Every sanitizer finding stops its test and fails it.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
sanitize="-fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all"
sanitize+=" -fno-omit-frame-pointer"
echo "== unit and screen tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSTACKWISE_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$jobs" --target stackwise_tests
ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^(e2e|browser)\.'

echo "== fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTACKWISE_FUZZ=ON -DSTACKWISE_TESTS=OFF -DSTACKWISE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"
