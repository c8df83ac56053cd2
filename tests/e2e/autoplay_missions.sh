#!/usr/bin/env bash
# The bot plays the open world's first mission from a fresh store, headless, by the player's controls:
# the call, a vehicle, the start and end zones; the report shows the reward paid and the next mission.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$velbrook" --headless --scene Gameplay --autoplay --goals 1 --seconds 240 --data-dir "$work/data" \
    --report "$work/report.json" >"$work/out" 2>&1 || fail "mission 0: $(grep Autoplay "$work/out" | tail -n 5)"
report=$(tr -d ' \n' <"$work/report.json")
for field in '"prefsChanged":{"CurrentMission":1,"TotalCash":500}' '"scene":"Gameplay"'; do
    [[ $report == *"$field"* ]] || fail "mission 0: the report lacks $field: $report"
done
for step in "walking to a vehicle" "driving to the start zone" "driving to the end zone" "mission completed (1 done)"; do
    grep -q "Autoplay: $step" "$work/out" || fail "mission 0: no \"$step\""
done
echo "autoplay missions: 1 passed, 0 failed"
