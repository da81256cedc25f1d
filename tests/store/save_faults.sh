#!/usr/bin/env bash
# Saves of astrodata.dat by the real code under real faults. After every fault the file is the
# old one or the new one, byte for byte, never anything else; a failed save says why.
#   1. injected failures of the save's system calls (strace): a full disk at write and at sync,
#      an I/O error at sync, a failing rename;
#   2. a real full disk (a small tmpfs; as root, or in a user namespace);
#   3. a folder that cannot be written, with the file in it writable and not;
#   4. a kill (SIGKILL) at each system call of a save, then a save that cleans up after it;
#   5. the rewrite in place of a folder that cannot be written, with an old file shorter and
#      one longer than the new: injected failures of its calls and a kill at each system call.
#      There the file may also hold the new records followed by blanks up to the old size,
#      which reads back as the new records; the next save works and leaves exactly the new
#      bytes;
#   6. a disk that ignores letter case (exFAT through FUSE, as root where exfatprogs and
#      exfat-fuse are installed): ASTRODATA.DAT is kept before the save replaces it.
# Exit code 77 (skipped) when strace is missing.
set -u
tool=$1
if ! command -v strace >/dev/null; then
    echo "SKIPPED: strace is not installed (scripts/setup installs it)"
    exit 77
fi
work=$(mktemp -d)
mounted=""
loop=""
cleanup() {
    [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
    [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# The old file (record 1 花子 in CP932, five empty records) and what the tool writes instead.
{
    printf '1985,5,3,14,30,"\x89\xd4\x8e\x71"\r\n'
    for _ in 1 2 3 4 5; do printf ',,,,,""\r\n'; done
} >"$work/old"
# The same, with a label longer than the new one, so that the new file is shorter.
{
    printf '1985,5,3,14,30,"\x89\xd4\x8e\x71\x89\xd4\x8e\x71\x89\xd4\x8e\x71\x89\xd4\x8e\x71"\r\n'
    for _ in 1 2 3 4 5; do printf ',,,,,""\r\n'; done
} >"$work/old_long"
mkdir "$work/scratch"
cp "$work/old" "$work/scratch/astrodata.dat"
"$tool" save "$work/scratch" >/dev/null || {
    echo "FAILED: a plain save did not work"
    exit 1
}
cp "$work/scratch/astrodata.dat" "$work/new"
cmp -s "$work/old" "$work/new" && {
    echo "FAILED: the save changed nothing"
    exit 1
}

fresh() {
    chmod -R u+w "$work/f" 2>/dev/null
    rm -rf "$work/f"
    mkdir "$work/f"
    cp "$work/${1:-old}" "$work/f/astrodata.dat"
}
is() { cmp -s "$work/f/astrodata.dat" "$work/$1"; }
# The new records followed only by blanks, as a rewrite in place cut short leaves them.
is_new_and_blanks() {
    local file="$work/f/astrodata.dat" size
    size=$(stat -c %s "$work/new")
    [ "$(stat -c %s "$file")" -gt "$size" ] && cmp -s -n "$size" "$file" "$work/new" &&
        [ -z "$(tail -c +$((size + 1)) "$file" | tr -d ' ')" ]
}
only_the_file() { [ "$(ls -A "$work/f")" = astrodata.dat ]; }

# ---- 1. Injected failures ----
# Only the save's own call fails: the write of the new records (not the one that shows the
# message, nor a sanitizer's own), the first sync, the first rename.
fresh
strace -f -o "$work/writes" -e trace=write "$tool" save "$work/f" >/dev/null
save_write=$(grep -E '^[0-9]+ +write\(' "$work/writes" | grep -n '"2024,' | head -n 1 | cut -d: -f1)
while read -r call error says; do
    fresh
    when=1
    [ "$call" = write ] && when=$save_write
    out=$(strace -f -o /dev/null -e trace="$call" -e inject="$call:error=$error:when=$when" \
        "$tool" save "$work/f")
    code=$?
    what="$call failing with $error"
    [ "$code" = 1 ] || fail "$what: exit code $code, expected 1"
    [[ $out == *"$says"* ]] || fail "$what: the message does not say '$says': $out"
    is old || fail "$what: the old file was not kept byte for byte"
    only_the_file || fail "$what: files left behind: $(ls -A "$work/f")"
done <<'CASES'
write ENOSPC ディスクがいっぱいです
fdatasync ENOSPC ディスクがいっぱいです
fdatasync EIO ディスクの読み書きに失敗しました
rename EIO ディスクの読み書きに失敗しました
CASES
echo "1: injected failures done"

# ---- 2. A real full disk ----
full_disk() {
    local at=$1
    mount -t tmpfs -o size=64k tmpfs "$at" || return 77
    mounted=$at
    cp "$work/old" "$at/astrodata.dat"
    dd if=/dev/zero of="$at/filler" bs=4k 2>/dev/null
    local out code
    out=$("$tool" save "$at")
    code=$?
    [ "$code" = 1 ] || fail "full disk: exit code $code, expected 1"
    [[ $out == *ディスクがいっぱいです* ]] || fail "full disk: the message does not say so: $out"
    cmp -s "$at/astrodata.dat" "$work/old" || fail "full disk: the old file was not kept"
    [ "$(ls -A "$at" | sort | tr '\n' ' ')" = "astrodata.dat filler " ] ||
        fail "full disk: files left behind: $(ls -A "$at")"
    # With room again, the same save works.
    rm "$at/filler"
    "$tool" save "$at" >/dev/null || fail "full disk: the save after freeing room failed"
    cmp -s "$at/astrodata.dat" "$work/new" || fail "full disk: the save after freeing room"
    umount "$at"
    mounted=""
}
mkdir "$work/full"
if [ "$(id -u)" = 0 ]; then
    full_disk "$work/full"
    [ $? = 77 ] && echo "2: skipped: no tmpfs could be mounted"
elif unshare -rm true 2>/dev/null; then
    export -f full_disk fail
    export tool work mounted
    export failed
    unshare -rm bash -c 'full_disk "$work/full"; exit $failed' || failed=1
else
    echo "2: skipped: neither root nor a user namespace to mount a small disk"
fi
echo "2: full disk done"

# ---- 3. A folder that cannot be written ----
# As another user when run as root, since permission bits do not stop root.
as_user=()
# That user may not reach the build folder (a checkout in a folder of mode 700), so the tool
# it runs is a copy in the work folder.
user_tool=$tool
if [ "$(id -u)" = 0 ]; then
    if id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        mkdir "$work/bin"
        cp "$tool" "$work/bin/save_tool"
        chmod 755 "$work/bin" "$work/bin/save_tool"
        user_tool=$work/bin/save_tool
    else
        as_user=(skip)
    fi
fi
if [ "${as_user[0]:-}" = skip ]; then
    echo "3: skipped: no user 'nobody' or no setpriv to run as another user"
else
    for file_mode in 644 444; do
        fresh
        chmod 755 "$work"
        [ ${#as_user[@]} -gt 0 ] && chown -R nobody "$work/f"
        chmod "$file_mode" "$work/f/astrodata.dat"
        chmod 555 "$work/f"
        out=$("${as_user[@]}" "$user_tool" save "$work/f")
        code=$?
        chmod 755 "$work/f"
        if [ "$file_mode" = 644 ]; then
            # The file itself can be written: it is rewritten in place.
            [ "$code" = 0 ] || fail "read-only folder, writable file: not saved: $out"
            is new || fail "read-only folder, writable file: the file is not the new one"
        else
            [ "$code" = 1 ] || fail "read-only folder and file: exit code $code"
            [[ $out == *書き込み禁止* ]] || fail "read-only folder and file: message: $out"
            is old || fail "read-only folder and file: the old file was not kept"
        fi
        only_the_file || fail "read-only folder: files left behind: $(ls -A "$work/f")"
    done
    chmod 700 "$work"
    echo "3: read-only folder done"
fi

# ---- 4. A kill at each system call of a save ----
calls=openat,read,write,fdatasync,fsync,close,rename,link,unlink,fchmod,getdents64,newfstatat
fresh
strace -f -o "$work/trace" -e trace="$calls" "$tool" save "$work/f" >/dev/null
runs=0
for call in ${calls//,/ }; do
    count=$(grep -c -E "^[0-9]+ +$call\(" "$work/trace")
    for ((n = 1; n <= count; n++)); do
        fresh
        strace -f -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
            "$tool" save "$work/f" >/dev/null 2>&1
        runs=$((runs + 1))
        if ! is old && ! is new; then
            fail "killed at $call number $n: astrodata.dat is neither the old nor the new file"
            continue
        fi
        # The next save works and leaves nothing of the killed one behind.
        "$tool" save "$work/f" >/dev/null || fail "after a kill at $call number $n: no save"
        is new || fail "after a kill at $call number $n: the next save did not write the file"
        only_the_file || fail "after a kill at $call number $n: left behind: $(ls -A "$work/f")"
    done 2>/dev/null # bash's word on each kill
done
echo "4: killed at each of $runs system calls"

# ---- 5. The rewrite in place under faults ----
# The folder cannot be written, the file in it can (as another user when run as root). The
# traces are written where that user may write.
if [ "${as_user[0]:-}" = skip ]; then
    echo "5: skipped: no user 'nobody' or no setpriv to run as another user"
else
    chmod 755 "$work"
    mkdir "$work/traces"
    [ ${#as_user[@]} -gt 0 ] && chown nobody "$work/traces"
    in_place() { # OLD STRACE-ARGUMENTS...: a save in place of OLD, under strace with these
        local old=$1
        shift
        fresh "$old"
        [ ${#as_user[@]} -gt 0 ] && chown -R nobody "$work/f"
        chmod 555 "$work/f"
        # A sanitizer build's leak check cannot run under strace and would fail the save.
        ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
            "${as_user[@]}" strace -f "$@" "$user_tool" save "$work/f"
    }
    # After a fault: old or new records, and the next save (still in place) leaves the new bytes.
    check_after() { # WHAT
        if ! is "$old" && ! is new && ! is_new_and_blanks; then
            fail "in place, $1: astrodata.dat reads back as neither the old nor the new records"
            return
        fi
        "${as_user[@]}" "$user_tool" save "$work/f" >/dev/null ||
            fail "in place, $1: the next save did not work"
        is new || fail "in place, $1: the next save did not leave exactly the new bytes"
        only_the_file || fail "in place, $1: left behind: $(ls -A "$work/f")"
    }
    in_place_calls=$calls,pwrite64,fallocate,ftruncate
    runs=0
    for old in old old_long; do
        # Injected failures: the save fails and says why, or (where the disk cannot reserve
        # space) goes on without. A file that shrinks is cut, and synced once more, at the end.
        while read -r call error when code leaves says; do
            [ "$old" = old ] && { [ "$call" = ftruncate ] || [ "$when" = 2 ]; } && continue
            what="$old, $call number $when failing with $error"
            out=$(in_place "$old" -o /dev/null -e trace="$call" \
                -e inject="$call:error=$error:when=$when")
            result=$?
            [ "$result" = "$code" ] || fail "in place, $what: exit code $result, expected $code"
            [[ $out == *"$says"* ]] || fail "in place, $what: the message does not say '$says': $out"
            case $leaves in
                old) is "$old" || fail "in place, $what: the old file was not kept byte for byte" ;;
                new) is new || fail "in place, $what: the file is not the new one" ;;
            esac
            check_after "$what"
        done <<'CASES'
fallocate ENOSPC 1 1 old ディスクがいっぱいです
fallocate EOPNOTSUPP 1 0 new
pwrite64 ENOSPC 1 1 old ディスクがいっぱいです
pwrite64 EIO 1 1 old ディスクの読み書きに失敗しました
fdatasync EIO 1 1 either ディスクの読み書きに失敗しました
ftruncate EIO 1 1 either ディスクの読み書きに失敗しました
fdatasync EIO 2 1 either ディスクの読み書きに失敗しました
CASES
        # A kill at each system call from the attempt to make a temporary file on (the calls
        # before it are those of every save, killed in part 4).
        in_place "$old" -o "$work/traces/trace" -e trace="$in_place_calls" >/dev/null
        is new || fail "in place, $old: a save without faults did not write the new file"
        from=$(grep -n -E 'revororer-[A-Za-z0-9]+\.tmp.* EACCES' "$work/traces/trace" | cut -d: -f1)
        [ -n "$from" ] || fail "in place, $old: the save did not try a temporary file first"
        for call in ${in_place_calls//,/ }; do
            count=$(grep -c -E "^[0-9]+ +$call\(" "$work/traces/trace")
            before=$(head -n $((${from:-1} - 1)) "$work/traces/trace" | grep -c -E "^[0-9]+ +$call\(")
            for ((n = before + 1; n <= count; n++)); do
                in_place "$old" -o /dev/null -e trace="$call" \
                    -e inject="$call:signal=KILL:when=$n" >/dev/null 2>&1
                runs=$((runs + 1))
                check_after "$old, killed at $call number $n"
            done 2>/dev/null # bash's word on each kill
        done
    done
    chmod 755 "$work/f"
    chmod 700 "$work"
    echo "5: in place: injected failures done, killed at each of $runs system calls"
fi

# ---- 6. A disk that ignores letter case ----
case_insensitive_disk() {
    [ "$(id -u)" = 0 ] || return 77
    command -v mkfs.exfat >/dev/null && command -v mount.exfat-fuse >/dev/null || return 77
    truncate -s 8M "$work/exfat.img"
    mkfs.exfat "$work/exfat.img" >/dev/null 2>&1 || return 77
    loop=$(losetup -f --show "$work/exfat.img" 2>/dev/null) || return 77
    mkdir "$work/ci"
    mount.exfat-fuse "$loop" "$work/ci" >/dev/null 2>&1 || return 77
    mounted=$work/ci
    cp "$work/old" "$work/ci/ASTRODATA.DAT"
    local out code
    out=$("$tool" save "$work/ci")
    code=$?
    [ "$code" = 0 ] || fail "ASTRODATA.DAT: not saved: $out"
    [[ $out == *「ASTRODATA.DAT」* ]] || fail "ASTRODATA.DAT: the message does not name it: $out"
    cmp -s "$work/ci/astrodata.dat.bak" "$work/old" || fail "ASTRODATA.DAT: not kept"
    # It was not read (its name is not astrodata.dat): only the tool's record 1 is saved.
    [ "$(head -c 10 "$work/ci/astrodata.dat")" = '2024,,,,,"' ] ||
        fail "ASTRODATA.DAT: the new file is not the tool's records"
    # The new file is spelled as written, so the next start reads it and keeps nothing more.
    [ "$(ls -A "$work/ci" | sort | tr '\n' ' ')" = "astrodata.dat astrodata.dat.bak " ] ||
        fail "ASTRODATA.DAT: the folder holds $(ls -A "$work/ci")"
    out=$("$tool" save "$work/ci") || fail "ASTRODATA.DAT: the next save failed: $out"
    [ -z "$out" ] || fail "ASTRODATA.DAT: the next save said: $out"
    umount "$work/ci" && mounted=""
    losetup -d "$loop" && loop=""
}
case_insensitive_disk
if [ $? = 77 ]; then
    echo "6: skipped: no exFAT disk could be made and mounted (root, exfatprogs, exfat-fuse)"
else
    echo "6: a disk that ignores letter case done"
fi

if ((failed)); then exit 1; fi
echo "PASSED"
