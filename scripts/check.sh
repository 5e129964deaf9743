#!/usr/bin/env bash
# The tree's own rules, each failing the run: the folders' include order, clang-format, and
# clang-tidy's naming check on every source the build knows (src, tests, benchmarks, examples,
# fuzz targets: the test build compiles them as corpus replayers).
# Needs a configured build directory for its compile commands; makes build/check when absent.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
echo "== include order"
python3 scripts/check-layers.py || status=1

echo "== clang-format"
mapfile -t sources < <(git ls-files '*.h' '*.cpp')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "clang-format: run 'clang-format -i' on the files above" >&2
    status=1
fi

echo "== clang-tidy naming"
cmake -S . -B build/check -DCMAKE_BUILD_TYPE=Debug -DDRIFTGRID_TESTS=ON -DDRIFTGRID_BENCH=ON \
    >/dev/null
jobs="$(nproc 2>/dev/null || echo 2)"
# Only the findings are printed: run-clang-tidy echoes every command it runs.
if ! run-clang-tidy -p build/check -j "$jobs" -quiet '/(src|tests|bench|examples|fuzz)/' \
        >build/check/tidy.log 2>&1; then
    grep -E 'error:|warning:' build/check/tidy.log | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
    echo "clang-tidy: naming findings above (the scheme is in README.md, 'Names')" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "all checks passed"
exit "$status"
