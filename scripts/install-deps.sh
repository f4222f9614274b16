#!/usr/bin/env bash
# Installs what building and testing Sonaro needs on Debian 12, skipping what is there.
set -euo pipefail
pkgs=(cmake g++ make googletest
      g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64
      wine wine64 xvfb xdotool pulseaudio x11-utils imagemagick procps e2fsprogs
      nsis p7zip-full
      # Wine draws the windows' designed face "MS Sans Serif" with FreeSans (the prefixes
      # the scripts make substitute it): close metrics, Cyrillic included.
      fonts-freefont-ttf
      # Chinese and Japanese for the language files' screenshots: the prefixes link it
      # behind FreeSans, which has no CJK.
      fonts-wqy-microhei)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
