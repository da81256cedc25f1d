#!/usr/bin/env bash
# The Windows program as a user runs it, under Wine on a virtual X display (Xvfb) with a window
# manager (openbox): started in a program folder holding a known astrodata.dat, driven by mouse
# clicks and key strokes from xdotool, with a stand-in browser (Wine shows documents through the
# first xdg-open on PATH; this one only notes what it was asked to show).
#
# usage: run_program_wine.sh PROGRAM.exe TEST_FOLDER MODE
#   TEST_FOLDER  this folder: records.dat (the record file the program starts with) and
#                expected/ (what the Linux program writes for the same clicks)
#   MODE  readings      record 1's reading, then 相性診断 of records 2 and 5 and its reading:
#                       the documents and the rewritten astrodata.dat are the bytes of
#                       expected/; then the window's close box ends the program
#         keep-chart    after a compatibility reading, Ctrl+S and Return in the file dialog
#                       save the wheel as a PNG of the window's size under the reading's name;
#                       Ctrl+S, a name ending in .svg and Return save it as an SVG
#         second-start  a second start on the folder of a running program shows a message,
#                       and ends when it is dismissed; the first goes on, and its close box
#                       ends it
#         close-save    a year typed into record 5 is saved when the close box is clicked; a
#                       start and a close without an edit leave astrodata.dat as it was; a
#                       save that fails at the close (a folder in its place) asks, いいえ
#                       (Return) keeps the window and はい (Y) closes it
# Environment: WINEPREFIX (scripts/wine-run's prefix otherwise); REVO_SCREENSHOTS=FOLDER keeps
# screenshots of the start screen and of the compatibility wheel there.
# Exit code 77 (skipped) when Wine, xvfb-run, xauth, xdotool or openbox is missing.
set -euo pipefail

program=$(realpath "$1")
here=$(realpath "$2")
mode=$3
root=$(realpath "$here/../..")

skip() {
    echo "SKIPPED: $*"
    exit 77
}
command -v wine >/dev/null 2>&1 || skip "wine is not installed (Debian: wine, wine64)"
for tool in xvfb-run xauth xdotool openbox xprop xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian: xvfb, xauth, xdotool, openbox, x11-utils)"
done

if [ -z "${REVO_E2E_DISPLAY_STARTED:-}" ]; then
    export REVO_E2E_DISPLAY_STARTED=1
    # Each mode looks for a free display from a number of its own (an X server still shutting
    # down after the previous case would take the socket of a new one under its number).
    case "$mode" in
        readings) first=560 ;;
        second-start) first=570 ;;
        keep-chart) first=574 ;;
        settings) first=576 ;;
        close-save) first=582 ;;
        *) first=578 ;;
    esac
    # Two builds tested side by side on one machine keep apart with REVO_DISPLAY_SHIFT.
    first=$((first + ${REVO_DISPLAY_SHIFT:-0}))
    exec xvfb-run -n "$first" -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

