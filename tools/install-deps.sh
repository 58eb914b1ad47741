#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run (and, with --test, to run every test).
# Only missing packages are installed; sudo is used only when not running as root.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config git
          libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev libx11-dev
          libcairo2-dev libmp3lame-dev nlohmann-json3-dev libcli11-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core gettext)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(xvfb xauth xdotool default-jdk-headless clang-format clang-tidy desktop-file-utils lintian appstream file clang libclang-rt-14-dev
            lld emscripten chromium chromium-driver python3-fonttools python3-brotli python3-freetype)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
