#!/usr/bin/env bash
# Builds the C libraries the browser build links (zlib, FreeType) for WebAssembly from Debian's own
# source packages, into build/web/deps/prefix. The sources come through `apt-get source` with a
# private apt state under build/web/deps/apt, whose deb-src entries are derived from the machine's
# own Debian entries (nothing of the system's apt configuration is changed). Done once; a later run
# finds the stamp and returns at once.
# Usage: tools/web/deps.sh BUILD-FOLDER   (the browser build's folder, normally build/web)
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=$(realpath -m "${1:-build/web}")/deps
PREFIX=$OUT/prefix
[ -f "$PREFIX/.done" ] && exit 0

APT=$OUT/apt
rm -rf "$APT" "$OUT/src" "$OUT/obj"
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/etc/sources.list.d" "$OUT/src" "$OUT/obj"
# deb-src twins of the machine's deb entries, one-line and deb822 alike.
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$APT/etc/sources.list"
else
  : >"$APT/etc/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$APT/etc/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$APT/etc/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$APT/etc/sources.list" -o "Dir::Etc::SourceParts=$APT/etc/sources.list.d"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "APT::Sandbox::User=root" -q)
echo "web deps: fetching Debian's zlib and freetype sources"
apt-get "${apt_opts[@]}" update >"$OUT/apt-update.log" 2>&1 || { cat "$OUT/apt-update.log" >&2; exit 1; }
(cd "$OUT/src" && apt-get "${apt_opts[@]}" source --download-only zlib freetype >"$OUT/apt-source.log" 2>&1) ||
  { cat "$OUT/apt-source.log" >&2; exit 1; }
(cd "$OUT/src" && for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)
zsrc=$(find "$OUT/src" -maxdepth 1 -type d -name 'zlib-*' | head -1)
fsrc=$(find "$OUT/src" -maxdepth 1 -type d -name 'freetype-*' | head -1)

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Same floating-point settings as the native build: no fast-math, no contraction.
flags="-O2 -ffp-contract=off"
echo "web deps: building zlib for WebAssembly"
# zlib's own CMake file wants Windows sources that Debian's tarball leaves out: compile it directly.
objs=()
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zsrc/$c.c" -o "$OUT/obj/zlib-$c.o" 2>>"$OUT/zlib.log" || { tail -30 "$OUT/zlib.log" >&2; exit 1; }
  objs+=("$OUT/obj/zlib-$c.o")
done
mkdir -p "$PREFIX/lib" "$PREFIX/include"
emar rcs "$PREFIX/lib/libz.a" "${objs[@]}"
cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$PREFIX/include/"

echo "web deps: building freetype for WebAssembly"
emcmake cmake -S "$fsrc" -B "$OUT/obj/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DCMAKE_C_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  >"$OUT/freetype.log" 2>&1 || { tail -30 "$OUT/freetype.log" >&2; exit 1; }
cmake --build "$OUT/obj/freetype" -j 6 >>"$OUT/freetype.log" 2>&1 || { tail -30 "$OUT/freetype.log" >&2; exit 1; }
cmake --install "$OUT/obj/freetype" >>"$OUT/freetype.log" 2>&1
touch "$PREFIX/.done"
echo "web deps: ready in $PREFIX"
