# shellcheck shell=bash
# shellcheck disable=SC2034 # the variables are for the scripts that source this file
# Where scripts/install.sh puts KESTRAVO for one user, and where scripts/uninstall.sh may remove
# it from: the folders Linux hosts scan for a user's plug-ins, the user's program folder, and the
# manifest of what was installed. Sourced by both, so the two never disagree.
# KESTRAVO_HOME_ROOT stands in for $HOME (a scratch folder in the tests).

kestravo_root="${KESTRAVO_HOME_ROOT:-${HOME:-}}"
kestravo_root="${kestravo_root%/}"
if [[ $kestravo_root != /* ]]; then
  echo "The install root must be an absolute path (HOME or KESTRAVO_HOME_ROOT): '${kestravo_root}'" >&2
  exit 1
fi

kestravo_vst3_dir="$kestravo_root/.vst3"
kestravo_lv2_dir="$kestravo_root/.lv2"
kestravo_bin_dir="$kestravo_root/.local/bin"
kestravo_manifest_dir="$kestravo_root/.local/share/kestravo"
kestravo_manifest="$kestravo_manifest_dir/install-manifest.txt"

# An entry may only name something directly inside one of the install folders, spelled exactly as
# the installer writes it: no relative path, no '.' or '..', no doubled slash, no folder itself.
kestravo_is_removable_entry() {
  local entry="$1"
  [[ $entry == /* ]] || return 1
  local parent="${entry%/*}" name="${entry##*/}"
  [[ -n $name && $name != "." && $name != ".." ]] || return 1
  [[ $parent == "$kestravo_vst3_dir" || $parent == "$kestravo_lv2_dir" || $parent == "$kestravo_bin_dir" ]]
}
