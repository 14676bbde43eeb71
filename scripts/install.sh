#!/usr/bin/env bash
# Installs KESTRAVO for the current user: the VST3 and LV2 bundles into ~/.vst3 and ~/.lv2 (where
# Linux hosts look for a user's plug-ins), the Standalone (KESTRAVO) and the command-line tool
# (kestravo) into ~/.local/bin. Builds first when the build folder lacks any of them. A previous
# install is removed first, whole bundles included, so nothing of an older version lingers inside
# them. What was installed is listed in ~/.local/share/kestravo/install-manifest.txt, which
# scripts/uninstall.sh reads.
# Usage: scripts/install.sh [build-dir]        (default: build)
# KESTRAVO_HOME_ROOT=DIR installs beneath DIR in place of $HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/user-install-paths.sh

build_dir="${1:-build}"

artefacts=(
  "$build_dir/Kestravo_artefacts/Release/VST3/KESTRAVO.vst3"
  "$build_dir/Kestravo_artefacts/Release/LV2/KESTRAVO.lv2"
  "$build_dir/Kestravo_artefacts/Release/Standalone/KESTRAVO"
  "$build_dir/tools/cli/kestravo"
)
for artefact in "${artefacts[@]}"; do
  if [[ ! -e $artefact ]]; then
    echo "Not built yet ($artefact missing): building first"
    scripts/install-deps.sh
    scripts/build.sh "$build_dir"
    break
  fi
done

# The install rules decide what belongs to an install; stage them, then move the pieces into the
# per-user folders.
stage="$(mktemp -d)"
incoming=""
trap 'rm -rf -- "$stage" ${incoming:+"$incoming"}' EXIT
cmake --install "$build_dir" --prefix "$stage" >/dev/null

# staged path | folder it goes to | what it is
pieces=(
  "lib/vst3/KESTRAVO.vst3|$kestravo_vst3_dir|VST3"
  "lib/lv2/KESTRAVO.lv2|$kestravo_lv2_dir|LV2"
  "bin/KESTRAVO|$kestravo_bin_dir|Standalone"
  "bin/kestravo|$kestravo_bin_dir|Command-line tool"
)
for piece in "${pieces[@]}"; do
  IFS='|' read -r staged _ _ <<<"$piece"
  if [[ ! -e $stage/$staged ]]; then
    echo "The install of $build_dir lacks $staged: is it a Release build with the plug-in targets?" >&2
    exit 1
  fi
done

if [[ -e $kestravo_manifest ]]; then
  echo "Removing the previous install first"
  if ! scripts/uninstall.sh; then
    echo "Nothing installed: check or delete $kestravo_manifest, then run this again." >&2
    exit 1
  fi
fi

mkdir -p "$kestravo_vst3_dir" "$kestravo_lv2_dir" "$kestravo_bin_dir" "$kestravo_manifest_dir"
installed=()
report=()
for piece in "${pieces[@]}"; do
  IFS='|' read -r staged folder label <<<"$piece"
  name="${staged##*/}"
  target="$folder/$name"
  # Copied beside the target under a hidden name first, so a failed copy leaves the old one whole;
  # then the old one (a copy made by hand, if the manifest did not list it) goes completely before
  # the new one takes its name.
  incoming="$folder/.$name.incoming.$$"
  rm -rf -- "$incoming"
  cp -R -- "$stage/$staged" "$incoming"
  rm -rf -- "$target"
  mv -- "$incoming" "$target"
  incoming=""
  installed+=("$target")
  report+=("$(printf '  %-18s %s' "$label:" "$target")")
done

version="$("$kestravo_bin_dir/kestravo" --version 2>/dev/null || echo "kestravo")"
{
  echo "# Installed by scripts/install.sh ($version) on $(date -u '+%Y-%m-%d %H:%M UTC')."
  echo "# scripts/uninstall.sh removes exactly these paths."
  printf '%s\n' "${installed[@]}"
} >"$kestravo_manifest.incoming"
mv -- "$kestravo_manifest.incoming" "$kestravo_manifest"

echo "KESTRAVO installed:"
printf '%s\n' "${report[@]}"
printf '  %-18s %s\n' "Manifest:" "$kestravo_manifest"
case ":${PATH:-}:" in
  *":$kestravo_bin_dir:"*) ;;
  *) echo "Note: $kestravo_bin_dir is not on your PATH; add it to run KESTRAVO and kestravo by name." ;;
esac
echo "Hosts find the plug-ins at their next scan. Remove everything with scripts/uninstall.sh."
