#!/usr/bin/env bash
# Checks language files as the shipped ones are checked: every key of the English template
# given, no unknown key, the same %s and %d as the English text, UTF-8, no text far longer
# than the English ones. Prints each fault; exit code 0 when every file is fine.
#   scripts/check-language.sh lang/xx.txt [more files...]
# Without a file it checks every file in lang/. It builds the checker natively (cmake, g++).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
files=()
for f in "$@"; do files+=("$(realpath "$f")"); done
((${#files[@]})) || files=("$root"/lang/*.txt)
tools=$root/build/language-tools
cmake -S "$root" -B "$tools" -Wno-dev -DSONARO_TESTS=OFF >/dev/null
cmake --build "$tools" --target langtool -- --no-print-directory >/dev/null
"$tools/langtool" check "${files[@]}"
