#!/usr/bin/env bash
# Installs what is missing, builds the game (preset "release") and starts it. Options go to the game
# (see ./play.sh --help once built, for example ./play.sh --lang ja --size 621x1104).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake --preset release -G Ninja >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/gostop ]; then
  exec build/release/gostop "$@"
fi
echo "The desktop program is not built yet. What runs today: the headless simulator," >&2
echo "  build/release/gostop-sim --deals 100 --fast" >&2
[ -x build/release/gostop-sim ] && exec build/release/gostop-sim --deals 10 --fast
exit 1
