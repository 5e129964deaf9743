#!/usr/bin/env bash
# Installs what is missing, checks the tree's rules (include order, format, naming), builds
# with AddressSanitizer and UBSan, and runs every test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
checks=0
scripts/check.sh || checks=1
scripts/build.sh sanitize
# Mesa's software GL leaks a few bytes at exit; leaks are not what the GL tests check.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"
if [ "$checks" -ne 0 ]; then
    echo "the tests passed, but the tree's checks failed (see the start of this run)" >&2
    exit 1
fi
