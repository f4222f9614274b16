#!/usr/bin/env bash
# Usage: tests/package/check_dist.sh [DIST]
# Checks what scripts/package.sh wrote (default dist/): exactly the listed files; zips
# holding exactly sonaro.exe, readme.txt, license.txt and lang/ (every shipped language file
# as it is in the repository, and the English template), with the release builds'
# executables; SHA256SUMS and every manifest agreeing with the files; the two installers
# valid NSIS installers for their architecture, built from the same script with the
# release executables. Running the 64-bit installer is the Windows tests' part
# (tests/win/installer_test.cpp).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
dist=$(cd "${1:-dist}" && pwd) || exit 1
version=$(<build/release-i686/sonaro-version.txt)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/sonaro-dist-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

expected=(
  SHA256SUMS
  "sonaro-$version-win32-setup.exe" "sonaro-$version-win32.zip"
  "sonaro-$version-win64-setup.exe" "sonaro-$version-win64.zip"
  scoop/sonaro.json
)
for id in Sonaro.Sonaro Sonaro.Sonaro.Portable; do
  for part in "" .installer .locale.en-US; do
    expected+=("winget/$id/$version/$id$part.yaml")
  done
done
actual=$(cd "$dist" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ $actual == "$wanted" ]] || fail "dist holds other files than listed:"$'\n'"$(diff <(echo "$wanted") <(echo "$actual"))"

echo "== checksums"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
listed=$(awk '{ sub(/^\*/, "", $2); print $2 }' "$dist/SHA256SUMS" | sort)
[[ $listed == "$(cd "$dist" && printf '%s\n' *.exe *.zip | sort)" ]] || fail "SHA256SUMS lists other files: $listed"

