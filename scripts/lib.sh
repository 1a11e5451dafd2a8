# Shared by the project's scripts: paths, the virtual display and the Wine environment.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WINE64=/usr/lib/wine/wine64
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine takes the ANSI code page from the locale. NX_CODE_PAGE picks it: 936 (zh_CN.UTF-8) unless
# set, 1252 (en_US.UTF-8) or 950 (zh_TW.UTF-8); scripts/setup.sh generates the three. The test
# programs read NX_CODE_PAGE to know which one they should have got.
case "${NX_CODE_PAGE:=936}" in
  936) NX_LOCALE=zh_CN.UTF-8 ;;
  1252) NX_LOCALE=en_US.UTF-8 ;;
  950) NX_LOCALE=zh_TW.UTF-8 ;;
  *) echo "NX_CODE_PAGE=$NX_CODE_PAGE: no locale of ours gives it (936, 1252, 950)" >&2; exit 2 ;;
esac
export NX_CODE_PAGE LANG="$NX_LOCALE" LC_ALL="$NX_LOCALE"

log() { printf '[%s %s] %s\n' "$(date +%T)" "$(basename "$0" .sh)" "$*"; }

# A compiler cache shared by every checkout on this machine: paths are taken relative to the
# checkout, so a second clone (CI's) compiles only what differs.
use_compiler_cache() {
  command -v ccache >/dev/null 2>&1 || return 0
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1 CCACHE_DIR="${CCACHE_DIR:-/var/cache/varnel-ccache}"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
}

# Starts Xvfb on a free display number when no DISPLAY is set; stop_display undoes it.
# Numbers from NX_FIRST_DISPLAY (100) up: people on a shared machine start their own Xvfb on
# numbers of their choosing (90 and up here), and one that is stopped for a moment must find
# its number free again. Two scripts starting at once may pick the same number; Xvfb takes its
# lock atomically, so the one that loses ends at once and the next number is tried.
XVFB_PID=""
start_display() {
  if [ -n "${DISPLAY:-}" ]; then return; fi
  local n="${NX_FIRST_DISPLAY:-100}" last=$((${NX_FIRST_DISPLAY:-100} + 50))
  while [ "$n" -le "$last" ]; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      for _ in $(seq 100); do
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then break; fi
        # ours when the lock names our server, and ready when it answers
        if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$XVFB_PID" ] &&
           DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
          export DISPLAY=":$n"
          return
        fi
        sleep 0.1
      done
      kill "$XVFB_PID" 2>/dev/null || true
      wait "$XVFB_PID" 2>/dev/null || true
      XVFB_PID=""
    fi
    n=$((n + 1))
  done
  echo "Xvfb did not start on any display from :${NX_FIRST_DISPLAY:-100} to :$last" >&2
  exit 1
}
stop_display() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=""; fi
}

# Whether what the i686 tests need is installed: the 32-bit Wine, the emulator, the namespace's
# tools, the virtual display and the screenshot tools.
i686_packages_installed() {
  local p
  for p in wine32:i386 qemu-user util-linux xvfb xdotool imagemagick; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || return 1
  done
}

# Windows draws the templates' Song fonts (宋体 SimSun, 新宋体 NSimSun) with its own Song face.
# Wine has none and draws them with a wider fallback face, which clips texts at their labels'
# edges; screenshots and pixel tests would then show what Windows never shows. So every prefix
# maps those names to AR PL UMing (Debian's fonts-arphic-uming), a Song (Ming) face with the
# same square full-width characters and close Latin widths.
SONG_FONT="AR PL UMing CN"
SONG_FONT_NAMES=(SimSun NSimSun 宋体 新宋体 SimSun-ExtB)
song_font_replacements() {
  local prefix="$1" reg face
  reg="$(mktemp --suffix=.reg)"
  {
    printf '\xff\xfe'
    {
      printf 'Windows Registry Editor Version 5.00\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
      for face in "${SONG_FONT_NAMES[@]}"; do printf '"%s"="%s"\r\n' "$face" "$SONG_FONT"; done
    } | iconv -f UTF-8 -t UTF-16LE
  } >"$reg"
  WINEPREFIX="$prefix" "$WINE64" regedit /S "Z:$reg" >/dev/null 2>&1 || true
  rm -f "$reg"
}

# A fresh Wine prefix at $1 (created up front so no test pays for it).
fresh_prefix() {
  local prefix="$1"
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
  mkdir -p "$prefix"
  WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE64" wineboot --init >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w 2>/dev/null || true
  song_font_replacements "$prefix"
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w 2>/dev/null || true
  # A persistent server: every test program then starts in well under a second.
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true
}
stop_wine() { WINEPREFIX="$1" /usr/lib/wine/wineserver -k 2>/dev/null || true; }
