#!/usr/bin/env bash
# The menus by gamepad alone, headless: from the main menu A opens level selection, B comes back, the
# stick moves the focus down to the open world and A goes there. The run report's menu block lists the
# screens as they came up, and the run ends in "Gameplay".
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/pad.jsonl" <<'SCRIPT'
{"t": 1.0, "pad": "a", "down": true}
{"t": 1.1, "pad": "a", "down": false}
{"t": 2.5, "pad": "b", "down": true}
{"t": 2.6, "pad": "b", "down": false}
{"t": 4.0, "pad": "lefty", "value": 0.9}
{"t": 4.2, "pad": "lefty", "value": 0.0}
{"t": 5.0, "pad": "a", "down": true}
{"t": 5.1, "pad": "a", "down": false}
SCRIPT
# Stopped with the focus on the open world before the last A, and again once the open world is in.
"$velbrook" --headless --scene MainMenuZedirez --seconds 4.8 --data-dir "$work/data1" --input "$work/pad.jsonl" \
    --report "$work/menu.json" >"$work/out" 2>&1 || fail "scripted run failed: $(cat "$work/out")"
menu=$(tr -d ' \n' <"$work/menu.json")
[[ $menu == *'"menu":{"focused":"OpenWorldButton","screens":["MainMenu","LevelSelection","MainMenu"]}'* ]] ||
    fail "the menu did not follow the pad: $(echo "$menu" | grep -o '"menu":{[^}]*}')"

"$velbrook" --headless --scene MainMenuZedirez --seconds 9 --data-dir "$work/data2" --input "$work/pad.jsonl" \
    --report "$work/world.json" >"$work/out" 2>&1 || fail "scripted run failed: $(cat "$work/out")"
grep -q '"scene": "Gameplay"' "$work/world.json" || fail "the open world was not reached: $(grep scene "$work/world.json")"
echo "gamepad menu: 1 passed, 0 failed"
