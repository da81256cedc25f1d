#!/usr/bin/env bash
# Revororer♪ as a user runs it: the built program on a virtual X display (Xvfb), started in a
# fresh program folder, driven by mouse clicks and key strokes from xdotool, with a stand-in
# browser (an xdg-open on PATH that only notes what it was asked to show).
#
# usage: run_program.sh PROGRAM XTOOL MODE
#   PROGRAM  the built revororer
#   XTOOL    revo_x_tool: sends a window the close request of a window manager's close box
#            (WM_DELETE_WINDOW), counts the pixels of a colour on the screen, reads a window's
#            frame, asks the window manager to maximise it and puts characters on keys;
#            empty when it could not be built,
#            then the window is killed and the screen is not looked at
#   MODE     readings     three readings (single, single after an edit, compatibility) after
#                         the start screen, checking the documents, the browser calls and the
#                         rewritten record file
#            refused-request  相性診断 for records 3 and 4, then 相性診断 again with a first
#                         partner that is no number: its message, dismissed with Return, and the
#                         reading of record 1 after it is record 1's, not the earlier pair's
#            close        the window closed during the start screen: the process ends at once
#            close-save   under a window manager (openbox): a label and a year typed into
#                         record 5 are saved when the close box is clicked; a start and a
#                         close without an edit leave the record file as it was (its bytes, its
#                         inode and its modification time); a save that fails at the close (a
#                         folder in the record file's place) asks, いいえ (Return) keeps the
#                         window and はい (Y) closes it
#            first-start  no record file: the message is dismissed with Return, a reading
#                         during the start screen writes the document and a new record file
#            no-browser   no browser to be found: the reading tells so in a message, dismissed
#                         with Return, and still writes the document and saves the records
#            broken-browser  an xdg-open that is there but does not start, then one that runs
#                         but finds no browser (it ends with status 4): each reading tells so in
#                         the message of a missing browser, after the reading, dismissed with
#                         Return; then one that lives as long as a browser: nothing is said, the
#                         program reaps it when it ends (no zombie), and one still running when
#                         the program ends runs on
#            menu         started as the menu entry's Exec line says, from another folder: the
#                         first start makes the user's data folder with a record file of six
#                         empty records, shows them without a message and keeps the record file
#                         and the document there, and フォルダーを開く shows that folder; the next
#                         start reads the record file from there
#            settings     started as the menu entry does, with a fresh data folder under a
#                         Japanese locale (LANG=ja_JP.UTF-8): the first start writes rovovira.dat
#                         with the Japanese names beside the six empty records, the first reading
#                         has them in its document and its saved chart, whose save dialog has
#                         Qt's Japanese buttons; 設定… (Ctrl+,) with English and OK rewrites
#                         rovovira.dat, and the next reading has the English names
#            folder       started as `revororer FOLDER` from another folder: the record file of
#                         FOLDER is read and the document written there
#            window-manager  under a real window manager (openbox) on a screen of 1366 x 768: the
#                         frame and its close box lie on the screen, maximised and restored (its
#                         bottom edge too), the wheel is whole after the window is restored,
#                         shrunk and maximised again, and the close box ends the program
#            screen-reader  the controls' Japanese names, read from the accessibility tree
#                         (AT-SPI) as a screen reader reads them, and the drawing's name and
#                         description: the start screen's words, then after a reading its
#                         wheel's caption and ten bodies
#            keep-chart   after a reading, Ctrl+S and Return in the file dialog save the wheel
#                         as a PNG of the window's size under the reading's name; 印刷… from
#                         the drawing's right-click menu and Return in the print dialog print
#                         it to a PDF file of that name in the program folder; フォルダーを開く
#                         from that menu shows the program folder through xdg-open
#            second-window  a second start on the folder of a running program says so and
#                         ends; after the first has ended, a folder in the lock file's place
#                         is named in the message of the next start, which ends too
#            odd-folder-name  started inside a folder whose name is not UTF-8 (a byte 0xFF): the
#                         lock, the documents, the record file and the browser's URL (%FF) keep
#                         its bytes, and a second start on it is refused
#            no-folder-lock  the first start cannot make the lock file in its folder (a folder
#                         that cannot be written): once the folder can be written again, a
#                         second start under another name of the folder is still refused
# Every mode runs with a home folder of its own (HOME, and XDG_DATA_HOME inside it); a start
# from a terminal or with a FOLDER leaves both alone. REVO_SCREENSHOTS=FOLDER keeps what the
# screen showed when a run failed (ImageMagick's import).
# Exit code 77 (skipped) when xvfb-run, xauth or xdotool is missing (or, for window-manager and
# close-save, openbox or the X tool; for screen-reader and settings, the AT-SPI bus or its Python bindings).
set -euo pipefail

program=$(realpath "$1")
xtool=${2:+$(realpath "$2")}
mode=$3

skip() {
    echo "SKIPPED: $*"
    exit 77
}
for tool in xvfb-run xauth xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian: xvfb, xauth, xdotool)"
done

# Everything below runs on a display of its own, without a window manager (window-manager mode
# starts one).
if [ -z "${REVO_E2E_DISPLAY_STARTED:-}" ]; then
    export REVO_E2E_DISPLAY_STARTED=1
    # Each mode looks for a free display from a number of its own: an X server that is still
    # shutting down after the previous case removes its display's socket, which would take the
    # socket of a new server started under the same number.
    case "$mode" in
        readings) first=120 ;;
        refused-request) first=320 ;;
        close) first=140 ;;
        close-save) first=440 ;;
        first-start) first=160 ;;
        no-browser) first=180 ;;
        broken-browser) first=340 ;;
        menu) first=200 ;;
        second-window) first=220 ;;
        window-manager) first=260 ;;
        screen-reader) first=280 ;;
        keep-chart) first=300 ;;
        odd-folder-name) first=360 ;;
        no-folder-lock) first=380 ;;
        planted-links) first=400 ;;
        settings) first=420 ;;
        *) first=240 ;;
    esac
    # A window manager's frame on a laptop's screen, otherwise room for the whole window.
    screen=1280x1024
    [ "$mode" = window-manager ] && screen=1366x768
    # Two builds tested side by side on one machine keep apart with REVO_DISPLAY_SHIFT.
    first=$((first + ${REVO_DISPLAY_SHIFT:-0}))
    exec xvfb-run -n "$first" -a -s "-screen 0 ${screen}x24 -nolisten tcp" bash "$0" "$@"
fi

# The screen reader's bus lives in a session bus of its own.
if { [ "$mode" = screen-reader ] || [ "$mode" = settings ]; } && [ -z "${REVO_E2E_BUS_STARTED:-}" ]; then
    export REVO_E2E_BUS_STARTED=1
    command -v dbus-run-session >/dev/null 2>&1 || skip "dbus-run-session is not installed (Debian: dbus)"
    exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi

