#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit tests, real-time safety,
# the host checks of the built VST3 and LV2 bundles, the editor window and the Standalone
# application on a virtual display).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build

jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir build --output-on-failure --parallel "$jobs"
