#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang and libFuzzer in build/fuzz, then fuzzes each one
# for SECONDS (default 60), all at once, one process per target.
#   scripts/fuzz.sh [SECONDS]
# Installs clang when it is missing. Each target starts from its seeds in fuzz/corpus/<name>
# plus what earlier runs found in build/fuzz/corpus/<name>; a crashing input is saved in
# build/fuzz/findings/<name>/ and the log in build/fuzz/logs/<name>.log. Exits non-zero when
# any target found a crash (or could not run).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS]   (a whole number of seconds, default 60)" >&2
    exit 2
fi
targets=(asset_files input_script convert_tasks settings_store)

scripts/install-deps.sh --fuzz
jobs="$(nproc 2>/dev/null || echo 2)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDRIFTGRID_FUZZ=ON -DDRIFTGRID_TESTS=OFF -DDRIFTGRID_BENCH=OFF >/dev/null
cmake --build build/fuzz --parallel "$jobs" --target "${targets[@]/#/fuzz_}"

# The store target syncs every write; a memory-backed temp folder keeps it fast. The run owns
# it: an input that crashes leaves its folder behind, and this removes them all at the end.
base="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
scratch="$(mktemp -d "$base/driftgrid-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# The tokens each reader knows (fuzz/dict/), so mutations reach its fields and verbs.
dictionary() {
    case "$1" in
        asset_files | convert_tasks) echo "-dict=fuzz/dict/json.dict" ;;
        input_script) echo "-dict=fuzz/dict/input_script.dict" ;;
    esac
}

pids=()
for t in "${targets[@]}"; do
    mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t" build/fuzz/logs
    # shellcheck disable=SC2046  # no dictionary: no argument
    TMPDIR="$scratch" "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
        $(dictionary "$t") -artifact_prefix="build/fuzz/findings/$t/" \
        "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"build/fuzz/logs/$t.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/logs/$t.log" |
               grep -o '[0-9]*$' || echo "?")
        echo "$t: no crash in ${seconds} s ($runs inputs)"
    else
        status=1
        echo "$t: FOUND A CRASH; input in build/fuzz/findings/$t/, log build/fuzz/logs/$t.log" >&2
        grep -m3 -E 'ERROR|runtime error|fuzz check failed' "build/fuzz/logs/$t.log" >&2 || true
    fi
done
exit "$status"
