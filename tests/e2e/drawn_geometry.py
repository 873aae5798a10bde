#!/usr/bin/python3
"""Drawings with the habits of other CAD programs, and their model-space geometry as ezdxf reads it.

  drawn_geometry.py make VARIANT OUT.dxf   writes the drawing of one variant (see VARIANTS)
  drawn_geometry.py loops IN.dxf           prints the closed loops of model space in world coordinates
  drawn_geometry.py turn IN.dxf OUT.dxf    writes the drawing with every polyline and circle of model space stored
                                           upside down (extrusion -z), each where it was
  drawn_geometry.py apart A.dxf B.dxf      prints how far apart model space of A and of B lie seen from above: the
                                           largest distance from a point of either to the nearest curve of the
                                           other, and where it is
  drawn_geometry.py sheet IN.dxf           prints each block reference of a nested sheet as "PART name" and the
                                           segments of its loops, for a check of overlaps

The loops are what the cutting-path tests compare a program with, read by code that is not ours: ezdxf's
disassemble module explodes block references (nested, scaled, mirrored) and its path module applies each entity's
extrusion (the arbitrary axis algorithm), so a mirrored arc is where it is seen from above. Paper space is not read:
a part is what model space holds. Pieces whose ends lie within 0.001 are chained into loops; a piece of no length
(a polyline of one point, a line from a point to itself) is no loop. Output: "LOOP n" and then one "x y" line per
point along the loop (flattened to within 0.005), the first point repeated at the end.
"""
import math
import sys

import ezdxf
from ezdxf import disassemble
from ezdxf.math import Vec3

