#!/usr/bin/env bash
# Shows the test window in a program on the runtime, photographs the screen as a user would see
# it (ImageMagick's import on the X display) and checks chosen pixels:
#   - the window is centred, borderless and without caption: its top-left pixel is the outer
#     box's red, and the pixel just outside it is the desktop's;
#   - the inner box (green) lies at (10, 20) inside the outer box.
#   screenshot_test.sh <wine-run.sh> <test bin folder> <output folder>
set -euo pipefail
WINE_RUN="$1"; BIN="$2"; OUT="$3"
mkdir -p "$OUT"
marker="$OUT/window_shown"
shot="$OUT/test_window.png"
rm -f "$marker" "$shot"

# The program writes its marker through Wine's view of the file system (Z: is /).
"$WINE_RUN" "$BIN/window_probe.exe" show "Z:${marker//\//\\}" &
pid=$!
# Removing the marker ends the program (killing this wrapper would leave the Windows process).
finish() {
  rm -f "$marker"
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
}
trap finish EXIT
for _ in $(seq 200); do [ -e "$marker" ] && break; sleep 0.1; done
[ -e "$marker" ] || { echo "the test window did not appear"; exit 1; }
sleep 1  # let it paint
import -window root "$shot"

screen=$(identify -format '%w %h' "$shot")
read -r sw sh <<<"$screen"
left=$(( (sw - 353) / 2 )); top=$(( (sh - 287) / 2 ))
pixel() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }

fail=0
expect() {  # expect <x> <y> <colour> <what>
  local got; got=$(pixel "$1" "$2")
  if [ "$got" != "$3" ]; then echo "pixel ($1,$2), $4: expected $3, got $got"; fail=1; fi
}
expect_not() {
  local got; got=$(pixel "$1" "$2")
  if [ "$got" = "$3" ]; then echo "pixel ($1,$2), $4: should not be $3"; fail=1; fi
}
red="srgb(255,0,0)"; green="srgb(0,255,0)"
expect "$left" "$top" "$red" "window corner (no border, no caption)"
expect $((left + 352)) $((top + 286)) "$red" "opposite corner (exact size)"
expect_not $((left - 1)) $((top - 1)) "$red" "outside the window"
expect_not $((left + 353)) $((top + 287)) "$red" "outside the window"
expect $((left + 10)) $((top + 20)) "$green" "inner box's corner"
expect $((left + 109)) $((top + 69)) "$green" "inner box's far corner"
expect $((left + 110)) $((top + 70)) "$red" "just past the inner box"
echo "screenshot: $shot"
exit $fail
