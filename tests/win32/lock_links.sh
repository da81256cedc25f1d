#!/usr/bin/env bash
# Links under the lock's name, planted from the Unix side where Wine shows them to the Windows
# program as plain files: the Windows program's lock must refuse a link and delete or make
# nothing where it points; a second name of an outside file (a hard link) is held and left as
# it was. Exit 77 (skipped) where Wine is missing.
#   lock_links.sh WINE_RUN FOLDER_LOCK_TOOL.exe
set -euo pipefail
wine_run=$1
tool=$2
command -v wine >/dev/null 2>&1 || { echo "lock_links.sh: skipped: wine is not installed"; exit 77; }
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/revororer/wine}"
work=$(mktemp -d "${TMPDIR:-/tmp}/revo-lock-links.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "lock_links.sh: FAILED: $*"
    exit 1
}
folder="$work/folder"
lock="$folder/.revororer.lock"
# start: one start of the Windows program on the folder, which ends at once; its exit code and
# what it said.
start() {
    rc=0
    out=$("$wine_run" "$tool" "Z:$folder" </dev/null 2>&1 | tr -d '\r') || rc=$?
    out=$(printf '%s\n' "$out" | tail -n 1)
}
while read -r what make expected; do
    rm -rf "$folder" "$work/outside" "$work/nowhere"
    mkdir "$folder"
    printf 'keep me\n' >"$work/outside"
    case "$make" in
    file-link) ln -s ../outside "$lock" ;;
    dangling-link) ln -s ../nowhere "$lock" ;;
    hard-link) ln "$work/outside" "$lock" ;;
    esac
    start
    case "$expected" in
    refused) [ "$rc" = 2 ] && [[ "$out" == failed* ]] || fail "$what: not refused (exit $rc): $out" ;;
    held) [ "$rc" = 0 ] && [ "$out" = held ] || fail "$what: not held (exit $rc): $out" ;;
    esac
    [ "$(cat "$work/outside" 2>/dev/null)" = "keep me" ] || fail "$what: the file outside the folder was changed or deleted"
    [ ! -e "$work/nowhere" ] || fail "$what: the link's target was made outside the folder"
    [ -L "$lock" ] || [ "$make" = hard-link ] || fail "$what: the link under the lock's name is gone"
    [ "$make" != hard-link ] || [ "$(stat -c %h "$work/outside")" = 2 ] || fail "$what: the second name was deleted"
    echo "$what: $expected, nothing outside the folder touched"
done <<'CASES'
a-link-to-a-file-outside file-link refused
a-link-to-nothing dangling-link refused
a-second-name-of-a-file-outside hard-link held
CASES
echo "PASSED"
