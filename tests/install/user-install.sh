#!/usr/bin/env bash
# scripts/install.sh and scripts/uninstall.sh in a scratch home: an install, a reinstall over a
# bundle holding a stale file of an older version, an uninstall that leaves the user's own files
# alone, and manifests naming paths the uninstaller must not touch.
# Usage: user-install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"
source "${0%/*}/expected-layout.sh"

scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT
export KESTRAVO_HOME_ROOT="$scratch/home"
home="$KESTRAVO_HOME_ROOT"
manifest="$home/.local/share/kestravo/install-manifest.txt"
artefacts="$build_dir/Kestravo_artefacts/Release"
installed=("$home/.vst3/KESTRAVO.vst3" "$home/.lv2/KESTRAVO.lv2" "$home/.local/bin/KESTRAVO" "$home/.local/bin/kestravo")

# The user's own things beside the instrument's.
mkdir -p "$home/.vst3/Other.vst3" "$home/.lv2" "$home/.local/bin"
echo keep >"$home/.vst3/Other.vst3/keep"
echo keep >"$home/.vst3/notes.txt"
echo keep >"$home/.local/bin/other-tool"
users_own=("$home/.vst3/Other.vst3/keep" "$home/.vst3/notes.txt" "$home/.local/bin/other-tool")

check_installed() {
  local log="$1"
  for path in "${installed[@]}"; do
    [[ -e $path ]] || fail "$path not installed"
    grep -qF "$path" "$log" || fail "the installer did not say where it put $path"
  done
  diff -r "$artefacts/VST3/KESTRAVO.vst3" "$home/.vst3/KESTRAVO.vst3" || fail "VST3 bundle differs from the build's"
  diff -r "$artefacts/LV2/KESTRAVO.lv2" "$home/.lv2/KESTRAVO.lv2" || fail "LV2 bundle differs from the build's"
  diff <(grep -v '^#' "$manifest") <(printf '%s\n' "${installed[@]}") || fail "manifest does not list exactly what was installed"
  "$home/.local/bin/kestravo" --version >/dev/null || fail "the installed tool does not run"
}

"$source_dir/scripts/install.sh" "$build_dir" >"$scratch/first.log" || fail "first install: $(cat "$scratch/first.log")"
check_installed "$scratch/first.log"

# Files an older version left inside its bundles must not survive a reinstall.
echo stale >"$home/.vst3/KESTRAVO.vst3/Contents/stale.so"
echo stale >"$home/.lv2/KESTRAVO.lv2/old.ttl"
"$source_dir/scripts/install.sh" "$build_dir" >"$scratch/second.log" || fail "reinstall: $(cat "$scratch/second.log")"
[[ ! -e $home/.vst3/KESTRAVO.vst3/Contents/stale.so && ! -e $home/.lv2/KESTRAVO.lv2/old.ttl ]] ||
  fail "a stale file survived the reinstall"
check_installed "$scratch/second.log"

"$source_dir/scripts/uninstall.sh" >/dev/null
for path in "${installed[@]}" "$manifest"; do
  [[ ! -e $path ]] || fail "$path left after uninstall"
done
for path in "${users_own[@]}"; do
  [[ -e $path ]] || fail "uninstall removed the user's $path"
done
"$source_dir/scripts/uninstall.sh" | grep -q "Nothing to uninstall" || fail "a second uninstall should find nothing to do"

# A manifest naming anything but an entry directly inside the install folders is refused whole:
# nothing goes, not even its harmless entries, and the manifest stays.
mkdir -p "$scratch/victim"
bad_entries=(
  "$scratch/victim"
  "$home/.vst3/../../victim"
  "victim"
  "$home/.vst3"
  "$home/.vst3/"
  "$home/.vst3/."
  "$home/.vst3//Other.vst3"
  "$home/.vst3/Other.vst3/keep"
  "$home"
)
for bad in "${bad_entries[@]}"; do
  mkdir -p "${manifest%/*}"
  printf '%s\n' "# test" "$home/.local/bin/other-tool" "$bad" >"$manifest"
  if "$source_dir/scripts/uninstall.sh" >"$scratch/refused.log" 2>&1; then
    fail "uninstall accepted the manifest entry '$bad'"
  fi
  grep -qF "Refusing manifest entry" "$scratch/refused.log" || fail "no reason given for refusing '$bad'"
  for path in "$scratch/victim" "${users_own[@]}" "$manifest"; do
    [[ -e $path ]] || fail "$path removed by a refused manifest with '$bad'"
  done
done
echo "scripts/install.sh and scripts/uninstall.sh: install, clean reinstall, exact uninstall, unsafe manifests refused"
