#!/usr/bin/env bash
# Sets up, builds the installer and runs it under Wine:
#   scripts/run.sh           the x86_64 build under wine64 (native speed)
#   scripts/run.sh --i686    the shipping 32-bit build, dist/i686/VarnelSetup.exe, under the
#                            32-bit Wine in user-mode emulation (scripts/in-i686-namespace.sh);
#                            the first run also makes the cached 32-bit prefix (minutes)
# Set-up comes first (scripts/setup.sh); then only what runs is built: the CMake target
# VarnelSetup of that architecture, i.e. the suite's programs and libraries, the archive of
# them and the program that carries it (scripts/test.sh builds everything). The program runs in
# its own prefix, build/run-prefix or build/run-prefix-i686, made on first use; the prefix and
# Wine's session in it are brought up while the program is built.
# With a DISPLAY the program runs there until it is closed. Without one it runs on a virtual
# display until its window has appeared and painted; then a screenshot is saved to the path
# printed (out/screenshot.png, out/screenshot-i686.png) and the program is ended. A window that
# does not appear within NX_RUN_WAIT seconds (300; 1800 with --i686) fails the command.
#
# For tests of this script: NX_RUN_BUILT=1 skips set-up and build, NX_RUN_SHOT names the
# screenshot, and NX_RUN_PREFIX runs the program in that existing prefix, whose Wine session
# belongs to the caller (nothing is made or ended there).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ARCH=x86_64
case "${1:-}" in
  --i686) ARCH=i686 ;;
  "") ;;
  *) echo "usage: $0 [--i686]" >&2; exit 2 ;;
esac

TITLE="Varnel安全卫士安装程序"
PROGRAM="$ROOT/dist/$ARCH/VarnelSetup.exe"
BUILD_ROOT="${NX_BUILD_ROOT:-$ROOT/build}"
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ "$ARCH" = i686 ]; then
  source "$ROOT/scripts/lib-wine32.sh"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
  PREFIX="$BUILD_ROOT/run-prefix-i686"
  SHOT="$ROOT/out/screenshot-i686.png"
  WAIT="${NX_RUN_WAIT:-1800}"
else
  PREFIX="$BUILD_ROOT/run-prefix"
  SHOT="$ROOT/out/screenshot.png"
  WAIT="${NX_RUN_WAIT:-300}"
fi
SHOT="${NX_RUN_SHOT:-$SHOT}"
OWN_PREFIX=1
if [ -n "${NX_RUN_PREFIX:-}" ]; then
  PREFIX="$NX_RUN_PREFIX"
  OWN_PREFIX=0
  [ -f "$PREFIX/system.reg" ] || { echo "run.sh: no Wine prefix in $PREFIX" >&2; exit 1; }
fi

[ "${NX_RUN_BUILT:-}" = 1 ] || "$ROOT/scripts/setup.sh"

stop_prefix() {
  if [ "$ARCH" = i686 ]; then stop_wine32 "$PREFIX"; else stop_wine "$PREFIX"; fi
}
pid=""
PREPARING=""
cleanup() {
  if [ -n "$PREPARING" ]; then kill "$PREPARING" 2>/dev/null || true; fi
  if [ -n "$pid" ]; then end_program; fi
  if [ "$OWN_PREFIX" = 1 ]; then stop_prefix; fi
  stop_display
}
# The program itself; in a shared prefix the caller's session goes on, so it must really be gone.
end_program() {
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

SCREENSHOT=0
if [ -z "${DISPLAY:-}" ]; then
  SCREENSHOT=1
  start_display
fi
trap cleanup EXIT

# The prefix, and Wine's session in it, come up while the program is built: for i686 that is a
# handful of emulated process starts (scripts/wine32-session.sh), for x86_64 a few seconds.
if [ "$OWN_PREFIX" = 1 ]; then
  if [ "$ARCH" = i686 ]; then
    "$ROOT/scripts/wine32-session.sh" "$PREFIX" &
  else
    (
      if [ -f "$PREFIX/system.reg" ]; then
        stop_wine "$PREFIX"
        WINEPREFIX="$PREFIX" /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true
        # also for a prefix made before the Song fonts were replaced; its start starts the session
        song_font_replacements "$PREFIX"
      else
        fresh_prefix "$PREFIX"
      fi
    ) &
  fi
  PREPARING=$!
fi
[ "${NX_RUN_BUILT:-}" = 1 ] || NX_SET_UP=1 "$ROOT/scripts/build.sh" --arch "$ARCH" --target VarnelSetup
if [ -n "$PREPARING" ]; then
  status=0
  wait "$PREPARING" || status=$?
  PREPARING=""
  [ $status -eq 0 ] || { echo "run.sh: the Wine prefix $PREFIX could not be made" >&2; exit 1; }
fi
[ -f "$PROGRAM" ] || { echo "run.sh: $PROGRAM is missing" >&2; exit 1; }

run_program() {
  if [ "$ARCH" = i686 ]; then
    "$ROOT/scripts/in-i686-namespace.sh" env WINEPREFIX="$PREFIX" "$WINE32" "$PROGRAM"
  else
    WINEPREFIX="$PREFIX" "$WINE64" "$PROGRAM"
  fi
}

if [ "$SCREENSHOT" = 0 ]; then
  log "running $PROGRAM on $DISPLAY"
  status=0
  run_program || status=$?
  exit $status
fi

rm -f "$SHOT"
mkdir -p "$(dirname "$SHOT")"
WORK=$(mktemp -d)
trap 'cleanup; rm -rf "$WORK"' EXIT
log "running $PROGRAM on the virtual display $DISPLAY"
started=$SECONDS
run_program >"$WORK/output" 2>&1 &
pid=$!

# The window, mapped on the display (Wine names X11 windows in UTF-8).
window=""
next_note=15
while :; do
  window=$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=""
    echo "run.sh: $PROGRAM ended (status $status) before its window \"$TITLE\" appeared; its output:" >&2
    tail -n 20 "$WORK/output" >&2
    exit 1
  fi
  if [ $((SECONDS - started)) -ge "$WAIT" ]; then
    echo "run.sh: the window \"$TITLE\" did not appear within $WAIT s (NX_RUN_WAIT)" >&2
    exit 1
  fi
  if [ $((SECONDS - started)) -ge $next_note ]; then
    log "waiting for the window \"$TITLE\" ($((SECONDS - started)) s of at most $WAIT s)"
    next_note=$((next_note + 15))
  fi
  sleep 1
done
log "window \"$TITLE\" after $((SECONDS - started)) s"

# Painted: the window's part of the screen shows more than one colour and stays the same from
# one second to the next (a blinking caret is a few pixels).
eval "$(xdotool getwindowgeometry --shell "$window")"
area="${WIDTH}x${HEIGHT}+${X}+${Y}"
painted=""
for _ in $(seq 60); do
  import -window root "$WORK/shot.png"
  if [ "$(convert "$WORK/shot.png" -crop "$area" +repage -write "$WORK/now.png" \
            -format '%[fx:standard_deviation > 0]' info:)" = 1 ] &&
     [ -f "$WORK/before.png" ] &&
     [ "$(compare -metric AE "$WORK/now.png" "$WORK/before.png" null: 2>&1 || true)" -le 64 ] 2>/dev/null; then
    painted=1
    break
  fi
  mv "$WORK/now.png" "$WORK/before.png"
  sleep 0.5
done
[ -n "$painted" ] || { echo "run.sh: the window \"$TITLE\" appeared but its painting did not settle" >&2; exit 1; }
mv "$WORK/shot.png" "$SHOT"
log "screenshot saved to $SHOT ($((SECONDS - started)) s after the start)"
