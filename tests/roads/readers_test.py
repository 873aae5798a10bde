"""The walker's own readers checked on programs and sheets whose faults are known: a truth that cannot fail finds
nothing, so each truth is shown failing on the fault it names and holding on the sound case."""

import math
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import drawings  # noqa: E402
import ezdxf  # noqa: E402
import ncread  # noqa: E402
import sheet  # noqa: E402
import walker  # noqa: E402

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


def shifted(text, dx):
    return re.sub(r"X(-?[\d.]+)", lambda m: "X%.4f" % (float(m.group(1)) + dx), text)


PIERCED_IN_PLATE = "G00 G40 X50 Y41\nM03\nG01 G41 D01 X50 Y35 F300\nG03 X50 Y35 I0 J-5\nG01 G40 X50 Y30\nM05\n"
LED_FROM_PLATE = "G00 G40 X66 Y30\nM03\nG01 G42 D01 X55 Y30 F300\nG03 X55 Y30 I-5 J0\nG01 G40 X50 Y30\nM05\n"
HOLE_OFF = HOLE.replace("G01 X50 Y30", "G01 G40 X50 Y30")
OUTLINE_OFF = OUTLINE.replace("G01 X105 Y-5", "G01 G40 X105 Y-5")


@unittest.skipIf(shutil.which("rs274") is None, "LinuxCNC's rs274 is not installed (scripts/setup installs it)")
class KerfTruths(unittest.TestCase):
    """Programs broken by hand: each fault is named by the truths (the swept kerf against the material from the
    compensated path rs274 computes, and the cut against the drawing), the sound program by none."""

    def truths(self, text, kerf=1.0, meaning=PLATE):
        folder = tempfile.mkdtemp()
        path = os.path.join(folder, "p.nc")
        with open(path, "w") as f:
            f.write(text)
        canon = []
        ok, why = ncread.rs274(path, kerf, folder, canon)
        found = {t for t, _ in ncread.check_cut(text, meaning)}
        if not ok:
            found.add("refused by rs274")
        if canon:
            found |= {f[0] for f in ncread.kerf_faults(canon[0], meaning, kerf, 0.02)}
        shutil.rmtree(folder)
        return found

    def test_each_planted_fault_is_named(self):
        sound = program(HOLE_OFF, OUTLINE_OFF)
        cases = [
            ("sound", sound, set(), 1.0),
            ("sound at kerf 0", sound, set(), 0.0),
            ("sound at kerf 5", program(HOLE_OFF, OUTLINE_OFF), set(), 5.0),
            ("a hole pierced 6 mm into the plate", program(PIERCED_IN_PLATE, OUTLINE_OFF), {"pierce in the part"}, 1.0),
            ("a hole's lead-in from 11 mm inside the plate", program(LED_FROM_PLATE, OUTLINE_OFF),
             {"pierce in the part"}, 1.0),
            ("a lead-out 18 mm into the plate", program(HOLE_OFF.replace("G01 G40 X50 Y30", "G01 G40 X73 Y30"),
                                                        OUTLINE_OFF),
             {"kerf swept into the part"}, 1.0),
            ("an outline's lead-in inside the part", program(HOLE_OFF, OUTLINE_OFF.replace("X105 Y-5\nM03",
                                                                                           "X95 Y5\nM03")),
             {"pierce in the part"}, 1.0),
            ("shifted 0.05", shifted(sound, 0.05), {"kerf swept into the part"}, 1.0),
            ("shifted 0.2", shifted(sound, 0.2), {"kerf swept into the part", "closed contour not cut"}, 1.0),
            ("G40", program(HOLE_OFF.replace("G41 D01", "G40"), OUTLINE_OFF.replace("G42 D01", "G40")),
             {"kerf swept into the part", "closed contour cut without compensation"}, 1.0),
            ("side swapped", program(HOLE_OFF.replace("G41", "G42"), OUTLINE_OFF.replace("G42", "G41")),
             {"kerf swept into the part", "closed contour compensated to the wrong side"}, 1.0),
            ("hole doubled", program(HOLE_OFF, HOLE_OFF, OUTLINE_OFF), {"closed contour cut twice"}, 1.0),
            ("hole dropped", program(OUTLINE_OFF), {"closed contour not cut"}, 1.0),
            ("outline first", program(OUTLINE_OFF, HOLE_OFF), {"contour cut after the contour around it"}, 1.0),
        ]
        for name, text, expected, kerf in cases:
            with self.subTest(name):
                found = self.truths(text, kerf)
                if expected:
                    self.assertTrue(expected <= found, found)
                else:
                    self.assertEqual(found, set())

    def test_a_part_on_another_cut_as_its_hole_is_named(self):
        # a disc of radius 5 dropped on the plate's material and cut as a hole of the plate
        sheet_meaning = {"loops": PLATE["loops"] + [
            {"role": "outline", "pts": drawings.circle_points(20, 30, 5), "depth": 0, "part": 1,
             "prims": [("arc", 20, 30, 5, 0.0, 6.283185307179586)]}], "opens": [], "texts": []}
        disc_as_hole = HOLE_OFF.replace("X50", "X20").replace("X55", "X25")
        disc_as_part = disc_as_hole.replace("G41", "G42").replace("G00 G40 X20 Y30", "G00 G40 X30 Y30").replace(
            "G01 G40 X20 Y30", "G01 G40 X30 Y30")
        found = self.truths(program(disc_as_hole, HOLE_OFF, OUTLINE_OFF), 1.0, sheet_meaning)
        self.assertIn("closed contour compensated to the wrong side", found)
        self.assertTrue(found & {"kerf swept into the part", "pierce in the part"}, found)
        found = self.truths(program(disc_as_part, HOLE_OFF, OUTLINE_OFF), 1.0, sheet_meaning)
        self.assertNotIn("closed contour compensated to the wrong side", found)


    def test_a_pierce_is_the_fault_of_the_contour_its_pass_cuts(self):
        # pierced 2 mm inside the plate's edge and led 21 mm to the hole: the pass cuts the hole, the outline is
        # only the nearest edge; the fault names the hole (an open fault of too small holes is told by it)
        folder = tempfile.mkdtemp()
        path = os.path.join(folder, "p.nc")
        led = "G00 G40 X50 Y58\nM03\nG01 X50 Y36 F300\nG01 G41 D01 X50 Y35\nG03 X50 Y35 I0 J-5\nG01 G40 X50 Y30\nM05\n"
        with open(path, "w") as f:
            f.write(program(led, OUTLINE_OFF))
        canon = []
        ok, why = ncread.rs274(path, 1.0, folder, canon)
        self.assertTrue(ok, why)
        found = [f for f in ncread.kerf_faults(canon[0], PLATE, 1.0, 0.02) if f[0] == "pierce in the part"]
        shutil.rmtree(folder)
        self.assertEqual(len(found), 1, found)
        self.assertIn("(hole at 55.000,30.000)", found[0][1])
        self.assertEqual(found[0][2], [1, 0])


