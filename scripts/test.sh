#!/usr/bin/env bash
# Installs what is missing, builds the three configurations (native, i686 and x86_64
# Windows) and runs every test: the native unit tests with sanitizers, and the Windows
# tests under Wine in a private environment (Xvfb, PulseAudio, a fresh prefix).
# Screenshots and other artefacts land in artifacts/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
jobs=$(nproc)

scripts/install-deps.sh

configure() {  # folder [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -Wno-dev "$@" >/dev/null
}
configure build/native -DCMAKE_BUILD_TYPE=Debug
configure build/i686 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake"
configure build/x64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-mingw.cmake"
for dir in build/native build/i686 build/x64; do
  echo "== build $dir"
  cmake --build "$dir" -j"$jobs" -- --no-print-directory >/dev/null
done

# The product is the 32-bit executable: it stays small, with all its pictures and texts.
size=$(stat -c %s build/i686/sonaro.exe)
limit=$((288 * 1024))
echo "== i686 sonaro.exe: $size bytes (limit $limit)"
if ((size > limit)); then
  echo "build/i686/sonaro.exe is larger than 288 KiB" >&2
  exit 1
fi

echo "== native tests"
ctest --test-dir build/native --output-on-failure -j"$jobs"

status=0
# The release files in dist/, checked; the Windows tests then run the 64-bit installer
# (SONARO_SETUP_EXE). Without NSIS this part is left out and the installer test skips.
setup=
if command -v makensis >/dev/null; then
  echo "== package"
  if scripts/package.sh >/dev/null && tests/package/check_dist.sh; then
    setup=$root/dist/sonaro-$(<build/release-i686/sonaro-version.txt)-win64-setup.exe
  else
    status=1
  fi
else
  echo "== package: makensis not found, the installers are not built or tested"
fi

echo "== Windows tests under Wine"
export SONARO_ARTIFACTS=$root/artifacts
rm -rf "$SONARO_ARTIFACTS"
mkdir -p "$SONARO_ARTIFACTS"
# A test that fails runs once more and counts as failed only if it fails again; every test that
# needed the second run is named at the end, so a flaky test shows in every log until it is
# fixed.
SONARO_SETUP_EXE=$setup scripts/wine-env.sh bash -c '
  ctest --test-dir build/x64 --output-on-failure --timeout 300 && exit 0
  failed=$(cut -d: -f2 build/x64/Testing/Temporary/LastTestsFailed.log | tr "\n" " ")
  echo "== running again: $failed"
  ctest --test-dir build/x64 --output-on-failure --timeout 300 --rerun-failed || exit 1
  echo "== FLAKY: passed only on a second run: $failed"
' || status=$?

# Screenshots are written as BMP by the tests; PNG is what people open.
shopt -s nullglob
for bmp in "$SONARO_ARTIFACTS"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
exit "$status"
