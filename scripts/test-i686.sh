#!/usr/bin/env bash
# Runs the i686 test set (the shipping 32-bit build; the programs are chosen in
# tests/CMakeLists.txt) under the 32-bit Wine, which runs under user-mode emulation: in a
# namespace of its own (scripts/in-i686-namespace.sh), on the caller's DISPLAY or a virtual
# one started here, in a fresh copy of the cached 32-bit prefix (made on first use, about
# 9 minutes). Arguments go to CTest, e.g. `scripts/test-i686.sh -R core_tests`.
# Expects build/i686 built (scripts/build.sh). Writes build/i686/i686-result.txt: "passed" or
# "failed", then the summary, for scripts/test.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
if [ ! -e /proc/sys/fs/binfmt_misc/nx-qemu-i386 ]; then
  exec "$ROOT/scripts/in-i686-namespace.sh" "$0" "$@"
fi
source "$ROOT/scripts/lib-wine32.sh"

BUILD="${NX_BUILD_ROOT:-$ROOT/build}/i686"
PREFIX="$BUILD/wineprefix"
RESULT="$BUILD/i686-result.txt"
rm -f "$RESULT"
started=$SECONDS
start_display
trap 'stop_wine32 "$PREFIX"; stop_display' EXIT

ensure_wine32_prefix
log "fresh 32-bit Wine prefix in $PREFIX (from $(wine32_cached_prefix))"
fresh_wine32_prefix "$PREFIX"
log "running the i686 tests under the emulated 32-bit Wine on display $DISPLAY"
status=0
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@" || status=$?

# CTest counts programs; GoogleTest's own success lines count the cases that passed in them.
cases=0
if [ -f "$BUILD/Testing/Temporary/LastTest.log" ]; then
  cases=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$BUILD/Testing/Temporary/LastTest.log" |
    awk '{ n += $1 } END { print n + 0 }')
fi
programs=$(ctest --test-dir "$BUILD" -N "$@" | sed -n 's/^Total Tests: //p')
verdict=passed
[ $status -eq 0 ] || verdict=failed
summary="i686 $verdict: $cases GoogleTest cases passed in $programs test programs under the 32-bit Wine ($((SECONDS - started)) s)"
printf '%s\n%s\n' "$verdict" "$summary" >"$RESULT"
log "$summary"
exit $status