DOWN = (0, 0, -1)
CURVES = {"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "ELLIPSE", "SPLINE"}


def plate(msp):
    """The 100 x 60 outline every variant's holes sit in."""
    msp.add_lwpolyline([(0, 0), (100, 0), (100, 60), (0, 60)], close=True)


def mirrored_arcs(msp, cx=50, cy=30, r=5):
    """A hole of two arcs as MIRROR leaves them: extrusion -z, the centre's x negated in object coordinates."""
    msp.add_arc((-cx, cy), r, 0, 180, dxfattribs={"extrusion": DOWN})
    msp.add_arc((-cx, cy), r, 180, 360, dxfattribs={"extrusion": DOWN})


def slot_points(x0, x1, y, r):
    """A slot from x0 to x1 at height y, half circles of radius r at its ends, as (x, y, bulge)."""
    return [(x0, y - r, 0), (x1, y - r, 1), (x1, y + r, 0), (x0, y + r, 1)]


def mirrored_slot(msp, old_style=False):
    """A slot from world x 60 to 80 at y 30 as MIRROR leaves it: the slot drawn at x -80 to -60 keeps its object
    coordinates and bulges, and its extrusion turns to -z, which puts it at world x 60 to 80 running the other way."""
    points = slot_points(-80, -60, 30, 5)
    if old_style:
        pl = msp.add_polyline2d([(x, y) for x, y, _ in points], close=True, dxfattribs={"extrusion": DOWN})
        for vertex, (_, _, b) in zip(pl.vertices, points):
            vertex.dxf.bulge = b
    else:
        msp.add_lwpolyline(points, format="xyb", close=True, dxfattribs={"extrusion": DOWN})


def one_point_marks(msp, points):
    """What some exporters leave at the start of each loop: a closed polyline of one vertex."""
    for p in points:
        msp.add_lwpolyline([p], close=True)


def tilted_ellipse(msp, centre, normal, a, ratio, start, end):
    """An elliptical arc in the plane of `normal` with its major semi-axis `a` as near world x as that plane lets it."""
    n = Vec3(normal).normalize()
    major = (Vec3(1, 0, 0) - n * n.x).normalize(a)
    return msp.add_ellipse(centre, major_axis=major, ratio=ratio, start_param=start, end_param=end,
                           dxfattribs={"extrusion": n})


def make(variant, out):
    doc = ezdxf.new("R2000")
    doc.units = 4  # millimetres
    msp = doc.modelspace()
    plate(msp)
    if variant == "mirrored-arcs":
        mirrored_arcs(msp)
    elif variant == "mirrored-circle":
        msp.add_circle((-50, 30), 5, dxfattribs={"extrusion": DOWN})
    elif variant == "mirrored-lwpolyline":
        mirrored_slot(msp)
    elif variant == "mirrored-polyline":
        mirrored_slot(msp, old_style=True)
    elif variant == "mirrored-ellipses":
        # A hole of two elliptical arcs about world (50,30), major axis 12 along a slant, drawn seen from below.
        for start, end in ((0, math.pi), (math.pi, 2 * math.pi)):
            msp.add_ellipse((50, 30), major_axis=(10, 6.6), ratio=0.4, start_param=start, end_param=end,
                            dxfattribs={"extrusion": DOWN})
        # And a quarter of an ellipse closed by two lines, so that the parameters' direction matters.
        e = msp.add_ellipse((20, 20), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi / 2,
                            dxfattribs={"extrusion": DOWN})
        s, t = e.start_point, e.end_point
        msp.add_line(t, (20, 20))
        msp.add_line((20, 20), s)
    elif variant == "tilted-ellipses":
        # Ellipses drawn out of the plan plane, seen from above as other ellipses: a whole one (a circle's
        # worth of arcs when drawn as if seen along its own normal), two halves of one seen from below, a quarter
        # closed by two lines through its centre, and one whose normal leaves -z by float noise.
        msp.add_ellipse((22, 30, 3), major_axis=(10, 0, 0), ratio=0.8, dxfattribs={"extrusion": (0, 0.6, 0.8)})
        for start, end in ((0, math.pi), (math.pi, 2 * math.pi)):
            tilted_ellipse(msp, (55, 18, -2), (0.3, -0.2, -0.93), 9, 0.6, start, end)
        e = tilted_ellipse(msp, (60, 42, 1), (-0.4, 0.1, 0.9), 12, 0.5, 0, math.pi / 2)
        msp.add_line(e.end_point, e.dxf.center)
        msp.add_line(e.dxf.center, e.start_point)
        msp.add_ellipse((86, 30), major_axis=(0, 7, 0), ratio=0.8, dxfattribs={"extrusion": (1e-6, 0, -1)})
    elif variant == "tilted-curves":
        # What the manual conversions take, with normals plan, seen from below, near plan (float noise) and
        # tilted, at heights: ellipses and elliptical arcs, splines in the plane of their normals and splines
        # that leave it (a writer that sets the normal whatever the curve), polylines with vertices a conversion
        # may drop, a 3D polyline, and ellipses inside mirrored and scaled references. No plate: nothing is cut.
        msp.delete_all_entities()
        normals = [(0, 0, 1), (0, 0, -1), (1e-9, 0, -1), (0, 1e-6, 1), (0.01, 0, -0.99995), (0, 0.6, 0.8),
                   (0.3, -0.2, -0.93), (-0.5, 0.5, 0.3)]
        for k, normal in enumerate(normals):
            x = 40 * k
            tilted_ellipse(msp, (x, 0, 5), normal, 10, 0.5, 0, 2 * math.pi)
            tilted_ellipse(msp, (x, 30, -5), normal, 10, 0.7, 0.3, 2.0)
            n = Vec3(normal).normalize()
            ocs = ezdxf.math.OCS(n)
            u, v = Vec3(ocs.ux), Vec3(ocs.uy)
            flat = [Vec3(x, 60, 3) + u * a + v * b for a, b in ((0, 0), (5, 8), (10, -4), (15, 6), (20, 0))]
            msp.add_open_spline(flat, degree=3, dxfattribs={"extrusion": n})
            rising = [(x, 90, 0), (x + 5, 98, 20), (x + 10, 86, -15), (x + 15, 96, 30), (x + 20, 90, 0)]
            msp.add_open_spline(rising, degree=3, dxfattribs={"extrusion": n})
            msp.add_lwpolyline([(x, 120, 0, 0, 0.5), (x + 8, 125, 0, 0, -0.3), (x + 15, 120, 0, 0, 0),
                                (x + 4, 130, 0, 0, 0)], format="xyseb", dxfattribs={"extrusion": n, "elevation": 2.0})
            msp.add_lwpolyline([(x, 140), (x + 0.001, 140.00001), (x + 8, 140.00002), (x + 15, 141), (x + 20, 140)],
                               dxfattribs={"extrusion": n, "elevation": -3.0})
        msp.add_polyline3d([(0, 160, 0), (10, 165, 30), (20, 160, -10), (30, 170, 5)])
        inside = doc.blocks.new("ELLIPSES")
        tilted_ellipse(inside, (0, 0, 0), (0, 0, 1), 10, 0.5, 0, 2 * math.pi)
        tilted_ellipse(inside, (30, 0, 2), (0, 0.6, 0.8), 8, 0.6, 0.2, 2.5)
        tilted_ellipse(inside, (60, 0, 0), (1e-7, 0, -1), 6, 0.5, 0, 2 * math.pi)
        msp.add_blockref("ELLIPSES", (0, 200), dxfattribs={"xscale": -1.5, "yscale": 1, "rotation": 30})
        msp.add_blockref("ELLIPSES", (0, 250), dxfattribs={"extrusion": (0, 0, -1)})
        msp.add_blockref("ELLIPSES", (0, 300), dxfattribs={"extrusion": (1e-6, 0, -1), "xscale": 2})
    elif variant.startswith("block-"):
        hole = doc.blocks.new("HOLE")
        mirrored_arcs(hole, 0, 0, 4)
        slot = doc.blocks.new("SLOT")
        slot.add_lwpolyline(slot_points(-5, 5, 0, 3), format="xyb", close=True)
        slot.add_circle((0, 10), 2)
        nest = doc.blocks.new("NEST")
        nest.add_blockref("HOLE", (0, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5, "zscale": 0.5})
        nest.add_blockref("SLOT", (0, -16))
        if variant == "block-nested":
            msp.add_blockref("NEST", (30, 35), dxfattribs={"rotation": 90})
        elif variant == "block-negative-scale":
            msp.add_blockref("HOLE", (25, 30), dxfattribs={"xscale": -1})
            msp.add_blockref("SLOT", (70, 25), dxfattribs={"xscale": -1.5, "yscale": 1.5, "zscale": 1.5})
        elif variant == "block-extrusion":
            # Mirrored by extrusion: the insertion point is in object coordinates too.
            msp.add_blockref("SLOT", (-70, 25), dxfattribs={"extrusion": DOWN})
            msp.add_blockref("HOLE", (-25, 30), dxfattribs={"extrusion": DOWN, "rotation": 30})
        elif variant == "block-hatch":
            # A hatched slot: the hatch is no cut, the slot's outline is.
            hatched = doc.blocks.new("HATCHED")
            hatched.add_lwpolyline(slot_points(-5, 5, 0, 3), format="xyb", close=True)
            hatch = hatched.add_hatch(color=1)
            hatch.paths.add_polyline_path(slot_points(-5, 5, 0, 3), is_closed=True)
            msp.add_blockref("HATCHED", (30, 30), dxfattribs={"xscale": -1})
            msp.add_blockref("HATCHED", (70, 30))
        elif variant == "block-z-scale":
            # Scaled in plan alone: only the plan scales matter to a flat part.
            msp.add_blockref("SLOT", (30, 30), dxfattribs={"xscale": 1.5, "yscale": 1.5, "zscale": 1})
            msp.add_blockref("SLOT", (72, 30), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 0.1})
        else:
            raise SystemExit("unknown variant " + variant)
    elif variant == "layout":
        msp.add_circle((50, 30), 5)
        # A sheet with a title block, a frame, a circle where the part's middle would be, and a viewport.
        layout = doc.layouts.new("Sheet")
        title = doc.blocks.new("TITLE")
        title.add_lwpolyline([(0, 0), (180, 0), (180, 30), (0, 30)], close=True)
        title.add_circle((20, 15), 8)
        layout.add_blockref("TITLE", (10, 10))
        layout.add_lwpolyline([(0, 0), (297, 0), (297, 210), (0, 210)], close=True)
        layout.add_line((0, 100), (297, 100))
        layout.add_line((150, 0), (150, 210))
        layout.add_circle((50, 30), 3)
        layout.add_viewport(center=(150, 120), size=(200, 120), view_center_point=(50, 30), view_height=80)
        paper = doc.layout("Layout1")
        paper.add_circle((50, 30), 4)
        paper.add_line((0, 30), (100, 30))
    elif variant == "exporter-points":
        # Four 3.7 mm holes each drawn as a closed polyline of two bulged halves, a one-point polyline on its
        # start; one on the outline's start too; lines and an old-style polyline of no length in plan.
        holes = [(10, 10), (90, 10), (90, 50), (10, 50)]
        for cx, cy in holes:
            msp.add_lwpolyline([(cx + 1.85, cy, 1), (cx - 1.85, cy, 1)], format="xyb", close=True)
        one_point_marks(msp, [(cx + 1.85, cy) for cx, cy in holes] + [(0, 0)])
        msp.add_line((50, 30), (50, 30))
        msp.add_line((30, 40), (30, 40, 5))  # upright: nothing in plan
        msp.add_polyline2d([(60, 20), (60, 20)])
    elif variant == "mirrored-part":
        # An L-shaped part whose outline and hole polylines are stored mirrored, for the nesting loader.
        msp.delete_all_entities()
        msp.add_lwpolyline([(0, 0), (100, 0), (100, 20), (30, 20), (30, 60), (0, 60)], close=True)
        msp.add_circle((15, 45), 5)
    elif variant == "degenerate-spline":
        # A hole, and a spline whose control points all coincide (a point an exporter wrote as a curve).
        msp.add_circle((50, 30), 5)
        msp.add_spline(fit_points=None, degree=3).set_open_uniform([(40, 20)] * 4)
    else:
        raise SystemExit("unknown variant " + variant)
    doc.saveas(out)


