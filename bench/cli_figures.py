#!/usr/bin/env python3
"""Median wall time and peak memory of torvale-cli commands, run in turns.

usage: cli_figures.py CLI RUNS COMMAND:PROGRAM...
Each round runs every COMMAND:PROGRAM pair once, in the order given, so the
pairs share the machine's state; the medians over RUNS rounds are printed as
"command program seconds KiB". A command that fails ends the run with its
status: its figures would time an error, not the work."""
import os
import statistics
import subprocess
import sys
import time


def run_once(cli, command, program):
    start = time.perf_counter()
    with open(os.devnull, 'wb') as sink:
        child = subprocess.Popen([cli, command, program], stdout=sink, stderr=subprocess.PIPE)
        errors = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.stderr.write('cli_figures.py: %s %s %s failed with status %d:\n%s' %
                         (cli, command, program, code, errors.decode(errors='replace')))
        sys.exit(1)
    return elapsed, usage.ru_maxrss  # KiB on Linux


def main():
    if len(sys.argv) < 4 or not sys.argv[2].isdigit() or any(':' not in p for p in sys.argv[3:]):
        sys.stderr.write(__doc__)
        sys.exit(64)
    cli, runs, pairs = sys.argv[1], int(sys.argv[2]), [p.split(':', 1) for p in sys.argv[3:]]
    samples = {tuple(p): [] for p in pairs}
    for _ in range(runs):
        for command, program in pairs:
            samples[(command, program)].append(run_once(cli, command, program))
    for (command, program), values in samples.items():
        seconds = statistics.median(v[0] for v in values)
        kib = statistics.median(v[1] for v in values)
        print('%-9s %-28s %8.4f s %8d KiB' % (command, os.path.basename(program), seconds, kib))


main()
