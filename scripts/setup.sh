#!/usr/bin/env bash
# Brings a Debian 12 machine to the point where the project builds and its tests run:
# system packages, the zh_CN.UTF-8 locale (Wine's ANSI code page 936), a CJK font, and the
# static MinGW builds of libjpeg-turbo, libpng and minizip made from Debian's source packages.
# Every step is skipped when its result is already there, so running it again is cheap.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="${NX_DEPS_DIR:-$ROOT/.deps}"
TRIPLETS=(i686-w64-mingw32 x86_64-w64-mingw32)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
log() { printf '[setup] %s\n' "$*"; }

PACKAGES=(
  # cross compilers and the MinGW zlib
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev
  # host tools
  cmake make python3 dpkg-dev xz-utils ca-certificates ccache
  # Wine on a virtual display, and the means to drive and photograph it
  wine wine64 xvfb xauth xdotool imagemagick
  # the shipping 32-bit program's tests: 32-bit Wine under user-mode emulation
  # (scripts/in-i686-namespace.sh), unshare and flock from util-linux
  wine32:i386 qemu-user util-linux
  # code page 936 texts and glyphs; a Song (Ming) face that stands in for the Windows Song
  # fonts under Wine (scripts/lib.sh: song_font_replacements)
  locales fonts-wqy-microhei fonts-arphic-uming
  # tests; Authenticode signing (scripts/sign.sh) and a throw-away certificate for its test
  googletest osslsigncode openssl
  # native builds: fuzzing (clang + libFuzzer runtime) and the benchmark's references
  clang libclang-rt-14-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libgif-dev libstb-dev
)

# 32-bit Wine comes from Debian's i386 architecture.
enable_i386() {
  dpkg --print-foreign-architectures | grep -qx i386 && return
  log "adding the i386 architecture"
  "${SUDO[@]}" dpkg --add-architecture i386
}

