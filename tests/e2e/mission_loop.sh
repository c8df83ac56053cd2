#!/usr/bin/env bash
# The open-world loop on the real binary, played by touches: the HUD clock runs with game time and
# stands while the game is paused; the menu's music button stops and restarts the music; with the
# sound switch off the city's effects play unheard; on the passenger run the player drives the van up
# to the agent, who gets in. Each run's report holds the HUD, audio and delivery blocks.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() { python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }
run() {  # data-dir scene frames script report
    "$velbrook" --headless --scene "$2" --frames "$3" --data-dir "$1" --input "$4" --report "$5" >"$work/out" 2>&1 ||
        fail "run of $2 failed: $(cat "$work/out")"
}
tap() { printf '{"t": %s, "touch": 0, "phase": "down", "x": %s, "y": %s}\n{"t": %s, "touch": 0, "phase": "up"}\n' \
    "$1" "$2" "$3" "$(python3 -c "print($1 + 0.05)")"; }

# Seven seconds of play, three of them paused (the pause button, then the card's resume button).
{ tap 2.0 0.05 0.06; tap 5.0 0.609 0.5; } >"$work/pause.jsonl"
: >"$work/none.jsonl"
run "$work/a" Gameplay 420 "$work/none.jsonl" "$work/plain.json"
run "$work/b" Gameplay 420 "$work/pause.jsonl" "$work/paused.json"
[ "$(field "$work/plain.json" "r['hud']['clock']")" = "00h 00m 07s" ] || fail "clock without a pause: $(field "$work/plain.json" "r['hud']")"
[ "$(field "$work/paused.json" "r['hud']['clock']")" = "00h 00m 04s" ] || fail "clock with a pause: $(field "$work/paused.json" "r['hud']")"

# The menu's music button: off after one tap, on again after a second.
tap 1.0 0.08 0.82 >"$work/music_off.jsonl"
{ tap 1.0 0.08 0.82; tap 2.0 0.08 0.82; } >"$work/music_on.jsonl"
run "$work/c" MainMenuZedirez 90 "$work/none.jsonl" "$work/menu.json"
run "$work/d" MainMenuZedirez 90 "$work/music_off.jsonl" "$work/menu_off.json"
run "$work/e" MainMenuZedirez 150 "$work/music_on.jsonl" "$work/menu_on.json"
[ "$(field "$work/menu.json" "r['audio']['music']['audible']")" = 1 ] || fail "menu music silent: $(field "$work/menu.json" "r['audio']")"
[ "$(field "$work/menu_off.json" "r['audio']['music']['playing']")" = 0 ] || fail "music button did not stop the music"
[ "$(field "$work/menu_off.json" "r['prefsChanged']['PlayMusics']")" = 0 ] || fail "music switch not stored"
[ "$(field "$work/menu_on.json" "r['audio']['music']['audible']")" = 1 ] || fail "music button did not restart the music"

# The stat screens' sound switch off: the street's engines still run but are not heard.
"$velbrook" prefs set PlaySounds int 0 --data-dir "$work/f" >/dev/null || fail "prefs set"
run "$work/a" Gameplay 60 "$work/none.jsonl" "$work/loud.json"
run "$work/f" Gameplay 60 "$work/none.jsonl" "$work/quiet.json"
[ "$(field "$work/loud.json" "r['audio']['effects']['audible'] > 0")" = True ] || fail "no effect heard with sound on"
[ "$(field "$work/quiet.json" "r['audio']['effects']['playing'] > 0")" = True ] || fail "no effect playing"
[ "$(field "$work/quiet.json" "r['audio']['effects']['audible']")" = 0 ] || fail "effects heard with sound off"
[ "$(field "$work/quiet.json" "r['audio']['music']['audible']")" = 1 ] || fail "music follows its own switch"
# Mission 3 by keys and touches (loop/agent_boards.jsonl): the call, the van boarded and driven
# to the start zone, where the agent walks over and takes his seat; the arrow then shows his stop.
"$velbrook" prefs set CurrentMission int 3 --data-dir "$work/g" >/dev/null || fail "prefs set"
"$velbrook" --headless --scene Gameplay --seconds 32 --data-dir "$work/g" --input "$(dirname "$0")/loop/agent_boards.jsonl" \
    --report "$work/agent.json" >"$work/out" 2>&1 || fail "agent run failed: $(tail -3 "$work/out")"
[ "$(field "$work/agent.json" "r['delivery']['agentSeated']")" = True ] || fail "the agent did not get in: $(field "$work/agent.json" "r['delivery']")"
[ "$(field "$work/agent.json" "r['delivery']['arrowTarget']")" = AgentDestination ] || fail "the arrow does not show the agent's stop"
echo "mission loop: 4 passed, 0 failed"
