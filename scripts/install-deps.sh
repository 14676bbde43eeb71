#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the instrument's own
# Debian package need (dpkg-dev and file: cpack finds that package's library dependencies with
# them); with package names as arguments, installs those instead (the font-cutting script needs its
# own few).
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache git clang-format
  juce-modules-source juce-tools lv2-dev liblilv-dev
  libflac-dev libvorbis-dev libogg-dev libsndfile1-dev
  clang-14 libclang-rt-14-dev
  libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcli11-dev libexpat1-dev
  libhwy-dev
  xvfb xauth x11-utils
  dpkg-dev file
)
if (($# > 0)); then packages=("$@"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
