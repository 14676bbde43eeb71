#!/usr/bin/env bash
# `cmake --install` of the build tree, once into a scratch prefix and once through DESTDIR as a
# packager runs it: the same files in the same places, the bundles identical to the built ones,
# the installed tool runs.
# Usage: cmake-install-layout.sh BUILD_DIR VERSION
set -euo pipefail
build_dir="$1"
version="$2"
source "${0%/*}/expected-layout.sh"

scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
DESTDIR="$scratch/destdir" cmake --install "$build_dir" --prefix /usr >/dev/null

artefacts="$build_dir/Kestravo_artefacts/Release"
for prefix in "$scratch/prefix" "$scratch/destdir/usr"; do
  if ! diff <(kestravo_expected_layout) <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort); then
    fail "the files beneath $prefix differ from the expected layout (< expected, > installed)"
  fi
  diff -r "$artefacts/VST3/KESTRAVO.vst3" "$prefix/lib/vst3/KESTRAVO.vst3" || fail "installed VST3 bundle differs from the build's"
  diff -r "$artefacts/LV2/KESTRAVO.lv2" "$prefix/lib/lv2/KESTRAVO.lv2" || fail "installed LV2 bundle differs from the build's"
  [[ -x $prefix/bin/KESTRAVO ]] || fail "$prefix/bin/KESTRAVO is not executable"
  [[ "$("$prefix/bin/kestravo" --version)" == "kestravo $version" ]] || fail "$prefix/bin/kestravo --version"
done
[[ ! -e $scratch/destdir/usr/local ]] || fail "DESTDIR install wrote beneath the default prefix"
echo "cmake --install: layout as expected, into a prefix and through DESTDIR"
