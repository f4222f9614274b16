# shellcheck shell=bash
# Shared pieces for running Sonaro's Windows builds under Wine: a private X display,
# a private PulseAudio daemon, a throw-away Wine prefix and a persistent wineserver.
#
# Source it from bash, then:
#   wine_env_init DIR          scratch folder for everything below (setup.log, prefix, sockets)
#   start_xvfb [--if-unset]    own Xvfb, exports DISPLAY (--if-unset: keep an existing DISPLAY)
#   start_pulse                own PulseAudio with a null sink, exports PULSE_SERVER
#   make_prefix                fresh 64-bit prefix in DIR/prefix, settled and flushed to disk
#   make_prefix_once           the same, unless an earlier make_prefix finished it already
#   start_wineserver           persistent wineserver for that prefix
#   teardown                   stops whatever the calls above started; safe to call twice
#   wine_env_remove_stale GLOB scratch folders matching GLOB whose owner shell has died
# Each function returns non-zero on failure and leaves the details in $WINE_ENV_LOG.
# No traps are installed here; the caller decides how to react to signals, and must call
# teardown on every way out. Should the calling shell die without it (SIGKILL), the
# processes started here get a signal from the kernel and end; only the scratch folder
# stays, for wine_env_remove_stale.
# WINE_ENV_DETACH=1 gives every process started here a session of its own: a Ctrl+C in
# the terminal then reaches only the calling script, which can end things in order.

WINE_ENV_LOADER=/usr/lib/wine/wine64
WINE_ENV_SERVER=/usr/lib/wine/wineserver
# winemenubuilder would write menu entries and MIME types into the real $HOME.
WINE_ENV_DLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
WINE_ENV_SCREEN=1280x1024x24
WINE_ENV_FIRST_DISPLAY=91

WINE_ENV_DIR=
WINE_ENV_KEEPER_PID=
WINE_ENV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WINE_ENV_PREFIX=
WINE_ENV_LOG=/dev/null
WINE_ENV_XVFB_PID=
WINE_ENV_PULSE_PID=
WINE_ENV_SERVER_PID=
WINE_ENV_STEP_PID=
WINE_ENV_OWN_PREFIX=

wine_env_log() {
  printf "[%s] %s\n" "$(date +%T.%3N)" "$*" >>"$WINE_ENV_LOG"
}

# Runs COMMAND (by exec, so call it in a background job) such that it receives SIGNAL when
# the shell that started the job dies.
wine_env_tied() {
  local sig=$1 detach=()
  shift
  # Not a process group leader here, so setsid execs in place: the job's pid stays valid.
  [[ ${WINE_ENV_DETACH:-} == 1 ]] && detach=(setsid)
  if command -v setpriv >/dev/null; then
    exec setpriv --pdeathsig "$sig" "${detach[@]}" "$@"
  fi
  exec "${detach[@]}" "$@"
}

# Runs a setup command with its output in the log. The command runs in the background
# and is waited for, so that a trapped signal interrupts the wait at once instead of
# after a slow step such as wineboot; teardown kills it through WINE_ENV_STEP_PID.
wine_env_step() {
  local rc
  wine_env_log "run: $*"
  wine_env_tied TERM "$@" >>"$WINE_ENV_LOG" 2>&1 </dev/null &
  WINE_ENV_STEP_PID=$!
  wait "$WINE_ENV_STEP_PID"
  rc=$?
  WINE_ENV_STEP_PID=
  ((rc == 0)) || wine_env_log "exit code $rc: $*"
  return "$rc"
}

