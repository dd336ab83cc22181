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
  libpng-dev libtiff-dev libgif-dev libsqlite3-dev libplist-dev libcurl4-openssl-dev
  # fonts
  fonts-urw-base35 fonts-ocr-a fonts-ocr-b fontconfig
  # the style check (scripts/check_format.sh)
  clang-format
  # test oracles
  libzxing-dev ghostscript zxing-cpp-tools qpdf poppler-utils
  # bench only (bench/versus_zint.sh): the zint command as a measuring stick, never used by the product
  zint
  # the instruction count of a fixed export run, held to a budget (bench/instruction_budget.sh)
  valgrind
  # an X server for starting the window programs once
  xvfb xauth
  # a window manager on that server: windows are mapped in its own time, as on a desktop
  openbox x11-utils
  # a comma-decimal locale the export tests run under
  locales
  # the fuzz harnesses: clang, its libFuzzer and sanitizer runtimes, llvm-symbolizer
  clang libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# German writes "10,5": the tests export under it and expect the bytes of the C locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "setup: generating the locale de_DE.UTF-8"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
