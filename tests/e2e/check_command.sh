#!/usr/bin/env bash
# velbrook --check: silent and 0 for good files, one line per bad file and non-zero otherwise.
set -u
velbrook=$1
root=$2
fail() { echo "FAIL: $*"; exit 1; }

# Every file the game ships, of every kind.
mapfile -t shipped < <(find "$root/assets" -type f | sort)
out=$("$velbrook" --check "${shipped[@]}" 2>&1) || fail "shipped files rejected: $out"
[ -z "$out" ] || fail "shipped files printed: $out"

bad=$(mktemp --suffix=.json)
trap 'rm -f "$bad"' EXIT
echo '{"entities": [{"id": "a", "components": [{"type": "AudioSource", "volume": "loud"}]}]}' >"$bad"
out=$("$velbrook" --check "$bad" 2>&1) && fail "a bad file passed"
expected="$bad: entity \"a\", component \"AudioSource\", field \"volume\": expected a number, got a string"
[ "$out" = "$expected" ] || fail "unexpected line: $out"
echo "check command: 2 passed, 0 failed"
