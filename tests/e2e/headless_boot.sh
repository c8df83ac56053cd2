#!/usr/bin/env bash
# The real binary, headless, from build index 0 through the boot and into the main menu: it must exit
# cleanly and log nothing that reads as a fault.
set -u
velbrook=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$("$velbrook" --headless --seconds 8 --data-dir "$data" 2>&1)
status=$?
echo "$log"
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
bad=$(echo "$log" | grep -n -i -E "error|cannot|missing|unknown|no such|not in assets|failed|exception" || true)
[ -z "$bad" ] || { echo "FAIL: fault lines in the log:"; echo "$bad"; exit 1; }
echo "headless boot: 1 passed, 0 failed"
