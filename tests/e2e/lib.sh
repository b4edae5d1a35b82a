# Sourced by the end-to-end scripts: a private X display, the game started
# in it, window lookup, key presses, screenshots and region comparison.
# The caller sets WORK (a folder for logs and screenshots), GAME and
# CLOSE_WINDOW, then calls begin_session.

# The display's size; a script may choose another before sourcing this.
SCREEN_W=${SCREEN_W:-1024}
SCREEN_H=${SCREEN_H:-768}
PICTURE_W=800
PICTURE_H=600
# Generous: a loaded CI machine, or the game under valgrind, starts slowly.
WINDOW_TIMEOUT=${WINDOW_TIMEOUT:-20}
# A close ends the game in a few hundred ms; a machine loaded by parallel
# tests has been seen to take 1.6 s.
EXIT_TIMEOUT=${EXIT_TIMEOUT:-5}

XVFB_PID=""
# Extra server options: "-fp built-ins" gives a server without core fonts,
# as on a machine without xfonts-base.
XVFB_ARGS=${XVFB_ARGS:-}
GAME_PID=""  # the game of the current run
RUN=""

now_ms() { echo $(($(date +%s%N) / 1000000)); }

die() {
    echo "FAIL${RUN:+ [$RUN]}: $*" >&2
    exit 1
}

note() { echo "${RUN:+[$RUN] }$*"; }

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || die "missing tool '$tool' (scripts/install-deps.sh --test installs it)"
    done
}

# poll SECONDS COMMAND...: runs COMMAND until it succeeds or time is up.
poll() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# A private display on a number nobody is likely to have chosen by hand
# (:0 and :99 are the usual ones). The root is white (-wr), so black around
# the picture is the game's own.
start_display() {
    local base=$((300 + $$ % 500)) n
    for n in $(seq "$base" $((base + 20))); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -wr -noreset $XVFB_ARGS >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        if wait_display "$n"; then
            export DISPLAY=":$n"
            echo "Xvfb on $DISPLAY"
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    done
    die "no X display could be started: $(tail -3 "$WORK/xvfb.log")"
}

