#!/usr/bin/env bash
# Builds the unit tests and the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in one build directory, and runs the unit tests and the hostile-file
# checks there. scripts/fuzz.sh then runs the fuzz targets from the same build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DKESTRAVO_SANITIZE=ON -DKESTRAVO_BUILD_FUZZERS=ON -DKESTRAVO_BUILD_PLUGIN=OFF -DKESTRAVO_BUILD_BENCH=OFF
cmake --build build-asan --parallel "$jobs" --target kestravo_tests kestravo_fuzz_state kestravo_fuzz_sample_import

# The framework keeps a few singletons alive until exit; leaks are not what this run looks for.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
