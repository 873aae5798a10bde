"""The walker's own readers checked on programs and sheets whose faults are known: a truth that cannot fail finds
nothing, so each truth is shown failing on the fault it names and holding on the sound case."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import drawings  # noqa: E402
import ezdxf  # noqa: E402
import ncread  # noqa: E402
import sheet  # noqa: E402

# A 100 x 60 plate with a hole of radius 5 at (50, 30), as the generator records a drawing's meaning.
PLATE = {"loops": [{"role": "outline", "pts": [(0, 0), (100, 0), (100, 60), (0, 60)], "depth": 0},
                   {"role": "hole", "pts": drawings.circle_points(50, 30, 5), "depth": 1,
                    "prims": [("arc", 50, 30, 5, 0.0, 6.283185307179586)]}],
         "opens": [], "texts": []}

HOLE = "G00 G40 X50 Y30\nM03\nG01 G41 D01 X55 Y30 F300\nG03 X55 Y30 I-5 J0\nG01 X50 Y30\nM05\n"
HOLE_G40 = "G00 G40 X50 Y30\nM03\nG01 X55 Y30 F300\nG03 X55 Y30 I-5 J0\nG01 X50 Y30\nM05\n"
OUTLINE = ("G00 G40 X105 Y-5\nM03\nG01 G42 D01 X100 Y0\nG01 Y60\nX0\nY0\nX100\nG01 X105 Y-5\nM05\n")
STRAY = "G00 G40 X-50 Y30\nM03\nG01 G41 D01 X-45 Y30\nG03 X-45 Y30 I-5 J0\nM05\n"


def program(*passes, head="%\nG17 G21 G90 G40\n"):
    return head + "".join(passes) + "M30\n%\n"


def truths(text):
    return sorted({t for t, _ in ncread.check_cut(text, PLATE)})


class CutTruths(unittest.TestCase):
    def test_each_truth_fails_on_its_fault_and_holds_on_the_sound_cut(self):
        cases = [
            ("sound: hole inside, then outline outside", program(HOLE, OUTLINE), []),
            ("the hole cut twice", program(HOLE, HOLE, OUTLINE), ["closed contour cut twice"]),
            ("the hole on the line", program(HOLE_G40, OUTLINE), ["closed contour cut without compensation"]),
            ("the outline before its hole", program(OUTLINE, HOLE), ["contour cut after the contour around it"]),
            ("the hole left uncut", program(OUTLINE), ["closed contour not cut"]),
            ("a hole where the drawing has none", program(HOLE, STRAY, OUTLINE),
             ["cut where the drawing has nothing"]),
            ("the hole's tool outside", program(HOLE.replace("G41", "G42"), OUTLINE),
             ["closed contour compensated to the wrong side"]),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(truths(text), expected)

    def test_an_inch_program_is_read_in_millimetres(self):
        inch = program(HOLE, OUTLINE).replace("G21", "G20")
        scaled = []
        for line in inch.splitlines():
            words = []
            for w in line.split():
                if w[0] in "XYIJ" and len(w) > 1:
                    w = "%s%.4f" % (w[0], float(w[1:]) / 25.4)
                words.append(w)
            scaled.append(" ".join(words))
        self.assertEqual(truths("\n".join(scaled)), [])

    def test_a_program_at_a_tenth_of_the_size_is_told_as_such(self):
        tenth = []
        for line in program(HOLE, OUTLINE).splitlines():
            tenth.append(" ".join("%s%g" % (w[0], float(w[1:]) / 10) if w[0] in "XYIJ" and len(w) > 1 else w
                                  for w in line.split()))
        self.assertEqual(truths("\n".join(tenth)), ["program not at the drawing's true size"])

    def test_a_small_hole_of_a_large_part_is_measured_along_its_arc(self):
        # A hole of radius 0.5 in a plate 400 wide: the plate's sampling step (half a millimetre) would measure the
        # hole as a hexagon, 95.5 % of its length, and call a whole cut partial.
        big = {"loops": [{"role": "outline", "pts": [(0, 0), (400, 0), (400, 60), (0, 60)], "depth": 0},
                         {"role": "hole", "pts": drawings.circle_points(50, 30, 0.5), "depth": 1,
                          "prims": [("arc", 50, 30, 0.5, 0.0, 6.283185307179586)]}],
               "opens": [], "texts": []}
        outline = "G00 G40 X405 Y-5\nM03\nG01 G42 D01 X400 Y0\nG01 Y60\nX0\nY0\nX400\nG01 X405 Y-5\nM05\n"
        for name, arc, expected in [("whole", "G03 X50.5 Y30 I-0.5 J0", []),
                                    ("three quarters", "G03 X50 Y29.5 I-0.5 J0", ["closed contour cut partly"])]:
            with self.subTest(name):
                hole = "G00 G40 X50 Y30\nM03\nG01 G41 D01 X50.5 Y30 F300\n%s\nG01 X50 Y30\nM05\n" % arc
                self.assertEqual(sorted({t for t, _ in ncread.check_cut(program(hole, outline), big)}), expected)
        # The same in inches, three decimals: the centre and the ends rounded to a thousandth of an inch each cut
        # the hole 0.017 mm inside all round, 96.6 % of its length, and the cut is still whole.
        outline = ("G00 G40 X15.945 Y-0.197\nM03\nG01 G42 D01 X15.748 Y0\nG01 Y2.362\nX0\nY0\nX15.748\n"
                   "G01 X15.945 Y-0.197\nM05\n")
        for name, arc, expected in [("whole, in inches", "G03 X1.988 Y1.181 I-0.019 J0", []),
                                    ("three quarters, in inches", "G03 X1.969 Y1.162 I-0.019 J0",
                                     ["closed contour cut partly"])]:
            with self.subTest(name):
                hole = "G00 G40 X1.969 Y1.181\nM03\nG01 G41 D01 X1.988 Y1.181 F300\n%s\nG01 X1.969 Y1.181\nM05\n" % arc
                text = program(hole, outline, head="%\nG17 G20 G90 G40\n")
                self.assertEqual(sorted({t for t, _ in ncread.check_cut(text, big)}), expected)

    def test_passes_follow_the_tool_and_the_scribe(self):
        cuts, marks = ncread.passes("M03\nG01 X1 F100\nM05\nM64 P0\nG01 X2\nM65 P0\nM03\nG01 X3\nM05\n")
        self.assertEqual(len(cuts), 2)
        self.assertEqual(len(marks), 1)


class SheetTruths(unittest.TestCase):
    def sheet(self, places):
        doc = ezdxf.new("R2000")
        stock = doc.blocks.new("Stosk_300x200")
        stock.add_lwpolyline([(0, 0), (300, 0), (300, 200), (0, 200)], close=True)
        part = doc.blocks.new("plate")
        part.add_lwpolyline([(0, 0), (80, 0), (80, 50), (0, 50)], close=True)
        part.add_circle((40, 25), 10)
        disc = doc.blocks.new("disc")
        disc.add_circle((0, 0), 5)
        msp = doc.modelspace()
        msp.add_blockref("Stosk_300x200", (0, 0))
        for name, at in places:
            msp.add_blockref(name, at)
        path = os.path.join(tempfile.mkdtemp(), "sheet.dxf")
        doc.saveas(path)
        return path

    def test_overlaps_and_parts_off_the_stock_are_found_and_a_part_in_a_hole_is_not_one(self):
        cases = [
            ("apart", [("plate", (10, 10)), ("plate", (100, 10))], []),
            ("a disc in the plate's hole", [("plate", (10, 10)), ("disc", (50, 35))], []),
            ("a disc on the plate's material", [("plate", (10, 10)), ("disc", (20, 20))], ["overlaps"]),
            ("plates crossing", [("plate", (10, 10)), ("plate", (60, 30))], ["overlaps"]),
            ("a plate over the stock's edge", [("plate", (250, 10))], ["leaves the stock"]),
            ("a plate off the stock", [("plate", (400, 10))], ["leaves the stock"]),
        ]
        for name, places, expected in cases:
            with self.subTest(name):
                faults = sheet.sheet_faults(self.sheet(places))
                self.assertEqual(sorted({f.split(" ", 2)[2].split(" ")[0] + (" the stock" if "stock" in f else "")
                                         for f in faults}), expected, faults)

    def test_references_are_counted_per_block(self):
        _, _, counts = sheet.read_sheet(self.sheet([("plate", (10, 10)), ("plate", (100, 10)), ("disc", (5, 150))]))
        self.assertEqual(dict(counts), {"plate": 2, "disc": 1})


class Drawings(unittest.TestCase):
    def test_the_same_seed_makes_the_same_drawing_and_meaning(self):
        folder = tempfile.mkdtemp()
        a = drawings.make_part(7, os.path.join(folder, "a.dxf"))
        b = drawings.make_part(7, os.path.join(folder, "b.dxf"))
        self.assertEqual(a, b)
        ezdxf.readfile(os.path.join(folder, "a.dxf")).audit()


if __name__ == "__main__":
    unittest.main()
