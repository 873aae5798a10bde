#!/usr/bin/python3
"""Each real drawing of the corpus prepared and cut as a shop does it, and the program checked against the drawing.

For every drawing (read in place, never copied): cadhost converts its splines and ellipses, gives everything the
base contour kind (setBaseLine on all), creates the contours, slices them and writes the NC program. The program is
then checked against the drawing as an independent reader gives it (ezdxf, with its own handling of extrusions and
block references), not against anything our code wrote:
  - the model-space geometry in world coordinates is chained into loops (ends within 0.001 mm are one point);
  - every closed loop is cut exactly once, with the kerf compensated: the tool inside a hole and outside an
    outline, and every hole before the outline round it;
  - nothing is cut where model space has no geometry, but for each cut's lead-in and lead-out;
  - LinuxCNC's rs274, with the kerf as the tool's diameter, reads the program without an error.
A program that NCCreate wrote with faults named (its check found them) is checked the same way; rs274 may refuse it
only for a fault of the kind NCCreate named at the block rs274 stopped at or in the same cut.
A drawing that the module refuses passes only when the reference confirms the refusal's reason (lines that really
cross, objects that really meet three at a point...). Every failure names the drawing and the class of the fault.

Usage: shop_corpus_check.py --cadhost EXE --install DIR --corpus DIR [--shard K/N] [--jobs J] [drawing.dxf ...]
Exit status 0 when every drawing passes, 1 otherwise, 77 when the corpus is not there.
"""
import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile
import time

import ezdxf
from ezdxf import path as ezpath
from ezdxf import recover

JOIN = 0.001  # mm: ends this close are one point
SAMPLE = 0.25  # mm: the program's moves are looked at in points this far apart
KERF = 0.2  # mm: the settings' tool diameter
LEAD_IN, LEAD_OUT = 6.0, 3.0  # mm: the settings' lead spans
INTERPRETER = "/usr/bin/rs274"
# The shop converts splines at the default precision (10): 22 straight chords over each knot span, as polyline
# editing does. A chord bows off the curve by about its length squared times the curvature over 8, so a long span
# of a large spline is cut farther from the curve than the module's other approximations.
SPLINE_CHORDS_PER_SPAN = 22
CURVES = {"LINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE", "LWPOLYLINE", "POLYLINE"}
# Millimetres per drawing unit for each $INSUNITS code; a drawing without units is cut in the settings' unit (mm).
MM_PER_UNIT = {0: 1.0, 1: 25.4, 2: 304.8, 3: 1609344.0, 4: 1.0, 5: 10.0, 6: 1000.0, 7: 1e6, 8: 25.4e-6,
               9: 0.0254, 10: 914.4, 11: 1e-7, 12: 1e-6, 13: 1e-3, 14: 100.0, 15: 1e4, 16: 1e5, 17: 1e12,
               18: 1.495978707e14, 19: 9.4607304725808e18, 20: 3.0856775814913673e19, 21: 304.8006096012192,
               22: 25.400050800101603, 23: 914.4018288036576, 24: 1609347.2186944373}

SHOP_SCRIPT = """Convert_Spline_to_Polyline
ALL



Convert_Ellipse_to_Polyline
ALL

setBaseLine
ALL

NCCreateContour
optional msgbox OK
NCSliceAuto
optional msgbox OK
NCCreate
optional msgbox OK
file {program}
optional msgbox OK
dlg set 249 Part
dlg press OK
"""


# ----------------------------------------------------------------------------------------------- plane geometry

