#!/usr/bin/env bash
# Full screen on a bare X server (Xvfb, no window manager): started with --fullscreen, the window covers
# the screen and shows the frame scaled to fit, letterboxed; clicks at the scaled places start the game and
# play the first hand card; F11 gives the window back its size and takes it to full screen again. The
# game runs with no sound device at hand and prints nothing but its own one-line notice.
# Usage: xvfb_fullscreen_test.sh path/to/gostop
set -euo pipefail
game=$1
GAME_ARGS=("$@")
. "$(dirname "$0")/xvfb_common.sh"

SW=1920; SH=1080   # the screen
W=414; H=736       # the frame: scaled by 1080/736 into a 608-pixel-wide strip in the middle
start_x ${SW}x${SH}
# No sound server and no sound card to be found, whatever the machine has (SDL chooses its driver itself).
unset SDL_AUDIODRIVER
export PULSE_SERVER=unix:/nonexistent/gostop-test-pulse PIPEWIRE_REMOTE=gostop-test-none ALSA_CARD=gostop-test-none

"$game" --size ${W}x${H} --data-dir "$work/data" --seed 5 --software --fullscreen >"$work/log" 2>&1 &
gpid=$!
wait_window

geometry() { xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}'; }
sized() { [ "$(geometry)" = "$1" ]; }
# A frame point (pixels from the frame's top-left corner) on the screen: scaled to fit and centred.
at() {
  awk -v sw=$SW -v sh=$SH -v w=$W -v h=$H -v x="$1" -v y="$2" 'BEGIN {
    s = sw / w < sh / h ? sw / w : sh / h
    printf "%d %d\n", (sw - w * s) / 2 + x * s, (sh - h * s) / 2 + y * s }'
}
shot() { $IM/import -window root "$work/$1.png"; }
differs() {  # pixels that differ between two shots within a region WxH+X+Y
  $IM/convert "$work/$1.png" -crop "$3" +repage "$work/crop1.png"
  $IM/convert "$work/$2.png" -crop "$3" +repage "$work/crop2.png"
  ($IM/compare -metric AE -fuzz 10% "$work/crop1.png" "$work/crop2.png" null: 2>&1 || true) | awk '{print int($1); exit}'
}
pixel() { $IM/convert "$work/$1.png" -crop "1x1+$2+$3" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:; }
click() { xdotool mousemove "$1" "$2" click 1; }
# Runs the check again for a few seconds until it holds.
within() { for _ in $(seq 25); do "$@" && return 0; sleep 0.2; done; "$@"; }

within sized "${SW}x${SH}" || { echo "FAIL: the full-screen window is $(geometry), not the screen"; exit 1; }
shot title
[ "$(pixel title 100 $((SH / 2)))" = "0,0,0" ] || { echo "FAIL: the bar left of the frame is not black"; exit 1; }
[ "$(pixel title $((SW / 2)) 40)" != "0,0,0" ] || { echo "FAIL: the frame is not drawn in the middle of the screen"; exit 1; }

# A click in the bar beside the start button does nothing.
read -r sx sy < <(at $((W / 2)) $((H / 2 + 33)))
click 200 "$sy"
sleep 0.5
shot bar
n=$(differs title bar "${SW}x${SH}+0+0")
[ "$n" -lt 2000 ] || { echo "FAIL: a click in the bar changed $n pixels"; exit 1; }

# The start button: (W/2, H/2 − 100·scale) from the frame's bottom-left corner, scale = 1/3.
click "$sx" "$sy"
sleep 4      # the flip, the deal and the first turn
shot dealt
n=$(differs title dealt "${SW}x${SH}+0+0")
[ "$n" -gt 50000 ] || { echo "FAIL: the start click changed only $n pixels"; exit 1; }

# The human's first hand card, about (21, 31) from the frame's bottom-left corner: it leaves its place.
read -r cx cy < <(at 21 $((H - 31)))
click "$cx" "$cy"
cardLeft() { shot played; n=$(differs dealt played "40x60+$((cx - 20))+$((cy - 30))"); [ "$n" -gt 1200 ]; }
within cardLeft || { echo "FAIL: the first card's place changed only $n pixels after the click on it"; exit 1; }

# F11: the window's own size again, then full screen again.
xdotool mousemove $((SW / 2)) $((SH / 2)) key F11
within sized "${W}x${H}" || { echo "FAIL: after F11 the window is $(geometry), not ${W}x${H}"; exit 1; }
xdotool mousemove $((SW / 2)) $((SH / 2)) key F11
within sized "${SW}x${SH}" || { echo "FAIL: after F11 again the window is $(geometry), not the screen"; exit 1; }

kill -0 "$gpid" || { echo "FAIL: the game exited"; cat "$work/log"; exit 1; }
if grep -v '^gostop: ' "$work/log"; then echo "FAIL: lines other than the game's own on the output (above)"; exit 1; fi
echo "PASS: full screen without a window manager scales the frame and keeps clicks in place"