fail() {
    echo "FAILED: $*"
    # What the screen showed then.
    if [ -n "${REVO_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
        mkdir -p "$REVO_SCREENSHOTS"
        import -window root "$REVO_SCREENSHOTS/failed-$mode.png" 2>/dev/null || true
    fi
    exit 1
}
. "$(dirname "$(realpath "$0")")/on_display.sh"

dir=$(mktemp -d /tmp/revo-wine-e2e-XXXXXX)
folder="$dir/folder"
mkdir -p "$folder" "$dir/bin"
pid="" second_pid="" wm_pid=""
cleanup() {
    local rc=$?
    for p in "$second_pid" "$pid"; do
        if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill -9 "$p" 2>/dev/null || true; fi
    done
    # The Wine server of this prefix ends by itself a few seconds after its last program.
    if [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; then kill "$wm_pid" 2>/dev/null || true; fi
    if [ $rc -ne 0 ] && [ $rc -ne 77 ]; then
        echo "--- program folder $folder:"
        ls -la "$folder" || true
        echo "--- program output:"
        cat "$dir/program.log" 2>/dev/null || true
        echo "--- browser calls:"
        cat "$dir/browser.log" 2>/dev/null || true
    else
        rm -rf "$dir"
    fi
    exit $rc
}
trap cleanup EXIT

# The stand-in browser: like a real one it takes its time; the program must not wait for it.
cat >"$dir/bin/xdg-open" <<EOB
#!/bin/sh
printf '%s\n' "\$*" >>"$dir/browser.log"
exec sleep 15
EOB
chmod +x "$dir/bin/xdg-open"
cp "$here/records.dat" "$folder/astrodata.dat"

# A prefix made without Wine's HTML engine (scripts/wine-run) has no program for .htm files,
# which every Windows system has: the system's classes send them to Wine's browser, which runs
# the first xdg-open on PATH.
"$root/scripts/wine-run" reg add 'HKLM\Software\Classes\.htm' /ve /d htmlfile /f >/dev/null 2>&1 ||
    fail "the prefix's .htm files could not be given a browser"

start_window_manager "$dir/wm.log"

# Starts the program in the program folder (a double-click starts it in its own folder); its
# exit code lands in the file named by $1, its process id in started_pid.
start_program() {
    local code=$1
    (
        cd "$folder"
        PATH="$dir/bin:$PATH" "$root/scripts/wine-run" "$program" >>"$dir/program.log" 2>&1 &
        echo $! >"$code.pid"
        set +e
        wait $!
        echo $? >"$code"
    ) >/dev/null 2>&1 &
    wait_for 10 test -s "$code.pid" || fail "the program did not start"
    started_pid=$(cat "$code.pid")
}
ended() { test -s "$dir/exit_code"; }

# The program's main window: visible, named by the caption.
main_window() { xdotool search --onlyvisible --name '^Revororer' 2>/dev/null | head -n 1 | grep .; }
main_window_or_end() { ended || main_window >/dev/null; }
# window_place WINDOW: "X Y WIDTH HEIGHT" of the window on the screen. (xdotool counts the
# frame of a reparenting window manager twice.)
window_place() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
find_main_window() {
    wait_for 90 main_window_or_end || fail "no main window within 90 s"
    ended && fail "the program ended by itself"
    wid=$(main_window)
    # The window manager puts the window in place before it is mapped for good.
    sleep 1
    read -r WX WY WW WH < <(window_place "$wid")
    echo "main window $wid at $WX,$WY, ${WW}x${WH}"
}

# click LEFT TOP WIDTH HEIGHT: the middle of a control placed in twips of the client area.
click() {
    xdotool mousemove $((WX + ($1 + $3 / 2) / 15)) $((WY + ($2 + $4 / 2) / 15)) click 1
    sleep 0.2
}
type_into() {
    xdotool mousemove $((WX + ($1 + 150) / 15)) $((WY + ($2 + $4 / 2) / 15)) click 1
    xdotool key ctrl+a
    xdotool type --delay 30 "$5"
    sleep 0.2
}
record_button() { click 0 $((240 + 240 * $1)) 495 255; }
report_button() { click 0 2400 1575 375; }
compatibility_button() { click 0 2040 975 255; }
first_partner() { type_into 1080 2040 615 300 "$1"; }
second_partner() { type_into 1800 2040 615 300 "$1"; }

screenshot() {
    [ -n "${REVO_SCREENSHOTS:-}" ] || return 0
    command -v import >/dev/null 2>&1 || return 0
    mkdir -p "$REVO_SCREENSHOTS"
    import -window root -crop "${WW}x${WH}+${WX}+${WY}" "$REVO_SCREENSHOTS/$1.png"
}

browser_calls() { if [ -f "$dir/browser.log" ]; then wc -l <"$dir/browser.log"; else echo 0; fi; }
calls_at_least() { [ "$(browser_calls)" -ge "$1" ]; }
# The file is there with the expected bytes.
same_file() { cmp -s "$folder/$1" "$here/expected/$1"; }
check_file() {
    if ! wait_for 20 same_file "$1"; then
        if [ -f "$folder/$1" ]; then cmp "$folder/$1" "$here/expected/$1" || true; fi
        fail "$1 does not hold what the Linux program writes"
    fi
}

# A window of the program other than the main one: a message box.
message_of() { xdotool search --onlyvisible --name '^Revororer' 2>/dev/null | grep -v -x "$1" | head -n 1 | grep .; }
# dismiss BOX: Return on the message box, which then goes.
dismiss() {
    xdotool windowactivate --sync "$1" key Return 2>/dev/null || xdotool windowfocus "$1" key Return
    box_gone() { ! xdotool search --onlyvisible --name '^Revororer' 2>/dev/null | grep -q -x "$1"; }
    wait_for 20 box_gone "$1" || fail "the message did not go away on Return"
}
# browser_shown N NAME: the N-th browser call asked for the document NAME of the folder (as the
# URL Wine's browser gives xdg-open), and no message came up instead.
browser_shown() {
    local limit=$(($(now_ms) + 20000)) box url
    until calls_at_least "$1"; do
        if box=$(message_of "$wid"); then
            fail "reading $1: a message instead of the browser (window $box)"
        fi
        (($(now_ms) < limit)) || fail "reading $1: no browser call within 20 s"
        sleep 0.1
    done
    url=$(sed -n "$1p" "$dir/browser.log")
    url=$(printf '%b' "${url//%/\\x}")
    [ "$url" = "file://$folder/$2" ] || fail "reading $1: the browser was asked for '$url'"
    echo "reading $1: $2 written and shown"
}

# The close box of the window manager's frame: at the right end of the title bar.
close_box() {
    local extents left right top
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top _ <<<"$extents"
    [ -n "$top" ] && ((top > 0)) || fail "the window has no frame: $extents"
    local x y w h
    read -r x y w h < <(window_place "$1")
    echo $((x + w + right - top / 2 - 2)) $((y - top / 2))
}
check_close_box_ends_it() {
    local t0 at
    at=$(close_box "$wid") || fail "the window has no frame with a close box"
    t0=$(now_ms)
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
    wait_for 15 ended || fail "the program did not end within 15 s of a click on the close box"
    echo "ended $(($(now_ms) - t0)) ms after the close box, exit code $(cat "$dir/exit_code")"
    [ "$(cat "$dir/exit_code")" = 0 ] || fail "exit code $(cat "$dir/exit_code")"
}

start_program "$dir/exit_code"
pid=$started_pid
find_main_window
case "$mode" in
readings)
    screenshot start-screen
    # The start screen twinkles for five seconds; the clicks come after it.
    sleep 6
    record_button 1
    report_button
    hanako_doc=$(printf '\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2.htm')
    check_file "$hanako_doc"
    browser_shown 1 "$hanako_doc"
    first_partner 2
    second_partner 5
    compatibility_button
    report_button
    pair_doc=$(printf '\xe5\xa4\xaa\xe9\x83\x8e\xe3\x81\xa8\xe4\xbd\x90\xe8\x97\xa4,\xe9\x88\xb4\xe6\x9c\xa8\xe3\x81\xa8\xe3\x81\xae\xe7\x9b\xb8\xe6\x80\xa7.htm')
    check_file "$pair_doc"
    browser_shown 2 "$pair_doc"
    check_file astrodata.dat
    # Nothing else was written beside them but the folder's lock, while the program runs.
    listing=$(ls -A "$folder" | grep -v -x -F .revororer.lock | LC_ALL=C sort)
    [ "$listing" = "$(ls -A "$here/expected" | LC_ALL=C sort)" ] ||
        fail "the folder holds more: $listing"
    sleep 1
    screenshot compatibility-wheel
    check_close_box_ends_it
    ;;
keep-chart)
    sleep 6
    first_partner 2
    second_partner 5
    compatibility_button
    report_button
    wait_for 60 calls_at_least 1 || fail "no browser call within 60 s"
    chart=$(printf '\xe5\xa4\xaa\xe9\x83\x8e\xe3\x81\xa8\xe4\xbd\x90\xe8\x97\xa4,\xe9\x88\xb4\xe6\x9c\xa8\xe3\x81\xa8\xe3\x81\xae\xe7\x9b\xb8\xe6\x80\xa7')
    # save_as [NAME]: Ctrl+S on the window, then in the file dialog the name typed over the one
    # proposed (none: the proposed one), and Return.
    save_as() {
        local dialog
        xdotool windowactivate --sync "$wid" key ctrl+s 2>/dev/null || xdotool key ctrl+s
        # The file dialog: another window of the program, titled 図を保存.
        dialog_of() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v -x "$wid" | head -n 1 | grep .; }
        wait_for 30 dialog_of >/dev/null || fail "no file dialog on Ctrl+S"
        dialog=$(dialog_of)
        sleep 1
        xdotool windowactivate --sync "$dialog" 2>/dev/null || true
        if [ -n "${1:-}" ]; then
            xdotool key ctrl+a
            xdotool type --delay 30 "$1"
        fi
        xdotool key Return
        gone() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -q -x "$dialog"; }
        wait_for 20 gone || fail "the file dialog did not close"
    }
    save_as
    png="$folder/$chart.png"
    wait_for 20 test -s "$png" || fail "no $chart.png after Return in the file dialog"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$chart.png is no PNG"
    size=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
    read -r w1 w2 w3 w4 h1 h2 h3 h4 <<<"$size"
    ((w1 * 16777216 + w2 * 65536 + w3 * 256 + w4 == WW && h1 * 16777216 + h2 * 65536 + h3 * 256 + h4 == WH)) ||
        fail "$chart.png is not of the window's size ${WW}x${WH}: $size"
    save_as wheel.svg
    svg="$folder/wheel.svg"
    wait_for 20 test -s "$svg" || fail "no wheel.svg"
    grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "wheel.svg is no SVG"
    grep -q "<title>$chart</title>" "$svg" || fail "wheel.svg is not titled $chart"
    [ "$(grep -c '<circle ' "$svg")" -gt 100 ] || fail "wheel.svg holds no dots"
    if [ -n "${REVO_SCREENSHOTS:-}" ]; then cp "$png" "$svg" "$REVO_SCREENSHOTS/"; fi
    echo "saved $chart.png (${WW}x${WH}) and wheel.svg"
    check_close_box_ends_it
    ;;
