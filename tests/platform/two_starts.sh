#!/usr/bin/env bash
# Two starts on one folder: the first holds the folder's lock, the second must be refused. Each
# case is a way in which the two might not see each other:
#   linux-then-wine, wine-then-linux   the Linux program and the Windows program under Wine
#   case-insensitive-disk  an exFAT disk (through FUSE), started as Folder and then as FOLDER
#   read-only-folder       a folder the user may not write, each start with a runtime folder
#                          of its own (a desktop start and one through su or ssh)
#   wine-read-only-folder  the same for two Windows programs under Wine
# A start is a lock tool (tests/platform/folder_lock_tool.cpp, tests/win32/folder_lock_tool.cpp),
# which takes the lock as the program does and holds it until its input ends.
#   two_starts.sh CASE LINUX_TOOL [WINE_RUN WINDOWS_TOOL.exe]
# Exit 77 (skipped) with the reason where a tool, root or a namespace is missing.
set -euo pipefail
case=$1
linux_tool=$2
wine_run=${3:-}
windows_tool=${4:-}

skip() {
    echo "two_starts.sh: skipped: $*"
    exit 77
}
fail() {
    echo "two_starts.sh: FAILED: $*"
    [ -f "$work/first.out" ] && sed 's/^/first start: /' "$work/first.out"
    exit 1
}
case "$case" in
*wine*)
    command -v wine >/dev/null 2>&1 || skip "wine is not installed"
    [ -n "$windows_tool" ] || skip "no Windows tool"
    export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/revororer/wine}"
    # The prefix is made outside any namespace, where the other tests' runs make it too.
    "$wine_run" cmd /c exit 0 >/dev/null 2>&1 || true
    ;;
esac
case "$case" in
linux-then-wine | wine-then-linux | case-insensitive-disk | read-only-folder)
    [ -x "$linux_tool" ] || skip "the Linux build's lock tool is not built: $linux_tool"
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/revo-two-starts.XXXXXX")
first_pid=""
on_exit=()
cleanup() {
    local rc=$?
    exec 9>&- 2>/dev/null || true
    if [ -n "$first_pid" ]; then kill "$first_pid" 2>/dev/null || true; fi
    for step in "${on_exit[@]}"; do eval "$step" || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
    exit $rc
}
trap cleanup EXIT

linux() { "$linux_tool" "$@"; }
windows() { "$wine_run" "$windows_tool" "$@"; }

# first COMMAND...: the first start, holding the lock until the script lets go (its input
# ends); waits until it says that it holds the folder.
first() {
    mkfifo "$work/in"
    : >"$work/first.out"
    "$@" <"$work/in" >"$work/first.out" 2>&1 &
    first_pid=$!
    exec 9>"$work/in"
    until grep -q -x -F held <(tr -d '\r' <"$work/first.out"); do
        kill -0 "$first_pid" 2>/dev/null || fail "the first start did not hold the folder"
        sleep 0.1
    done
}
# second COMMAND...: the second start, which must be refused as taken.
second() {
    local out rc=0
    out=$("$@" </dev/null 2>&1) || rc=$?
    out=$(printf '%s\n' "$out" | tr -d '\r')
    [ "$rc" = 1 ] && printf '%s\n' "$out" | grep -q -x -F taken ||
        fail "the second start was not refused (exit $rc): $out"
    echo "$case: the second start was refused"
}

folder="$work/folder"
run() { mkdir -p "$work/$1" && chmod 700 "$work/$1" && echo "$work/$1"; }
case "$case" in
linux-then-wine)
    mkdir "$folder"
    first env XDG_RUNTIME_DIR="$(run run)" "$linux_tool" "$folder"
    second windows "Z:$folder"
    ;;
wine-then-linux)
    mkdir "$folder"
    first windows "Z:$folder"
    second env XDG_RUNTIME_DIR="$(run run)" "$linux_tool" "$folder"
    ;;
