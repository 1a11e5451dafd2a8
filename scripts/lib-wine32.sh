# The 32-bit Wine the i686 programs run under (sourced after lib.sh). Everything here runs inside
# scripts/in-i686-namespace.sh, where 32-bit programs run under qemu-i386.
WINE32=/usr/lib/wine/wine
# The 64-bit server serves 32-bit clients as well and runs natively instead of under emulation.
WINE32_SERVER=/usr/lib/wine/wineserver
# Bumped when the way the prefix is made changes, so an old cached prefix is not reused.
WINE32_PREFIX_RECIPE=1
WINE32_CACHE_ROOT="${NX_WINE32_CACHE:-/var/cache/varnel-wine32}"

require_i686_namespace() {
  if [ ! -e /proc/sys/fs/binfmt_misc/nx-qemu-i386 ]; then
    echo "32-bit programs need the emulation: run this through scripts/in-i686-namespace.sh" >&2
    exit 1
  fi
}

wine32_version() { dpkg-query -W -f='${Version}' wine32:i386; }

# The prefix every i686 run starts from, made once per Wine version on this machine (outside
# the repository, so every checkout and CI run here reuses it).
wine32_cached_prefix() { echo "$WINE32_CACHE_ROOT/wine-$(wine32_version)-r$WINE32_PREFIX_RECIPE"; }

# Makes the cached prefix when it is missing. Needs the namespace and a DISPLAY. Creating it
# takes about 9 minutes under emulation; a lock keeps two runs from making it at once.
ensure_wine32_prefix() {
  require_i686_namespace
  local prefix
  prefix=$(wine32_cached_prefix)
  [ -f "$prefix/.complete" ] && return
  mkdir -p "$WINE32_CACHE_ROOT"
  (
    flock 9
    [ -f "$prefix/.complete" ] && exit 0
    local work="$prefix.partial"
    stop_wine32 "$work"
    rm -rf "$work" && mkdir -p "$work"
    log "creating the 32-bit Wine prefix $prefix (about 9 minutes under emulation)"
    local started=$SECONDS
    # The first program in a new prefix starts wineboot.exe to set it up and waits for it at
    # most 5 minutes; under emulation on a busy machine it takes longer, and the waiting
    # program then fails (kernel32.dll is not in the half-made prefix yet) while wineboot.exe
    # goes on. So its result says little: the set-up is done when wineboot.exe has ended.
    # No Mono or Gecko installer prompts.
    WINEARCH=win32 WINEPREFIX="$work" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
      "$WINE32" wineboot --init </dev/null >"$WINE32_CACHE_ROOT/create.log" 2>&1 || true
    local waited=0
    while wineboot_runs_in "$work"; do
      if [ $waited -ge 3600 ]; then
        log "wineboot did not finish within an hour"
        stop_wine32 "$work"
        exit 1
      fi
      sleep 10
      waited=$((waited + 10))
    done
    # Some of Wine's services never go idle, so waiting for the server would not end: end it
    # (it writes the registry out as it stops).
    stop_wine32 "$work"
    sleep 2
    if ! grep -q '^#arch=win32' "$work/system.reg" 2>/dev/null ||
       [ ! -f "$work/drive_c/windows/system32/kernel32.dll" ] || [ ! -f "$work/.update-timestamp" ]; then
      log "the new prefix is incomplete (see $WINE32_CACHE_ROOT/create.log)"
      exit 1
    fi
    touch "$work/.complete"
    mv "$work" "$prefix"
    log "32-bit Wine prefix made in $((SECONDS - started)) s"
  ) 9>"$WINE32_CACHE_ROOT/.lock"
}

# Whether a wineboot of the prefix $1 still runs.
wineboot_runs_in() {
  local pid
  for pid in $(pgrep -f 'wineboot' || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$1" && return 0
  done
  return 1
}

# A fresh copy of the cached prefix at $1, with a persistent server so the services it starts
# for the first program stay up for the next ones.
fresh_wine32_prefix() {
  local dest="$1"
  ensure_wine32_prefix
  stop_wine32 "$dest"
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  cp -a "$(wine32_cached_prefix)" "$dest"
  rm -f "$dest/.complete"
  without_menu_builder "$dest"
  WINEPREFIX="$dest" "$WINE32_SERVER" -p </dev/null >/dev/null 2>&1 || true
}

# Every session start-up (wineboot --init) starts winemenubuilder.exe, which puts the prefix's
# programs into the host's menus and file associations. We run it disabled
# (winemenubuilder.exe=d), but it is still started, and under emulation the start alone costs
# a core for as long as a program's start. Its entry goes from the prefix $1 (no server may be
# running on it). Nothing a Windows program sees depends on it.
without_menu_builder() {
  sed -i '/^"winemenubuilder"="C:\\\\windows\\\\system32\\\\winemenubuilder\.exe -a -r"$/d' "$1/system.reg"
}

# Starts Wine's session in the prefix $1 and returns while it comes up: a persistent server
# (so the session outlives every program), then the desktop program, explorer.exe /desktop.
# Being the first program of that server, its start runs the session start-up (wineboot
# --init: services.exe, the drivers' winedevice.exe, plugplay.exe, the event log's svchost.exe),
# and it then serves the desktop window. A program started later waits only for what is not
# done yet, instead of starting each of these itself one after the other (its first window
# starts the desktop program), each start a minute of emulation. Needs the namespace and the
# DISPLAY the programs will use.
start_wine32_session() {
  require_i686_namespace
  WINEPREFIX="$1" "$WINE32_SERVER" -p </dev/null >/dev/null 2>&1 || true
  # Started as Wine starts it for the first window of a session, detached from our output.
  WINEPREFIX="$1" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    setsid "$WINE32" 'C:\windows\system32\explorer.exe' /desktop </dev/null >/dev/null 2>&1 &
}

# The ids of the processes running on the prefix $1 (those started with it in their
# environment).
wine32_processes_of() {
  local pid
  for pid in $(pgrep -f 'qemu-i386' || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$1" && echo "$pid"
  done
  return 0
}

# Ends the server of the prefix $1 and then every emulated process still running on it: an
# emulated process can take long to notice its server went away.
stop_wine32() {
  WINEPREFIX="$1" "$WINE32_SERVER" -k 2>/dev/null || true
  local pids
  for _ in 1 2 3 4 5; do
    pids=$(wine32_processes_of "$1")
    [ -z "$pids" ] && return 0
    sleep 1
  done
  kill -9 $pids 2>/dev/null || true
}
