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
# The guest address space qemu-i386 sets aside: 2.25 GB instead of its 4 GB. At every start the
# 32-bit Wine reserves the address space above Windows' 2 GB, asking for each piece at a fixed
# address without replacing anything (MAP_FIXED_NOREPLACE). This qemu (7.2) takes that for a
# hint, answers with another address, found by looking at the pages one by one; Wine then
# halves the piece and asks again, down to 64 KB: 66,000 requests for a bare cmd.exe, 95% of
# the processor time of a process start (perf: mmap_find_vma, page_get_flags), 69 s of a core.
# With 256 MB above 2 GB the same start takes 16 s. Windows code sees the same 2 GB (no program
# of ours is large-address-aware); Wine's own Unix-side mappings live in what is left.
export QEMU_RESERVED_VA="${QEMU_RESERVED_VA:-0x90000000}"
exec "$@"
