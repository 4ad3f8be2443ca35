#!/usr/bin/env bash
# Builds the browser build with Debian's emscripten into build/web (or GOSTOP_WEB_BUILD):
#   build/web/obj/gostop-sim.js   the simulator, run under node (./web.sh --sim)
#   build/web/obj/fonts/          the font files cut down to the game's texts, and their tables
#   build/web/site/               the page, ready to serve
# Installs the Debian packages it needs when one is missing; builds zlib and FreeType from Debian's
# sources once (tools/web/deps.sh).
# Usage: tools/web/build.sh [sim|page|all]   (default all)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
what=${1:-all}
BUILD=$(realpath -m "${GOSTOP_WEB_BUILD:-$ROOT/build/web}")

pkgs=(emscripten node-acorn binaryen dpkg-dev cmake ninja-build nlohmann-json3-dev
      fonts-liberation fonts-noto-cjk webp python3 python3-fonttools)
# A node from elsewhere is fine (the nodejs package is only needed when there is none).
command -v node >/dev/null || pkgs+=(nodejs)
tools/apt-install.sh "${pkgs[@]}"
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

tools/web/deps.sh "$BUILD"
mkdir -p "$BUILD/include"
ln -sfn /usr/include/nlohmann "$BUILD/include/nlohmann"

# The native floating-point settings: no fast-math, no contraction into fused multiply-adds, so the
# browser plays the very same deals as the desktop.
if [ ! -f "$BUILD/obj/build.ninja" ]; then
  emcmake cmake -S . -B "$BUILD/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOSTOP_TESTS=OFF -DGOSTOP_DESKTOP=OFF \
    -DGOSTOP_BENCH=OFF -DGOSTOP_LTO=OFF -DGOSTOP_WEB_DEPS="$BUILD/deps/prefix" -DGOSTOP_WEB_INCLUDE="$BUILD/include" \
    -DCMAKE_C_FLAGS="-ffp-contract=off" -DCMAKE_CXX_FLAGS="-ffp-contract=off" >"$BUILD/configure.log" 2>&1 ||
    { tail -30 "$BUILD/configure.log" >&2; exit 1; }
fi
targets=()
case "$what" in
  sim) targets=(gostop-sim) ;;
  page) targets=(gostop-web fonts) ;;
  all) targets=(gostop-sim gostop-web fonts) ;;
  *) echo "usage: $0 [sim|page|all]" >&2; exit 2 ;;
esac
cmake --build "$BUILD/obj" -j 6 --target "${targets[@]}"
if [[ " ${targets[*]} " == *" gostop-web "* ]]; then
  tools/web/site.sh "$BUILD"
fi