now_ms() { date +%s%3N; }
fail() {
    echo "FAILED: $*"
    if [ -n "${REVO_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
        mkdir -p "$REVO_SCREENSHOTS"
        import -window root "$REVO_SCREENSHOTS/failed-$mode.png" 2>/dev/null || true
    fi
    exit 1
}
# wait_for SECONDS COMMAND...: polls COMMAND every 50 ms until it succeeds; false on timeout.
wait_for() {
    local limit=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        (($(now_ms) < limit)) || return 1
        sleep 0.05
    done
}
# The virtual display takes clients: on a busy machine the first one may come too soon for it.
display_ready() { xdotool getdisplaygeometry >/dev/null 2>&1; }
wait_for 30 display_ready || fail "the virtual display $DISPLAY takes no clients"
# openbox with its default settings, none of the user's, running on the display.
start_window_manager() {
    command -v openbox >/dev/null 2>&1 || skip "openbox is not installed (Debian: openbox)"
    [ -n "$xtool" ] || skip "the X tool could not be built (Debian: libx11-dev)"
    mkdir -p "$dir/wm-config"
    # A window manager that could not open the display yet (a server slow to take its first
    # clients on a busy machine) is started again until it runs.
    wm_runs() {
        if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
            XDG_CONFIG_HOME="$dir/wm-config" openbox --sm-disable >>"$dir/wm.log" 2>&1 &
            wm_pid=$!
        fi
        "$xtool" geometry 0 | grep -q 'WM=1'
    }
    wait_for 30 wm_runs || fail "openbox did not start"
}
hex_of() { od -An -tx1 -v "$1" | tr -d ' \n'; }
# The bytes of a name written as \x escapes, so this script's own encoding never matters.
bytes() { printf '%b' "$1"; }

dir=$(mktemp -d /tmp/revo-e2e-XXXXXX)
mkdir -p "$dir/bin" "$dir/runtime" "$dir/home"
# The program folder, the folder the program is started from and its arguments.
folder=$dir start_folder=$dir program_args=()
export HOME="$dir/home" XDG_DATA_HOME="$dir/home/data"
chmod 700 "$dir/runtime"
pid=""
log_start=0
wm_pid=""
bus_pid=""
mounted=""
cleanup() {
    local rc=$?
    if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true; fi
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
    if [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; then kill "$wm_pid" 2>/dev/null || true; fi
    if [ -n "$bus_pid" ] && kill -0 "$bus_pid" 2>/dev/null; then kill "$bus_pid" 2>/dev/null || true; fi
    if [ $rc -ne 0 ] && [ $rc -ne 77 ]; then
        echo "--- program folder $dir:"
        ls -la "$dir" || true
        echo "--- program output:"
        cat "$dir/program.log" 2>/dev/null || true
        echo "--- browser calls:"
        cat "$dir/browser.log" 2>/dev/null || true
        if [ -f "$dir/wm.log" ]; then
            echo "--- window manager output:"
            cat "$dir/wm.log"
        fi
    else
        rm -rf "$dir"
    fi
    exit $rc
}
trap cleanup EXIT

# The stand-in browser: Qt asks xdg-open to show a document. Like a real browser it takes its
# time before it returns; the program must not wait for it.
cat >"$dir/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$dir/browser.log"
exec sleep 15
EOF
chmod +x "$dir/bin/xdg-open"

# The record file in CP932: 花子, 太郎, 山田, 能登 (its first byte pair ends in 0x5C, a
# backslash), 佐藤,鈴木 (a comma inside the quotes) and an empty record.
record_file() {
    printf '1985,5,3,14,30,"\x89\xd4\x8e\x71"\r\n'
    printf '%s,12,24,8,15,"\x91\xbe\x98\x59"\r\n' "$1"
    printf '2000,1,1,0,0,"\x8e\x52\x93\x63"\r\n'
    printf '1975,7,7,7,7,"\x94\x5c\x93\x6f"\r\n'
    printf '1962,11,30,23,59,"\x8d\xb2\x93\xa1,\x97\xe9\x96\xd8"\r\n'
    printf '%s,%s,%s,%s,%s,""\r\n' "$2" "$2" "$2" "$2" "$2"
}

# The program's PATH: the stand-in browser first.
program_path="$dir/bin:$PATH"
# Further variables of the program's environment (NAME=VALUE ...).
program_env=()
# The program's locale: the same in every mode unless a mode sets another.
program_locale=(LC_ALL=C.UTF-8)

# Starts the program in the program folder; its exit code lands in $dir/exit_code.
start_program() {
    log_start=$(stat -c %s "$dir/program.log" 2>/dev/null || echo 0)
    rm -f "$dir/pid" "$dir/exit_code"
    (
        cd "$start_folder"
        # Qt shows documents through the first xdg-open on PATH; without a desktop session's
        # variables nothing else is tried first.
        env -u DESKTOP_SESSION -u XDG_CURRENT_DESKTOP -u BROWSER \
            -u LC_ALL -u LC_MESSAGES -u LANGUAGE PATH="$program_path" "${program_env[@]}" \
            QT_QPA_PLATFORM=xcb \
            XDG_RUNTIME_DIR="$dir/runtime" "${program_locale[@]}" "$program" "${program_args[@]}" \
            >>"$dir/program.log" 2>&1 &
        echo $! >"$dir/pid"
        set +e
        wait $!
        echo $? >"$dir/exit_code"
    ) &
    wait_for 10 test -s "$dir/pid" || fail "the program did not start"
    pid=$(cat "$dir/pid")
}
ended() { test -s "$dir/exit_code"; }

# The program's visible windows, largest first, as "id width height".
windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        WIDTH=0 HEIGHT=0
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
        ((WIDTH > 0)) && echo "$w $WIDTH $HEIGHT"
    done | sort -k2,2nr
}
main_window() {
    local line
    line=$(windows | head -n 1)
    [ -n "$line" ] && [ "$(echo "$line" | cut -d' ' -f2)" -ge 600 ] && echo "$line" | cut -d' ' -f1
}
main_window_or_end() { ended || main_window; }
# Waits for the main window and keeps its client area's corner in WX, WY.
find_main_window() {
    local refused=0
    while :; do
        wait_for 60 main_window_or_end >/dev/null || fail "no main window within 60 s"
        ended || break
        # Now and then, on a busy machine, the virtual display refuses the program's connection
        # at its start while it takes every other client: that start is made again.
        if ((refused < 3)) &&
            tail -c +$((log_start + 1)) "$dir/program.log" | grep -q "could not connect to display"; then
            refused=$((refused + 1))
            echo "the display refused the program's connection; started again"
            start_program
            continue
        fi
        fail "the program ended by itself"
    done
    wid=$(main_window)
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
    shown_at=$(now_ms)
    echo "main window $wid at $WX,$WY, ${WIDTH}x${HEIGHT}"
}

# click LEFT TOP WIDTH HEIGHT: a click in the middle of a control placed in twips from the
# client area's corner, 15 twips to a pixel.
click() {
    xdotool mousemove $((WX + ($1 + $3 / 2) / 15)) $((WY + ($2 + $4 / 2) / 15)) click 1
}
# type_into LEFT TOP WIDTH HEIGHT TEXT: clicks into a box near its left end, selects all and types.
type_into() {
    xdotool mousemove $((WX + ($1 + 150) / 15)) $((WY + ($2 + $4 / 2) / 15)) click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$5"
}
record_button() { click 0 $((240 + 240 * $1)) 495 255; }
year_box() { type_into 1560 $((240 + 240 * $1)) 615 270 "$2"; }
report_button() { click 0 2400 1575 375; }
compatibility_button() { click 0 2040 975 255; }
first_partner() { type_into 1080 2040 615 300 "$1"; }
second_partner() { type_into 1800 2040 615 300 "$1"; }

close_window() {
    if [ -n "$xtool" ]; then
        "$xtool" close "$wid" || fail "the close request could not be sent"
    else
        echo "no close-request tool was built: killing the window's connection instead"
        xdotool windowkill "$wid"
    fi
}

# What is on the screen. Positions in the wheel's grid: 12000 across and 8600 down the client
# area. colour_count GRID-X GRID-Y WIDTH-PX HEIGHT-PX R G B: pixels of about that colour.
colour_count() {
    "$xtool" count $((WX + $1 * WW / 12000)) $((WY + $2 * WH / 8600)) "$3" "$4" "$5" "$6" "$7" 12
}
shows() {
    local what=$1 min=$2
    shift 2
    (($(colour_count "$@") >= min))
}
# see WHAT MIN GRID-X GRID-Y WIDTH-PX HEIGHT-PX R G B: waits until the screen shows it.
see() {
    local what=$1
    shift
    [ -n "$xtool" ] || return 0
    wait_for 20 shows "$what" "$@" || fail "the screen does not show $what"
}
pink="255 56 156" green="156 255 56" yellow="255 255 0"

browser_calls() { if [ -f "$dir/browser.log" ]; then wc -l <"$dir/browser.log"; else echo 0; fi; }
calls_at_least() { [ "$(browser_calls)" -ge "$1" ]; }
# check_browser_call N NAME: the N-th browser call asked for the document NAME of the folder.
check_browser_call() {
    local line path
    line=$(sed -n "$1p" "$dir/browser.log")
    path=${line#file://}
    path=$(printf '%b' "${path//%/\\x}")
    [ "$path" = "$folder/$2" ] ||
        fail "browser call $1 was '$line', expected the document $folder/$2"
}
# check_document NAME HEX...: the document is quoted, ends in CR LF, is HTML and holds each
# label as CP932 bytes (and not as UTF-8).
check_document() {
    local file="$folder/$1" hex
    shift
    [ -f "$file" ] || fail "no document $file"
    hex=$(hex_of "$file")
    [ "${hex:0:2}" = 22 ] || fail "$file does not begin with a double quote"
    [ "${hex: -6}" = 220d0a ] || fail "$file does not end in a double quote, CR and LF"
    grep -q '<html>' "$file" || fail "$file holds no <html>"
    for label in "$@"; do
        [[ $hex == *"$label"* ]] || fail "$file does not hold the CP932 label $label"
    done
}
# reading N NAME LABEL-HEX...: a press of the report button; waits for the N-th browser call and
# checks it and the document.
reading() {
    local n=$1 name=$2
    shift 2
    clicked_at=$(now_ms)
    report_button
    wait_for 60 calls_at_least "$n" || fail "reading $n: no browser call within 60 s"
    check_browser_call "$n" "$name"
    check_document "$name" "$@"
    echo "reading $n: $(printf '%s' "$name") written and shown"
}
# The record file, once rewritten, holds exactly the expected bytes.
same_as() { cmp -s "$folder/astrodata.dat" "$1"; }
check_record_file() {
    if ! wait_for 20 same_as "$1"; then
        echo "expected:"
        od -c "$1"
        echo "found:"
        od -c "$folder/astrodata.dat" || true
        fail "the record file does not hold the expected bytes"
    fi
}
# The same, for a reading that changed it: the save comes after the browser call, so a reading
# that waited for the browser (15 s) would be late.
check_saved_record_file() {
    check_record_file "$1"
    local took=$(($(now_ms) - clicked_at))
    ((took < 10000)) || fail "the records were saved $took ms after the click: the reading waited"
}
# The program ends within LIMIT ms of the close request, with exit code 0.
check_ends_within() {
    local t0 t1
    t0=$(now_ms)
    close_window
    wait_for 10 ended || fail "the program did not end within 10 s of the close request"
    t1=$(now_ms)
    echo "ended $((t1 - t0)) ms after the close request, exit code $(cat "$dir/exit_code")"
    (((t1 - t0) <= $1)) || fail "the program took $((t1 - t0)) ms to end (limit $1 ms)"
    [ "$(cat "$dir/exit_code")" = 0 ] || fail "exit code $(cat "$dir/exit_code")"
}

# A message box: a second window of the program. Waits for it and dismisses it with Return.
message_box() { windows | awk -v m="$wid" '$1 != m { print $1; exit }' | grep .; }
dismiss_message() {
    local box
    wait_for 60 message_box >/dev/null || fail "$1"
    box=$(message_box)
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool windowfocus "$box" key Return
    box_gone() { ! windows | grep -q "^$box "; }
    wait_for 20 box_gone || fail "the message did not go away on Return"
}

# second_start_refused TEXT: a second start (with the current program_args and start_folder)
# on the folder that the running program holds shows a message and ends with a status other
# than 0, having changed nothing in the folder; its standard error holds TEXT. The first
# program goes on.
second_start_refused() {
    local first=$pid first_wid=$wid before
    listing() { (cd "$folder" && ls -A | grep -v -x -e pid -e exit_code | sort); }
    before=$(listing)
    rm -f "$dir/pid" "$dir/exit_code"
    start_program
    wid=none
    dismiss_message "no message from the second program"
    wait_for 10 ended || fail "the second program did not end after its message"
    [ "$(cat "$dir/exit_code")" != 0 ] || fail "the second program ended with exit code 0"
    [ "$(listing)" = "$before" ] || fail "the second program changed the folder"
    LC_ALL=C grep -q -F -- "$1" "$dir/program.log" || fail "the second program did not say $1"
    pid=$first wid=$first_wid
    rm -f "$dir/exit_code"
    kill -0 "$first" || fail "the first program ended"
}

hanako=89d48e71
taro=91be9859
noto=945c936f
hanako_doc=$(bytes '\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2.htm')
taro_doc=$(bytes '\xe5\xa4\xaa\xe9\x83\x8e\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2.htm')
noto_hanako_doc=$(bytes '\xe8\x83\xbd\xe7\x99\xbb\xe3\x81\xa8\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xa8\xe3\x81\xae\xe7\x9b\xb8\xe6\x80\xa7.htm')
hanako_chart=$(bytes '\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2')
today_doc=$(bytes '\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xae\xe6\x98\x9f\xe5\x9b\x9e\xe3\x82\x8a.htm')

case "$mode" in
readings)
    record_file 1990 "" >"$dir/astrodata.dat"
    start_program
    find_main_window
    # The start screen's title, in yellow 40-point letters from grid (200, 600).
    see "the start screen's title" 200 0 600 "$WW" 80 $yellow
    # Record 1's button during the start screen only chooses the record.
    record_button 1
    # The start screen twinkles for five seconds; the readings come after it.
    while (($(now_ms) < shown_at + 6500)); do sleep 0.1; done
    ended && fail "the program ended by itself"

    reading 1 "$hanako_doc" "$hanako"
    # The wheel: the first chart's pink caption at grid (3900, 202), and no second chart.
    see "the wheel's caption" 20 3900 202 "$WW" 30 $pink
    if [ -n "$xtool" ] && shows "green" 1 0 0 "$WW" "$WH" $green; then
        fail "a single reading shows a second chart"
    fi
    # The empty record comes back as zeros; everything else as it was.
    record_file 1990 0 >"$dir/expected"
    check_saved_record_file "$dir/expected"

    # A new year for record 2, then its reading.
    year_box 2 1999
    record_button 2
    reading 2 "$taro_doc" "$taro"
    record_file 1999 0 >"$dir/expected"
    check_saved_record_file "$dir/expected"

    # Compatibility of record 4 (能登) with record 1 (花子).
    first_partner 4
    second_partner 1
    compatibility_button
    reading 3 "$noto_hanako_doc" "$noto" "$hanako"
    # Both charts: the second one's green caption at grid (3900, 402).
    see "the first chart's caption" 20 3900 202 "$WW" 30 $pink
    see "the second chart's caption" 20 3900 402 "$WW" 30 $green
    check_record_file "$dir/expected"

    [ "$(browser_calls)" = 3 ] || fail "$(browser_calls) browser calls, expected 3"
    # Nothing else is left in the folder (no half-written temporary files).
    # (.revororer.lock: the running program's hold on its folder.)
    extra=$(cd "$dir" && ls -A | grep -v -x -F -e bin -e runtime -e home -e pid -e program.log \
        -e .revororer.lock -e browser.log -e astrodata.dat -e expected -e "$hanako_doc" -e "$taro_doc" \
        -e "$noto_hanako_doc" || true)
    [ -z "$extra" ] || fail "unexpected files in the program folder: $extra"
    [ -z "$(ls -A "$dir/home")" ] || fail "a start from a terminal wrote into the home folder"
    check_ends_within 5000
    ;;
refused-request)
    record_file 1990 "" >"$dir/astrodata.dat"
    start_program
    find_main_window
    # The pair 山田 and 能登 is requested, then a pair whose first partner is no number.
    first_partner 3
    second_partner 4
    compatibility_button
    first_partner x
    compatibility_button
    dismiss_message "no message about the first partner"
    # That refusal withdrew the earlier request: record 1 alone is read.
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    yamada_noto_doc=$(bytes '\xe5\xb1\xb1\xe7\x94\xb0\xe3\x81\xa8\xe8\x83\xbd\xe7\x99\xbb\xe3\x81\xa8\xe3\x81\xae\xe7\x9b\xb8\xe6\x80\xa7.htm')
    [ ! -e "$folder/$yamada_noto_doc" ] || fail "the earlier pair's reading was made"
    record_file 1990 0 >"$dir/expected"
    check_saved_record_file "$dir/expected"
    check_ends_within 5000
    ;;
