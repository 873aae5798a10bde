# The drawings of the differential test of the host's plan geometry (plan_geometry_differential_test.cpp), and
# python3-ezdxf's reading of them. Run with /usr/bin/python3 (Debian's ezdxf).
#
#   make SEED COUNT OUT.dxf   a drawing of COUNT entities drawn at random from SEED: every kind the host reads
#                             (LINE, ARC, CIRCLE, ELLIPSE, SPLINE, LWPOLYLINE with bulges and widths, POLYLINE 2D
#                             and 3D, INSERT and MINSERT nested to three levels with mirrors, rotations, base points
#                             and unequal scales), normals exactly plan, near plan (1e-12 to 1e-3 off) and tilted,
#                             in model space and paper space, with a random $INSUNITS
#   compare DXF HOST.txt      reads DXF with ezdxf, takes every entity of model space and of each layout apart
#                             (disassemble), and compares the box seen from above of each (its paths flattened,
#                             projected on x and y) with the host's line for it in HOST.txt:
#                                 <handle> box <minx> <miny> <maxx> <maxy>
#                                 <handle> named <why>
#                             A box must agree within 1e-6 of the drawing's size; a named entity is one the host
#                             says it does not cut. Prints each disagreement and a summary; exit status 1 when any.
import math
import random
import sys

import ezdxf
from ezdxf import disassemble, path
from ezdxf.math import Vec3

SPAN = 1000.0  # the drawing's entities lie within this of the origin


def normal(rng):
    kind = rng.random()
    sign = rng.choice((1.0, -1.0))
    if kind < 0.35:
        return (0.0, 0.0, sign)
    if kind < 0.75:
        off = 10.0 ** rng.uniform(-12, -3)
        a = rng.uniform(0, 2 * math.pi)
        return (off * math.cos(a), off * math.sin(a), sign)
    v = Vec3(rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))
    if v.magnitude < 1e-3:
        v = Vec3(0, 0.6, 0.8)
    return tuple(v.normalize())


def point(rng, span=SPAN):
    return (rng.uniform(-span, span), rng.uniform(-span, span), rng.uniform(-span / 10, span / 10))


def flat(rng, layout, kind, span):
    """One entity of a kind that is no reference."""
    attribs = {"extrusion": normal(rng)}
    if kind == "LINE":
        return layout.add_line(point(rng, span), point(rng, span))
    if kind == "CIRCLE":
        return layout.add_circle(point(rng, span), rng.uniform(0.01, span / 4), dxfattribs=attribs)
    if kind == "ARC":
        return layout.add_arc(point(rng, span), rng.uniform(0.01, span / 4), rng.uniform(0, 360), rng.uniform(0, 360),
                              dxfattribs=attribs)
    if kind == "ELLIPSE":
        n = Vec3(attribs["extrusion"]).normalize()  # the axis square to the normal, as writers keep it
        v = Vec3(rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))
        major = v - n * v.dot(n)
        if major.magnitude < 1e-3:
            major = n.orthogonal()
        major = major.normalize(rng.uniform(0.1, span / 4))
        start = rng.uniform(0, 2 * math.pi)
        end = start + rng.uniform(0.1, 2 * math.pi) if rng.random() < 0.6 else start + 2 * math.pi
        return layout.add_ellipse(point(rng, span), major_axis=major, ratio=rng.uniform(0.05, 1.0), start_param=start,
                                  end_param=end, dxfattribs=attribs)
    if kind == "SPLINE":
        # By its control points: a curve given by fit points alone is each program's own interpolation.
        return layout.add_open_spline([point(rng, span) for _ in range(rng.randint(4, 8))], degree=3)
    if kind == "LWPOLYLINE":
        n = rng.randint(2, 7)
        points = []
        for _ in range(n):
            x, y, _z = point(rng, span)
            width = rng.uniform(0, 3) if rng.random() < 0.3 else 0.0
            bulge = rng.uniform(-2, 2) if rng.random() < 0.5 else 0.0
            points.append((x, y, width, width, bulge))
        attribs["elevation"] = rng.uniform(-10, 10)
        e = layout.add_lwpolyline(points, format="xyseb", close=rng.random() < 0.5, dxfattribs=attribs)
        return e
    if kind == "POLYLINE2D":
        n = rng.randint(2, 6)
        points = []
        for _ in range(n):
            x, y, _z = point(rng, span)
            points.append((x, y, 0.0, 0.0, rng.uniform(-2, 2) if rng.random() < 0.5 else 0.0))
        attribs["elevation"] = (0, 0, rng.uniform(-10, 10))
        return layout.add_polyline2d(points, format="xyseb", close=rng.random() < 0.5, dxfattribs=attribs)
    if kind == "POLYLINE3D":
        return layout.add_polyline3d([point(rng, span) for _ in range(rng.randint(2, 6))], close=rng.random() < 0.5)
    raise ValueError(kind)


