#!/usr/bin/env bash
# The game as a packager and a player meet it once installed:
#  - the icons are assetgen's output, byte for byte;
#  - installed into a scratch prefix, the launcher entry, the metadata and
#    the manual page pass their validators and name one application id;
#  - the command line: --help, --version, a bad argument;
#  - the Debian package: named by the version, depends on the libraries
#    and the fonts, passes lintian; unpacked into a scratch root and run
#    from an unrelated folder with --windowed, it shows the title without
#    asking, its window carries the icon, and closing it ends with 0; so
#    it does from a folder holding an empty media/, and from /.
#
# usage: run_install_test.sh BUILD_DIR DEB_BUILD_DIR WORK_DIR
# BUILD_DIR holds a build of everything (the game, assetgen, the close
# helper); DEB_BUILD_DIR is where scripts/make-deb.sh builds the package.
# On failure WORK_DIR keeps what was made.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
DEB_BUILD=$2
WORK=$(realpath -m "$3")
GAME=$BUILD/tovak-action
CLOSE_WINDOW=$BUILD/tests/e2e/e2e_close_window
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

ICON_SIZES="16 24 32 48 64 128 256"
WINDOW_ICON_SIZE=64

# show LABEL FILE: a validator's whole output, for the log.
show() {
    echo "--- $1"
    cat "$2"
}

icons_are_assetgens() {
    "$BUILD/assetgen" --out "$WORK/assetgen-media" --icons "$WORK/assetgen-icons" >/dev/null
    diff -r packaging/icons "$WORK/assetgen-icons" >/dev/null ||
        die "packaging/icons differs from what assetgen makes (run: build/assetgen --icons packaging/icons)"
    note "icons are assetgen's output"
}

