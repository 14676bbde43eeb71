#!/usr/bin/env bash
# The Debian package of the build tree: cpack makes it into a scratch folder, its control fields and
# file list are as expected, and, unpacked into a scratch root, its VST3 bundle passes the host
# check from the place the package installs it to. Skipped (exit 77) where dpkg-deb is missing.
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

dpkg-deb -x "$deb" "$scratch/root"
[[ "$("$scratch/root/usr/bin/kestravo" --version)" == "kestravo $version" ]] || fail "the packed tool does not run"
"$hostcheck" "$scratch/root/usr/lib/vst3/KESTRAVO.vst3" >"$scratch/hostcheck.log" 2>&1 ||
  fail "host check of the packed VST3 bundle: $(cat "$scratch/hostcheck.log")"
echo "Debian package $(basename "$deb"): fields, contents and the packed VST3 bundle as expected"
