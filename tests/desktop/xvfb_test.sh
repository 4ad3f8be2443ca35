#!/usr/bin/env bash
# Starts gostop in a real X window (Xvfb), clicks the start button and then a hand card with real X
# events, and checks from screenshots that the game reacted to each click.
# Usage: xvfb_test.sh path/to/gostop
set -euo pipefail
game=$1
GAME_ARGS=("$@")
. "$(dirname "$0")/xvfb_common.sh"
start_x 800x1200
export SDL_AUDIODRIVER=dummy

W=621; H=1104
"$game" --size ${W}x${H} --data-dir "$work/data" --seed 5 --software >"$work/log" 2>&1 &
gpid=$!
wait_window

shot() { $IM/import -window "$win" "$work/$1.png"; }
differs() {  # pixels that differ between two shots within a region WxH+X+Y
  $IM/convert "$work/$1.png" -crop "$3" +repage "$work/crop1.png"
  $IM/convert "$work/$2.png" -crop "$3" +repage "$work/crop2.png"
  ($IM/compare -metric AE -fuzz 10% "$work/crop1.png" "$work/crop2.png" null: 2>&1 || true) | awk '{print int($1); exit}'
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }

shot title
# The start button: (W/2, H/2 − 100·scale) from the bottom-left corner.
click $((W / 2)) $((H / 2 + 50))
sleep 4      # the flip, the deal and the first turn
shot dealt
n=$(differs title dealt "${W}x${H}+0+0")
[ "$n" -gt 20000 ] || { echo "FAIL: the start click changed only $n pixels"; exit 1; }

# The human's first hand card: about (31, 94·scale) from the bottom-left corner.
click 32 $((H - 47))
sleep 1.5
shot played
n=$(differs dealt played "${W}x$((140))+0+$((H - 140))")
[ "$n" -gt 1000 ] || { echo "FAIL: the card click changed only $n pixels of the hand row"; exit 1; }
kill -0 "$gpid" || { echo "FAIL: the game exited"; cat "$work/log"; exit 1; }
echo "PASS: the game answered both clicks"
