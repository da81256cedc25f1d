#!/usr/bin/env bash
# A program folder that this user may not write, holding an astrodata.dat that it may (a shared
# folder whose records each user may update): the Windows program rewrites the file in place,
# and a new document fails with the system's reason. The folder's permission bits must stop the
# program. Root is not stopped by them, so as root the folder is given to another user and the
# tool runs in a user namespace (unshare -r) where that user is not mapped and root's override
# does not reach it, with a /tmp of its own (unshare -m) so that it talks to a wineserver of its
# own. Exit 77 (skipped) with the reason where that cannot be had.
#   read_only_folder.sh WINE_RUN SAVE_FAULTS_TOOL.exe
set -euo pipefail
wine_run="$1"
tool="$2"
command -v wine >/dev/null 2>&1 || { echo "read_only_folder.sh: skipped: wine is not installed"; exit 77; }
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/revororer/wine}"
"$wine_run" cmd /c exit 0 >/dev/null 2>&1 || true  # the prefix, made as the other tests make it
folder="$(mktemp -d "$PWD/read-only-folder.XXXXXX")"
trap 'chmod -R u+w "$folder"; rm -rf "$folder"' EXIT
printf '1985,5,3,14,30,"A"\r\n,,,,,""\r\n,,,,,""\r\n,,,,,""\r\n,,,,,""\r\n,,,,,""\r\n' \
    >"$folder/astrodata.dat"
chmod 666 "$folder/astrodata.dat"
chmod 555 "$folder"
run=("$wine_run" "$tool" read-only-folder "Z:$folder")
if [ "$(id -u)" = 0 ]; then
    if ! unshare -rm true 2>/dev/null; then
        echo "read_only_folder.sh: skipped: root, and no user namespace (unshare -rm) to be another user in"
        exit 77
    fi
    # A user of no one: the folder is not this program's to write.
    chown 64999:64999 "$folder" "$folder/astrodata.dat"
    unshare -rm bash -c 'mount -t tmpfs tmpfs /tmp && "$@"' sh "${run[@]}"
else
    "${run[@]}"
fi
