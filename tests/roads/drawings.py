"""Part drawings of every habit, made from a seed, with what each drawing means.

A drawing is written with ezdxf the way other CAD programs and exporters write them (mirrored entities stored in
object coordinates, holes drawn twice, blocks, splines, paper-space title blocks, every length unit); beside it the
generator keeps its meaning in millimetres and world coordinates: the closed loops a shop cuts (outlines and holes,
each once, however often it is drawn), the open cuts, the boxes of engraved texts, and the places where the drawing
holds something that must never be cut (paper space). The truths of the walker compare programs and sheets with
this meaning, never with what the code under test made of the drawing.
"""

import math
import random

import ezdxf
from ezdxf.math import OCS

# $INSUNITS and millimetres per drawing unit. A drawing without units is taken as millimetres.
UNITS = {"mm": (4, 1.0), "unitless": (0, 1.0), "inch": (1, 25.4), "cm": (5, 10.0)}


def circle_points(cx, cy, r, n=72):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def slot_points(cx, cy, length, r, n=18):
    """A slot of straight sides `length` apart from centre to centre, along x."""
    pts = []
    for i in range(n + 1):
        a = -math.pi / 2 + math.pi * i / n
        pts.append((cx + length / 2 + r * math.cos(a), cy + r * math.sin(a)))
    for i in range(n + 1):
        a = math.pi / 2 + math.pi * i / n
        pts.append((cx - length / 2 + r * math.cos(a), cy + r * math.sin(a)))
    return pts



def repaired(pts, min_size, min_height):
    """A closed polyline's vertices (x, y, bulge) as contour creation's repair leaves them: an arc shorter than
    `min_size` is removed (its neighbours meet), and a run of such arcs while their lengths sum within it; an arc
    whose height value |bulge| * radius / 2 is at most `min_height` becomes straight."""
    pts = list(pts)
    i, acc = 0, 0.0
    while i < len(pts):
        x, y, b = pts[i]
        if b == 0:
            i += 1
            continue
        qx, qy = pts[(i + 1) % len(pts)][:2]
        theta = 4 * math.atan(abs(b))
        r = math.hypot(qx - x, qy - y) / (2 * math.sin(theta / 2))
        length = theta * r
        if acc <= 0 and length < min_size:
            del pts[i]
            if i < len(pts):
                acc += length
            continue
        if acc <= 0:
            if abs(b) * r / 2 <= min_height:
                pts[i] = (x, y, 0)
        elif length + acc <= min_size:
            del pts[i]
            acc += length
            continue
        else:
            acc = 0.0
        i += 1
    return pts


def bulge_prims(pts):
    """The pieces of a closed polyline of vertices (x, y, bulge): lines and counter-clockwise arcs as Part.loop
    takes them."""
    prims = []
    for k, (x, y, b) in enumerate(pts):
        qx, qy = pts[(k + 1) % len(pts)][:2]
        if b == 0:
            prims.append(("line", x, y, qx, qy))
            continue
        dx, dy = qx - x, qy - y
        f = (1 - b * b) / (4 * b)
        cx, cy = (x + qx) / 2 - f * dy, (y + qy) / 2 + f * dx
        sx, sy = (x, y) if b > 0 else (qx, qy)
        prims.append(("arc", cx, cy, math.hypot(sx - cx, sy - cy), math.atan2(sy - cy, sx - cx),
                      4 * math.atan(abs(b))))
    return prims