def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def seg_dist(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def area(poly):
    s = 0.0
    for i in range(len(poly)):
        x1, y1 = poly[i - 1]
        x2, y2 = poly[i]
        s += x1 * y2 - x2 * y1
    return s / 2.0


def inside(p, poly):
    x, y = p
    c = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def crosses(a, b, c, d):
    """True when segments ab and cd cross at a point inside both (touching ends do not count)."""
    def orient(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    d1, d2, d3, d4 = orient(c, d, a), orient(c, d, b), orient(a, b, c), orient(a, b, d)
    scale = max(dist(a, b), dist(c, d)) * 1e-6
    if d1 * d2 < 0 and d3 * d4 < 0 and min(abs(d1), abs(d2), abs(d3), abs(d4)) > scale * JOIN:
        return True
    # Collinear pieces that overlap over more than the joining distance lie on each other.
    lab = dist(a, b)
    if lab <= JOIN or dist(c, d) <= JOIN:
        return False
    ux, uy = (b[0] - a[0]) / lab, (b[1] - a[1]) / lab
    for p in (c, d):
        if abs((p[0] - a[0]) * uy - (p[1] - a[1]) * ux) > JOIN:
            return False
    tc = (c[0] - a[0]) * ux + (c[1] - a[1]) * uy
    td = (d[0] - a[0]) * ux + (d[1] - a[1]) * uy
    return min(max(tc, td), lab) - max(min(tc, td), 0.0) > JOIN


class SegmentGrid:
    """Segments on a grid of square cells, for the distance from a point to the nearest of them and for pairs of
    segments that may meet. A segment is entered in the cells of points along it (every half cell) and their
    neighbours, so that any point within a cell of it finds it, and two segments that meet share a cell."""

    def __init__(self, cell, slack=None):
        self.cell = cell
        self.cells = {}
        self.segments = []
        # For each tag, how much farther than the distance asked a point may lie from its segments and be near them.
        self.slack = slack or {}
        self.most_slack = max(self.slack.values(), default=0.0)

    def add(self, a, b, tag=None):
        i = len(self.segments)
        self.segments.append((a, b, tag))
        c = self.cell
        x0, x1 = math.floor(min(a[0], b[0]) / c), math.floor(max(a[0], b[0]) / c)
        y0, y1 = math.floor(min(a[1], b[1]) / c), math.floor(max(a[1], b[1]) / c)
        if (x1 - x0 + 1) * (y1 - y0 + 1) <= 64:  # a short one: the cells of its box hold every point of it
            for cx in range(x0, x1 + 1):
                for cy in range(y0, y1 + 1):
                    self.cells.setdefault((cx, cy), []).append(i)
            return
        steps = max(1, int(math.ceil(dist(a, b) / (c / 2))))
        seen = set()
        for k in range(steps + 1):
            x = a[0] + (b[0] - a[0]) * k / steps
            y = a[1] + (b[1] - a[1]) * k / steps
            cx, cy = math.floor(x / c), math.floor(y / c)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    key = (cx + dx, cy + dy)
                    if key not in seen:
                        seen.add(key)
                        self.cells.setdefault(key, []).append(i)

    def _around(self, p, tol):
        c = self.cell
        for cx in range(math.floor((p[0] - tol) / c), math.floor((p[0] + tol) / c) + 1):
            for cy in range(math.floor((p[1] - tol) / c), math.floor((p[1] + tol) / c) + 1):
                yield from self.cells.get((cx, cy), ())

    def near(self, p, tol):
        """The tags of the segments within tol of p."""
        found = set()
        for i in self._around(p, tol + self.most_slack):
            a, b, tag = self.segments[i]
            if tag not in found and seg_dist(p, a, b) <= tol + self.slack.get(tag, 0.0):
                found.add(tag)
        return found

    def any_near(self, p, tol):
        for i in self._around(p, tol):
            a, b, _ = self.segments[i]
            if seg_dist(p, a, b) <= tol:
                return True
        return False


def grid_cell(pieces):
    """A cell for a grid of these pieces: four times their middle segment, within 0.5 mm and a thousandth of their
    extent (so that a huge drawing keeps a grid of bounded size)."""
    xs = [p[0] for pts in pieces for p in pts]
    ys = [p[1] for pts in pieces for p in pts]
    if not xs:
        return 2.0
    lengths = sorted(dist(pts[i], pts[i + 1]) for pts in pieces for i in range(len(pts) - 1))
    middle = lengths[len(lengths) // 2] if lengths else 1.0
    return max(0.5, min(4 * middle, 20.0), (max(xs) - min(xs) + max(ys) - min(ys)) / 2000.0)


def resample(points, step, closed=False):
    """Points along a polyline no farther apart than step, its vertices included."""
    pts = list(points)
    if closed and pts and dist(pts[0], pts[-1]) > 0:
        pts.append(pts[0])
    out = []
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        n = max(1, min(400, int(math.ceil(dist(a, b) / step))))
        for k in range(n):
            out.append((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n))
    if pts:
        out.append(pts[-1])
    return out


# ------------------------------------------------------------------------------------------------ the reference

def spline_chord_sag(spline):
    """How far the shop's conversion of this spline (SPLINE_CHORDS_PER_SPAN chords over each non-empty knot span,
    even in the parameter) lies from the curve as ezdxf evaluates it, at most: the distance of each chord's middle
    point of the curve from the chord. 0 when ezdxf cannot evaluate it."""
    try:
        curve = spline.construction_tool()
        knots, degree, count = list(curve.knots()), curve.degree, curve.count
        halves = 2 * SPLINE_CHORDS_PER_SPAN
        params = []
        for i in range(degree, count):
            a, b = knots[i], knots[i + 1]
            if b > a:
                params += [a + (b - a) * s / halves for s in range(halves)]
        params.append(knots[count])
        pts = list(curve.points(params))
    except Exception:  # noqa: BLE001 - a spline ezdxf cannot evaluate adds no allowance
        return 0.0
    sag = 0.0
    for j in range(0, len(pts) - 2, 2):
        a, middle, b = pts[j], pts[j + 1], pts[j + 2]
        chord = b - a
        length = chord.magnitude
        sag = max(sag, (middle - a).cross(chord).magnitude / length if length > 0 else (middle - a).magnitude)
    return sag


class Reference:
    """The drawing's model space as ezdxf reads it: pieces (point lists in mm, world x and y), loops, layers."""

    def __init__(self, drawing):
        self.error = None
        self.pieces = []  # (points, from a block)
        self.points = 0  # POINT entities
        self.sag = {}  # mm, by piece: the farthest a chord of a converted spline may lie from its curve
        self.off_layers_in_blocks = 0  # curves inside block references on layers that are not "0"
        try:
            try:
                doc = ezdxf.readfile(drawing)
            except Exception:
                doc, _ = recover.readfile(drawing)
        except Exception as e:  # noqa: BLE001 - the reference cannot read it either
            self.error = "%s: %s" % (type(e).__name__, e)
            return
        # ezdxf gives a file without $INSUNITS the units of a new drawing; such a file has none.
        with open(drawing, "rb") as f:
            said = b"$INSUNITS" in f.read()
        units = doc.header.get("$INSUNITS", 0) if said else 0
        self.scale = MM_PER_UNIT.get(units, 1.0)
        for e in doc.modelspace():
            self._walk(e, 0)
        self._chain()

    def _walk(self, e, depth):
        kind = e.dxftype()
        if kind == "INSERT" and depth < 16:
            try:
                inserts = list(e.multi_insert()) if e.mcount > 1 else [e]
                for insert in inserts:
                    for v in insert.virtual_entities():
                        self._walk(v, depth + 1)
            except Exception:  # noqa: BLE001 - a reference it cannot explode adds nothing
                pass
            return
        if kind == "POINT":
            self.points += 1
            return
        if kind not in CURVES:
            return
        if kind == "POLYLINE" and not (e.is_2d_polyline or e.is_3d_polyline):
            return  # meshes and polyface meshes are no outline
        try:
            # Arcs and ellipses as Bezier curves of at most a sixteenth of a turn (one per quarter strays from a
            # 365 mm ellipse by 0.03 mm and from a 75 mm circle by 0.02 mm, more than a cut may stray).
            p = ezpath.make_path(e, segments=16)
            # Flattened within 0.01 mm: a tenth of the distance at which a cut counts as on the drawing.
            pts = [(v.x * self.scale, v.y * self.scale) for v in p.flattening(distance=0.01 / self.scale)]
        except Exception:  # noqa: BLE001
            return
        if len(pts) < 2 or max(dist(pts[0], q) for q in pts) <= JOIN:
            return  # nothing to cut: a point, or a curve of no length
        if depth > 0 and e.dxf.layer != "0":
            self.off_layers_in_blocks += 1
        if kind == "SPLINE":
            self.sag[len(self.pieces)] = spline_chord_sag(e) * self.scale
        self.pieces.append(pts)

    def _chain(self):
        # Ends within JOIN are one node (cells of JOIN and their neighbours).
        self.nodes = []
        cells = {}

        def node(p):
            cx, cy = math.floor(p[0] / JOIN), math.floor(p[1] / JOIN)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for n in cells.get((cx + dx, cy + dy), ()):
                        if dist(self.nodes[n], p) <= JOIN:
                            return n
            self.nodes.append(p)
            cells.setdefault((cx, cy), []).append(len(self.nodes) - 1)
            return len(self.nodes) - 1

        ends = [(node(p[0]), node(p[-1])) for p in self.pieces]
        degree = [0] * len(self.nodes)
        for a, b in ends:
            degree[a] += 1
            degree[b] += 1
        self.degree = degree
        parent = list(range(len(self.nodes)))

        def find(x):
            while parent[x] != x:
                parent[x] = parent[parent[x]]
                x = parent[x]
            return x
        for a, b in ends:
            parent[find(a)] = find(b)
        comps = {}
        for i, (a, b) in enumerate(ends):
            comps.setdefault(find(a), []).append(i)
        self.loops = []  # closed loops: point lists
        self.loop_pieces = []  # the pieces of each loop
        self.open_chains = 0
        self.branched = 0
        for members in comps.values():
            nodes = {n for i in members for n in ends[i]}
            if any(degree[n] > 2 for n in nodes):
                self.branched += 1
                continue
            if any(degree[n] == 1 for n in nodes):
                self.open_chains += 1
                continue
            # a cycle: walk it
            by_node = {}
            for i in members:
                a, b = ends[i]
                by_node.setdefault(a, []).append(i)
                by_node.setdefault(b, []).append(i)
            start = members[0]
            poly = list(self.pieces[start])
            at = ends[start][1]
            used = {start}
            while True:
                nxt = [i for i in by_node[at] if i not in used]
                if not nxt:
                    break
                i = nxt[0]
                used.add(i)
                pts = self.pieces[i] if ends[i][0] == at else list(reversed(self.pieces[i]))
                poly.extend(pts[1:])
                at = ends[i][1] if ends[i][0] == at else ends[i][0]
            if len(used) == len(members) and abs(area(poly)) > JOIN * JOIN:
                self.loops.append(poly)
                self.loop_pieces.append(used)
        self.cell = grid_cell(self.pieces)
        self.grid = SegmentGrid(self.cell, self.sag)
        for k, pts in enumerate(self.pieces):
            for i in range(len(pts) - 1):
                self.grid.add(pts[i], pts[i + 1], k)

    def triple_point(self):
        """Whether three objects meet at a point: ends of pieces, and pieces passing through it at a vertex of
        theirs (a polyline's vertex is where its exploded segments meet), counting to three or more. A flattened
        curve's vertices count too: a weakness, on the lenient side."""
        for n, p in enumerate(self.nodes):
            count = self.degree[n]
            if count > 2:
                return True
            for k in self.grid.near(p, JOIN):
                pts = self.pieces[k]
                if dist(pts[0], p) > JOIN and dist(pts[-1], p) > JOIN and any(dist(q, p) <= JOIN for q in pts):
                    count += 2
            if count > 2:
                return True
        return False

    def crossing(self):
        """Two pieces that cross or overlap (or one that crosses itself), as a text; None when none do. Segments go
        into the cells their boxes cover (two that cross share the cell of the crossing), cells a few segments
        long."""
        segments = [(pts[i], pts[i + 1], k, i) for k, pts in enumerate(self.pieces) for i in range(len(pts) - 1)]
        if not segments:
            return None
        lengths = sorted(dist(a, b) for a, b, _, _ in segments)
        cell = max(4 * lengths[len(lengths) // 2], self.cell / 100, 1e-3)
        cells = {}
        for n, (a, b, _, _) in enumerate(segments):
            x0, x1 = math.floor(min(a[0], b[0]) / cell), math.floor(max(a[0], b[0]) / cell)
            y0, y1 = math.floor(min(a[1], b[1]) / cell), math.floor(max(a[1], b[1]) / cell)
            if (x1 - x0 + 1) * (y1 - y0 + 1) > 4096:  # a long diagonal: the cells along it and their neighbours
                keys = set()
                steps = max(1, int(math.ceil(dist(a, b) / (cell / 2))))
                for t in range(steps + 1):
                    cx = math.floor((a[0] + (b[0] - a[0]) * t / steps) / cell)
                    cy = math.floor((a[1] + (b[1] - a[1]) * t / steps) / cell)
                    keys.update((cx + dx, cy + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            else:
                keys = [(cx, cy) for cx in range(x0, x1 + 1) for cy in range(y0, y1 + 1)]
            for key in keys:
                cells.setdefault(key, []).append(n)
        for members in cells.values():
            for x in range(len(members)):
                a, b, ka, ia = segments[members[x]]
                for y in range(x + 1, len(members)):
                    c, d, kc, ic = segments[members[y]]
                    if ka == kc and abs(ia - ic) <= 1:
                        continue
                    if crosses(a, b, c, d):
                        return "pieces %d and %d cross near (%.3f, %.3f)" % (ka, kc, a[0], a[1])
        return None


# --------------------------------------------------------------------------------------------------- the program

class Cut:
    """One cut: the feed moves between two rapids, as points sampled along them, with the compensation of each."""

    def __init__(self):
        self.points = []  # (x, y, compensation 40/41/42)


def read_program(text, step=SAMPLE):
    """The cuts of an NC program: feed moves sampled every `step` (ends included), with their compensation."""
    cuts, cut = [], None
    x = y = 0.0
    motion, comp, scale = 0, 40, 1.0
    for raw in text.splitlines():
        line = re.sub(r"\([^)]*\)", "", raw.split(";")[0]).upper()
        words = re.findall(r"([A-Z])\s*([-+]?\d*\.?\d+(?:E[-+]?\d+)?)", line)
        if not words:
            continue
        new_x, new_y, i, j, moved = x, y, 0.0, 0.0, False
        for letter, value in words:
            v = float(value)
            if letter == "G":
                g = round(v, 1)
                if g in (0, 1, 2, 3):
                    motion = int(g)
                elif g == 20:
                    scale = 25.4
                elif g == 21:
                    scale = 1.0
                elif g in (40, 41, 42):
                    comp = int(g)
            elif letter == "M" and int(v) == 5:
                cut = None
            elif letter == "X":
                new_x, moved = v * scale, True
            elif letter == "Y":
                new_y, moved = v * scale, True
            elif letter == "I":
                i = v * scale
            elif letter == "J":
                j = v * scale
        if not moved:
            continue
        if motion == 0:
            cut = None
        else:
            if cut is None:
                cut = Cut()
                cuts.append(cut)
                cut.points.append((x, y, comp))
            if motion == 1:
                for p in resample([(x, y), (new_x, new_y)], step)[1:]:
                    cut.points.append((p[0], p[1], comp))
            else:
                cx, cy = x + i, y + j
                r = math.hypot(x - cx, y - cy)
                a0 = math.atan2(y - cy, x - cx)
                a1 = math.atan2(new_y - cy, new_x - cx)
                sweep = a1 - a0
                if motion == 3:
                    sweep = sweep % (2 * math.pi) or 2 * math.pi
                else:
                    sweep = -((-sweep) % (2 * math.pi) or 2 * math.pi)
                n = max(4, min(400, int(abs(sweep) * r / step)))
                for k in range(1, n + 1):
                    a = a0 + sweep * k / n
                    cut.points.append((cx + r * math.cos(a), cy + r * math.sin(a), comp))
        x, y = new_x, new_y
    return cuts


# ------------------------------------------------------------------------------------------------- the checks

def run_rs274(folder, program):
    tools = os.path.join(folder, "tool.tbl")
    with open(tools, "w") as f:
        f.write("T1 P1 D%.6f ;kerf %.3f mm\n" % (KERF / 25.4, KERF))
    canonical = os.path.join(folder, "canonical.txt")
    r = subprocess.run([INTERPRETER, "-g", "-t", tools, program, canonical], capture_output=True, text=True,
                       env=dict(os.environ, HOME=folder), timeout=600, errors="replace")
    return r.returncode, (r.stdout + r.stderr).strip()


def refusal_faults(transcript, ref):
    """The faults of a refusal (no program made): each reason given that the reference does not confirm, or the
    refusal itself when no reason is given."""
    faults = []
    reasons = 0
    if "THE LINES INTERSECT" in transcript:
        reasons += 1
        if ref.crossing() is None:
            faults.append("[refusal not confirmed] lines intersect, but no two pieces cross or overlap in the "
                          "reference")
    if "three or more objects" in transcript.lower():
        reasons += 1
        if not ref.triple_point():
            faults.append("[refusal not confirmed] three objects meet at a point, but no point of the reference "
                          "joins three ends")
    for what in ("splines", "ellipses"):
        m = re.search(r"Number of %s - (\d+)" % what, transcript)
        if m:
            reasons += 1
            faults.append("[conversion] refused for %s %s left after the conversion on all" % (m.group(1), what))
    m = re.search(r"Number of lines on unused layers - (\d+)", transcript)
    if m:
        reasons += 1
        if ref.off_layers_in_blocks == 0:
            faults.append("[refusal not confirmed] %s lines on unused layers after setBaseLine on all, but no "
                          "block reference holds curves on other layers" % m.group(1))
    m = re.search(r"Number of points on unused layers - (\d+)", transcript)
    if m:
        reasons += 1
        if ref.points == 0:
            faults.append("[refusal not confirmed] points on unused layers, but model space holds no POINT")
    if "Contours are not found" in transcript:
        reasons += 1
        if ref.pieces:
            faults.append("[nothing cut] no contours found, but model space holds %d curves (%d closed loops)"
                          % (len(ref.pieces), len(ref.loops)))
    if "The drawing has no cutting path" in transcript:
        reasons += 1
        faults.append("[no cutting path] contours were made (%s), but NCSliceAuto made no path and said nothing"
                      % (re.findall(r"All contours = [^\n]*", transcript) or ["?"])[-1].strip())
    if reasons == 0:
        lines = [l.strip() for l in transcript.splitlines() if l.strip()]
        at = next((i for i, l in enumerate(lines) if l.startswith("Error - Contours are not created. Correct")),
                  len(lines))
        tail = " | ".join(lines[max(0, at - 5):at + 1])
        faults.append("[no program] no program, for a reason the test does not know: " + tail[-600:])
    return faults


# NCCreate keeps a program whose check found faults and names each: by its contour and path group, or by its line
# alone, with the program line (counted from 1) at the end.
WRITTEN_WITH_FAULTS = "is written, but the check of the program found faults"
NAMED_OF_CONTOUR = re.compile(r"^\s*contour (\d+) \(path group (\d+)\) at \S+: (.*), line (\d+)\s*$")
NAMED_OF_LINE = re.compile(r"^\s*line (\d+): (.*?)\s*$")
# rs274's refusals and the faults NCCreate names for them: (words of rs274's message, words of the named fault).
REFUSAL_KINDS = [
    (("concave corner", "gouging"), ("in a concave corner", "cut on its inside with kerf compensation")),
    (("not less than arc radius",), ("cut on its inside with kerf compensation",)),
    (("entry move",), ("kerf compensation turned on along a move",)),
    (("zero feed",), ("a feed of zero",)),
    (("comment",), ("a comment inside a comment", "without its pair")),
]


def named_faults(transcript):
    """The faults NCCreate named after its program: (fault text, program line, path group or None)."""
    if WRITTEN_WITH_FAULTS not in transcript:
        return []
    named = []
    for line in transcript.split(WRITTEN_WITH_FAULTS, 1)[1].splitlines()[1:]:
        m = NAMED_OF_CONTOUR.match(line)
        if m:
            named.append((m.group(3), int(m.group(4)), int(m.group(2))))
            continue
        m = NAMED_OF_LINE.match(line)
        if m:
            named.append((m.group(2), int(m.group(1)), None))
    return named


def cut_of_lines(text):
    """For each line of the program (counted from 1), the number of the cut it belongs to (pierce to rapid), or
    None for a line outside every cut."""
    of = [None]
    cut, count, motion = None, 0, 0
    for raw in text.splitlines():
        line = re.sub(r"\([^)]*\)", "", raw.split(";")[0]).upper()
        for letter, value in re.findall(r"([GM])\s*(\d+(?:\.\d*)?)", line):
            v = round(float(value), 1)
            if letter == "G" and v in (0, 1, 2, 3):
                motion = int(v)
            elif letter == "M" and v == 5:
                cut = None
        if re.search(r"[XYIJ]\s*[-+.\d]", line):
            if motion == 0:
                cut = None
            elif cut is None:
                count += 1
                cut = count
        of.append(cut)
    return of


def rs274_refusal_unnamed(output, text, named):
    """None when NCCreate named a fault of the kind rs274 refused the program for, at the block rs274 stopped at or
    in the same cut; otherwise the failure. rs274 ends its refusal with the message and the block as written."""
    lines = [l.strip() for l in output.splitlines() if l.strip()]
    block = lines[-1] if lines else ""
    message = lines[-2].lower() if len(lines) >= 2 else ""
    program = text.splitlines()
    at = [n + 1 for n, l in enumerate(program) if l.strip() == block]
    words = next((w for m, w in REFUSAL_KINDS if any(k in message for k in m)), None)
    if at and words is not None:
        cut_of = cut_of_lines(text)
        for fault, line, _ in named:
            if not any(w in fault for w in words):
                continue
            for n in at:
                if line == n or (0 < line < len(cut_of) and cut_of[line] is not None and cut_of[line] == cut_of[n]):
                    return None
    where = "line %s" % ", ".join(map(str, at)) if at else "a block not found in the program"
    return "[rs274 refusal not named by NCCreate] at %s: %s" % (where, output[-400:])


def check_program(cuts, ref, named=None):
    """The faults of the program's cuts against the reference. `named` holds what NCCreate named of the drawing's
    loops (named_loops): a loop named so, and confirmed by the reference, is no fault for not being cut as such."""
    named = named or NamedLoops()
    faults = []
    # The module straightens arcs lower than 0.05 and drops arc pieces shorter than 0.1 (its segment correction),
    # and draws an ellipse as arcs of 18 degrees of its parameter (0.094 off a 365 x 160 ellipse); the reference
    # is flattened within 0.01: a cut within 0.15 of the drawing is on it. A converted spline's chords may lie
    # farther off their curve (0.19 on a knot span 3.5 m long): a cut within their sag and 0.15 more is on it.
    tol = 0.15
    # Which cuts pass along each closed loop.
    cut_grid = SegmentGrid(ref.cell)
    for c, cut in enumerate(cuts):
        for i in range(len(cut.points) - 1):
            cut_grid.add(cut.points[i][:2], cut.points[i + 1][:2], c)
    near_of = {}

    def near_points(c):
        """For each point of cut c, the pieces within the tolerance (computed once)."""
        if c not in near_of:
            near_of[c] = [ref.grid.near(p[:2], tol) for p in cuts[c].points]
        return near_of[c]
    areas = [abs(area(l)) for l in ref.loops]
    covering = []
    for k, loop in enumerate(ref.loops):
        samples = resample(loop, max(0.5, ref.cell / 4))
        samples = samples[:: max(1, len(samples) // 200)]
        counts = {}
        loop_tol = tol + max(ref.sag.get(i, 0.0) for i in ref.loop_pieces[k])
        for p in samples:
            for c in cut_grid.near(p, loop_tol):
                counts[c] = counts.get(c, 0) + 1
        # A loop finer than the tolerance (an eye a twentieth of a millimetre across) lies near a cut beside it
        # as well: a cut covers a loop only when one of its points lies on the loop's pieces.
        covering.append(sorted(c for c, n in counts.items() if n >= 0.9 * len(samples) and
                               any(ref.grid.near(p[:2], 0.02) & ref.loop_pieces[k] for p in cuts[c].points)))
    # Loops closer together than the tolerance (a ring a tenth of a millimetre wide) are each passed by both cuts:
    # a cut belongs to the loop whose pieces its own points lie on exactly.
    claims = {}
    for k, cover in enumerate(covering):
        for c in cover:
            claims.setdefault(c, []).append(k)
    for c, loops in claims.items():
        if len(loops) < 2:
            continue
        exact = {k: sum(1 for p in cuts[c].points if ref.grid.near(p[:2], 0.01) & ref.loop_pieces[k]) for k in loops}
        best = max(exact.values())
        for k in loops:
            if exact[k] < best:
                covering[k].remove(c)
    # Holes and outlines: a loop inside an odd number of others is a hole.
    parents = []
    boxes = [(min(p[0] for p in l), min(p[1] for p in l), max(p[0] for p in l), max(p[1] for p in l))
             for l in ref.loops]
    for k, loop in enumerate(ref.loops):
        probe = loop[0]
        best = None
        for o, other in enumerate(ref.loops):
            if o == k or areas[o] <= areas[k]:
                continue
            bk, bo = boxes[k], boxes[o]
            if bk[0] < bo[0] or bk[1] < bo[1] or bk[2] > bo[2] or bk[3] > bo[3]:
                continue
            if inside(probe, other) and inside(loop[len(loop) // 2], other):
                if best is None or areas[o] < areas[best]:
                    best = o
        parents.append(best)

    def depth(k):
        d = 0
        while parents[k] is not None and d < 64:
            k = parents[k]
            d += 1
        return d
    for k, loop in enumerate(ref.loops):
        where = "loop at (%.3f, %.3f) of %d points" % (loop[0][0], loop[0][1], len(loop))
        hole = depth(k) % 2 == 1
        kind = "hole" if hole else "outline"
        if not covering[k] and named.left_out(ref, k):
            continue  # left out and named, as finer than the module's smallest segment
        if len(covering[k]) != 1:
            faults.append("[%s cut %d times] %s" % (kind, len(covering[k]), where))
            continue
        cut = cuts[covering[k][0]]
        on = [p for p, found in zip(cut.points, near_points(covering[k][0])) if found & ref.loop_pieces[k]]
        comps = [p[2] for p in on]
        comp = max(set(comps), key=comps.count) if comps else 40
        if comp == 40:
            if not named.nearly_closed(ref, k):
                faults.append("[%s cut without kerf compensation] %s" % (kind, where))
            continue
        ccw = area([p[:2] for p in on]) > 0
        tool_inside = (comp == 41) == ccw
        if tool_inside != hole:
            faults.append("[%s cut with the tool %s] %s" % (kind, "inside" if tool_inside else "outside", where))
        if hole and parents[k] is not None and len(covering[parents[k]]) == 1:
            if covering[parents[k]][0] < covering[k][0]:
                faults.append("[hole cut after its outline] %s" % where)
    # Nothing cut where there is no geometry, but at a cut's two ends (its lead-in and lead-out, which may pass
    # over other lines): between its first and its last point on its own pieces (the loop it cuts, or the pieces
    # it follows most), every point lies on the drawing.
    cut_loop = {}
    for k, cover in enumerate(covering):
        for c in cover:
            cut_loop[c] = k
    for c, cut in enumerate(cuts):
        pts = [p[:2] for p in cut.points]
        near = near_points(c)
        if c in cut_loop:
            own = ref.loop_pieces[cut_loop[c]]
        else:
            hits = {}
            for found in near:
                for piece in found:
                    hits[piece] = hits.get(piece, 0) + 1
            # A piece shorter than five of the cut's steps (a 1 mm edge) gives fewer points: it needs as many.
            step = polyline_length(pts) / max(1, len(pts) - 1)
            own = {piece for piece, n in hits.items()
                   if n >= min(5, max(1, len(pts) // 5), max(1, int(polyline_length(ref.pieces[piece]) / step)))}
        # A lead may run beside the drawing's lines within the tolerance: the cut's own part starts and ends where
        # it lies on its own pieces exactly (a vertex of the contour): within the reference's flattening (0.01)
        # and the program's rounding of points and arc centres to 0.001 each.
        mine = [bool(ref.grid.near(p, 0.02) & own) if found & own else False for p, found in zip(pts, near)]
        if not any(mine):
            faults.append("[cut where model space has no geometry] cut %d from (%.3f, %.3f), %.3f mm long"
                          % (c + 1, pts[0][0], pts[0][1], polyline_length(pts)))
            continue
        first = mine.index(True)
        last = len(mine) - 1 - mine[::-1].index(True)
        lead_in = polyline_length(pts[: first + 1])
        lead_out = polyline_length(pts[last:])
        inner = 0.0
        for i in range(first, last):
            if not near[i] or not near[i + 1]:
                inner += dist(pts[i], pts[i + 1])
        if lead_in > LEAD_IN + 1.0 or lead_out > LEAD_OUT + 1.0 or inner > 0.5:
            faults.append("[cut where model space has no geometry] cut %d from (%.3f, %.3f): %.3f mm before the "
                          "drawing's lines, %.3f mm after them, %.3f mm between" % (c + 1, pts[0][0], pts[0][1],
                                                                                lead_in, lead_out, inner))
    return faults


class NamedLoops:
    """What NCCreate named of the drawing's loops after its verdict: closed contours that contour creation left out
    (finer than its smallest segment), and open contours cut on their line that a joining distance would close.
    Each is taken only where the reference confirms it."""
    LEFT_OUT = re.compile(r"the closed contour at ([-\d.]+),([-\d.]+), ([\d.]+) across, is not in the program")
    NEARLY_CLOSED = re.compile(r"open contour \d+ at ([-\d.]+),([-\d.]+) is cut on its line: it would be closed "
                               r"with a gap of ([\d.]+)")

    def __init__(self, transcript=""):
        text = transcript.split(WRITTEN_WITH_FAULTS, 1)[1] if WRITTEN_WITH_FAULTS in transcript else ""
        self.left = [tuple(map(float, m)) for m in self.LEFT_OUT.findall(text)]
        self.open = [tuple(map(float, m)) for m in self.NEARLY_CLOSED.findall(text)]

    @staticmethod
    def _on(ref, k, x, y):
        return bool(ref.grid.near((x, y), 0.01) & ref.loop_pieces[k])

    def left_out(self, ref, k):
        """Loop k was named as left out, and it is as fine as named: its extent within a hundredth of what was
        named, and narrower than the kerf, so that no cut could have made it anyway."""
        loop = ref.loops[k]
        extent = max(max(p[0] for p in loop) - min(p[0] for p in loop), max(p[1] for p in loop) - min(p[1] for p in loop))
        return any(self._on(ref, k, x, y) and abs(extent - across) <= 0.01 and extent < KERF
                   for x, y, across in self.left)

    def nearly_closed(self, ref, k):
        """Loop k was named as open with a gap, and the reference has such a gap: two ends of its pieces that it
        joined (within its joining distance) lie that far apart, give or take the printed digits."""
        ends = [p for i in ref.loop_pieces[k] for p in (ref.pieces[i][0], ref.pieces[i][-1])]
        widest = 0.0
        for a in range(len(ends)):
            joint = min((dist(ends[a], ends[b]) for b in range(len(ends)) if b != a and b != a ^ 1), default=0.0)
            widest = max(widest, joint)
        return any(self._on(ref, k, x, y) and 0.0 < gap and abs(widest - gap) <= 0.00006 for x, y, gap in self.open)


def polyline_length(pts):
    return sum(dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def check_drawing(args, drawing):
    name = os.path.basename(drawing)
    with tempfile.TemporaryDirectory(prefix="corpus-") as folder:
        program = os.path.join(folder, "part.nc")
        script = os.path.join(folder, "shop.scr")
        with open(script, "w") as f:
            f.write(SHOP_SCRIPT.format(program=program))
        registry = os.path.join(folder, "registry.reg")
        with open(registry, "w", newline="") as f:
            f.write("Windows Registry Editor Version 5.00\r\n\r\n"
                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n\"LangMenu\"=\"EN\"\r\n")
        try:
            run = subprocess.run([args.cadhost, drawing, "--load", "laser", "--install", args.install, "--registry",
                                  registry, "--script", script], capture_output=True, text=True, errors="replace",
                                 cwd=folder, timeout=args.timeout, env=dict(os.environ, HOME=folder))
            transcript = run.stdout + run.stderr
        except subprocess.TimeoutExpired:
            return name, ["[time] the shop's commands took longer than %d s" % args.timeout], ""
        ref = Reference(drawing)
        if ref.error is not None:
            if "is successfully created" in transcript:
                return name, ["[reference] the program was made, but ezdxf cannot read the drawing: " + ref.error], ""
            return name, [], "refused; the reference cannot read it either (%s)" % ref.error
        if "cannot open drawing" in transcript:
            return name, ["[reading] cadhost did not open a drawing ezdxf reads: " + transcript.strip()[-300:]], ""
        written_with_faults = WRITTEN_WITH_FAULTS in transcript
        if "is successfully created" not in transcript and not written_with_faults:
            faults = refusal_faults(transcript, ref)
            return name, faults, "no program" if faults else "refused, the reason confirmed by the reference"
        if os.environ.get("CORPUS_KEEP"):
            import shutil
            shutil.copy(program, os.environ["CORPUS_KEEP"])
        with open(program, encoding="latin-1") as f:
            text = f.read()
        faults = []
        status, output = run_rs274(folder, program)
        if status != 0 or "error" in output.lower():
            unnamed = rs274_refusal_unnamed(output, text, named_faults(transcript))
            if unnamed:
                faults.append(unnamed)
        # Huge drawings are looked at in steps of a fraction of their grid's cells.
        faults += check_program(read_program(text, max(SAMPLE, ref.cell / 8)), ref, NamedLoops(transcript))
        note = "%d loops cut" % len(ref.loops)
        if written_with_faults:
            more = re.search(r"^\s*\.\.\. and (\d+) more", transcript.split(WRITTEN_WITH_FAULTS, 1)[1], re.M)
            note += ", written with %d faults named by NCCreate" % (len(named_faults(transcript)) +
                                                                     (int(more.group(1)) if more else 0))
        return name, faults, note


# Drawings whose faults are known and not mended yet, each with what is wrong. They are still cut and checked on
# every run and their faults printed as KNOWN; a drawing of this list that comes out clean fails the run, so the
# list only ever shrinks.
KNOWN_FAULTS = {
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--install", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--shard", default="0/1")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--timeout", type=int, default=900)
    parser.add_argument("drawings", nargs="*")
    args = parser.parse_args()
    args.cadhost = os.path.abspath(args.cadhost)
    args.install = os.path.abspath(args.install)
    if not os.path.isdir(args.corpus):
        print("the corpus %s is not there" % args.corpus)
        return 77
    names = args.drawings or sorted(f for f in os.listdir(args.corpus) if f.lower().endswith(".dxf"))
    k, n = (int(v) for v in args.shard.split("/"))
    names = [f for i, f in enumerate(names) if i % n == k]
    failed = 0
    started = time.monotonic()
    def timed(f):
        start = time.monotonic()
        name, faults, note = check_drawing(args, os.path.join(args.corpus, f))
        return name, faults, "%s (%.0f s)" % (note, time.monotonic() - start)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, faults, note in pool.map(timed, names):
            if name in KNOWN_FAULTS:
                if faults:
                    print("KNOWN %s (%s): %d faults, the first: %s" % (name, KNOWN_FAULTS[name], len(faults),
                                                                     faults[0]))
                else:
                    failed += 1
                    print("FAIL %s comes out clean: take it off the list of known faults" % name)
                sys.stdout.flush()
                continue
            if faults:
                failed += 1
                for fault in faults[:12]:
                    print("FAIL %s %s" % (name, fault))
                if len(faults) > 12:
                    print("FAIL %s ... and %d more" % (name, len(faults) - 12))
                print("     %s: %s" % (name, note))
            else:
                print("ok   %s: %s" % (name, note))
            sys.stdout.flush()
    cpu = os.times()
    print("%d of %d drawings fail; %.0f s, %.0f s of CPU (user and system, with cadhost and rs274)" % (
        failed, len(names), time.monotonic() - started,
        cpu.user + cpu.system + cpu.children_user + cpu.children_system))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
