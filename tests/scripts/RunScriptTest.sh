#!/usr/bin/env bash
# scripts/run without a display: the set-up runs first, and the hint names the one command to use.
set -euo pipefail
source_root=$1
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

mkdir -p "$sandbox/tree/scripts" "$sandbox/bin" "$sandbox/tools"
# Only the tools the scripts use, so an xvfb-run of this machine stays out of sight.
for tool in bash dirname chmod; do ln -s "$(command -v "$tool")" "$sandbox/tools/$tool"; done
cp "$source_root/scripts/run" "$sandbox/tree/scripts/run"
# A set-up that installs xvfb-run, as the real one does on a new machine.
cat >"$sandbox/tree/scripts/setup" <<SETUP
#!/usr/bin/env bash
printf '#!/bin/sh\nexit 0\n' >"$sandbox/bin/xvfb-run"
chmod +x "$sandbox/bin/xvfb-run"
echo setup >>"$sandbox/calls"
SETUP
chmod +x "$sandbox/tree/scripts/setup"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$sandbox/bin:$sandbox/tools" \
    "$sandbox/tree/scripts/run" >"$sandbox/out" 2>&1 || status=$?
fail() { echo "FAIL: $*"; cat "$sandbox/out"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -qx setup "$sandbox/calls" || fail "the set-up did not run before the display check"
grep -q "xvfb-run $sandbox/tree/scripts/run" "$sandbox/out" || fail "no xvfb-run hint"

# Without xvfb-run after the set-up, the hint says what to install.
printf '#!/usr/bin/env bash\necho setup >>"%s/calls"\n' "$sandbox" >"$sandbox/tree/scripts/setup"
rm -f "$sandbox/bin/xvfb-run"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$sandbox/bin:$sandbox/tools" \
    "$sandbox/tree/scripts/run" >"$sandbox/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "exit status $status without xvfb-run"
grep -q "Install xvfb" "$sandbox/out" || fail "no install hint"
echo "ok"
