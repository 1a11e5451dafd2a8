#!/usr/bin/env bash
# Builds everything and runs the installer under Wine (the 64-bit build: these machines cannot
# run 32-bit code). With a DISPLAY the program runs there until it is closed. Without one it
# runs on a virtual display for a few seconds and a screenshot is saved to a path printed here.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$ROOT/scripts/build.sh"

PROGRAM="$ROOT/dist/x86_64/VarnelSetup.exe"
PREFIX="${NX_BUILD_ROOT:-$ROOT/build}/run-prefix"
[ -d "$PREFIX" ] || fresh_prefix "$PREFIX"
song_font_replacements "$PREFIX"  # also for a prefix made before the fonts were replaced
export WINEPREFIX="$PREFIX" WINEDLLOVERRIDES="mscoree,mshtml="

if [ -n "${DISPLAY:-}" ]; then
  log "running $PROGRAM on $DISPLAY"
  "$WINE64" "$PROGRAM"
  exit $?
fi

start_display
trap 'stop_wine "$PREFIX"; stop_display' EXIT
SHOT="$ROOT/out/screenshot.png"
mkdir -p "$(dirname "$SHOT")"
log "running $PROGRAM on the virtual display $DISPLAY"
"$WINE64" "$PROGRAM" >/dev/null 2>&1 &
pid=$!
sleep "${NX_RUN_SECONDS:-8}"
import -window root "$SHOT"
kill "$pid" 2>/dev/null || true
log "screenshot saved to $SHOT"
