#!/usr/bin/env bash
# A full disk under the Windows program: a small tmpfs, mounted in a user and mount namespace of
# its own (unshare -rm, so no root is needed), is mapped as the Wine drive R: and the test tool
# saves records there until the disk is full. The old astrodata.dat must stay whole and readable,
# and the message must carry the system's reason. Exit 77 (skipped) with the reason where no
# namespace or no Wine can be had.
#   full_disk.sh WINE_RUN SAVE_FAULTS_TOOL.exe
set -euo pipefail
wine_run="$1"
tool="$2"
command -v wine >/dev/null 2>&1 || { echo "full_disk.sh: skipped: wine is not installed"; exit 77; }
if ! unshare -rm true 2>/dev/null; then
    echo "full_disk.sh: skipped: no user and mount namespace (unshare -rm) to mount a tmpfs in"
    exit 77
fi
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/revororer/wine}"
# The prefix is made outside the namespace, where the other tests' runs make it too.
"$wine_run" cmd /c exit 0 >/dev/null 2>&1 || true
# Not under /tmp: the namespace has a /tmp of its own.
disk="$(mktemp -d "$PWD/full-disk.XXXXXX")"
drive="$WINEPREFIX/dosdevices/r:"
cleanup() {
    rm -f "$drive"
    rmdir "$disk" 2>/dev/null || true
}
trap cleanup EXIT
[ -e "$drive" ] || [ -L "$drive" ] && { echo "full_disk.sh: skipped: drive R: is taken in $WINEPREFIX"; exit 77; }
ln -s "$disk" "$drive"
# Inside the namespace a wineserver of its own sees the tmpfs; one outside never would. A /tmp of
# its own keeps its socket apart from a server that another test's run left outside.
unshare -rm bash -c '
    set -e
    mount -t tmpfs tmpfs /tmp
    mount -t tmpfs -o size=512k tmpfs "$1"
    mkdir "$1/program"
    status=0
    "$2" "$3" full-disk "R:\\program" || status=$?
    wineserver -k 2>/dev/null || true
    exit $status
' full-disk "$disk" "$wine_run" "$tool"
