#!/usr/bin/env bash
# A gangster-kill mission on the real "Gameplay" scene, played by an input script: the player walks
# into mission 1's call point, answers the call and accepts, turns toward the gang, walks up until the
# nearest gangster stands 10 m off, aims, fires six shots and reloads. The run report's weapon block
# shows the kill, the clip full again and the six rounds gone from the reserve.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/gang.jsonl" <<'SCRIPT'
{"t": 0.5, "key": "W", "down": true}
{"t": 1.5, "key": "W", "down": false}
{"t": 3.0, "touch": 0, "phase": "down", "x": 0.398, "y": 0.6875}
{"t": 3.1, "touch": 0, "phase": "up"}
{"t": 4.0, "touch": 0, "phase": "down", "x": 0.39, "y": 0.778}
{"t": 4.1, "touch": 0, "phase": "up"}
{"t": 4.5, "mouse": [-415, -60]}
{"t": 4.7, "key": "W", "down": true}
{"t": 10.4, "key": "W", "down": false}
{"t": 10.45, "mouse": [10, 0]}
{"t": 10.5, "button": "right", "down": true}
{"t": 11.00, "button": "left", "down": true}
{"t": 11.05, "button": "left", "down": false}
{"t": 11.40, "button": "left", "down": true}
{"t": 11.45, "button": "left", "down": false}
{"t": 11.80, "button": "left", "down": true}
{"t": 11.85, "button": "left", "down": false}
{"t": 12.20, "button": "left", "down": true}
{"t": 12.25, "button": "left", "down": false}
{"t": 12.60, "button": "left", "down": true}
{"t": 12.65, "button": "left", "down": false}
{"t": 13.00, "button": "left", "down": true}
{"t": 13.05, "button": "left", "down": false}
{"t": 13.5, "button": "right", "down": false}
{"t": 13.7, "key": "R", "down": true}
{"t": 13.8, "key": "R", "down": false}
SCRIPT
"$velbrook" prefs set CurrentMission int 1 --data-dir "$work/data" >/dev/null || fail "cannot pick mission 1"
"$velbrook" --headless --scene Gameplay --seconds 16 --data-dir "$work/data" --input "$work/gang.jsonl" \
    --report "$work/report.json" >"$work/out" 2>&1 || fail "scripted run failed: $(cat "$work/out")"
report=$(tr -d ' \n' <"$work/report.json")
for field in '"equipped":"Pistol"' '"shots":6' '"kills":1' '"ammo":12' '"reserve":54' '"reloading":false'; do
    [[ $report == *"$field"* ]] || fail "report lacks $field: $report"
done
echo "shooter gangster: 1 passed, 0 failed"
