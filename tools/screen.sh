# Shared by the screenshot scripts (sourced, POSIX sh): the window on a virtual screen with a home of
# its own, so that the user's records and settings are never touched. Needs xvfb, xauth, xdotool and
# scrot (tools/setup.sh).

# on_screen LANG SCREEN SCRIPT ARG...: run from the checkout's root, runs SCRIPT under Xvfb (SCREEN as
# "WxHxD") with the locale set to LANG alone and HOME in $scratch/home. SCRIPT sees SCRATCH and TOOLS;
# the window's messages collect in $scratch/window.log. Any further variable for the window goes before the call (QT_SCALE_FACTOR=2).
on_screen() {
    lang=$1 screen=$2
    shift 2
    env -u XDG_RUNTIME_DIR -u LC_ALL -u LC_MESSAGES LANG="$lang" HOME="$scratch/home" \
        XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config" \
        SCRATCH="$scratch" TOOLS="$PWD/tools" xvfb-run -a -s "-screen 0 $screen" sh "$@"
}

# window_said: what the window printed, if anything.
window_said() {
    if [ -s "$scratch/window.log" ]; then
        echo "the window said:" >&2
        cat "$scratch/window.log" >&2
    fi
}

# On the screen. start_window PROGRAM [FILE]: starts the window in $SCRATCH/start, photographs the
# first start's box into FILE when given, answers it, and waits for the main window: its id is in
# $main, its place in X, Y, WIDTH and HEIGHT. The window is closed when the script ends.
start_window() {
    cd "$SCRATCH/start"
    "$1" 2>>"$SCRATCH/window.log" &
    window_pid=$!
    trap 'kill "$window_pid" 2>/dev/null || true' EXIT
    box=$(xdotool search --sync --onlyvisible --name '.' | head -n 1)
    sleep 1 # let it finish painting
    if [ -n "${2:-}" ]; then
        shoot_window "$box" "$2"
    fi
    xdotool windowfocus --sync "$box" key --clearmodifiers Return
    main=$(xdotool search --sync --onlyvisible --name '^Quillmark  ver' | head -n 1)
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$main")"
}

# shoot_window WINDOW-ID FILE: the window's area of the screen, frame included when there is one.
shoot_window() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    scrot --overwrite --silent -a "$X,$Y,$WIDTH,$HEIGHT" "$2"
}
