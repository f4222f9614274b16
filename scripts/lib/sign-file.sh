#!/usr/bin/env bash
# Usage: sign-file.sh FILE
# Signs a Windows executable in place with osslsigncode, from SONARO_SIGN_CERT and
# SONARO_SIGN_KEY (and SONARO_SIGN_PASS, SONARO_SIGN_TIMESTAMP when set). scripts/package.sh
# calls it for the executables, and makensis for each installer and uninstaller it writes.
# The key never belongs in the repository: pass a path outside it.
set -euo pipefail
file=$1
args=(sign -certs "$SONARO_SIGN_CERT" -key "$SONARO_SIGN_KEY" -n Sonaro -i https://sonaro.example.org/ -h sha256)
[[ -n ${SONARO_SIGN_PASS:-} ]] && args+=(-pass "$SONARO_SIGN_PASS")
[[ -n ${SONARO_SIGN_TIMESTAMP:-} ]] && args+=(-ts "$SONARO_SIGN_TIMESTAMP")
osslsigncode "${args[@]}" -in "$file" -out "$file.signed" >/dev/null
mv -f "$file.signed" "$file"
