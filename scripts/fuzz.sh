#!/usr/bin/env bash
# Builds the RTF converter's fuzz target with clang and libFuzzer into
# build-fuzz/ and runs it for a bounded time (first argument, else
# $QUENLOR_FUZZ_SECONDS, else 60 seconds). Prints one result line; a crash
# or hang fails the script and leaves the input that caused it in build-fuzz/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${QUENLOR_FUZZ_SECONDS:-60}}"
out="$root/build-fuzz"

CXX=clang++ cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" --parallel "$(nproc)" >/dev/null

mkdir -p "$out/corpus"
log="$out/fuzz_rtf.log"
status=0
(cd "$out" && ./fuzz_rtf -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$root/fuzz/rtf.dict" -print_final_stats=1 corpus "$root/fuzz/corpus") >"$log" 2>&1 || status=$?
runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
if [ "$status" -eq 0 ]; then
    echo "Fuzzing the RTF converter: ${runs:-?} inputs in ${seconds} s, no crash or hang."
else
    tail -n 40 "$log"
    echo "Fuzzing the RTF converter FAILED (exit $status): see $log and the crash-*/timeout-* input in $out."
    exit 1
fi
