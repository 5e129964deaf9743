#!/usr/bin/env bash
# Installs the Debian packages Driftgrid needs to build, test and play.
#   scripts/install-deps.sh          what the game, the tests and CI need (GCC only)
#   scripts/install-deps.sh --fuzz   also clang with libFuzzer, for scripts/fuzz.sh
# Does nothing when every package is present; uses sudo when not run as root.
set -euo pipefail

fuzz=0
case "${1:-}" in
  "") ;;
  --fuzz) fuzz=1 ;;
  *) echo "usage: scripts/install-deps.sh [--fuzz]" >&2; exit 2 ;;
esac

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev
  libtbb-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev libfmt-dev
  libgtest-dev libbenchmark-dev libbox2d-dev
  fonts-dejavu-core libgl1-mesa-dri libegl1 libegl-mesa0 xvfb xauth
  python3 clang-format clang-tidy
)
if [ "$fuzz" -eq 1 ]; then
  # libFuzzer and the sanitizer runtimes are in libclang-rt-dev, only recommended by clang.
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with your package manager, then run this command again." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -q; then
  echo "error: 'apt-get update' failed; check the network and the package sources." >&2
  exit 1
fi
if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "error: could not install: ${missing[*]}" >&2
  exit 1
fi
