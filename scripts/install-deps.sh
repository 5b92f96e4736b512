#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
  qt6-speech-dev qt6-speech-flite-plugin qt6-declarative-dev
  qt6-charts-dev
  libsqlite3-dev sqlite3
  libbotan-2-dev
  libical-dev
  libenchant-2-dev hunspell-en-us
  libxcb1-dev libxcb-keysyms1-dev libxkbcommon-dev
  fonts-dejavu-core
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  xvfb xdotool openbox poppler-utils imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
