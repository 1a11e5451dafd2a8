#!/usr/bin/env bash
# The i686 run's verdict as a test of the x86_64 run, so the closing summary of
# scripts/test.sh counts both architectures. NX_I686_RESULT names the file scripts/test-i686.sh
# wrote; without it (CTest started by hand) the test is skipped.
[ -n "${NX_I686_RESULT:-}" ] || { echo "no i686 run in this test command"; exit 77; }
[ -f "$NX_I686_RESULT" ] || { echo "the i686 run left no result ($NX_I686_RESULT)"; exit 1; }
tail -n +2 "$NX_I686_RESULT"
[ "$(head -n 1 "$NX_I686_RESULT")" = passed ]
