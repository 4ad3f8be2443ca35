#!/usr/bin/env bash
# The game in a browser. Installs what it needs (Debian packages), builds the browser build with
# Debian's emscripten into build/web/, and serves the page on 127.0.0.1 with its address printed.
#   ./web.sh                 build and serve (port 8642, or GOSTOP_WEB_PORT)
#   ./web.sh --build         build only
#   ./web.sh --sim ARGS...   the simulator built for the browser, run under node: the same options,
#                            log, summary and exit codes as gostop-sim (see ./web.sh --sim --help)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
BUILD=${GOSTOP_WEB_BUILD:-$ROOT/build/web}
export GOSTOP_WEB_BUILD=$BUILD

case "${1:-}" in
  --sim)
    shift
    # The build says nothing unless it fails (or a person watches), so the simulator's own output
    # stays exactly gostop-sim's.
    mkdir -p "$BUILD"
    [ -t 2 ] && echo "web.sh: building the simulator for the browser (log: $BUILD/sim-build.log)" >&2
    "$ROOT/tools/web/build.sh" sim >"$BUILD/sim-build.log" 2>&1 || { cat "$BUILD/sim-build.log" >&2; exit 1; }
    # Paths on the command line are the caller's: node runs in the caller's folder, and the simulator
    # reaches the host's files at their own paths. (Node's fetch is kept out of the way of the old
    # loader, which would mistake the module's path for an address.)
    exec node --no-experimental-fetch "$BUILD/obj/gostop-sim.js" "$@"
    ;;
  --build)
    exec "$ROOT/tools/web/build.sh" all ;;
  -h|--help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
esac

"$ROOT/tools/web/build.sh" all
exec node "$ROOT/tools/web/serve.js" "$BUILD/site" "${GOSTOP_WEB_PORT:-8642}"
