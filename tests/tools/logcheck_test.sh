#!/usr/bin/env bash
# Plays seeded deals in the simulator on two screen shapes and has the independent rule checker read
# the log: every capture, junk transfer, score and payment must follow the rules.
# Usage: logcheck_test.sh GOSTOP_SIM CHECK_LOG_PY
set -euo pipefail
sim=$1 checker=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in "1242x2208 151" "1536x2048 152" "720x1280 153"; do
  set -- $run
  "$sim" --deals 400 --fast --seed "$2" --frame "$1" --data-dir "$work/data-$2" --log "$work/log-$2.jsonl" >/dev/null
  python3 "$checker" "$work/log-$2.jsonl"
done
# From totals near the int limits the table caps every payment; the checker knows the cap.
mkdir -p "$work/data-limits"
echo '{"score_0": 2147483600, "score_1": 2147483600, "game_count": 5}' >"$work/data-limits/settings.json"
"$sim" --deals 100 --fast --seed 154 --data-dir "$work/data-limits" --log "$work/log-limits.jsonl" >/dev/null
python3 "$checker" --start-totals 2147483600,2147483600 "$work/log-limits.jsonl"
echo "logs of 1,300 deals follow the rules"
