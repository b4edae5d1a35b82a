# Writes the ten stage files of MapData/ from the plans below: each stage is
# a sequence of modules (runs, climbs, pits, enemy groups) laid left to
# right, then finished with the goal and checked for long empty runs.
#   python3 tools/stagegen/stages.py MapData [N ...]
# Prove what it writes with build/stagecheck --report.
import sys
from lib import *

M = {
    'm33': lambda s: mountain(s, (3, 3), 1, 2),
    'm333': lambda s: mountain(s, (3, 3, 3), 1, 1),
    'm23': lambda s: mountain(s, (2, 3), 1, 2),
    'm22': lambda s: mountain(s, (2, 2), 2, 2),
    'c23': lambda s: capstair(s, 2, rise=2, tread=3),
    'c32': lambda s: capstair(s, 3, rise=2, tread=2),
    'c3r': lambda s: capstair(s, 2, rise=3, tread=2),
    'p2': lambda s: pit(s, 2, 2),
    'p3': lambda s: pit(s, 3, 2),
    'p4': lambda s: pit(s, 4, 2),
    'w': lambda s: walkers(s, 4, '5', 3),
    'ww': lambda s: walkers(s, 6, '5', 3),
    'shaft': lambda s: shaft(s),
    'stones': lambda s: stones(s, 12, [(1, 9, 2), (4, 7, 2), (7, 8, 2), (10, 6, 2)]),
    'tw': lambda s: tunnel(s, 8, [(3, '5'), (6, '5'), (7, '5')]),
    'tt': lambda s: tunnel(s, 8, [(6, '6')]),
    't8': lambda s: tunnel(s, 8, [(2, '8'), (4, '8'), (6, '8')]),
    'wt': lambda s: walkers(s, 6, '7', 5),
    'tur': lambda s: walkers(s, 4, '6', 5),
    'm33t': lambda s: mountain(s, (3, 3), 1, 2, enemy='6'),
    'm333w': lambda s: mountain(s, (3, 3, 3), 1, 2, enemy='5'),
    'ledgew': lambda s: ledge(s, 6, 7, 2, 5, [(4, '5'), (5, '5')]),
    'ledgewt': lambda s: ledge(s, 6, 6, 2, 5, [(5, '7')]),
    'wall8': lambda s: blockwall(s, 4, 2, range(3, 11)),
    'shots': lambda s: shotrain(s),
    'run': lambda s: s.flat(4),
    'cw': lambda s: capguard(s, 3, 2, 3, '5'),
    'ct': lambda s: capguard(s, 3, 2, 3, '6'),
    'm333t': lambda s: mountain(s, (3, 3, 3), 1, 2, enemy='6'),
    'm333x': lambda s: mountain(s, (3, 3, 3), 1, 2, enemy='7'),
    'M3': lambda s: then(s, 'm333'),
    'M3w': lambda s: then(s, 'm333w'),
    'M3t': lambda s: then(s, 'm333t'),
    'M3x': lambda s: then(s, 'm333x'),
    'C3': lambda s: then(s, 'c32'),
    'T3': lambda s: then(s, 'ct'),
    'W3': lambda s: then(s, 'cw'),
    'm3': lambda s: then(s, 'm33'),
    'G': lambda s: gated(s),
}

def gated(s):
    c = gate(s, 10)
    s.flat(2)
    return c

def then(s, key, gap=3):
    c = M[key](s)
    s.flat(gap)
    return c

def shotrain(s):
    c = s.flat(5)
    st = s.stand()
    for dx, dr in [(1, 0), (3, -2), (4, 0)]:
        s.put(c + dx, st + dr, '9')
    return c

def compose(plan, length, override=None):
    s = Stage()
    s.spans = []
    i = 0
    while True:
        key = (override or {}).get(i, plan[i % len(plan)])
        before = [c[:] for c in s.cols], s.h
        x0 = s.x
        M[key](s)
        s.spans.append((x0, s.x, key))
        if s.x + 10 > length:
            s.cols, s.h = before
            s.spans.pop()
            break
        i += 1
    s.h = 1
    while s.x + 10 < length:
        s.flat(1)
    return s

PLANS = {
    1: (['run', 'm22', 'W3', 'p3', 'M3', 'C3', 'm3', 'p3', 'M3', 'W3', 'C3', 'M3', 'C3'], 124),
    2: (['ww', 'M3', 'W3', 'tw', 'M3', 'C3', 'W3', 'M3w', 'C3', 'M3', 'W3', 'M3'], 134),
    3: (['M3', 'stones', 'C3', 'M3', 'W3', 'M3w', 'C3', 'M3', 'W3', 'M3', 'C3'], 140),
    4: (['m3', 'tur', 'T3', 'M3t', 'C3', 'T3', 'M3', 'C3', 'M3t', 'T3', 'M3', 'C3', 'M3'], 148),
    5: (['wall8', 'M3', 'T3', 't8', 'M3', 'C3', 'W3', 'M3', 'wall8', 'T3', 'M3', 'C3', 'M3'], 178),
    6: (['ledgew', 'M3', 'C3', 'M3w', 'T3', 'ledgew', 'M3', 'W3', 'M3w', 'C3', 'T3', 'M3', 'C3'], 185),
    # From stage 7 on, gates ('G'): a walking turret in a low passage,
    # shot down or waited for until it walks out and falls into the pit.
    7: (['M3', 'wt', 'C3', 'M3', 'T3', 'M3', 'ledgewt', 'G', 'C3', 'M3', 'T3', 'M3', 'C3',
         'M3', 'W3', 'M3', 'wt', 'C3', 'M3x', 'T3', 'M3', 'ledgewt', 'C3'], 200),
    8: (['shots', 'M3', 'C3', 'T3', 'M3', 'shots', 'G', 'C3', 'M3x', 'T3', 'M3', 'W3', 'M3t',
         'G', 'C3', 'M3', 'T3', 'shots', 'M3', 'C3', 'W3', 'M3', 'shots', 'C3', 'M3x', 'T3'], 220),
    9: (['M3', 'T3', 'C3', 'tw', 'G', 'M3', 'T3', 'G', 'C3', 'M3x', 'W3', 'M3', 'G', 'T3',
         'M3t', 'G', 'C3', 'M3', 'T3', 'M3'], 228),
    10: (['M3w', 'T3', 'C3', 'G', 'M3', 'T3', 'shots', 'G', 'C3', 'M3x', 'T3', 'G', 'C3',
          'M3', 'W3', 'G', 'M3t', 'T3', 'G', 'C3', 'M3', 'M3', 'M3', 'M3w', 'M3', 'C3'], 255),
}

# Modules swapped in by hand where the plan's own pick made a stretch the
# prover could not clear within its budget.
OVERRIDES = {
    6: {5: 'M3', 10: 'W3', 13: 'M3w', 16: 'M3', 18: 'M3'},
}

if __name__ == '__main__':
    out = sys.argv[1]
    for n in (map(int, sys.argv[2:]) if len(sys.argv) > 2 else PLANS):
        plan, length = PLANS[n]
        s = compose(plan, length, OVERRIDES.get(n))
        s.finish(length)
        break_runs(s)
        s.write(f'{out}/stage{n}.txt')
        print(f'stage{n}: {len(s.cols)} columns')
