#!/usr/bin/env bash
# The gun on the real "Gameplay" scene, played by an input script: the store's weapon is in hand, the
# player raises the camera, aims, fires three shots, lets go and reloads; the run report's weapon block
# shows the clip full again and the three rounds gone from the reserve. A second run ends while aiming
# and checks the gun points at the camera's aim point.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/shoot.jsonl" <<'SCRIPT'
{"t": 0.3, "mouse": [0, -60]}
{"t": 0.5, "button": "right", "down": true}
{"t": 1.5, "button": "left", "down": true}
{"t": 1.55, "button": "left", "down": false}
{"t": 2.0, "button": "left", "down": true}
{"t": 2.05, "button": "left", "down": false}
{"t": 2.5, "button": "left", "down": true}
{"t": 2.55, "button": "left", "down": false}
{"t": 3.0, "button": "right", "down": false}
{"t": 3.2, "key": "R", "down": true}
{"t": 3.3, "key": "R", "down": false}
SCRIPT
"$velbrook" --headless --scene Gameplay --seconds 5.5 --data-dir "$work/data" --input "$work/shoot.jsonl" \
    --report "$work/report.json" >"$work/out" 2>&1 || fail "scripted run failed: $(cat "$work/out")"
report=$(tr -d ' \n' <"$work/report.json")
for field in '"equipped":"Pistol"' '"shots":3' '"ammo":12' '"clipSize":12' '"reserve":57' '"reloading":false' \
    '"aiming":false'; do
    [[ $report == *"$field"* ]] || fail "report lacks $field: $report"
done

head -4 "$work/shoot.jsonl" >"$work/aim.jsonl"
"$velbrook" --headless --scene Gameplay --seconds 2.0 --data-dir "$work/data" --input "$work/aim.jsonl" \
    --report "$work/aim.json" >"$work/out" 2>&1 || fail "aiming run failed: $(cat "$work/out")"
report=$(tr -d ' \n' <"$work/aim.json")
[[ $report == *'"aiming":true'* && $report == *'"cameraState":"Aiming"'* ]] || fail "not aiming: $report"
error=$(echo "$report" | sed -n 's/.*"muzzleAimError":\([0-9.e+-]*\).*/\1/p')
awk -v e="$error" 'BEGIN { exit !(e != "" && e < 2.0) }' || fail "the muzzle is $error degrees off the aim"
echo "shooter script: 2 passed, 0 failed"
