"""NC programs as a controller reads them, and the cut they make measured against what the drawing means.

The reader knows RS274 words only (no postprocessor, no code of the cutting-path module): G00 to G03 and G90/G91
modal, G20/G21 units, G40/G41/G42 kerf compensation, M03/M05 the tool, M64/M65 P0 the scribe. A pass is what the
tool cuts between going on and going off. The check then asks of every closed loop of the drawing's meaning: cut
by exactly one pass, with compensation on the right side, after every loop inside it, and nothing cut where the
drawing has nothing.
"""

import math
import os
import re
import shutil
import subprocess

WORD = re.compile(r"([A-Za-z])\s*([-+]?(?:\d+\.?\d*|\.\d+))")


def words(block):
    block = re.sub(r"\([^)]*\)", "", block)
    block = block.split(";")[0]
    return [(m.group(1).upper(), float(m.group(2))) for m in WORD.finditer(block)]


def passes(program):
    """The passes of `program`: lists of moves (x0, y0, x1, y1, arc, comp), arc = None or (cx, cy, clockwise).
    Coordinates in millimetres. Answers (passes, marks)."""
    x = y = 0.0
    motion = 0
    absolute = True
    scale = 1.0
    comp = 40
    tool = False
    scribe = False
    cuts, marks = [], []
    current = None
    for line in program.splitlines():
        ws = words(line)
        if not ws:
            continue
        xw = yw = None
        i = j = 0.0
        mcodes = []
        for letter, value in ws:
            if letter == "G":
                g = int(round(value * 10))
                if g in (0, 10, 20, 30):
                    motion = g // 10
                elif g == 900:
                    absolute = True
                elif g == 910:
                    absolute = False
                elif g == 200:
                    scale = 25.4
                elif g == 210:
                    scale = 1.0
                elif g in (400, 410, 420):
                    comp = g // 10
            elif letter == "X":
                xw = value
            elif letter == "Y":
                yw = value
            elif letter == "I":
                i = value
            elif letter == "J":
                j = value
            elif letter == "M":
                mcodes.append(int(round(value)))
        p_word = [v for letter, v in ws if letter == "P"]
        for m in mcodes:
            if m == 3:
                tool = True
                current = []
                cuts.append(current)
            elif m == 5:
                tool = False
                current = None
            elif m == 64 and (not p_word or p_word[0] == 0):
                scribe = True
                current = []
                marks.append(current)
            elif m == 65 and (not p_word or p_word[0] == 0):
                scribe = False
                current = None
        if xw is None and yw is None and not (motion in (2, 3) and (i or j)):
            continue
        nx = (xw * scale if absolute else x + xw * scale) if xw is not None else x
        ny = (yw * scale if absolute else y + yw * scale) if yw is not None else y
        if motion in (1, 2, 3) and (tool or scribe):
            if current is None:
                current = []
                (cuts if tool else marks).append(current)
            arc = (x + i * scale, y + j * scale, motion == 2) if motion in (2, 3) else None
            current.append((x, y, nx, ny, arc, comp))
        x, y = nx, ny
    return [c for c in cuts if c], [m for m in marks if m]


