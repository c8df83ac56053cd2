#!/usr/bin/env bash
# Vehicles played on the real "Gameplay" scene by input scripts only (tests/e2e/drives): mission 0 from
# the call point to the reward by car; the helicopter boarded, flown up past 30 m and 200 m on, landed
# and left; the motorbike and the tank each driven 100 m and left; a car left while it moves.
set -u
velbrook=$1
drives=$(dirname "$0")/drives
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}

# play SCRIPT SECONDS: runs the script headless and leaves the report in $work/report.json
play() {
    rm -rf "$work/data" "$work/report.json"
    "$velbrook" --headless --scene Gameplay --seconds "$2" --data-dir "$work/data" --input "$drives/$1" \
        --report "$work/report.json" >"$work/out" 2>&1 || { fail "$1 run failed: $(tail -3 "$work/out")"; return 1; }
    report=$(tr -d ' \n' <"$work/report.json")
}
# at NAME: "x y z" of the first entity of that name in the report
at() {
    grep -o "{[^{}]*\"name\":\"$1\"[^{}]*}" <<<"$report" | head -1 | sed 's/.*"position":\[\([^]]*\)\].*/\1/' | tr ',' ' '
}
# check "description" AWK-CONDITION over x y z of an entity
check() {
    local what=$1 name=$2 condition=$3 pos
    pos=$(at "$name")
    if [ -n "$pos" ] && awk -v p="$pos" "BEGIN { split(p, v, \" \"); x = v[1]; y = v[2]; z = v[3]; exit !($condition) }"; then
        passed=$((passed + 1))
    else
        fail "$what: $name at (${pos:-nowhere})"
    fi
}

# Mission 0: call point, accept, walk to the van, board, start zone, end zone; the reward is paid.
if play mission0.jsonl 56; then
    if [[ $report == *'"prefsChanged":{'*'"TotalCash":500'* ]]; then passed=$((passed + 1)); else fail "mission 0 paid no reward: $report"; fi
    check "mission 0: the van stands in the end zone" Vehicle0 "x > 125 && x < 135 && z > 91 && z < 99"
fi

# Helicopter: over 30 m up on the way, 200 m flown, landed and left on foot.
if play helicopter.jsonl 45; then
    check "helicopter climbed" Helicopter "y > 30"
    check "the player flies in it" Player "y > 30"
fi
if play helicopter.jsonl 92; then
    check "helicopter flew 200 m and landed" Helicopter "z > 160 && y < 2"
    check "the player got out beside it" Player "y < 0.5 && z > 160"
fi

# Motorbike and tank: 100 m each, then the player is on foot again.
if play motorbike.jsonl 18; then
    check "motorbike ridden 100 m" ParkedMotorbike "x > 30 && z > 0 && z < 20"
    check "off the motorbike" Player "y < 0.5 && x > 30"
fi
if play tank.jsonl 31; then
    check "tank driven 100 m" Tank "x < -140"
    check "out of the tank" Player "y < 0.5 && x < -140"
fi

# A car left at speed: the player is out on the road and the car rolls on without him.
if play leave_moving_car.jsonl 27; then
    check "the van rolled on" Vehicle0 "x > 50"
    check "the player stands on the road behind it" Player "y < 0.5 && x > -20 && x < 40"
fi

echo "vehicle drives: $passed passed, $failed failed"
[ $failed -eq 0 ]
