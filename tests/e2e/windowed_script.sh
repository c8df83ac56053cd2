#!/usr/bin/env bash
# A windowed run on a virtual display driven by an input script: the mouse moves onto the main menu's
# next-character arrow and clicks it, F12 takes a screenshot into the data folder, and the run ends with
# the --screenshot picture and its report.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/menu.jsonl" <<'SCRIPT'
{"t": 0.3, "mouse": [828, -330]}
{"t": 0.5, "button": "left", "down": true}
{"t": 0.6, "button": "left", "down": false}
{"t": 1.0, "key": "F12", "down": true}
{"t": 1.1, "key": "F12", "down": false}
SCRIPT
out=$("$velbrook" --scene MainMenuZedirez --seconds 1.5 --screenshot "$work/end.png" --input "$work/menu.jsonl" \
    --report "$work/report.json" --data-dir "$work/data" 2>&1) || fail "windowed run failed: $out"
shots=("$work/data/screenshots/"velbrook-*.png)
[ -f "${shots[0]}" ] || fail "F12 wrote no screenshot: $out"
echo "$out" | grep -q -F "Screenshot written to ${shots[0]}" || fail "the F12 screenshot was not logged: $out"
[ "$(head -c 4 "$work/end.png" | tail -c 3)" = "PNG" ] || fail "no final screenshot"
grep -q '"frames": 90' "$work/report.json" || fail "report: $(cat "$work/report.json")"
echo "windowed script: 1 passed, 0 failed"