class Part:
    """One drawing being made: ezdxf document plus its meaning (in mm, world coordinates)."""

    def __init__(self, rng, units="mm", origin=(0.0, 0.0)):
        self.rng = rng
        self.units = units
        self.code, self.f = UNITS[units]
        self.doc = ezdxf.new("R2000")
        self.doc.header["$INSUNITS"] = self.code
        self.msp = self.doc.modelspace()
        self.ox, self.oy = origin
        self.loops = []      # {"role": "outline"|"hole", "pts": [(x, y)], "depth": int}
        self.opens = []      # open cuts: [(x, y), ...]
        self.texts = []      # boxes (x0, y0, x1, y1) where engraving may be cut
        self.forbidden = []  # points (x, y) where nothing is in model space (paper space shows something there)
        self.habits = []     # what the drawing does, for the report
        self.small_holes = 0
        self.simple = False
        self.tiny = []       # circles too small to cut (their centres, world mm)
        self.extra = random.Random(0)  # the ways drawn later, from a sequence of their own (make_part sets it)

    # Drawing coordinates from a point in mm relative to the part's origin.
    def d(self, x, y):
        return ((self.ox + x) / self.f, (self.oy + y) / self.f)

    def w(self, x, y):
        return (self.ox + x, self.oy + y)

    def s(self, v):
        return v / self.f

    def loop(self, role, pts, depth, prims=None):
        """A closed loop of the meaning: its points (for inside tests) and its exact pieces, lines
        ("line", x0, y0, x1, y1) and arcs ("arc", cx, cy, r, start angle, sweep counter-clockwise), relative to the
        part's origin; kept in world coordinates."""
        if prims is None:
            prims = [("line", *pts[k], *pts[(k + 1) % len(pts)]) for k in range(len(pts))]
        world = []
        for p in prims:
            if p[0] == "line":
                world.append(("line", *self.w(p[1], p[2]), *self.w(p[3], p[4])))
            else:
                world.append(("arc", *self.w(p[1], p[2]), p[3], p[4], p[5]))
        self.loops.append({"role": role, "pts": [self.w(x, y) for x, y in pts], "depth": depth, "prims": world})

    def habit(self, name):
        if name not in self.habits:
            self.habits.append(name)

    # ---- outlines -------------------------------------------------------------------------------------------

    def rect_outline(self, x0, y0, w, h, depth=0, rounded=False):
        corners = [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)]
        style = self.rng.choice(["lwpoly", "lwpoly", "lines", "polyline2d"]) if not rounded else "lwpoly"
        if rounded:
            r = min(w, h) * 0.15
            # rounded corners as bulges of a quarter turn
            b = math.tan(math.pi / 8)
            pts = [(x0 + r, y0, 0), (x0 + w - r, y0, b), (x0 + w, y0 + r, 0), (x0 + w, y0 + h - r, b),
                   (x0 + w - r, y0 + h, 0), (x0 + r, y0 + h, b), (x0, y0 + h - r, 0), (x0, y0 + r, b)]
            self.msp.add_lwpolyline([(*self.d(x, y), 0, 0, bb) for x, y, bb in pts], format="xyseb", close=True)
            ref = []
            for (cx, cy, a0) in [(x0 + w - r, y0 + r, -90), (x0 + w - r, y0 + h - r, 0), (x0 + r, y0 + h - r, 90),
                                 (x0 + r, y0 + r, 180)]:
                for i in range(10):
                    a = math.radians(a0 + 9 * i)
                    ref.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            # contour creation repairs the polyline with the default settings (in millimetres): corners this
            # small are straightened or removed, and the outline is cut as what is left
            prims = bulge_prims(repaired(pts, 0.1, 0.05))
            self.loop("outline", ref, depth, prims)
            self.habit("bulged outline")
            return
        if style == "lwpoly":
            self.msp.add_lwpolyline([self.d(x, y) for x, y in corners], close=True)
        elif style == "polyline2d":
            self.msp.add_polyline2d([self.d(x, y) for x, y in corners], close=True)
            self.habit("old-style polyline")
        else:
            for i in range(4):
                self.msp.add_line(self.d(*corners[i]), self.d(*corners[(i + 1) % 4]))
            self.habit("outline of lines")
        self.loop("outline", corners, depth)

    def poly_outline(self, pts, depth=0):
        self.msp.add_lwpolyline([self.d(x, y) for x, y in pts], close=True)
        self.loop("outline", pts, depth)

    def circle_outline(self, cx, cy, r, depth=0):
        self.msp.add_circle(self.d(cx, cy), self.s(r))
        self.loop("outline", circle_points(cx, cy, r), depth, [("arc", cx, cy, r, 0.0, 2 * math.pi)])

    # ---- holes ----------------------------------------------------------------------------------------------

    def hole(self, cx, cy, r, depth=1):
        """A round hole in one of the ways writers draw it (with `simple`, the ways every module reads today)."""
        rng = self.rng
        if self.simple:
            kind = rng.choice(["circle", "circle", "mirrored circle", "arcs", "polyline circle"])
        else:
            kind = rng.choice(["circle", "circle", "mirrored circle", "mirrored arcs", "arcs", "block", "twice",
                               "polyline circle", "nearly closed", "exporter point", "spline", "ellipse",
                               "mirrored polyline", "near-plan arcs", "minsert", "tiny circle beside",
                               "few vertices", "oval ellipse"])
        if not self.simple and self.extra.random() < 0.06:
            # drawn later than the other ways, from a sequence of its own: a block holding a reference to a block
            # of the circle (nested), the outer reference mirrored now and then
            kind = "nested block"
        (dx, dy), dr = self.d(cx, cy), self.s(r)
        ref = circle_points(cx, cy, r)
        prims = [("arc", cx, cy, r, 0.0, 2 * math.pi)]
        on_line = False
        if kind == "circle":
            self.msp.add_circle((dx, dy), dr)
        elif kind == "mirrored circle":
            self.msp.add_circle((-dx, dy), dr, dxfattribs={"extrusion": (0, 0, -1)})
        elif kind in ("mirrored arcs", "arcs"):
            mirrored = kind == "mirrored arcs"
            split = rng.uniform(30, 330)
            for s, e in ((0, split), (split, 360)):
                if mirrored:
                    # In object coordinates of extrusion (0,0,-1) x is negated and angles turn the other way: the
                    # world arc from s to e is the object arc from 180-e to 180-s.
                    self.msp.add_arc((-dx, dy), dr, 180 - e, 180 - s, dxfattribs={"extrusion": (0, 0, -1)})
                else:
                    self.msp.add_arc((dx, dy), dr, s, e)
        elif kind == "mirrored polyline":
            # two half circles as bulges, stored in object coordinates of extrusion (0,0,-1)
            p = self.msp.add_lwpolyline([(-(dx - dr), dy, 0, 0, 1.0), (-(dx + dr), dy, 0, 0, 1.0)],
                                        format="xyseb", close=True, dxfattribs={"extrusion": (0, 0, -1)})
            assert p
        elif kind == "block":
            name = "HOLE_%d" % len(self.doc.blocks)
            blk = self.doc.blocks.new(name=name)
            scale = rng.choice([1.0, 2.0, 0.5])
            blk.add_circle((0, 0), dr / scale)
            sx = rng.choice([1, -1]) * scale
            sz = rng.choice([scale, 1.0, scale])
            self.msp.add_blockref(name, (dx, dy), dxfattribs={"xscale": sx, "yscale": scale, "zscale": sz})
            self.habit("block scale %g,%g,%g" % (sx, scale, sz))
        elif kind == "nested block":
            inner = "HOLE_%d" % len(self.doc.blocks)
            self.doc.blocks.new(name=inner).add_circle((0, 0), dr / 2)
            outer = "NEST_%d" % len(self.doc.blocks)
            # the inner reference off the outer block's origin, scaled by 2 back to the hole's radius
            self.doc.blocks.new(name=outer).add_blockref(inner, (dr, 0), dxfattribs={"xscale": 2, "yscale": 2,
                                                                                     "zscale": 2})
            sx = self.extra.choice([1, -1])
            # world centre = insert + (sx * dr, 0): the insert placed so the circle lies on the hole
            self.msp.add_blockref(outer, (dx - sx * dr, dy), dxfattribs={"xscale": sx})
            self.habit("nested block%s" % (" mirrored" if sx < 0 else ""))
        elif kind == "twice":
            how = rng.choice(["exact", "microns", "layer", "polyline", "three"])
            self.msp.add_circle((dx, dy), dr)
            if how == "exact":
                self.msp.add_circle((dx, dy), dr)
            elif how == "microns":
                # on one centre (circles a few microns apart in radius do not cross)
                self.msp.add_circle((dx, dy), dr + self.s(rng.choice([0.0005, 0.002, 0.004])))
            elif how == "layer":
                layer = rng.choice(["NoLeadIn", "CutT2Line", "0"])
                self.msp.add_circle((dx, dy), dr, dxfattribs={"layer": layer})
                # a copy on NoLeadIn asks for the hole without leads: cut on its line, without compensation
                on_line = layer == "NoLeadIn"
            elif how == "polyline":
                self.msp.add_lwpolyline([self.d(x, y) for x, y in circle_points(cx, cy, r, 64)], close=True)
            else:
                self.msp.add_circle((dx, dy), dr)
                self.msp.add_circle((dx, dy), dr + self.s(0.001))
            kind = "hole drawn twice (%s)" % how
        elif kind == "polyline circle":
            self.msp.add_lwpolyline([self.d(x, y) for x, y in circle_points(cx, cy, r, 64)], close=True)
            ref = circle_points(cx, cy, r, 64)
            prims = None
        elif kind == "nearly closed":
            gap = rng.choice([0.0005, 0.001, 0.005])
            sweep = 360 - math.degrees(gap / r)
            self.msp.add_arc((dx, dy), dr, 0, sweep)
        elif kind == "exporter point":
            self.msp.add_circle((dx, dy), dr)
            self.msp.add_lwpolyline([self.d(cx + r, cy)], close=True)
        elif kind == "spline":
            pts = circle_points(cx, cy, r, 8)
            how = rng.choice(["fit", "periodic"])
            if how == "fit":
                self.msp.add_spline([self.d(x, y) for x, y in pts + [pts[0]]])
            else:
                from ezdxf.math import closed_uniform_bspline
                sp = self.msp.add_spline()
                sp.apply_construction_tool(closed_uniform_bspline([self.d(x, y) for x, y in pts], order=4))
                sp.closed = True
                # a closed periodic spline's curve lies inside its control polygon: take the curve as ezdxf's
                # own construction tool gives it (code that is not the code under test)
                ref = [(p.x * self.f, p.y * self.f) for p in sp.construction_tool().approximate(240)]
                self.loop("hole", [(x - self.ox, y - self.oy) for x, y in ref], depth)
                self.loops[-1]["tol"] = max(0.05, 0.01 * r)
                self.loops[-1]["spline"] = (r, len(pts))
                self.habit("spline hole (periodic)")
                return
            kind = "spline hole (%s)" % how
        elif kind == "ellipse":
            self.msp.add_ellipse((dx, dy, 0), major_axis=(dr, 0, 0), ratio=1.0)
        elif kind == "near-plan arcs":
            # two arcs whose normal is float noise off the plan normal (or tilted by a hundredth), stored in object
            # coordinates of that normal as CAD programs write them; seen from above they are the hole
            normal = rng.choice([(1e-9, 0, -1), (0, 1e-6, -1), (0.01, 0, -0.99995), (1e-9, 0, 1), (0, 1e-6, 1)])
            ocs = OCS(normal)
            centre = ocs.from_wcs((dx, dy, 0))
            split = rng.uniform(30, 330)
            for s, e in ((0, split), (split, 360)):
                angles = []
                for a in (s, e):
                    p = ocs.from_wcs((dx + dr * math.cos(math.radians(a)), dy + dr * math.sin(math.radians(a)), 0))
                    angles.append(math.degrees(math.atan2(p[1] - centre[1], p[0] - centre[0])))
                a0, a1 = angles if normal[2] > 0 else angles[::-1]
                self.msp.add_arc(centre, dr, a0, a1, dxfattribs={"extrusion": normal})
            self.habit("near-plan normal %g,%g,%g" % normal)
        elif kind == "minsert":
            # a block of one small circle inserted as rows and columns (MINSERT): every cell a hole
            name = "GRID_%d" % len(self.doc.blocks)
            blk = self.doc.blocks.new(name=name)
            q = r / 3
            blk.add_circle((0, 0), self.s(q))
            self.msp.add_blockref(name, self.d(cx - r / 2, cy - r / 2), dxfattribs={
                "row_count": 2, "column_count": 2, "row_spacing": self.s(r), "column_spacing": self.s(r)})
            self.habit("minsert")
            for i in range(2):
                for j in range(2):
                    hx, hy = cx - r / 2 + r * i, cy - r / 2 + r * j
                    self.loop("hole", circle_points(hx, hy, q), depth, [("arc", hx, hy, q, 0.0, 2 * math.pi)])
                    self.loops[-1]["how"] = kind
            return
        elif kind == "few vertices":
            # a small hole as an exporter writes it: a polygon of 3 to 8 vertices
            n = rng.randint(3, 8)
            ref = circle_points(cx, cy, r, n)
            self.msp.add_lwpolyline([self.d(x, y) for x, y in ref], close=True)
            prims = None
            kind = "few vertices (%d)" % n
        elif kind == "oval ellipse":
            ratio = rng.uniform(0.4, 0.9)
            self.msp.add_ellipse((dx, dy, 0), major_axis=(dr, 0, 0), ratio=ratio)
            ref = [(cx + r * math.cos(2 * math.pi * i / 480), cy + ratio * r * math.sin(2 * math.pi * i / 480))
                   for i in range(480)]
            prims = None
        elif kind == "tiny circle beside":
            # a hole and, beside it in the material, a circle of a thousandth or less (an exporter's dot): too
            # small to cut, never pierced
            self.msp.add_circle((dx, dy), dr)
            tiny = rng.choice([1e-3, 5e-4, 1e-6])
            tx, ty = cx + r * 1.5, cy
            self.msp.add_circle(self.d(tx, ty), self.s(tiny))
            self.tiny.append(self.w(tx, ty))
            self.habit("tiny circle")
        self.habit(kind)
        self.loop("hole", ref, depth, prims)
        self.loops[-1]["how"] = kind
        if on_line:
            self.loops[-1]["on_line"] = True
        if kind.startswith("spline"):
            # a cubic through eight points of a circle leaves the circle by a little between them
            self.loops[-1]["tol"] = max(0.05, 0.01 * r)
            self.loops[-1]["spline"] = (r, 8)
        elif kind == "hole drawn twice (polyline)":
            # the copy of 64 sides is drawn too: a cut along it lies on the drawing, its sides a sagitta inside
            self.loops[-1]["tol"] = max(0.05, 1.5 * r * (1 - math.cos(math.pi / 64)))
        if r < 1.01:
            self.small_holes += 1
            self.habit("small holes")

    def slot(self, cx, cy, length, r, depth=1):
        p0, p1 = self.d(cx - length / 2, cy - r), self.d(cx + length / 2, cy - r)
        p2, p3 = self.d(cx + length / 2, cy + r), self.d(cx - length / 2, cy + r)
        if self.rng.random() < 0.25 and length > 2.5 * r:
            # ends that bulge into the slot (concave)
            self.msp.add_lwpolyline([(*p0, 0, 0, 0), (*p1, 0, 0, -1), (*p2, 0, 0, 0), (*p3, 0, 0, -1)],
                                    format="xyseb", close=True)
            self.habit("slot with concave ends")
            pts = []
            for i in range(19):
                a = 3 * math.pi / 2 - math.pi * i / 18
                pts.append((cx + length / 2 + r * math.cos(a), cy + r * math.sin(a)))
            for i in range(19):
                a = math.pi / 2 - math.pi * i / 18
                pts.append((cx - length / 2 + r * math.cos(a), cy + r * math.sin(a)))
            self.loop("hole", pts, depth, [
                ("arc", cx + length / 2, cy, r, math.pi / 2, math.pi),
                ("line", cx + length / 2, cy + r, cx - length / 2, cy + r),
                ("arc", cx - length / 2, cy, r, -math.pi / 2, math.pi),
                ("line", cx - length / 2, cy - r, cx + length / 2, cy - r)])
            self.loops[-1]["how"] = "concave slot"
            return
        if self.rng.random() < 0.5:
            self.msp.add_lwpolyline([(*p0, 0, 0, 0), (*p1, 0, 0, 1), (*p2, 0, 0, 0), (*p3, 0, 0, 1)],
                                    format="xyseb", close=True)
        else:
            self.msp.add_polyline2d([(*p0, 0, 0, 0), (*p1, 0, 0, 1), (*p2, 0, 0, 0), (*p3, 0, 0, 1)],
                                    format="xyseb", close=True)
        self.habit("bulged slot")
        self.loop("hole", slot_points(cx, cy, length, r), depth, [
            ("arc", cx + length / 2, cy, r, -math.pi / 2, math.pi),
            ("line", cx + length / 2, cy + r, cx - length / 2, cy + r),
            ("arc", cx - length / 2, cy, r, math.pi / 2, math.pi),
            ("line", cx - length / 2, cy - r, cx + length / 2, cy - r)])

    def text(self, x, y, height, words):
        self.msp.add_text(words, dxfattribs={"height": self.s(height), "insert": self.d(x, y)})
        self.texts.append((self.ox + x - height, self.oy + y - height, self.ox + x + height * len(words) * 1.2,
                           self.oy + y + height * 2))
        self.habit("engraving text")

    def open_cut(self, x0, y0, x1, y1):
        self.msp.add_line(self.d(x0, y0), self.d(x1, y1))
        self.opens.append([self.w(x0, y0), self.w(x1, y1)])
        self.habit("open cut")

    def free_spot(self, W, H, r):
        """A point of the part's material at least 3 r from every loop drawn so far, or None."""
        outer = [lp for lp in self.loops if lp["depth"] == 0]
        for _ in range(200):
            x, y = self.rng.uniform(0, W), self.rng.uniform(0, H)
            wx, wy = self.w(x, y)
            if not any(inside(lp["pts"], wx, wy) for lp in outer):
                continue
            if any(inside(lp["pts"], wx, wy) for lp in self.loops if lp["depth"] > 0):
                continue
            if all(math.hypot(px - wx, py - wy) > 3 * r for lp in self.loops for px, py in densify(lp["pts"], r)):
                return x, y
        return None

    def paper_space(self, W, H):
        """A layout with what drawings carry there: a title block below the part, a circle drawn over the part's
        material (a stamp, a view's detail mark), now and then a viewport. None of it is cut."""
        layout = self.doc.layout("Layout1")
        r = min(W, H) * 0.03
        spot = self.free_spot(W, H, r)
        if spot is not None:
            layout.add_circle(self.d(*spot), self.s(r))
            self.forbidden.append(self.w(spot[0] + r, spot[1]))
        if self.rng.random() < 0.6:
            corners = [(0, -0.4 * H), (W * 0.8, -0.4 * H), (W * 0.8, -0.1 * H), (0, -0.1 * H)]
            layout.add_lwpolyline([self.d(x, y) for x, y in corners], close=True)
            self.forbidden.append(self.w(W * 0.4, -0.4 * H))
        if self.rng.random() < 0.3:
            cx, cy = W * 0.5, H * 0.5
            layout.add_viewport(center=self.d(cx, cy), size=(self.s(W / 2), self.s(H / 2)),
                                view_center_point=self.d(cx, cy), view_height=self.s(H))
            self.habit("paper-space viewport")
        self.habit("paper space")

    def save(self, path):
        self.doc.saveas(path)

    def meaning(self):
        return {"units": self.units, "loops": self.loops, "opens": self.opens, "texts": self.texts,
                "forbidden": self.forbidden, "habits": self.habits, "small_holes": self.small_holes,
                "tiny": self.tiny}


