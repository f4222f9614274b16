#!/usr/bin/env bash
# Builds the release configurations and writes what a Windows user downloads into dist/:
#   sonaro-VERSION-win32-setup.exe, sonaro-VERSION-win64-setup.exe   per-user installers (NSIS)
#   sonaro-VERSION-win32.zip, sonaro-VERSION-win64.zip               portable: sonaro.exe,
#                                                                    readme.txt, license.txt,
#                                                                    lang\ (the language files)
#   SHA256SUMS
#   winget/  manifests of the installer (Sonaro.Sonaro) and of the zip (Sonaro.Sonaro.Portable)
#   scoop/sonaro.json
# The 32-bit files carry the product (the i686 build); the 64-bit ones the x86_64 build.
#
# Environment:
#   SONARO_DOWNLOAD_URL   where the files will be published, with $version standing for the
#                         version (default https://sonaro.example.org/download/$version)
#   SONARO_SIGN_CERT, SONARO_SIGN_KEY   certificate and private key files (PEM or DER): with
#                         both set, the executables, installers and uninstallers are signed
#                         with osslsigncode; SONARO_SIGN_PASS (key password) and
#                         SONARO_SIGN_TIMESTAMP (time-stamp server URL) are optional.
#   SONARO_DIST           output folder (default dist/)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
jobs=$(nproc)
dist=${SONARO_DIST:-$root/dist}
# shellcheck disable=SC2016 # $version stays literal: it is the manifests' placeholder
url_template=${SONARO_DOWNLOAD_URL:-'https://sonaro.example.org/download/$version'}
url_template=${url_template%/}

command -v makensis >/dev/null || { echo "package: makensis not found (scripts/install-deps.sh installs nsis)" >&2; exit 1; }

# The files in the archives carry the date of the last commit.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')

build() {  # arch folder
  local dir=$root/build/release-$1
  cmake -S . -B "$dir" -Wno-dev -DCMAKE_BUILD_TYPE=MinSizeRel -DSONARO_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$1-mingw.cmake" >/dev/null
  cmake --build "$dir" --target sonaro -j"$jobs" -- --no-print-directory >/dev/null
}
echo "== release builds"
build i686
build x86_64
version=$(<"$root/build/release-i686/sonaro-version.txt")
size=$(stat -c %s build/release-i686/sonaro.exe)
if ((size > 288 * 1024)); then
  echo "package: the i686 sonaro.exe is $size bytes, over 288 KiB" >&2
  exit 1
fi