# True while PID runs. A child that has exited stays a zombie until it is waited for,
# and kill -0 still reaches a zombie.
wine_env_alive() {
  local stat
  [[ -n $1 ]] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

# Polls COMMAND every 0.1 s until it succeeds, for at most SECONDS seconds; gives up early
# when PID (may be empty) has died.
wine_env_wait_for() {
  local seconds=$1 pid=$2 i
  shift 2
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    [[ -z $pid ]] || wine_env_alive "$pid" || return 1
    sleep 0.1
  done
  return 1
}

# Sends SIGNAL (TERM by default), waits up to SECONDS, then KILL. Only for processes
# this shell started.
wine_env_stop_pid() {
  local pid=$1 seconds=${2:-5} sig=${3:-TERM} i
  wine_env_alive "$pid" || return 0
  kill -"$sig" "$pid" 2>/dev/null
  for ((i = 0; i < seconds * 10; i++)); do
    wine_env_alive "$pid" || break
    sleep 0.1
  done
  if wine_env_alive "$pid"; then
    wine_env_log "pid $pid ignored $sig, killing"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  return 0
}

wine_env_init() {
  WINE_ENV_DIR=$1
  mkdir -p "$WINE_ENV_DIR" || return 1
  WINE_ENV_LOG=$WINE_ENV_DIR/setup.log
  : >>"$WINE_ENV_LOG"
  WINE_ENV_PREFIX=${WINE_ENV_PREFIX:-$WINE_ENV_DIR/prefix}
  echo "$$" >"$WINE_ENV_DIR/owner.pid"
}

# The folder then survives the owner: wine_env_remove_stale leaves it alone.
wine_env_keep() {
  rm -f "$WINE_ENV_DIR/owner.pid"
}

# Removes the scratch folders (and their wineserver folders) of shells that were killed
# before they could clean up, and ends what still runs on their prefixes. A folder is
# only taken when the shell named in its owner.pid is gone; folders without one are
# being set up or were kept on purpose.
wine_env_remove_stale() {
  local d owner tmpdir pids
  for d in "$@"; do
    [[ -d $d && -f $d/owner.pid ]] || continue
    read -r owner <"$d/owner.pid" 2>/dev/null
    [[ $owner =~ ^[0-9]+$ ]] || continue
    wine_env_alive "$owner" && continue
    pids=$(wine_env_prefix_users "$d")
    # shellcheck disable=SC2086
    [[ -z $pids ]] || kill -KILL $pids 2>/dev/null
    tmpdir=$(wine_env_server_tmpdir "$d/prefix") && rm -rf "$tmpdir"
    rm -rf "$d"
  done
}

# Exports the variables every Wine call of the program's tools and tests needs. The
# prefix is WINE_ENV_PREFIX (set it before wine_env_init to use another one), never an
# inherited WINEPREFIX. A WINEDEBUG set by the caller is kept for debugging sessions.
wine_env_export() {
  export WINEARCH=win64
  export WINELOADER=$WINE_ENV_LOADER
  export WINESERVER=$WINE_ENV_SERVER
  export WINEPREFIX=$WINE_ENV_PREFIX
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=$WINE_ENV_DLLOVERRIDES
}

wine_env_xvfb_ready() {
  local n=$1 pid=$2 owner
  xdpyinfo -display ":$n" >/dev/null 2>&1 || return 1
  # A display number raced away by someone else answers too; the lock names the owner.
  read -r owner <"/tmp/.X$n-lock" 2>/dev/null
  [[ $owner == "$pid" ]]
}

start_xvfb() {
  local n pid
  if [[ ${1:-} == --if-unset && -n ${DISPLAY:-} ]]; then
    wine_env_log "keeping DISPLAY=$DISPLAY"
    return 0
  fi
  for ((n = WINE_ENV_FIRST_DISPLAY; n < WINE_ENV_FIRST_DISPLAY + 100; n++)); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    wine_env_log "starting Xvfb :$n"
    wine_env_tied TERM Xvfb ":$n" -screen 0 "$WINE_ENV_SCREEN" -nolisten tcp -noreset >>"$WINE_ENV_LOG" 2>&1 </dev/null &
    pid=$!
    if wine_env_wait_for 10 "$pid" wine_env_xvfb_ready "$n" "$pid"; then
      WINE_ENV_XVFB_PID=$pid
      export DISPLAY=:$n
      wine_env_log "Xvfb pid $pid on $DISPLAY"
      return 0
    fi
    wine_env_log "Xvfb :$n did not come up"
    wine_env_stop_pid "$pid" 2
  done
  wine_env_log "no free X display found"
  return 1
}

start_pulse() {
  local pd=$WINE_ENV_DIR/pulse sock=$WINE_ENV_DIR/pulse.sock pid
  mkdir -p "$pd/home" "$pd/runtime" "$pd/state" && chmod 700 "$pd/runtime" || return 1
  # Clients (Wine, pactl) must neither spawn a daemon of their own nor drop a cookie
  # into the real home; the daemon accepts anonymous clients anyway.
  printf 'autospawn = no\n' >"$pd/client.conf"
  export PULSE_CLIENTCONFIG=$pd/client.conf
  export PULSE_COOKIE=$pd/cookie
  # As root PulseAudio only grumbles when not in system mode, but it wants a home and a
  # runtime directory of its own. With DISPLAY set it would load X11 bits and D-Bus
  # would autolaunch a session bus that outlives everything; an unusable bus address
  # stops that.
  wine_env_log "starting pulseaudio on $sock"
  wine_env_tied TERM env -C "$pd" -u DISPLAY HOME="$pd/home" XDG_RUNTIME_DIR="$pd/runtime" \
    XDG_CONFIG_HOME="$pd/home/.config" PULSE_RUNTIME_PATH="$pd/runtime" \
    PULSE_STATE_PATH="$pd/state" DBUS_SESSION_BUS_ADDRESS=disabled: \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit \
    --disable-shm=yes --use-pid-file=no --log-target=stderr \
    --load=module-null-sink \
    --load="module-native-protocol-unix socket=$sock auth-anonymous=1" \
    >>"$WINE_ENV_LOG" 2>&1 </dev/null &
  pid=$!
  WINE_ENV_PULSE_PID=$pid
  if ! wine_env_wait_for 10 "$pid" test -S "$sock"; then
    wine_env_log "pulseaudio socket $sock did not appear"
    return 1
  fi
  export PULSE_SERVER=unix:$sock
  if command -v pactl >/dev/null; then
    if ! wine_env_wait_for 5 "$pid" wine_env_pulse_has_sink; then
      wine_env_log "pulseaudio answers but has no null sink"
      return 1
    fi
  fi
  wine_env_log "pulseaudio pid $pid, PULSE_SERVER=$PULSE_SERVER"
}

wine_env_pulse_has_sink() {
  pactl list short sinks 2>>"$WINE_ENV_LOG" | grep -qw null
}

# The face the program's windows are designed with, "MS Sans Serif", is not on Linux;
# Wine would draw it with DejaVu Sans, about 12 % wider, and captions get cut. FreeSans
# (Debian's fonts-freefont-ttf) has close metrics and Cyrillic.
WINE_ENV_FONT_SUBSTITUTES_KEY='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
WINE_ENV_DESIGNED_FACE='MS Sans Serif'
WINE_ENV_DESIGNED_FACE_STANDIN=FreeSans
# FreeSans has Latin, Cyrillic, Greek and Hebrew but no Chinese or Japanese: a font linked
# behind it (as Windows links its CJK fonts behind Tahoma and the rest) draws those.
WINE_ENV_FONT_LINK_KEY='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
WINE_ENV_CJK_LINK='wqy-microhei.ttc,WenQuanYi Micro Hei'

# Runs one of Wine's own programs in the prefix, from the scratch folder: an exe named
# like a Wine tool in the current directory would shadow the tool.
wine_env_tool() {
  wine_env_step env -C "$WINE_ENV_DIR" timeout 60 "$WINE_ENV_LOADER" "$@"
}

wine_env_prefix_configured() {
  grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null &&
    grep -qF "\"$WINE_ENV_DESIGNED_FACE\"=\"$WINE_ENV_DESIGNED_FACE_STANDIN\"" "$WINEPREFIX/system.reg" 2>/dev/null &&
    grep -qF "\"$WINE_ENV_DESIGNED_FACE_STANDIN\"=str(7):\"$WINE_ENV_CJK_LINK" "$WINEPREFIX/system.reg" 2>/dev/null
}

# The prefix's settings, then settled: when this returns no Wine process of it is left and
# its registry is on disk, so callers may `cp -a` it for isolated copies.
wine_env_configure_prefix() {
  # Without a window manager, hiding a window or removing the last tray icon stalls
  # about 2 s unless Wine manages its windows itself.
  wine_env_tool 'C:\windows\system32\reg.exe' add 'HKCU\Software\Wine\X11 Driver' \
    /v Managed /t REG_SZ /d N /f || return 1
  wine_env_tool 'C:\windows\system32\reg.exe' add "$WINE_ENV_FONT_SUBSTITUTES_KEY" \
    /v "$WINE_ENV_DESIGNED_FACE" /t REG_SZ /d "$WINE_ENV_DESIGNED_FACE_STANDIN" /f || return 1
  # Under both names: whether Wine looks the link up before or after the substitution.
  local face
  for face in "$WINE_ENV_DESIGNED_FACE" "$WINE_ENV_DESIGNED_FACE_STANDIN"; do
    wine_env_tool 'C:\windows\system32\reg.exe' add "$WINE_ENV_FONT_LINK_KEY" \
      /v "$face" /t REG_MULTI_SZ /d "$WINE_ENV_CJK_LINK" /f || return 1
  done
  wine_env_step timeout 60 "$WINE_ENV_SERVER" -w || return 1
  wine_env_prefix_configured || {
    wine_env_log "the settings did not reach user.reg and system.reg"
    return 1
  }
}

# Fresh prefix, configured and settled.
make_prefix() {
  wine_env_export
  WINE_ENV_OWN_PREFIX=$WINEPREFIX
  wine_env_log "creating prefix $WINEPREFIX"
  wine_env_step env -C "$WINE_ENV_DIR" timeout 180 "$WINE_ENV_LOADER" wineboot.exe -i || return 1
  wine_env_configure_prefix
}

# For a prefix that outlives the scratch folder (WINE_ENV_PREFIX): made once, and given
# the settings that were added since it was made.
make_prefix_once() {
  wine_env_export
  if wine_env_prefix_configured; then
    WINE_ENV_OWN_PREFIX=$WINEPREFIX
    wine_env_log "reusing prefix $WINEPREFIX"
    return 0
  fi
  if grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    WINE_ENV_OWN_PREFIX=$WINEPREFIX
    wine_env_log "updating the settings of prefix $WINEPREFIX"
    wine_env_configure_prefix
    return
  fi
  make_prefix
}

# Debian's Wine keeps the server socket in a mkdtemp folder under $TMPDIR whose name it
# records in $WINEPREFIX/wineserver; upstream Wine uses /tmp/.wine-UID.
wine_env_server_tmpdir() {
  local name=
  # The file has no final newline, so read reports EOF even when it got the name.
  read -r name <"$1/wineserver" 2>/dev/null
  [[ $name =~ ^wine-[A-Za-z0-9]{6}$ ]] || return 1
  printf '%s/%s' "${TMPDIR:-/tmp}" "$name"
}

wine_env_server_socket() {
  local dev ino base
  read -r dev ino < <(stat -c '%d %i' "$1" 2>/dev/null) || return 1
  base=$(wine_env_server_tmpdir "$1") || base=/tmp/.wine-$(id -u)
  printf '%s/server-%x-%x/socket' "$base" "$dev" "$ino"
}

wine_env_server_up() {
  local sock
  sock=$(wine_env_server_socket "$1") && [[ -S $sock ]]
}

# Persistent server: later Wine starts skip the server start-up (0.05 s instead of 0.8 s).
# On SIGINT the server takes its Wine processes down with it; on SIGTERM it would leave
# them running without a server.
start_wineserver() {
  wine_env_export
  [[ -d $WINEPREFIX ]] || { wine_env_log "no prefix at $WINEPREFIX"; return 1; }
  wine_env_log "starting wineserver -p for $WINEPREFIX"
  wine_env_tied INT "$WINE_ENV_SERVER" -p -f >>"$WINE_ENV_LOG" 2>&1 </dev/null &
  WINE_ENV_SERVER_PID=$!
  if ! wine_env_wait_for 10 "$WINE_ENV_SERVER_PID" wine_env_server_up "$WINEPREFIX"; then
    wine_env_log "wineserver socket $(wine_env_server_socket "$WINEPREFIX") did not appear"
    return 1
  fi
  wine_env_log "wineserver pid $WINE_ENV_SERVER_PID"
}

# wineserver closes a desktop one second after the last program using it has gone; a test
# process starting at that moment makes its first window on the dying desktop, and its next
# one fails (ERROR_INVALID_WINDOW_HANDLE). A hidden window held for the whole run
# (tests/helpers/desktop_keeper.c, built here) keeps the desktop up; teardown ends it with
# the other programs of the prefix.
start_desktop_keeper() {
  local source=$WINE_ENV_ROOT/tests/helpers/desktop_keeper.c exe=$WINE_ENV_DIR/desktop_keeper.exe
  local ready=$WINE_ENV_DIR/desktop_keeper.ready
  x86_64-w64-mingw32-gcc -Os -s -municode -mwindows -o "$exe" "$source" >>"$WINE_ENV_LOG" 2>&1 || return 1
  wine_env_log "starting the desktop keeper"
  wine_env_tied TERM "$WINE_ENV_LOADER" "$exe" "Z:${ready//\//\\}" >>"$WINE_ENV_LOG" 2>&1 </dev/null &
  WINE_ENV_KEEPER_PID=$!
  wine_env_wait_for 60 "$WINE_ENV_KEEPER_PID" test -e "$ready"
}

# Processes whose prefix lies in scratch folder DIR (ours, or copies tests made of it):
# once the server is gone, whatever a command left running. With `exact`, processes
# whose prefix is DIR itself.
wine_env_prefix_users() {
  local f pid
  [[ -n $1 ]] || return 0
  if [[ ${2:-} == exact ]]; then
    # One grep for all processes (a grep each takes seconds on a busy machine). The list
    # is taken before grep starts, so grep, which inherits the prefix, is not in it.
    local environs=(/proc/[0-9]*/environ)
    while read -r f; do
      pid=${f#/proc/}
      pid=${pid%/environ}
      [[ $pid == "$$" || $pid == "$BASHPID" ]] || echo "$pid"
    done < <(grep -lzxF -e "WINEPREFIX=$1" "${environs[@]}" 2>/dev/null)
    return 0
  fi
  for f in /proc/[0-9]*/environ; do
    pid=${f#/proc/}
    pid=${pid%/environ}
    [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
    grep -qzF "WINEPREFIX=$1/" "$f" 2>/dev/null && echo "$pid"
  done
}

teardown() {
  local pids tmpdir prefix=$WINE_ENV_OWN_PREFIX
  if wine_env_alive "$WINE_ENV_STEP_PID"; then
    wine_env_stop_pid "$WINE_ENV_STEP_PID" 3
  fi
  WINE_ENV_STEP_PID=
  if wine_env_alive "$WINE_ENV_KEEPER_PID"; then
    wine_env_stop_pid "$WINE_ENV_KEEPER_PID" 3
  fi
  WINE_ENV_KEEPER_PID=
  if wine_env_alive "$WINE_ENV_SERVER_PID"; then
    wine_env_log "stopping wineserver $WINE_ENV_SERVER_PID"
    wine_env_stop_pid "$WINE_ENV_SERVER_PID" 10 INT
  fi
  WINE_ENV_SERVER_PID=
  # Any server of the prefix not started here (setup cut short, or ours gone early).
  if [[ -n $prefix && -d $prefix ]]; then
    WINEPREFIX=$prefix timeout 20 "$WINE_ENV_SERVER" -k >>"$WINE_ENV_LOG" 2>&1 </dev/null
  fi
  pids=$(wine_env_prefix_users "$WINE_ENV_DIR")
  # A prefix kept outside the scratch folder (WINE_ENV_PREFIX).
  if [[ -n $prefix && $prefix != "$WINE_ENV_DIR"/* ]]; then
    pids+=$'\n'$(wine_env_prefix_users "$prefix" exact)
  fi
  if [[ -n ${pids//[[:space:]]/} ]]; then
    wine_env_log "still running with a prefix in $WINE_ENV_DIR: ${pids//$'\n'/ }"
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null
  fi
  if [[ -n $prefix ]] && tmpdir=$(wine_env_server_tmpdir "$prefix") && [[ -d $tmpdir ]]; then
    wine_env_log "removing $tmpdir"
    rm -rf "$tmpdir"
  fi
  wine_env_stop_pid "$WINE_ENV_PULSE_PID" 5
  WINE_ENV_PULSE_PID=
  wine_env_stop_pid "$WINE_ENV_XVFB_PID" 5
  WINE_ENV_XVFB_PID=
  WINE_ENV_OWN_PREFIX=
  return 0
}
