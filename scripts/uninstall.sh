#!/usr/bin/env bash
# Removes what scripts/install.sh installed for the current user: exactly the paths its manifest
# (~/.local/share/kestravo/install-manifest.txt) lists, then the manifest. Anything else in ~/.vst3,
# ~/.lv2 and ~/.local/bin stays. A manifest naming anything but an entry directly inside those
# folders is refused whole, before anything is removed.
# KESTRAVO_HOME_ROOT=DIR works beneath DIR in place of $HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/user-install-paths.sh

if [[ ! -e $kestravo_manifest ]]; then
  echo "Nothing to uninstall: no $kestravo_manifest"
  exit 0
fi

entries=()
refused=0
while IFS= read -r line || [[ -n $line ]]; do
  [[ -z $line || $line == \#* ]] && continue
  if kestravo_is_removable_entry "$line"; then
    entries+=("$line")
  else
    echo "Refusing manifest entry outside $kestravo_vst3_dir, $kestravo_lv2_dir and $kestravo_bin_dir: $line" >&2
    refused=1
  fi
done <"$kestravo_manifest"

if ((refused)); then
  echo "Nothing removed: $kestravo_manifest lists paths this script may not remove." >&2
  exit 1
fi

for entry in "${entries[@]}"; do
  if [[ -e $entry || -L $entry ]]; then
    rm -rf -- "$entry"
    echo "Removed $entry"
  else
    echo "Already gone: $entry"
  fi
done
rm -f -- "$kestravo_manifest"
rmdir -- "$kestravo_manifest_dir" 2>/dev/null || true
echo "KESTRAVO uninstalled."
