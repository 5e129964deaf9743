#!/usr/bin/env bash
# Configures and builds one flavour of Driftgrid.
#   scripts/build.sh release   -> build/release  (optimised, for playing and benchmarks)
#   scripts/build.sh sanitize  -> build/sanitize (AddressSanitizer + UBSan, for the tests)
set -euo pipefail
cd "$(dirname "$0")/.."

flavour="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
case "$flavour" in
  release)  args=(-DCMAKE_BUILD_TYPE=Release -DDRIFTGRID_TESTS=OFF -DDRIFTGRID_BENCH=OFF) ;;
  sanitize) args=(-DCMAKE_BUILD_TYPE=Debug -DDRIFTGRID_SANITIZE=ON -DDRIFTGRID_BENCH=OFF) ;;
  bench)    args=(-DCMAKE_BUILD_TYPE=Release -DDRIFTGRID_TESTS=OFF -DDRIFTGRID_BENCH=ON) ;;
  *) echo "usage: scripts/build.sh [release|sanitize|bench]" >&2; exit 2 ;;
esac

cmake -S . -B "build/$flavour" "${args[@]}" >/dev/null
cmake --build "build/$flavour" --parallel "$jobs"
