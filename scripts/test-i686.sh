#!/usr/bin/env bash
# Runs the i686 test set (the shipping 32-bit build; the programs are chosen in
# tests/CMakeLists.txt) under the 32-bit Wine, which runs under user-mode emulation: in a
# namespace of its own (scripts/in-i686-namespace.sh), on the caller's DISPLAY or a virtual
# one started here, in a fresh copy of the cached 32-bit prefix (made on first use, about
# 9 minutes), where Wine's session is started before the tests so that they find it up.
#   scripts/test-i686.sh [--after <file>] [CTest arguments, e.g. -R core_tests]
# --after: the prefix and the session are made at once, the tests wait until <file> exists
# (scripts/test.sh writes it when build/i686 is built, "built", or its build failed, "failed").
# Expects build/i686 built (scripts/build.sh). Writes build/i686/i686-result.txt: "passed" or
# "failed", then the summary, for scripts/test.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BUILT_SIGNAL=""
if [ "${1:-}" = --after ]; then
  BUILT_SIGNAL="${2:?--after takes a file}"
  shift 2
fi
if [ ! -e /proc/sys/fs/binfmt_misc/nx-qemu-i386 ]; then
  # Started beside the set-up (scripts/test.sh): what this part needs may still be installing.
  if [ -n "$BUILT_SIGNAL" ]; then
    until i686_packages_installed; do sleep 5; done
    log "the 32-bit Wine and the emulator are installed"
  fi
  exec "$ROOT/scripts/in-i686-namespace.sh" "$0" ${BUILT_SIGNAL:+--after "$BUILT_SIGNAL"} "$@"
fi
source "$ROOT/scripts/lib-wine32.sh"

BUILD="${NX_BUILD_ROOT:-$ROOT/build}/i686"
PREFIX="$BUILD/wineprefix"
RESULT="$BUILD/i686-result.txt"
mkdir -p "$BUILD"
rm -f "$RESULT"
started=$SECONDS
verdict() {
  printf '%s\n%s\n' "$1" "$2" >"$RESULT"
  log "$2"
}
start_display
trap 'stop_wine32 "$PREFIX"; stop_display' EXIT
# A signal ends the script through its exit trap, which ends the session.
trap 'exit 143' TERM INT

log "started; making or copying the 32-bit prefix"
ensure_wine32_prefix
log "fresh 32-bit Wine prefix in $PREFIX (from $(wine32_cached_prefix)); Wine's session starting in it"
fresh_wine32_prefix "$PREFIX"
start_wine32_session "$PREFIX"

if [ -n "$BUILT_SIGNAL" ]; then
  log "waiting for the i686 build"
  waited=$SECONDS
  while [ ! -f "$BUILT_SIGNAL" ]; do sleep 5; done
  log "the i686 build came after $((SECONDS - waited)) s of waiting"
  if [ "$(cat "$BUILT_SIGNAL")" != built ]; then
    verdict failed "i686 failed: the i686 build failed, no test ran"
    exit 1
  fi
fi

log "running the i686 tests under the emulated 32-bit Wine on display $DISPLAY"
status=0
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@" || status=$?

# CTest counts tests; GoogleTest's own success lines count the cases that passed in them.
cases=0
if [ -f "$BUILD/Testing/Temporary/LastTest.log" ]; then
  cases=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$BUILD/Testing/Temporary/LastTest.log" |
    awk '{ n += $1 } END { print n + 0 }')
fi
tests=$(ctest --test-dir "$BUILD" -N "$@" | sed -n 's/^Total Tests: //p')
result=passed
[ $status -eq 0 ] || result=failed
verdict "$result" "i686 $result: $cases GoogleTest cases passed in $tests CTest tests under the 32-bit Wine ($((SECONDS - started)) s)"
exit $status
