#!/usr/bin/env bash
# The Windows zip as scripts/windows-zip makes it: one folder Revororer/ with its five files, the
# read-me in UTF-8 with a byte order mark and the read-me and licence in CR LF, the record file of
# six empty records, the settings of the Japanese names as the settings dialog writes them, the
# Japanese name marked as UTF-8, and the same bytes when it is made again later.
#   check_zip.sh SOURCE_ROOT BUILD_DIR
set -euo pipefail
root=$1 build=$2
fail() {
    echo "FAILED: $*"
    exit 1
}
command -v python3 >/dev/null 2>&1 || { echo "SKIPPED: python3 is not installed"; exit 77; }
[ -f "$root/data/astrodata.dat" ] ||
    { echo "SKIPPED: data/astrodata.dat (the zip's record file) is not in this tree yet"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A build folder of its own, with the built program in it.
mkdir -p "$work/a/src/app_win32" "$work/b/src/app_win32"
cp "$build/src/app_win32/revororer.exe" "$work/a/src/app_win32/"
cp "$build/src/app_win32/revororer.exe" "$work/b/src/app_win32/"
"$root/scripts/windows-zip" "$work/a" >/dev/null
sleep 1.1
touch "$work/b/src/app_win32/revororer.exe"
"$root/scripts/windows-zip" "$work/b" >/dev/null
zip=$(ls "$work/a"/revororer-*-win64.zip)
cmp "$zip" "$work/b/$(basename "$zip")" || fail "the zip made again differs"
python3 - "$zip" "$root/data/astrodata.dat" "$build/src/app_win32/revororer.exe" <<'PY' || fail "the zip's entries"
import sys, zipfile
zip_path, records, exe = sys.argv[1:]
z = zipfile.ZipFile(zip_path)
names = [i.filename for i in z.infolist()]
d = "Revororer/"
assert names == [d] + [d + n for n in ["LICENSE", "astrodata.dat", "revororer.exe", "rovovira.dat",
                                       "お読みください.txt"]], names
assert z.getinfo(d).is_dir(), "Revororer/ is no folder"
readme = z.getinfo(d + "お読みください.txt")
assert readme.flag_bits & 0x800, "the read-me's name is not marked as UTF-8"
text = z.read(readme)
assert text.startswith(b"\xef\xbb\xbf"), "the read-me has no byte order mark"
for name in ("お読みください.txt", "LICENSE"):
    data = z.read(d + name)
    assert data.count(b"\n") == data.count(b"\r\n") > 0, name + " is not in CR LF"
text.decode("utf-8")
assert z.read(d + "astrodata.dat") == open(records, "rb").read(), "astrodata.dat"
assert z.read(d + "astrodata.dat") == b',,,,,""\r\n' * 6, "astrodata.dat is not six empty records"
assert z.read(d + "rovovira.dat") == b"1.570796326795,0,20,0,9,0\r\n", "rovovira.dat"
assert z.read(d + "revororer.exe") == open(exe, "rb").read(), "revororer.exe"
PY
echo "PASSED: $(basename "$zip")"
