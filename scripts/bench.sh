#!/usr/bin/env bash
# Measures the installer's real work under wine64, side by side with baseline programs built with
# the same toolchain, and prints one table. Nothing is asserted: the figures are for reading.
#   scripts/bench.sh [runs per program, default 11] [--pictures]
#
#   B1 unpack   CmdUnzipToFolder on the benchmark archive   vs zlib straight onto WriteFile
#   B2 install  click to the end of the install's work      vs B1's baseline + writing the archive
#   B3 start    process start to the first complete paint   vs a bare Win32 program
#   B4 memory   peak working set / private bytes after B2   minus the bare program's after B3
#
# The benchmark archive (tools/make_bench_archive.py: the suite's layout and size) is generated
# into the benchmark build tree and carried by an installer built there (NX_PAYLOAD_FILE); the
# default build and dist/ are not touched. Runs alternate between the program and its baseline,
# so a change in the machine's load hits both. --pictures also runs the picture decoders' native
# benchmark.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

RUNS=11
PICTURES=0
for arg in "$@"; do
  case "$arg" in
    --pictures) PICTURES=1 ;;
    *) RUNS="$arg" ;;
  esac
done

"$ROOT/scripts/setup.sh" >/dev/null
use_compiler_cache
BUILD_ROOT="${NX_BUILD_ROOT:-$ROOT/build}"

if [ "$PICTURES" = 1 ]; then
  NATIVE="$BUILD_ROOT/native-bench"
  cmake -S "$ROOT" -B "$NATIVE" -DNX_NATIVE=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$NATIVE" -j"$(nproc)" --target picture_bench >/dev/null
  log "picture decoders"
  "$NATIVE/bench/picture_bench"
fi

BUILD="$BUILD_ROOT/bench-x86_64"
ARCHIVE="$BUILD/Varnelsafe-bench.zip"
mkdir -p "$BUILD"
if [ ! -f "$ARCHIVE" ] || [ "$ROOT/tools/make_bench_archive.py" -nt "$ARCHIVE" ] ||
   [ "$ROOT/tools/make_payload.py" -nt "$ARCHIVE" ]; then
  log "generating the benchmark archive"
  python3 "$ROOT/tools/make_bench_archive.py" -o "$ARCHIVE"
fi
log "building the benchmark programs and an installer carrying the benchmark archive"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-x86_64.cmake" \
  -DNX_TESTS=OFF -DNX_PAYLOAD_FILE="$ARCHIVE" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target VarnelSetup unzip_baseline unzip_runtime bare_window \
  window_bench >/dev/null
BIN="$BUILD/bench"
INSTALLER="$BUILD/dist/VarnelSetup.exe"

PREFIX="$BUILD/wineprefix"
start_display
trap 'stop_wine "$PREFIX"; stop_display' EXIT
log "fresh Wine prefix in $PREFIX"
fresh_prefix "$PREFIX"
export WINEPREFIX="$PREFIX"
# Wine's own background processes end with the last program of the session and would start
# again inside every measured run; a program that only waits keeps them running.
"$WINE64" "$BUILD/bench/window_bench.exe" hold >/dev/null 2>&1 &
HOLD_PID=$!
trap 'kill "$HOLD_PID" 2>/dev/null || true; stop_wine "$PREFIX"; stop_display' EXIT

WORK="$BUILD/work"
RESULTS="$BUILD/results"
rm -rf "$RESULTS"
mkdir -p "$RESULTS"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# run <series> <program> <arguments...>: runs the program under wine64 in a fresh work folder
# and appends the figures it wrote to results/<series>.
run() {
  local series="$1"
  shift
  rm -rf "$WORK"
  mkdir -p "$WORK"
  "$WINE64" "$@" >/dev/null 2>&1 || true
  if [ -s "$WORK/result" ]; then cat "$WORK/result" >>"$RESULTS/$series"; else echo failed >>"$RESULTS/$series"; fi
}
W_ARCHIVE=$(windows_path "$ARCHIVE")
W_OUT=$(windows_path "$WORK/out")
W_RESULT=$(windows_path "$WORK/result")

