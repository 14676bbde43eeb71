#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit tests, real-time safety,
# the host check of the built VST3 bundle).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build

jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir build --output-on-failure --parallel "$jobs"