settings)
    sleep 6
    # The settings dialog: another window of the program, titled 設定.
    dialog_of() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v -x "$wid" | head -n 1 | grep .; }
    # settings_with KEY...: Ctrl+, on the window, then the keys in the dialog, which then goes.
    settings_with() {
        local dialog
        xdotool windowactivate --sync "$wid" key ctrl+comma 2>/dev/null || xdotool key ctrl+comma
        wait_for 30 dialog_of >/dev/null || fail "no settings dialog on Ctrl+,"
        dialog=$(dialog_of)
        xdotool windowactivate --sync "$dialog" 2>/dev/null || true
        sleep 0.5
        screenshot settings-dialog
        xdotool key --delay 200 "$@"
        gone() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -q -x "$dialog"; }
        wait_for 20 gone || fail "the settings dialog did not go away on $*"
    }
    before=$(ls -A "$folder" | LC_ALL=C sort)
    settings_with Escape
    [ "$(ls -A "$folder" | LC_ALL=C sort)" = "$before" ] || fail "Escape in the settings wrote into the folder"
    # From English, the default, the arrow key chooses 日本語; Return is OK.
    settings_with Left Return
    printf '1.570796326795,0,20,0,9,0\r\n' >"$dir/expected-settings"
    settings_written() { cmp -s "$folder/rovovira.dat" "$dir/expected-settings"; }
    if ! wait_for 20 settings_written; then
        if [ -f "$folder/rovovira.dat" ]; then od -c "$folder/rovovira.dat" | head -n 3; fi
        fail "rovovira.dat does not hold the Japanese names and the default zone"
    fi
    [ ! -e "$folder/rovovira.dat.bak" ] || fail "a first rovovira.dat left a .bak"
    message_of "$wid" >/dev/null && fail "a message came up after OK"
    echo "rovovira.dat written by OK, nothing by Escape"
    check_close_box_ends_it
    ;;
