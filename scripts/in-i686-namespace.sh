#!/usr/bin/env bash
# Runs a command in a private user and mount namespace in which every 32-bit x86 Linux program
# runs under qemu-i386: the kernel here cannot execute 32-bit code, and binfmt_misc is per user
# namespace, so the registration made here is seen only by this command and what it starts.
# The rest of the machine (the x86_64 tests, other users' Wine) stays as it was.
#   scripts/in-i686-namespace.sh <command> [arguments...]
set -euo pipefail

REGISTRATION=/proc/sys/fs/binfmt_misc/nx-qemu-i386
QEMU=/usr/bin/qemu-i386

# Already inside (a script of ours called from another one): nothing to add.
if [ -e "$REGISTRATION" ]; then exec "$@"; fi

if [ "${NX_ENTERING_I686_NAMESPACE:-}" != 1 ]; then
  command -v unshare >/dev/null || { echo "unshare (util-linux) is missing" >&2; exit 1; }
  [ -x "$QEMU" ] || { echo "$QEMU is missing: run scripts/setup.sh" >&2; exit 1; }
  exec unshare --user --map-root-user --mount -- env NX_ENTERING_I686_NAMESPACE=1 "$0" "$@"
fi
unset NX_ENTERING_I686_NAMESPACE

# This namespace's own binfmt_misc instance starts empty.
mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
# 32-bit little-endian x86 executables and shared objects (ELF class 1, machine 3). Flag F
# opens the interpreter now, so it is found whatever root or mounts a program later sees.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
printf '%s' ":nx-qemu-i386:M::$magic:$mask:$QEMU:F" >/proc/sys/fs/binfmt_misc/register
exec "$@"
