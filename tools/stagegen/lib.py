# Stage builder: a cursor that lays columns left to right.
ROWS = 12

class Stage:
    def __init__(self):
        self.cols = []
        self.h = 1  # ground height in tiles (row 11 is height 1)
        c = ['0'] * ROWS
        c[1] = '4'
        for r in range(2, 11): c[r] = '3'
        c[11] = '1'
        self.cols.append(c)
        self.flat(4)

    @property
    def x(self): return len(self.cols)

    def col(self, h=None):
        h = self.h if h is None else h
        c = ['0'] * ROWS
        for r in range(ROWS - h, ROWS): c[r] = '1'
        return c

    def flat(self, n, h=None):
        if h is not None: self.h = h
        start = self.x
        for _ in range(n): self.cols.append(self.col())
        return start

    def pit(self, w):
        start = self.x
        for _ in range(w): self.cols.append(['0'] * ROWS)
        return start

    def stand(self, h=None):
        """Row the player stands in on ground of height h."""
        h = self.h if h is None else h
        return ROWS - 1 - h

    def put(self, col, row, ch):
        while col >= self.x: self.cols.append(self.col())
        self.cols[col][row] = ch

    def fill(self, c0, c1, r0, r1, ch='3'):
        for c in range(c0, c1 + 1):
            for r in range(r0, r1 + 1):
                self.put(c, r, ch)

    def finish(self, total=None):
        # goal: flat run-out, goal column at length-9, 8 more columns
        if total is None:
            total = self.x + 1 + 9
        while self.x < total - 9: self.cols.append(self.col(1))
        assert self.x == total - 9, (self.x, total)
        g = self.col(1)
        g[1] = '4'
        for r in range(2, 11): g[r] = '2'
        self.cols.append(g)
        for _ in range(8): self.cols.append(self.col(1))
        # the run-out after the goal line is flat ground of height 1
        return total

    def text(self):
        rows = [''.join(c[r] for c in self.cols) for r in range(ROWS)]
        assert all(len(r) == len(rows[0]) for r in rows)
        assert len(rows[0]) <= 255, len(rows[0])
        return ''.join(r + '\r\n' for r in rows)

    def write(self, path):
        with open(path, 'wb') as f: f.write(self.text().encode())

def show(text):
    for line in text.split('\r\n'):
        print(line.replace('0', '.'))

# ---- modules: each lays its columns at the cursor and returns its first column

def walkers(s, n, kinds='5', gap=3):
    """Flat ground with enemies on it, `gap` columns apart."""
    c = s.flat(n)
    st = s.stand()
    for i, dx in enumerate(range(gap - 1, n, gap)):
        s.put(c + dx, st, kinds[i % len(kinds)])
    return c

def step(s, dh, w):
    s.h += dh
    assert 1 <= s.h <= 10
    return s.flat(w)

def pit(s, w, land=2):
    c = s.pit(w)
    s.flat(land)
    return c

def mountain(s, risers=(3, 3), tread=1, top=2, enemy=None):
    c = s.x
    h0 = s.h
    for r in risers:
        s.h += r
        s.flat(tread)
    t = s.flat(top)
    if enemy: s.put(t + top - 1, s.stand(), enemy)
    s.h = h0
    return c

def capstair(s, n=3, rise=2, tread=3, roof=2):
    c = s.x
    h0 = s.h
    for k in range(n):
        cc = s.x
        s.h += rise
        s.flat(tread)
        st = s.stand()
        for dx in range(1, tread):
            s.put(cc + dx, st - roof, '3')
    s.h = h0
    return c

def stones(s, w, stones, land=2, enemies=()):
    """A pit too wide to jump, crossed on blocks: (dx, row, width)."""
    c = s.pit(w)
    for dx, row, width in stones:
        for k in range(width): s.put(c + dx + k, row, '3')
    for dx, row, ch in enemies: s.put(c + dx, row, ch)
    s.flat(land)
    return c

def tunnel(s, n, enemies=(), top=6):
    """A passage one tile high under a band too thick to jump onto."""
    c = s.flat(n)
    st = s.stand()
    s.fill(c, c + n - 1, max(0, top - (s.h - 1)), st - 1, '3')
    for dx, ch in enemies: s.put(c + dx, st, ch)
    return c

def blockwall(s, n, dx, rows, ch='8'):
    c = s.flat(n)
    for r in rows: s.put(c + dx, r, ch)
    return c

def ledge(s, n, row, x0, x1, enemies=()):
    """Flat ground under a floating ledge; enemies on the ledge walk off it."""
    c = s.flat(n)
    for x in range(x0, x1 + 1): s.put(c + x, row, '3')
    for dx, ch in enemies: s.put(c + dx, row - 1, ch)
    return c

def shaft(s):
    """A wall too high to jump, climbed on ledges that zig-zag."""
    c = s.flat(6)
    st = s.stand()
    top = st - 9
    s.fill(c + 5, c + 5, max(1, top), st, '3')
    s.put(c + 3, st - 2, '3'); s.put(c + 4, st - 2, '3')
    s.put(c + 1, st - 5, '3'); s.put(c + 2, st - 5, '3')
    s.put(c + 3, st - 8, '3'); s.put(c + 4, st - 8, '3')
    return c

def gate(s, n=8, gap=3, kind='7'):
    """A pit before a low passage: the walking turret inside cannot be
    jumped, only waited for until it walks out and falls."""
    c = s.pit(gap)
    t = s.flat(1)
    tunnel(s, n, [(n - 1, kind)])
    s.flat(1)
    return c

def capguard(s, n=3, rise=2, tread=3, kind='6'):
    """Steps under roofs, a guard at the back of each: too low to jump over."""
    c = s.x
    h0 = s.h
    for k in range(n):
        cc = s.x
        s.h += rise
        s.flat(tread)
        st = s.stand()
        for dx in range(1, tread):
            s.put(cc + dx, st - 2, '3')
        s.put(cc + tread - 1, st, kind[k % len(kind)])
    s.h = h0
    return c

def guarded(s, risers=(3, 3, 3), tread=2, at=0, kind='6', top=1):
    """A climb with a guard on each tread, standing `at` columns in."""
    c = s.x
    h0 = s.h
    for k, r in enumerate(risers):
        s.h += r
        cc = s.flat(tread)
        s.put(cc + at, s.stand(), kind[k % len(kind)])
    s.flat(top)
    s.h = h0
    return c

def busy_columns(cols):
    L = len(cols)
    def solid(ch): return '1' <= ch <= '4'
    floor = []
    for c in range(L):
        top = 12
        while top > 0 and solid(cols[c][top - 1]): top -= 1
        floor.append(top)
    busy = []
    for c in range(L):
        f = floor[c]
        b = any('5' <= ch <= '9' for ch in cols[c]) or f == 12
        b = b or (c > 0 and floor[c - 1] != f) or (c + 1 < L and floor[c + 1] != f)
        b = b or any(solid(cols[c][r]) for r in range(max(0, f - 5), f))
        busy.append(b)
    return busy, floor

def break_runs(s, limit=6):
    """Puts a walker in the middle of any run of empty columns longer than limit."""
    busy, floor = busy_columns(s.cols)
    run = 0
    for c in range(len(s.cols) - 10):
        run = 0 if busy[c] else run + 1
        if run > limit:
            m = c - run // 2
            s.cols[m][floor[m] - 1] = '5'
            busy, floor = busy_columns(s.cols)
            run = c - m
