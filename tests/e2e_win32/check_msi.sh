#!/usr/bin/env bash
# The Windows installer as scripts/windows-msi makes it, installed under Wine as a user installs
# it: the same bytes when made again later; the Japanese names in its tables; `msiexec /i /qn`
# puts the program into %LOCALAPPDATA%\Programs\Revororer, the Start menu entry 「Revororer♪」
# (revororer.exe --data-folder) and the entry of Apps & features, with the Japanese names, in
# place; the program started through that entry, by a Japanese user, makes %APPDATA%\Revororer
# with six empty records and the settings of the Japanese names, and shows its window, which
# Alt+F4 closes; `msiexec /x /qn` removes the program, its folder and the Start menu entry and
# leaves the records.
#   check_msi.sh SOURCE_ROOT BUILD_DIR
# The installs go into a Wine prefix of their own, BUILD_DIR/wine-msi (made on first use).
# Exit code 77 (skipped) when wixl, msitools, Wine, xvfb-run, xauth, xdotool or openbox is missing.
set -euo pipefail
root=$(realpath "$1") build=$(realpath "$2")
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    exit 1
}
for tool in wixl msibuild msiinfo python3 wine xvfb-run xauth xdotool xprop openbox; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian: wixl, msitools, python3, wine, xvfb, xauth, xdotool, x11-utils, openbox)"
done
exe="$build/src/app_win32/revororer.exe"
[ -f "$exe" ] || fail "$exe is missing"

if [ -z "${REVO_E2E_DISPLAY_STARTED:-}" ]; then
    export REVO_E2E_DISPLAY_STARTED=1
    exec xvfb-run -n $((590 + ${REVO_DISPLAY_SHIFT:-0})) -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        bash "$0" "$@"
fi

. "$(dirname "$(realpath "$0")")/on_display.sh"

