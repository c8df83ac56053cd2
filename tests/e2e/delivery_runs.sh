#!/usr/bin/env bash
# The two delivery runs of "Gameplay" played to payment by input scripts (tests/e2e/delivery):
# mission 2, the call point walked into and accepted, the motorbike boarded and ridden east through the
# collection point, where the box is loaded, on to its destination, where it is put down; mission 3, the
# van driven to the agent, who gets in, and on round two corners to his stop, where he gets out.
# Each is paid its reward once, in the run report and in the store, and neither fails.
set -u
velbrook=$1
scripts=$(dirname "$0")/delivery
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}
field() { python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }

# deliver MISSION SCRIPT SECONDS REWARD
deliver() {
    local mission=$1 script=$2 seconds=$3 reward=$4 data=$work/m$1 report=$work/m$1.json
    "$velbrook" prefs set CurrentMission int "$mission" --data-dir "$data" >/dev/null || { fail "prefs set"; return; }
    "$velbrook" --headless --scene Gameplay --seconds "$seconds" --data-dir "$data" --input "$scripts/$script" \
        --report "$report" >"$work/out" 2>&1 || { fail "mission $mission run: $(tail -3 "$work/out")"; return; }
    local paid hud stored
    paid=$(field "$report" "r['prefsChanged'].get('TotalCash')")
    hud=$(field "$report" "(r['hud']['completedCard'], r['hud']['failedCard'])")
    stored=$(sqlite3 "$data/prefs.db" "SELECT value FROM prefs WHERE key = 'TotalCash'")
    if [ "$paid" = "$reward" ] && [ "$stored" = "$reward" ] && [ "$hud" = "(True, False)" ] &&
        ! grep -q PlayerDead "$work/out"; then
        passed=$((passed + 1))
    else
        fail "mission $mission: paid $paid, stored $stored, (completed, failed) $hud, delivery $(field "$report" "r['delivery']")"
    fi
}

deliver 2 box_by_motorbike.jsonl 42 300
deliver 3 agent_by_van.jsonl 60 800

echo "delivery runs: $passed passed, $failed failed"
[ $failed -eq 0 ]