# The application id, read from the installed launcher entry's file name.
installed_app_id() {
    local entries=("$PREFIX"/share/applications/*.desktop)
    [ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || die "not one launcher entry: ${entries[*]}"
    APP_ID=$(basename "${entries[0]}" .desktop)
}

scratch_install() {
    PREFIX=$WORK/prefix
    cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || die "cmake --install failed: $(tail -3 "$WORK/install.log")"
    installed_app_id
    [ -x "$PREFIX/bin/tovak-action" ] || die "no bin/tovak-action"
    [ -f "$PREFIX/share/tovak-action/media/title1.png" ] && [ -f "$PREFIX/share/tovak-action/MapData/stage10.txt" ] &&
        [ -f "$PREFIX/share/tovak-action/runs/stage10.run" ] ||
        die "the data (media/, MapData/, runs/) is not under share/tovak-action"
    local size file
    for size in $ICON_SIZES; do
        file=$PREFIX/share/icons/hicolor/${size}x$size/apps/$APP_ID.png
        [ -f "$file" ] || die "no ${size}px icon at $file"
        [ "$(identify -format '%wx%h' "$file")" = "${size}x$size" ] || die "$file is not ${size}x$size"
    done
    note "installed into $PREFIX as $APP_ID"
}

validators_pass() {
    local desktop=$PREFIX/share/applications/$APP_ID.desktop
    local metainfo=$PREFIX/share/metainfo/$APP_ID.metainfo.xml
    local manpage=$PREFIX/share/man/man6/tovak-action.6.gz
    desktop-file-validate "$desktop" >"$WORK/desktop-file-validate.txt" 2>&1 ||
        die "desktop-file-validate: $(cat "$WORK/desktop-file-validate.txt")"
    [ ! -s "$WORK/desktop-file-validate.txt" ] || die "desktop-file-validate: $(cat "$WORK/desktop-file-validate.txt")"
    show "desktop-file-validate $desktop (no output: passed)" "$WORK/desktop-file-validate.txt"

    appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.txt" 2>&1 || die "appstreamcli: $(cat "$WORK/appstream.txt")"
    ! grep -q '^[EW]:' "$WORK/appstream.txt" || die "appstreamcli: $(cat "$WORK/appstream.txt")"
    show "appstreamcli validate --no-net $metainfo" "$WORK/appstream.txt"

    # As lintian checks a manual page: groff's warnings on, output thrown away.
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>"$WORK/man.txt" >/dev/null ||
        die "man -l failed: $(cat "$WORK/man.txt")"
    [ ! -s "$WORK/man.txt" ] || die "man -l warns: $(cat "$WORK/man.txt")"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manpage" >"$WORK/man-rendered.txt" 2>/dev/null
    local section
    for section in OPTIONS CONTROLS FILES "EXIT STATUS" 起動オプション 終了方法; do
        grep -q "$section" "$WORK/man-rendered.txt" || die "the manual page has no '$section'"
    done
    show "man --warnings -l $manpage (no output: no warnings)" "$WORK/man.txt"

    # One id names the entry, its icon and the metadata, which launches it.
    grep -qx "Icon=$APP_ID" "$desktop" || die "the launcher entry's icon is not $APP_ID"
    grep -qx 'Exec=tovak-action' "$desktop" || die "the launcher entry does not run plain tovak-action"
    grep -q "<id>$APP_ID</id>" "$metainfo" || die "the metadata's id is not $APP_ID"
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        die "the metadata does not launch $APP_ID.desktop"
}

# The version the binary prints is the metadata's release.
command_line() {
    local out rc
    VERSION=$("$PREFIX/bin/tovak-action" --version) || die "--version failed"
    VERSION=${VERSION#tovak-action }
    [[ $VERSION =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "--version printed '$VERSION'"
    grep -q "<release version=\"$VERSION\"" "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" ||
        die "the metadata has no release $VERSION"
    out=$("$PREFIX/bin/tovak-action" --help) || die "--help failed"
    for word in --windowed --fullscreen 起動オプション "Exit status"; do
        grep -q -- "$word" <<<"$out" || die "--help does not mention $word"
    done
    for bad in --window -x extra "--windowed --fullscreen"; do
        rc=0
        # shellcheck disable=SC2086 # the last case is two arguments
        "$PREFIX/bin/tovak-action" $bad >"$WORK/bad.out" 2>"$WORK/bad.err" || rc=$?
        [ "$rc" = 2 ] || die "'$bad' exits with $rc, not 2"
        [ ! -s "$WORK/bad.out" ] && grep -q '^usage: tovak-action' "$WORK/bad.err" ||
            die "'$bad' prints no usage line on stderr"
    done
    note "command line: version $VERSION, --help, exit 2 for a bad argument"
}

debian_package() {
    "$ROOT/scripts/make-deb.sh" "$DEB_BUILD" >"$WORK/make-deb.log" 2>&1 || die "make-deb failed: $(tail -5 "$WORK/make-deb.log")"
    DEB=$(tail -1 "$WORK/make-deb.log")
    [ "$(basename "$DEB")" = "tovak-action_${VERSION}_amd64.deb" ] || die "the package is $DEB"
    local depends
    depends=$(dpkg-deb -f "$DEB" Depends)
    for needed in libsdl2-2.0-0 libpng16-16 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-ipafont-gothic; do
        grep -q "$needed" <<<"$depends" || die "the package does not depend on $needed: $depends"
    done
    # The pictures are decoded with libpng itself; SDL_image and the image
    # formats it brings are not needed.
    ! grep -q "libsdl2-image" <<<"$depends" || die "the package still depends on SDL_image: $depends"
    lintian "$DEB" >"$WORK/lintian.txt" 2>&1 || true
    ! grep -q '^[EW]:' "$WORK/lintian.txt" || die "lintian: $(cat "$WORK/lintian.txt")"
    show "lintian $(basename "$DEB") (errors and warnings fail the test)" "$WORK/lintian.txt"
    rm -rf "$WORK/root" && dpkg -x "$DEB" "$WORK/root"
    note "package $(basename "$DEB") unpacked"
}

# The window's icon, as X has it: width, height, then one ARGB number per
# pixel, compared with the 64 px icon's pixels.
window_icon_is_ours() {
    xprop -id "$WIN" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= *//; s/, */\n/g' >"$WORK/wm-icon.txt"
    [ "$(head -2 "$WORK/wm-icon.txt" | paste -sd x)" = "${WINDOW_ICON_SIZE}x$WINDOW_ICON_SIZE" ] ||
        die "the window has no ${WINDOW_ICON_SIZE}px icon: $(head -c 200 "$WORK/wm-icon.txt")"
    convert "packaging/icons/icon$WINDOW_ICON_SIZE.png" -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 { printf "%.0f\n", (($6 * 256 + $3) * 256 + $4) * 256 + $5 }' >"$WORK/icon-argb.txt"
    tail -n +3 "$WORK/wm-icon.txt" | cmp -s - "$WORK/icon-argb.txt" || die "the window's icon is not icon$WINDOW_ICON_SIZE.png"
    note "the window carries the ${WINDOW_ICON_SIZE}px icon"
}

title_or_ended() { game_ended || title_shown; }

# start_packaged NAME FOLDER: the packaged game started from FOLDER, as a
# launcher starts it, up to its title.
start_packaged() {
    printf '#!/bin/sh\ncd "%s" && exec "%s" --windowed\n' "$2" "$WORK/root/usr/games/tovak-action" >"$WORK/launch.sh"
    chmod +x "$WORK/launch.sh"
    GAME=$WORK/launch.sh
    start_game "$1"
    # --windowed answers in advance: no box to answer before the title.
    poll "$WINDOW_TIMEOUT" title_or_ended || true
    ! game_ended || die "the packaged game ended before its title: $(tail -3 "$WORK/$RUN.log")"
    expect_title
}

packaged_game_runs() {
    local elsewhere=$WORK/elsewhere
    mkdir -p "$elsewhere"
    start_packaged packaged "$elsewhere"  # an empty folder
    window_icon_is_ours
    close_and_expect_exit button
    # A media/ folder that is not the game's, and the system's /media from /.
    mkdir -p "$elsewhere/media"
    start_packaged packaged-empty-media "$elsewhere"
    close_and_expect_exit button
    start_packaged packaged-root /
    close_and_expect_exit button
}

begin_session install
require_tools cmake desktop-file-validate appstreamcli lintian man dpkg-deb xprop paste cmp
icons_are_assetgens
scratch_install
validators_pass
command_line
debian_package
packaged_game_runs