close)
    record_file 1990 "" >"$dir/astrodata.dat"
    start_program
    find_main_window
    sleep 0.5
    ended && fail "the program ended by itself"
    (($(now_ms) < shown_at + 4000)) || fail "too slow to close during the start screen"
    check_ends_within 1000
    # Nothing is saved on the way out.
    record_file 1990 "" >"$dir/expected"
    cmp -s "$dir/astrodata.dat" "$dir/expected" || fail "the record file changed"
    ;;
close-save)
    start_window_manager
    # The client area and the frame as the window manager placed them; the close box lies at
    # the right end of the title bar.
    framed() {
        eval "$("$xtool" geometry "$wid")"
        WX=$CX WY=$CY WW=$CW WH=$CH
        ((MAXIMIZED == 1 && FT > 0))
    }
    start_framed() {
        rm -f "$dir/pid" "$dir/exit_code"
        start_program
        find_main_window
        wait_for 20 framed || fail "the window was not maximised with a title bar"
    }
    close_box() { xdotool mousemove $((WX + WW + FR - 10)) $((WY - FT / 2)) click 1; }
    ends_on_close_box() {
        close_box
        wait_for 10 ended || fail "the close box did not end the program within 10 s"
        [ "$(cat "$dir/exit_code")" = 0 ] || fail "exit code $(cat "$dir/exit_code")"
    }
    # record_file with record 5 as typed: 1970 and 田中.
    typed_records() {
        record_file 1990 0 | sed -n 1,4p
        printf '1970,11,30,23,59,"\x93\x63\x92\x86"\r\n'
        record_file 1990 0 | sed -n 6p
    }

    # Typed, then closed: the records are saved as a reading saves them.
    record_file 1990 "" >"$dir/astrodata.dat"
    "$xtool" keys U7530 U4E2D || fail "no keys for 田 and 中"
    start_framed
    type_into 480 1440 1095 270 "$(bytes '\xe7\x94\xb0\xe4\xb8\xad')"  # 田中
    year_box 5 1970
    ends_on_close_box
    typed_records >"$dir/expected"
    check_record_file "$dir/expected"
    echo "the typed record saved at the close"

    # Started and closed without an edit: the file is not touched.
    kept=$(stat -c '%i %y %s' "$dir/astrodata.dat")
    start_framed
    ends_on_close_box
    [ "$(stat -c '%i %y %s' "$dir/astrodata.dat")" = "$kept" ] ||
        fail "a close without an edit rewrote the record file: $kept, now $(stat -c '%i %y %s' "$dir/astrodata.dat")"
    cmp -s "$dir/astrodata.dat" "$dir/expected" || fail "the record file changed"
    echo "a close without an edit left the record file as it was"

    # The save fails (a folder in the record file's place, also for root): the question, いいえ
    # keeps the window, and はい closes it.
    start_framed
    year_box 5 1980
    mv "$dir/astrodata.dat" "$dir/astrodata.kept"
    mkdir "$dir/astrodata.dat"
    # answer_question KEY: waits for the question after a click on the close box, and answers.
    answer_question() {
        local box
        close_box
        wait_for 30 message_box >/dev/null || fail "no question after the failed save"
        box=$(message_box)
        xdotool windowfocus "$box" key "$1"
        box_gone() { ! windows | grep -q "^$box "; }
        wait_for 20 box_gone || fail "the question did not go away on $1"
    }
    answer_question Return  # いいえ, the default
    # The window is still there: the next click on the close box asks again.
    answer_question y  # はい
    wait_for 10 ended || fail "はい did not end the program"
    [ "$(cat "$dir/exit_code")" = 0 ] || fail "exit code $(cat "$dir/exit_code")"
    [ -d "$dir/astrodata.dat" ] || fail "the folder in the record file's place was replaced"
    cmp -s "$dir/astrodata.kept" "$dir/expected" || fail "the record file changed"
    echo "a failed save at the close asked, いいえ kept the window and はい closed it"
    ;;
