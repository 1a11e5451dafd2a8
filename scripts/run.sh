#!/usr/bin/env bash
# Builds everything and runs the installer under Wine:
#   scripts/run.sh           the x86_64 build under wine64 (native speed)
#   scripts/run.sh --i686    the shipping 32-bit build, dist/i686/VarnelSetup.exe, under the
#                            32-bit Wine in user-mode emulation (scripts/in-i686-namespace.sh):
#                            its window appears after about 50 s; the first run also makes the
#                            cached 32-bit prefix (about 9 minutes)
# With a DISPLAY the program runs there until it is closed. Without one it runs on a virtual
# display for a while (NX_RUN_SECONDS: 8 s, or 75 s with --i686) and a screenshot is saved to a
# path printed here.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ARCH=x86_64
case "${1:-}" in
  --i686) ARCH=i686 ;;
  "") ;;
  *) echo "usage: $0 [--i686]" >&2; exit 2 ;;
esac

if [ "$ARCH" = i686 ] && [ ! -e /proc/sys/fs/binfmt_misc/nx-qemu-i386 ]; then
  "$ROOT/scripts/build.sh"
  NX_RUN_BUILT=1 exec "$ROOT/scripts/in-i686-namespace.sh" "$0" "$@"
fi
[ "${NX_RUN_BUILT:-}" = 1 ] || "$ROOT/scripts/build.sh"

PROGRAM="$ROOT/dist/$ARCH/VarnelSetup.exe"
PREFIX="${NX_BUILD_ROOT:-$ROOT/build}/run-prefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
[ "$ARCH" = i686 ] && WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
if [ "$ARCH" = i686 ]; then
  source "$ROOT/scripts/lib-wine32.sh"
  PREFIX="$PREFIX-i686"
  WINE="$WINE32"
  SECONDS_SHOWN="${NX_RUN_SECONDS:-75}"
  stop_prefix() { stop_wine32 "$PREFIX"; }
  make_prefix() { fresh_wine32_prefix "$PREFIX"; }
else
  WINE="$WINE64"
  SECONDS_SHOWN="${NX_RUN_SECONDS:-8}"
  stop_prefix() { stop_wine "$PREFIX"; }
  make_prefix() { fresh_prefix "$PREFIX"; }
  # also for a prefix made before the Song fonts were replaced
  [ -d "$PREFIX" ] && song_font_replacements "$PREFIX"
fi

if [ -n "${DISPLAY:-}" ]; then
  [ -d "$PREFIX" ] || make_prefix
  export WINEPREFIX="$PREFIX"
  log "running $PROGRAM on $DISPLAY"
  status=0
  "$WINE" "$PROGRAM" || status=$?
  [ "$ARCH" = i686 ] && stop_prefix  # its services would outlive the namespace's command
  exit $status
fi

start_display
trap 'stop_prefix; stop_display' EXIT
[ -d "$PREFIX" ] || make_prefix
export WINEPREFIX="$PREFIX"
SHOT="$ROOT/out/screenshot.png"
[ "$ARCH" = i686 ] && SHOT="$ROOT/out/screenshot-i686.png"
mkdir -p "$(dirname "$SHOT")"
log "running $PROGRAM on the virtual display $DISPLAY"
"$WINE" "$PROGRAM" >/dev/null 2>&1 &
pid=$!
sleep "$SECONDS_SHOWN"
import -window root "$SHOT"
kill "$pid" 2>/dev/null || true
log "screenshot saved to $SHOT"