case-insensitive-disk)
    [ "$(id -u)" = 0 ] || skip "needs root, for a loop device and a FUSE mount"
    for tool in mkfs.exfat mount.exfat-fuse losetup unshare; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian: exfat-fuse, exfatprogs, util-linux)"
    done
    truncate -s 8M "$work/disk.img"
    mkfs.exfat "$work/disk.img" >/dev/null 2>&1 || skip "mkfs.exfat failed"
    device=$(losetup -f --show "$work/disk.img" 2>/dev/null) || skip "no loop device"
    on_exit+=("losetup -d $device")
    mkdir "$work/disk"
    # The disk is mounted in a mount namespace of its own, which ends with it.
    unshare -m bash -c '
        set -e
        mount.exfat-fuse "$1" "$2/disk" >/dev/null 2>&1
        mkdir "$2/disk/Folder"
        mkdir -p "$2/run" && chmod 700 "$2/run"
        export XDG_RUNTIME_DIR="$2/run"
        # Each spelling of the folder has an inode number of its own on this disk.
        [ "$(stat -c %i "$2/disk/Folder")" != "$(stat -c %i "$2/disk/FOLDER")" ] || echo "(one inode for both spellings)"
        mkfifo "$2/in"
        : >"$2/first.out"
        "$3" "$2/disk/Folder" <"$2/in" >"$2/first.out" 2>&1 &
        held=$!
        exec 9>"$2/in"
        until grep -q -x held "$2/first.out"; do kill -0 $held 2>/dev/null || exit 3; sleep 0.1; done
        rc=0
        out=$("$3" "$2/disk/FOLDER" </dev/null 2>&1) || rc=$?
        exec 9>&-
        wait $held || true
        umount "$2/disk"
        [ "$rc" = 1 ] && [ "$out" = taken ] || { echo "second start as FOLDER: exit $rc: $out"; exit 1; }
    ' two-starts "$device" "$work" "$linux_tool" || fail "Folder and FOLDER on exFAT ran together"
    echo "$case: the second start was refused"
    ;;
read-only-folder)
    mkdir "$folder"
    : >"$folder/astrodata.dat"
    as=()
    if [ "$(id -u)" = 0 ]; then
        # Root writes every folder: the starts run as the user nobody, for whom the folder
        # (root's) cannot be written.
        command -v setpriv >/dev/null 2>&1 || skip "setpriv is not installed (Debian: util-linux)"
        getent passwd nobody >/dev/null || skip "no user nobody"
        as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
        chmod 755 "$work"
        chmod 755 "$folder"
        # A build in a folder only its owner may enter (a clone in `mktemp -d`) is out of
        # nobody's reach: the tool starts from a copy of its own (it needs nothing else of the
        # build).
        if ! "${as[@]}" test -x "$linux_tool"; then
            cp "$linux_tool" "$work/lock-tool"
            chmod 755 "$work/lock-tool"
            linux_tool="$work/lock-tool"
        fi
    else
        chmod 555 "$folder"
    fi
    for r in run1 run2 cache; do
        run "$r" >/dev/null
        [ "$(id -u)" = 0 ] && chown nobody "$work/$r"
    done
    first "${as[@]}" env XDG_RUNTIME_DIR="$work/run1" XDG_CACHE_HOME="$work/cache" "$linux_tool" "$folder"
    [ ! -e "$folder/.revororer.lock" ] || fail "a lock file in a folder that cannot be written"
    second "${as[@]}" env XDG_RUNTIME_DIR="$work/run2" XDG_CACHE_HOME="$work/cache" "$linux_tool" "$folder"
    ;;
wine-read-only-folder)
    mkdir "$folder"
    : >"$folder/astrodata.dat"
    chmod 555 "$folder"
    if [ "$(id -u)" = 0 ]; then
        # As in read_only_folder.sh: the folder belongs to a user of no one, and both starts
        # run in a user namespace where root's override does not reach it, with a wineserver
        # of their own.
        unshare -rm true 2>/dev/null || skip "root, and no user namespace (unshare -rm) to be another user in"
        chmod 755 "$work"
        chown 64999:64999 "$folder"
        unshare -rm bash -c '
            set -e
            sockets="/tmp/.wine-$(id -u)"
            mkdir -p "$sockets"
            mount -t tmpfs -o mode=700 tmpfs "$sockets"
            TMPDIR="$(mktemp -d "$1/server.XXXXXX")"
            export TMPDIR
            mkfifo "$1/in"
            : >"$1/first.out"
            "$2" "$3" "Z:$1/folder" <"$1/in" >"$1/first.out" 2>&1 &
            held=$!
            exec 9>"$1/in"
            until tr -d "\r" <"$1/first.out" | grep -q -x held; do kill -0 $held 2>/dev/null || exit 3; sleep 0.1; done
            [ ! -e "$1/folder/.revororer.lock" ] || { echo "a lock file in a folder that cannot be written"; exit 1; }
            rc=0
            out=$("$2" "$3" "Z:$1/folder" </dev/null 2>&1 | tr -d "\r") || rc=$?
            exec 9>&-
            wait $held || true
            wineserver -k 2>/dev/null || true
            [ "$out" = taken ] || { echo "second start: $out"; exit 1; }
        ' two-starts "$work" "$wine_run" "$windows_tool" || fail "two Windows programs ran together"
        echo "$case: the second start was refused"
    else
        first windows "Z:$folder"
        second windows "Z:$folder"
    fi
    ;;
*) fail "unknown case $case" ;;
esac
exec 9>&-
wait "$first_pid" 2>/dev/null || true
first_pid=""
echo "PASSED: $case"
