# Shared by the runs of the Windows program on a virtual display (sourced, after the script's own
# fail): waiting for a state, the display taking clients, and the window manager.

now_ms() { date +%s%3N; }
# wait_for SECONDS COMMAND...: polls COMMAND every 100 ms until it succeeds; false on timeout.
wait_for() {
    local limit=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        (($(now_ms) < limit)) || return 1
        sleep 0.1
    done
}
# openbox, started again until it runs: one that could not open the display yet (a server
# slow to take its first clients on a busy machine) ends at once.
wm_runs() {
    if [ -z "${wm_pid:-}" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
        openbox >>"$WM_LOG" 2>&1 &
        wm_pid=$!
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
# start_window_manager LOG: openbox on the display, its output in LOG; wm_pid is its process.
start_window_manager() {
    WM_LOG=$1 wm_pid=""
    wait_for 30 wm_runs || fail "openbox did not start"
}

# The virtual display takes clients: on a busy machine the first one may come too soon for it.
display_ready() { xdotool getdisplaygeometry >/dev/null 2>&1; }
wait_for 30 display_ready || fail "the virtual display $DISPLAY takes no clients"
