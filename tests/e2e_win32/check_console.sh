#!/usr/bin/env bash
# The Windows program's command-line texts where a command prompt's output goes: with its output
# redirected to a file, --help and --version write their text there in UTF-8 with CR LF and end
# with exit status 0, in the display language (Japanese for a Japanese user); an unknown option
# writes its one line to the error output and ends with exit status 2. No window opens.
#   check_console.sh SOURCE_ROOT PROGRAM.exe
set -euo pipefail
root=$(realpath "$1") program=$(realpath "$2")
fail() {
    echo "FAILED: $*"
    exit 1
}
command -v wine >/dev/null 2>&1 || { echo "SKIPPED: wine is not installed (Debian: wine, wine64)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset LC_ALL LC_MESSAGES LC_CTYPE
# run NAME ARGS...: the program's exit status in NAME.status, its outputs in NAME.out and NAME.err.
run() {
    local name=$1
    shift
    set +e
    "$root/scripts/wine-run" "$program" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
    echo $? >"$work/$name.status"
    set -e
}
crlf_only() { python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(not (d and d.count(b"\n") == d.count(b"\r\n")))' "$1"; }

LANG=C.UTF-8 run help --help
[ "$(cat "$work/help.status")" = 0 ] || fail "--help ended with $(cat "$work/help.status")"
head -n 1 "$work/help.out" | grep -q -x -F $'Usage: revororer.exe [FOLDER]\r' || fail "--help wrote: $(head -n 3 "$work/help.out")"
grep -q -F -- '--data-folder    the user'"'"'s data folder, %APPDATA%\Revororer' "$work/help.out" ||
    fail "--help has not its columns"
crlf_only "$work/help.out" || fail "--help's lines do not end in CR LF"
[ ! -s "$work/help.err" ] || fail "--help wrote to the error output: $(cat "$work/help.err")"

LANG=C.UTF-8 run version --version
[ "$(cat "$work/version.status")" = 0 ] || fail "--version ended with $(cat "$work/version.status")"
grep -q '^revororer (Revororer♪) ' "$work/version.out" || fail "--version wrote: $(cat "$work/version.out")"

LANG=C.UTF-8 run bogus --bogus
[ "$(cat "$work/bogus.status")" = 2 ] || fail "an unknown option ended with $(cat "$work/bogus.status")"
[ ! -s "$work/bogus.out" ] || fail "an unknown option wrote to the output"
grep -q -F 'revororer: unknown option --bogus' "$work/bogus.err" || fail "an unknown option said: $(cat "$work/bogus.err")"

# A Japanese user (the locale made for this test alone when the system has none).
if ! locale -a 2>/dev/null | grep -q -i '^ja_JP\.utf-\?8$'; then
    if command -v localedef >/dev/null 2>&1 && [ -f /usr/share/i18n/locales/ja_JP ] &&
        mkdir -p "$work/locale" && localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1; then
        export LOCPATH="$work/locale"
    else
        echo "PASSED (no Japanese locale to check the Japanese help with)"
        exit 0
    fi
fi
LANG=ja_JP.UTF-8 run japanese --help
head -n 1 "$work/japanese.out" | grep -q -x -F $'使い方: revororer.exe [フォルダー]\r' ||
    fail "--help of a Japanese user wrote: $(head -n 3 "$work/japanese.out")"
crlf_only "$work/japanese.out" || fail "the Japanese help's lines do not end in CR LF"
echo "PASSED"
