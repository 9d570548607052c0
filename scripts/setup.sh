#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping those already installed. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev
    clang libclang-rt-14-dev clang-tidy
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libxcb1-dev libxcb-damage0-dev
    qt6-svg-dev qt6-image-formats-plugins
    libcanberra-dev sound-theme-freedesktop
    fonts-kouzan-mouhitsu fonts-klee fonts-morisawa-bizud-gothic fonts-ipafont-gothic fonts-ipafont-mincho
    xvfb openbox xdotool x11-utils poppler-utils qt6-translations-l10n qt6-l10n-tools
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
