#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the sample data need, and only
# those that are missing, so a second run does no network work.
set -euo pipefail

packages=(
  # build and tests
  cmake ninja-build g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fuzz targets (clang with libFuzzer)
  clang libclang-rt-14-dev
  # MP3 fixtures of the sound tests
  libmp3lame-dev
  # platform layer
  libsdl2-dev libmpg123-dev libatspi2.0-dev at-spi2-core libx11-dev dbus dbus-x11 xdg-utils
  # Qt deliverables
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  # GUI tests
  xvfb xauth libgtk-3-dev libxtst-dev
  # sample data sources
  unicode-data espeak-ng libespeak-ng-dev fonts-wqy-microhei fonts-dejavu-core libgif-dev libfreetype-dev libbz2-dev zlib1g-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q "${missing[@]}"
else
  echo "install-deps: every package is present"
fi
