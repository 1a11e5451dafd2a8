#!/usr/bin/env bash
# Builds the i686 and x86_64 targets (set-up included). The executables land in dist/<arch>/.
#   scripts/build.sh [--arch i686|x86_64]... [--target <CMake target>]...
# Without options both architectures are built whole (every test program too); --arch narrows
# it to the architectures named, --target to the targets named (and what they need), e.g.
# `scripts/build.sh --arch i686 --target VarnelSetup` for the shipping program alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

archs=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --arch)
      case "${2:-}" in
        i686 | x86_64) archs+=("$2") ;;
        *) echo "build.sh: --arch takes i686 or x86_64" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --target)
      [ -n "${2:-}" ] || { echo "build.sh: --target takes a target name" >&2; exit 2; }
      targets+=("$2")
      shift 2 ;;
    *) echo "usage: $0 [--arch i686|x86_64]... [--target <target>]..." >&2; exit 2 ;;
  esac
done
[ ${#archs[@]} -gt 0 ] || archs=(i686 x86_64)

# NX_SET_UP=1: the caller has just run the set-up.
[ "${NX_SET_UP:-}" = 1 ] || "$ROOT/scripts/setup.sh"
jobs=$(nproc)
use_compiler_cache
BUILD_ROOT="${NX_BUILD_ROOT:-$ROOT/build}"
for arch in "${archs[@]}"; do
  if [ ${#targets[@]} -gt 0 ]; then log "building $arch: ${targets[*]}"; else log "building $arch"; fi
  cmake -S "$ROOT" -B "$BUILD_ROOT/$arch" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch.cmake" >/dev/null
  cmake --build "$BUILD_ROOT/$arch" -j"$jobs" ${targets[@]:+--target "${targets[@]}"}
done
