#!/usr/bin/env bash
# Builds both targets and runs every test: the x86_64 test programs under wine64 on a virtual
# display (started here when no DISPLAY is set), in a fresh Wine prefix inside the build tree.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$ROOT/scripts/build.sh"

BUILD="${NX_BUILD_ROOT:-$ROOT/build}/x86_64"
PREFIX="$BUILD/wineprefix"
start_display
trap 'stop_wine "$PREFIX"; stop_display' EXIT
log "fresh Wine prefix in $PREFIX"
fresh_prefix "$PREFIX"
log "running tests on display $DISPLAY"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
