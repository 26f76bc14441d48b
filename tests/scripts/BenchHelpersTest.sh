#!/usr/bin/env bash
# The benchmark helpers measure what they say: every shape make_ladder.py writes
# builds and encodes without a word, bad arguments get the usage, and
# cli_figures.py stops at a command that fails instead of timing it.
# Usage: BenchHelpersTest.sh SOURCE_ROOT TORVALE_CLI
set -uo pipefail
bench=$1/bench
cli=$2
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for shape in mix empty series branches outputs nested; do
    python3 "$bench/make_ladder.py" "$shape" 2100 >"$sandbox/$shape.txt" || fail "make_ladder.py $shape"
    "$cli" pack "$sandbox/$shape.txt" "$sandbox/$shape.tvp" || fail "pack $shape"
    "$cli" bytecode "$sandbox/$shape.tvp" >/dev/null 2>"$sandbox/err" || {
        cat "$sandbox/err"; fail "the $shape ladder does not encode"; }
    [ ! -s "$sandbox/err" ] || { cat "$sandbox/err"; fail "the $shape ladder encodes with warnings"; }
done

for arguments in "" "mix" "mix many" "mix 0" "circle 10"; do
    # shellcheck disable=SC2086 # each case is words
    python3 "$bench/make_ladder.py" $arguments >"$sandbox/out" 2>"$sandbox/err"
    status=$?
    [ "$status" -eq 64 ] || fail "make_ladder.py $arguments: status $status, not 64"
    grep -q "^usage: make_ladder.py SHAPE ROWS" "$sandbox/err" || fail "make_ladder.py $arguments: no usage"
    ! grep -q Traceback "$sandbox/err" || fail "make_ladder.py $arguments: a traceback"
done

printf 'not a program' >"$sandbox/bad.tvp"
python3 "$bench/cli_figures.py" "$cli" 1 "bytecode:$sandbox/mix.tvp" "bytecode:$sandbox/bad.tvp" \
    >"$sandbox/out" 2>"$sandbox/err"
status=$?
[ "$status" -eq 1 ] || fail "cli_figures.py over a failing command: status $status, not 1"
grep -q "bytecode $sandbox/bad.tvp failed with status 2" "$sandbox/err" || {
    cat "$sandbox/err"; fail "cli_figures.py does not name the failing command"; }
python3 "$bench/cli_figures.py" "$cli" 1 "bytecode:$sandbox/mix.tvp" >"$sandbox/out" ||
    fail "cli_figures.py over a good command"
grep -q "^bytecode  mix.tvp" "$sandbox/out" || fail "no figures: $(cat "$sandbox/out")"
echo "the benchmark helpers measure what they say"