# Up within 15 s, or given up early: a server that lost the race for its
# number exits.
wait_display() {
    local i
    for i in $(seq 150); do
        kill -0 "$XVFB_PID" 2>/dev/null || return 1
        xdpyinfo -display ":$1" >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Ends a game that a failed run left going. The run may have been a
# subshell, so the pids are read back from their files; a game with an
# exit status has ended, and its pid may belong to another process now.
stop_game() {
    local file
    for file in "$WORK"/*.pid; do
        [ -e "$file" ] && [ ! -e "${file%.pid}.rc" ] || continue
        kill "$(cat "$file")" 2>/dev/null || true
        poll 10 test -e "${file%.pid}.rc" || true
    done
}

stop_all() {
    stop_game
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
}

# start_game NAME [WRAPPER...]: runs the game from the repo root in the
# background; its exit status lands in $WORK/NAME.rc when it ends.
start_game() {
    RUN=$1
    shift
    rm -f "$WORK/$RUN.pid" "$WORK/$RUN.rc"
    (
        set +e
        # The player's own settings and records on this machine stay out
        # of it: the game starts as it does for a new player. (The game
        # takes these folders only when their paths are absolute.)
        local work
        work=$(realpath -m "$WORK")
        XDG_CONFIG_HOME="$work/xdg-config" XDG_DATA_HOME="$work/xdg-data" \
            SDL_AUDIODRIVER=dummy "$@" "$GAME" >"$WORK/$RUN.log" 2>&1 &
        echo $! >"$WORK/$RUN.pid"
        wait $!
        echo $? >"$WORK/$RUN.rc"
    ) &
    poll 5 test -s "$WORK/$RUN.pid" || die "the game did not start"
    GAME_PID=$(cat "$WORK/$RUN.pid")
    note "started (pid $GAME_PID)"
}

game_ended() { test -s "$WORK/$RUN.rc"; }

# The top-level window whose name is exactly $1. The game's start-up boxes
# carry no class, so xdotool's search does not see them; xwininfo does.
window_named() {
    xwininfo -root -tree 2>/dev/null | awk -v want="\"$1\":" 'index($0, want) { print $1; exit }'
}

have_window_named() { [ -n "$(window_named "$1")" ]; }
no_window_named() { [ -z "$(window_named "$1")" ]; }

game_window() { xdotool search --class tovak-action 2>/dev/null | head -1; }
have_game_window() { [ -n "$(game_window)" ]; }

# "WxH+X+Y" of a window, as placed on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { printf "%sx%s+%s+%s\n", w, h, x, y }'
}

# Keys typed through XTEST reach the window that has the focus; with no
# window manager nobody gives it, so the test does.
focus() { focus_if_there "$1" || die "window $1 does not take the focus"; }
# A window named but not yet mapped cannot take the focus (X answers
# BadMatch): the focus is asked for again until it is there.
focus_if_there() { poll 5 focus_now "$1"; }
focus_now() { xdotool windowfocus "$1" 2>/dev/null && focused "$1"; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }

# wait_box CAPTION: waits for a start-up box, keeps a picture of it, gives
# it the focus and sets BOX.
wait_box() {
    poll "$WINDOW_TIMEOUT" have_window_named "$1" || die "no box '$1' appeared (game log: $(tail -3 "$WORK/$RUN.log"))"
    BOX=$(window_named "$1")
    shot "box-$1"
    [ -n "$BOX" ] && focus_if_there "$BOX" ||
        die "box '$1' vanished before it was answered (game log: $(tail -3 "$WORK/$RUN.log"))"
}

# answer_box CAPTION KEY...: presses the keys in a start-up box, one after
# the other, and waits for it to go.
answer_box() {
    local caption=$1
    shift
    wait_box "$caption"
    xdotool key "$@"
    poll 10 no_window_named "$caption" || die "box '$caption' did not close on $*"
    note "box '$caption' answered with $*"
}

# click_box CAPTION X Y: clicks at X,Y inside a start-up box and waits for
# it to go.
click_box() {
    wait_box "$1"
    xdotool mousemove --window "$BOX" "$2" "$3" click 1
    poll 10 no_window_named "$1" || die "box '$1' did not close on a click at $2,$3"
    note "box '$1' answered with a click at $2,$3"
}

shot() {
    LAST_SHOT="$WORK/$RUN-$1.png"
    import -window root "$LAST_SHOT"
}

# Percentage of pixels that differ by more than a 10% colour distance
# between two pictures of the same size ("file.png[WxH+X+Y]" crops).
diff_pct() {
    local area count
    area=$(identify -format '%[fx:w*h]' "$2")
    count=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 >/dev/null) || true
    awk -v c="$count" -v a="$area" 'BEGIN { if (c !~ /^[0-9.e+]+$/) exit 1; printf "%.2f\n", 100 * c / a }' ||
        die "cannot compare $1 with $2: $count"
}

# Pixels of a region near the colour $2 (white, black, ...): they turn
# transparent, and the alpha channel counts them.
count_colour() {
    convert "$1" -alpha off -fuzz 5% -transparent "$2" -alpha extract \
        -format '%[fx:round((1-mean)*w*h)]' info:
}

# lt A B: A < B for decimal numbers.
lt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# close_and_expect_exit HOW: closes the game and checks that it ends with
# status 0 within EXIT_TIMEOUT seconds. HOW is "button" (the window manager's close
# request) or "alt+F4".
close_and_expect_exit() {
    local win started elapsed rc
    win=$(game_window)
    [ -n "$win" ] || die "no game window to close"
    started=$(now_ms)
    case "$1" in
    button) "$CLOSE_WINDOW" "$win" || die "cannot send the close request" ;;
    alt+F4) focus "$win" && xdotool key alt+F4 ;;
    esac
    poll "$EXIT_TIMEOUT" game_ended || die "still running $EXIT_TIMEOUT s after $1"
    elapsed=$(($(now_ms) - started))
    rc=$(cat "$WORK/$RUN.rc")
    [ "$rc" = 0 ] || die "exit status $rc after $1 (log: $(tail -3 "$WORK/$RUN.log"))"
    note "closed with $1: exit 0 after $elapsed ms"
}

# Holds KEY down until CONDITION holds; a held key is seen whatever the
# game's pace.
hold_until() {
    local key=$1 seconds=$2
    shift 2
    focus "$WIN"
    xdotool keydown "$key"
    if poll "$seconds" "$@"; then
        xdotool keyup "$key"
        return 0
    fi
    xdotool keyup "$key"
    return 1
}

# begin_session NAME: a fresh WORK folder, the tools, the display, and an
# exit that cleans up and keeps WORK only when something failed.
begin_session() {
    SESSION=$1
    rm -rf "$WORK"
    mkdir -p "$WORK"
    STARTED_MS=$(now_ms)
    trap end_session EXIT
    require_tools Xvfb xdpyinfo xdotool xwininfo import compare convert identify awk
    [ -x "$GAME" ] || die "no game binary at $GAME"
    [ -x "$CLOSE_WINDOW" ] || die "no close helper at $CLOSE_WINDOW"
    start_display
}

end_session() {
    local rc=$?
    stop_all
    RUN=""
    local seconds=$((($(now_ms) - STARTED_MS) / 1000))
    if [ "$rc" -eq 0 ]; then
        rm -rf "$WORK"
        echo "$SESSION passed in $seconds s"
    else
        echo "$SESSION failed after $seconds s; screenshots and logs kept in $WORK" >&2
    fi
}
