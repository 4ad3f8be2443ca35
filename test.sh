#!/usr/bin/env bash
# Installs what is missing, builds the game with its tests (preset "dev") and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
cmake --preset dev -G Ninja >/dev/null
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev
