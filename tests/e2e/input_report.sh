#!/usr/bin/env bash
# velbrook --input and --report on the real binary: a script drives a headless run of "Gameplay" and the
# report lists the tagged entities; a bad script line stops the run naming file, line and field.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/walk.jsonl" <<'SCRIPT'
{"t": 0.1, "key": "W", "down": true}
{"t": 0.2, "mouse": [12, -3]}
{"t": 0.3, "pad": "leftx", "value": 0.5}
{"t": 0.4, "touch": 0, "phase": "down", "x": 0.5, "y": 0.5}
{"t": 0.5, "touch": 0, "phase": "up"}
{"t": 0.6, "key": "W", "down": false}
SCRIPT
"$velbrook" --headless --scene Gameplay --frames 60 --data-dir "$work/data" --input "$work/walk.jsonl" \
    --report "$work/report.json" >"$work/out" 2>&1 || fail "scripted run failed: $(cat "$work/out")"
report=$(tr -d ' \n' <"$work/report.json")
for field in '"frames":60' '"scene":"Gameplay"' '"frameMs":{"max":' '"population":{' '"prefsChanged":{' \
    '"kind":"player"' '"kind":"camera"' '"kind":"vehicle"' '"vehicles":{"limit":12,"live":' '"tag":"Player"' '"tag":"MainCamera"' '"p50":' '"p99":' '"mean":'; do
    [[ $report == *"$field"* ]] || fail "report lacks $field: $report"
done

printf '{"t": 0, "key": "W", "down": true}\n{"t": 1, "pad": "leftx", "value": "far"}\n' >"$work/bad.jsonl"
out=$("$velbrook" --headless --frames 10 --data-dir "$work/data" --input "$work/bad.jsonl" --report "$work/no.json" 2>&1)
status=$?
[ $status -eq 2 ] || fail "bad script: exit status $status"
expected="velbrook: $work/bad.jsonl:2: field \"value\": expected a number, got \"far\""
[ "$out" = "$expected" ] || fail "bad script printed: $out"
[ ! -e "$work/no.json" ] || fail "a report was written for a run that never started"
echo "input and report: 2 passed, 0 failed"
