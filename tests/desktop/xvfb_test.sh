#!/usr/bin/env bash
# Starts gostop in a real X window (Xvfb), clicks the start button and then a hand card with real X
# events, and checks from screenshots that the game reacted to each click.
# Usage: xvfb_test.sh path/to/gostop
set -euo pipefail
# The clicks wait fixed times for the window to answer; on a heavily loaded machine a try can miss, so a
# failed try is run again (a real fault fails every try).
if [ -z "${GOSTOP_XVFB_TRY:-}" ]; then
  for try in 1 2 3; do
    rc=0; GOSTOP_XVFB_TRY=$try "$0" "$@" || rc=$?
    [ $rc -eq 0 ] || [ $rc -eq 77 ] && exit $rc
    echo "try $try of 3 failed (exit $rc)" >&2
  done
  exit 1
fi
game=$1
# ImageMagick's own programs (a convert elsewhere on PATH may be something else).
IM=/usr/bin
for tool in Xvfb xdotool $IM/import $IM/compare $IM/convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/gostop-xvfb-XXXXXX)
display=:$(( 90 + RANDOM % 400 ))
cleanup() { [ -n "${gpid:-}" ] && kill "$gpid" 2>/dev/null; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

Xvfb "$display" -screen 0 800x1200x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy
# No session bus here: without an address the D-Bus library forks to start one, which can deadlock a
# sanitizer build whose other threads are allocating at that moment.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/gostop-test-bus}
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

W=621; H=1104
"$game" --size ${W}x${H} --data-dir "$work/data" --seed 5 --software >"$work/log" 2>&1 &
gpid=$!
win=
for _ in $(seq 100); do win=$(xdotool search --name '^GoStop$' 2>/dev/null | head -1 || true); [ -n "$win" ] && break; sleep 0.1; done
[ -n "$win" ] || { echo "FAIL: no GoStop window"; cat "$work/log"; exit 1; }
sleep 1.5   # the splash gives way to the title face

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
