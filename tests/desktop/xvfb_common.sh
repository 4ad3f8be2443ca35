# Sourced by the Xvfb window tests: runs the test again after a failed try, checks the tools, makes the
# work folder and cleans up, starts a bare X server and waits for the game's window.
# The caller sets GAME_ARGS ("$@" of the test) before sourcing, and uses start_x and wait_window.

# The clicks wait fixed times for the window to answer; on a heavily loaded machine a try can miss, so a
# failed try is run again (a real fault fails every try).
if [ -z "${GOSTOP_XVFB_TRY:-}" ]; then
  for try in 1 2 3; do
    rc=0; GOSTOP_XVFB_TRY=$try "$0" "${GAME_ARGS[@]}" || rc=$?
    [ $rc -eq 0 ] || [ $rc -eq 77 ] && exit $rc
    echo "try $try of 3 failed (exit $rc)" >&2
  done
  exit 1
fi

# ImageMagick's own programs (a convert elsewhere on PATH may be something else).
IM=/usr/bin
for tool in Xvfb xdotool $IM/import $IM/compare $IM/convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/gostop-xvfb-XXXXXX)
display=:$(( 90 + RANDOM % 400 ))
cleanup() { [ -n "${gpid:-}" ] && kill "$gpid" 2>/dev/null; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# start_x WxH: a bare X server of that screen size, with DISPLAY set and no session bus (without an
# address the D-Bus library forks to start one, which can deadlock a sanitizer build whose other threads
# are allocating at that moment).
start_x() {
  Xvfb "$display" -screen 0 "$1"x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  export DISPLAY=$display
  export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/gostop-test-bus}
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# wait_window: sets win to the game's window once it is there, then waits for the title face.
wait_window() {
  win=
  for _ in $(seq 100); do win=$(xdotool search --name '^GoStop$' 2>/dev/null | head -1 || true); [ -n "$win" ] && break; sleep 0.1; done
  [ -n "$win" ] || { echo "FAIL: no GoStop window"; cat "$work/log"; exit 1; }
  sleep 1.5   # the splash gives way to the title face
}
