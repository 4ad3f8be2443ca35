#!/usr/bin/env bash
# The browser build's tests (tests/web/web.test.js) in Debian's headless chromium, driven by
# puppeteer-core from the lock file (no browser is downloaded). Builds the browser build; uses the
# native simulator and desktop program of GOSTOP_NATIVE (default build/dev, as ./test.sh leaves it).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
NATIVE=$(realpath -m "${GOSTOP_NATIVE:-$ROOT/build/dev}")
export GOSTOP_WEB_BUILD=$(realpath -m "${GOSTOP_WEB_BUILD:-$ROOT/build/web}")

tools/web/browser-deps.sh
for t in gostop-sim gostop; do
  [ -x "$NATIVE/$t" ] || cmake --build "$NATIVE" -j 6 --target "$t"
done
tools/web/build.sh all
# A page test that waits on the browser can time out on a heavily loaded machine: a failed run is run
# once more (a real fault fails both).
GOSTOP_NATIVE=$NATIVE node --test tests/web/web.test.js ||
  { echo "the browser tests failed; running them once more" >&2; GOSTOP_NATIVE=$NATIVE node --test tests/web/web.test.js; }
