#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need; installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libcairo2-dev libpango1.0-dev libspng-dev libturbojpeg0-dev
  libzstd-dev zlib1g-dev libzip-dev libpugixml-dev librsvg2-dev libcurl4-openssl-dev nlohmann-json3-dev
  libsystemd-dev dbus-daemon appstream desktop-file-utils man-db
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig fonts-comic-neue fonts-comfortaa fonts-dancingscript fonts-lobster
  fonts-quicksand fonts-lato fonts-noto-core fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