def inside(pts, x, y):
    c = False
    n = len(pts)
    for k in range(n):
        (ax, ay), (bx, by) = pts[k], pts[(k + 1) % n]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            c = not c
    return c


def densify(pts, step):
    """The points of a closed polygon with points between them no farther apart than `step`."""
    out = []
    n = len(pts)
    for k in range(n):
        (ax, ay), (bx, by) = pts[k], pts[(k + 1) % n]
        m = max(1, int(math.hypot(bx - ax, by - ay) / max(step, 1e-6)))
        m = min(m, 200)
        out += [(ax + (bx - ax) * i / m, ay + (by - ay) * i / m) for i in range(m)]
    return out


def _size(rng):
    """A part's width in mm: mostly shop sizes, now and then from the edges (0.5 mm to 5 m)."""
    roll = rng.random()
    if roll < 0.05:
        return rng.uniform(0.5, 5)
    if roll < 0.1:
        return rng.uniform(1000, 5000)
    return rng.uniform(40, 400)


def holes_in(part, x0, y0, w, h, depth, small):
    """Holes and slots on a grid of cells of the rectangle, each feature in its own cell."""
    rng = part.rng
    cols = rng.randint(1, 3)
    rows = rng.randint(1, 2)
    cw, ch = w / cols, h / rows
    for i in range(cols):
        for j in range(rows):
            if rng.random() < 0.3:
                continue
            cx, cy = x0 + cw * (i + 0.5), y0 + ch * (j + 0.5)
            room = min(cw, ch) / 2
            if room < 2.5:
                continue
            if rng.random() < 0.15 and cw > 4 * room * 0.6:
                r = room * 0.3
                part.slot(cx, cy, min(cw * 0.5, r * 3), r, depth)
            elif small and rng.random() < 0.4:
                part.hole(cx, cy, rng.choice([0.5, 0.6, 0.75, 1.0]), depth)
            else:
                part.hole(cx, cy, room * rng.uniform(0.25, 0.6), depth)


