#!/usr/bin/env bash
# Runs one GoogleTest program under wine64 with a small drive X: that can really fill up: a
# tmpfs of the given size, mounted in a private user and mount namespace (no root needed
# outside it, nothing changes for the rest of the machine) and mapped as X: in a Wine prefix of
# this run's own. Wine's server opens the files, so the server must live in the namespace too:
# the prefix is this run's, its server starts here with the program and is ended here.
#   run_on_small_drive.sh <size> <work folder> <model prefix> <program> [arguments...]
# <size> as mount's tmpfs takes it (8m). <work folder> is emptied and holds the prefix and the
# mount point while the program runs; the prefix is removed at the end. <model prefix> is copied
# when it is ready (the build's test prefix: a copy took 2-6 s here, a new prefix 12-80 s, the
# longer times on a busy machine); otherwise a fresh prefix is made the way scripts/lib.sh
# makes every prefix.
# The program learns the drive through NX_SMALL_DRIVE=X: and must fail, never skip, when that
# drive is not what it expects; a run passes only with exit code 0, GoogleTest's "[  PASSED  ]"
# line and no skipped case.
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 <size> <work folder> <model prefix> <program> [arguments...]" >&2
  exit 2
fi

if [ "${NX_IN_SMALL_DRIVE_NAMESPACE:-}" != 1 ]; then
  command -v unshare >/dev/null || { echo "unshare (util-linux) is missing" >&2; exit 1; }
  exec unshare --user --map-root-user --mount -- env NX_IN_SMALL_DRIVE_NAMESPACE=1 bash "$0" "$@"
fi
unset NX_IN_SMALL_DRIVE_NAMESPACE

size="$1" work="$2" model="$3"
shift 3
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

rm -rf "$work"
mkdir -p "$work/drive"
work="$(cd "$work" && pwd)"
prefix="$work/prefix" drive="$work/drive"
mount -t tmpfs -o "size=$size,mode=0755" small-drive "$drive"

export WINEPREFIX="$prefix"
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

finish() {
  # The server ends every Wine process of this prefix; the tmpfs goes with the namespace's last
  # process. The prefix is large (Wine's system folder): it does not stay.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  # Debian's Wine keeps its server socket in a folder of /tmp named in the prefix.
  local sockets
  sockets="$(cat "$prefix/wineserver" 2>/dev/null || true)"
  case "$sockets" in wine-??????) rm -rf "/tmp/$sockets" ;; esac
  umount "$drive" 2>/dev/null || true
  rm -rf "$prefix"
}
trap finish EXIT
trap 'exit 143' TERM INT

started=$(date +%s%N)
if [ -f "$model/system.reg" ] && [ -f "$model/.update-timestamp" ]; then
  # Other tests may be running in the model prefix meanwhile: their temporary folders come and
  # go, and its server's socket name is its own, so neither is copied. Its registry files are
  # replaced whole when its server saves them, so a copy always reads a complete one.
  mkdir -p "$prefix"
  tar -C "$model" --exclude=./wineserver --exclude='./drive_c/users/*/Temp/*' \
      --warning=no-file-changed --warning=no-file-removed --warning=no-file-shrank \
      -cf - . | tar -C "$prefix" -xf - || {
    status=$?
    # 1: a file changed or vanished while it was read (a test's file elsewhere in drive C:).
    [ $status -le 1 ] || { echo "small drive: copying $model failed" >&2; exit 1; }
  }
  how="copied from $model"
else
  mkdir -p "$prefix"
  "$WINE64" wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  song_font_replacements "$prefix"
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  how="made fresh"
fi
ln -sfn "$drive" "$prefix/dosdevices/x:"
echo "small drive: prefix $how in $(( ($(date +%s%N) - started) / 1000000 )) ms;" \
     "X: is a tmpfs of $size at $drive"

export NX_SMALL_DRIVE="X:"
# Wine's background processes outlive the program and would hold the caller's pipes: the
# program's output goes through files.
out="$work/out.txt" err="$work/err.txt"
status=0
/usr/lib/wine/wine64 "$@" >"$out" 2>"$err" </dev/null || status=$?
cat "$out"
cat "$err" >&2
if [ $status -ne 0 ]; then exit $status; fi
if grep -q '^\[  SKIPPED \]' "$out"; then
  echo "small drive: a case skipped itself although X: was mapped" >&2
  exit 1
fi
if ! grep -q '^\[  PASSED  \] [1-9]' "$out"; then
  echo "small drive: the program ended with 0 but GoogleTest never said its cases passed" >&2
  exit 1
fi
