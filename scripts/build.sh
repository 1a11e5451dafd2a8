#!/usr/bin/env bash
# Builds the i686 and x86_64 targets (set-up included). The executables land in dist/<arch>/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$ROOT/scripts/setup.sh"
jobs=$(nproc)
use_compiler_cache
BUILD_ROOT="${NX_BUILD_ROOT:-$ROOT/build}"
for arch in i686 x86_64; do
  log "building $arch"
  cmake -S "$ROOT" -B "$BUILD_ROOT/$arch" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch.cmake" >/dev/null
  cmake --build "$BUILD_ROOT/$arch" -j"$jobs"
done