# ------------------------------------------------------------------ loops of model space


def pieces_of(msp):
    """Each piece of model space as a list of world points (x, y), blocks exploded and extrusions applied."""
    return pieces_of_entities(msp)


def pieces_of_entities(entities):
    pieces = []
    for primitive in disassemble.to_primitives(disassemble.recursive_decompose(entities)):
        # Curves only: a hatch's boundary, an image's frame and the outlines of texts are no cut.
        if primitive.entity.dxftype() not in CURVES:
            continue
        p = primitive.path
        if p is None:
            continue
        for sub in (p.sub_paths() if p.has_sub_paths else [p]):
            points = [(v.x, v.y) for v in sub.flattening(0.005, segments=16)]
            if len(points) < 2:
                continue
            length = sum(math.dist(a, b) for a, b in zip(points, points[1:]))
            if length < 1e-6:
                continue
            pieces.append(points)
    return pieces


def chain(pieces, near=1e-3):
    """Pieces joined end to end into closed loops; pieces left over that close nothing are dropped."""
    loops = []
    open_pieces = []
    for p in pieces:
        if math.dist(p[0], p[-1]) <= near:
            loops.append(p)
        else:
            open_pieces.append(p)
    while open_pieces:
        current = open_pieces.pop(0)
        grew = True
        while grew and math.dist(current[0], current[-1]) > near:
            grew = False
            for i, p in enumerate(open_pieces):
                if math.dist(current[-1], p[0]) <= near:
                    current = current + p[1:]
                elif math.dist(current[-1], p[-1]) <= near:
                    current = current + list(reversed(p))[1:]
                else:
                    continue
                open_pieces.pop(i)
                grew = True
                break
        if math.dist(current[0], current[-1]) <= near:
            loops.append(current)
    return loops


