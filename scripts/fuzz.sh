#!/usr/bin/env bash
# Builds the fuzz targets (the RTF converter, the rich-text box's RTF reader
# and writer, the stored-query guard, the formula evaluator and the client's
# SQL functions on the embedded engine) with clang and libFuzzer into build-fuzz/ and runs each
# for its share of a bounded time (first argument, else $QUENLOR_FUZZ_SECONDS,
# else 60 seconds, split evenly; the targets run at the same time). Prints one
# result line per target; a crash or hang fails the script and leaves the
# input that caused it in build-fuzz/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${QUENLOR_FUZZ_SECONDS:-60}}"
out="$root/build-fuzz"
targets=(fuzz_rtf fuzz_rtf_reader fuzz_sql_guard fuzz_formula fuzz_sql_functions)
# Each target's seed inputs and dictionary.
declare -A seeds=([fuzz_rtf]=corpus [fuzz_rtf_reader]=corpus [fuzz_sql_guard]=corpus-sql [fuzz_formula]=corpus-formula
    [fuzz_sql_functions]=corpus-functions)
declare -A dicts=([fuzz_rtf]=rtf.dict [fuzz_rtf_reader]=rtf.dict [fuzz_sql_guard]=sql.dict [fuzz_formula]=formula.dict
    [fuzz_sql_functions]=functions.dict)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

CXX=clang++ cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENLOR_WERROR="${QUENLOR_WERROR:-ON}" >/dev/null
cmake --build "$out" --parallel "$(nproc)" >/dev/null

# The targets run side by side, each on its own share of the time.
fuzz_one() {
    local target="$1"
    mkdir -p "$out/corpus-$target"
    (cd "$out" && QT_QPA_PLATFORM=offscreen ./"$target" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -dict="$root/fuzz/${dicts[$target]}" -print_final_stats=1 \
        -artifact_prefix="$out/$target-" "corpus-$target" "$root/fuzz/${seeds[$target]}") >"$out/$target.log" 2>&1
}
declare -A pid
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    pid[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
    log="$out/$target.log"
    status=0
    wait "${pid[$target]}" || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    if [ "$status" -eq 0 ]; then
        echo "Fuzzing $target: ${runs:-?} inputs in ${share} s, no crash or hang."
    else
        tail -n 40 "$log"
        echo "Fuzzing $target FAILED (exit $status): see $log and the $target-crash-*/timeout-* input in $out."
        failed=1
    fi
done
exit "$failed"