first-start)
    start_program
    find_main_window
    dismiss_message "no message about the missing record file"
    see "the start screen's title" 200 0 600 "$WW" 80 $yellow
    # During the start screen: record 0 and the report button.
    record_button 0
    reading 1 "$today_doc"
    see "the wheel's caption" 20 3900 202 "$WW" 30 $pink
    # The first reading writes all six records: nothing typed, so no numbers; record 2's label
    # is the setting shown in its box (20), and no other label was set.
    wait_for 20 test -s "$dir/astrodata.dat" || fail "no record file written"
    lines=$(tr -d '\r' <"$dir/astrodata.dat")
    [ "$(echo "$lines" | wc -l)" = 6 ] || fail "the record file has not six lines"
    [ "$(echo "$lines" | sed -n 2p)" = ',,,,,"20"' ] || fail "record 2 is not ,,,,,\"20\""
    for n in 1 3 4 5 6; do
        [ "$(echo "$lines" | sed -n "${n}p")" = ',,,,,""' ] || fail "record $n is not ,,,,,\"\""
    done
    [ "$(hex_of "$dir/astrodata.dat" | grep -o 0d0a | wc -l)" = 6 ] || fail "no CR LF line ends"
    check_ends_within 5000
    ;;
window-manager)
    start_window_manager
    screen_w=1366 screen_h=768

    record_file 1990 "" >"$dir/astrodata.dat"
    start_program
    find_main_window
    # The client area and the frame as the window manager placed them (xdotool's positions
    # count the frame twice under a window manager).
    place() {
        eval "$("$xtool" geometry "$wid")"
        WX=$CX WY=$CY WW=$CW WH=$CH
    }
    maximised() { place && ((MAXIMIZED == 1 && FT > 0 && WH < screen_h)); }
    wait_for 20 maximised || fail "the window was not maximised with a title bar: $("$xtool" geometry "$wid")"
    echo "maximised: client $WX,$WY ${WW}x$WH, frame extents left $FL right $FR top $FT bottom $FB"
    # The whole frame on the screen: the title bar with its close box on top, the borders.
    ((WY - FT >= 0 && WX - FL >= 0)) || fail "the frame's top-left corner lies off the screen"
    ((WX + WW + FR <= screen_w && WY + WH + FB <= screen_h)) ||
        fail "the frame reaches past the screen's right or bottom edge"
    ((WW + FL + FR >= screen_w - 2 && WY + WH + FB >= screen_h - 2)) ||
        fail "the maximised window does not cover the screen"

    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    record_file 1990 0 >"$dir/expected"
    check_saved_record_file "$dir/expected"
    grey="196 196 196"
    # The whole wheel: its caption at grid (3900, 202), the name of the first sign (Aries) at
    # its middle, 15 degrees round from the right, and the closing note at (2900, 7500) near
    # the bottom edge.
    whole_wheel() {
        see "the wheel's caption $1" 20 3900 202 "$WW" 30 $pink
        see "the first sign's name $1" 15 9349 3512 80 25 $grey
        see "the closing note $1" 30 2900 7500 400 25 $grey
    }
    whole_wheel "(maximised)"

    # Restored: the whole frame lies on the screen, its title bar and its bottom edge too.
    "$xtool" maximize "$wid" 0
    restored() { place && ((MAXIMIZED == 0 && WH > 0)); }
    wait_for 20 restored || fail "the window was not restored"
    frame_on_screen() {
        place && ((MAXIMIZED == 0 && WY - FT >= 0 && WX - FL >= 0 &&
            WX + WW + FR <= screen_w && WY + WH + FB <= screen_h))
    }
    wait_for 10 frame_on_screen ||
        fail "the restored window's frame does not lie on the screen: $("$xtool" geometry "$wid")"
    echo "restored: client $WX,$WY ${WW}x$WH, frame extents left $FL right $FR top $FT bottom $FB"
    # Shrunk, the wheel is drawn afresh at the smaller size.
    xdotool windowsize "$wid" 800 600
    shrunk() { place && ((WW == 800 && WH == 600)); }
    wait_for 20 shrunk || fail "the window did not take the size 800 x 600"
    whole_wheel "(800 x 600)"
    # Maximised again: the whole wheel at the full size.
    "$xtool" maximize "$wid" 1
    wait_for 20 maximised || fail "the window was not maximised again"
    ((WW > 800)) || fail "the window did not grow again"
    whole_wheel "(maximised again)"
    # A new size reads and writes nothing.
    [ "$(browser_calls)" = 1 ] || fail "$(browser_calls) browser calls, expected 1"
    check_record_file "$dir/expected"

    # The close box at the right end of the title bar ends the program at once.
    t0=$(now_ms)
    xdotool mousemove $((WX + WW + FR - 10)) $((WY - FT / 2)) click 1
    wait_for 10 ended || fail "the close box did not end the program within 10 s"
    echo "ended $(($(now_ms) - t0)) ms after the click on the close box"
    [ "$(cat "$dir/exit_code")" = 0 ] || fail "exit code $(cat "$dir/exit_code")"
    check_record_file "$dir/expected"
    ;;