# The language files, checked, and the English template made from the program's own texts
# by the native language tool.
echo "== language files"
tools=$root/build/language-tools
cmake -S . -B "$tools" -Wno-dev -DSONARO_TESTS=OFF >/dev/null
cmake --build "$tools" --target langtool -j"$jobs" -- --no-print-directory >/dev/null
"$tools/langtool" check lang/*.txt >/dev/null || { "$tools/langtool" check lang/*.txt >&2; exit 1; }

signing=
if [[ -n ${SONARO_SIGN_CERT:-} && -n ${SONARO_SIGN_KEY:-} ]]; then
  command -v osslsigncode >/dev/null || { echo "package: signing asked for, osslsigncode missing" >&2; exit 1; }
  signing=1
fi
# Signs FILE in place (makensis calls this too, for the installer and the uninstaller).
sign_command=("$root/scripts/lib/sign-file.sh")

stage=$(mktemp -d "${TMPDIR:-/tmp}/sonaro-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
rm -rf "$dist"
mkdir -p "$dist"

# Texts for Notepad: CRLF lines, the readme with a byte-order mark (it holds Russian).
crlf() { sed 's/\r\?$/\r/' "$@"; }
{ printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/g" packaging/readme.txt | crlf; } >"$stage/readme.txt"
crlf LICENSE >"$stage/license.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$stage/readme.txt" "$stage/license.txt"
mkdir -p "$stage/lang"
cp lang/*.txt "$stage/lang/"
"$tools/langtool" template "$stage/lang/en.template"
touch -d "@$SOURCE_DATE_EPOCH" "$stage/lang" "$stage/lang"/*

# The installer's welcome and finish pages show the program's own picture: its largest icon,
# doubled, on a panel of the pages' size.
command -v convert >/dev/null || { echo "package: convert not found (scripts/install-deps.sh installs imagemagick)" >&2; exit 1; }
convert -size 164x314 'xc:#2b5797' \( 'res/icons/sound_on.ico[4]' -filter Lanczos -resize 96x96 \) \
  -gravity center -geometry +0-40 -composite -type TrueColor "BMP3:$stage/welcome.bmp"

for pair in win32:i686 win64:x86_64; do
  name=${pair%%:*}
  arch=${pair#*:}
  mkdir -p "$stage/$name"
  cp "build/release-$arch/sonaro.exe" "$stage/$name/sonaro.exe"
  [[ -n $signing ]] && "${sign_command[@]}" "$stage/$name/sonaro.exe"
  cp "$stage/readme.txt" "$stage/license.txt" "$stage/$name/"
  cp -a "$stage/lang" "$stage/$name/"
  touch -d "@$SOURCE_DATE_EPOCH" "$stage/$name"/*

  echo "== sonaro-$version-$name.zip"
  (cd "$stage/$name" && cmake -E tar cf "$dist/sonaro-$version-$name.zip" --format=zip \
    --mtime="$stamp" sonaro.exe readme.txt license.txt lang)

  echo "== sonaro-$version-$name-setup.exe"
  defines=(-DVERSION="$version" -DARCH="$name" -DEXE="$stage/$name/sonaro.exe" -DLANGDIR="$stage/lang"
           -DLICENSE="$stage/license.txt" -DWELCOME_BITMAP="$stage/welcome.bmp" -DICONS="$root/res/icons" -DOUTFILE="$dist/sonaro-$version-$name-setup.exe")
  [[ -n $signing ]] && defines+=(-DSIGN="${sign_command[*]}")
  makensis -V2 -INPUTCHARSET UTF8 "${defines[@]}" packaging/sonaro.nsi >"$stage/makensis-$name.log" 2>&1 || {
    cat "$stage/makensis-$name.log" >&2
    exit 1
  }
done

echo "== SHA256SUMS and manifests"
(cd "$dist" && sha256sum -- *.exe *.zip >SHA256SUMS)
hash_of() { awk -v f="$1" '$2 == f || $2 == "*" f { print $1 }' "$dist/SHA256SUMS"; }
# shellcheck disable=SC2016
url=${url_template//'$version'/$version}
fill=(-e "s|@VERSION@|$version|g" -e "s|@URL@|$url|g" -e "s|@URL_PATTERN@|$url_template|g")
for name in win32 win64; do
  for kind in setup zip; do
    file=sonaro-$version-$name.zip
    [[ $kind == setup ]] && file=sonaro-$version-$name-setup.exe
    h=$(hash_of "$file")
    upper=${name^^}_${kind^^}
    fill+=(-e "s|@SHA256_${upper}@|${h^^}|g" -e "s|@sha256_${name}_${kind}@|$h|g")
  done
done
manifest() {  # template output [extra sed expressions...]
  local template=$1 out=$2
  shift 2
  mkdir -p "$(dirname "$out")"
  sed "${fill[@]}" "$@" "$template" >"$out"
}
for id in Sonaro.Sonaro Sonaro.Sonaro.Portable; do
  dir=$dist/winget/$id/$version
  name=Sonaro
  installer=packaging/winget/installer.yaml.in
  if [[ $id == *.Portable ]]; then
    name="Sonaro (portable)"
    installer=packaging/winget/portable.installer.yaml.in
  fi
  manifest packaging/winget/version.yaml.in "$dir/$id.yaml" -e "s|@ID@|$id|g"
  manifest "$installer" "$dir/$id.installer.yaml"
  manifest packaging/winget/locale.en-US.yaml.in "$dir/$id.locale.en-US.yaml" -e "s|@ID@|$id|g" -e "s|@NAME@|$name|g"
done
manifest packaging/scoop/sonaro.json.in "$dist/scoop/sonaro.json"
if grep -rn '@[A-Za-z0-9_]*@' "$dist/winget" "$dist/scoop"; then
  echo "package: a placeholder was left in the manifests" >&2
  exit 1
fi

if [[ -n $signing ]]; then
  echo "== signed with $SONARO_SIGN_CERT"
else
  echo "== unsigned (set SONARO_SIGN_CERT and SONARO_SIGN_KEY to sign)"
fi
(cd "$dist" && find . -type f | sort)
