#!/usr/bin/env bash
# scripts/test runs both halves even when the first fails, and ends with one summary of both.
set -euo pipefail
source_root=$1
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

mkdir -p "$sandbox/tree/scripts" "$sandbox/bin"
cp "$source_root/scripts/test" "$sandbox/tree/scripts/test"
touch "$sandbox/tree/scripts/lsan.supp"
# A set-up that only makes the build folder, and a ctest whose as-built half fails one
# test while the sanitizer half passes.
cat >"$sandbox/tree/scripts/setup" <<'SETUP'
#!/usr/bin/env bash
mkdir -p "$1"
SETUP
cat >"$sandbox/bin/ctest" <<'CTEST'
#!/usr/bin/env bash
case "$PWD" in
*/build/release)
    echo "50% tests passed, 1 tests failed out of 2"
    echo
    echo "The following tests FAILED:"
    echo "	  7 - MonitorSession.PollsDecodesAndPollsAgain (Failed)"
    echo "Errors while running CTest"
    exit 8 ;;
*)
    echo "100% tests passed, 0 tests failed out of 2"
    [ -n "${ASAN_OPTIONS:-}" ] || exit 9 ;;
esac
CTEST
printf '#!/usr/bin/env bash\nexit 0\n' >"$sandbox/tree/scripts/check-format"
chmod +x "$sandbox/tree/scripts/setup" "$sandbox/bin/ctest" "$sandbox/tree/scripts/check-format"

status=0
PATH="$sandbox/bin:$PATH" "$sandbox/tree/scripts/test" >"$sandbox/out" 2>&1 || status=$?
fail() { echo "FAIL: $*"; cat "$sandbox/out"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
summary=$(sed -n '/^Summary of both halves:/,$p' "$sandbox/out")
[ -n "$summary" ] || fail "no summary"
grep -q "as built: 50% tests passed, 1 tests failed out of 2" <<<"$summary" || fail "no as-built line"
grep -q "MonitorSession.PollsDecodesAndPollsAgain" <<<"$summary" || fail "the failed test is not named"
grep -q "under the sanitizers: 100% tests passed, 0 tests failed out of 2" <<<"$summary" ||
    fail "no sanitizer line"
grep -q "format: every C++ file follows .clang-format" <<<"$summary" || fail "no format line"
[ "$(tail -n 1 "$sandbox/out")" = FAILED ] || fail "the summary does not end the output"
echo "ok"
