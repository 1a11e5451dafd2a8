#!/usr/bin/env bash
# The installer's window, started the way scripts/run.sh starts it (no DISPLAY: a virtual
# display of its own, the window found by its title, photographed once painted), under the ANSI
# code pages 936, 1252 and 950 (NX_CODE_PAGE, scripts/lib.sh). Each run must find the window by
# its title "Varnel安全卫士安装程序": a title that crossed a code page wrong is not found. Then
# the screenshots are compared with the one under 936, pixel for pixel but for the edit box's
# blinking caret (at most MAX_CARET_PIXELS):
#   950   the whole screen;
#   1252  the window's title band, whose font names its face (新宋体). The other texts' fonts
#         name only the GB2312 character set, and for those Wine picks a face by the locale: a
#         sans face under zh_CN and zh_TW, the Song face under en_US (Windows takes its own
#         Song face, SimSun, in every locale). So the rest of that window differs in its
#         glyphs' shapes, not in its texts; both screenshots stay in <work dir> to look at.
# The runs share one prefix of their own under <work dir>; for a failed comparison, a picture of
# the differences stays there too.
#   code_page_window_check.sh <source root> <work dir>
set -euo pipefail
root="$1" work="$2"
MAX_CARET_PIXELS=40
mkdir -p "$work"

for code_page in 936 1252 950; do
  shot="$work/window-$code_page.png"
  rm -f "$shot" "$work/difference-$code_page.png"
  echo "code page $code_page:"
  env -u DISPLAY NX_CODE_PAGE="$code_page" NX_RUN_BUILT=1 NX_BUILD_ROOT="$work" NX_RUN_SHOT="$shot" \
    "$root/scripts/run.sh"
done

# code page: the part of the screen compared (the window lies centred on the 1024x768 display)
declare -A COMPARED=([950]=1024x768+0+0 [1252]=353x30+335+240)
status=0
for code_page in 950 1252; do
  area=${COMPARED[$code_page]}
  differing=$(convert "$work/window-936.png" "$work/window-$code_page.png" -crop "$area" +repage miff:- |
                compare -metric AE - "$work/difference-$code_page.png" 2>&1 || true)
  if ! [[ "$differing" =~ ^[0-9]+$ ]]; then
    echo "code page $code_page: the screenshots could not be compared: $differing"
    status=1
  elif [ "$differing" -gt "$MAX_CARET_PIXELS" ]; then
    echo "code page $code_page: $differing pixels of $area differ from the window under 936" \
         "(see $work/difference-$code_page.png)"
    status=1
  else
    echo "code page $code_page: $area as under 936 ($differing pixels differ)"
    rm -f "$work/difference-$code_page.png"
  fi
done
exit $status
