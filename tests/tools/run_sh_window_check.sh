#!/usr/bin/env bash
# scripts/run.sh as it runs without a DISPLAY, on the program this build made: it must wait for
# the installer's window, let it paint and photograph it, and the screenshot must show the
# window (installer_window_colours.sh). No set-up or build (NX_RUN_BUILT); the screenshot goes
# to <work dir>, and so does the x86_64 run's own prefix; the i686 run uses the prefix given,
# whose Wine session is the caller's (the i686 set's: a session of its own would cost minutes
# of emulated start-up).
#   run_sh_window_check.sh <source root> <work dir> [--i686 <prefix>]
set -euo pipefail
root="$1" work="$2"
mkdir -p "$work"
vars=(NX_RUN_BUILT=1 NX_BUILD_ROOT="$work")
args=()
shot="$work/screenshot.png"
if [ "${3:-}" = --i686 ]; then
  args=(--i686)
  vars+=(NX_RUN_PREFIX="${4:?the i686 run needs the prefix}")
  shot="$work/screenshot-i686.png"
fi
rm -f "$shot"
env -u DISPLAY "${vars[@]}" NX_RUN_SHOT="$shot" "$root/scripts/run.sh" "${args[@]}"
"$(dirname "${BASH_SOURCE[0]}")/installer_window_colours.sh" "$shot"
