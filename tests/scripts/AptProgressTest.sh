#!/usr/bin/env bash
# scripts/apt-progress: one line per tenth of each phase, the time left once a phase has run
# five seconds, and everything that is not a status line kept in the log.
set -euo pipefail
source_root=$1
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

# A clock that reads its seconds from a list, one per call, so the test needs no waiting.
mkdir "$sandbox/bin"
printf '%s\n' 0 2 5 10 130 200 300 301 >"$sandbox/clock"
cat >"$sandbox/bin/date" <<CLOCK
#!/usr/bin/env bash
head -n 1 "$sandbox/clock"
sed -i 1d "$sandbox/clock"
CLOCK
chmod +x "$sandbox/bin/date"

PATH="$sandbox/bin:$PATH" "$source_root/scripts/apt-progress" "$sandbox/log" >"$sandbox/shown" <<'APT'
Reading package lists...
dlstatus:1:0.0000:Retrieving file 1 of 3
dlstatus:1:12.5:Retrieving file 1 of 3
dlstatus:1:14.0:Retrieving file 1 of 3
dlstatus:2:25.0:Retrieving file 2 of 3
dlstatus:3:50.0:Retrieving file 3 of 3
dlstatus:3:100:Retrieving file 3 of 3
Unpacking libfoo (1.0) ...
pmstatus:libfoo:20:Unpacking libfoo (amd64)
pmstatus:libfoo:100:Installed libfoo (amd64)
APT

expected='  downloading  12%
  downloading  25% (about 30 s left)
  downloading  50% (about 2 min 10 s left)
  downloading 100%
  installing   20%  Unpacking libfoo (amd64)
  installing  100%  Installed libfoo (amd64)'
if [ "$(cat "$sandbox/shown")" != "$expected" ]; then
    echo "shown:"; cat "$sandbox/shown"; echo "expected:"; echo "$expected"; exit 1
fi
if [ "$(cat "$sandbox/log")" != $'Reading package lists...\nUnpacking libfoo (1.0) ...' ]; then
    echo "log:"; cat "$sandbox/log"; exit 1
fi
