#!/usr/bin/env python3
"""Writes the row texts of a generated ladder, one per line, for `torvale-cli pack`.

usage: make_ladder.py SHAPE ROWS > rows.txt
       make_ladder.py text < ladder.txt > rows.txt
shapes: mix (the rungs a real program holds), empty, series, branches (one tall
parallel block per 1000 rows), outputs (one rung of many output rows per 1000
rows), nested (a block inside a block), block (one parallel block as tall as
the ladder), linked (one rung of outputs linked top to bottom), deep (rungs
of 1000 rows, each branch nested around the one before)."""
import sys

KINDS = {'X': 4, '!': 5, '^': 6, '_': 7}


def cell(token):
    link = token.startswith('|')
    if link:
        token = token[1:]
    kind, slots = 4, []
    if token == '.':
        kind = 0
    elif token == '-':
        kind = 1
    elif token == '/':
        kind = 2
    elif token[0] in '!^_':
        kind, slots = KINDS[token[0]], [token[1:]]
    elif token[0] == '(':
        kind, slots = 8, token[1:-1].split(',')
    elif token[0] == '{':
        kind, slots = 16, token[1:-1].split(',')
    elif token[0] == '=':
        kind, slots = 10, token[1:].split(',')
    else:
        slots = [token]
    slots = (slots + ['0'] * 4)[:4]
    return '%d@%s@%s@0' % (kind, '3&0' if link else '0&0', '&'.join(slots))


def row(text):
    cells = text.split()
    assert len(cells) == 12, text
    return ';'.join(cell(c) for c in cells)


MIX = [
    ["X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . ."],
    ["X0 - - - - - - - - - - (Y0)", ". . . . . |. X1 - - - - (Y1)"],
    ["X0 - - X1 - - - - - - - (Y0)"],
    ["X0 - - - - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)", ". . |. - - - - - - - - (Y2)"],
    ["=D0,#5 - - - - - - - - - - (T0,K10)"],
    ["X3 - - - - - - - - - - {ADD,D0,D1,D2}"],
    ["X0 X1 - - - - - - - - - (Y0)", "X2 |X4 . . . . . . . . . .", "|X3 . . . . . . . . . . ."],
    [". . . . . . . . . . . ."],
]


def rungs(shape, count):
    if shape == 'mix':
        i = 0
        while True:
            yield MIX[i % len(MIX)]
            i += 1
    elif shape == 'empty':
        while True:
            yield [". . . . . . . . . . . ."]
    elif shape == 'series':
        while True:
            yield ["X0 !X1 ^X2 _X3 X4 X5 X6 X7 X8 X9 X10 (Y0)"]
    elif shape == 'branches':
        while True:
            yield ["X0 X1 - - - - - - - - - (Y0)"] + ["|X2 . . . . . . . . . . ."] * 999
    elif shape == 'outputs':
        while True:
            yield ["X0 - - - - - - - - - - (Y0)"] + [". . |. X1 - - - - - - - (Y1)"] * 999
    elif shape == 'nested':
        while True:
            yield ["X0 X1 - - - - - - - - - (Y0)", "X2 |X4 . . . . . . . . . .",
                   "|X3 . . . . . . . . . . ."]
    elif shape == 'block':
        yield ["X0 X1 - - - - - - - - - (Y0)"] + ["|X2 . . . . . . . . . . ."] * (count - 1)
    elif shape == 'linked':
        yield ["X0 - - - - - - - - - - (Y0)"] + [". . |. X1 - - - - - - - (Y1)"] * (count - 1)
    elif shape == 'deep':
        while True:
            yield (["X0 X1 - - - - - - - - - (Y0)"] + ["X2 |X4 . . . . . . . . . ."] * 998 +
                   ["|X3 . . . . . . . . . . ."])


SHAPES = ('mix', 'empty', 'series', 'branches', 'outputs', 'nested', 'block', 'linked', 'deep')


def usage(problem):
    sys.stderr.write('make_ladder.py: %s\n%s\n' % (problem, __doc__))
    sys.exit(64)


def main():
    if len(sys.argv) == 2 and sys.argv[1] == 'text':  # ladder rows in the test text form on stdin
        sys.stdout.write(''.join(row(line) + '\n' for line in sys.stdin if line.strip()))
        return
    if len(sys.argv) != 3:
        usage('a SHAPE and a number of ROWS, or text')
    shape = sys.argv[1]
    if shape not in SHAPES:
        usage('unknown shape ' + repr(shape))
    try:
        count = int(sys.argv[2])
    except ValueError:
        count = -1
    if count < 1:
        usage('ROWS: %r is not a number of rows' % sys.argv[2])
    out = []
    for rung in rungs(shape, count):
        for r in rung:
            if len(out) == count:
                break
            out.append(row(r))
        if len(out) == count:
            break
    sys.stdout.write('\n'.join(out) + '\n')


main()
