#!/usr/bin/env bash
# On-foot touch play on "Gameplay", headless, through the on-screen controls: one finger holds the stick
# forward while another drags across the right half and a third taps the shoot button with both still
# down. The walk bends with the look (the same walk without the look finger ends elsewhere), the tap
# reaches the game as one press of the fire button, and the stick is still held when the run ends.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

walk='{"t": 0.5, "touch": 0, "phase": "down", "x": 0.15, "y": 0.72}
{"t": 0.6, "touch": 0, "phase": "move", "x": 0.15, "y": 0.62}
{"t": 0.7, "touch": 0, "phase": "move", "x": 0.15, "y": 0.52}'
look=""
for i in $(seq 0 30); do  # a slow drag to the right, a step every tenth of a second
    t=$(awk "BEGIN { printf \"%.1f\", 0.6 + $i * 0.1 }")
    x=$(awk "BEGIN { printf \"%.3f\", 0.60 + $i * 0.008 }")
    phase=move
    [ "$i" -eq 0 ] && phase=down
    look+="{\"t\": $t, \"touch\": 1, \"phase\": \"$phase\", \"x\": $x, \"y\": 0.4}"$'\n'
done
fire='{"t": 2.0, "touch": 2, "phase": "down", "x": 0.894, "y": 0.81}
{"t": 2.1, "touch": 2, "phase": "up"}'
printf '%s\n' "$walk" >"$work/walk.jsonl"
printf '%s\n%s%s\n' "$walk" "$look" "$fire" >"$work/walk_look_fire.jsonl"

run() {  # script, report
    "$velbrook" --headless --touch --scene Gameplay --seconds 4 --data-dir "$work/data" --input "$1" \
        --report "$2" >"$work/out" 2>&1 || fail "scripted run failed: $(cat "$work/out")"
    tr -d ' \n' <"$2" >"$2.flat"
}
player() { grep -o '"kind":"player","name":"[^"]*","position":\[[^]]*\]' "$1.flat" | head -1 | sed 's/.*\[//; s/\]//'; }
run "$work/walk.jsonl" "$work/a.json"
run "$work/walk_look_fire.jsonl" "$work/b.json"
a=$(player "$work/a.json")
b=$(player "$work/b.json")
[ -n "$a" ] && [ -n "$b" ] || fail "no player in the reports: $(head -c 600 "$work/b.json.flat")"

# Walking moves the player well away from the spawn point in both runs, and the look turns the walk.
start=$("$velbrook" --headless --touch --scene Gameplay --frames 1 --data-dir "$work/data" \
    --report "$work/s.json" >/dev/null 2>&1 && tr -d ' \n' <"$work/s.json" >"$work/s.json.flat" && player "$work/s.json")
dist() { awk -v p="$1" -v q="$2" 'BEGIN { split(p, a, ","); split(q, b, ",");
    printf "%.2f", sqrt((a[1]-b[1])^2 + (a[3]-b[3])^2) }'; }
walked=$(dist "$start" "$a")
apart=$(dist "$a" "$b")
awk "BEGIN { exit !($walked > 4) }" || fail "the stick did not walk the player: $start -> $a"
awk "BEGIN { exit !($apart > 1) }" || fail "the look drag did not turn the walk: $a vs $b"

flat=$(cat "$work/b.json.flat")
[[ $flat == *'"presses":{'*'"RT":1'* ]] || fail "the fire tap was not one press: ${flat##*virtualInput}"
vertical=$(echo "$flat" | grep -o '"Vertical":[-0-9.e]*' | head -1 | cut -d: -f2)
awk "BEGIN { exit !($vertical > 0.5) }" || fail "the stick was let go before the end: $vertical"
echo "touch play: walked $walked m, the look moved the end point $apart m; 1 passed, 0 failed"
