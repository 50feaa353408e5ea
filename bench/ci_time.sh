#!/usr/bin/env bash
# The whole of .ci/run on a clean clone, as on a fresh two-processor machine:
# pinned to two processors and without the compiler cache. Prints when the
# build, the fuzzing and the tests ended, and the machine's load. Given two
# revisions, both run at the same time, each on two processors of its own,
# and the ratio of their times is printed: a busy machine slows both alike.
# Only committed work is timed (each run is a clone).
#
# usage: bench/ci_time.sh [revision [other revision]]   (default: HEAD)
# CI_TIME_FIRST_CPU=N starts at processor N (default 0), to leave the others free.
# Needs taskset, two free processors per revision and what scripts/setup.sh
# installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -gt 0 ] || set -- HEAD
[ $# -le 2 ] || { echo "usage: $0 [revision [other revision]]" >&2; exit 2; }
[ "$(nproc)" -ge $((2 * $#)) ] || { echo "needs $((2 * $#)) processors" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# run <revision> <processors> <folder>: one timed run; each line of its output
# is kept with the second it came.
run() {
    local dir="$scratch/$3"
    git clone -q "$root" "$dir"
    git -C "$dir" checkout -q "$(git -C "$root" rev-parse "$1")"
    local start status=0
    start=$(date +%s)
    (cd "$dir" && CCACHE_DISABLE=1 taskset -c "$2" bash .ci/run) 2>&1 |
        while IFS= read -r line; do echo "$(( $(date +%s) - start )) $line"; done >"$dir.log" || status=$?
    echo "$(( $(date +%s) - start )) END $status" >>"$dir.log"
}

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
first=0
pids=()
for rev in "$@"; do
    run "$rev" "$((first + ${CI_TIME_FIRST_CPU:-0})),$((first + ${CI_TIME_FIRST_CPU:-0} + 1))" "run$first" &
    pids+=($!)
    first=$((first + 2))
done
wait "${pids[@]}"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

first=0
totals=()
for rev in "$@"; do
    log="$scratch/run$first.log"
    built=$(grep -E '^[0-9]+ \[[0-9]+/[0-9]+\] ' "$log" | tail -1 | cut -d' ' -f1)
    fuzzed=$(grep -E '^[0-9]+ Fuzzing ' "$log" | tail -1 | cut -d' ' -f1)
    total=$(tail -1 "$log" | cut -d' ' -f1)
    status=$(tail -1 "$log" | cut -d' ' -f3)
    result=$(grep -E '^[0-9]+ [0-9]+% tests passed' "$log" | tail -1 | cut -d' ' -f2-)
    echo "$rev ($(git -C "$root" rev-parse --short "$rev")): build ${built:-?} s, fuzzing done at ${fuzzed:-?} s," \
        "total ${total} s ($((total / 60)) min $((total % 60)) s), exit ${status}; ${result:-no test summary}"
    totals+=("$total")
    first=$((first + 2))
done
if [ ${#totals[@]} -eq 2 ]; then
    python3 -c "import sys; a, b = map(int, sys.argv[1:]); print(f'{sys.argv[1]} s against {sys.argv[2]} s: the second takes {b / a:.2f} of the first')" \
        "${totals[0]}" "${totals[1]}"
fi
