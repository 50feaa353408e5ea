#!/usr/bin/env bash
# Whole-process comparison of the client's RTF-to-HTML conversion with Debian's
# unrtf --html on the 1 MB body of bench_rtf: both read the file and write the
# page to standard output. Needs a built bench_rtf (default build/bench/bench_rtf)
# and the Debian packages unrtf and hyperfine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-$root/build/bench/bench_rtf}"
for tool in unrtf hyperfine; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install $tool" >&2; exit 1; }
done
file="$(mktemp --suffix=.rtf)"
trap 'rm -f "$file"' EXIT
"$bench" --write-rtf="$file"
echo "Body: $(stat -c %s "$file") bytes"
hyperfine -N --warmup 2 --runs 10 \
    --command-name client "$bench --convert=$file" \
    --command-name "unrtf --html" "unrtf --html $file"
