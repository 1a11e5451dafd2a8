#!/usr/bin/env bash
# Gets a 32-bit Wine prefix ready and returns while Wine's session comes up in it
# (start_wine32_session in scripts/lib-wine32.sh), so that whatever the caller does meanwhile
# (building, say) overlaps with the minutes the session start-up takes under emulation:
#   scripts/wine32-session.sh <prefix> [--fresh]
# The prefix is copied from the cached one (which is made first when missing, about 10 minutes)
# when it does not exist, or always with --fresh. It runs itself in the i686 namespace; the
# session's programs use the caller's DISPLAY and keep running after this returns, until the
# prefix's server is ended (stop_wine32).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
if [ ! -e /proc/sys/fs/binfmt_misc/nx-qemu-i386 ]; then
  exec "$ROOT/scripts/in-i686-namespace.sh" "$0" "$@"
fi
source "$ROOT/scripts/lib-wine32.sh"

PREFIX="${1:?usage: $0 <prefix> [--fresh]}"
[ -n "${DISPLAY:-}" ] || { echo "wine32-session.sh: the session needs a DISPLAY" >&2; exit 1; }
if [ "${2:-}" = --fresh ] || [ ! -f "$PREFIX/system.reg" ]; then
  fresh_wine32_prefix "$PREFIX"
else
  # A session left over from an earlier run would serve an old DISPLAY.
  stop_wine32 "$PREFIX"
  without_menu_builder "$PREFIX"
fi
start_wine32_session "$PREFIX"
