#!/usr/bin/env bash
# Usage: scripts/run.sh         install what is missing, build sonaro.exe (x86_64) and run it
#                               under Wine in the foreground, until it exits or Ctrl+C
#        scripts/run.sh stop    from another terminal: close the Sonaro started that way
#        SONARO_DPI=192 scripts/run.sh   the same at 200 % scaling (96, the default, is 100 %);
#                               the prefix keeps the scaling of its last run
#
# Without DISPLAY, Sonaro gets a virtual display (Xvfb) of its own; when no sound server
# answers, a private PulseAudio with a null sink, so that Wine has a volume mixer. The Wine
# prefix is kept for later runs in ${XDG_DATA_HOME:-~/.local/share}/sonaro/wineprefix
# (making it takes a quarter of a minute, once); whatever else the script starts ends
# with it, however it ends.

# The cleanup functions run from traps, which shellcheck does not follow.
# shellcheck disable=SC2317
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
root=$PWD
# shellcheck source-path=SCRIPTDIR source=lib/wine-common.sh
source scripts/lib/wine-common.sh || exit 1

data=${XDG_DATA_HOME:-$HOME/.local/share}/sonaro
prefix=$data/wineprefix
state=$data/run.state
build=$root/build/run-x64
exe=$build/sonaro.exe
# Output of the Wine process that runs Sonaro, kept after the run for a look.
wine_log=$data/wine.log

say() { printf 'run.sh: %s\n' "$*"; }
fail() {
  printf 'run.sh: %s\n' "$*" >&2
  exit 1
}

# --- the record that lets `stop` find a running scripts/run.sh -------------------------

# Sets state_pid, state_prefix, state_display and state_tmpdir from the record of the
# scripts/run.sh that runs now; false when there is none.
read_state() {
  local key value
  state_pid='' state_prefix='' state_display='' state_tmpdir=''
  [[ -f $state ]] || return 1
  while IFS='=' read -r key value; do
    case $key in
    pid) state_pid=$value ;;
    prefix) state_prefix=$value ;;
    display) state_display=$value ;;
    tmpdir) state_tmpdir=$value ;;
    esac
  done <"$state"
  [[ $state_pid =~ ^[0-9]+$ ]] && wine_env_alive "$state_pid" || return 1
  # A recycled pid: the record is only believed while that process is this script.
  tr '\0' ' ' <"/proc/$state_pid/cmdline" 2>/dev/null | grep -q 'run\.sh'
}

write_state() {
  mkdir -p "$data" || return 1
  printf 'pid=%s\nprefix=%s\ndisplay=%s\ntmpdir=%s\n' "$$" "$prefix" "${DISPLAY:-}" \
    "${TMPDIR:-}" >"$state.$$" && mv -f "$state.$$" "$state"
}

remove_state() {
  read_state
  [[ $state_pid == "$$" || -z $state_pid ]] && rm -f "$state"
}

# --- closing Sonaro the way Windows would ----------------------------------------------

# Wine's taskkill without /f posts WM_CLOSE to every top-level window of the process; the
# main window takes that as a request to end (tray icon removed, hot keys released). Only
# with the server of the running prefix up: otherwise Wine would start a new one.
post_close() { # prefix display tmpdir
  local tmp=${3:-${TMPDIR:-}}
  TMPDIR=$tmp wine_env_server_up "$1" || return 1
  env -C / TMPDIR="${tmp:-/tmp}" DISPLAY="$2" WINEPREFIX="$1" WINEARCH=win64 \
    WINELOADER="$WINE_ENV_LOADER" WINESERVER="$WINE_ENV_SERVER" WINEDEBUG=-all \
    WINEDLLOVERRIDES="$WINE_ENV_DLLOVERRIDES" \
    timeout 20 "$WINE_ENV_LOADER" 'C:\windows\system32\taskkill.exe' /im sonaro.exe \
    >>"$wine_log" 2>&1 </dev/null
}