FLAT_KINDS = ("LINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE", "LWPOLYLINE", "POLYLINE2D", "POLYLINE3D")


def block(doc, rng, depth, counter, arrays):
    """A block of a few entities, with references to blocks of the next level down to level 3."""
    counter[0] += 1
    b = doc.blocks.new("B%d" % counter[0], base_point=point(rng, 50))
    for _ in range(rng.randint(1, 4)):
        flat(rng, b, rng.choice(FLAT_KINDS), 100.0)
    if depth < 3 and rng.random() < 0.6:
        reference(doc, rng, b, depth + 1, counter, 100.0, arrays)
    return b


def reference(doc, rng, layout, depth, counter, span, arrays=True):
    scale = rng.uniform(0.2, 3.0)
    if rng.random() < 0.4:
        sx, sy, sz = scale, scale * rng.uniform(0.3, 2.0), rng.uniform(0.5, 2.0)
    else:
        sx = sy = sz = scale
    if rng.random() < 0.3:
        sx = -sx  # a mirror
    # ezdxf 0.18 does not scale (or mirror) an array's spacing with the reference it lies in: an array is nested
    # only in references of scale 1, where its reading is sound.
    if rng.random() < 0.3:
        sx = sy = sz = 1.0
    b = block(doc, rng, depth, counter, arrays and (sx, sy, sz) == (1.0, 1.0, 1.0))
    attribs = {"xscale": sx, "yscale": sy, "zscale": sz, "rotation": rng.uniform(0, 360),
               "extrusion": normal(rng)}
    ref = layout.add_blockref(b.name, point(rng, span), dxfattribs=attribs)
    if arrays and rng.random() < 0.25:
        ref.grid(size=(rng.randint(1, 3), rng.randint(1, 4)),
                 spacing=(rng.uniform(-50, 50) or 1.0, rng.uniform(-50, 50) or 1.0))
    return ref


def make(seed, count, out):
    rng = random.Random(seed)
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = rng.randint(0, 24)
    layouts = [doc.modelspace(), doc.layouts.get("Layout1")]
    counter = [0]
    for _ in range(count):
        layout = layouts[0] if rng.random() < 0.8 else layouts[1]
        if rng.random() < 0.2:
            reference(doc, rng, layout, 1, counter, SPAN)
        else:
            flat(rng, layout, rng.choice(FLAT_KINDS), SPAN)
    doc.saveas(out)


def conjugate_points(c, a, b, t0, t1):
    """The ends and the points of largest and smallest x and y of centre + a cos t + b sin t, t from t0 to t1."""
    ts = [t0, t1]
    for k in (0, 1):
        base = math.atan2(b[k], a[k])
        for t in (base, base + math.pi):
            while t < t0:
                t += 2 * math.pi
            while t > t0 + 2 * math.pi:
                t -= 2 * math.pi
            if t <= t1:
                ts.append(t)
    return [c + a * math.cos(t) + b * math.sin(t) for t in ts]


