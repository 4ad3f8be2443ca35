#!/usr/bin/env bash
# Builds the settings-parser fuzzer (the CMake target settings_fuzz, in a clang build with GOSTOP_FUZZ on)
# and runs it under libFuzzer for a bounded time.
# Usage: tools/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p build
clang=$(command -v clang++ || command -v clang++-14 || true)
[ -n "$clang" ] || { echo "fuzz: clang++ is not installed (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
cc=$(command -v "${clang%++*}" || command -v clang || true)
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER="$clang" ${cc:+-DCMAKE_C_COMPILER="$cc"} \
  -DGOSTOP_FUZZ=ON -DGOSTOP_TESTS=OFF -DGOSTOP_BENCH=OFF -DGOSTOP_DESKTOP=OFF > "$out.log" \
  && cmake --build "$out" --target settings_fuzz -j 6 >> "$out.log" || { cat "$out.log" >&2; exit 1; }
mkdir -p "$out/corpus"
cp -n tests/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
"$out/settings_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=5 -print_final_stats=1 \
  "$out/corpus" 2>&1 | tail -n 12
echo "fuzz: the settings parser ran for ${seconds}s without a failure"
