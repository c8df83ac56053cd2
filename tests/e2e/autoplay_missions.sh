#!/usr/bin/env bash
# The bot plays open-world missions headless, by the player's controls, each from a fresh store: mission
# 0 (the call, a vehicle, the start and end zones) and the kill mission 1 (the gangsters on the minimap,
# fought hand to hand); each report shows the reward paid and the next mission stored.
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
"$velbrook" prefs set CurrentMission int 1 --data-dir "$work/kill" >/dev/null || fail "could not store the mission"
"$velbrook" --headless --scene Gameplay --autoplay --goals 1 --seconds 240 --data-dir "$work/kill" \
    --report "$work/kill.json" >"$work/out" 2>&1 || fail "mission 1: $(grep Autoplay "$work/out" | tail -n 5)"
report=$(tr -d ' \n' <"$work/kill.json")
[[ $report == *'"prefsChanged":{"CurrentMission":2,"TotalCash":600}'* ]] || fail "mission 1: the report: $report"
grep -q "Autoplay: fighting a gangster" "$work/out" || fail "mission 1: no fight"
echo "autoplay missions: 2 passed, 0 failed"