screen-reader)
    launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || skip "the AT-SPI bus is not installed (Debian: at-spi2-core)"
    names=$(dirname "$(realpath "$0")")/screen_reader_names.py
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        skip "the AT-SPI bindings for Python are not installed (Debian: python3-gi, gir1.2-atspi-2.0)"
    "$launcher" --launch-immediately >"$dir/bus.log" 2>&1 &
    bus_pid=$!
    record_file 1990 "" >"$dir/astrodata.dat"
    # Qt offers its tree to the bus only when a screen reader is known to run, or when asked.
    program_env=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    start_program
    find_main_window
    names_found() { /usr/bin/python3 "$names" "$@" >"$dir/names.log" 2>&1; }
    # The drawing as an image: the start screen's title and its eight instructions, then a
    # reading's caption and its ten bodies.
    if ! wait_for 30 names_found --drawing "$(bytes '\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xbc\xe3\x83\x88\xe7\x94\xbb\xe9\x9d\xa2')" \
        "Revororer$(bytes '\xe2\x99\xaa')" 10; then  # スタート画面, Revororer♪
        cat "$dir/names.log"
        fail "the screen reader does not find the controls' names and the start screen's words"
    fi
    cat "$dir/names.log"
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    # ホロスコープ: the caption as the wheel draws it (花子 惑星黄経配置　 1985 年 5 月 3 日...)
    # and the ten bodies.
    wheel_told() {
        names_found --drawing "$(bytes '\xe3\x83\x9b\xe3\x83\xad\xe3\x82\xb9\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\x97')" \
            "$(bytes '\xe8\x8a\xb1\xe5\xad\x90 \xe6\x83\x91\xe6\x98\x9f\xe9\xbb\x84\xe7\xb5\x8c\xe9\x85\x8d\xe7\xbd\xae\xe3\x80\x80 1985 \xe5\xb9\xb4 5 \xe6\x9c\x88 3 \xe6\x97\xa5')" 11
    }
    if ! wait_for 30 wheel_told; then
        cat "$dir/names.log"
        fail "the screen reader does not find the reading's wheel in words"
    fi
    cat "$dir/names.log"
    check_ends_within 5000
    ;;
planted-links)
    # A folder unpacked from someone else's archive: the document the program writes for
    # record 0 and the record file are links to files of the user's elsewhere. A reading
    # replaces both links with files of its own and leaves what they pointed to as it was.
    mkdir "$dir/home/elsewhere"
    keys="$dir/home/elsewhere/authorized_keys" diary="$dir/home/elsewhere/diary.dat"
    printf 'ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOwner owner@home\n' >"$keys"
    record_file 1990 "" >"$diary"
    cp "$keys" "$dir/keys.before"
    cp "$diary" "$dir/diary.before"
    ln -s home/elsewhere/authorized_keys "$dir/$today_doc"
    ln -s home/elsewhere/diary.dat "$dir/astrodata.dat"
    start_program
    find_main_window
    record_button 0
    report_button
    # One message for each link that gave way, after the reading.
    dismiss_message "no message about the document's link"
    dismiss_message "no message about the record file's link"
    wait_for 60 calls_at_least 1 || fail "no browser call within 60 s"
    cmp -s "$keys" "$dir/keys.before" || fail "the file the document's link pointed to was changed"
    cmp -s "$diary" "$dir/diary.before" || fail "the file the record file's link pointed to was changed"
    for name in "$today_doc" astrodata.dat astrodata.dat.bak; do
        [ -f "$dir/$name" ] && [ ! -L "$dir/$name" ] || fail "$name is not a regular file"
    done
    check_document "$today_doc"
    cmp -s "$dir/astrodata.dat.bak" "$diary" || fail "astrodata.dat.bak does not hold the linked file's bytes"
    record_file 1990 0 >"$dir/expected"
    check_record_file "$dir/expected"
    check_ends_within 5000
    ;;
