#!/usr/bin/env bash
# The Debian package as apt and a desktop see it: its control fields and dependencies, that
# everything it installs lies under /usr with the usual owners and modes, a stripped program,
# lintian without errors, and a menu entry, AppStream metadata and manual page that their
# validators accept.
# usage: check_package.sh PACKAGE.deb [VERSION]
# Exit code 77 (skipped) when a tool is missing (Debian: dpkg-dev, lintian, desktop-file-utils,
# appstream, file, man-db).
set -euo pipefail
deb=$(realpath "$1")
version=${2:-}

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    exit 1
}
for tool in dpkg-deb lintian desktop-file-validate appstreamcli file man; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
[ -f "$deb" ] || fail "no package $deb"

dir=$(mktemp -d /tmp/revo-package-XXXXXX)
trap 'rm -rf "$dir"' EXIT

echo "--- control fields (dpkg-deb -I):"
dpkg-deb -I "$deb"
echo "--- contents (dpkg-deb -c):"
dpkg-deb -c "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
arch=$(dpkg --print-architecture)
[ "$(field Package)" = revororer ] || fail "the package is called $(field Package)"
[ "$(field Architecture)" = "$arch" ] || fail "architecture $(field Architecture), not $arch"
if [ -n "$version" ]; then
    [ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
fi
[ "$(basename "$deb")" = "revororer_$(field Version)_$arch.deb" ] ||
    fail "the file is called $(basename "$deb"), not revororer_$(field Version)_$arch.deb"
for name in Maintainer Section Priority Description Homepage; do
    [ -n "$(field "$name")" ] || fail "no $name field"
done

# Dependencies: the libraries from dpkg-shlibdeps and what the program needs besides them. Each
# field is split at its commas, so an alternative counts only as a whole.
has() {
    field "$1" | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -q -x -E "$2" ||
        fail "$1 lacks $2: $(field "$1")"
}
for lib in libqt6core6 libqt6gui6 libqt6widgets6 'libswe[0-9.]*'; do
    has Depends "$lib( \(>= [^)]*\))?"
done
has Depends 'fonts-noto-cjk \| fonts-ipafont-gothic \| fonts-vlgothic'
has Depends 'xdg-utils'
has Depends 'qt6-translations-l10n'
has Recommends 'swe-basic-data'
has Suggests 'fcitx5-mozc \| ibus-mozc'

# Every file under /usr, owned by root, and the modes of a package.
listing=$(dpkg-deb -c "$deb")
outside=$(echo "$listing" | awk '{ print $6 }' | grep -v -E '^\./(usr(/|$)|$)' || true)
[ -z "$outside" ] || fail "installed outside /usr: $outside"
owners=$(echo "$listing" | awk '$2 != "root/root" { print $6 }')
[ -z "$owners" ] || fail "not owned by root: $owners"
while read -r mode _ _ _ _ path; do
    case "$mode" in
    d*) want=drwxr-xr-x ;;
    *) if [[ $path == ./usr/bin/* ]]; then want=-rwxr-xr-x; else want=-rw-r--r--; fi ;;
    esac
    [ "$mode" = "$want" ] || fail "$path has the mode $mode, not $want"
done <<<"$listing"

dpkg-deb -x "$deb" "$dir/root"
root=$dir/root
for path in usr/bin/revororer usr/share/applications/io.github.revororer.desktop \
    usr/share/metainfo/io.github.revororer.metainfo.xml usr/share/man/man1/revororer.1.gz \
    usr/share/man/ja/man1/revororer.1.gz \
    usr/share/doc/revororer/copyright \
    usr/share/icons/hicolor/scalable/apps/revororer.svg; do
    [ -f "$root/$path" ] || fail "the package lacks /$path"
done
# The change log: the project's own (cpack) or, built from debian/, the Debian one.
[ -f "$root/usr/share/doc/revororer/changelog.gz" ] ||
    [ -f "$root/usr/share/doc/revororer/changelog.Debian.gz" ] || fail "the package has no change log"
for size in 16 22 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/revororer.png
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon: $(file -b "$icon")"
done
file -b "$root/usr/bin/revororer" | grep -q ', stripped' || fail "the program is not stripped"
# The chart's print and SVG: a module in the program's own library folder, which the program
# loads on first use; the program itself links neither Qt Print Support nor Qt Svg, and loads
# Swiss Ephemeris when the precise sky is first used.
module=$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/revororer/revororer-chart-output.so
[ -f "$module" ] || fail "the package lacks ${module#"$root"}"
file -b "$module" | grep -q ', stripped' || fail "the chart's module is not stripped"
needed=$(readelf -d "$root/usr/bin/revororer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in libQt6PrintSupport libQt6Svg libswe; do
    ! grep -q "^$lib" <<<"$needed" || fail "the program links $lib"
done
readelf -d "$module" | grep -q 'NEEDED.*libQt6PrintSupport' || fail "the module lacks Print Support"
head -n 1 "$root/usr/share/doc/revororer/copyright" |
    grep -q -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
grep -q -x 'License: AGPL-3.0-or-later' "$root/usr/share/doc/revororer/copyright" ||
    fail "the copyright file does not name AGPL-3.0-or-later"

echo "--- desktop-file-validate:"
desktop-file-validate "$root/usr/share/applications/io.github.revororer.desktop" ||
    fail "desktop-file-validate rejects the menu entry"
echo "--- appstreamcli validate:"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.revororer.metainfo.xml" ||
    fail "appstreamcli rejects the metadata"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
echo "--- manual pages:"
for page in man/man1 man/ja/man1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
        "$root/usr/share/$page/revororer.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page $page has warnings: $warnings"
done

echo "--- lintian:"
lintian --fail-on error --display-info "$deb" 2>&1 | grep -v '^running with root privileges' ||
    true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

# apt can resolve what the package depends on (when its package lists are there).
if apt-cache show xdg-utils >/dev/null 2>&1; then
    echo "--- apt-get install --simulate:"
    apt-get install --simulate --no-install-recommends "$deb" >"$dir/apt.log" 2>&1 || {
        cat "$dir/apt.log"
        fail "apt cannot install the package"
    }
    grep -E '^(Inst|Conf) ' "$dir/apt.log" || true
else
    echo "no apt package lists: the dependencies are not resolved"
fi
echo "PASSED: $(basename "$deb")"
