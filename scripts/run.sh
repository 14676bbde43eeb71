#!/usr/bin/env bash
# The main job: installs what is missing, builds everything, then shows the instrument at work.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build

tool=build/tools/cli/kestravo
bundle=build/Kestravo_artefacts/Release/VST3/KESTRAVO.vst3

echo "== Parameters as a host sees them"
"$tool" params

echo "== Loading the VST3 bundle the way a host does"
build/tools/hostcheck/kestravo-hostcheck "$bundle"

echo "== Rendering the demo groove"
mkdir -p build/demo
"$tool" render --midi demo/groove.mid --out build/demo/groove.wav --stems build/demo/stems

echo
echo "Demo groove: build/demo/groove.wav (tom outputs in build/demo/stems)"
echo "Plug-ins built:"
echo "  VST3:       $bundle"
echo "  LV2:        build/Kestravo_artefacts/Release/LV2/KESTRAVO.lv2"
echo "  Standalone: build/Kestravo_artefacts/Release/Standalone/KESTRAVO"
