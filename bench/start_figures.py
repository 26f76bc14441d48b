#!/usr/bin/env python3
"""Start to first paint: median wall time from starting each program to its "painted" line.

usage: start_figures.py RUNS PROGRAM...
The programs run in turns, RUNS rounds, on the display of the environment
(DISPLAY, or QT_QPA_PLATFORM=offscreen); the medians and their ratio to the first are printed."""
import statistics
import subprocess
import sys
import time


def once(program):
    start = time.perf_counter()
    child = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    line = child.stdout.readline()
    elapsed = time.perf_counter() - start
    child.wait()
    if line.strip() != b'painted':
        sys.exit(program + ' did not paint')
    return elapsed


def main():
    runs, programs = int(sys.argv[1]), sys.argv[2:]
    samples = {p: [] for p in programs}
    for _ in range(runs):
        for p in programs:
            samples[p].append(once(p))
    base = statistics.median(samples[programs[0]])
    for p in programs:
        m = statistics.median(samples[p])
        print('%-40s %7.1f ms  %.2f x' % (p.rsplit('/', 1)[-1], m * 1000, m / base))


main()
