#!/usr/bin/env bash
# Bad velbrook command lines: each prints its one line and exits non-zero, and none aborts.
set -u
velbrook=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/a-file"
passed=0
failed=0

# arguments (split on spaces) | the line it must print | exit status
cases=(
  '--frames 12abc|velbrook: --frames: "12abc" is not a whole number (see velbrook --help)|2'
  '--frames 1e3|velbrook: --frames: "1e3" is not a whole number (see velbrook --help)|2'
  '--frames abc|velbrook: --frames: "abc" is not a whole number (see velbrook --help)|2'
  '--frames nan|velbrook: --frames: "nan" is not a whole number (see velbrook --help)|2'
  '--frames 0|velbrook: --frames: "0" is out of range (1 to 9223372036854775807) (see velbrook --help)|2'
  '--frames -3|velbrook: --frames: "-3" is out of range (1 to 9223372036854775807) (see velbrook --help)|2'
  '--frames 99999999999999999999|velbrook: --frames: "99999999999999999999" is out of range (see velbrook --help)|2'
  '--frames|velbrook: --frames: 1 required N missing (see velbrook --help)|2'
  '--frames 5 --frames 6|velbrook: --frames: At Most 1 required but received 2 (see velbrook --help)|2'
  '--seconds nan|velbrook: --seconds: "nan" is not a number (see velbrook --help)|2'
  '--seconds inf|velbrook: --seconds: "inf" is not a number (see velbrook --help)|2'
  '--seconds 1e3|velbrook: --seconds: "1e3" is not a number (see velbrook --help)|2'
  '--seconds -5|velbrook: --seconds: "-5" is out of range (more than 0, up to 10000000) (see velbrook --help)|2'
  '--seconds 0|velbrook: --seconds: "0" is out of range (more than 0, up to 10000000) (see velbrook --help)|2'
  '--seconds 1..2|velbrook: --seconds: "1..2" is not a number (see velbrook --help)|2'
  '--dt 0|velbrook: --dt: "0" is out of range (0.0001 to 1) (see velbrook --help)|2'
  '--dt 0x10|velbrook: --dt: "0x10" is not a number (see velbrook --help)|2'
  '--seed -1|velbrook: --seed: "-1" is not a whole number (see velbrook --help)|2'
  '--scene 99999999999|velbrook: --scene: "99999999999" is out of range (see velbrook --help)|2'
  '--bogus|velbrook: The following argument was not expected: --bogus (see velbrook --help)|2'
  'play|velbrook: The following argument was not expected: play (see velbrook --help)|2'
  '--headless --screenshot shot.png|velbrook: --screenshot needs the window; leave out --headless (see velbrook --help)|2'
  '--headless --fullscreen|velbrook: --fullscreen needs the window; leave out --headless (see velbrook --help)|2'
  '--check a.json --report r.json|velbrook: --input, --report and --screenshot belong to a run, not to --check, --list-types or prefs (see velbrook --help)|2'
  '--headless --frames 1 --assets-dir /nonexistent|velbrook: --assets-dir: "/nonexistent" holds no game assets (no scenes/build.json)|2'
  "--headless --frames 1 --data-dir /proc/x|velbrook: cannot use the data folder /proc/x: No such file or directory|1"
  "--headless --frames 1 --data-dir $work/a-file|velbrook: cannot use the data folder $work/a-file: Not a directory|1"
  "--headless --frames 1 --data-dir $work/d --scene 12345|No scene \"12345\" in assets/scenes/build.json|1"
  "--headless --frames 1 --data-dir $work/d --scene Nowhere|No scene \"Nowhere\" in assets/scenes/build.json|1"
  '--check a.json --autoplay|velbrook: --record and --autoplay belong to a run, not to --check, --list-types or prefs (see velbrook --help)|2'
  '--autoplay --input a.jsonl|velbrook: --autoplay and --input both drive the player; give one of them (see velbrook --help)|2'
  '--goals 2|velbrook: --goals counts what the bot finishes; add --autoplay (see velbrook --help)|2'
  '--autoplay --goals 0|velbrook: --goals: "0" is out of range (1 to 1000) (see velbrook --help)|2'
  '--hero|velbrook: --hero chooses what the bot plays; add --autoplay (see velbrook --help)|2'
  '--record a.jsonl --input a.jsonl|velbrook: --record "a.jsonl" would overwrite the --input it plays (see velbrook --help)|2'
  "--headless --frames 1 --data-dir $work/d --record $work/no/such/dir/r.jsonl|velbrook: $work/no/such/dir/r.jsonl: cannot write the recording|1"
  "--headless --frames 1 --data-dir $work/d --input $work/none.jsonl|velbrook: $work/none.jsonl: cannot read the input script|2"
)

for row in "${cases[@]}"; do
  IFS='|' read -r args expected status <<<"$row"
  # shellcheck disable=SC2086
  out=$(cd "$work" && "$velbrook" $args 2>&1)
  got=$?
  last=$(echo "$out" | tail -n 1)
  if [ $got -ne "$status" ] || [ "$last" != "$expected" ] || [ $got -ge 128 ]; then
    echo "FAIL: velbrook $args"
    echo "  status $got (want $status), printed:"
    echo "$out" | sed 's/^/    /'
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done

# The good ones: help and version print and exit 0.
if "$velbrook" --help | grep -q -- "--input FILE" && [ "$("$velbrook" --version)" = "velbrook 0.1.0" ]; then
  passed=$((passed + 1))
else
  echo "FAIL: --help or --version"
  failed=$((failed + 1))
fi

# --list-types shows each field's default as a file would write it.
types=$("$velbrook" --list-types)
for line in "  mass: float = 1" "  fieldOfView: float = 60" "  clip: asset = none" "  playOnAwake: bool = false"; do
  if echo "$types" | grep -qxF -- "$line"; then
    passed=$((passed + 1))
  else
    echo "FAIL: --list-types lacks the line \"$line\""
    failed=$((failed + 1))
  fi
done

echo "command line: $passed passed, $failed failed"
[ $failed -eq 0 ]
