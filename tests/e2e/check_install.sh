#!/usr/bin/env bash
# `cmake --install` of the build puts the program, its menu entry, icons, AppStream metadata and
# manual page in place.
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
# The chart's module in the program's own library folder, the one the program looks in.
module=$(find "$prefix" -name revororer-chart-output.so)
[ -n "$module" ] || fail "no chart module revororer-chart-output.so"
[[ $module == "$prefix"/lib*/revororer/revororer-chart-output.so ]] ||
    fail "the chart module lies in ${module#"$prefix"/}, not in lib*/revororer"

entry="$prefix/share/applications/io.github.revororer.desktop"
[ -f "$entry" ] || fail "no desktop entry $entry"
[ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "the desktop entry has no [Desktop Entry] group"
# Name=Revororer♪, the note written as its UTF-8 bytes; started from the menu, the program keeps
# its files in the user's data folder.
for line in "Type=Application" "Name=Revororer$(printf '\xe2\x99\xaa')" \
    "Exec=revororer --data-folder" "Icon=revororer" "Terminal=false"; do
    grep -q -x -F "$line" "$entry" || fail "the desktop entry lacks $line"
done
for key in 'Name\[ja\]' 'GenericName\[ja\]' 'Comment\[ja\]' 'Keywords' 'Keywords\[ja\]'; do
    grep -q -E "^$key=." "$entry" || fail "the desktop entry has no ${key//\\/}"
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
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x$size/apps/revororer.png"
    [ -f "$png" ] || fail "no icon $png"
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$png is not a PNG image"
done

metainfo="$prefix/share/metainfo/io.github.revororer.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata $metainfo"
grep -q '<summary xml:lang="ja">' "$metainfo" || fail "the metadata has no Japanese summary"
grep -q '<launchable type="desktop-id">io.github.revororer.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not name the menu entry"
! grep -q '@[A-Z_]*@' "$metainfo" || fail "the metadata holds an unreplaced @NAME@"
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
fi

man="$prefix/share/man/man1/revororer.1.gz"
[ -f "$man" ] || fail "no manual page $man"
gzip -dc "$man" | grep -q '^\.TH REVORORER 1 ' || fail "the manual page has no title line"
man="$prefix/share/man/ja/man1/revororer.1.gz"
[ -f "$man" ] || fail "no Japanese manual page $man"
gzip -dc "$man" | grep -q '^\.SH 名前$' || fail "the Japanese manual page has no 名前 section"
echo "PASSED: installed into $prefix"
