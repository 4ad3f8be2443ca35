#!/usr/bin/env bash
# Builds the settings-parser fuzzer with clang's libFuzzer and runs it for a bounded time.
# Usage: tools/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/corpus"
clang=$(command -v clang++ || command -v clang++-14 || true)
[ -n "$clang" ] || { echo "fuzz: clang++ is not installed (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
"$clang" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Iengine/include engine/src/Settings.cpp tests/fuzz/settings_fuzz.cpp -o "$out/settings_fuzz"
cp -n tests/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
"$out/settings_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=5 -print_final_stats=1 \
  "$out/corpus" 2>&1 | tail -n 12
echo "fuzz: the settings parser ran for ${seconds}s without a failure"
