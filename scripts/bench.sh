#!/usr/bin/env bash
# Builds the benchmarks natively in Release and runs them. They print figures; nothing is
# asserted.
#   scripts/bench.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$ROOT/scripts/setup.sh" >/dev/null
BUILD="${NX_BUILD_ROOT:-$ROOT/build}/native-bench"
cmake -S "$ROOT" -B "$BUILD" -DNX_NATIVE=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target picture_bench
log "picture decoders"
"$BUILD/bench/picture_bench"
