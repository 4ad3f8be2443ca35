#!/usr/bin/env bash
# Records the reference outputs of a release build into a folder, so that a change that must not change
# behaviour can be proven with `diff -r OLD NEW`: simulator logs of several seeds and frame sizes (fast and
# frame by frame), their summaries without the wall-clock lines, the settings files they leave, monkey
# summaries, offscreen desktop screenshots at fixed game times, and fingerprints of the table's draw list
# and sound log after every settled turn (gostop-refdump, when built).
# Usage: tools/reference/record.sh BUILD_DIR OUT_DIR      (BUILD_DIR holds gostop, gostop-sim and gostop-refdump)
set -euo pipefail
build=${1:?usage: record.sh BUILD_DIR OUT_DIR}
out=${2:?usage: record.sh BUILD_DIR OUT_DIR}
sim="$build/gostop-sim"
game="$build/gostop"
[ -x "$sim" ] || { echo "record.sh: no simulator at $sim" >&2; exit 2; }
mkdir -p "$out"/sim "$out"/monkey "$out"/shots

# Drops the lines that depend on the machine's speed.
steady() { grep -v -E '^(wall seconds|deals per second|monkey events):' || true; }

for seed in 1 7 42 2027; do
  for frame in 1242x2208 750x1334 1536x2048 621x1104; do
    for mode in fast frames; do
      name="s$seed-$frame-$mode"
      deals=60; flag=--fast
      [ "$mode" = frames ] && { deals=15; flag=; }
      dir="$out/sim/$name.data"; rm -rf "$dir"; mkdir -p "$dir"
      set +e
      "$sim" --deals $deals --seed $seed --frame $frame $flag --data-dir "$dir" --log "$out/sim/$name.jsonl" \
        > "$out/sim/$name.out" 2> "$out/sim/$name.err"
      echo "exit $?" >> "$out/sim/$name.out"
      set -e
      steady < "$out/sim/$name.out" > "$out/sim/$name.summary"; rm "$out/sim/$name.out"
    done
  done
done

for seed in 5 31; do
  set +e
  "$sim" --monkey 40000 --seed $seed > "$out/monkey/m$seed.out" 2> "$out/monkey/m$seed.err"
  echo "exit $?" >> "$out/monkey/m$seed.out"
  set -e
  grep -v -E '^(wall seconds|deals per second):' "$out/monkey/m$seed.out" \
    | sed -E 's/, [0-9]+ events per second//' > "$out/monkey/m$seed.summary"
  rm "$out/monkey/m$seed.out"
done

# Scene fingerprints: a hash of the draw list and the sound log lines every time the table settles.
[ -x "$build/gostop-refdump" ] && "$(dirname "$0")/record-scene.sh" "$build" "$out/scene"

if [ -x "$game" ]; then
  for shot in "621x1104 3 en" "621x1104 14 ja" "414x736 25 zh" "1242x2208 40 zh-Hant" "1536x2048 9 en" "750x1334 60 en"; do
    set -- $shot
    dir=$(mktemp -d)
    "$game" --screenshot "$out/shots/$1-$2-$3.png" --at "$2" --seed 11 --autoplay --size "$1" --lang "$3" \
      --data-dir "$dir" > /dev/null 2>&1 || echo "screenshot $shot failed" >> "$out/shots/failures"
    cp "$dir/settings.json" "$out/shots/$1-$2-$3.settings.json" 2>/dev/null || true
    rm -rf "$dir"
  done
fi
echo "recorded into $out"
