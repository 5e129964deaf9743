#!/usr/bin/env bash
# Installs what is missing, builds Driftgrid and starts it. Without a display the game says so
# and plays itself headless. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
exec build/release/driftgrid "$@"
