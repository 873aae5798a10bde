#!/usr/bin/python3
"""Small drawings of our own, made here with ezdxf or written as text, each with a habit that real drawings have,
run through the shop's commands and checked against the drawing by shop_corpus_check.py:
  - rings.dxf: loops closer together than a kerf (a ring 0.1 wide inside a frame 0.05 wide, all in LINEs, as a
    solid modeller exports a section): each loop is cut once, and each cut belongs to its own loop;
  - lines_3d.dxf: a plate and its hole drawn with LINEs whose ends lie at different heights (the edges of a
    model): cut as their plan;
  - r12_objects.dxf: an R12 drawing whose tables and entities have no handles beside an OBJECTS section with
    handles (a point-cloud program writes so), with a closed 3D polyline: cut, not left without a path.

  - sliver.dxf: a hole drawn as two open polylines that begin with an arc shorter than the smallest segment and
    two lines between them (as a drawing program exports a thin cut-out): the hole stays closed and is cut once,
    compensated;
  - eye.dxf: a hole a twentieth of a millimetre across drawn as a ring of short arcs, beside a hole of a size to
    cut: the fine one is named as left out, never dropped in silence.

Usage: own_drawings_check.py --cadhost EXE --install DIR
"""
import math
import os
import subprocess
import sys
import tempfile

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def polygon(centre, radius, sides, phase=0.0):
    return [(centre[0] + radius * math.cos(phase + 2 * math.pi * k / sides),
             centre[1] + radius * math.sin(phase + 2 * math.pi * k / sides)) for k in range(sides)]


def add_loop(msp, points, heights=None):
    n = len(points)
    for k in range(n):
        a, b = points[k], points[(k + 1) % n]
        za = heights[k] if heights else 0.0
        zb = heights[(k + 1) % n] if heights else 0.0
        msp.add_line((a[0], a[1], za), (b[0], b[1], zb))


def rings(path):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    add_loop(msp, [(-20, -20), (20, -20), (20, 20), (-20, 20)])
    add_loop(msp, [(-19.95, -19.95), (19.95, -19.95), (19.95, 19.95), (-19.95, 19.95)])
    for centre in ((-8, 0), (8, 0)):
        add_loop(msp, polygon(centre, 3.0, 58))
        add_loop(msp, polygon(centre, 2.9, 55, 0.01))
    doc.saveas(path)


def lines_3d(path):
    doc = ezdxf.new("R2000", units=4)  # millimetres
    msp = doc.modelspace()
    add_loop(msp, [(0, 0), (100, 0), (100, 60), (0, 60)], [0.5, -0.5, 0.5, -0.5])
    add_loop(msp, [(40, 20), (40, 40), (60, 40), (60, 20)], [0.0, 0.0, 7.0, 0.0])
    doc.saveas(path)


def r12_objects(path):
    def groups(*pairs):
        return "".join("%3d\n%s\n" % (code, value) for code, value in pairs)
    vertices = [(10.0, -5.0, 0.48), (30.0, -15.0, 0.49), (45.0, -14.0, 0.47), (35.0, -3.0, 0.49)]
    text = groups((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"), (0, "ENDSEC"))
    text += groups((0, "SECTION"), (2, "TABLES"),
                   (0, "TABLE"), (2, "LTYPE"), (70, 1), (0, "LTYPE"), (2, "CONTINUOUS"), (70, 0), (3, "Solid line"),
                   (72, 65), (73, 0), (40, 0.0), (0, "ENDTAB"),
                   (0, "TABLE"), (2, "LAYER"), (70, 2), (0, "LAYER"), (2, "0"), (70, 0), (62, 7), (6, "CONTINUOUS"),
                   (0, "LAYER"), (2, "POLYLINE_001"), (70, 0), (62, 3), (6, "CONTINUOUS"), (0, "ENDTAB"),
                   (0, "TABLE"), (2, "APPID"), (70, 1), (0, "APPID"), (2, "ACAD"), (70, 0), (0, "ENDTAB"),
                   (0, "ENDSEC"))
    text += groups((0, "SECTION"), (2, "ENTITIES"), (0, "POLYLINE"), (8, "POLYLINE_001"), (66, 1), (70, 8),
                   (10, 0.0), (20, 0.0), (30, 0.0))
    for x, y, z in vertices + vertices[:1]:
        text += groups((0, "VERTEX"), (8, "POLYLINE_001"), (10, x), (20, y), (30, z), (70, 32))
    text += groups((0, "SEQEND"), (0, "ENDSEC"))
    # The named objects: the group dictionary and the others by handles that the reader gives the tables' records
    # and the entities above, which come without one.
    objects = [(0, "SECTION"), (2, "OBJECTS"), (0, "DICTIONARY"), (5, "C"), (100, "AcDbDictionary"),
               (3, "ACAD_GROUP"), (350, "D"), (3, "ACAD_MLINESTYLE"), (350, "17")]
    for handle in ("D", "17"):
        objects += [(0, "DICTIONARY"), (5, handle), (330, "C"), (100, "AcDbDictionary")]
    text += groups(*objects, (0, "ENDSEC"), (0, "EOF"))
    with open(path, "w", newline="\r\n") as f:
        f.write(text)


def plate(msp, width=30.0, height=20.0):
    add_loop(msp, [(0, 0), (width, 0), (width, height), (0, height)])


def sliver(path):
    doc = ezdxf.new("R2000", units=4)
    msp = doc.modelspace()
    plate(msp)
    # Each polyline begins with an arc 0.03 long, its bulge a half circle: short enough for segment correction.
    msp.add_lwpolyline([(10, 8, 0, 0, 1.0), (10.03, 8, 0, 0, 0), (20, 8), (20, 10)], format="xyseb")
    msp.add_line((20, 10), (20, 12))
    msp.add_lwpolyline([(20, 12, 0, 0, 1.0), (19.97, 12, 0, 0, 0), (10, 12), (10, 10)], format="xyseb")
    msp.add_line((10, 10), (10, 8))
    doc.saveas(path)


def eye(path):
    doc = ezdxf.new("R2000", units=4)
    msp = doc.modelspace()
    plate(msp)
    add_loop(msp, [(5, 5), (10, 5), (10, 10), (5, 10)])
    arcs = 12
    bulge = math.tan(2 * math.pi / arcs / 4)
    msp.add_lwpolyline([(20 + 0.025 * math.cos(2 * math.pi * k / arcs), 10 + 0.025 * math.sin(2 * math.pi * k / arcs),
                         0, 0, bulge) for k in range(arcs)], format="xyseb", close=True)
    doc.saveas(path)


def main():
    args = sys.argv[1:]
    with tempfile.TemporaryDirectory(prefix="own-drawings-") as folder:
        for make in (rings, lines_3d, r12_objects, sliver, eye):
            make(os.path.join(folder, make.__name__ + ".dxf"))
        run = subprocess.run([sys.executable, os.path.join(HERE, "shop_corpus_check.py"), *args, "--corpus", folder])
        return run.returncode


if __name__ == "__main__":
    sys.exit(main())