class Excuses(unittest.TestCase):
    """A truth is excused only by the line that names that very fault at its contour."""

    def test_only_the_line_naming_the_fault_at_its_contour_excuses_it(self):
        text = program(HOLE_OFF, HOLE_OFF, OUTLINE_OFF)
        found = ncread.check_cut_at(text, PLATE)
        self.assertEqual([t for t, _, _ in found], ["closed contour cut twice"])
        cases = [
            ("named at the hole", "  contour 2 (path group 2) at 55.000,30.000: cut more than once (62.8 cut for a "
                                  "path of 31.4), line 9", True),
            ("named in Russian", "  контур 2 (группа пути 2) в точке 55.000,30.000: вырезан больше одного раза, "
                                 "строка 9", True),
            ("another fault at the hole", "  contour 2 (path group 2) at 55.000,30.000: not cut at all, line 9",
             False),
            ("the same fault at the outline", "  contour 1 (path group 1) at 100.000,30.000: cut more than once, "
                                              "line 3", False),
            ("a blanket word", "File prog.nc is written, but the check of the program found faults", False),
        ]
        for name, line, excuse in cases:
            with self.subTest(name):
                named = walker.named_faults(line, 1.0)
                self.assertEqual(walker.excused(found[0][0], found[0][2], named, PLATE, 1.0), excuse)

    def test_uncut_contours_are_excused_by_the_count_the_program_gives_and_no_more(self):
        text = program(OUTLINE_OFF)
        self.assertEqual(ncread.check_cut(text, PLATE, path_removed=1), [])
        self.assertEqual([t for t, _ in ncread.check_cut(text, PLATE, path_removed=0)], ["closed contour not cut"])
        two = dict(PLATE, loops=PLATE["loops"] + [dict(PLATE["loops"][1], pts=drawings.circle_points(20, 30, 5),
                                                       prims=[("arc", 20, 30, 5, 0.0, 6.283185307179586)])])
        self.assertEqual(len(ncread.check_cut(text, two, path_removed=1)), 2)

    def test_an_outline_first_is_excused_only_as_often_as_the_user_was_told(self):
        text = program(OUTLINE_OFF, HOLE_OFF)
        self.assertEqual(ncread.check_cut(text, PLATE, order_by_hand=1), [])
        self.assertEqual(len(ncread.check_cut(text, PLATE, order_by_hand=0)), 1)

    def test_a_refused_value_taken_in_silence_and_a_script_going_on_after_open_fail(self):
        quiet = {"status": 0, "out": "Command: NCCreate\nFile prog.nc is successfully created\n", "err": ""}
        self.assertEqual([t for t, _ in walker.script_faults(quiet, [], True)], ["refused value taken in silence"])
        told = dict(quiet, out=quiet["out"] + "Cutting feed must be greater than 0.\n")
        self.assertEqual(walker.script_faults(told, [], True), [])
        opened = dict(quiet, out="Command: OPEN\ncannot open missing_part.dxf: no such file\n" + quiet["out"])
        self.assertEqual([t for t, _ in walker.script_faults(opened, [{"open_missing": True}], False)],
                         ["script went on after OPEN failed"])
        self.assertEqual(walker.script_faults(dict(opened, status=1), [{"open_missing": True}], False), [])


