"""A nested sheet as ezdxf reads it: every part reference of model space as closed loops in world coordinates, and
what is wrong with the sheet (parts over parts, parts off the stock). Shares nothing with the nesting module."""

import math
from collections import Counter

import ezdxf

SAGITTA = 0.01


def arc_points(cx, cy, r, a0, sweep):
    step = 2 * math.acos(max(-1.0, 1 - SAGITTA / r)) if r > SAGITTA else abs(sweep)
    n = max(1, int(math.ceil(abs(sweep) / max(step, 1e-3))))
    n = min(n, 720)
    return [(cx + r * math.cos(a0 + sweep * k / n), cy + r * math.sin(a0 + sweep * k / n)) for k in range(n + 1)]


def entity_segments(e):
    """Segments (x1, y1, x2, y2) of an entity in world coordinates (ezdxf applies the extrusion)."""
    t = e.dxftype()
    out = []

    def chain(pts):
        for k in range(1, len(pts)):
            out.append((pts[k - 1][0], pts[k - 1][1], pts[k][0], pts[k][1]))

    if t == "LINE":
        s, f = e.dxf.start, e.dxf.end
        out.append((s.x, s.y, f.x, f.y))
    elif t in ("CIRCLE", "ARC", "LWPOLYLINE", "POLYLINE", "ELLIPSE", "SPLINE"):
        from ezdxf import path
        p = path.make_path(e)
        pts = [(v.x, v.y) for v in p.flattening(SAGITTA)]
        if t == "CIRCLE" and pts:
            pts.append(pts[0])
        chain(pts)
    return out


