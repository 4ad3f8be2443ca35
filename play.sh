#!/usr/bin/env bash
# Installs what is missing, builds the game (preset "release") and starts it. Options go to the game
# (see ./play.sh --help once built, for example ./play.sh --lang ja --size 621x1104).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake --preset release -G Ninja >/dev/null
cmake --build --preset release -j "$(nproc)" --target gostop
exec build/release/gostop "$@"
