#!/usr/bin/env bash
# installer_window_colours.sh must refuse every screen that does not show the installer's
# window, and accept one that has the window's colours at its points: screens drawn here.
#   installer_window_colours_test.sh <installer_window_colours.sh>
set -euo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The window's colours at its points (5x5 squares), on the empty display; moved by dx.
points_at() {
  local dx="$1" draw=()
  while read -r x y r g b; do
    draw+=(-fill "rgb($r,$g,$b)" -draw "rectangle $((x + dx - 2)),$((y - 2)) $((x + dx + 2)),$((y + 2))")
  done < <("$check" --points)
  convert -size 1024x768 xc:black "${draw[@]}" "$2"
}
convert -size 1024x768 xc:black "$work/empty.png"
convert -size 1024x768 xc:white "$work/white.png"
convert -size 1024x768 'xc:rgb(0,136,255)' "$work/title-blue.png"
convert -size 800x600 xc:black "$work/small.png"
points_at 0 "$work/window.png"
points_at 30 "$work/moved.png"

# screen, what the check must say (0 accepted, 1 refused)
cases=(
  "empty.png 1"        # the window never came (the old fixed wait on a slow machine)
  "white.png 1"
  "title-blue.png 1"   # one colour right is not the window
  "small.png 1"        # another display's size
  "moved.png 1"
  "window.png 0"
)
status=0
for c in "${cases[@]}"; do
  read -r screen want <<<"$c"
  got=0
  "$check" "$work/$screen" >"$work/out" 2>&1 || got=$?
  if [ "$got" != "$want" ]; then
    echo "FAILED: $screen: exit $got, expected $want"
    cat "$work/out"
    status=1
  else
    echo "ok: $screen: exit $got"
  fi
done
exit $status
