#!/usr/bin/env bash
# A kill mission won in the real "Gameplay" scene by input alone: with mission 1 stored as the current
# one, the player walks into the call point, answers the call and accepts by touch, runs west to the
# gang and fights with the attack button until all four are down; the mission pays once.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$velbrook" --headless --scene Gameplay --frames 2 --data-dir "$work/data" >"$work/out" 2>&1 ||
    fail "first run failed: $(cat "$work/out")"
sqlite3 "$work/data/prefs.db" \
    "INSERT INTO prefs (key, type, value) VALUES ('CurrentMission', 'int', 1)
     ON CONFLICT (key) DO UPDATE SET type = 'int', value = 1" || fail "cannot store the mission"

{
    echo '{"t": 0.5, "key": "W", "down": true}'  # to the call point, a few steps ahead
    echo '{"t": 1.2, "key": "W", "down": false}'
    echo '{"t": 3.0, "touch": 0, "phase": "down", "x": 0.3984, "y": 0.6875}'  # "Yes" to the call
    echo '{"t": 3.1, "touch": 0, "phase": "up", "x": 0.3984, "y": 0.6875}'
    echo '{"t": 12.0, "touch": 0, "phase": "down", "x": 0.3906, "y": 0.7778}'  # "Accept"
    echo '{"t": 12.1, "touch": 0, "phase": "up", "x": 0.3906, "y": 0.7778}'
    echo '{"t": 13.0, "key": "A", "down": true}'  # sprint west to the gang
    echo '{"t": 13.0, "key": "Left Shift", "down": true}'
    echo '{"t": 18.2, "key": "Left Shift", "down": false}'
    echo '{"t": 18.2, "key": "A", "down": false}'
    for ((i = 0; i < 140; ++i)); do  # fight
        t=$(awk -v i=$i 'BEGIN { printf "%.2f", 18.3 + 0.3 * i }')
        echo "{\"t\": $t, \"button\": \"left\", \"down\": true}"
        echo "{\"t\": $t, \"button\": \"left\", \"down\": false}"
    done
} >"$work/fight.jsonl"

"$velbrook" --headless --scene Gameplay --seconds 65 --data-dir "$work/data" --input "$work/fight.jsonl" \
    --report "$work/report.json" >"$work/out" 2>&1 || fail "scripted fight failed: $(tail -5 "$work/out")"
report=$(tr -d ' \n' <"$work/report.json")
[[ $report == *'"prefsChanged":{"TotalCash":600}'* ]] || fail "mission 1 did not pay 600 once: $report"
[[ $report == *'"combat":{"enemiesKilled":4,"enemiesStanding":0}'* ]] || fail "not all four fell: $report"
grep -q "PlayerDead" "$work/out" && fail "the player died"
stored=$(sqlite3 "$work/data/prefs.db" "SELECT value FROM prefs WHERE key = 'TotalCash'")
[ "$stored" = "600" ] || fail "stored TotalCash is $stored"
# The four gangsters of mission 1 are gone; the other missions' gangs still stand, inactive.
gang=$(grep -o '"kind":"enemy"' <<<"$report" | wc -l)
[ "$gang" -eq 19 ] || fail "expected 19 enemies left in the report, found $gang"
echo "kill mission: 1 passed, 0 failed"
