#!/usr/bin/env bash
# Start-up as a user sees it, on a virtual display (Xvfb):
#   login  the client from the process's start to its login window mapped on
#          the screen, and whether the browser, PDF or chart engine was
#          loaded by then;
#   body   bench_first_body from its start to its first document body shown
#          (window on the screen, page loaded);
#   document  a document opened 2 s after a desk window appeared, then a later
#          one, without the idle start of the browser engine and with it
#          (bench_first_body document cold|idle), with the memory of the
#          process and its helpers (PSS) before and after the first opening
#          and the longest piece of the idle start (how long a key or click
#          that came during it could wait).
# Each figure is the median of RUNS warm starts (default 5) after one start
# that warms the disk cache and creates the program's files. The machine's
# load is printed beside the figures.
#
# usage: bench/startup_time.sh [build folder]   (default: build/ of this checkout)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${RUNS:-5}"
scratch="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done
sleep 0.3

export DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

echo "load before: $(uptime)"
python3 - "$build" "$runs" <<'PY'
import ctypes, os, statistics, subprocess, sys, time

build, runs = sys.argv[1], int(sys.argv[2])
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the virtual display")
SUBSTRUCTURE_NOTIFY = 1 << 19
MAP_NOTIFY = 19
x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY)
x.XSync(display, 0)
event = (ctypes.c_long * 24)()

def drain():
    while x.XPending(display):
        x.XNextEvent(display, event)

def login_once():
    """Milliseconds from the start to the first top-level window mapped."""
    drain()
    started = time.monotonic()
    p = subprocess.Popen([os.path.join(build, "quenlor")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        x.XNextEvent(display, event)   # blocks
        if ctypes.c_int.from_buffer(event).value == MAP_NOTIFY:
            elapsed = (time.monotonic() - started) * 1000
            break
    with open(f"/proc/{p.pid}/maps") as maps:
        mapped = maps.read()
    engine = "libQt6WebEngineCore" in mapped
    pdf = "libQt6Pdf" in mapped
    charts = "libQt6Charts" in mapped
    p.terminate()
    p.wait()
    return elapsed, engine, pdf, charts

def body_once():
    """Milliseconds from the start to the first body shown."""
    started = time.monotonic()
    p = subprocess.Popen([os.path.join(build, "bench", "bench_first_body")], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    line = p.stdout.readline()
    elapsed = (time.monotonic() - started) * 1000
    p.wait()
    if line.strip() != "shown":
        sys.exit("bench_first_body showed no body")
    return elapsed

def report(name, measure):
    measure()   # the warm-up start
    times, engines, pdfs, charts = [], [], [], []
    for _ in range(runs):
        result = measure()
        if isinstance(result, tuple):
            times.append(result[0]); engines.append(result[1]); pdfs.append(result[2]); charts.append(result[3])
        else:
            times.append(result)
    line = f"{name}: median {statistics.median(times):.0f} ms of {runs} warm starts ("
    line += ", ".join(f"{t:.0f}" for t in times) + ")"
    if engines:
        line += "; browser engine loaded: " + ("yes" if any(engines) else "no")
        line += "; PDF engine loaded: " + ("yes" if any(pdfs) else "no")
        line += "; chart engine loaded: " + ("yes" if any(charts) else "no")
    print(line, flush=True)

def document_once(mode):
    """The figures of one run of bench_first_body document <mode>."""
    out = subprocess.run([os.path.join(build, "bench", "bench_first_body"), "document", mode],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=120).stdout
    words = out.split()
    if len(words) != 10 or words[0] != "first":
        sys.exit(f"bench_first_body document {mode} gave no figures")
    return {words[i]: int(words[i + 1]) for i in range(0, 10, 2)}

def report_documents():
    for mode, name in (("cold", "without the idle start"), ("idle", "with the idle start")):
        document_once(mode)   # the warm-up start
        runs_of = [document_once(mode) for _ in range(runs)]
        med = {k: statistics.median(r[k] for r in runs_of) for k in runs_of[0]}
        print(f"document 2 s after the desk, {name}: first {med['first']:.0f} ms, later {med['later']:.0f} ms"
              f" (first/later {med['first'] / med['later']:.2f}; firsts "
              + ", ".join(str(r["first"]) for r in runs_of) + ")"
              f"; memory before the first {med['before'] / 1024:.0f} MB, after it {med['after'] / 1024:.0f} MB"
              + (f"; longest piece of the idle start {max(r['longest'] for r in runs_of)} ms" if mode == "idle" else ""),
              flush=True)

report("login window", login_once)
if os.path.exists(os.path.join(build, "bench", "bench_first_body")):
    report("first body", body_once)
    report_documents()
PY
echo "load after: $(uptime)"
