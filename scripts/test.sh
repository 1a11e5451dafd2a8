#!/usr/bin/env bash
# Builds both targets and runs every test: the x86_64 test programs under wine64 on a virtual
# display (started here when no DISPLAY is set), in a fresh Wine prefix inside the build tree.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$ROOT/scripts/build.sh"

# The format code (template reader, picture decoders) built natively as well: it must need no
# <windows.h>, and its fuzz targets get a short run (NX_FUZZ_SECONDS each; 0 skips the runs).
log "native build of the format code, fuzz targets ${NX_FUZZ_SECONDS:-3}s each"
"$ROOT/scripts/fuzz.sh" "${NX_FUZZ_SECONDS:-3}"

BUILD="${NX_BUILD_ROOT:-$ROOT/build}/x86_64"
PREFIX="$BUILD/wineprefix"
start_display
trap 'stop_wine "$PREFIX"; stop_display' EXIT
log "fresh Wine prefix in $PREFIX"
fresh_prefix "$PREFIX"
log "running tests on display $DISPLAY"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
