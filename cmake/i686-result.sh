#!/usr/bin/env bash
# The i686 run's verdict as a test of the x86_64 run, so the closing summary of
# scripts/test.sh counts both architectures. scripts/test.sh runs the i686 part beside the
# x86_64 tests and names three files: NX_I686_ENDED, written when that part has ended (this test
# waits for it; its CTest timeout bounds the wait), NX_I686_RESULT, the verdict
# scripts/test-i686.sh wrote, and NX_I686_LOG, that part's whole output, shown when it failed.
# Without them (CTest started by hand) the test is skipped.
[ -n "${NX_I686_RESULT:-}" ] || { echo "no i686 run in this test command"; exit 77; }
if [ -n "${NX_I686_ENDED:-}" ]; then
  while [ ! -f "$NX_I686_ENDED" ]; do sleep 5; done
fi
show_log() {
  [ -n "${NX_I686_LOG:-}" ] && [ -f "$NX_I686_LOG" ] || return 0
  echo "--- the i686 part's output ($NX_I686_LOG) ---"
  cat "$NX_I686_LOG"
}
[ -f "$NX_I686_RESULT" ] || { echo "the i686 run left no result ($NX_I686_RESULT)"; show_log; exit 1; }
tail -n +2 "$NX_I686_RESULT"
[ "$(head -n 1 "$NX_I686_RESULT")" = passed ] && exit 0
show_log
exit 1
