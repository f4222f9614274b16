#!/usr/bin/env bash
# Usage: scripts/wine-env.sh COMMAND [ARGS...]
#
# Runs COMMAND inside a private environment for the Windows tests: its own Xvfb display
# (even when DISPLAY is set, so tests never touch a real desktop), its own PulseAudio
# with a null sink (so winmm has mixer 0), a fresh Wine prefix, a persistent
# wineserver and a desktop kept up from one program to the next. Everything is torn down afterwards, however COMMAND ends; the exit code is
# COMMAND's, or 125 when the environment could not be set up.
#
# Exported for COMMAND: DISPLAY, PULSE_SERVER (plus PULSE_CLIENTCONFIG, PULSE_COOKIE),
# WINEARCH, WINELOADER, WINESERVER, WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES,
# SONARO_TEST_TMP (scratch folder, removed afterwards) and SONARO_WINE_ENV_READY=1
# (a nested call just runs its command in the outer environment).
#
# KEEP_WINE_ENV=1 keeps the scratch folder (prefix, setup.log) for a post-mortem.

# The cleanup functions run from traps, which shellcheck does not follow.
# shellcheck disable=SC2317
set -uo pipefail

if (($# == 0)); then
  echo "usage: ${0##*/} COMMAND [ARGS...]" >&2
  exit 2
fi
if [[ ${SONARO_WINE_ENV_READY:-} == 1 ]]; then
  exec "$@"
fi
# Spare the set-up time when the command cannot run anyway.
if ! command -v "$1" >/dev/null; then
  echo "${0##*/}: $1: command not found" >&2
  exit 127
fi

# shellcheck source-path=SCRIPTDIR source=lib/wine-common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine-common.sh" || exit 125

# Scratch folders of runs that were killed outright (SIGKILL) are removed here.
wine_env_remove_stale "${TMPDIR:-/tmp}"/sonaro-wine.*
dir=$(mktemp -d "${TMPDIR:-/tmp}/sonaro-wine.XXXXXX") || exit 125
child=
finished=

descendants() {
  local p
  for p in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$p"
    descendants "$p"
  done
}

stop_child() {
  local pids i
  wine_env_alive "$child" || return 0
  pids="$(descendants "$child") $child"
  wine_env_log "stopping the command: ${pids//$'\n'/ }"
  # shellcheck disable=SC2086
  kill -TERM $pids 2>/dev/null
  for ((i = 0; i < 50; i++)); do
    wine_env_alive "$child" || break
    sleep 0.1
  done
  wine_env_alive "$child" && wine_env_log "the command ignored TERM"
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null
  wait "$child" 2>/dev/null
}

on_exit() {
  local rc=$?
  [[ -n $finished ]] && exit "$rc"
  finished=1
  trap '' INT TERM HUP
  stop_child
  teardown
  if [[ ${KEEP_WINE_ENV:-} == 1 ]]; then
    wine_env_keep
    echo "wine-env: kept $dir" >&2
  else
    rm -rf "$dir"
  fi
  exit "$rc"
}

on_signal() {
  wine_env_log "caught SIG$1"
  trap '' INT TERM HUP
  exit "$2"
}

trap on_exit EXIT
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM
trap 'on_signal HUP 129' HUP

setup_failed() {
  {
    echo "wine-env: setup failed: $1"
    echo "---- $WINE_ENV_LOG"
    cat "$WINE_ENV_LOG"
    echo "----"
  } >&2
  exit 125
}

wine_env_init "$dir" || setup_failed "cannot use $dir"
# Never --if-unset here: tests must not reach the desktop of whoever runs them.
# shellcheck disable=SC2119
start_xvfb || setup_failed "Xvfb"
start_pulse || setup_failed "PulseAudio"
make_prefix || setup_failed "Wine prefix"
start_wineserver || setup_failed "wineserver"
# The first Wine program of a prefix starts Wine's own services (services.exe, winedevice,
# rpcss...), which live as long as the wineserver and keep the file descriptors they were
# born with. Started here, with no pipe of COMMAND's, they cannot hold COMMAND's output
# open (ctest would otherwise wait for its test discovery until the time-out).
wine_env_step timeout 60 "$WINE_ENV_LOADER" cmd.exe /c exit </dev/null || setup_failed "Wine services"
start_desktop_keeper || setup_failed "desktop keeper"
export SONARO_TEST_TMP=$dir
export SONARO_WINE_ENV_READY=1
wine_env_log "setup done, running: $*"

# In the background and waited for, so that a TERM to this script is handled at once.
# A background job would start with stdin from /dev/null and SIGINT/SIGQUIT ignored;
# COMMAND gets the terminal's stdin and the usual signal handling instead.
# Should this script be killed outright, COMMAND gets a TERM from the kernel.
(
  trap - INT QUIT
  wine_env_tied TERM "$@"
) <&0 &
child=$!
wait "$child"
rc=$?
child=
exit "$rc"
