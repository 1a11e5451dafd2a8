#!/usr/bin/env bash
# Builds both targets and runs the tests of both:
#  1. i686, the shipping build: a chosen set of test programs under the 32-bit Wine, which runs
#     under user-mode emulation in a namespace of its own (scripts/test-i686.sh; its cached
#     prefix is made on first use, about 9 minutes). NX_I686=0 leaves this part out.
#  2. x86_64: every test under wine64, in a fresh Wine prefix inside the build tree. Its CTest
#     summary closes the output and counts the i686 verdict as one of its tests.
# Both run on the DISPLAY given or a virtual one started here. Arguments go to the x86_64 CTest.
# A failure of either part fails the command.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$ROOT/scripts/build.sh"

# The format code (template reader, picture decoders) built natively as well: it must need no
# <windows.h>, and its fuzz targets get a short run (NX_FUZZ_SECONDS each; 0 skips the runs).
log "native build of the format code, fuzz targets ${NX_FUZZ_SECONDS:-3}s each"
"$ROOT/scripts/fuzz.sh" "${NX_FUZZ_SECONDS:-3}"

BUILD_ROOT="${NX_BUILD_ROOT:-$ROOT/build}"
BUILD="$BUILD_ROOT/x86_64"
PREFIX="$BUILD/wineprefix"
start_display
trap 'stop_wine "$PREFIX"; stop_display' EXIT

i686_status=0
if [ "${NX_I686:-1}" != 0 ]; then
  log "i686: the shipping build's tests under the emulated 32-bit Wine"
  "$ROOT/scripts/test-i686.sh" || i686_status=$?
  export NX_I686_RESULT="$BUILD_ROOT/i686/i686-result.txt"
fi

log "x86_64: fresh Wine prefix in $PREFIX"
fresh_prefix "$PREFIX"
log "running tests on display $DISPLAY"
status=0
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@" || status=$?
[ $status -ne 0 ] && exit $status
exit $i686_status
