#!/usr/bin/env python3
"""Median wall time and peak memory of torvale-cli commands, run in turns.

usage: cli_figures.py CLI RUNS COMMAND:PROGRAM...
Each round runs every COMMAND:PROGRAM pair once, in the order given, so the
pairs share the machine's state; the medians over RUNS rounds are printed as
"command program seconds KiB"."""
import os
import statistics
import subprocess
import sys
import time


def run_once(cli, command, program):
    start = time.perf_counter()
    with open(os.devnull, 'wb') as sink:
        child = subprocess.Popen([cli, command, program], stdout=sink, stderr=sink)
        _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    return elapsed, usage.ru_maxrss  # KiB on Linux


def main():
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