def sample_move(move, step):
    """Points along a move, its end included, its start left out."""
    x0, y0, x1, y1, arc, _ = move
    if arc is None:
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        return [(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n) for k in range(1, n + 1)]
    cx, cy, cw = arc
    r = math.hypot(x0 - cx, y0 - cy)
    a0 = math.atan2(y0 - cy, x0 - cx)
    a1 = math.atan2(y1 - cy, x1 - cx)
    sweep = (a0 - a1) if cw else (a1 - a0)
    while sweep <= 1e-12:
        sweep += 2 * math.pi
    if math.hypot(x1 - x0, y1 - y0) < 1e-9:
        sweep = 2 * math.pi
    # Chords of at most 0.05 rad: a small circle sampled at the step alone measures as its inscribed polygon (a
    # hexagon cuts 95.5 % of the circle's length).
    n = max(2, int(r * sweep / step), int(math.ceil(sweep / 0.05)))
    out = []
    for k in range(1, n + 1):
        a = a0 - sweep * k / n if cw else a0 + sweep * k / n
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def arc_dist(px, py, cx, cy, r, a0, sweep):
    """Distance from a point to an arc turning counter-clockwise by `sweep` from angle `a0`."""
    d = math.hypot(px - cx, py - cy)
    if sweep >= 2 * math.pi - 1e-12:
        return abs(d - r)
    a = (math.atan2(py - cy, px - cx) - a0) % (2 * math.pi)
    if a <= sweep:
        return abs(d - r)
    ends = [(cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a0 + sweep),
                                                          cy + r * math.sin(a0 + sweep))]
    return min(math.hypot(px - x, py - y) for x, y in ends)


def scale_prim(p, f):
    if p[0] == "line":
        return ("line", p[1] * f, p[2] * f, p[3] * f, p[4] * f)
    return ("arc", p[1] * f, p[2] * f, p[3] * f, p[4], p[5])


def prim_box(p):
    if p[0] == "line":
        return (min(p[1], p[3]), min(p[2], p[4]), max(p[1], p[3]), max(p[2], p[4]))
    return (p[1] - p[3], p[2] - p[3], p[1] + p[3], p[2] + p[3])


class Shape:
    """A loop or open cut of the meaning: exact pieces (lines and arcs) for distances, points for inside tests."""

    def __init__(self, pts, closed, prims=None):
        self.pts = pts
        self.closed = closed
        n = len(pts)
        self.segs = [(pts[k], pts[(k + 1) % n]) for k in range(n if closed else n - 1)]
        if prims is None:
            prims = [("line", a[0], a[1], b[0], b[1]) for a, b in self.segs]
        self.prims = [(tuple(p), prim_box(p)) for p in prims]
        boxes = [b for _, b in self.prims]
        self.box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                    max(b[3] for b in boxes))
        self.length = sum(math.hypot(p[3] - p[1], p[4] - p[2]) if p[0] == "line" else p[3] * p[5]
                          for p, _ in self.prims)

    def dist(self, x, y, limit):
        x0, y0, x1, y1 = self.box
        if x < x0 - limit or x > x1 + limit or y < y0 - limit or y > y1 + limit:
            return math.inf
        best = math.inf
        for p, b in self.prims:
            if x < b[0] - limit or x > b[2] + limit or y < b[1] - limit or y > b[3] + limit:
                continue
            d = seg_dist(x, y, p[1], p[2], p[3], p[4]) if p[0] == "line" else arc_dist(x, y, *p[1:])
            best = min(best, d)
        return best

    def contains(self, x, y):
        inside = False
        for (ax, ay), (bx, by) in self.segs:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return inside

    def area(self):
        return sum(a[0] * b[1] - b[0] * a[1] for a, b in self.segs) / 2


def signed_area(points):
    n = len(points)
    return sum(points[k][0] * points[(k + 1) % n][1] - points[(k + 1) % n][0] * points[k][1] for k in range(n)) / 2


def check_cut(program, meaning, path_removed=0, order_by_hand=0):
    """What is wrong with the cut of `program` against the drawing's meaning: a list of (truth, text)."""
    return [(t, d) for t, d, _ in check_cut_at(program, meaning, path_removed, order_by_hand)]


