#!/usr/bin/env bash
# Redraws the picture of the editor shown in the README (docs/editor.png) with the tool's
# snapshot command: no window and no display needed. Builds the tool first if it is missing.
# The picture shows the editor at work: the demo's low tom loaded as the sample, and a fill
# playing from its key (demo/fill-key.mid) with the mouse over the fill's name.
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

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$tool" render --midi demo/groove.mid --out "$scratch/groove.wav" --stems "$scratch/stems" >/dev/null

mkdir -p docs
"$tool" snapshot --out docs/editor.png --sample "$scratch/stems/LOW.wav" --midi demo/fill-key.mid --at 2.7 --hover phraseName
