#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the programs and the tests need,
# then configures and builds into build/ (with --packages-only it stops after
# the packages). Installing needs root (or sudo); when every package is
# already there, nothing is installed and no root is needed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-image-formats-plugins
  qt6-wayland libxcb1-dev libxcb-screensaver0-dev weston libweston-10-dev x11-xserver-utils
  qt6-multimedia-dev libqt6multimediawidgets6
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-libav gstreamer1.0-tools
  libglib2.0-dev libheif-dev libde265-dev libavif-dev libicu-dev fonts-dejavu-core fonts-liberation
  qt6ct python3-pyatspi at-spi2-core dbus-x11
  xvfb xauth xdotool imagemagick x11-utils libjpeg-turbo-progs openbox wmctrl
  qt6-svg-dev qt6-image-formats-plugins
  desktop-file-utils appstream lintian dpkg-dev file
  clang-format
  clang libclang-rt-dev
  colord-data liblcms2-dev libpng-dev
  libraw-dev libjpeg-dev
  libjxl-dev libjxl-tools
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" = --packages-only ] && exit 0
build_type=${BUILD_TYPE:-RelWithDebInfo}
# SANITIZE=1 builds into build-asan/ with the address and undefined-behaviour sanitizers.
build_dir="$here/build"
extra=()
if [ "${SANITIZE:-0}" = 1 ]; then
  build_dir="$here/build-asan"
  extra=(-DOCELLAN_SANITIZE=ON)
fi
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
