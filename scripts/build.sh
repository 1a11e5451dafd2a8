#!/usr/bin/env bash
# Builds the i686 and x86_64 targets (set-up included). The executables land in dist/<arch>/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$ROOT/scripts/setup.sh"
jobs=$(nproc)
# A compiler cache shared by every checkout on this machine: paths are taken relative to the
# checkout, so a second clone (CI's) compiles only what differs.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1 CCACHE_DIR="${CCACHE_DIR:-/var/cache/varnel-ccache}"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
fi
BUILD_ROOT="${NX_BUILD_ROOT:-$ROOT/build}"
for arch in i686 x86_64; do
  log "building $arch"
  cmake -S "$ROOT" -B "$BUILD_ROOT/$arch" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch.cmake" >/dev/null
  cmake --build "$BUILD_ROOT/$arch" -j"$jobs"
done
