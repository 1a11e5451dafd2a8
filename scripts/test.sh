#!/usr/bin/env bash
# Builds both targets and runs the tests of both, the two architectures' tests side by side:
#  - i686, the shipping build: a chosen set of test programs under the 32-bit Wine, which runs
#    under user-mode emulation in a namespace of its own (scripts/test-i686.sh). It starts
#    first, in the background, on a virtual display of its own: while the set-up installs and
#    the builds run it makes (first time, about 9 minutes) or copies the cached 32-bit prefix
#    and brings Wine's session up, then waits for the i686 build and runs its set. Its output
#    goes to build/i686/i686-set.log. NX_I686=0 leaves this part out.
#  - x86_64: every test under wine64, in a fresh Wine prefix inside the build tree, once the
#    x86_64 build is done. The emulated i686 programs keep one core busy while most x86_64 tests
#    wait on windows, so the two overlap well.
# The x86_64 CTest summary closes the output and counts the i686 verdict as one of its tests
# (i686_set_under_32bit_wine, which waits for the i686 part to end and shows its log when it
# failed). Arguments go to the x86_64 CTest. A failure of either part fails the command.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BUILD_ROOT="${NX_BUILD_ROOT:-$ROOT/build}"
BUILD="$BUILD_ROOT/x86_64"
PREFIX="$BUILD/wineprefix"
I686_DIR="$BUILD_ROOT/i686"
I686_BUILT="$I686_DIR/i686-built.txt"   # "built" or "failed", for scripts/test-i686.sh --after
I686_ENDED="$I686_DIR/i686-ended.txt"   # its exit code, once it has ended
I686_LOG="$I686_DIR/i686-set.log"
started=$SECONDS

phase_started=$SECONDS
phase_done() {
  log "$1 took $((SECONDS - phase_started)) s"
  phase_started=$SECONDS
}

I686_PID=""
start_i686_beside() {
  mkdir -p "$I686_DIR"
  rm -f "$I686_BUILT" "$I686_ENDED" "$I686_DIR/i686-result.txt"
  log "i686: the shipping build's tests under the emulated 32-bit Wine, beside the rest (log: $I686_LOG)"
  # A session (and process group) of its own, so that ending it ends its CTest and programs;
  # no DISPLAY, so that it starts a virtual display of its own and its windows never meet the
  # x86_64 tests' clicks and focus.
  env -u DISPLAY setsid bash -c '"$1" --after "$2" >"$3" 2>&1; echo $? >"$4.partial"; mv "$4.partial" "$4"' \
    test-i686 "$ROOT/scripts/test-i686.sh" "$I686_BUILT" "$I686_LOG" "$I686_ENDED" </dev/null &
  I686_PID=$!
  export NX_I686_ENDED="$I686_ENDED" NX_I686_RESULT="$I686_DIR/i686-result.txt" NX_I686_LOG="$I686_LOG"
}
signal_i686_build() {
  [ -n "$I686_PID" ] && [ ! -f "$I686_BUILT" ] || return 0
  echo "$1" >"$I686_BUILT.partial" && mv "$I686_BUILT.partial" "$I686_BUILT"
}
# On the way out: an i686 part that is still waiting for its build learns it failed; one still
# running (the command failed early, or was interrupted) is ended with its programs.
end_i686_part() {
  [ -n "$I686_PID" ] || return 0
  signal_i686_build failed
  if kill -0 "$I686_PID" 2>/dev/null && [ ! -f "$I686_ENDED" ]; then
    kill -TERM -- "-$I686_PID" 2>/dev/null || true
    for _ in $(seq 30); do kill -0 "$I686_PID" 2>/dev/null || break; sleep 1; done
    kill -KILL -- "-$I686_PID" 2>/dev/null || true
  fi
  wait "$I686_PID" 2>/dev/null || true
}
trap 'end_i686_part; stop_wine "$PREFIX"; stop_display' EXIT
trap 'exit 143' TERM INT

[ "${NX_I686:-1}" = 0 ] || start_i686_beside

"$ROOT/scripts/setup.sh"
phase_done "the set-up"
export NX_SET_UP=1
if [ -n "$I686_PID" ]; then
  "$ROOT/scripts/build.sh" --arch i686 || { signal_i686_build failed; exit 1; }
  signal_i686_build built
  phase_done "the i686 build"
  "$ROOT/scripts/build.sh" --arch x86_64
else
  "$ROOT/scripts/build.sh"
fi
phase_done "the x86_64 build"

# The format code (template reader, picture decoders) built natively as well: it must need no
# <windows.h>, and its fuzz targets get a short run (NX_FUZZ_SECONDS each; 0 skips the runs).
log "native build of the format code, fuzz targets ${NX_FUZZ_SECONDS:-3}s each"
"$ROOT/scripts/fuzz.sh" "${NX_FUZZ_SECONDS:-3}"
phase_done "the native build and fuzz runs"

start_display
log "x86_64: fresh Wine prefix in $PREFIX"
fresh_prefix "$PREFIX"
log "running the x86_64 tests on display $DISPLAY"
# The i686 verdict's test spends its time waiting for that part, so it takes no core.
jobs=$(nproc)
[ -z "$I686_PID" ] || jobs=$((jobs + 1))
status=0
ctest --test-dir "$BUILD" --output-on-failure -j"$jobs" "$@" || status=$?
phase_done "the x86_64 tests"
# The verdict's test has waited for the i686 part, unless the arguments left it out.
i686_status=0
if [ -n "$I686_PID" ]; then
  [ -f "$I686_ENDED" ] || log "waiting for the i686 part to end"
  wait "$I686_PID" 2>/dev/null || true
  i686_status=$(cat "$I686_ENDED" 2>/dev/null || echo 1)
  I686_PID=""
fi
log "whole test command: $((SECONDS - started)) s"
[ $status -ne 0 ] && exit $status
exit "$i686_status"