b1() {
  case "$1" in
    base) run b1_base "$BIN/unzip_baseline.exe" "$W_ARCHIVE" "$W_OUT" "$W_RESULT" ;;
    ours) run b1_ours "$BIN/unzip_runtime.exe" "$W_ARCHIVE" "$W_OUT" "$W_RESULT" ;;
  esac
}
b2() {
  case "$1" in
    base) run b2_base "$BIN/unzip_baseline.exe" "$W_ARCHIVE" "$W_OUT" "$W_RESULT" --write-first ;;
    ours) run b2_ours "$BIN/window_bench.exe" install "$(windows_path "$INSTALLER")" "$W_OUT\\" "$W_RESULT" ;;
  esac
}
b3() {
  case "$1" in
    base) run b3_base "$BIN/window_bench.exe" start "$(windows_path "$BIN/bare_window.exe")" "$W_RESULT" ;;
    ours) run b3_ours "$BIN/window_bench.exe" start "$(windows_path "$INSTALLER")" "$W_RESULT" ;;
  esac
}

# One warm-up of each (the first start of a program in a prefix pays for Wine's caches).
log "warming up"
for bench in b1 b2 b3; do $bench base; $bench ours; done
rm -f "$RESULTS"/*

log "$RUNS runs of each program, alternating with its baseline (load: $(cut -d' ' -f1-3 /proc/loadavg))"
for bench in b1 b2 b3; do
  for i in $(seq "$RUNS"); do
    if [ $((i % 2)) = 1 ]; then $bench base; $bench ours; else $bench ours; $bench base; fi
  done
done
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)
rm -rf "$WORK"

python3 - "$RESULTS" "$ARCHIVE" "$INSTALLER" "$RUNS" "$(nproc)" "$LOAD_AFTER" <<'EOF'
import os, statistics, sys

results, archive, installer, runs, cores, load = sys.argv[1:]
MB = 1_000_000
UNPACKED = 26_990_471


def series(name):
    with open(os.path.join(results, name)) as f:
        rows = [line.split() for line in f if line.strip()]
    good = [[float(v) for v in row] for row in rows if row[0] != "failed"]
    return good, len(rows) - len(good)


def median(rows, column=0):
    return statistics.median(row[column] for row in rows) if rows else float("nan")


print(f"machine: {cores} cores (nproc), load average after the runs {load}")
print(f"archive: {os.path.getsize(archive):,} bytes packed, {UNPACKED:,} unpacked; "
      f"installer {os.path.getsize(installer):,} bytes; {runs} runs each, medians")
print()
print(f"{'benchmark':<12}{'ours':>12}{'baseline':>12}{'ratio':>8}{'target':>8}  notes")
lines = []
for key, label, target, unit in (("b1", "B1 unpack", 1.10, "ms"), ("b2", "B2 install", 1.25, "ms"),
                                 ("b3", "B3 start", 1.5, "ms")):
    ours, ours_failed = series(key + "_ours")
    base, base_failed = series(key + "_base")
    o, b = median(ours), median(base)
    ratio = o / b if b else float("nan")
    notes = []
    if key == "b3":
        notes.append(f"processor time {median(ours, 3):.0f} vs {median(base, 3):.0f} ms")
    if key == "b1":
        notes.append(f"{UNPACKED / MB / (o / 1000):.1f} vs {UNPACKED / MB / (b / 1000):.1f} MB/s")
    if ours_failed or base_failed:
        notes.append(f"failed runs: {ours_failed} ours, {base_failed} baseline")
    if ours and base:
        notes.append(f"range {min(r[0] for r in ours):.0f}-{max(r[0] for r in ours):.0f} vs "
                     f"{min(r[0] for r in base):.0f}-{max(r[0] for r in base):.0f} ms")
    print(f"{label:<12}{o:>10.0f}{unit}{b:>10.0f}{unit}{ratio:>8.2f}{target:>8.2f}  {'; '.join(notes)}")
    lines.append(f"{label}: ratio {ratio:.2f} (target {target:.2f})")

install, _ = series("b2_ours")
bare, _ = series("b3_base")
exe = os.path.getsize(installer) / MB
ws = (median(install, 1) - median(bare, 1)) / MB
private = (median(install, 2) - median(bare, 2)) / MB
print(f"{'B4 memory':<12}{median(install, 1) / MB:>10.1f}MB{median(bare, 1) / MB:>10.1f}MB"
      f"{'':>8}{'':>8}  peak working set, installer after B2 vs bare program after B3")
print(f"{'':<12}{median(install, 2) / MB:>10.1f}MB{median(bare, 2) / MB:>10.1f}MB"
      f"{'':>8}{'':>8}  peak private bytes; target: difference <= executable + 8 MB = {exe + 8:.1f} MB")
print()
for line in lines:
    print(line)
print(f"B4 memory: peak {ws:.1f} MB over a bare program, private {private:.1f} MB, executable {exe:.1f} MB "
      f"(target {exe + 8:.1f} MB)")
EOF