def loops_of(segments):
    """Segments chained into loops by their ends (ends within 1e-6 are one point)."""
    key = lambda x, y: (round(x, 5), round(y, 5))
    parent = list(range(len(segments)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    ends = {}
    for i, s in enumerate(segments):
        for k in (key(s[0], s[1]), key(s[2], s[3])):
            if k in ends:
                parent[root(i)] = root(ends[k])
            else:
                ends[k] = i
    groups = {}
    for i, s in enumerate(segments):
        groups.setdefault(root(i), []).append(s)
    return list(groups.values())


class Shape:
    def __init__(self, name, segments, at=(0.0, 0.0)):
        self.name = name
        self.at = at
        self.segs = segments
        xs = [c for s in segments for c in (s[0], s[2])] or [0.0]
        ys = [c for s in segments for c in (s[1], s[3])] or [0.0]
        self.box = (min(xs), min(ys), max(xs), max(ys))
        self.loops = loops_of(segments)

    def box_area(self):
        return (self.box[2] - self.box[0]) * (self.box[3] - self.box[1])

    def inside(self, x, y):
        """Even-odd over every loop: in the material (holes are no material)."""
        c = False
        for (ax, ay, bx, by) in self.segs:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                c = not c
        return c


def cross(ax, ay, bx, by, cx, cy):
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)


def meet(s, t, eps=1e-7):
    d1 = cross(t[0], t[1], t[2], t[3], s[0], s[1])
    d2 = cross(t[0], t[1], t[2], t[3], s[2], s[3])
    d3 = cross(s[0], s[1], s[2], s[3], t[0], t[1])
    d4 = cross(s[0], s[1], s[2], s[3], t[2], t[3])
    return ((d1 > eps and d2 < -eps) or (d1 < -eps and d2 > eps)) and ((d3 > eps and d4 < -eps) or
                                                                       (d3 < -eps and d4 > eps))


def boxes_meet(a, b, m=0.0):
    return not (a[2] < b[0] - m or b[2] < a[0] - m or a[3] < b[1] - m or b[3] < a[1] - m)


def edges_meet(a, b):
    if not boxes_meet(a.box, b.box, 1e-6):
        return False
    bs = [t for t in b.segs if boxes_meet(a.box, (min(t[0], t[2]), min(t[1], t[3]), max(t[0], t[2]), max(t[1], t[3])))]
    for s in a.segs:
        sb = (min(s[0], s[2]), min(s[1], s[3]), max(s[0], s[2]), max(s[1], s[3]))
        if not boxes_meet(sb, b.box):
            continue
        for t in bs:
            if boxes_meet(sb, (min(t[0], t[2]), min(t[1], t[3]), max(t[0], t[2]), max(t[1], t[3]))) and meet(s, t):
                return True
    return False


def read_sheet(path):
    """(stock, parts, counts): the stock shape (the reference whose block begins with "Stosk" or "Stock"),
    the part shapes, and how many references each block has in model space."""
    doc = ezdxf.readfile(path)
    stock, parts, counts = None, [], Counter()
    loose = []
    for e in doc.modelspace():
        if e.dxftype() != "INSERT":
            # what an EXPLODE of a part reference left: its entities are still material on the sheet
            if not e.dxf.layer.upper().startswith("NC_"):
                loose += entity_segments(e)
            continue
        name = e.dxf.name
        if name.upper().startswith("DOROZ"):
            continue  # a cutting path group
        segs = []
        for v in e.virtual_entities():
            if v.dxftype() == "INSERT":
                for w in v.virtual_entities():
                    segs += entity_segments(w)
            else:
                segs += entity_segments(v)
        shape = Shape(name, segs, (e.dxf.insert.x, e.dxf.insert.y))
        if name.lower().startswith(("stosk", "stock")):
            stock = shape
        elif name.lower().startswith("clamp"):
            parts.append(shape)
        else:
            counts[name] += 1
            parts.append(shape)
    # the loops an EXPLODE left, each hole with the loop around it (one exploded part, material even-odd)
    roots = []
    groups = [g for g in loops_of(loose) if len(g) > 2]
    groups.sort(key=lambda g: -Shape("", g).box_area())
    for group in groups:
        inner = Shape("", group)
        home = next((r for r in roots if boxes_meet(r.box, inner.box) and r.box[0] <= inner.box[0] and
                     r.box[2] >= inner.box[2] and r.inside(group[0][0], group[0][1])), None)
        if home is None:
            roots.append(Shape("exploded", group, (inner.box[0], inner.box[1])))
        else:
            home.segs = home.segs + group
            home.loops.append(group)
    parts += [r for r in roots if r.box[2] - r.box[0] > 1e-3]
    return stock, parts, counts


def sheet_faults(path):
    """What is wrong with the saved sheet: parts overlapping, parts off the stock."""
    return [f[0] for f in sheet_faults_of(path)]


def sheet_faults_of(path):
    """The same as (text, part, other part or None)."""
    stock, parts, _ = read_sheet(path)
    faults = []
    for i, a in enumerate(parts):
        if not a.segs:
            continue
        if stock is not None:
            if edges_meet(a, stock) or not all(stock.inside(s[0], s[1]) for s in a.segs[::7]):
                faults.append(("%s #%d at (%.2f, %.2f) leaves the stock" % (a.name, i, a.at[0], a.at[1]), a, None))
        for j in range(i + 1, len(parts)):
            b = parts[j]
            if not b.segs or not boxes_meet(a.box, b.box):
                continue
            if edges_meet(a, b) or any(b.inside(s[0], s[1]) for s in a.segs[::5]) or \
                    any(a.inside(s[0], s[1]) for s in b.segs[::5]):
                faults.append(("%s #%d at (%.2f, %.2f) overlaps %s #%d at (%.2f, %.2f)" % (
                    a.name, i, a.at[0], a.at[1], b.name, j, b.at[0], b.at[1]), a, b))
    return faults


def sheet_meaning(path, scale=1.0):
    """What a cut of the sheet must make, as ncread's meaning: every part's loops in world millimetres, its largest
    loop its outline and the loops inside it its holes; each part's material its own (parts over parts stay
    parts). Clamps are not cut."""
    stock, parts, _ = read_sheet(path)
    loops = []
    for n, shape in enumerate(parts):
        if shape.name.lower().startswith("clamp"):
            continue
        polys = []
        for group in shape.loops:
            pts = [(x * scale, y * scale) for x, y in chain_points(group)]
            if len(pts) >= 3:
                polys.append(pts)
        if not polys:
            continue
        polys.sort(key=lambda p: -abs(area(p)))
        outer = polys[0]
        for k, pts in enumerate(polys):
            role = "outline" if k == 0 or not inside_pts(outer, pts[0]) else "hole"
            loops.append({"role": role, "pts": pts, "depth": 0 if role == "outline" else 1, "part": n})
    return {"units": "mm", "loops": loops, "opens": [], "texts": [], "forbidden": [], "tiny": []}


def chain_points(group):
    """The points of a loop of segments in their order along it."""
    nexts = {}
    for s in group:
        nexts.setdefault((round(s[0], 5), round(s[1], 5)), []).append((s[2], s[3]))
        nexts.setdefault((round(s[2], 5), round(s[3], 5)), []).append((s[0], s[1]))
    start = (group[0][0], group[0][1])
    pts, prev, cur = [start], None, start
    for _ in range(len(group) + 1):
        options = nexts.get((round(cur[0], 5), round(cur[1], 5)), [])
        step = next((o for o in options if prev is None or (round(o[0], 5), round(o[1], 5)) !=
                     (round(prev[0], 5), round(prev[1], 5))), None)
        if step is None or (round(step[0], 5), round(step[1], 5)) == (round(start[0], 5), round(start[1], 5)):
            break
        pts.append(step)
        prev, cur = cur, step
    return pts


def area(pts):
    n = len(pts)
    return sum(pts[k][0] * pts[(k + 1) % n][1] - pts[(k + 1) % n][0] * pts[k][1] for k in range(n)) / 2


def inside_pts(pts, p):
    c = False
    x, y = p
    n = len(pts)
    for k in range(n):
        (ax, ay), (bx, by) = pts[k], pts[(k + 1) % n]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            c = not c
    return c
