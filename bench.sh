#!/usr/bin/env bash
# Builds the game in Release and measures it against its budgets, then prints one table:
#   deals per second of the rules core alone (its deal loop in the benchmark, and gostop-sim --rules-only
#   timed as a whole process), each with its instructions per deal (callgrind); deals per second of the
#   whole table on the headless backend (the benchmark, and gostop-sim --fast timed as a whole process)
#   with its instructions per deal against today's figure; CPU time per rendered frame over a whole autoplayed deal, offscreen with
#   the software renderer, at 621x1104 and 1242x2208; and, in a window under Xvfb, the time from process
#   start to the first frame on screen and to the title face answering taps, the peak resident memory
#   over a whole autoplayed deal, and the CPU used while the game waits for the human's tap; and the
#   strong computer's strength against the classic computer and the scripted human (money per deal with
#   its interval, share of deals won) and its time per decision on one core; and the
#   browser build in Debian's headless chromium: bytes over the wire up to the title face answering
#   taps (English and Japanese pages), navigation to the first frame, frame CPU over an autoplayed deal.
#
# Usage: ./bench.sh [--quick] [--no-window] [--no-web]
#   --quick      fewer runs and deals (a rough figure in about two and a half minutes)
#   --no-window  skip the measures that need Xvfb
#   --no-web     skip the browser build's measures
# Environment: GOSTOP_BENCH_BUILD (build folder, default build/bench).
# Raw results are kept in <build>/bench-results/.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

quick=0
window=1
webMeasures=1
for a in "$@"; do
  case "$a" in
    --quick) quick=1 ;;
    --no-window) window=0 ;;
    --no-web) webMeasures=0 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench.sh: unknown option '$a' (try --help)" >&2; exit 2 ;;
  esac
done

# --- packages and build ----------------------------------------------------------------------------
tools/install-deps.sh build
extra=(libbenchmark-dev hyperfine jq valgrind)
[ $window -eq 1 ] && extra+=(xvfb xdotool)
tools/apt-install.sh "${extra[@]}"

BUILD=${GOSTOP_BENCH_BUILD:-$ROOT/build/bench}
OUT=$BUILD/bench-results
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOSTOP_TESTS=OFF -DGOSTOP_BENCH=ON >/dev/null
built=()
for target in gostop_bench gostop-sim gostop-rules-deals gostop gostop-strength; do
  if cmake --build "$BUILD" -j "$(nproc)" --target "$target" >"$BUILD/build-$target.log" 2>&1; then
    built+=("$target")
  else
    echo "bench.sh: $target does not build (see $BUILD/build-$target.log); its figures are skipped" >&2
  fi
done
have() { [[ " ${built[*]} " == *" $1 "* ]]; }
mkdir -p "$OUT"

if [ $quick -eq 1 ]; then simDeals=1000; simRuns=2; startRuns=3; minTime=0.5; coreDeals=50000; countDeals=2000
else simDeals=5000; simRuns=5; startRuns=10; minTime=3; coreDeals=300000; countDeals=10000; fi
if [ $quick -eq 1 ]; then strongDeals=2000; timingDeals=60; else strongDeals=10000; timingDeals=300; fi

# The table's instructions per deal on main at 088c979, before the rules moved into their own core
# (gostop-sim --fast, 1242x2208, seed 1, deals 21 to 120); the table may take at most 5 % more.
tableInstructionsBefore=1611955
tableInstructionsBound=$(( tableInstructionsBefore * 105 / 100 ))

# Instructions per deal of a command: callgrind's count over a long run less a short one, divided by
# the deals between them, so that start-up is left out. Usage: per_deal SHORT LONG CMD... where the
# deal count is put in place of the word DEALS.
per_deal() {
  local short=$1 long=$2; shift 2
  local counts=() n args a
  for n in "$short" "$long"; do
    args=()
    for a in "$@"; do [ "$a" = DEALS ] && args+=("$n") || args+=("$a"); done
    counts+=("$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "${args[@]}" 2>&1 >/dev/null |
      awk '/Collected/ { print $4 }')")
  done
  awk -v a="${counts[0]}" -v b="${counts[1]}" -v d=$(( long - short )) 'BEGIN { if (a == "" || b == "") print ""; else printf "%.0f", (b - a) / d }'
}

