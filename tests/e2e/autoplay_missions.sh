#!/usr/bin/env bash
# The bot plays headless, by the player's controls, each from a fresh store: mission 0 (the call, a
# vehicle, the start and end zones), the kill mission 1 (the gangsters on the minimap, fought hand to
# hand) and hero level 1 from the main menu (Play, level selection, the fighters in view smashed with
# the power on the HUD, Next on the completed panel); each report shows the reward paid and the next
# mission or level stored. The hero run, recorded, replays to the same report.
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

# The report without the wall times of the frames, which no two runs share.
simulated() { sed '/"frameMs": {/,/}/d' "$1"; }
"$velbrook" --headless --autoplay --hero --goals 1 --seconds 60 --data-dir "$work/hero" --record "$work/hero.jsonl" \
    --report "$work/hero.json" >"$work/out" 2>&1 || fail "hero level 1: $(grep Autoplay "$work/out" | tail -n 5)"
report=$(tr -d ' \n' <"$work/hero.json")
for field in '"Level2":1' '"LevelsClearedCustom":1' '"TotalCash":600' '"scene":"MainMenuZedirez"'; do
    [[ $report == *"$field"* ]] || fail "hero level 1: the report lacks $field: $report"
done
for step in "pressing Play" "pressing Level 1" "fighting, 2 in view" "pressing NEXT" "hero level completed (1 done)"; do
    grep -q "Autoplay: $step" "$work/out" || fail "hero level 1: no \"$step\": $(grep Autoplay "$work/out")"
done
"$velbrook" --headless --input "$work/hero.jsonl" --data-dir "$work/heroAgain" --report "$work/heroAgain.json" \
    >"$work/out" 2>&1 || fail "hero level 1 replayed: $(tail -n 5 "$work/out")"
diff <(simulated "$work/hero.json") <(simulated "$work/heroAgain.json") >"$work/diff" ||
    fail "hero level 1 replayed to another report: $(head -n 20 "$work/diff")"
echo "autoplay missions: 3 passed, 0 failed"