class Kinds(unittest.TestCase):
    def test_a_hole_set_to_be_engraved_is_never_cut_through(self):
        meaning = dict(PLATE, loops=[PLATE["loops"][0], dict(PLATE["loops"][1], how="block")], units="mm")
        step = {"name": "setEngraveLine", "command": "setEngraveLine", "kind_pick": True, "pick_seed": 5}
        for name, said, role in [("found", "Command: setEngraveLine\nSelect objects: 1 found\n", "engrave"),
                                 ("missed", "Command: setEngraveLine\nSelect objects: 0 found\n", "hole")]:
            with self.subTest(name):
                after = walker.apply_kinds(meaning, [step], said)
                self.assertEqual(after["loops"][1]["role"], role)
        engraved = walker.apply_kinds(meaning, [step], "Command: setEngraveLine\n1 found\n")
        self.assertEqual([t for t, _ in ncread.check_cut(program(HOLE_OFF, OUTLINE_OFF), engraved)],
                         ["contour set to engrave cut through"])
        on_line = HOLE_OFF.replace("G41 D01", "G40")
        self.assertEqual(ncread.check_cut(program(on_line, OUTLINE_OFF), engraved), [])


    def test_a_base_line_gives_a_hole_its_cut_back_and_runs_on_all_are_counted(self):
        meaning = dict(PLATE, loops=[PLATE["loops"][0], dict(PLATE["loops"][1], how="circle")], units="mm")
        on_line = {"name": "setNoLeadInLine", "command": "setNoLeadInLine", "kind_pick": True, "pick_seed": 5}
        base = {"name": "setBaseLine", "command": "setBaseLine", "kind_pick": True, "pick_seed": 6}
        on_all = {"name": "base line on all", "lines": ["setBaseLine", "ALL", "", "^C"]}
        runs = {"setNoLeadInLine": "Command: setNoLeadInLine\nSelect objects: 1 found\n",
                "setBaseLine": "Command: setBaseLine\nSelect objects: 1 found\n",
                "on all": "Command: setBaseLine\nSelect objects: ALL\n15 found\n",
                "missed": "Command: setBaseLine\nSelect objects: 0 found\n"}
        cases = [
            ("a hole set to no lead-in", [on_line], ["setNoLeadInLine"], True),
            ("then set to the base line", [on_line, base], ["setNoLeadInLine", "setBaseLine"], False),
            ("the base line's pick missed", [on_line, base], ["setNoLeadInLine", "missed"], True),
            # the run on ALL is the first run of setBaseLine: the picked one is the second
            ("ALL, then no lead-in", [on_all, on_line, base], ["on all", "setNoLeadInLine", "missed"], True),
            ("ALL, no lead-in, the base line", [on_all, on_line, base], ["on all", "setNoLeadInLine",
                                                                          "setBaseLine"], False),
        ]
        for name, steps, said, expected in cases:
            with self.subTest(name):
                after = walker.apply_kinds(meaning, steps, "".join(runs[k] for k in said))
                self.assertEqual(bool(after["loops"][1].get("on_line")), expected)
                self.assertEqual(after["loops"][1]["role"], "hole")
        # a hole drawn twice with one copy on NoLeadIn is cut as drawn once ALL is on the base line
        twice = dict(meaning, loops=[meaning["loops"][0], dict(meaning["loops"][1], how="hole drawn twice (layer)",
                                                               on_line=True)])
        self.assertFalse(walker.apply_kinds(twice, [on_all], runs["on all"])["loops"][1]["on_line"])

    def test_a_converted_ellipse_is_no_pick_target(self):
        # an ellipse converted by the road is a chain of arcs: a pick on it selects one arc, not the hole
        meaning = dict(PLATE, loops=[PLATE["loops"][0], dict(PLATE["loops"][1], how="ellipse")], units="mm")
        step = {"name": "setMarkLine", "command": "setMarkLine", "kind_pick": True, "pick_seed": 5}
        self.assertEqual(walker.kind_target(step, meaning), 1)
        self.assertIsNone(walker.kind_target(step, dict(meaning, ellipses_converted=True)))

    def test_picks_are_typed_in_millimetres_once_a_centimetre_drawing_is_scaled(self):
        # the first command making the job scales a drawing in centimetres to millimetres, before any pick
        step = {"name": "setMarkLine", "command": "setMarkLine", "kind_pick": True, "pick_seed": 5}
        for units, factor in (("mm", 1.0), ("cm", 1.0), ("inch", 25.4), ("unitless", 1.0)):
            with self.subTest(units):
                meaning = dict(PLATE, loops=[PLATE["loops"][0], dict(PLATE["loops"][1], how="circle")],
                               units=units)
                x, y = [float(v) for v in walker.cut_step_lines(step, meaning)[1].split(",")]
                self.assertAlmostEqual(math.hypot(x * factor - 50, y * factor - 30), 5.0, 4)


