#!/usr/bin/env bash
# The Debian package of the build tree: cpack makes it into a scratch folder, its control fields and
# file list are as expected; dpkg installs it into a scratch root with a database of its own (the
# machine's own packages are never touched), its VST3 bundle passes the host check from the place
# the package installs it to, and removing it leaves no file behind. Skipped (exit 77) where dpkg-deb
# is missing.
# Usage: debian-package.sh BUILD_DIR VERSION HOSTCHECK
set -euo pipefail
build_dir="$1"
version="$2"
hostcheck="$3"
source "${0%/*}/expected-layout.sh"

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb not found (not a Debian system); the Debian package cannot be checked here"
  exit 77
fi

scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT

arch="$(dpkg --print-architecture)"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb="$scratch/out/kestravo_${version}_${arch}.deb"
[[ -f $deb ]] || fail "no $deb; cpack made: $(ls "$scratch/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == kestravo ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" == "Vellumark Works" ]] || fail "Maintainer: $(field Maintainer)"
[[ -n "$(field Description)" ]] || fail "no Description"
# dpkg-shlibdeps ran: the libraries the binaries link appear with their versions.
field Depends | grep -q 'libc6 (>=' || fail "Depends lacks the linked libraries: $(field Depends)"

expected="$(kestravo_expected_layout | sed 's|^|./usr/|')"
packed="$(dpkg-deb --contents "$deb" | awk '{ print $NF }' | grep -v '/$' | LC_ALL=C sort)"
diff <(echo "$expected") <(echo "$packed") || fail "package contents differ from the expected layout (< expected, > packed)"

# The scratch root's database knows none of the machine's libraries, hence --force-depends.
root="$scratch/root"
admin="$scratch/dpkg"
mkdir -p "$root" "$admin/info" "$admin/updates"
touch "$admin/status"
scratch_dpkg() { dpkg --instdir="$root" --admindir="$admin" --force-depends --force-not-root --log=/dev/null "$@"; }

scratch_dpkg --install "$deb" >"$scratch/dpkg.log" 2>&1 || fail "dpkg --install: $(cat "$scratch/dpkg.log")"
[[ "$("$root/usr/bin/kestravo" --version)" == "kestravo $version" ]] || fail "the installed tool does not run"
"$hostcheck" "$root/usr/lib/vst3/KESTRAVO.vst3" >"$scratch/hostcheck.log" 2>&1 ||
  fail "host check of the installed VST3 bundle: $(cat "$scratch/hostcheck.log")"

scratch_dpkg --remove kestravo >"$scratch/dpkg.log" 2>&1 || fail "dpkg --remove: $(cat "$scratch/dpkg.log")"
left="$(find "$root" -mindepth 1 -not -type d)"
[[ -z $left ]] || fail "files left after removing the package: $left"
echo "Debian package $(basename "$deb"): fields and contents as expected; installs, loads in the host check and removes cleanly"