hash_of() { sha256sum "$dist/$1" | cut -d' ' -f1; }
# The manifests, entry by entry: each download URL with the hash given for it.
check_winget() {  # manifest
  local url file hash
  while read -r url hash; do
    file=${url##*/}
    [[ -f $dist/$file ]] || { fail "$1 names $file, which is not in dist"; continue; }
    [[ ${hash,,} == "$(hash_of "$file")" ]] || fail "$1: hash of $file differs"
    [[ $hash == "${hash^^}" ]] || fail "$1: winget wants the hash in capitals"
  done < <(awk '/InstallerUrl:/ { url = $2 } /InstallerSha256:/ { print url, $2 }' "$1")
}
check_winget "$dist/winget/Sonaro.Sonaro/$version/Sonaro.Sonaro.installer.yaml"
check_winget "$dist/winget/Sonaro.Sonaro.Portable/$version/Sonaro.Sonaro.Portable.installer.yaml"
grep -q '^Scope: user$' "$dist/winget/Sonaro.Sonaro/$version/Sonaro.Sonaro.installer.yaml" || fail "winget installer: not per-user"
grep -q '^  Silent: /S$' "$dist/winget/Sonaro.Sonaro/$version/Sonaro.Sonaro.installer.yaml" || fail "winget installer: no silent switch"
count=$(grep -c 'InstallerSha256:' "$dist"/winget/*/"$version"/*.installer.yaml | awk -F: '{ s += $2 } END { print s }')
[[ $count == 4 ]] || fail "winget manifests name $count downloads, not 4"
for a in 64bit:win64 32bit:win32; do
  key=${a%%:*}
  name=${a#*:}
  file=sonaro-$version-$name.zip
  url=$(sed -n "/\"$key\"/,/}/s/.*\"url\": \"\\(.*\\)\".*/\\1/p" "$dist/scoop/sonaro.json" | head -1)
  hash=$(sed -n "/\"$key\"/,/}/s/.*\"hash\": \"\\(.*\\)\".*/\\1/p" "$dist/scoop/sonaro.json" | head -1)
  [[ ${url##*/} == "$file" ]] || fail "scoop $key url names ${url##*/}"
  [[ $hash == "$(hash_of "$file")" ]] || fail "scoop $key hash differs from $file"
done
grep -q '"persist": "sonaro.ini"' "$dist/scoop/sonaro.json" || fail "scoop does not keep sonaro.ini"
if command -v python3 >/dev/null; then
  python3 -m json.tool "$dist/scoop/sonaro.json" >/dev/null || fail "scoop/sonaro.json is not JSON"
fi

echo "== zips"
for a in win32:i686 win64:x86_64; do
  name=${a%%:*}
  zip=$dist/sonaro-$version-$name.zip
  entries=$(cmake -E tar tf "$zip" | sed 's|/$||' | sort)
  wanted_entries=$( (printf '%s\n' license.txt readme.txt sonaro.exe lang lang/en.template
    cd lang && printf 'lang/%s\n' *.txt) | sort)
  [[ $entries == "$wanted_entries" ]] || fail "$name zip holds: ${entries//$'\n'/ }"
  mkdir -p "$scratch/$name"
  (cd "$scratch/$name" && cmake -E tar xf "$zip") || fail "$name zip does not unpack"
  cmp -s "$scratch/$name/sonaro.exe" "build/release-${a#*:}/sonaro.exe" || fail "$name zip: not the release build's sonaro.exe"
  grep -q "Sonaro $version" "$scratch/$name/readme.txt" || fail "$name readme: no version"
  grep -q 'Сонаро' "$scratch/$name/readme.txt" || fail "$name readme: no Russian part"
  grep -q 'MIT License' "$scratch/$name/license.txt" || fail "$name: no licence"
  for f in lang/*.txt; do
    cmp -s "$f" "$scratch/$name/$f" || fail "$name zip: $f differs from the repository's"
  done
  grep -q '^options.apply=Apply$' "$scratch/$name/lang/en.template" || fail "$name zip: the English template lacks its texts"
done

echo "== installers"
# The PE machine of a file: 014c (i386) or 8664 (x86-64).
pe_machine() {
  local offset
  offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  [[ $(od -An -c -j"$offset" -N4 "$1" | tr -d ' ') == 'PE\0\0' ]] || return 1
  od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' '
}
for a in win32:014c:i686:'NSIS-3 Unicode' win64:8664:x86_64:'NSIS-3 Unicode 64-bit'; do
  IFS=: read -r name machine arch kind <<<"$a"
  setup=$dist/sonaro-$version-$name-setup.exe
  [[ $(pe_machine "$setup") == "$machine" ]] || fail "$name installer: PE machine $(pe_machine "$setup"), not $machine"
  [[ $(pe_machine "build/release-$arch/sonaro.exe") == "$machine" ]] || fail "$name: the release sonaro.exe is not for $arch"
  # 7-Zip reads NSIS installers: their kind and the files they carry.
  [[ $(7z l "$setup" | sed -n 's/^SubType = //p') == "$kind" ]] || fail "$name installer: not an $kind installer"
  7z l -ba -slt "$setup" | sed -n 's/^Path = //p' | sort >"$scratch/$name-files"
  7z x -y -o"$scratch/$name-setup" "$setup" sonaro.exe >/dev/null || fail "$name installer: 7-Zip cannot unpack it"
  cmp -s "$scratch/$name-setup/sonaro.exe" "build/release-$arch/sonaro.exe" || fail "$name installer: not the release build's sonaro.exe"
  # The version resource the script gives it.
  strings -el "$setup" | grep -qx "Sonaro $version setup ($name)" || fail "$name installer: no version resource of $version"
done
# Built from the same script: the same files, the same plug-ins, the same uninstaller.
grep -qx 'uninstall.exe' "$scratch/win64-files" || fail "the 64-bit installer carries no uninstaller"
for f in lang/*.txt; do
  grep -qx "$f" "$scratch/win64-files" || fail "the 64-bit installer does not carry $f"
done
cmp -s "$scratch/win32-files" "$scratch/win64-files" ||
  fail "the installers carry different files: $(diff "$scratch/win32-files" "$scratch/win64-files")"

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "== dist is complete and consistent"
