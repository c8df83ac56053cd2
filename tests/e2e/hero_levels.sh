#!/usr/bin/env bash
# The super hero mode on the real scenes, played by input scripts only.
# 1. From build index 0: main menu -> Play -> level 1 -> Next; the hero smashes the two fighters that run
#    at it, the completed panel comes 3 s later (after its advertisement), Next goes home, where level 2
#    is open in level selection: choosing it and Next start level 2 in the plaza arena.
# 2. Level 8 with the hero standing still: it dies, the failed panel comes, Restart starts the level
#    afresh, and the hero, whole again, can fall once more.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
tap() { printf '{"t": %s, "touch": 0, "phase": "down", "x": %s, "y": %s}\n{"t": %s, "touch": 0, "phase": "up"}\n' \
    "$1" "$2" "$3" "$(awk "BEGIN { print $1 + 0.1 }")"; }
play="0.109 0.16"
level1="0.2375 0.378"
level2="0.4125 0.378"
levelsNext="0.886 0.8125"
panelRight="0.6328 0.6528"  # Next on the completed panel, Restart on the failed one
rateNo="0.633 0.635"

{
    tap 6.0 $play
    tap 7.0 $level1
    tap 7.5 $levelsNext
    echo '{"t": 12.5, "key": "1", "down": true}'
    echo '{"t": 16.0, "key": "1", "down": false}'
    tap 20.0 $panelRight
    tap 23.3 $rateNo  # the menu's second visit asks for a rating
    tap 24.0 $play
    tap 25.0 $level2
    tap 25.5 $levelsNext
} >"$work/win.jsonl"
"$velbrook" --headless --seconds 31 --data-dir "$work/win" --input "$work/win.jsonl" --report "$work/win.json" \
    >"$work/win.out" 2>&1 || fail "winning run failed: $(tail -5 "$work/win.out")"
report=$(tr -d ' \n' <"$work/win.json")
[[ $report == *'"scene":"SuperHero"'* ]] || fail "the run did not end in the hero scene: $report"
[[ $report == *'"Level2":1'* ]] || fail "level 2 was not unlocked"
[[ $report == *'"SelectedLevel":2'* ]] || fail "level 2 could not be chosen in level selection"
[[ $report =~ \"position\":\[200\.0,[^]]*,-16\.79[0-9]*\],\"tag\":\"Player\" ]] ||
    fail "the hero is not at level 2's start in the plaza: $report"
[ "$(grep -c 'Damage Applied' "$work/win.out")" -eq 2 ] || fail "the smash did not hit both fighters once"

tap 17.0 $panelRight >"$work/die.jsonl"
"$velbrook" prefs set SelectedLevel int 8 --data-dir "$work/die" >/dev/null || fail "cannot choose level 8"
"$velbrook" --headless --scene SuperHero --seconds 31 --data-dir "$work/die" --input "$work/die.jsonl" \
    >"$work/die.out" 2>&1 || fail "dying run failed: $(tail -5 "$work/die.out")"
deaths=$(grep -c '^GameOver$' "$work/die.out")
[ "$deaths" -eq 2 ] || fail "expected a death, a restart and a second death, saw $deaths deaths"
echo "hero levels: 2 passed, 0 failed"
