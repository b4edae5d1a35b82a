# Sourced after lib.sh: how the game's screens are recognised in a
# screenshot, each against a picture made from media/ at run time.
# Call make_expected_pictures once the session has begun.

GAME_TITLE="Tovakの横スクロールアクション　Tovak Action"
# Shares of a region's pixels allowed to differ. The title carries menu
# texts over title1.png (under 2% in practice); the HUD band its white
# texts over the band picture (about 10%).
TITLE_MAX_PCT=8
HUD_MAX_PCT=25
HUD_MIN_WHITE=150

make_expected_pictures() {
    # The HUD band as the game draws it over stage 1's sky, before its texts.
    HUD_SIZE=$(identify -format '%wx%h' media/up.png)
    convert -size "$HUD_SIZE" tile:media/back.png media/up.png -composite "$WORK/hud-expected.png"
}

# Finds the game's window and sets WIN, GEOM, and where the picture lies on
# the screen: PX, PY, PW, PH. The game fills its window as far as the 4:3
# shape allows, centred (at 1x in an 800 x 600 window). Looked up afresh
# each time: SDL may replace its first window when it sets up the renderer.
locate_game() {
    WIN=$(game_window)
    [ -n "$WIN" ] || return 1
    GEOM=$(window_geometry "$WIN" 2>/dev/null) || return 1
    local w=${GEOM%%x*} rest=${GEOM#*x}
    local h=${rest%%+*} x=${rest#*+}
    local y=${x#*+}
    x=${x%%+*}
    if [ $((w * PICTURE_H)) -le $((h * PICTURE_W)) ]; then
        PW=$w PH=$((w * PICTURE_H / PICTURE_W))
    else
        PH=$h PW=$((h * PICTURE_W / PICTURE_H))
    fi
    PX=$((x + (w - PW) / 2))
    PY=$((y + (h - PH) / 2))
}

# area SHOT WxH+X+Y: that area of the game's picture (at 1x) in SHOT.
area() {
    local size=${2%%+*} offset=${2#*+}
    echo "$1[$size+$((PX + ${offset%%+*}))+$((PY + ${offset#*+}))]"
}

# The game's picture within screenshot $1 (default: the last one), at
# 800 x 600: a region of the screenshot at 1x, else a file scaled back
# down from the screen, so it compares with the pictures of media/.
picture() {
    local from=${1:-$LAST_SHOT}
    if [ "$PW" = "$PICTURE_W" ] && [ "$PH" = "$PICTURE_H" ]; then
        echo "$from[${PICTURE_W}x${PICTURE_H}+$PX+$PY]"
        return
    fi
    local out="${from%.png}-picture.png"
    convert "$from[${PW}x${PH}+$PX+$PY]" +repage -filter Box -resize "${PICTURE_W}x${PICTURE_H}!" "$out" ||
        die "cannot scale the picture of $from"
    echo "$out"
}

title_shown() {
    locate_game || return 1
    shot title
    PCT=$(diff_pct "$(picture)" media/title1.png) || exit 1
    lt "$PCT" "$TITLE_MAX_PCT"
}

expect_title() {
    poll "$WINDOW_TIMEOUT" title_shown || die "title picture not shown: ${PCT:-?}% of it differs from title1.png"
    local name
    name=$(xdotool getwindowname "$WIN")
    [ "$name" = "$GAME_TITLE" ] || die "window title is '$name', not '$GAME_TITLE'"
    note "title shown ($PCT% differs from title1.png)"
}

hud_shown() {
    shot stage-start
    local band="$LAST_SHOT[$HUD_SIZE+$PX+$PY]"
    PCT=$(diff_pct "$band" "$WORK/hud-expected.png") || exit 1
    WHITE=$(count_colour "$band" white)
    lt "$PCT" "$HUD_MAX_PCT" && [ "$WHITE" -ge "$HUD_MIN_WHITE" ]
}

# From the title, Space starts stage 1 on Easy.
expect_stage_after_space() {
    hold_until space "$WINDOW_TIMEOUT" hud_shown ||
        die "no stage HUD after Space: ${PCT:-?}% of the band differs, ${WHITE:-?} white text pixels"
    note "stage 1 with its HUD ($PCT% of the band differs, $WHITE white text pixels)"
}

# Play and the pause menu over it. The pause dims the frame to about 40% of
# its brightness; a menu drawn over an undimmed frame would leave the play
# field left of its panel as it was. FIELD_AREA is that strip, under the
# HUD; set PLAY_BRIGHTNESS from a shot of play before asking.
FIELD_AREA=230x540+0+60
DIM_MAX_RATIO=0.7
UNDIM_MIN_RATIO=0.9
# Scrolling moves every column of tiles, more than a walking sprite could
# change on its own (about 1%); a restarted stage differs from its first
# frame only by the player's pose. The tiles lie under the HUD's band.
SCROLL_MIN_PCT=4
RESTART_MAX_PCT=2
HUD_BAND=60
# "Time : 200" at (20, 7) of the picture, in the HUD font.
TIME_AREA=150x22+16+4

brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# field_ratio SHOT: sets RATIO, the play field's brightness against play's.
field_ratio() {
    RATIO=$(awk -v a="$(brightness "$(area "$1" "$FIELD_AREA")")" -v b="$PLAY_BRIGHTNESS" 'BEGIN { printf "%.3f\n", a / b }')
}

play_brightness() { PLAY_BRIGHTNESS=$(brightness "$(area "$1" "$FIELD_AREA")"); }

paused() { shot paused && field_ratio "$LAST_SHOT" && lt "$RATIO" "$DIM_MAX_RATIO"; }
resumed() { shot resumed && field_ratio "$LAST_SHOT" && lt "$UNDIM_MIN_RATIO" "$RATIO"; }

tiles() { echo "$1[${PICTURE_W}x$((PICTURE_H - HUD_BAND))+$PX+$((PY + HUD_BAND))]"; }

# scrolled_since SHOT: the view in a new shot has scrolled from SHOT's.
scrolled_since() {
    shot walking
    PCT=$(diff_pct "$(tiles "$LAST_SHOT")" "$(tiles "$1")") || exit 1
    lt "$SCROLL_MIN_PCT" "$PCT"
}

# back_at SHOT: the view is SHOT's again, sprites aside (a restarted stage).
back_at() {
    shot back
    PCT=$(diff_pct "$(tiles "$LAST_SHOT")" "$(tiles "$1")") || exit 1
    lt "$PCT" "$RESTART_MAX_PCT"
}

time_pct() { diff_pct "$(area "$1" "$TIME_AREA")" "$(area "$2" "$TIME_AREA")"; }

# time_ticked_since SHOT: the HUD's time differs from SHOT's.
time_ticked_since() {
    shot tick
    PCT=$(time_pct "$LAST_SHOT" "$1") || exit 1
    lt 0 "$PCT"
}
