"""The walker's later doors walked through cadhost on drawings of the generator: the drawing moved to the origin,
to the stock origin, to a typed corner or turned; polylines smoothed; a kind set by a pick on a drawing in
centimetres. Each road must hold its truths on the drawing where the walker says it lies, and fail them where it
does not (a truth that cannot fail checks nothing)."""

import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ezdxf  # noqa: E402
import walker  # noqa: E402

CADHOST = os.environ.get("ROADS_CADHOST", os.path.join(walker.SOURCE, "build", "dev", "apps", "cadhost", "cadhost"))
# Drawings of the generator: a plate in millimetres far from the origin with polyline circles, a flange in inches,
# a plate in centimetres far from the origin with circles and a stamp in paper space, a plate in centimetres at the
# origin with a circle and a block
MM_FAR, INCH, CM_FAR, CM_AT_ORIGIN = 18, 181, 307, 777006
CONTOURS = {"name": "contours", "lines": ["NCCreateContour", "optional msgbox OK", "optional Exit",
                                          "optional msgbox OK", "optional msgbox OK"]}
PATH = {"name": "path", "lines": ["NCSliceAuto", "optional msgbox OK"]}


def move(cmd, corner=None):
    step = {"name": cmd, "move": cmd, "lines": [cmd] + walker.MOVE_ANSWERS}
    if corner:
        step["corner"] = corner
    return step


@unittest.skipUnless(os.access(CADHOST, os.X_OK), "cadhost is not built")
class Doors(unittest.TestCase):
    def walk(self, seed, steps, origin=None):
        env = walker.Env(os.path.dirname(os.path.dirname(os.path.dirname(CADHOST))), CADHOST)
        road = {"kind": "cut", "seed": seed, "post": "FANUC.MXT", "kerf": 0.2, "steps": steps, "lang": "EN"}
        if origin:
            road["stock_origin"] = origin
        top = tempfile.mkdtemp()
        try:
            folder = os.path.join(top, "road")
            os.makedirs(folder)
            faults, res, _, _ = walker.walk_cut(env, road, folder, steps)
            created = bool(walker.CREATED.search(walker.command_block(res["out"], "NCCreate") or ""))
            saved = os.path.join(folder, "saved.dxf")
            self.layers = sorted((e.dxftype(), e.dxf.layer) for e in ezdxf.readfile(saved).modelspace()
                                 if e.dxf.layer != "NC_Laser") if os.path.exists(saved) else []
            return faults, created, res["out"]
        finally:
            shutil.rmtree(top, ignore_errors=True)

    def test_a_moved_drawing_is_cut_where_it_now_lies(self):
        # (name, seed, step, stock origin, whether the same road is also judged on the drawing where it lay before,
        # where its truths must fail)
        cases = [
            ("to 0,0", MM_FAR, move("MoveToOrigin00"), None, True),
            ("to the stock origin", MM_FAR, move("MoveToOrigin"), (15.0, 7.5), False),
            ("turned, to the stock origin", MM_FAR, move("RotateAndCreateContour"), (-20.0, 40.0), True),
            ("to a typed corner", MM_FAR, move("MoveToPoint", (120.5, -30.25)), None, False),
            ("centimetres to a corner typed in millimetres", CM_AT_ORIGIN, move("MoveToPoint", (40.0, 60.0)), None,
             True),
            ("inches, turned", INCH, move("RotateAndCreateContour"), None, False),
        ]
        for name, seed, step, origin, unmoved in cases:
            with self.subTest(name):
                faults, created, out = self.walk(seed, [step, CONTOURS, PATH], origin)
                self.assertTrue(created, out)
                # the block hole of CM_AT_ORIGIN is cut as drawn: no kind is set on it
                self.assertEqual(faults, [], out)
                if not unmoved:
                    continue
                with mock.patch.object(walker, "moved", lambda meaning, *_: meaning):
                    faults, _, _ = self.walk(seed, [step, CONTOURS, PATH], origin)
                self.assertIn("closed contour not cut", [t for t, _ in faults])

    def test_a_move_leaves_paper_space_where_it_is(self):
        # the stamp drawn in paper space stays there: it was moved into model space with the part and cut there
        for step in (move("MoveToOrigin00"), move("MoveToPoint", (40.0, 60.0))):
            with self.subTest(step["name"]):
                faults, created, out = self.walk(CM_FAR, [step, CONTOURS, PATH])
                self.assertTrue(created, out)
                self.assertEqual(faults, [], out)

    def test_smoothed_polylines_are_cut_within_the_deviation(self):
        for dev in ("", "0.1"):
            with self.subTest(dev or "default"):
                smoothing = {"name": "smoothing", "smoothing": dev, "lines": ["SmoothingPolyline", "ALL", "", dev]}
                faults, created, out = self.walk(MM_FAR, [smoothing, CONTOURS, PATH])
                self.assertIn("Converted polylines - ", out)
                self.assertTrue(created, out)
                self.assertEqual(faults, [], out)

    def test_a_kind_picked_on_a_hole_of_a_centimetre_drawing_sets_that_hole(self):
        # the first kind command scales the drawing to millimetres before its pick: a pick typed in centimetres
        # met the outline's corner, and the outline was marked instead of the hole (seed 777006's drawing, its
        # circle hole)
        mark = {"name": "setMarkLine", "command": "setMarkLine", "kind_pick": True, "pick_seed": 5}
        faults, created, out = self.walk(CM_AT_ORIGIN, [mark, CONTOURS, PATH])
        self.assertIn("1 found", walker.command_block(out, "setMarkLine"))
        self.assertTrue(created, out)
        self.assertEqual(faults, [], out)
        self.assertIn(("CIRCLE", "MarkLine"), self.layers)
        # the same pick typed in centimetres: the circle is not marked
        with mock.patch.object(walker, "pick_factor", lambda meaning: 10.0):
            self.walk(CM_AT_ORIGIN, [mark, CONTOURS, PATH])
        self.assertNotIn(("CIRCLE", "MarkLine"), self.layers)


if __name__ == "__main__":
    unittest.main()
