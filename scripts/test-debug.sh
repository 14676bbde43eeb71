#!/usr/bin/env bash
# Builds the unit tests, the VST3 bundle, the Standalone application and the host checks in Debug
# with ThreadSanitizer and runs them: the instrument's and the framework's assertions are live and
# its leak detector is on (a failed framework assertion fails its test, and a reported leak fails
# the window tests), and a data race between the host's calls, the deferred task and the audio
# thread fails the test that caused it. -O1 keeps the sanitized run fast enough for CI.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
      -DKESTRAVO_SANITIZE_THREAD=ON -DKESTRAVO_BUILD_PLUGIN=ON -DKESTRAVO_BUILD_BENCH=OFF
cmake --build build-debug --parallel "$jobs" --target kestravo_tests Kestravo_VST3 Kestravo_LV2 Kestravo_Standalone \
      kestravo_hostcheck kestravo_lv2host

# Reports from inside the framework are suppressed one by one, each with its reason, in
# scripts/tsan.supp; nothing of the instrument's own code is.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1 history_size=4"
# The two fuzz loops (tens of thousands of damaged inputs on one thread) would take far longer than
# their time limit under the sanitizer; they run single-threaded in the Release and ASan builds.
ctest --test-dir build-debug --output-on-failure --parallel "$jobs" --exclude-regex '^(StateFuzz|SampleImportFuzz)\.'
