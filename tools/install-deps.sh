#!/usr/bin/env bash
# Installs every Debian package Tarvolo needs to build, test and run.
# Idempotent: quiet when everything is present, refreshes the package lists only when
# something is missing, and uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libssl-dev nlohmann-json3-dev libcurl4-openssl-dev libenet-dev libboost-dev
  libsdl2-dev libsdl2-mixer-dev libglm-dev libstb-dev
  libspdlog-dev libcli11-dev
  xvfb xauth fonts-dejavu-core time
  clang-14 libclang-rt-14-dev
  libgl-dev libgl1-mesa-dri zlib1g-dev
)

# The browser build and its test in a real browser: tools/web.sh and tools/test.sh pass --web.
if [ "${1:-}" = --web ]; then
  packages+=(emscripten libstb-dev chromium python3)
  # Node.js with npm drives the browser test; a machine may have its own (whose npm Debian's
  # npm package would conflict with), so Debian's are wanted only where there is none.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}. Install them as root (no sudo here)." >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
