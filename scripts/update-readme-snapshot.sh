#!/usr/bin/env bash
# Redraws the picture of the editor shown in the README (docs/editor.png) with the tool's
# snapshot command: no window and no display needed. Builds the tool first if it is missing.
# Usage: scripts/update-readme-snapshot.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
tool="$build_dir/tools/cli/kestravo"
if [[ ! -x "$tool" ]]; then
  scripts/install-deps.sh
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build_dir" --target kestravo_cli --parallel "$(nproc 2>/dev/null || echo 2)"
fi

mkdir -p docs
"$tool" snapshot --out docs/editor.png --hover fluxMacro
