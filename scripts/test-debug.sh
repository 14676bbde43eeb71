#!/usr/bin/env bash
# Builds the unit tests in Debug, where the instrument's and the framework's assertions are live
# (a failed framework assertion fails its test), and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug -DKESTRAVO_BUILD_PLUGIN=OFF -DKESTRAVO_BUILD_BENCH=OFF
cmake --build build-debug --parallel "$jobs" --target kestravo_tests

ctest --test-dir build-debug --output-on-failure --parallel "$jobs"