# A sheet with a slot 2 mm wide (narrower than twice the default lead-in) and a hole 30 mm wide
SLOT_SHEET = {"loops": [
    {"role": "outline", "pts": [(0, 290), (120, 290), (120, 340), (0, 340)], "part": 0},
    {"role": "hole", "pts": [(64, 307), (64, 309), (60, 309), (60, 307)], "part": 0},
    {"role": "hole", "pts": drawings.circle_points(65, 307, 15), "part": 0}], "opens": [], "texts": []}


class OpenFaults(unittest.TestCase):
    """A road is told as meeting an open fault only by that fault's own signature."""

    def test_signatures(self):
        cut = {"kind": "cut", "seed": 1, "steps": [], "kerf": 0.2}
        nest = {"kind": "nest", "seed": 1, "steps": [{"command": "unit switch"}, {"command": "cut the sheet"}]}
        cases = [
            ("a kind on a block reference", cut, "contour set to engrave cut through",
             "hole at 1.000,2.000 (setEngraveLine, drawn as block): pass 2 cuts it", [], 59),
            ("a kind on a plain circle", cut, "contour set to engrave cut through",
             "hole at 1.000,2.000 (setEngraveLine, drawn as circle): pass 2 cuts it", [], None),
            # MINSERT, near-plan arcs and a script going on after OPEN failed are mended: no longer excused
            ("MINSERT uncut", cut, "closed contour not cut", "hole at 1,2: not cut (0% at most)", ["minsert"], None),
            ("an uncut hole elsewhere", cut, "closed contour not cut", "hole at 1,2: not cut", ["circle"], None),
            ("a near-plan arc", cut, "program refused by rs274 but called created",
             "Radius to end of arc differs from radius to start", ["near-plan normal 1e-09,0,-1"], None),
            ("a unit switch", nest, "part not at its true size on the sheet", "part1 at (0, 0): 1 mm2", [], 61),
            ("a wrong size without a switch", dict(nest, steps=[]), "part not at its true size on the sheet",
             "part1 at (0, 0): 1 mm2", [], None),
            ("OPEN went on", cut, "script went on after OPEN failed", "", [], None),
            # the job's texts moved by setBaseLine on ALL (mended: a kind leaves the job's layers): no longer excused
            ("a path lost after the base line on ALL", dict(cut, steps=[{"name": "base line on all"}]),
             "cutting path lost by QSAVE and a new run", "", [], None),
            # seed 1200151: a part of 3.1 x 2.1 mm at kerf 5, and the same fault at kerf 1
            ("a lead-in nicking a part narrower than the kerf", dict(cut, seed=1200151, kerf=5.0),
             "kerf swept into the part", "pass 1: the kerf enters the material at 82.664,440.611, the tool centre "
             "0.000 mm inside it (outline at 82.630,440.406)", [], 59),
            ("a lead-in nicking a part wider than the kerf", dict(cut, seed=1200151, kerf=1.0),
             "kerf swept into the part", "pass 1: the kerf enters the material at 82.664,440.611, the tool centre "
             "0.000 mm inside it (outline at 82.630,440.406)", [], None),
            ("a mirrored polyline hole smoothed", dict(cut, steps=[{"name": "smoothing 0.01"}]),
             "closed contour not cut", "hole at -63.896,319.304: not cut (0% at most)", ["mirrored polyline"], "new"),
            ("a mirrored polyline hole not smoothed", cut, "closed contour not cut",
             "hole at -63.896,319.304: not cut (0% at most)", ["mirrored polyline"], None),
            ("a path lost otherwise", cut, "cutting path lost by QSAVE and a new run", "", [], None),
            # on a nested sheet a hole too small for the lead-in is known by the sheet the road cut
            ("a pierce at a sheet's small slot", dict(nest, sheet_meaning=SLOT_SHEET), "pierce in the part",
             "pass 6 pierces at 56.374,304.124, 1.144 mm inside the material (hole at 64.000,307.000)", [], 59),
            ("a pierce at a sheet's large hole", dict(nest, sheet_meaning=SLOT_SHEET), "pierce in the part",
             "pass 2 pierces at 1,1, 1.1 mm inside the material (hole at 80.000,307.000)", [], None),
            ("a crash", cut, "crash", "exit -11", ["minsert", "near-plan normal 0,1e-06,1"], None),
        ]
        for name, road, truth, detail, habits, issue in cases:
            with self.subTest(name):
                known = walker.known_fault(road, truth, detail, habits)
                if issue is None:
                    self.assertIsNone(known)
                elif issue == "new":
                    self.assertTrue(known and known.endswith("(found by the roads, no issue yet)"), known)
                else:
                    self.assertTrue(known and known.endswith("(issue %d)" % issue), known)

    def test_a_stopped_road_names_the_step_it_stopped_in(self):
        res = {"out": "", "err": "cadhost: road.scr, line 4: the input ended while NCOrder (started at road.scr, "
                                 "line 3) waited for an answer", "line_steps": [0, 0, 1, 1, 2]}
        self.assertEqual(walker.stop_step(res), 1)
        res = {"out": "", "err": "road.scr, line 3: \"NCCreate\" does not answer the message box \"K\"",
               "line_steps": [0, 1, 2]}
        self.assertEqual(walker.stop_step(res), 1)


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
            ("a copy pasted over another", [("plate", (10, 10)), ("plate", (10, 10))], ["overlaps"]),
            ("a copy pasted a micron off", [("plate", (10, 10)), ("plate", (10.001, 10))], ["overlaps"]),
        ]
        for name, places, expected in cases:
            with self.subTest(name):
                faults = sheet.sheet_faults(self.sheet(places))
                self.assertEqual(sorted({re.search(r"overlaps|leaves the stock", f).group(0).split(" ")[0]
                                         for f in faults}), [e.split(" ")[0] for e in expected], faults)

    def test_an_overlap_is_excused_only_by_the_message_naming_both_parts_where_they_lie(self):
        faults = sheet.sheet_faults_of(self.sheet([("plate", (10, 10)), ("disc", (20, 20)), ("plate", (100, 10))]))
        self.assertEqual(len(faults), 1)
        text, a, b = faults[0]
        cases = [
            ("named", "Part 'disc' at (20.00, 20.00) overlaps part 'plate' at (10.00, 10.00): move one", True),
            ("named in Russian", "Деталь 'disc' в точке (20.00, 20.00) перекрывает деталь 'plate' в точке "
                                 "(10.00, 10.00): передвиньте", True),
            ("another plate named", "Part 'disc' at (20.00, 20.00) overlaps part 'plate' at (100.00, 10.00)", False),
            ("a pasted copy told", "1 more 'plate' than the job holds", False),
            ("the word alone", "parts overlap", False),
        ]
        for name, out, excuse in cases:
            with self.subTest(name):
                self.assertEqual(walker.sheet_fault_told(text, a, b, out), excuse)

    def test_an_exploded_part_is_still_material_on_the_sheet(self):
        path = self.sheet([("plate", (10, 10))])
        doc = ezdxf.readfile(path)
        doc.modelspace().add_lwpolyline([(20, 20), (60, 20), (60, 40), (20, 40)], close=True)
        doc.saveas(path)
        self.assertTrue(any("overlaps" in f for f in sheet.sheet_faults(path)))
        # an exploded plate alone: its hole is its own, no part over another
        path = self.sheet([])
        doc = ezdxf.readfile(path)
        doc.modelspace().add_lwpolyline([(100, 20), (180, 20), (180, 70), (100, 70)], close=True)
        doc.modelspace().add_circle((140, 45), 10)
        doc.saveas(path)
        self.assertEqual(sheet.sheet_faults(path), [])

    def test_the_sheet_meaning_keeps_each_part_its_own(self):
        meaning = sheet.sheet_meaning(self.sheet([("plate", (10, 10)), ("disc", (20, 20))]))
        roles = sorted((lp["part"], lp["role"]) for lp in meaning["loops"])
        self.assertEqual(roles, [(0, "hole"), (0, "outline"), (1, "outline")])
        inches = sheet.sheet_meaning(self.sheet([("plate", (10, 10))]), 25.4)
        self.assertAlmostEqual(max(x for lp in inches["loops"] for x, _ in lp["pts"]), 90 * 25.4, 3)

    def test_references_are_counted_per_block(self):
        _, _, counts = sheet.read_sheet(self.sheet([("plate", (10, 10)), ("plate", (100, 10)), ("disc", (5, 150))]))
        self.assertEqual(dict(counts), {"plate": 2, "disc": 1})