second-start)
    before=$(ls -A "$folder" | LC_ALL=C sort)
    second_code="$dir/second_exit_code"
    start_program "$second_code"
    second_pid=$started_pid
    wait_for 60 message_of "$wid" >/dev/null || fail "no message from the second program"
    box=$(message_of "$wid")
    echo "the second program's message: $(window_place "$box")"
    dismiss "$box"
    wait_for 20 test -s "$second_code" || fail "the second program did not end after its message"
    [ "$(cat "$second_code")" != 0 ] || fail "the second program ended with exit code 0"
    [ "$(ls -A "$folder" | LC_ALL=C sort)" = "$before" ] || fail "the second program changed the folder"
    second_pid=""
    ended && fail "the first program ended"
    check_close_box_ends_it
    ;;
close-save)
    # record 5 with the year 1970, and record 6's empty fields as a save writes them.
    typed_records() {
        sed -n 1,4p "$here/records.dat"
        sed -n 5p "$here/records.dat" | sed 's/^1962,/1970,/'
        printf '0,0,0,0,0,""\r\n'
    }
    typed_records >"$dir/expected"
    # Typed, then closed: the records are saved as a reading saves them.
    type_into 1560 1440 615 270 1970
    check_close_box_ends_it
    cmp -s "$folder/astrodata.dat" "$dir/expected" || fail "the close did not save the typed year"
    echo "the typed record saved at the close"
    restart() {
        rm -f "$dir/exit_code" "$dir/exit_code.pid"
        start_program "$dir/exit_code"
        pid=$started_pid
        find_main_window
    }
    # Started and closed without an edit: the file is not touched.
    kept=$(stat -c '%i %y %s' "$folder/astrodata.dat")
    restart
    check_close_box_ends_it
    [ "$(stat -c '%i %y %s' "$folder/astrodata.dat")" = "$kept" ] ||
        fail "a close without an edit rewrote the record file"
    echo "a close without an edit left the record file as it was"
    # The save fails (a folder in the record file's place): the question; いいえ (the default,
    # Return) keeps the window, はい (Y) closes it.
    restart
    type_into 1560 1440 615 270 1980
    mv "$folder/astrodata.dat" "$dir/astrodata.kept"
    mkdir "$folder/astrodata.dat"
    answer_question() {
        local at box
        at=$(close_box "$wid")
        # shellcheck disable=SC2086
        xdotool mousemove $at click 1
        wait_for 30 message_of "$wid" >/dev/null || fail "no question after the failed save"
        box=$(message_of "$wid")
        xdotool windowactivate --sync "$box" key "$1" 2>/dev/null || xdotool windowfocus "$box" key "$1"
        box_gone() { ! xdotool search --onlyvisible --name '^Revororer' 2>/dev/null | grep -q -x "$1"; }
        wait_for 20 box_gone "$box" || fail "the question did not go away on $1"
    }
    answer_question Return
    ended && fail "いいえ ended the program"
    # The window is still there: the next click on the close box asks again.
    answer_question y
    wait_for 15 ended || fail "はい did not end the program"
    [ "$(cat "$dir/exit_code")" = 0 ] || fail "exit code $(cat "$dir/exit_code")"
    [ -d "$folder/astrodata.dat" ] || fail "the folder in the record file's place was replaced"
    cmp -s "$dir/astrodata.kept" "$dir/expected" || fail "the record file changed"
    echo "a failed save at the close asked, いいえ kept the window and はい closed it"
    ;;
*) fail "unknown mode $mode" ;;
esac
echo "PASSED: $mode"
