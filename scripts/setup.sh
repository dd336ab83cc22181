#!/usr/bin/env bash
# Installs, on a fresh Debian 12 machine, every package the build and the tests need.
# Only what is missing is installed; nothing is asked.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # libraries
  libzint-dev qt6-base-dev libfreetype-dev libfontconfig-dev libpoppler-cpp-dev
  libpng-dev libtiff-dev libgif-dev libsqlite3-dev
  # fonts
  fonts-urw-base35 fonts-ocr-a fonts-ocr-b fontconfig
  # test oracles
  libzxing-dev ghostscript zxing-cpp-tools qpdf poppler-utils
  # an X server for starting the window programs once
  xvfb xauth
  # the fuzz harnesses: clang, its libFuzzer and sanitizer runtimes, llvm-symbolizer
  clang libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