work=$(mktemp -d)
pid="" wm_pid=""
cleanup() {
    local rc=$?
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
    if [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; then kill "$wm_pid" 2>/dev/null || true; fi
    if [ $rc -ne 0 ] && [ -f "$work/program.log" ]; then
        echo "--- program output:"
        cat "$work/program.log"
    fi
    rm -rf "$work"
    exit $rc
}
trap cleanup EXIT

# ---- the package: made twice from a build folder of its own, the same bytes ----
mkdir -p "$work/a/src/app_win32" "$work/b/src/app_win32"
cp "$exe" "$work/a/src/app_win32/"
cp "$exe" "$work/b/src/app_win32/"
"$root/scripts/windows-msi" "$work/a" >/dev/null || fail "scripts/windows-msi failed"
sleep 1.1
touch "$work/b/src/app_win32/revororer.exe"
"$root/scripts/windows-msi" "$work/b" >/dev/null || fail "scripts/windows-msi failed the second time"
msi=$(ls "$work/a"/revororer-*-x64.msi)
cmp "$msi" "$work/b/$(basename "$msi")" || fail "the package made again differs"

# Its tables as Windows Installer reads them: the names in Japanese, kept as code page 932.
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' -v p="$1" '$1 == p { print $2 }'; }
[ "$(property ProductName)" = "Revororer♪" ] || fail "the product's name is $(property ProductName)"
[ "$(property Manufacturer)" = "Revororer 開発者" ] || fail "the maker's name is $(property Manufacturer)"
product=$(property ProductCode)
msiinfo export "$msi" Shortcut | grep -q -F "Revororer♪	StartMenuEntry	[INSTALLDIR]revororer.exe	--data-folder" ||
    fail "the Start menu entry is not 「Revororer♪」 starting revororer.exe --data-folder"
python3 - "$msi" <<'PY' || fail "the names are not stored in code page 932"
import sys
data = open(sys.argv[1], "rb").read()
for text in ("Revororer♪", "Revororer 開発者", "星占いのプログラム", "お読みください.txt"):
    assert text.encode("cp932") in data, text
PY
msiinfo suminfo "$msi" | grep -q "^Template: x64;1041$" || fail "the package is not for x64 in Japanese"
echo "package: $(basename "$msi"), made twice alike"

# ---- under Wine, in a prefix of its own ----
export WINEPREFIX="$build/wine-msi" WINEDEBUG=-all
# A Japanese user: Wine takes the display language from the locale, which is made here for this
# test alone (LOCPATH) when the system has none; without the locale sources (Debian: locales) the
# user speaks English, and the first start writes no settings.
unset LC_ALL LC_MESSAGES LC_CTYPE
japanese=false
if locale -a 2>/dev/null | grep -q -i '^ja_JP\.utf-\?8$'; then
    japanese=true
elif command -v localedef >/dev/null 2>&1 && [ -f /usr/share/i18n/locales/ja_JP ] && mkdir -p "$work/locale" &&
    localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1; then
    export LOCPATH="$work/locale"
    japanese=true
fi
if $japanese; then export LANG=ja_JP.UTF-8; else export LANG=C.UTF-8; fi
wine_run() { "$root/scripts/wine-run" "$@"; }
wine_run cmd /c exit 0 >/dev/null 2>&1 || fail "no Wine prefix at $WINEPREFIX"
user_folder=$(ls -d "$WINEPREFIX/drive_c/users"/*/ | grep -v -e /Public/ -e /public/ | head -n 1)
user_folder=${user_folder%/}
programs="$user_folder/AppData/Local/Programs/Revororer"
entry="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Revororer♪.lnk"
data="$user_folder/AppData/Roaming/Revororer"
# What an earlier run left: its install and the data folder it made.
wine_run msiexec /x "$product" /qn >/dev/null 2>&1 || true
rm -rf "$data"
[ ! -e "$programs" ] || fail "$programs is there before the install"

windows_msi=$(winepath -w "$msi")
wine_run msiexec /i "$windows_msi" /qn >"$work/install.log" 2>&1 || fail "msiexec /i failed: $(cat "$work/install.log")"
for file in revororer.exe お読みください.txt LICENSE.txt; do
    [ -f "$programs/$file" ] || fail "the install put no $file into $programs"
done
cmp -s "$programs/revororer.exe" "$exe" || fail "the installed program is not the built one"
[ -f "$entry" ] || fail "the install made no Start menu entry Revororer♪"
# The entry of Apps & features, as the registry holds it (a per-user product's lies under HKCU
# on Windows; Wine keeps it under HKLM).
entry_of_apps() {
    local key
    for key in HKCU HKLM; do
        rm -f "$work/entry.reg"
        wine_run reg export "$key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product" \
            "$(winepath -w "$work/entry.reg")" /y >/dev/null 2>&1 || continue
        iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r'
        return 0
    done
    return 1
}
entry_of_apps >"$work/entry.txt" || fail "Apps & features has no entry for $product"
grep -q -x -F '"DisplayName"="Revororer♪"' "$work/entry.txt" ||
    fail "the entry in Apps & features is not named Revororer♪: $(cat "$work/entry.txt")"
grep -q -x -F '"Publisher"="Revororer 開発者"' "$work/entry.txt" ||
    fail "the entry in Apps & features does not name the maker Revororer 開発者"
echo "installed: $programs, the Start menu entry and the entry of Apps & features"

# ---- the program through the Start menu entry ----
start_window_manager "$work/wm.log"
(
    cd "$work"
    wine_run start /wait "$(winepath -w "$entry")" >>"$work/program.log" 2>&1
    echo $? >"$work/exit_code"
) &
pid=$!
main_window() { xdotool search --onlyvisible --name '^Revororer' 2>/dev/null | head -n 1 | grep .; }
wait_for 90 main_window >/dev/null || fail "no window within 90 s of the start from the Start menu entry"
wid=$(main_window)
printf ',,,,,""\r\n%.0s' 1 2 3 4 5 6 >"$work/records"
printf '1.570796326795,0,20,0,9,0\r\n' >"$work/settings"
made() { cmp -s "$data/astrodata.dat" "$work/records"; }
wait_for 30 made || fail "the first start made no data folder $data with six empty records"
if $japanese; then
    japanese_names() { cmp -s "$data/rovovira.dat" "$work/settings"; }
    wait_for 30 japanese_names || fail "the first start of a Japanese user wrote not the settings of the Japanese names"
else
    [ ! -e "$data/rovovira.dat" ] || fail "the first start of an English-speaking user wrote settings"
fi
echo "started: window $wid, $data made ($LANG)"
sleep 1
xdotool windowactivate --sync "$wid" key alt+F4 2>/dev/null || xdotool windowfocus "$wid" key alt+F4
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 30 ended || fail "the program did not end on Alt+F4"
pid=""

# ---- the uninstall: the program and its entries go, the records stay ----
wine_run msiexec /x "$windows_msi" /qn >"$work/uninstall.log" 2>&1 || fail "msiexec /x failed: $(cat "$work/uninstall.log")"
[ ! -e "$programs" ] || fail "the uninstall left $programs: $(ls -A "$programs")"
[ ! -e "$entry" ] || fail "the uninstall left the Start menu entry"
if entry_of_apps >/dev/null; then fail "the uninstall left the entry of Apps & features"; fi
cmp -s "$data/astrodata.dat" "$work/records" || fail "the uninstall touched the records in $data"
if $japanese; then [ -f "$data/rovovira.dat" ] || fail "the uninstall removed the settings in $data"; fi
echo "uninstalled: the program and its entries are gone, $data/astrodata.dat stays"
rm -rf "$data"
echo "PASSED: $(basename "$msi")"