def loops(path):
    doc = ezdxf.readfile(path)
    for n, loop in enumerate(chain(pieces_of(doc.modelspace())), 1):
        print("LOOP %d" % n)
        for x, y in loop:
            print("%.6f %.6f" % (x, y))


def plan_segments(path):
    """The straight pieces, flattened to within 0.001, of what model space shows from above."""
    segments = []
    for primitive in disassemble.to_primitives(disassemble.recursive_decompose(ezdxf.readfile(path).modelspace())):
        p = primitive.path
        if p is None:
            continue
        for sub in (p.sub_paths() if p.has_sub_paths else [p]):
            points = [(v.x, v.y) for v in sub.flattening(0.001, segments=16)]
            segments += list(zip(points, points[1:]))
    return segments


def to_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def farthest(ours, theirs, cell=1.0, step=0.1):
    """The largest distance from a point along `ours` (taken `step` apart) to the nearest piece of `theirs`."""
    grid = {}
    for a, b in theirs:
        for i in range(int(min(a[0], b[0]) // cell), int(max(a[0], b[0]) // cell) + 1):
            for j in range(int(min(a[1], b[1]) // cell), int(max(a[1], b[1]) // cell) + 1):
                grid.setdefault((i, j), []).append((a, b))
    worst, where = 0.0, None
    for a, b in ours:
        n = max(1, int(math.dist(a, b) / step))
        for k in range(n + 1):
            p = (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)
            ci, cj = int(p[0] // cell), int(p[1] // cell)
            best = math.inf
            for ring in range(0, 1000):
                for i in range(ci - ring, ci + ring + 1):
                    for j in range(cj - ring, cj + ring + 1):
                        if max(abs(i - ci), abs(j - cj)) == ring:
                            for s in grid.get((i, j), ()):
                                best = min(best, to_segment(p, *s))
                if best <= ring * cell or not grid:
                    break
            if best > worst:
                worst, where = best, p
    return worst, where


def apart(path_a, path_b):
    a, b = plan_segments(path_a), plan_segments(path_b)
    (d1, w1), (d2, w2) = farthest(a, b), farthest(b, a)
    d, w = (d1, w1) if d1 >= d2 else (d2, w2)
    print("APART %.6f AT %.3f %.3f" % (d, w[0] if w else 0.0, w[1] if w else 0.0))


def turn(path, out):
    """Every polyline and circle of model space stored seen from below, at the same world place: object x is world
    -x, so x and the elevation are negated, and bulges turn the other way."""
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        if e.dxftype() == "LWPOLYLINE":
            points = [(-x, y, s, t, -b) for x, y, s, t, b in e.get_points("xyseb")]
            e.set_points(points, format="xyseb")
            e.dxf.elevation = -e.dxf.elevation
            e.dxf.extrusion = DOWN
        elif e.dxftype() == "CIRCLE":
            c = e.dxf.center
            e.dxf.center = (-c.x, c.y, -c.z)
            e.dxf.extrusion = DOWN
    doc.saveas(out)


def sheet(path):
    doc = ezdxf.readfile(path)
    for ref in doc.modelspace().query("INSERT"):
        print("PART %s" % ref.dxf.name)
        for piece in chain(pieces_of_entities(ref.virtual_entities())):
            for a, b in zip(piece, piece[1:]):
                print("%.6f %.6f %.6f %.6f" % (a[0], a[1], b[0], b[1]))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "loops":
        loops(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "turn":
        turn(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "apart":
        apart(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "sheet":
        sheet(sys.argv[2])
    else:
        raise SystemExit(__doc__)
