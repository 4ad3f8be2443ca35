#!/usr/bin/env bash
# Records the scene fingerprints of gostop-refdump (refdump.cpp) for several seeds and frame sizes, fast
# and frame by frame, one file per run, into a folder (record.sh calls it with OUT_DIR/scene).
# Usage: tools/reference/record-scene.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?usage: record-scene.sh BUILD_DIR OUT_DIR}
out=${2:?usage: record-scene.sh BUILD_DIR OUT_DIR}
refdump="$build/gostop-refdump"
[ -x "$refdump" ] || { echo "record-scene.sh: no gostop-refdump at $refdump" >&2; exit 2; }
mkdir -p "$out"
rm -f "$out/failures"
for run in "1 1242x2208 fast 60" "7 750x1334 fast 60" "42 621x1104 fast 40" "2027 1536x2048 fast 40" \
           "7 1242x2208 frames 15" "31 750x1334 frames 10"; do
  set -- $run
  flag=; [ "$3" = fast ] && flag=--fast
  "$refdump" --seed "$1" --frame "$2" $flag --deals "$4" > "$out/s$1-$2-$3.txt" 2>&1 \
    || echo "refdump $run failed" >> "$out/failures"
done
