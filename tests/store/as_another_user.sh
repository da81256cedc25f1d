#!/usr/bin/env bash
# Runs a test program as a user whom a folder's permission bits stop. Not as root, the plain run
# of the program already is one, and this one is skipped. As root: in a user namespace where it
# is an ordinary user without root's rights (its own files there, Wine's prefix among them, are
# that user's), with a folder of its own where Wine keeps the socket of a server of its own.
# Exit 77 (skipped) with the reason where that cannot be had.
#   as_another_user.sh [--wine WINE_RUN] PROGRAM [ARGS...]
set -euo pipefail
run=("$@")
if [ "${1:-}" = --wine ]; then
    command -v wine >/dev/null 2>&1 || { echo "as_another_user.sh: skipped: wine is not installed"; exit 77; }
    export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/revororer/wine}"
    "$2" cmd /c exit 0 >/dev/null 2>&1 || true  # the prefix, made as the other tests make it
    run=("$2" "${@:3}")
fi
if [ "$(id -u)" != 0 ]; then
    echo "as_another_user.sh: skipped: not root, so the plain run is already as such a user"
    exit 77
fi
if ! unshare -rm true 2>/dev/null || ! unshare -rm unshare --map-user=64998 --map-group=64998 true 2>/dev/null; then
    echo "as_another_user.sh: skipped: root, and no user namespace (unshare) to be another user in"
    exit 77
fi
# The user 64998 of the inner namespace is root outside, so every file keeps its owner. Only
# Wine's folder of sockets for that user is its own (/tmp/.wine-64998, for a server of its
# own): the build and its test folders may lie under /tmp, which stays as it is.
exec unshare -rm bash -c 'sockets=/tmp/.wine-64998 && mkdir -p "$sockets" &&
    mount -t tmpfs -o mode=700 tmpfs "$sockets" &&
    exec unshare --map-user=64998 --map-group=64998 "$@"' bash "${run[@]}"