stop_other() {
  local i
  if ! read_state; then
    say "no Sonaro started by scripts/run.sh is running."
    return 0
  fi
  if TMPDIR=$state_tmpdir wine_env_server_up "$state_prefix"; then
    say "asking Sonaro to close (WM_CLOSE to its windows; scripts/run.sh is pid $state_pid)..."
    post_close "$state_prefix" "$state_display" "$state_tmpdir"
    for ((i = 0; i < 200; i++)); do
      wine_env_alive "$state_pid" || break
      sleep 0.1
    done
    wine_env_alive "$state_pid" && say "Sonaro did not close; ending scripts/run.sh (pid $state_pid) instead."
  else
    say "Sonaro is not running yet; ending scripts/run.sh (pid $state_pid), which is still setting up."
  fi
  if wine_env_alive "$state_pid"; then
    kill -TERM "$state_pid" 2>/dev/null
    for ((i = 0; i < 300; i++)); do
      wine_env_alive "$state_pid" || break
      sleep 0.1
    done
  fi
  if wine_env_alive "$state_pid"; then
    say "scripts/run.sh (pid $state_pid) is still running." >&2
    return 1
  fi
  say "Sonaro has stopped, and so has everything scripts/run.sh had started for it."
}

case ${1:-} in
stop)
  stop_other
  exit
  ;;
'') ;;
*)
  echo "usage: ${0##*/} [stop]" >&2
  exit 2
  ;;
esac

# --- run ------------------------------------------------------------------------------

if read_state; then
  fail "Sonaro is already running from scripts/run.sh (pid $state_pid); stop it with: scripts/run.sh stop"
fi
mkdir -p "$data" || fail "cannot create $data"
write_state || fail "cannot write $state"

sonaro=
builder=
finished=
dir=

on_exit() {
  local rc=$? i
  [[ -n $finished ]] && exit "$rc"
  finished=1
  trap '' INT TERM HUP
  if wine_env_alive "$builder"; then
    kill -TERM -- -"$builder" 2>/dev/null
    wait "$builder" 2>/dev/null
  fi
  if wine_env_alive "$sonaro"; then
    say "closing Sonaro..."
    post_close "$prefix" "${DISPLAY:-}" ""
    for ((i = 0; i < 100; i++)); do
      wine_env_alive "$sonaro" || break
      sleep 0.1
    done
    wine_env_alive "$sonaro" && say "Sonaro did not close in 10 s; ending it."
  fi
  if [[ -n $dir ]]; then
    # The wineserver goes first and takes Sonaro (if still there) and Wine's own
    # processes with it; then the sound server and the display.
    teardown
    wine_env_stop_pid "$sonaro" 5
    rm -rf "$dir"
    say "stopped: nothing that run.sh started is left running."
  fi
  remove_state
  exit "$rc"
}

on_signal() {
  wine_env_log "caught SIG$1"
  trap '' INT TERM HUP
  echo
  say "SIG$1: stopping."
  exit "$2"
}

trap on_exit EXIT
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM
trap 'on_signal HUP 129' HUP

# Scratch folders of runs that were killed outright.
wine_env_remove_stale "${TMPDIR:-/tmp}"/sonaro-run.*

say "installing what is missing (scripts/install-deps.sh)..."
scripts/install-deps.sh || fail "installing the packages failed (it needs root)"

say "building sonaro.exe for x86_64 Windows in build/run-x64..."
build_log=$data/build.log
# A process group of its own, waited for: a signal then stops the whole build at once.
# shellcheck disable=SC2016
setsid bash -c 'cmake -S . -B "$1" -Wno-dev -DSONARO_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE="$2" &&
  cmake --build "$1" --target sonaro -j"$(nproc)"' build "$build" \
  "$root/cmake/toolchain-x86_64-mingw.cmake" >"$build_log" 2>&1 </dev/null &
builder=$!
wait "$builder" || {
  builder=
  cat "$build_log" >&2
  fail "the build failed (output above, also in $build_log)"
}
builder=

dir=$(mktemp -d "${TMPDIR:-/tmp}/sonaro-run.XXXXXX") || fail "cannot create a scratch folder"
# Ctrl+C in this terminal comes to this script alone, which then closes Sonaro in order,
# instead of to the display, the sound server and Wine all at once.
WINE_ENV_DETACH=1
WINE_ENV_PREFIX=$prefix
wine_env_init "$dir" || fail "cannot use $dir"

setup_failed() {
  {
    say "setting up $1 failed; the log follows."
    cat "$WINE_ENV_LOG"
  } >&2
  exit 1
}

# True when a sound server answers with the client settings Wine would use; the probe
# itself must not start one.
sound_server_reachable() {
  local conf=$dir/probe-client.conf user=${PULSE_CLIENTCONFIG:-${XDG_CONFIG_HOME:-$HOME/.config}/pulse/client.conf}
  command -v pactl >/dev/null || return 1
  [[ -f $user ]] || user=/etc/pulse/client.conf
  {
    [[ -f $user ]] && printf '.include %s\n' "$user"
    echo 'autospawn = no'
  } >"$conf"
  PULSE_CLIENTCONFIG=$conf timeout 5 pactl info >/dev/null 2>&1
}

