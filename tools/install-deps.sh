#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play, when any is missing.
# Usage: tools/install-deps.sh [build|play|test]   (test also brings the tools some tests use)
set -euo pipefail

what=${1:-build}
pkgs=(build-essential cmake ninja-build pkg-config
      libfreetype-dev libfontconfig-dev fonts-liberation fonts-noto-cjk python3-fonttools nlohmann-json3-dev
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev)
case "$what" in
  test) pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick valgrind clang libclang-rt-14-dev
              python3) ;;
  play|build) ;;
  *) echo "usage: $0 [build|play|test]" >&2; exit 2 ;;
esac

exec "$(dirname "$0")/apt-install.sh" "${pkgs[@]}"