no-browser)
    # Nothing on PATH that could show a document.
    mkdir "$dir/empty"
    program_path="$dir/empty"
    record_file 1990 "" >"$dir/astrodata.dat"
    start_program
    find_main_window
    record_button 1
    report_button
    dismiss_message "no message about the browser"
    check_document "$hanako_doc" "$hanako"
    record_file 1990 0 >"$dir/expected"
    check_record_file "$dir/expected"
    check_ends_within 5000
    ;;
broken-browser)
    # The only xdg-open on PATH cannot run: its interpreter is missing. The program asks it from
    # its event loop, after the reading, and learns only then that it did not start.
    mkdir "$dir/broken"
    printf '#!/nonexistent/interpreter\n' >"$dir/broken/xdg-open"
    chmod +x "$dir/broken/xdg-open"
    program_path="$dir/broken"
    record_file 1990 "" >"$dir/astrodata.dat"
    start_program
    find_main_window
    record_button 1
    report_button
    dismiss_message "no message about the browser that did not start"
    check_document "$hanako_doc" "$hanako"
    record_file 1990 0 >"$dir/expected"
    check_record_file "$dir/expected"

    # stand_in_launcher BODY: the xdg-open of the next readings notes its call and its process
    # number, then runs BODY.
    stand_in_launcher() {
        cat >"$dir/broken/xdg-open.new" <<EOF
#!/bin/sh
PATH=/usr/bin:/bin
printf '%s\n' "\$*" >>"$dir/browser.log"
echo \$\$ >>"$dir/launchers"
$1
EOF
        chmod +x "$dir/broken/xdg-open.new"
        mv -f "$dir/broken/xdg-open.new" "$dir/broken/xdg-open"
    }
    launchers_at_least() { [ -f "$dir/launchers" ] && [ "$(wc -l <"$dir/launchers")" -ge "$1" ]; }
    # launcher N: the process number of the N-th launcher, once it has noted it.
    launcher() {
        wait_for 20 launchers_at_least "$1" || fail "launcher $1 did not start"
        sed -n "$1p" "$dir/launchers"
    }
    # Running, and not a zombie left unreaped.
    running() {
        local state
        state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
        [ -n "$state" ] && [ "$state" != Z ]
    }
    gone() { [ ! -e "/proc/$1" ]; }

    # xdg-open runs but finds no browser: it ends with status 4 after the reading, and the
    # program hears of it then.
    stand_in_launcher 'exit 4'
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    dismiss_message "no message about the xdg-open that ended with status 4"

    # xdg-open that shows the document and waits for the browser's window: nothing is said
    # (a message would keep the next reading's click from the window), and once it ends the
    # program reaps it.
    # (It gives up once the test's folder is gone.)
    stand_in_launcher "while [ ! -e \"$dir/end-\$\$\" ] && [ -d \"$dir\" ]; do sleep 0.05; done"
    record_button 1
    reading 2 "$hanako_doc" "$hanako"
    first=$(launcher 2)
    running "$first" || fail "the launcher of reading 2 is not running"
    touch "$dir/end-$first"
    wait_for 20 gone "$first" || fail "the launcher of reading 2 ended but was not reaped"
    record_button 1
    reading 3 "$hanako_doc" "$hanako"
    second=$(launcher 3)
    # The program ends at once and leaves it running.
    check_ends_within 5000
    running "$second" || fail "the launcher of reading 3 did not outlive the program"
    touch "$dir/end-$second"
    stopped() { ! running "$1"; }
    wait_for 20 stopped "$second" || fail "the launcher of reading 3 did not end when told"
    ;;
keep-chart)
    # Started from a folder of the home folder with a program folder outside it: the print
    # dialog proposes the PDF file in the program folder, not in the folder it was started from
    # or the home folder.
    folder="$dir/charts" start_folder="$HOME/elsewhere" program_args=("$dir/charts")
    mkdir "$folder" "$start_folder"
    # No print server, so that printing to a file is the only printer the dialog offers.
    export CUPS_SERVER="$dir/no-print-server"
    record_file 1990 "" >"$folder/astrodata.dat"
    start_program
    find_main_window
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    see "the wheel's caption" 20 3900 202 "$WW" 30 $pink
    # A dialog of the program: a second window, found by its title.
    dialog_title=""
    dialog_open() {
        xdotool search --all --onlyvisible --pid "$pid" --name "^$dialog_title\$" 2>/dev/null | grep .
    }
    dialog_gone() { ! dialog_open >/dev/null; }
    # The drawing, below the grid.
    drawing_x=$((WX + WW / 2)) drawing_y=$((WY + WH - 40))
    by_keys() { xdotool mousemove $drawing_x $drawing_y click 1 key "$1"; }
    # by_menu N: the N-th entry of the drawing's right-click menu.
    menu_open() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 2 ]; }
    by_menu() {
        xdotool mousemove $drawing_x $drawing_y click 3
        wait_for 20 menu_open || fail "a right click on the drawing brought up no menu"
        for ((i = 0; i < $1; ++i)); do xdotool key Down; done
        xdotool key Return
    }
    # answer_dialog TITLE HOW...: brings up the dialog of that title (by_keys or by_menu) and
    # presses Return in it.
    answer_dialog() {
        dialog_title=$1
        shift
        "$@"
        wait_for 30 dialog_open >/dev/null || fail "$* brought up no dialog '$dialog_title'"
        # The keyboard to the dialog first: it is on the screen before it has it, and keys
        # typed then go to the window behind it, which the dialog closes to them.
        xdotool windowfocus "$(dialog_open | head -n 1)" key Return
        wait_for 20 dialog_gone || fail "the dialog '$dialog_title' did not go away on Return"
    }
    # The proposed name in the program folder, as a PNG of the window's size.
    answer_dialog "$(bytes '\xe5\x9b\xb3\xe3\x82\x92\xe4\xbf\x9d\xe5\xad\x98')" by_keys ctrl+s  # 図を保存
    png="$folder/$hanako_chart.png"
    wait_for 20 test -s "$png" || fail "no chart saved as $png"
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    png_w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    png_h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$png_w $png_h" = "$WW $WH" ] || fail "the PNG is ${png_w}x${png_h}, the window ${WW}x${WH}"
    echo "chart saved: ${png_w}x${png_h}"
    # Printing to a file, under the reading's name, from the menu's second entry.
    answer_dialog "$(bytes '\xe5\x8d\xb0\xe5\x88\xb7')" by_menu 2  # 印刷
    pdf="$folder/$hanako_chart.pdf"
    pdf_done() { [ -s "$pdf" ] && tail -c 1024 "$pdf" | grep -q '%%EOF'; }
    wait_for 30 pdf_done || fail "no chart printed to $pdf"
    if command -v pdfinfo >/dev/null 2>&1; then
        pdfinfo "$pdf" | grep -q '^Pages: *1$' || fail "the PDF has not one page"
    fi
    echo "chart printed to a PDF file"
    [ -z "$(ls -A "$start_folder")" ] || fail "the print wrote into the folder it started from"
    # フォルダーを開く, after a line below the chart's three entries: the program folder's URL
    # goes to xdg-open, which shows it in the file manager.
    by_menu 4
    wait_for 20 calls_at_least 2 || fail "フォルダーを開く asked nothing of xdg-open"
    [ "$(sed -n 2p "$dir/browser.log")" = "file://$folder" ] ||
        fail "フォルダーを開く asked for $(sed -n 2p "$dir/browser.log"), not file://$folder"
    echo "the program folder shown in the file manager"
    check_ends_within 5000
    ;;
