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
    def __init__(self, name, segments):
        self.name = name
        self.segs = segments
        xs = [c for s in segments for c in (s[0], s[2])] or [0.0]
        ys = [c for s in segments for c in (s[1], s[3])] or [0.0]
        self.box = (min(xs), min(ys), max(xs), max(ys))
        self.loops = loops_of(segments)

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
    for e in doc.modelspace():
        if e.dxftype() != "INSERT":
            continue
        name = e.dxf.name
        segs = []
        for v in e.virtual_entities():
            if v.dxftype() == "INSERT":
                for w in v.virtual_entities():
                    segs += entity_segments(w)
            else:
                segs += entity_segments(v)
        shape = Shape(name, segs)
        if name.lower().startswith(("stosk", "stock")):
            stock = shape
        elif name.lower().startswith("clamp"):
            parts.append(shape)
        else:
            counts[name] += 1
            parts.append(shape)
    return stock, parts, counts


def sheet_faults(path):
    """What is wrong with the saved sheet: parts overlapping, parts off the stock."""
    stock, parts, _ = read_sheet(path)
    faults = []
    for i, a in enumerate(parts):
        if not a.segs:
            continue
        if stock is not None:
            if edges_meet(a, stock) or not all(stock.inside(s[0], s[1]) for s in a.segs[::7]):
                faults.append("%s #%d leaves the stock" % (a.name, i))
        for j in range(i + 1, len(parts)):
            b = parts[j]
            if not b.segs or not boxes_meet(a.box, b.box):
                continue
            if edges_meet(a, b) or any(b.inside(s[0], s[1]) for s in a.segs[::5]) or \
                    any(a.inside(s[0], s[1]) for s in b.segs[::5]):
                faults.append("%s #%d overlaps %s #%d" % (a.name, i, b.name, j))
    return faults
