#!/usr/bin/env bash
# Installs every Debian package that building, testing and running gemar needs.
# Non-interactive and idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libglm-dev libbullet-dev libyaml-cpp-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libstb-dev libtinygltf-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libimgui-dev fonts-dejavu-core
  xvfb xauth
  libopencv-dev
  librsvg2-dev fonts-comfortaa fonts-sil-andika
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
