"""Parts about as wide as the kerf, cut through cadhost and read back by LinuxCNC's rs274 and the walker's reader.

Each drawing holds a row of parts far apart: rounded rectangles entered at a corner by a slanted lead-in (their
corners small enough that contour creation straightens them, or large enough to stay arcs) and circles entered
along a radius, drawn counter-clockwise or clockwise, in millimetres with the millimetre post or in inches with an
inch copy of it. Each program must be called plainly created, be read clean by rs274 with the kerf as the tool, and
cut every part whole, once, outside, with compensation on."""

import math
import os
import random
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import drawings  # noqa: E402
import ncread  # noqa: E402
import walker  # noqa: E402

KERF = 1.5
CADHOST = os.environ.get("ROADS_CADHOST", os.path.join(walker.SOURCE, "build", "dev", "apps", "cadhost", "cadhost"))


def rounded(x0, y0, w, h, r, clockwise):
    """A rectangle with corners of radius r as a closed polyline's vertices (x, y, bulge)."""
    b = math.tan(math.pi / 8)
    pts = [(x0 + r, y0, 0), (x0 + w - r, y0, b), (x0 + w, y0 + r, 0), (x0 + w, y0 + h - r, b),
           (x0 + w - r, y0 + h, 0), (x0 + r, y0 + h, b), (x0, y0 + h - r, 0), (x0, y0 + r, b)]
    if not clockwise:
        return pts
    # the same outline the other way round: each vertex takes the bulge of the segment that now leaves it
    back = list(reversed(pts))
    return [(x, y, -back[(k + 1) % len(back)][2]) for k, (x, y, _) in enumerate(back)]


def drawing(path, units, clockwise, scale):
    """The row of parts `scale` kerfs wide in `units` (sizes in mm): answers the meaning."""
    part = drawings.Part(random.Random(0), units)
    x = 0.0
    w = KERF * scale
    for corner in (0.15, 0.3):  # the road's corners (straightened when small), and larger ones
        h = 0.87 * w
        pts = rounded(x, 0.0, w, h, corner * h, clockwise)
        part.msp.add_lwpolyline([(*part.d(px, py), 0, 0, b) for px, py, b in pts], format="xyseb", close=True)
        kept = drawings.repaired(pts, 0.1, 0.05)
        part.loop("outline", [(px, py) for px, py, _ in pts], 0, drawings.bulge_prims(kept))
        x += w + 20.0
    r = w / 2
    part.msp.add_circle(part.d(x + r, r), part.s(r))
    part.loop("outline", drawings.circle_points(x + r, r, r), 0, [("arc", x + r, r, r, 0.0, 2 * math.pi)])
    x += w + 20.0
    part.save(path)
    return part.meaning()


@unittest.skipUnless(os.access(CADHOST, os.X_OK), "cadhost is not built")
class SmallParts(unittest.TestCase):
    def test_parts_about_the_kerf_are_cut_whole_outside_or_named(self):
        env = walker.Env(os.path.dirname(os.path.dirname(os.path.dirname(CADHOST))), CADHOST)
        for units, post in (("mm", "FANUC.MXT"), ("inch", walker.INCH_COPY)):
            for clockwise, scale in [(c, s) for c in (False, True) for s in (0.8, 1.0, 1.3, 2.5)]:
                with self.subTest(units=units, clockwise=clockwise, scale=scale), \
                        tempfile.TemporaryDirectory() as top:
                    folder = os.path.join(top, "road")
                    settings = os.path.join(top, "settings")
                    os.makedirs(folder)
                    os.makedirs(settings)
                    meaning = drawing(os.path.join(folder, "part.dxf"), units, clockwise, scale)
                    with open(os.path.join(settings, "registry.reg"), "w", newline="") as f:
                        f.write(walker.registry_text({"post": post, "kerf": KERF}, settings))
                    with open(os.path.join(folder, "road.scr"), "w") as f:
                        f.write("NCCreateContour\noptional msgbox OK\nNCSliceAuto\noptional msgbox OK\n" +
                                "\n".join(walker.finale_lines({})) + "\n")
                    res = walker.run_cadhost(env, ["part.dxf", "--load", "laser", "--install", env.data,
                                                   "--registry", walker.REG, "--script", "road.scr"], folder)
                    self.assertEqual(res["status"], 0, res["out"] + res["err"])
                    block = walker.command_block(res["out"], "NCCreate") or ""
                    prog = os.path.join(folder, "prog.nc")
                    self.assertTrue(os.path.exists(prog), res["out"])
                    ok, why = ncread.rs274(prog, KERF, folder)
                    text = open(prog).read()
                    faults = ncread.check_cut(text, meaning)
                    # every part can be cut: the program is called plainly created, read clean by rs274 and cuts
                    # each part whole, once, outside
                    self.assertTrue(walker.plain_claim(block), block + "\n" + text)
                    self.assertTrue(ok, why + "\n" + text)
                    self.assertEqual(faults, [], text)


if __name__ == "__main__":
    unittest.main()