second-window)
    # A second start on the folder that a running program holds says so and ends, without
    # reading or writing anything.
    record_file 1990 "" >"$dir/astrodata.dat"
    cp "$dir/astrodata.dat" "$dir/expected"
    start_program
    find_main_window
    [ -f "$dir/.revororer.lock" ] || fail "no lock file in the folder"
    second_start_refused "revororer: "
    cmp -s "$dir/astrodata.dat" "$dir/expected" || fail "the record file changed"
    # The first one goes on as before, and its end takes its lock file away.
    check_ends_within 5000
    [ ! -e "$dir/.revororer.lock" ] || fail "the lock file stayed after the end"

    # A folder in the lock file's place: the next start names it, ends with exit code 1 and
    # leaves the record file alone.
    mkdir "$dir/.revororer.lock"
    rm -f "$dir/pid" "$dir/exit_code"
    start_program
    wid=none
    dismiss_message "no message about the folder in the lock file's place"
    wait_for 10 ended || fail "the program did not end after its message"
    [ "$(cat "$dir/exit_code")" = 1 ] || fail "exit code $(cat "$dir/exit_code"), expected 1"
    # 「…/.revororer.lock」を取り除いてから: what to remove.
    remove_it="$dir/.revororer.lock$(bytes '\xe3\x80\x8d\xe3\x82\x92\xe5\x8f\x96\xe3\x82\x8a\xe9\x99\xa4\xe3\x81\x84\xe3\x81\xa6')"
    grep -q -F "$remove_it" "$dir/program.log" || fail "the message does not say to remove the lock"
    cmp -s "$dir/astrodata.dat" "$dir/expected" || fail "the record file changed"
    ;;
odd-folder-name)
    # Started inside the folder, as from a terminal.
    folder="$dir/$(bytes 'r\xffx')" start_folder="$dir/$(bytes 'r\xffx')"
    mkdir "$folder" "$dir/elsewhere"
    record_file 1990 "" >"$folder/astrodata.dat"
    start_program
    find_main_window
    [ -f "$folder/.revororer.lock" ] || fail "no lock file in the folder"
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    grep -q -F '/r%FFx/' "$dir/browser.log" || fail "the browser's URL does not hold r%FFx"
    record_file 1990 0 >"$dir/expected"
    check_saved_record_file "$dir/expected"
    # The second start names the folder from elsewhere.
    start_folder="$dir/elsewhere" program_args=("$folder")
    second_start_refused "$folder"
    check_ends_within 5000
    [ ! -e "$folder/.revororer.lock" ] || fail "the lock file stayed after the end"
    [ -z "$(ls -A "$dir/elsewhere")" ] || fail "the second start wrote where it was started"
    ;;
no-folder-lock)
    folder="$dir/records" start_folder="$dir/elsewhere" program_args=("$dir/records")
    mkdir "$folder" "$start_folder"
    record_file 1990 "" >"$folder/astrodata.dat"
    if [ "$(id -u)" = 0 ]; then
        # Permission bits do not stop root: the folder mounted read-only over itself.
        { mount --bind "$folder" "$folder" && mounted=$folder &&
            mount -o remount,bind,ro "$folder"; } 2>/dev/null ||
            skip "root may not mount here (a read-only bind mount of the folder)"
        writable_again() { umount "$folder" 2>/dev/null || umount -l "$folder"; mounted=""; }
    else
        chmod a-w "$folder"
        writable_again() { chmod u+w "$folder"; }
    fi
    start_program
    find_main_window
    [ ! -e "$folder/.revororer.lock" ] || fail "a lock file in a folder that cannot be written"
    ls "$dir/runtime" | grep -q '^revororer-[0-9a-f]*-[0-9a-f]*\.lock$' ||
        fail "no lock in the runtime folder: $(ls -A "$dir/runtime")"
    writable_again
    (touch "$folder/probe" && rm "$folder/probe") 2>/dev/null || fail "the folder cannot be written again"
    # Another name of the same folder.
    ln -s "$folder" "$dir/another-name"
    program_args=("$dir/another-name")
    second_start_refused "$dir/another-name"
    [ ! -e "$folder/.revororer.lock" ] || fail "the refused start left a lock file in the folder"
    # The first one goes on, and its readings are saved.
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    record_file 1990 0 >"$dir/expected"
    check_saved_record_file "$dir/expected"
    check_ends_within 5000
    ;;
menu)
    # The menu entry's command line, with the built program for the installed one.
    entry=$(dirname "$(realpath "$0")")/../../data/io.github.revororer.desktop
    read -r -a words <<<"$(sed -n 's/^Exec=//p' "$entry")"
    [ "${words[0]}" = revororer ] || fail "the menu entry does not start revororer: ${words[*]}"
    program_args=("${words[@]:1}")
    folder="$XDG_DATA_HOME/revororer" start_folder="$dir/elsewhere"
    mkdir "$start_folder"

    # The first start: no data folder yet, so no record file either. The program writes one of
    # six empty records before it reads it, and shows them without a message.
    start_program
    find_main_window
    [ -d "$folder" ] || fail "the menu start did not make the data folder $folder"
    [ "$(stat -c %a "$folder")" = 700 ] || fail "the data folder has the mode $(stat -c %a "$folder")"
    printf ',,,,,""\r\n%.0s' 1 2 3 4 5 6 >"$dir/expected"
    check_record_file "$dir/expected"
    # Not under a Japanese locale: no settings file, so the names are English and Latin.
    [ ! -e "$folder/rovovira.dat" ] || fail "the first start wrote a rovovira.dat under LC_ALL=C.UTF-8"
    # A message would hold the start screen back until it is dismissed.
    see "the start screen's title" 200 0 600 "$WW" 80 $yellow
    sleep 0.5
    if message_box >/dev/null; then fail "the first start showed a message"; fi
    record_button 0
    reading 1 "$today_doc"
    # The grid showed the six empty records, and a reading saves them as it holds them: every
    # number 0, no label (not the setting that a grid without records shows in record 2's).
    printf '0,0,0,0,0,""\r\n%.0s' 1 2 3 4 5 6 >"$dir/expected"
    check_saved_record_file "$dir/expected"
    if message_box >/dev/null; then fail "the first reading showed a message"; fi
    # The data folder is hidden: フォルダーを開く, the entry before the last (設定…) of the
    # drawing's right-click menu, hands its URL to xdg-open, which shows it in the file manager.
    xdotool mousemove $((WX + WW / 2)) $((WY + WH - 40)) click 3
    menu_open() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 2 ]; }
    wait_for 20 menu_open || fail "a right click on the drawing brought up no menu"
    xdotool key Up Up Return
    wait_for 20 calls_at_least 2 || fail "フォルダーを開く asked nothing of xdg-open"
    [ "$(sed -n 2p "$dir/browser.log")" = "file://$folder" ] ||
        fail "フォルダーを開く asked for $(sed -n 2p "$dir/browser.log"), not file://$folder"
    check_ends_within 5000
    [ -z "$(ls -A "$start_folder")" ] || fail "the menu start wrote into the folder it started from"

    # The next start reads the record file from the data folder.
    record_file 1990 "" >"$folder/astrodata.dat"
    rm -f "$dir/pid" "$dir/exit_code" "$dir/browser.log"
    start_program
    find_main_window
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    record_file 1990 0 >"$dir/expected"
    check_record_file "$dir/expected"
    check_ends_within 5000
    [ -z "$(ls -A "$start_folder")" ] || fail "the menu start wrote into the folder it started from"
    ;;
