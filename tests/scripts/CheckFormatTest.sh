#!/usr/bin/env bash
# scripts/check-format names the files that differ from .clang-format, and --fix formats them.
set -euo pipefail
source_root=$1
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

mkdir -p "$sandbox/scripts" "$sandbox/src"
cp "$source_root/scripts/check-format" "$sandbox/scripts/"
cp "$source_root/.clang-format" "$sandbox/"
printf 'int Good() {\n    return 1;\n}\n' >"$sandbox/src/Good.cpp"
printf 'int  Bad( ){return 2;}\n' >"$sandbox/src/Bad.h"

fail() { echo "FAIL: $*"; cat "$sandbox/out"; exit 1; }
status=0
"$sandbox/scripts/check-format" >"$sandbox/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -qx '    src/Bad.h' "$sandbox/out" || fail "src/Bad.h is not named"
! grep -q 'Good.cpp' "$sandbox/out" || fail "a formatted file is named"

"$sandbox/scripts/check-format" --fix >"$sandbox/out" 2>&1 || fail "--fix failed"
"$sandbox/scripts/check-format" >"$sandbox/out" 2>&1 || fail "still unformatted after --fix"
echo "ok"
