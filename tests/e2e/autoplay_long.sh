#!/usr/bin/env bash
# The long run: the bot plays missions 0 to 7 in order from a fresh store, then hero levels 1 to 3 from
# the main menu, and says how long each took in simulated and in wall time.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
seconds() { tr -d ' \n' <"$1" | grep -o '"seconds":[0-9.]*' | head -n 1 | cut -d: -f2; }

start=$(date +%s)
"$velbrook" --headless --scene Gameplay --autoplay --goals 8 --seconds 7200 --data-dir "$work/world" \
    --report "$work/world.json" >"$work/world.out" 2>&1 ||
    fail "missions: $(grep Autoplay "$work/world.out" | tail -n 5)"
grep -q '"CurrentMission": 8' "$work/world.json" || fail "missions 0 to 7 not all done: $(grep -A4 prefsChanged "$work/world.json")"
echo "missions 0-7: $(seconds "$work/world.json") s simulated, $(($(date +%s) - start)) s wall"

start=$(date +%s)
"$velbrook" --headless --autoplay --hero --goals 3 --seconds 3600 --data-dir "$work/hero" \
    --report "$work/hero.json" >"$work/hero.out" 2>&1 || fail "hero levels: $(grep Autoplay "$work/hero.out" | tail -n 5)"
for level in 2 3 4; do
    grep -q "\"Level $level\": 1" "$work/hero.json" || fail "hero level $((level - 1)) not won"
done
echo "hero levels 1-3: $(seconds "$work/hero.json") s simulated, $(($(date +%s) - start)) s wall"