start_xvfb --if-unset || setup_failed "a virtual display (Xvfb)"
write_state || fail "cannot write $state"
if [[ -n $WINE_ENV_XVFB_PID ]]; then
  say "DISPLAY is not set: Sonaro gets a virtual display of its own, $DISPLAY (Xvfb, ${WINE_ENV_SCREEN%x*})."
else
  say "using the display DISPLAY=$DISPLAY."
fi
if sound_server_reachable; then
  say "a sound server answers: Wine uses it for the volume mixer."
else
  start_pulse || setup_failed "PulseAudio"
  say "no sound server answers: started a private PulseAudio with a null sink, so the mixer exists."
fi
if ! grep -q '"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
  say "creating the Wine prefix $prefix (once; about 15 s)..."
fi
make_prefix_once || setup_failed "the Wine prefix $prefix"
if wine_env_server_up "$prefix"; then
  # Left over from a run that was killed outright.
  wine_env_log "ending an earlier server of $prefix"
  timeout 20 "$WINE_ENV_SERVER" -k >>"$WINE_ENV_LOG" 2>&1 </dev/null
fi
start_wineserver || setup_failed "the wineserver"
# The scaling is read when the prefix's server starts: set it, then start the server anew.
dpi=${SONARO_DPI:-96}
[[ $dpi =~ ^[0-9]+$ ]] || fail "SONARO_DPI must be a number of dots per inch (96 = 100 %, 192 = 200 %)"
if ! grep -q "^\"LogPixels\"=dword:$(printf %08x "$dpi")\$" "$prefix/user.reg" 2>/dev/null; then
  say "setting the prefix's scaling to $dpi dpi..."
  env -C "$dir" timeout 60 "$WINE_ENV_LOADER" 'C:\windows\system32\reg.exe' add 'HKCU\Control Panel\Desktop' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f >>"$WINE_ENV_LOG" 2>&1 </dev/null || setup_failed "the scaling"
  timeout 20 "$WINE_ENV_SERVER" -k >>"$WINE_ENV_LOG" 2>&1 </dev/null
  start_wineserver || setup_failed "the wineserver"
fi

say "starting $exe under Wine..."
(wine_env_tied TERM env -C "$build" "$WINE_ENV_LOADER" "$exe") >"$wine_log" 2>&1 </dev/null &
sonaro=$!

# Ready when the icon shows in Wine's own tray window (the one Wine opens when the display
# has no notification area of its own); on a desktop with one, some time after the
# program's windows exist.
tray_window_shown() { xwininfo -display "$DISPLAY" -root -tree 2>/dev/null | grep -q '"Wine System Tray"'; }
program_windows_exist() { xwininfo -display "$DISPLAY" -root -tree 2>/dev/null | grep -q '("sonaro.exe"'; }
ready=
for ((i = 0; i < 300; i++)); do
  wine_env_alive "$sonaro" || break
  if tray_window_shown; then
    ready=tray
    break
  fi
  if [[ -z $ready ]] && program_windows_exist; then
    ready=windows
    seen=$i
  fi
  [[ $ready == windows ]] && ((i - seen >= 50)) && break
  sleep 0.1
done
if ! wine_env_alive "$sonaro"; then
  wait "$sonaro"
  rc=$?
  say "Sonaro ended at once (exit code $rc); Wine's output is in $wine_log." >&2
  exit 1
fi

echo
say "Sonaro is running: an icon in the notification area (tray), no window until you ask for one."
case $ready in
tray) say "the icon is in Wine's \"Wine System Tray\" window, at the top left of display $DISPLAY." ;;
windows) say "its windows exist; the icon is in your desktop's notification area." ;;
*) say "(its windows did not show up within 30 s; it may still be starting)" ;;
esac
if [[ -n $WINE_ENV_XVFB_PID ]]; then
  say "to look at the virtual display:  import -display $DISPLAY -window root shot.png"
  say "(xdotool works there too, e.g. DISPLAY=$DISPLAY xdotool mousemove 12 30 click 3 for the tray menu)"
fi
say "to stop it: Ctrl+C here, or  scripts/run.sh stop  from another terminal"
say "            (or Exit in the icon's right-click menu)."
echo

wait "$sonaro"
rc=$?
sonaro=
say "Sonaro has exited (exit code $rc)."
exit "$rc"