def make_part(seed, path, kind=None, units=None, for_nesting=False, simple=False):
    """Writes a part drawing made from `seed` to `path`; answers its meaning."""
    import random
    rng = random.Random(seed)
    units = units or rng.choice(["mm", "mm", "mm", "unitless", "inch", "cm"])
    if for_nesting:
        origin = (0.0, 0.0)
    else:
        origin = rng.choice([(0.0, 0.0), (0.0, 0.0), (rng.uniform(0, 10000), rng.uniform(0, 10000)),
                             (rng.uniform(-500, 500), rng.uniform(-500, 500))])
    part = Part(rng, units, origin)
    part.extra = random.Random(seed * 7 + 3)
    part.simple = simple
    kind = kind or rng.choice(["plate", "plate", "flange", "lshape", "frame", "rounded"])
    W = _size(rng) if not for_nesting else rng.uniform(30, 120)
    H = W * rng.uniform(0.4, 1.0)
    small = rng.random() < 0.25
    part.habit(kind)
    part.habit("units " + units)
    if origin != (0.0, 0.0):
        part.habit("far from the origin")
    if kind in ("plate", "rounded"):
        part.rect_outline(0, 0, W, H, rounded=(kind == "rounded"))
        if W > 8:
            holes_in(part, W * 0.1, H * 0.1, W * 0.8, H * 0.8, 1, small)
    elif kind == "flange":
        R = W / 2
        part.circle_outline(R, R, R)
        if W > 8:
            part.hole(R, R, R * 0.35)
            n = rng.choice([0, 3, 4, 6])
            for i in range(n):
                a = 2 * math.pi * i / n
                rr = R * 0.08 if not small else rng.choice([0.5, 0.75, 1.0])
                part.hole(R + R * 0.7 * math.cos(a), R + R * 0.7 * math.sin(a), rr)
        H = W
    elif kind == "lshape":
        t = W * 0.4
        part.poly_outline([(0, 0), (W, 0), (W, t), (t, t), (t, H), (0, H)])
        if W > 8:
            holes_in(part, t * 0.1, t * 0.1, W - t * 0.2, t * 0.8, 1, small)
    elif kind == "frame":
        part.rect_outline(0, 0, W, H)
        m = W * 0.15
        wx0, wy0, ww, wh = m, m, W - 2 * m, H - 2 * m
        if wh > 2 * m * 0.2 and rng.random() < 0.5 and not for_nesting:
            # a part in the frame's window, with a hole of its own (parts in parts)
            part.rect_outline(wx0, wy0, ww, wh, depth=1)
            part.loops[-1]["role"] = "hole"
            ix0, iy0, iw, ih = wx0 + ww * 0.2, wy0 + wh * 0.2, ww * 0.6, wh * 0.6
            part.rect_outline(ix0, iy0, iw, ih, depth=2)
            if iw > 8:
                part.hole(ix0 + iw / 2, iy0 + ih / 2, min(iw, ih) * 0.2, depth=3)
            part.habit("part in a part")
        else:
            part.rect_outline(wx0, wy0, ww, wh, depth=1)
            part.loops[-1]["role"] = "hole"
    # an engraved name in the top margin and an open cut in the bottom one, clear of the holes' cells and of the
    # rounded corners (their radius is at most 0.15 of the shorter side)
    if not for_nesting and W > 30 and rng.random() < 0.2:
        part.text(W * 0.3, H * 0.92, max(1.0, H * 0.02), "P%d" % (seed % 1000))
    if not for_nesting and W > 30 and kind in ("plate", "rounded") and rng.random() < 0.15:
        part.open_cut(W * 0.2, H * 0.05, W * 0.5, H * 0.05)
    if not for_nesting and rng.random() < 0.25:
        part.paper_space(W, H)
    part.save(path)
    m = part.meaning()
    m["size"] = (W, H)
    m["origin"] = origin
    return m