def check_cut_at(program, meaning, path_removed=0, order_by_hand=0):
    """The same as (truth, text, where), `where` the index of the loop of the meaning the fault is of (or None).
    `path_removed` is how many contours the program says it leaves out (their path taken away): that many may be
    uncut and no more (True: any); `order_by_hand` is how many times the user was told an outline is now cut
    before a contour inside it: that many such faults are the user's."""
    faults = []
    cuts, _marks = passes(program)
    loops = [Shape([tuple(p) for p in lp["pts"]], True, lp.get("prims")) for lp in meaning["loops"]]
    cut_roles = ("outline", "hole")
    opens = [Shape([tuple(p) for p in o], False) for o in meaning["opens"]]
    size = max([max(s.box[2] - s.box[0], s.box[3] - s.box[1]) for s in loops] + [1.0])
    # Programs print a thousandth of a millimetre (or of an inch, 0.0254 mm); a converted spline may leave its
    # curve by what its precision allows. An arc's centre and ends are each rounded to the printed step, so the arc
    # a controller cuts may leave the drawn one by up to about two steps along its middle.
    tol = max(0.02, 2.5 * printed_step(program))
    for s, lp in zip(loops, meaning["loops"]):
        s.tol = lp.get("tol", tol)
    needed = [k for k, lp in enumerate(meaning["loops"]) if lp["role"] in cut_roles]
    if not cuts:
        return [("closed contour not cut", "the program cuts nothing", None)] if needed and (
            path_removed is not True and path_removed < len(needed)) else []

    # how long each pass cuts along each loop, in which direction, with which compensation
    cover = [[0.0] * len(cuts) for _ in loops]
    on_drawing = 0
    along = [[[] for _ in cuts] for _ in loops]
    comps = [[{} for _ in cuts] for _ in loops]
    for p, moves in enumerate(cuts):
        labels = []
        for move in moves:
            step = max(0.01, min(0.5, size / 400))
            pts = sample_move(move, step)
            seg = math.hypot(move[2] - move[0], move[3] - move[1])
            for (x, y) in pts:
                best, where = math.inf, None
                for k, s in enumerate(loops):
                    dd = s.dist(x, y, s.tol)
                    if dd < s.tol and dd < best:
                        best, where = dd, k
                if where is None:
                    if any(o.dist(x, y, tol) < tol for o in opens) or (
                            move[5] == 40 and in_box(x, y, meaning["texts"])):
                        where = "open"
                labels.append((where, x, y, move[5]))
                on_drawing += where is not None
            del seg
        # lengths along loops
        for n in range(1, len(labels)):
            where, x, y, comp = labels[n]
            pw, px, py, _ = labels[n - 1]
            if isinstance(where, int) and where == pw:
                d = math.hypot(x - px, y - py)
                cover[where][p] += d
                along[where][p].append((x, y))
                comps[where][p][comp] = comps[where][p].get(comp, 0.0) + d
        # nothing cut where the drawing has nothing, but the lead-in and lead-out at the ends of a pass
        stray = [n for n, lab in enumerate(labels) if lab[0] is None]
        on = [n for n, lab in enumerate(labels) if lab[0] is not None]
        if not on:
            x, y = labels[0][1], labels[0][2]
            faults.append(("cut where the drawing has nothing",
                           "pass %d cuts %.3f,%.3f where model space has no geometry" % (p + 1, x, y), (x, y)))
            continue
        inner = [n for n in stray if on[0] < n < on[-1]]
        if len(inner) * max(0.01, min(0.5, size / 400)) > 4 * tol + 1.0:
            x, y = labels[inner[0]][1], labels[inner[0]][2]
            faults.append(("cut where the drawing has nothing",
                           "pass %d cuts through %.3f,%.3f off every contour" % (p + 1, x, y), (x, y)))
    # the size: a program at a tenth or 25.4 times the drawing's size lies off the drawing almost everywhere, and
    # on the drawing scaled by that factor about the origin
    total = sum(len(sample_move(m, max(0.01, min(0.5, size / 400)))) for c in cuts for m in c)
    if on_drawing < 0.5 * total:
        for factor in (0.1, 1 / 25.4, 10.0, 25.4, 0.01, 100.0):
            scaled = [Shape([(x * factor, y * factor) for x, y in s.pts], True,
                            [scale_prim(p, factor) for p, _ in s.prims]) for s in loops]
            samples = [pt for c in cuts for m in c for pt in sample_move(m, max(0.01, size * factor / 200))]
            hit = sum(1 for x, y in samples if any(t.dist(x, y, tol) < tol for t in scaled))
            if samples and hit > 0.8 * len(samples):
                return [("program not at the drawing's true size", "the cut lies on the drawing scaled by %g" %
                         factor, None)]
    # a circle too small to cut is never pierced
    for (tx, ty) in meaning.get("tiny", []):
        for p, moves in enumerate(cuts):
            if math.hypot(moves[0][0] - tx, moves[0][1] - ty) < 1.0 or any(
                    math.hypot(m[2] - tx, m[3] - ty) < 0.01 for m in moves):
                faults.append(("a circle too small to cut is cut", "pass %d cuts at the circle of a thousandth at "
                               "%.3f,%.3f" % (p + 1, tx, ty), (tx, ty)))
                break
    # open cuts are cut along their whole length, unless the program says it leaves contours out
    for o in opens:
        got = 0.0
        for moves in cuts:
            pts = [pt for m in moves for pt in sample_move(m, max(0.01, min(0.5, size / 400)))]
            got = max(got, sum(1 for x, y in pts if o.dist(x, y, tol) < tol) * max(0.01, min(0.5, size / 400)))
        if got < 0.5 * o.length and path_removed is not True and not path_removed:
            faults.append(("open contour not cut", "the open contour at %.3f,%.3f is not cut" % o.pts[0],
                           o.pts[0]))
    first_cut = {}
    uncut = []
    for k, s in enumerate(loops):
        role = meaning["loops"][k]["role"]
        at = "%s at %.3f,%.3f" % (role, s.pts[0][0], s.pts[0][1])
        full = [p for p in range(len(cuts)) if cover[k][p] >= 0.5 * s.length]
        if role not in cut_roles:
            # set to be engraved or marked: never cut through (a pierce, a lead and the kerf beside the line)
            for p in full:
                c = comps[k][p]
                if c.get(41, 0.0) + c.get(42, 0.0) > 0.5 * sum(c.values()):
                    faults.append(("contour set to %s cut through" % role, "%s (%s, drawn as %s): pass %d cuts it "
                                   "with compensation, as a contour cut out" % (
                                       at, meaning["loops"][k].get("kind", role), meaning["loops"][k].get("how", "?"),
                                       p + 1), k))
            continue
        if not full:
            most = max(cover[k]) if cuts else 0.0
            uncut.append(("closed contour not cut", "%s: not cut (%.0f%% at most)" % (at, 100 * most / s.length),
                          k))
            continue
        if len(full) > 1:
            faults.append(("closed contour cut twice", "%s: cut %d times (passes %s)" % (
                at, len(full), ",".join(str(p + 1) for p in full)), k))
        p = full[0]
        first_cut[k] = p
        # A cut a printed step inside a small loop all round (an arc's centre and ends each rounded) is shorter by
        # that step over the loop's mean radius, twice its area over its length.
        mean_radius = 2 * abs(s.area()) / s.length if s.length > 0 else 0.0
        rounded = max(0.0, 1.0 - printed_step(program) / mean_radius) if mean_radius > 0 else 1.0
        if cover[k][p] < 0.97 * rounded * s.length:
            faults.append(("closed contour cut partly", "%s: pass %d cuts %.1f%% of it" % (
                at, p + 1, 100 * cover[k][p] / s.length), k))
        c = comps[k][p]
        total = sum(c.values())
        if meaning["loops"][k].get("on_line"):
            pass  # asked for without leads: cut on its line, with or without compensation
        elif c.get(40, 0.0) > 0.05 * total:
            faults.append(("closed contour cut without compensation", "%s: pass %d cuts it with G40" % (at, p + 1),
                           k))
        elif len(along[k][p]) > 2:
            ccw = signed_area(along[k][p]) > 0
            left = c.get(41, 0.0) > c.get(42, 0.0)
            tool_inside = left == ccw
            if tool_inside != (role == "hole"):
                faults.append(("closed contour compensated to the wrong side", "%s: pass %d has the tool %s" % (
                    at, p + 1, "inside" if tool_inside else "outside"), k))
    if path_removed is not True and len(uncut) > path_removed:
        faults += uncut
    # every loop is cut before any loop that encloses it
    after = []
    for k, s in enumerate(loops):
        for o, t in enumerate(loops):
            if o == k or k not in first_cut or o not in first_cut or abs(t.area()) <= abs(s.area()):
                continue
            if t.contains(*s.pts[0]) and t.contains(*s.pts[len(s.pts) // 2]) and first_cut[k] > first_cut[o]:
                after.append(("contour cut after the contour around it",
                              "%s at %.3f,%.3f (pass %d) after %s at %.3f,%.3f (pass %d)" % (
                                  meaning["loops"][k]["role"], s.pts[0][0], s.pts[0][1], first_cut[k] + 1,
                                  meaning["loops"][o]["role"], t.pts[0][0], t.pts[0][1], first_cut[o] + 1), k))
    if order_by_hand is not True and len(after) > order_by_hand:
        faults += after
    return faults


def printed_step(program):
    """The last printed decimal of the program's coordinates, in millimetres (a thousandth of an inch in a G20
    program that prints three decimals is 0.0254 mm)."""
    decimals = [len(m.group(1)) for m in re.finditer(r"[XYIJ]-?\d*\.(\d+)", program)]
    scale = 25.4 if re.search(r"G20(?!\d)", program) else 1.0
    return scale * 10.0 ** -(max(decimals) if decimals else 3)


def in_box(x, y, boxes):
    return any(b[0] <= x <= b[2] and b[1] <= y <= b[3] for b in boxes)


def rs274(program_path, kerf_mm, folder, canonical=None):
    """LinuxCNC's interpreter on the program with the kerf as the tool's diameter: answers (ok, text); without
    rs274 (scripts/setup installs it) the program counts as read. With `canonical` (a list), its canonical output
    (the tool centre's moves, compensated as the controller compensates) is appended to it."""
    if shutil.which("rs274") is None:
        return True, "rs274 is not installed"
    table = os.path.join(folder, "roads_tool.tbl")
    with open(table, "w") as f:
        f.write("T1 P1 D%.6f ;kerf %g mm\n" % (kerf_mm / 25.4, kerf_mm))
    canon = os.path.join(folder, "roads_canonical.txt")
    env = dict(os.environ, HOME=folder)
    try:
        r = subprocess.run(["rs274", "-g", "-t", table, program_path, canon], capture_output=True, text=True,
                           env=env, timeout=60, cwd=folder)
    except subprocess.TimeoutExpired:
        return False, "rs274 did not finish in 60 s"
    text = (r.stdout + r.stderr).strip()
    bad = r.returncode != 0 or re.search(r"(?i)error|\bnot\b.*\bgreater\b|near line", text)
    if canonical is not None and not bad and os.path.exists(canon):
        with open(canon, errors="replace") as f:
            canonical.append(f.read())
    for name in (table, canon):
        try:
            os.remove(name)
        except OSError:
            pass
    return not bad, text


# ---------------------------------------------------------------------------------------------------------------
# The kerf the tool sweeps, against the parts' material (shapely, GEOS)

CANON_CALL = re.compile(r"([A-Z_]+)\(([^)]*)\)")


def canonical_paths(canon):
    """The tool centre's paths in rs274's canonical output, one list of points (mm) from each tool-on to its
    tool-off: the programmed path offset by half the kerf on the G41/G42 side, as the controller cuts it."""
    scale = 1.0
    x = y = 0.0
    on = False
    paths, current = [], None
    for line in canon.splitlines():
        m = CANON_CALL.search(line)
        if not m:
            continue
        name, args = m.group(1), m.group(2)
        if name == "USE_LENGTH_UNITS":
            scale = 25.4 if "INCHES" in args else (10.0 if "CM" in args else 1.0)
            continue
        if name.startswith("START_SPINDLE"):
            on = True
            current = [(x, y)]
            paths.append(current)
            continue
        if name == "STOP_SPINDLE_TURNING":
            on = False
            current = None
            continue
        if name not in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED", "ARC_FEED"):
            continue
        v = [float(a) for a in args.split(",")]
        if name == "ARC_FEED":
            ex, ey, cx, cy, rot = v[0] * scale, v[1] * scale, v[2] * scale, v[3] * scale, int(v[4])
            if on:
                r = math.hypot(x - cx, y - cy)
                a0 = math.atan2(y - cy, x - cx)
                a1 = math.atan2(ey - cy, ex - cx)
                if rot > 0:
                    sweep = (a1 - a0) % (2 * math.pi)
                    if sweep < 1e-12:
                        sweep = 2 * math.pi
                    sweep += 2 * math.pi * (rot - 1)
                else:
                    sweep = -((a0 - a1) % (2 * math.pi))
                    if sweep > -1e-12:
                        sweep = -2 * math.pi
                    sweep -= 2 * math.pi * (-rot - 1)
                step = 2 * math.acos(max(-1.0, 1 - 0.002 / r)) if r > 0.002 else math.pi / 4
                n = min(20000, max(2, int(math.ceil(abs(sweep) / max(step, 1e-4)))))
                current.extend((cx + r * math.cos(a0 + sweep * k / n), cy + r * math.sin(a0 + sweep * k / n))
                               for k in range(1, n + 1))
                current[-1] = (ex, ey)
            x, y = ex, ey
            continue
        nx, ny = v[0] * scale, v[1] * scale
        if name == "STRAIGHT_FEED" and on:
            current.append((nx, ny))
        elif name == "STRAIGHT_TRAVERSE" and on:
            # a rapid with the tool on starts another path where it ends
            current = [(nx, ny)]
            paths.append(current)
        x, y = nx, ny
    return [p for p in paths if p]


def prim_points(prims, sagitta=0.002):
    """The points of a loop's exact pieces, arcs split so that no chord leaves them by more than `sagitta`."""
    out = []
    for p in prims:
        if p[0] == "line":
            out.append((p[1], p[2]))
            continue
        _, cx, cy, r, a0, sweep = p
        step = 2 * math.acos(max(-1.0, 1 - sagitta / r)) if r > sagitta else math.pi / 4
        n = min(20000, max(2, int(math.ceil(abs(sweep) / max(step, 1e-4)))))
        out += [(cx + r * math.cos(a0 + sweep * k / n), cy + r * math.sin(a0 + sweep * k / n)) for k in range(n)]
    return out


def material(meaning):
    """The parts' material as a shapely geometry: every closed loop of the meaning taken even-odd (an outline less
    its holes, a part in a hole again material). Loops drawn to be engraved or cut on their line are no edge of the
    material."""
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
    parts = {}
    for lp in meaning["loops"]:
        if lp.get("role") not in ("outline", "hole"):
            continue
        pts = prim_points(lp["prims"]) if lp.get("prims") else [tuple(p) for p in lp["pts"]]
        if len(pts) < 3:
            continue
        poly = Polygon(pts).buffer(0)
        n = lp.get("part", 0)
        parts[n] = poly if n not in parts else parts[n].symmetric_difference(poly)
    # the parts of a sheet each their own material: a part over another is material however they lie
    return unary_union(list(parts.values())) if parts else None


def kerf_faults(canon, meaning, kerf, tol):
    """What of the kerf swept between each tool-on and tool-off lies in a part's material, deeper than `tol`: the
    pierce itself, or the kerf along the lead-in, the contour or the lead-out. A list of (truth, text, where), where
    the indexes of the loop the pass cuts and of the loop nearest the fault (one index when they are one)."""
    from shapely.geometry import LineString, Point
    mat = material(meaning)
    if mat is None or mat.is_empty:
        return []
    # where the drawing asks for a cut on the line (open cuts, loops without leads, engraving) the kerf straddles it
    spare = []
    for o in meaning.get("opens", []):
        spare.append(LineString(o).buffer(kerf / 2 + tol))
    for lp in meaning["loops"]:
        if lp.get("on_line") or lp.get("role") not in ("outline", "hole"):
            pts = prim_points(lp["prims"]) if lp.get("prims") else [tuple(p) for p in lp["pts"]]
            spare.append(LineString(pts + pts[:1]).buffer(kerf / 2 + tol))
    for b in meaning.get("texts", []):
        from shapely.geometry import box
        spare.append(box(*b))
    for s in spare:
        mat = mat.difference(s)
    inner = mat.buffer(-tol)
    if inner.is_empty:
        return []
    loops = [Shape([tuple(p) for p in lp["pts"]], True, lp.get("prims")) for lp in meaning["loops"]]

    def near(x, y):
        best, at, which = math.inf, "the part", None
        for k, (s, lp) in enumerate(zip(loops, meaning["loops"])):
            d = s.dist(x, y, math.inf)
            if d < best:
                best, at, which = d, "%s at %.3f,%.3f" % (lp["role"], s.pts[0][0], s.pts[0][1]), k
                if lp["role"] not in ("outline", "hole"):
                    at += " (%s, drawn as %s)" % (lp.get("kind", lp["role"]), lp.get("how", "?"))
        return at, which

    def traced(pts):
        """The loop a pass cuts (the tool centre half a kerf off its edge along most of the pass), as near()
        answers it; the loop nearest `pts[0]` when the pass traces none. A pierce or lead in the part is the fault
        of the contour its pass cuts, not of the part it lies in."""
        sample = pts[::max(1, len(pts) // 400)]
        best, which = 0, None
        for k, s in enumerate(loops):
            n = sum(1 for x, y in sample if abs(s.dist(x, y, kerf / 2 + tol + 0.01) - kerf / 2) <= tol + 0.01)
            if n > best:
                best, which = n, k
        if which is None or best < 0.3 * len(sample):
            return near(*pts[0])
        lp, s = meaning["loops"][which], loops[which]
        at = "%s at %.3f,%.3f" % (lp["role"], s.pts[0][0], s.pts[0][1])
        if lp["role"] not in ("outline", "hole"):
            at += " (%s, drawn as %s)" % (lp.get("kind", lp["role"]), lp.get("how", "?"))
        return at, which

    faults = []
    boundary = mat.boundary
    for p, pts in enumerate(paths_or(canon)):
        px, py = pts[0]
        if inner.contains(Point(px, py)):
            at, which = traced(pts)
            which = [k for k in dict.fromkeys([which, near(px, py)[1]]) if k is not None]
            faults.append(("pierce in the part", "pass %d pierces at %.3f,%.3f, %.3f mm inside the material (%s)" % (
                p + 1, px, py, boundary.distance(Point(px, py)), at), which))
            continue
        if len(pts) < 2:
            continue
        line = LineString(pts)
        swept = line.buffer(kerf / 2) if kerf > 0 else line
        bad = swept.intersection(inner)
        if bad.is_empty or (bad.area if kerf > 0 else bad.length) < 1e-6:
            continue
        deep = max((boundary.distance(Point(q)) for q in pts if mat.contains(Point(q))), default=0.0)
        q = bad.representative_point()
        at, which = traced(pts)
        which = [k for k in dict.fromkeys([which, near(q.x, q.y)[1]]) if k is not None]
        faults.append(("kerf swept into the part", "pass %d: the kerf enters the material at %.3f,%.3f, the tool "
                       "centre %.3f mm inside it (%s)" % (p + 1, q.x, q.y, deep, at), which))
    return faults


def paths_or(canon):
    return canonical_paths(canon) if isinstance(canon, str) else canon