settings)
    launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || skip "the AT-SPI bus is not installed (Debian: at-spi2-core)"
    names=$(dirname "$(realpath "$0")")/screen_reader_names.py
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        skip "the AT-SPI bindings for Python are not installed (Debian: python3-gi, gir1.2-atspi-2.0)"
    "$launcher" --launch-immediately >"$dir/bus.log" 2>&1 &
    bus_pid=$!
    # The menu entry's command line, in a data folder that does not exist yet, under a Japanese
    # locale; the accessibility tree shows the buttons' texts.
    entry=$(dirname "$(realpath "$0")")/../../data/io.github.revororer.desktop
    read -r -a words <<<"$(sed -n 's/^Exec=//p' "$entry")"
    program_args=("${words[@]:1}")
    folder="$XDG_DATA_HOME/revororer" start_folder="$dir/elsewhere"
    mkdir "$start_folder"
    program_locale=(LANG=ja_JP.UTF-8)
    program_env=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    start_program
    find_main_window
    # The first start: six empty records written and shown, the settings of the Japanese names
    # beside them (as the dialog writes 日本語 with the default zone), and no message.
    printf ',,,,,""\r\n%.0s' 1 2 3 4 5 6 >"$dir/expected"
    check_record_file "$dir/expected"
    settings_are() {
        printf '%s\r\n' "$1" >"$dir/expected-settings"
        settings_same() { cmp -s "$folder/rovovira.dat" "$dir/expected-settings"; }
        if ! wait_for 20 settings_same; then
            od -c "$folder/rovovira.dat" || true
            fail "rovovira.dat does not hold $1"
        fi
    }
    settings_are 1.570796326795,0,20,0,9,0
    see "the start screen's title" 200 0 600 "$WW" 80 $yellow
    sleep 0.5
    if message_box >/dev/null; then fail "the first start showed a message"; fi

    # A dialog of the program: a window of its own, found by its title. (Without the Japanese
    # locale installed, Qt gives the windows' old-style names in Latin-1, which xdotool's
    # search by name reads; their UTF-8 names are whole.)
    dialog_title=""
    dialog_open() {
        local w
        for w in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$dialog_title" ] && echo "$w"
        done | grep .
    }
    dialog_gone() { ! dialog_open >/dev/null; }
    # keys_for_dialog TITLE KEYS: the keys on the drawing bring up the dialog of that title.
    keys_for_dialog() {
        dialog_title=$1
        xdotool mousemove $((WX + WW / 2)) $((WY + WH - 40)) click 1 key "$2"
        wait_for 30 dialog_open >/dev/null || fail "$2 brought up no dialog '$dialog_title'"
        # The keyboard to the dialog, before any key: it is on the screen before it has it, and
        # keys typed then go to the window behind it, which the dialog closes to them. (The
        # focus is set once xdotool has returned.)
        xdotool windowfocus "$(dialog_open | head -n 1)"
    }
    # buttons_named ROLE=NAME...: the screen reader finds them.
    buttons_named() {
        found_names() { /usr/bin/python3 "$names" "$@" >"$dir/names.log" 2>&1; }
        if ! wait_for 30 found_names "$@"; then
            cat "$dir/names.log"
            fail "the dialog '$dialog_title' has not the buttons $*"
        fi
        echo "dialog '$dialog_title': buttons $*"
    }
    # save_chart NAME: Ctrl+S, then the name typed into the save dialog and Return.
    save_chart() {
        keys_for_dialog "$(bytes '\xe5\x9b\xb3\xe3\x82\x92\xe4\xbf\x9d\xe5\xad\x98')" ctrl+s  # 図を保存
        if [ -n "${2:-}" ]; then buttons_named "${@:2}"; fi
        xdotool key ctrl+a
        xdotool type --delay 20 "$1"
        xdotool key Return
        wait_for 20 dialog_gone || fail "the save dialog did not go away on Return"
        wait_for 20 test -s "$folder/$1" || fail "no chart saved as $folder/$1"
    }
    # A weekday in brackets, in English or in Japanese (日 月 火 水 木 金 土 in CP932).
    english_weekday() { grep -q -E '\((Sun|Mon|Tue|Wed|Thu|Fri|Sat)\)' "$folder/$today_doc"; }
    japanese_weekday() {
        [[ $(hex_of "$folder/$today_doc") =~ 28(93fa|8c8e|89ce|9085|96d8|8be0|9379)29 ]]
    }
    sun=$(bytes '\xe5\xa4\xaa\xe3\x80\x80\xe9\x99\xbd')  # 太　陽, the wheel's name of the Sun

    record_button 0
    reading 1 "$today_doc" 91be8140977a  # 太　陽 in CP932
    japanese_weekday || fail "the first reading's document has no Japanese weekday"
    # Qt's own buttons in Japanese: 保存 (with its key, 保存(S)) and キャンセル.
    save_chart before.svg "push button=$(bytes '\xe4\xbf\x9d\xe5\xad\x98')*" \
        "push button=$(bytes '\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab')"
    grep -q -F "$sun" "$folder/before.svg" || fail "the first chart has not the Japanese names"

    # 設定: the keyboard starts on the chosen language (日本語); Right chooses English, Return is
    # OK.
    keys_for_dialog "$(bytes '\xe8\xa8\xad\xe5\xae\x9a')" ctrl+comma
    buttons_named "push button=OK" \
        "push button=$(bytes '\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab')" \
        "radio button=$(bytes '\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e')" "radio button=English"
    xdotool key Right Return
    wait_for 20 dialog_gone || fail "the settings dialog did not go away on Return"
    settings_are 1.570796326795,0,20,1,9,0
    [ ! -e "$folder/rovovira.dat.bak" ] || fail "a rovovira.dat.bak was made of a file in the format"

    # The next reading: the weekday and the wheel's names in English.
    record_button 0
    reading 2 "$today_doc"
    english_weekday || fail "the next reading's document has no English weekday"
    save_chart after.svg
    grep -q -F "$sun" "$folder/after.svg" && fail "the next chart has the Japanese names still"
    grep -q -F '>Sun<' "$folder/after.svg" || fail "the next reading's chart has not the English names"
    check_ends_within 5000
    [ -z "$(ls -A "$start_folder")" ] || fail "the menu start wrote into the folder it started from"
    ;;
folder)
    folder="$dir/records" start_folder="$dir/elsewhere" program_args=("$dir/records")
    mkdir "$folder" "$start_folder"
    record_file 1990 "" >"$folder/astrodata.dat"
    start_program
    find_main_window
    record_button 1
    reading 1 "$hanako_doc" "$hanako"
    record_file 1990 0 >"$dir/expected"
    check_record_file "$dir/expected"
    check_ends_within 5000
    [ -z "$(ls -A "$start_folder")" ] || fail "the start wrote into the folder it started from"
    [ -z "$(ls -A "$dir/home")" ] || fail "a start with a folder wrote into the home folder"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "PASSED: $mode"
