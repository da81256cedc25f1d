#!/usr/bin/env bash
# `cmake --install` of the build puts the program, its desktop entry and its icon in place.
# usage: check_install.sh BUILD-FOLDER
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/revo-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/revororer" ] || fail "no executable bin/revororer"

entry="$prefix/share/applications/revororer.desktop"
[ -f "$entry" ] || fail "no desktop entry $entry"
[ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "the desktop entry has no [Desktop Entry] group"
# Name=Revororer♪, the note written as its UTF-8 bytes.
for line in "Type=Application" "Name=Revororer$(printf '\xe2\x99\xaa')" "Exec=revororer" \
    "Icon=revororer" "Terminal=false"; do
    grep -q -x -F "$line" "$entry" || fail "the desktop entry lacks $line"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi

icon="$prefix/share/icons/hicolor/scalable/apps/revororer.svg"
[ -f "$icon" ] || fail "no icon $icon"
grep -q '<svg' "$icon" || fail "the icon is not an SVG image"
if command -v xmllint >/dev/null 2>&1; then
    xmllint --noout "$icon" || fail "the icon is not well-formed XML"
fi
echo "PASSED: installed into $prefix"
