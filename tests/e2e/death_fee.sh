#!/usr/bin/env bash
# The player's death on the real "Gameplay" scene, by input alone (loop/death_fee.jsonl): on mission 1
# the player answers the call, accepts, runs to the gang and does not fight back. The gang kills him,
# the death screen opens, and the pay button, tapped until the pay panel shows, charges the hospital fee
# from "TotalCash" once and puts him back on his feet.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() { python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }

"$velbrook" prefs set CurrentMission int 1 --data-dir "$work/data" >/dev/null || fail "prefs set"
"$velbrook" prefs set TotalCash int 300 --data-dir "$work/data" >/dev/null || fail "prefs set"
"$velbrook" --headless --scene Gameplay --seconds 62 --data-dir "$work/data" --input "$(dirname "$0")/loop/death_fee.jsonl" \
    --report "$work/report.json" >"$work/out" 2>&1 || fail "run failed: $(tail -3 "$work/out")"
grep -q "PlayerDead" "$work/out" || fail "the player did not die: $(field "$work/report.json" "r['hud']")"
[ "$(field "$work/report.json" "r['prefsChanged'].get('TotalCash')")" = 200 ] || fail "fee not charged once: $(field "$work/report.json" "r['prefsChanged']")"
[ "$(field "$work/report.json" "r['hud']['deathScreen']")" = False ] || fail "the death screen stayed open"
[ "$(field "$work/report.json" "r['hud']['cash']")" = '$ 200' ] || fail "the cash line: $(field "$work/report.json" "r['hud']")"
echo "death fee: 1 passed, 0 failed"