install_packages() {
  enable_i386
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then log "packages present"; return; fi
  log "installing: ${missing[*]}"
  "${SUDO[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# zh_CN.UTF-8 gives Wine's programs the ANSI code page 936; the tests also run programs under
# en_US.UTF-8 (1252) and zh_TW.UTF-8 (950). Wine names the host's files in the locale's
# character set, so a locale the system lacks would leave it no name beyond ASCII.
LOCALES=(zh_CN.UTF-8 en_US.UTF-8 zh_TW.UTF-8)
setup_locale() {
  local name missing=()
  for name in "${LOCALES[@]}"; do
    locale -a 2>/dev/null | grep -qix "${name%.UTF-8}.utf-\?8" || missing+=("$name")
  done
  if [ ${#missing[@]} -eq 0 ]; then log "locales ${LOCALES[*]} present"; return; fi
  log "generating ${missing[*]}"
  for name in "${missing[@]}"; do
    "${SUDO[@]}" sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$name UTF-8" /etc/locale.gen || echo "$name UTF-8" | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${SUDO[@]}" locale-gen >/dev/null
}

enable_source_packages() {
  if apt-cache showsrc minizip >/dev/null 2>&1 && [ -n "$(apt-cache showsrc minizip 2>/dev/null)" ]; then return; fi
  log "enabling deb-src"
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    "${SUDO[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
  else
    "${SUDO[@]}" sed -i 's/^#\s*deb-src/deb-src/' /etc/apt/sources.list
  fi
  "${SUDO[@]}" apt-get update -q
}

# Unpacks Debian's source of $1 (with Debian's patches applied) into $DEPS/src/$1.
# The security suite's files sometimes answer 404; then the versions the main suite lists
# are tried, newest first.
fetch_source() {
  local pkg="$1"
  local dest="$DEPS/src/$pkg"
  [ -f "$dest/.unpacked" ] && return
  rm -rf "$dest" "$DEPS/src/$pkg.dl" && mkdir -p "$DEPS/src/$pkg.dl"
  local versions
  versions=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -r -V -u)
  local ok=""
  for v in $versions; do
    log "fetching $pkg=$v"
    if (cd "$DEPS/src/$pkg.dl" && rm -f ./* && apt-get source -q --download-only "$pkg=$v" >/dev/null 2>&1); then
      ok=$v; break
    fi
  done
  [ -n "$ok" ] || { echo "cannot fetch the source of $pkg" >&2; exit 1; }
  (cd "$DEPS/src/$pkg.dl" && dpkg-source -q --no-check -x ./*.dsc "$dest" >/dev/null)
  echo "$ok" > "$dest/.version"
  touch "$dest/.unpacked"
  rm -rf "$DEPS/src/$pkg.dl"
}

toolchain_file() { echo "$ROOT/cmake/toolchain-${1%%-*}.cmake"; }

build_libjpeg() {
  local t="$1"
  local out="$DEPS/$t"
  [ -f "$out/lib/libjpeg.a" ] && return
  log "building libjpeg-turbo for $t"
  local b="$DEPS/build/libjpeg-$t"; rm -rf "$b"
  cmake -S "$DEPS/src/libjpeg-turbo" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$(toolchain_file "$t")" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -DWITH_SIMD=0 -DENABLE_SHARED=0 \
    -DWITH_TURBOJPEG=0 -DWITH_JPEG8=0 >/dev/null
  cmake --build "$b" --target jpeg-static -j"$(nproc)" >/dev/null
  mkdir -p "$out/lib" "$out/include"
  cp "$b/libjpeg.a" "$out/lib/libjpeg.a"
  cp "$DEPS/src/libjpeg-turbo/jpeglib.h" "$DEPS/src/libjpeg-turbo/jmorecfg.h" "$DEPS/src/libjpeg-turbo/jerror.h" \
     "$b/jconfig.h" "$out/include/"
}

build_libpng() {
  local t="$1"
  local out="$DEPS/$t"
  [ -f "$out/lib/libpng.a" ] && return
  log "building libpng for $t"
  local b="$DEPS/build/libpng-$t"; rm -rf "$b"
  cmake -S "$DEPS/src/libpng1.6" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$(toolchain_file "$t")" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_INCLUDE_DIR="/usr/$t/include" -DZLIB_LIBRARY="/usr/$t/lib/libz.a" >/dev/null
  cmake --build "$b" --target png_static -j"$(nproc)" >/dev/null
  mkdir -p "$out/lib" "$out/include"
  cp "$b/libpng16.a" "$out/lib/libpng.a"
  cp "$DEPS/src/libpng1.6/png.h" "$DEPS/src/libpng1.6/pngconf.h" "$b/pnglibconf.h" "$out/include/"
}

build_minizip() {
  local t="$1"
  local out="$DEPS/$t"
  [ -f "$out/lib/libminizip.a" ] && return
  log "building minizip for $t"
  local src="$DEPS/src/minizip"
  local b="$DEPS/build/minizip-$t"
  rm -rf "$b" && mkdir -p "$b" "$out/lib" "$out/include/minizip"
  for f in unzip ioapi iowin32; do
    "$t-gcc-posix" -O2 -I"/usr/$t/include" -c "$src/$f.c" -o "$b/$f.o"
  done
  "$t-ar" rcs "$out/lib/libminizip.a" "$b"/*.o
  cp "$src/unzip.h" "$src/ioapi.h" "$src/iowin32.h" "$out/include/minizip/"
}

main() {
  install_packages
  setup_locale
  enable_source_packages
  mkdir -p "$DEPS/src"
  fetch_source libjpeg-turbo
  fetch_source libpng1.6
  fetch_source minizip
  # the minizip source package keeps its sources under contrib/minizip in some releases
  if [ ! -f "$DEPS/src/minizip/unzip.c" ] && [ -f "$DEPS/src/minizip/contrib/minizip/unzip.c" ]; then
    mv "$DEPS/src/minizip" "$DEPS/src/minizip.pkg" && mv "$DEPS/src/minizip.pkg/contrib/minizip" "$DEPS/src/minizip"
    cp "$DEPS/src/minizip.pkg/.version" "$DEPS/src/minizip/" && touch "$DEPS/src/minizip/.unpacked"
  fi
  for t in "${TRIPLETS[@]}"; do
    build_libjpeg "$t"; build_libpng "$t"; build_minizip "$t"
  done
  log "dependencies in $DEPS: libjpeg-turbo $(cat "$DEPS/src/libjpeg-turbo/.version"), libpng $(cat "$DEPS/src/libpng1.6/.version"), minizip $(cat "$DEPS/src/minizip/.version"), zlib $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
}

main "$@"