class Drawings(unittest.TestCase):
    def test_every_entity_lies_on_the_meaning_as_ezdxf_reads_it(self):
        # MINSERT cells, near-plan normals, mirrored and block entities in world coordinates by ezdxf's own reading
        from ezdxf import path as dxfpath
        folder = tempfile.mkdtemp()
        seen = set()
        for seed in range(40):
            name = os.path.join(folder, "d.dxf")
            m = drawings.make_part(seed, name)
            f = drawings.UNITS[m["units"]][1]
            loops = [ncread.Shape([tuple(p) for p in lp["pts"]], True, lp.get("prims")) for lp in m["loops"]]
            # a rounded outline means what contour creation's repair leaves of it: its corners' points count too
            loops += [ncread.Shape([tuple(p) for p in lp["pts"]], True) for lp in m["loops"]]
            doc = ezdxf.readfile(name)
            entities = []

            def expand(insert):
                # a block's references in world coordinates, nested ones followed
                out = []
                for one in (insert.multi_insert() if insert.mcount > 1 else [insert]):
                    for v in one.virtual_entities():
                        if v.dxftype() == "INSERT":
                            seen.add("nested")
                            out += expand(v)
                        else:
                            out.append(v)
                return out

            for e in doc.modelspace():
                if e.dxftype() == "INSERT":
                    entities += expand(e)
                    seen.add("minsert" if e.mcount > 1 else "insert")
                elif e.dxftype() in ("CIRCLE", "ARC", "LWPOLYLINE", "LINE", "ELLIPSE", "SPLINE", "POLYLINE"):
                    entities.append(e)
                    if e.dxftype() in ("CIRCLE", "ARC") and 0 < abs(e.dxf.extrusion.z) < 1 - 1e-15:
                        seen.add("near-plan")
            for e in entities:
                pts = [(v.x * f, v.y * f) for v in dxfpath.make_path(e).flattening(0.001 / f)]
                if e.dxftype() == "CIRCLE" and e.dxf.radius * f < 0.01:
                    self.assertTrue(any(math.hypot(pts[0][0] - x, pts[0][1] - y) < 0.01 for x, y in m["tiny"]))
                    seen.add("tiny")
                    continue
                if e.dxftype() == "SPLINE" or len(pts) < 2:
                    continue
                # ezdxf's paths draw arcs as cubic curves, off the arc by up to 3e-4 of its radius
                xs, ys = [p[0] for p in pts], [p[1] for p in pts]
                tol = 0.01 + 3e-4 * max(max(xs) - min(xs), max(ys) - min(ys))
                for x, y in pts[::11]:
                    near = min([s.dist(x, y, 1.0) for s in loops] + [math.inf])
                    on_open = any(ncread.Shape([tuple(p) for p in o], False).dist(x, y, 1.0) < tol
                                  for o in m["opens"])
                    self.assertTrue(near < tol or on_open, "seed %d: %s at %.4f,%.4f is %.4f off the meaning" % (
                        seed, e.dxftype(), x, y, near))
        self.assertEqual(seen, {"minsert", "insert", "near-plan", "tiny", "nested"})


    def test_the_same_seed_makes_the_same_drawing_and_meaning(self):
        folder = tempfile.mkdtemp()
        a = drawings.make_part(7, os.path.join(folder, "a.dxf"))
        b = drawings.make_part(7, os.path.join(folder, "b.dxf"))
        self.assertEqual(a, b)
        ezdxf.readfile(os.path.join(folder, "a.dxf")).audit()


if __name__ == "__main__":
    unittest.main()