def points_of(e, tolerance):
    """Points of a flat entity whose box seen from above is the curve's, in world coordinates."""
    kind = e.dxftype()
    if kind == "POINT":
        return [Vec3(e.dxf.location)]
    if kind == "LINE":
        return [Vec3(e.dxf.start), Vec3(e.dxf.end)]
    if kind in ("ARC", "CIRCLE"):
        ocs = e.ocs()
        r = e.dxf.radius
        c = Vec3(ocs.to_wcs(e.dxf.center))
        a, b = Vec3(ocs.ux) * r, Vec3(ocs.uy) * r
        if kind == "CIRCLE":
            return conjugate_points(c, a, b, 0.0, 2 * math.pi)
        t0 = math.radians(e.dxf.start_angle)
        t1 = math.radians(e.dxf.end_angle)
        t0 %= 2 * math.pi
        t1 %= 2 * math.pi
        if t1 <= t0:
            t1 += 2 * math.pi
        return conjugate_points(c, a, b, t0, t1)
    if kind == "ELLIPSE":
        t0 = e.dxf.start_param % (2 * math.pi)
        sweep = (e.dxf.end_param - e.dxf.start_param) % (2 * math.pi)
        if sweep < 1e-9 or 2 * math.pi - sweep < 1e-9:  # a whole ellipse, however its parameters round
            sweep = 2 * math.pi
        t1 = t0 + sweep
        return conjugate_points(Vec3(e.dxf.center), Vec3(e.dxf.major_axis), Vec3(e.minor_axis), t0, t1)
    if kind == "SPLINE":
        spline = e.construction_tool()
        if spline.degree != 3 or spline.is_rational:
            return list(spline.flattening(tolerance))
        pts = []
        for p0, p1, p2, p3 in spline.bezier_decomposition():
            pts += [p0, p3]
            for k in (0, 1):  # where the cubic's derivative in x (then y) is 0
                a = -p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]
                b = 2 * (p0[k] - 2 * p1[k] + p2[k])
                c = p1[k] - p0[k]
                roots = []
                if abs(a) > 1e-15:
                    d = b * b - 4 * a * c
                    if d >= 0:
                        roots = [(-b + math.sqrt(d)) / (2 * a), (-b - math.sqrt(d)) / (2 * a)]
                elif abs(b) > 1e-15:
                    roots = [-c / b]
                for t in roots:
                    if 0 < t < 1:
                        u = 1 - t
                        pts.append(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t))
        return pts
    if kind in ("LWPOLYLINE", "POLYLINE"):
        pts = []
        for v in e.virtual_entities():
            pts.extend(points_of(v, tolerance))
        if not pts:  # a polyline of one vertex, or of vertices on one point
            p = path.make_path(e)
            pts = [p.start]
        return pts
    return []


def box_of(entity, tolerance):
    """The box seen from above of the entity's curves (references taken apart, every cell of an array)."""
    lo = [math.inf, math.inf]
    hi = [-math.inf, -math.inf]
    for e in disassemble.recursive_decompose([entity]):
        for v in points_of(e, tolerance):
            lo[0], lo[1] = min(lo[0], v.x), min(lo[1], v.y)
            hi[0], hi[1] = max(hi[0], v.x), max(hi[1], v.y)
    return None if lo[0] == math.inf else (lo[0], lo[1], hi[0], hi[1])


def compare(dxf, host_lines):
    doc = ezdxf.readfile(dxf)
    host = {}
    for line in open(host_lines, encoding="utf-8"):
        parts = line.split()
        if len(parts) >= 2:
            host[parts[0]] = parts[1:]
    entities = []
    for layout in doc.layouts:
        entities.extend(layout)
    boxes = {}
    beyond = 0
    for e in entities:
        try:
            b = box_of(e, 1e-7 * SPAN)
        except Exception:  # ezdxf 0.18 cannot take apart a nested reference it cannot transform
            beyond += 1
            continue
        if b is not None:
            boxes[e.dxf.handle] = b
    lo = min((b[0] for b in boxes.values()), default=0.0), min((b[1] for b in boxes.values()), default=0.0)
    hi = max((b[2] for b in boxes.values()), default=0.0), max((b[3] for b in boxes.values()), default=0.0)
    size = max(hi[0] - lo[0], hi[1] - lo[1], 1.0)
    within = 1e-6 * size
    bad = named = agreed = 0
    for handle, b in boxes.items():
        h = host.get(handle)
        if h is None:
            bad += 1
            print("%s: the host gives nothing for it, ezdxf the box %.9g %.9g %.9g %.9g" % ((handle,) + b))
            continue
        if h[0] == "named":
            named += 1
            continue
        hb = tuple(float(v) for v in h[1:5])
        off = max(abs(x - y) for x, y in zip(hb, b))
        if off > within:
            bad += 1
            e = doc.entitydb[handle]
            print("%s %s: host box %.9g %.9g %.9g %.9g, ezdxf %.9g %.9g %.9g %.9g (off by %.3g, within %.3g)"
                  % ((handle, e.dxftype()) + hb + b + (off, within)))
        else:
            agreed += 1
    print("entities %d: agreed %d, named by the host %d, disagreeing %d; ezdxf could not take apart %d"
          % (len(boxes), agreed, named, bad, beyond))
    return 1 if bad else 0


def main(argv):
    if len(argv) == 5 and argv[1] == "make":
        make(int(argv[2]), int(argv[3]), argv[4])
        return 0
    if len(argv) == 4 and argv[1] == "compare":
        return compare(argv[2], argv[3])
    print(__doc__ if __doc__ else "usage: make SEED COUNT OUT.dxf | compare DXF HOST.txt")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
