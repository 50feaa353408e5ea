#!/usr/bin/env bash
# Whole-process comparison of the client's RTF-to-HTML conversion with Debian's
# unrtf --html: each reads the body file and writes the page to standard output
# (discarded). Two bodies made by bench_rtf: 10 MB in the usual mix of
# paragraphs, formatting and tables, and 14 MB whose character format changes
# before every character. For each it reports the median wall time of RUNS
# runs of both (interleaved, so a change of load hits both), the ratio, and
# the peak memory of one run of each against the body's size, and the median
# processor time (user and system) of each, which a busy machine disturbs
# less than the wall time. The client's
# side is rtf_convert, the converter as a command that streams the body and
# the page and loads the client library as every tool of ours does; a last
# line gives the start-up on an empty body of it and of bench_rtf --convert,
# which holds body and page whole. Needs a built
# rtf_convert and bench_rtf (default build/bench/) and the Debian packages
# unrtf and python3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
convert="${1:-$root/build/bench/rtf_convert}"
bench="${2:-$root/build/bench/bench_rtf}"
runs="${RUNS:-5}"
for tool in unrtf python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bench" --write-rtf="$dir/body.rtf" --megabytes=10
"$bench" --write-rtf="$dir/dense.rtf" --megabytes=14 --dense
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf '{\\rtf1\r\n}\r\n' > "$dir/empty.rtf"
python3 - "$convert" "$bench" "$runs" "$dir" <<'PY'
import os, resource, statistics, subprocess, sys, time

convert, bench, runs, folder = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]

cpu = {}

def seconds(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    used = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    cpu.setdefault(cmd[0], []).append(used)
    return wall

def peak_bytes(cmd):
    r = subprocess.run(['/usr/bin/time', '-f', '%M'] + cmd, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True, check=True)
    return int(r.stderr.strip().splitlines()[-1]) * 1024

for name in ('body', 'dense'):
    path = os.path.join(folder, name + '.rtf')
    size = os.path.getsize(path)
    client, unrtf = [convert, path], ['unrtf', '--html', path]
    times_client, times_unrtf = [], []
    for cmd in (client, unrtf):   # one untimed run each: the files in the page cache
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    cpu.clear()
    for _ in range(runs):
        times_client.append(seconds(client))
        times_unrtf.append(seconds(unrtf))
    c, u = statistics.median(times_client), statistics.median(times_unrtf)
    cc, cu = statistics.median(cpu[convert]), statistics.median(cpu['unrtf'])
    pc, pu = peak_bytes(client), peak_bytes(unrtf)
    print(f"{name}: {size / 1e6:.1f} MB; client {c * 1000:.0f} ms, unrtf --html {u * 1000:.0f} ms: "
          f"client {u / c:.1f}x as fast; peak memory client {pc / 1e6:.0f} MB ({pc / size:.1f}x the body), "
          f"unrtf {pu / 1e6:.0f} MB ({pu / size:.1f}x); processor time client {cc * 1000:.0f} ms, "
          f"unrtf {cu * 1000:.0f} ms ({cu / cc:.1f}x)")

empty = os.path.join(folder, 'empty.rtf')
alone = statistics.median(seconds([convert, empty]) for _ in range(runs))
library = statistics.median(seconds([bench, '--convert=' + empty]) for _ in range(runs))
print(f"start-up on an empty body: rtf_convert {alone * 1000:.0f} ms, bench_rtf --convert "
      f"{library * 1000:.0f} ms")
PY
