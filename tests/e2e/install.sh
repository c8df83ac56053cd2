#!/usr/bin/env bash
# cmake --install into a temporary prefix; the installed binary then plays headless from another folder,
# on the assets installed beside it rather than those of the source tree.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
[ -x "$work/prefix/bin/velbrook" ] || fail "no bin/velbrook under the prefix"
[ -f "$work/prefix/share/velbrook/assets/scenes/build.json" ] || fail "no assets under the prefix"

mkdir "$work/elsewhere"
cd "$work/elsewhere" || exit 1
out=$("$work/prefix/bin/velbrook" --headless --seconds 1 --data-dir "$work/data" 2>&1) ||
  fail "installed binary failed: $out"
echo "$out" | grep -q -F "assets in $work/prefix/share/velbrook/assets" || fail "assets not taken from the prefix: $out"
ls "$work/data/logs/"velbrook-*.log >/dev/null 2>&1 || fail "no log file in the data folder"
echo "install: 1 passed, 0 failed"