# Results: one "name|value|budget|verdict" line each, printed as a table at the end.
results=()
add() { results+=("$1|$2|$3|$4"); }
verdict() { awk -v v="$1" -v b="$2" -v op="$3" 'BEGIN { if (v == "") print "n/a"; else if ((op == "<=" && v + 0 <= b + 0) || (op == ">=" && v + 0 >= b + 0) || (op == ">" && v + 0 > b + 0)) print "ok"; else print "OVER"; }'; }
median() { sort -n | awk '{ a[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# --- headless deals and offscreen frames (Google Benchmark) ----------------------------------------
if have gostop_bench; then
echo "== benchmarks (Google Benchmark) =="
"$BUILD/gostop_bench" --benchmark_min_time="$minTime" --benchmark_out="$OUT/bench.json" --benchmark_out_format=json \
  --benchmark_counters_tabular=true
counter() {  # counter BENCHMARK-NAME-PREFIX COUNTER
  jq -r --arg n "$1" --arg c "$2" '[.benchmarks[] | select(.name | startswith($n)) | .[$c]] | first // empty' "$OUT/bench.json"
}
exact() {  # exact BENCHMARK-NAME COUNTER
  jq -r --arg n "$1" --arg c "$2" '[.benchmarks[] | select(.name == $n) | .[$c]] | first // empty' "$OUT/bench.json"
}
v=$(exact BM_RulesDeals "deals/s"); add "deals/s, rules core's deal loop, one core (benchmark)" "$(printf %.0f "$v")" ">= 300000" "$(verdict "$v" 300000 ">=")"
v=$(exact BM_RulesDealsWithEvents "deals/s"); add "deals/s, rules core's deal loop with every step's events (benchmark)" "$(printf %.0f "$v")" "-" ""
# The settings file on disk: every deal's synced save waits for the disk, so no budget.
v=$(counter BM_Deal_SettingsOnDisk "deals/s"); add "deals/s, headless table, settings file on disk (benchmark)" "$(printf %.0f "$v")" "-" ""
v=$(counter BM_Deal_SettingsInMemory "deals/s"); add "deals/s, headless table, settings file in /dev/shm (benchmark)" "$(printf %.0f "$v")" "-" ""
for size in 621/1104 1242/2208; do
  med=$(counter "BM_FrameCpu/$size" median_ms); p99=$(counter "BM_FrameCpu/$size" p99_ms); mx=$(counter "BM_FrameCpu/$size" max_ms)
  if [ "$size" = 621/1104 ]; then bm=4; bp=8; else bm=8; bp=16; fi
  add "frame CPU ms, median, ${size/\//x} offscreen software" "$(printf %.2f "$med")" "<= $bm" "$(verdict "$med" $bm "<=")"
  add "frame CPU ms, 99th percentile, ${size/\//x} (max $(printf %.1f "$mx"))" "$(printf %.2f "$p99")" "<= $bp" "$(verdict "$p99" $bp "<=")"
done
fi

# --- gostop-sim as a whole process -----------------------------------------------------------------
if have gostop-sim; then
echo "== gostop-sim --deals $simDeals --fast (hyperfine) =="
# As a user runs it (the simulator picks its own temporary data folder), and with the data folder on
# the disk (/tmp here), where every deal's synced settings write waits for the disk.
disk=$(mktemp -d /tmp/gostop-bench-XXXXXX)
hyperfine --style basic --warmup 1 --runs "$simRuns" --export-json "$OUT/sim.json" \
  -n default "$BUILD/gostop-sim --deals $simDeals --fast" \
  -n disk "rm -rf $disk/* && $BUILD/gostop-sim --deals $simDeals --fast --data-dir $disk"
rm -rf "$disk"
for n in default disk; do
  v=$(jq -r --arg n "$n" --argjson d "$simDeals" '.results[] | select(.command == $n) | $d / .median' "$OUT/sim.json")
  label="deals/s, gostop-sim --fast, whole process"
  [ "$n" = default ] && label="$label, its default data folder" || label="$label, data folder on disk (/tmp)"
  add "$label" "$(printf %.0f "$v")" "-" ""
done
v=$(per_deal 20 120 "$BUILD/gostop-sim" --deals DEALS --fast)
add "instructions per deal, headless table (gostop-sim --fast; main: $tableInstructionsBefore)" "$v" "<= $tableInstructionsBound" "$(verdict "$v" "$tableInstructionsBound" "<=")"

echo "== gostop-sim --deals $coreDeals --rules-only (hyperfine) =="
hyperfine --style basic --warmup 1 --runs "$simRuns" --export-json "$OUT/rules.json" \
  -n rules "$BUILD/gostop-sim --deals $coreDeals --rules-only"
v=$(jq -r --argjson d "$coreDeals" '.results[] | select(.command == "rules") | $d / .median' "$OUT/rules.json")
add "deals/s, gostop-sim --rules-only, whole process with its checks" "$(printf %.0f "$v")" ">= 100000" "$(verdict "$v" 100000 ">=")"
v=$(per_deal "$countDeals" $(( countDeals * 2 )) "$BUILD/gostop-sim" --deals DEALS --rules-only)
add "instructions per deal, gostop-sim --rules-only (callgrind)" "$v" "-" ""
fi

if have gostop-rules-deals; then
v=$(per_deal "$countDeals" $(( countDeals * 2 )) "$BUILD/gostop-rules-deals" DEALS)
add "instructions per deal, rules core's deal loop (callgrind)" "$v" "-" ""
fi

# --- the strong computer ---------------------------------------------------------------------------
# Independent seeded sessions of deals on the rules core, on all cores, the seats swapped from session
# to session; the interval comes from the session means (the deals of a session are not independent).
if have gostop-strength; then
  echo "== the strong computer (gostop-strength, $strongDeals deals a side) =="
  "$BUILD/gostop-strength" --deals "$strongDeals" --timing-deals "$timingDeals" --json | tee "$OUT/strong-classic.json"
  "$BUILD/gostop-strength" --deals "$strongDeals" --timing-deals 0 --opponent scripted --json | tee "$OUT/strong-scripted.json"
  sj() { jq -r ".$2" "$OUT/strong-$1.json"; }
  n=$(sj classic deals)
  v=$(sj classic mean); add "strong vs classic, money per deal ($n deals, rules core)" "$v" ">= 200" "$(verdict "$v" 200 ">=")"
  v=$(sj classic low); add "strong vs classic, lower end of the 95 % interval (high $(sj classic high))" "$v" "> 150" "$(verdict "$v" 150 ">")"
  v=$(sj classic win_rate); add "strong vs classic, % of deals won" "$v" ">= 68" "$(verdict "$v" 68 ">=")"
  v=$(sj scripted mean); add "strong vs scripted human, money per deal (95 %: $(sj scripted low) .. $(sj scripted high))" "$v" "-" "reported"
  v=$(sj scripted win_rate); add "strong vs scripted human, % of deals won" "$v" "-" "reported"
  v=$(sj classic median_ms); add "strong computer, ms per decision on one core, median ($(sj classic decisions) decisions)" "$v" "<= 5" "$(verdict "$v" 5 "<=")"
  v=$(sj classic p99_ms); add "strong computer, ms per decision, 99th percentile (worst $(sj classic max_ms))" "$v" "<= 20" "$(verdict "$v" 20 "<=")"
fi

# --- the window under Xvfb -------------------------------------------------------------------------
if [ $window -eq 1 ] && have gostop; then
  echo "== the window under Xvfb =="
  work=$(mktemp -d /tmp/gostop-bench-XXXXXX)
  exec 7>"$work/display"
  Xvfb -displayfd 7 -screen 0 1400x2400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
  trap cleanup EXIT

  game=""
  # start-game TRACE-FILE ARGS...: starts the game in the background (pid in $game, start time in $t0).
  start_game() {
    local trace=$1; shift
    rm -f "$trace"
    rm -rf "$work/data" && mkdir -p "$work/data"  # a first start: no totals, no deals yet
    t0=$(date +%s%N)
    GOSTOP_BENCH_TRACE="$trace" "$BUILD/gostop" --data-dir "$work/data" "$@" >>"$work/game.log" 2>&1 &
    game=$!
  }
  stop_game() { kill -TERM "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; }
  # wait-for TRACE MILESTONE SECONDS: waits until the milestone is in the trace; prints its line.
  wait_for() {
    local i
    for i in $(seq $(( $3 * 20 ))); do
      if grep -q "^$2 " "$1" 2>/dev/null; then grep "^$2 " "$1"; return 0; fi
      sleep 0.05
    done
    return 1
  }
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
  cpu_percent() {  # cpu-percent PID SECONDS: the process's CPU use over that time, in % of one core
    local a b hz
    hz=$(getconf CLK_TCK)
    a=$(cpu_ticks "$1"); sleep "$2"; b=$(cpu_ticks "$1")
    awk -v a="$a" -v b="$b" -v s="$2" -v hz="$hz" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / s }'
  }

  # Start-up, as a player starts the game (no options; the window takes its default size):
  # process start to the first frame presented, and to the title face answering taps.
  first=(); title=()
  for _ in $(seq "$startRuns"); do
    start_game "$work/trace"
    if line=$(wait_for "$work/trace" title-ready 10); then
      first+=("$(awk -v t0="$t0" '/^first-frame/ { printf "%.1f", ($2 - t0) / 1e6 }' "$work/trace")")
      title+=("$(echo "$line" | awk -v t0="$t0" '{ printf "%.1f", ($2 - t0) / 1e6 }')")
    fi
    stop_game
  done
  v=$(printf '%s\n' "${first[@]}" | median); add "ms from process start to the first frame on screen (median of ${#first[@]})" "$v" "<= 300" "$(verdict "$v" 300 "<=")"
  # The splash stays its own 1.0 s on purpose; the rest of the start may take at most 100 ms.
  v=$(printf '%s\n' "${title[@]}" | median); add "ms from process start to the title face answering taps (the splash's own 1000 ms plus at most 100)" "$v" "<= 1100" "$(verdict "$v" 1100 "<=")"

  # CPU while waiting for the human: on the title face, then in a deal at the human's turn.
  start_game "$work/trace" --size 621x1104
  if line=$(wait_for "$work/trace" title-ready 10); then
    sleep 1
    v=$(cpu_percent "$game" 5); add "CPU % of one core, title face waiting for a tap" "$v" "<= 5" "$(verdict "$v" 5 "<=")"
    set -- $line
    wid=$(xdotool search --sync --name '^GoStop$' | head -1)
    xdotool mousemove --window "$wid" "$3" "$4" click 1
    if wait_for "$work/trace" human-turn 20 >/dev/null; then
      sleep 1
      v=$(cpu_percent "$game" 10); add "CPU % of one core, the human's turn waiting for a tap" "$v" "<= 5" "$(verdict "$v" 5 "<=")"
    else
      add "CPU % of one core, the human's turn waiting for a tap" "" "<= 5" "n/a"
    fi
  fi
  stop_game

  # Peak resident memory over a whole autoplayed deal, at the default size and at the full design size.
  for size in 621x1104 1242x2208; do
    start_game "$work/trace" --size "$size" --autoplay --seed 7
    if wait_for "$work/trace" deal-finished 180 >/dev/null; then
      v=$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$game/status")
    else
      v=""
    fi
    stop_game
    add "MB peak resident memory, autoplayed deal in a $size window" "$v" "<= 100" "$(verdict "$v" 100 "<=")"
  done
  grep -v '^ALSA lib' "$work/game.log" | sort -u | sed 's/^/  (game) /' | head -5 || true
fi

# --- the browser build in headless chromium --------------------------------------------------------
if [ $webMeasures -eq 1 ]; then
  echo "== the browser build (headless chromium) =="
  webRuns=5; [ $quick -eq 1 ] && webRuns=2
  if GOSTOP_WEB_BUILD="$BUILD/web" tools/web/build.sh all >"$BUILD/build-web.log" 2>&1 &&
     tools/web/browser-deps.sh >>"$BUILD/build-web.log" 2>&1 &&
     node tools/web/bench.js "$BUILD/web/site" "$webRuns" >"$OUT/web.json"; then
    mb() { jq -r ".$1 / 1000000" "$OUT/web.json"; }
    v=$(mb bytesEn); add "MB over the wire to the title face answering taps, English page (first visit)" "$(printf %.2f "$v")" "<= 5" "$(verdict "$v" 5 "<=")"
    v=$(mb bytesJa); add "MB over the wire to the title face answering taps, Japanese page (first visit)" "$(printf %.2f "$v")" "report" "-"
    v=$(jq -r .firstFrameMs "$OUT/web.json"); add "ms from navigation to the first frame, headless chromium, 127.0.0.1 (median of $webRuns)" "$(printf %.0f "$v")" "<= 1500" "$(verdict "$v" 1500 "<=")"
    v=$(jq -r .titleMs "$OUT/web.json"); add "ms from navigation to the title face answering taps (splash 1000 ms of it)" "$(printf %.0f "$v")" "report" "-"
    v=$(jq -r .frameCpuMs.median "$OUT/web.json"); add "frame CPU ms in the page, median, autoplayed deal, 414x736 at pixel ratio 3" "$(printf %.2f "$v")" "report" "-"
    v=$(jq -r .frameCpuMs.p99 "$OUT/web.json"); m=$(jq -r .frameCpuMs.max "$OUT/web.json")
    add "frame CPU ms in the page, 99th percentile (max $(printf %.1f "$m"))" "$(printf %.2f "$v")" "report" "-"
  else
    echo "bench.sh: the browser build's measures failed (see $BUILD/build-web.log)" >&2
  fi
fi

# --- the table -------------------------------------------------------------------------------------
echo
printf '%-84s %10s %10s  %s\n' "Figure" "Measured" "Budget" ""
printf '%s\n' "$(printf '%.0s-' $(seq 112))"
for r in "${results[@]}"; do
  IFS='|' read -r name value budget ok <<<"$r"
  printf '%-84s %10s %10s  %s\n' "$name" "${value:-n/a}" "$budget" "$ok"
done
echo "Raw results: $OUT"
