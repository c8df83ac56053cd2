#!/usr/bin/env bash
# velbrook --autoplay and --record on the real binary: a minute of the bot's play recorded and replayed
# gives the same report; the bot finds its way from the boot scene through the menus into a mission; a
# recording from another build is refused and a replay that goes its own way names the frame.
set -u
velbrook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The report without the wall times of the frames, which no two runs share.
simulated() { sed '/"frameMs": {/,/}/d' "$1"; }

"$velbrook" --headless --scene Gameplay --autoplay --seconds 60 --data-dir "$work/played" \
    --record "$work/rec.jsonl" --report "$work/played.json" >"$work/out" 2>&1 ||
    fail "autoplay run: $(tail -n 5 "$work/out")"
grep -q "Autoplay: pressing Accept" "$work/out" || fail "the bot took no mission: $(grep Autoplay "$work/out")"
head -n 1 "$work/rec.jsonl" | grep -q '^{"build":"[0-9a-f]*","dt":0.01666666753590107,"seed":1,"scene":"Gameplay"}$' ||
    fail "recording header: $(head -n 1 "$work/rec.jsonl")"
[ "$(grep -c '"checksum"' "$work/rec.jsonl")" -eq 120 ] || fail "a checksum every 30 frames expected"
[ "$(tail -n 1 "$work/rec.jsonl")" = '{"frame":3600,"end":true}' ] || fail "end line: $(tail -n 1 "$work/rec.jsonl")"

"$velbrook" --headless --scene Gameplay --input "$work/rec.jsonl" --data-dir "$work/replayed" \
    --report "$work/replayed.json" >"$work/out" 2>&1 || fail "replay: $(tail -n 5 "$work/out")"
diff <(simulated "$work/played.json") <(simulated "$work/replayed.json") >"$work/diff" ||
    fail "the replay's report differs: $(head -n 20 "$work/diff")"

sed '1s/"build":"[0-9a-f]*"/"build":"0123"/' "$work/rec.jsonl" >"$work/other.jsonl"
out=$("$velbrook" --headless --scene Gameplay --input "$work/other.jsonl" --data-dir "$work/other" 2>&1 >/dev/null)
status=$?
[ $status -eq 2 ] || fail "another build's recording: exit status $status"
[[ $out == "velbrook: $work/other.jsonl: recorded by build 0123, this is build "*"; only the build that recorded a session replays it" ]] ||
    fail "another build's recording printed: $out"

sed 's/"frame":599,"checksum":"[0-9a-f]*"/"frame":599,"checksum":"0000000000000000"/' "$work/rec.jsonl" >"$work/off.jsonl"
out=$("$velbrook" --headless --scene Gameplay --input "$work/off.jsonl" --data-dir "$work/off" 2>&1 >/dev/null)
status=$?
[ $status -eq 1 ] || fail "a desync: exit status $status"
[[ $out == "velbrook: $work/off.jsonl: the replay went its own way at frame 599 (state "*", recorded 0000000000000000); it matched at frame 569" ]] ||
    fail "a desync printed: $out"

"$velbrook" --headless --autoplay --seconds 40 --data-dir "$work/menus" >"$work/out" 2>&1 ||
    fail "autoplay from the boot scene: $(tail -n 5 "$work/out")"
for step in "pressing Open World" "walking to the call point" "pressing Accept"; do
    grep -q "Autoplay: $step" "$work/out" || fail "from the boot scene, no \"$step\": $(grep Autoplay "$work/out")"
done
echo "autoplay and replay: 5 passed, 0 failed"
