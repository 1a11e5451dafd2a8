#!/usr/bin/env bash
# Whether a screenshot of the scripts' virtual display (1024x768, nothing else on it) shows the
# installer's window where the program puts it, centred: the colours at a few points that tell
# it apart from an empty, a half-drawn or another window, each within a small tolerance.
#   installer_window_colours.sh <screenshot.png>
#   installer_window_colours.sh --points      (prints the points: x y red green blue)
# Exits 1 naming each point that differs.
set -euo pipefail
shot="${1:?usage: $0 <screenshot.png>}"
TOLERANCE=12

# x y  red green blue  what is there
POINTS=(
  "355 340    0 136 255  the title band's blue"
  "500 300  102 170 234  the shield of the logo"
  "518 303  255 255 255  the tick in the shield"
  "400 495    0  60 116  the install button's frame"
  "345 500  255 255 255  the white lower panel"
  "700 400    0   0   0  the empty display beside the window"
)

if [ "$shot" = --points ]; then
  for point in "${POINTS[@]}"; do read -r x y r g b _ <<<"$point"; echo "$x $y $r $g $b"; done
  exit 0
fi
[ -s "$shot" ] || { echo "no screenshot at $shot"; exit 1; }
size=$(identify -format '%wx%h' "$shot")
[ "$size" = 1024x768 ] || { echo "$shot is $size, not the 1024x768 display"; exit 1; }

format=""
for point in "${POINTS[@]}"; do
  read -r x y _ <<<"$point"
  for channel in r g b; do format+="%[fx:int(255*p{$x,$y}.$channel+0.5)] "; done
  format+=$'\n'
done
mapfile -t found < <(convert "$shot" -format "$format" info:)

status=0
for i in "${!POINTS[@]}"; do
  read -r x y r g b what <<<"${POINTS[$i]}"
  read -r fr fg fb <<<"${found[$i]:-}"
  ok=1
  for pair in "$r:${fr:-999}" "$g:${fg:-999}" "$b:${fb:-999}"; do
    want=${pair%%:*} got=${pair#*:}
    diff=$((want > got ? want - got : got - want))
    [ $diff -le $TOLERANCE ] || ok=0
  done
  if [ $ok = 1 ]; then
    echo "($x,$y) $what: $fr,$fg,$fb"
  else
    echo "($x,$y) $what: expected $r,$g,$b, found ${fr:-?},${fg:-?},${fb:-?}"
    status=1
  fi
done
[ $status = 0 ] || echo "$shot does not show the installer's window"
exit $status
