#!/usr/bin/env bash
# Builds the format code natively with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every libFuzzer target for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 60; 0 builds only] [target name filter]
# Findings are written to build/native-fuzz/findings/<target>/; corpora are kept in
# build/native-fuzz/corpus/<target>/ between runs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
SECONDS_PER_TARGET="${1:-60}"
FILTER="${2:-}"

"$ROOT/scripts/setup.sh" >/dev/null
use_compiler_cache
BUILD="${NX_BUILD_ROOT:-$ROOT/build}/native-fuzz"
# The sanitizer flags apply to the fuzz targets and to the format code they link.
cmake -S "$ROOT" -B "$BUILD" -DNX_NATIVE=ON -DNX_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# 0 seconds: the build alone (libFuzzer would read 0 as "no limit").
[ "$SECONDS_PER_TARGET" = 0 ] && exit 0

status=0
for target in "$BUILD"/fuzz/fuzz_*; do
  name=$(basename "$target")
  [ -n "$FILTER" ] && [[ "$name" != *"$FILTER"* ]] && continue
  corpus="$BUILD/corpus/$name"; findings="$BUILD/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "$ROOT/tests/fuzz/seeds/${name#fuzz_}" ] && seeds=("$ROOT/tests/fuzz/seeds/${name#fuzz_}")
  log "$name for ${SECONDS_PER_TARGET}s"
  if ! "$target" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "${seeds[@]}" \
       > "$BUILD/$name.log" 2>&1; then
    log "$name: FINDING (see $BUILD/$name.log and $findings)"
    status=1
  else
    log "$name: $(grep -E '^stat::number_of_executed_units' "$BUILD/$name.log" | awk '{print $2}') runs, no finding"
  fi
done
exit $status
