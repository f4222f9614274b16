#!/usr/bin/env bash
# Usage: tests/helpers/in_scaled_prefix.sh DPI WINDOWS-PROGRAM [ARGS...]
#
# Runs a Windows program under Wine at another scaling than the test environment's prefix
# (96 dpi = 100 %, 192 dpi = 200 %): in a copy of that prefix whose LogPixels is DPI. The
# scaling is read when a prefix's wineserver starts, so the copy, with a server of its own,
# gets it without disturbing the prefix the other tests run in. The copy is removed
# afterwards; the exit code is the program's. SONARO_EXPECTED_DPI=DPI is exported for it.
# Needs the environment of scripts/wine-env.sh (WINEPREFIX, WINELOADER, WINESERVER,
# SONARO_TEST_TMP).
set -uo pipefail

if (($# < 2)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: ${0##*/} DPI WINDOWS-PROGRAM [ARGS...]" >&2
  exit 2
fi
dpi=$1
shift
for v in WINEPREFIX WINELOADER WINESERVER SONARO_TEST_TMP; do
  if [[ -z ${!v:-} ]]; then
    echo "${0##*/}: $v is not set; run under scripts/wine-env.sh" >&2
    exit 2
  fi
done

copy=$(mktemp -d "$SONARO_TEST_TMP/prefix-${dpi}dpi.XXXXXX") || exit 1
cleanup() {
  WINEPREFIX=$copy timeout 20 "$WINESERVER" -k >/dev/null 2>&1
  rm -rf "$copy"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cp -a "$WINEPREFIX/." "$copy/" || exit 1
export WINEPREFIX=$copy
# From the scratch folder: an exe named like a Wine tool in the current directory would
# shadow the tool.
env -C "$SONARO_TEST_TMP" timeout 60 "$WINELOADER" 'C:\windows\system32\reg.exe' add \
  'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || {
  echo "${0##*/}: could not set LogPixels in the copy of the prefix" >&2
  exit 1
}
# The program's start then brings up a new server, which reads the scaling.
timeout 60 "$WINESERVER" -w || exit 1
export SONARO_EXPECTED_DPI=$dpi
"$WINELOADER" "$@"
