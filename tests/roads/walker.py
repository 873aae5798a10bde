"""Random roads through both modules, and the truths a shop checks after each.

A road is made from its seed alone: a drawing (or a job of part drawings) from drawings.py, and a list of steps, each
the lines a user at the terminal or a nightly script would give. The walker runs the road through cadhost in a
folder of its own and then checks, with code that is not the code under test:
  - cadhost ended, without a crash or a sanitizer report, within its time;
  - a program NCCreate calls plainly created is read clean by LinuxCNC's rs274 with the kerf as the tool diameter,
    cuts every closed contour of the drawing exactly once, compensated to the right side, after every contour inside
    it, and cuts nothing where model space has nothing (ncread.py);
  - a nested sheet has no part over another or off its stock, and NestInfo's counts are the references drawn
    (sheet.py), unless the transcript names what is not;
  - no file of the folder changed or removed that no command was asked to write;
  - a refused value is told, and a script that met a refusal it did not answer itself ends non-zero;
  - at the terminal, the end of input (QUIT, Ctrl-D, Ctrl-C twice) asks about a changed drawing and about no other.
A failing road is shrunk to the shortest prefix of its steps (and then without the steps that do not matter) that
still fails the same truth, and kept with its drawings and script in a folder to replay.
"""

import argparse
import hashlib
import json
import math
import os
import pty
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import time
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import drawings  # noqa: E402
import ncread  # noqa: E402
import sheet  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(HERE))
# Every shipped postprocessor, and an inch copy of one as a shop makes it (in a folder of its own)
POSTS = ["FANUC.MXT", "LINUXCNC_PLASMA.MXT", "LINUXCNC_WATERJET.MXT", "INCH_COPY.MXT"]
INCH_COPY = "INCH_COPY.MXT"
# Kerfs: the default, none, and wider than the small holes drawn, to 5 mm
KERFS = [0.2, 0.2, 0.2, 0.0, 1.5, 0.5, 3.0, 5.0]
# Values a nightly or a user gives a number field: good ones, the edges, and some that are no number
FIELD_VALUES = ["500", "1500", "0.4", "0", "-5", "1e300", "99999999999999999999", "1500,0", "abc", "4x00", "2..",
                "", "300.5"]
BAD_TEXTS = {"1500,0", "abc", "4x00", "2..", ""}
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:|"
                       r"Segmentation fault|Aborted|terminate called")
REFUSAL = re.compile(r"(?i)invalid|not a number|must be|out of range|refused|keeps|is no number|not allowed|"
                     r"недопустим|не число|должн|вне диапазона|отклон|не является числом")


class Env:
    def __init__(self, build, cadhost=None):
        self.build = os.path.abspath(build)
        self.cadhost = os.path.abspath(cadhost or os.path.join(build, "apps", "cadhost", "cadhost"))
        self.data = os.path.join(SOURCE, "data")


# ---------------------------------------------------------------------------------------------------------------
# Roads

def pick_on(loop_pts, rng, f):
    """A point on a loop, in drawing units."""
    x, y = loop_pts[rng.randrange(len(loop_pts))]
    return "%.6f,%.6f" % (x / f, y / f)


def pick_off(meaning, rng, f):
    xs = [p[0] for lp in meaning["loops"] for p in lp["pts"]] or [0.0]
    ys = [p[1] for lp in meaning["loops"] for p in lp["pts"]] or [0.0]
    x = rng.uniform(min(xs) - 10, max(xs) + 10)
    y = rng.uniform(min(ys) - 10, max(ys) + 10)
    return "%.6f,%.6f" % (x / f, y / f)


def make_cut_road(seed):
    """A drawing cut by the cutting-path module: conversions, contours, path, editing with picks, undo and redo,
    saves, option pages, and the program."""
    rng = random.Random(seed)
    road = {"kind": "cut", "seed": seed, "post": rng.choice(POSTS), "kerf": rng.choice(KERFS), "steps": [],
            "lang": "RU" if rng.random() < 0.15 else "EN"}
    # (drawn apart from the road's own sequence, so that a seed's road stays the road it was)
    road["two_runs"] = random.Random(seed * 7 + 1).random() < 0.1
    if rng.random() < 0.3:
        # lead lengths at the fields' edges (the registry as the option page writes it)
        road["lead_in"] = rng.choice(["0.01", "0.5", "6", "100"])
        road["lead_out"] = rng.choice(["0", "0.5", "3", "100"])
    steps = road["steps"]
    if rng.random() < 0.08:
        # a nightly's OPEN of a drawing that is not there: the script stops, nothing goes on with the open drawing
        steps.append({"name": "open a missing drawing", "lines": ["OPEN", "missing_part.dxf"], "open_missing": True})
    if rng.random() < 0.7:
        steps.append({"name": "convert splines", "lines": ["Convert_Spline_to_Polyline", "ALL", "",
                                                            rng.choice(["0", "1"]), rng.choice(["10", "0", "99"])]})
    if rng.random() < 0.7:
        steps.append({"name": "convert ellipses", "lines": ["Convert_Ellipse_to_Polyline", "ALL", ""]})
    if rng.random() < 0.2:
        steps.append({"name": "base line on all", "lines": ["setBaseLine", "ALL", "", "^C"]})
    for _ in range(rng.choice([0, 0, 0, 1, 2])):
        # a kind set on one hole picked on its line (a circle, a block reference of one)
        what = rng.choice(KIND_COMMANDS)
        steps.append({"name": what, "command": what, "kind_pick": True, "pick_seed": rng.randrange(1 << 30)})
    if rng.random() < 0.15:
        v = rng.choice(FIELD_VALUES)
        steps.append({"name": "option page value %r" % v, "bad": v in BAD_TEXTS,
                      "lines": ["NCConfig", "dlg tab Machine", 'dlg set "Cutting feed" "%s"' % v, "dlg press OK"]})
    steps.append({"name": "contours", "lines": ["NCCreateContour", "optional msgbox OK", "optional Exit",
                                                "optional msgbox OK", "optional msgbox OK"]})
    if rng.random() < 0.9:
        steps.append({"name": "path", "lines": ["NCSliceAuto", "optional msgbox OK"]})
    for _ in range(rng.randint(0, 5)):
        what = rng.choice(["NCDelPick", "NCOrder", "NCReplace", "NCChangeCutDirection", "NCInsert", "UNDO", "REDO",
                           "QSAVE", "NCSliceAuto", "NCRegen", "NCDelLast", "NCRapidHome", "NCDelAll",
                           "NCDelCrossing"])
        steps.append({"name": what, "picks": what in ("NCDelPick", "NCOrder", "NCReplace", "NCChangeCutDirection",
                                                      "NCInsert", "NCDelCrossing"), "command": what,
                      "pick_seed": rng.randrange(1 << 30)})
    road["final_value"] = rng.choice(FIELD_VALUES) if rng.random() < 0.15 else None
    # the doors added later, drawn from a sequence of their own so that every earlier seed walks the road it did
    more = random.Random(seed * 7 + 2)
    if more.random() < 0.12:
        # polylines smoothed within a deviation (drawing units; Enter takes the 0.05 mm of the settings)
        at = sum(1 for s in steps if s["name"] in ("open a missing drawing", "convert splines", "convert ellipses"))
        dev = more.choice(["", "0.01", "0.1"])
        steps.insert(at, {"name": "smoothing %s" % (dev or "default"), "smoothing": dev,
                          "lines": ["SmoothingPolyline", "ALL", "", dev]})
    if more.random() < 0.12 and any(s["name"] == "path" for s in steps):
        # the path by hand instead of NCSliceAuto: contours picked one by one (holes first, as a shop does, now
        # and then one left out), or a fence drawn across the part
        at = next(k for k, s in enumerate(steps) if s["name"] == "path")
        how = more.choice(["NCSlice", "NCSliceFence"])
        steps[at] = {"name": how, "slice": how, "pick_seed": more.randrange(1 << 30)}
    if more.random() < 0.12 and not any(s["name"] == "base line on all" for s in steps):
        # the drawing moved to the origin, to the stock origin, to a typed corner, or turned: just before the
        # contours (which these commands create again themselves)
        cmd = more.choice(MOVES)
        step = {"name": cmd, "move": cmd, "lines": [cmd] + MOVE_ANSWERS}
        if cmd == "MoveToPoint":
            step["corner"] = (round(more.uniform(-50, 200), 3), round(more.uniform(-50, 200), 3))
        road["stock_origin"] = more.choice([(0.0, 0.0), (15.0, 7.5), (-20.0, 40.0)])
        steps.insert(next(k for k, s in enumerate(steps) if s["name"] == "contours"), step)
    return road


# The commands that move the drawing's geometry (all but the clamps and the path) and create its contours again
MOVES = ["MoveToOrigin00", "MoveToOrigin", "RotateAndCreateContour", "MoveToPoint"]
MOVE_ANSWERS = ["optional msgbox OK", "optional Exit", "optional msgbox OK"]


def moved(meaning, step, origin, f):
    """The meaning as a move step leaves the drawing: the lower-left corner of the box of everything drawn on the
    corner asked for (the stock origin, 0,0, the typed corner in units of `f` mm), after a turn by 180 degrees about
    the box's middle for RotateAndCreateContour."""
    shapes = [ncread.Shape([tuple(p) for p in lp["pts"]], True, lp.get("prims")) for lp in meaning["loops"]]
    xs = [v for sh in shapes for v in (sh.box[0], sh.box[2])] + [p[0] for o in meaning["opens"] for p in o]
    ys = [v for sh in shapes for v in (sh.box[1], sh.box[3])] + [p[1] for o in meaning["opens"] for p in o]
    x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
    cmd = step["move"]
    tx, ty = {"MoveToOrigin00": (0.0, 0.0), "MoveToOrigin": origin, "RotateAndCreateContour": origin}.get(
        cmd, (step.get("corner", (0.0, 0.0))[0] * f, step.get("corner", (0.0, 0.0))[1] * f))
    turn = cmd == "RotateAndCreateContour"

    def t(x, y):
        return (x1 - x + tx, y1 - y + ty) if turn else (x - x0 + tx, y - y0 + ty)

    def prim(p):
        if p[0] == "line":
            return ("line", *t(p[1], p[2]), *t(p[3], p[4]))
        return ("arc", *t(p[1], p[2]), p[3], p[4] + (math.pi if turn else 0.0), p[5])

    loops = [dict(lp, pts=[t(*q) for q in lp["pts"]], **({"prims": [prim(q) for q in lp["prims"]]}
                                                         if lp.get("prims") else {})) for lp in meaning["loops"]]
    texts = []
    for b in meaning["texts"]:
        (ax, ay), (bx, by) = t(b[0], b[1]), t(b[2], b[3])
        texts.append((min(ax, bx), min(ay, by), max(ax, bx), max(ay, by)))
    return dict(meaning, loops=loops, opens=[[t(*q) for q in o] for o in meaning["opens"]], texts=texts,
                tiny=[t(*q) for q in meaning.get("tiny", [])])


def smoothed(meaning, steps):
    """The meaning as smoothing leaves it: each loop may leave its line by the deviation the road gave."""
    for s in steps:
        if "smoothing" in s:
            dev = float(s["smoothing"]) * drawings.UNITS[meaning["units"]][1] if s["smoothing"] else 0.05
            meaning = dict(meaning, loops=[dict(lp, tol=max(lp.get("tol", 0.02), 1.5 * dev + 0.02))
                                           for lp in meaning["loops"]])
    return meaning


# The kind commands a road sets on a picked hole, and what each makes of it: engraved or marked on its line (never
# cut through), cut on its line without leads, or cut as before
KIND_COMMANDS = ["setEngraveLine", "setMarkLine", "setNoLeadInLine", "setBaseLine", "setEngraveAndMarkLine"]
KIND_ROLE = {"setEngraveLine": "engrave", "setMarkLine": "mark", "setEngraveAndMarkLine": "engrave",
             "setNoLeadInLine": "on line", "setBaseLine": None}
# Holes a pick on their line selects whole, alone
PICKABLE = {"circle", "block", "mirrored circle", "polyline circle", "ellipse", "tiny circle beside"}
# What each path-editing command asks first when it works
PROMPTS = {"NCDelPick": ("Choose the processed contour", "Выберите обработанный контур"),
           "NCDelCrossing": ("Choose processed contours", "Выберите обработанные контуры"),
           "NCOrder": ("Select the processed contour", "Выберите обработанный контур"),
           "NCReplace": ("Select the processed contour", "Выберите обработанный контур"),
           "NCChangeCutDirection": ("Select the processed contour", "Выберите обработанный контур"),
           "NCInsert": ("Select the processed contour", "Выберите обработанный контур")}

# Refusals of contour creation that a drawing of the generator never deserves: it draws no crossing lines, no
# points shared by three objects, nothing on a layer the module does not know, and the road converted its splines
# and ellipses first when it says so.
FALSE_REFUSALS = re.compile(r"(?i)THE LINES INTERSECT|unused layers|three or more objects")


def kind_target(step, meaning):
    """The hole a kind step picks (its index in the meaning) or None."""
    rng = random.Random(step["pick_seed"])
    # an ellipse the road converted is a chain of arcs: a pick selects one of them, not the hole
    pickable = PICKABLE - ({"ellipse"} if meaning.get("ellipses_converted") else set())
    holes = [k for k, lp in enumerate(meaning["loops"]) if lp["role"] == "hole" and lp.get("how") in pickable]
    return rng.choice(holes) if holes else None


# Drawing units in which a road picks. A drawing in a unit no machine works in (centimetres) is scaled to
# millimetres by the first command that makes its job (a kind command, contour creation), before that command asks
# for anything: every pick comes after, so it is given in millimetres. Inch and millimetre drawings keep their unit.
MACHINE_UNITS = {"mm", "unitless", "inch"}


def pick_factor(meaning):
    """Millimetres per unit of the points a road's picks type."""
    return drawings.UNITS[meaning["units"]][1] if meaning["units"] in MACHINE_UNITS else 1.0


def slice_lines(step, meaning):
    """NCSlice: points on the contours to cut, holes first, then the outlines (one of them now and then left
    out); NCSliceFence: a fence across the part at a height drawn from the step's seed."""
    rng = random.Random(step["pick_seed"])
    f = pick_factor(meaning)
    loops = meaning["loops"]
    if step["slice"] == "NCSlice":
        order = sorted(range(len(loops)), key=lambda k: (-loops[k].get("depth", 0), rng.random()))
        if len(order) > 1 and rng.random() < 0.3:
            order.pop(rng.randrange(len(order)))
        return ["NCSlice"] + [pick_on(loops[k]["pts"], rng, f) for k in order] + ["", "^C"]
    xs = [p[0] for lp in loops for p in lp["pts"]]
    ys = [p[1] for lp in loops for p in lp["pts"]]
    y = min(ys) + (max(ys) - min(ys)) * rng.uniform(0.2, 0.8)
    return ["NCSliceFence", "%.6f,%.6f" % ((min(xs) - 5) / f, y / f), "%.6f,%.6f" % ((max(xs) + 5) / f, y / f), "",
            "^C"]


def cut_step_lines(step, meaning):
    if step.get("slice"):
        return slice_lines(step, meaning)
    if step.get("move") == "MoveToPoint":
        # the contours it creates first may warn of open ones before it asks for the corner
        return ["MoveToPoint", "optional msgbox OK", "%.3f,%.3f" % step["corner"]] + MOVE_ANSWERS
    if "lines" in step:
        return step["lines"]
    cmd = step["command"]
    f = pick_factor(meaning)
    rng = random.Random(step["pick_seed"])
    if step.get("kind_pick"):
        k = kind_target(step, meaning)
        if k is None:
            return [cmd, "", "^C"]
        lp = meaning["loops"][k]
        x, y = lp["pts"][random.Random(step["pick_seed"] + 1).randrange(len(lp["pts"]))]
        return [cmd, "%.6f,%.6f" % (x / f, y / f), "", "^C"]
    if step.get("picks"):
        lines = [cmd]
        for _ in range(rng.randint(1, 3)):
            if meaning["loops"] and rng.random() < 0.8:
                lines.append(pick_on(rng.choice(meaning["loops"])["pts"], rng, f))
            else:
                lines.append(pick_off(meaning, rng, f))
        return lines + ["", "^C", "^C"]
    if cmd == "NCDelCrossing":
        # a crossing window from one point on a contour to another anywhere
        return [cmd, pick_on(rng.choice(meaning["loops"])["pts"], rng, f), pick_off(meaning, rng, f), "", "^C", "^C"]
    if cmd == "NCDelAll":
        return [cmd, "optional Yes", "optional msgbox OK"]
    if cmd == "UNDO":
        return ["UNDO", rng.choice(["", "2"]), "optional msgbox OK"]
    if cmd == "QSAVE":
        return ["QSAVE", "optional Yes"]
    return [cmd, "optional msgbox OK"]


def finale_lines(road):
    lines = ["NCCreate", "file prog.nc", "optional msgbox Yes"]
    if road.get("final_value") is not None:
        lines.append('dlg set "Cutting feed" "%s"' % road["final_value"])
    lines += ["dlg press OK"]
    return lines


def make_nest_road(seed):
    rng = random.Random(seed)
    n = rng.randint(1, 3)
    parts = []
    for k in range(n):
        kind = rng.choice(["plate", "flange", "lshape", "frame", "rounded"])
        parts.append({"name": "part%d" % (k + 1), "kind": kind, "qty": rng.randint(1, 4),
                      "seed": rng.randrange(1 << 30), "units": rng.choice(["mm", "mm", "mm", "inch"]),
                      "simple": rng.random() < 0.7})
    if rng.random() < 0.2:
        # more than one sheet holds
        parts[0]["qty"] = rng.randint(8, 20)
    road = {"kind": "nest", "seed": seed, "parts": parts, "run": rng.choice(["StartNestingAdv", "StartNestingRect"]),
            "steps": [], "offset": rng.choice(FIELD_VALUES) if rng.random() < 0.15 else None,
            "lang": "RU" if rng.random() < 0.15 else "EN"}
    for _ in range(rng.randint(1, 6)):
        what = rng.choice(["MovePart", "MovePart", "MovePartAuto", "RotatePart90L", "RotatePart45R", "ErasePart",
                           "QueryPart", "COPYCLIP", "COPYCLIP", "ERASE", "MOVE", "UNDO", "REDO", "InsertPart",
                           "StartNestingRect", "NestInfo", "NextListNesting", "PrevListNesting", "EXPLODE",
                           "unit switch", "MovePartAutoInPoint"])
        road["steps"].append({"name": what, "command": what, "pick_seed": rng.randrange(1 << 30)})
    if rng.random() < 0.5:
        road["steps"].append({"name": "cut the sheet", "command": "cut the sheet", "pick_seed": 0})
    # the doors added later, drawn from a sequence of their own so that every earlier seed walks the road it did:
    # the fixed turns of a picked part
    more = random.Random(seed * 7 + 2)
    for _ in range(more.choice([0, 0, 1, 2])):
        what = more.choice(FIXED_TURNS)
        at = more.randint(0, len([s for s in road["steps"] if s["command"] != "cut the sheet"]))
        road["steps"].insert(at, {"name": what, "command": what, "pick_seed": more.randrange(1 << 30)})
    if more.random() < 0.2:
        # the job dialog's part table edited before the run: a part's quantity
        road["table"] = [(more.randint(1, len(parts)), 6, str(more.randint(1, 6)))]
    return road


FIXED_TURNS = ["RotatePart180", "RotatePart90R", "RotatePart45L", "RotatePart30R", "RotatePart30L",
               "RotatePart10R", "RotatePart10L", "RotatePart5R", "RotatePart5L", "RotatePart1R", "RotatePart1L"]


def make_term_road(seed):
    rng = random.Random(seed)
    road = {"kind": "term", "seed": seed, "prepared": rng.random() < 0.5, "steps": [],
            "end": rng.choice(["QUIT", "ctrl-d", "ctrl-d", "ctrl-c twice"])}
    for _ in range(rng.randint(0, 4)):
        what = rng.choice(["NCInfo", "NCPlay", "NCSliceAuto", "REGEN", "ERASE", "ERASE off", "NCInfo"])
        road["steps"].append({"name": what, "command": what, "pick_seed": rng.randrange(1 << 30)})
    return road


def make_road(seed):
    kind = ["cut", "cut", "cut", "nest", "nest", "term"][seed % 6]
    return {"cut": make_cut_road, "nest": make_nest_road, "term": make_term_road}[kind](seed)


# ---------------------------------------------------------------------------------------------------------------
# Running

def registry_text(road, settings, extra=""):
    lines = ["Windows Registry Editor Version 5.00", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]",
             '"LangMenu"="%s"' % road.get("lang", "EN")]
    if road.get("post") == INCH_COPY:
        with open(os.path.join(SOURCE, "data", "post", "FANUC.MXT"), newline="") as f:
            post = f.read()
        post = re.sub(r"(####Unit\r?\n)mm", r"\1inc", post).replace("G17 G21 G90", "G17 G20 G90")
        with open(os.path.join(settings, INCH_COPY), "w", newline="") as f:
            f.write(post)
        lines.append('"DirPostprocessor"="%s"' % (settings.replace("\\", "\\\\") + "/"))
    if road.get("post"):
        lines.append('"Postprocessor"="%s"' % road["post"])
    if road.get("kerf") is not None:
        lines.append('"DiameterTool"="%g"' % road["kerf"])
    if road.get("lead_in") is not None:
        lines += ['"LeadInSpan"="%s"' % road["lead_in"], '"LeadOutSpan"="%s"' % road["lead_out"]]
    if road.get("stock_origin") and road.get("stock_origin_written"):
        lines += ['"StockPointOriginX"="%g"' % road["stock_origin"][0],
                  '"StockPointOriginY"="%g"' % road["stock_origin"][1]]
    return "\r\n".join(lines) + "\r\n" + extra


def snapshot(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        p = os.path.join(folder, name)
        if os.path.isfile(p):
            with open(p, "rb") as f:
                out[name] = hashlib.sha1(f.read()).hexdigest()
    return out


def run_cadhost(env, args, folder, timeout=120):
    cmd = [env.cadhost] + args
    envv = dict(os.environ, HOME=os.path.join(folder, "..", "home"))
    try:
        r = subprocess.run(cmd, cwd=folder, capture_output=True, text=True, timeout=timeout, env=envv,
                           errors="replace")
        return {"status": r.returncode, "out": r.stdout, "err": r.stderr, "hang": False, "cmd": cmd}
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        return {"status": None, "out": out, "err": "", "hang": True, "cmd": cmd}


# The registry as the road's cadhost runs name it: relative to the road's folder, so that a kept road runs again
# where it was moved
REG = os.path.join("..", "settings", "registry.reg")


def settings_folder(folder):
    s = os.path.join(os.path.dirname(folder), "settings")
    os.makedirs(s, exist_ok=True)
    return s


def common_faults(res, script_name="road.scr"):
    faults = []
    if res["hang"]:
        faults.append(("hang", "cadhost did not end in time"))
        return faults
    m = SANITIZER.search(res["err"]) or SANITIZER.search(res["out"])
    if m or (res["status"] is not None and res["status"] not in (0, 1)):
        text = (res["err"] or res["out"])
        at = text.find(m.group(0)) if m else max(0, len(text) - 400)
        faults.append(("crash", "exit %s: %s" % (res["status"], text[at:at + 300].strip())))
    # A box that tells of a refused value, answered by a line that was not the script's own answer to it
    for mt in re.finditer(r'Message box "[^"]*": (.*?)\[[^\]]*\]: (.*)\n(\(The message box is answered[^\n]*)?',
                          res["out"]):
        text, answer, passed = mt.group(1), mt.group(2), mt.group(3)
        if REFUSAL.search(text) and (passed or not answer.strip().lower().startswith(("msgbox", "optional msgbox"))):
            if res["status"] == 0:
                faults.append(("refusal passed over", "the box \"%s\" was answered by \"%s\" and the script "
                               "ended with exit 0" % (text.strip()[:120], answer.strip())))
                break
    return faults


def stopped(res):
    return res["status"] == 1 and ("the script stops here" in res["err"] + res["out"] or
                                   "waited for an answer" in res["err"] + res["out"] or
                                   "did not run to its end" in res["err"] + res["out"])


def stop_step(res):
    """The road's step whose line the script stopped at (the line of the command that waited, where the stop names
    it), or None."""
    text = res["err"] + res["out"]
    m = re.search(r"started at road\.scr, line (\d+)", text) or re.search(r"road\.scr, line (\d+)", text)
    if not m:
        return None
    n = int(m.group(1)) - 1
    if "does not answer the message box" in text:
        # the box is the previous command's: the line that stopped was the one after it
        n -= 1
    where = res.get("line_steps") or []
    return where[n] if 0 <= n < len(where) else None


# The command prompt, in either language
PROMPT = r"(?:Command|Команда): "


def command_block(out, command):
    """The transcript lines of the last run of `command`."""
    blocks = command_blocks(out, command)
    return blocks[-1] if blocks else None


def command_blocks(out, command):
    """The transcript lines of every run of `command`, in order."""
    starts = [m.start() for m in re.finditer(PROMPT + re.escape(command) + r"(?=\s|$)", out)]
    ends = [m.start() for m in re.finditer(PROMPT, out)]
    blocks = []
    for at in starts:
        end = next((e for e in ends if e > at), len(out))
        blocks.append(out[at:end])
    return blocks


def plain_claim(block):
    """Whether NCCreate's lines are the plain success line and nothing else."""
    if block is None or "successfully created" not in block:
        return False
    rest = []
    for line in block.splitlines()[1:]:
        s = line.strip()
        if not s or s.startswith(("File dialog", "Dialog \"", "(No message box", "(The message box", "Message box")):
            continue
        if "successfully created" in s:
            continue
        rest.append(s)
    return not rest


def read_registry_value(path, name):
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return None
    m = re.search(r'"%s"="([^"]*)"' % re.escape(name), text)
    return m.group(1) if m else None


def asks(env, folder, reg, lines, command, question):
    """Whether `command`, given after `lines` in a copy of the road's first drawing, first asks `question` (a
    prompt, "File dialog"): a command that refuses at once (no contours, no path) gets no picks or answers."""
    probe = folder + "-probe"
    shutil.rmtree(probe, ignore_errors=True)
    os.makedirs(probe)
    shutil.copy(os.path.join(os.path.dirname(reg), "part.dxf"), os.path.join(probe, "part.dxf"))
    with open(os.path.join(probe, "probe.scr"), "w") as f:
        f.write("\n".join(lines + [command, "optional msgbox OK", "^C", "^C"]) + "\n")
    res = run_cadhost(env, ["part.dxf", "--load", "laser,nesting", "--install", env.data, "--registry", REG,
                            "--script", "probe.scr"], probe)
    shutil.rmtree(probe, ignore_errors=True)
    block = command_block(res["out"], command)
    if block is None:
        return False
    following = [ln for ln in block.split("\n")[1:] if ln.strip()]
    return bool(following) and following[0].startswith(question)


def spline_chords(meaning, steps):
    """The meaning as the road's own spline conversion leaves it: converted to lines at a precision p, each span of
    a spline becomes 2 (p + 1) chords, whose middles lie inside a round hole by their sagitta (at precision 0 a
    hole of radius 10 drawn as a spline through 8 points is 0.19 off the curve at the chords' middles)."""
    convert = [s for s in steps if s.get("name") == "convert splines"]
    if not convert or convert[0]["lines"][3] != "0":
        return meaning
    chords = 2 * (int(convert[0]["lines"][4]) + 1)
    loops = []
    for lp in meaning["loops"]:
        if "spline" in lp:
            r, spans = lp["spline"]
            sag = r * (1 - math.cos(math.pi / spans / chords))
            lp = dict(lp, tol=max(lp.get("tol", 0.0), 1.5 * sag))
        loops.append(lp)
    return dict(meaning, loops=loops)


# What NCCreate says of its program: plainly created, written with the faults its check names, or neither
CREATED = re.compile(r"is successfully created|успешно создан")
WRITTEN_WITH_FAULTS = re.compile(r"is written, but the check of the program found faults|записан, но проверка")
# How many contours the program says it leaves out (their path taken away)
LEFT_OUT = re.compile(r"(?:contours left without a cutting path are not in it|контуров без траектории резки в нём "
                      r"нет): (\d+)")
# The lines of NCCreate's check that name a fault of a contour, at a point of it (drawing units)
NAMED_AT = re.compile(r"(?:contour \d+ \(path group \d+\) at|контур \d+ \(группа пути \d+\) в точке|"
                      r"the closed contour at|замкнутого контура в точке|open contour \d+ at|открытый контур \d+ в "
                      r"точке) (-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)(.*)")
# Which words of a named fault name which truth
NAMED_KIND = {
    "closed contour not cut": r"not cut at all|not cut whole|is not in the program|не вырезан|в программе нет",
    "closed contour cut partly": r"not cut whole|вырезан не целиком",
    "closed contour cut twice": r"cut more than once|больше одного раза",
    "closed contour cut without compensation": r"without kerf compensation|is cut on its line|без коррекции|"
                                               r"режется по линии",
    "closed contour compensated to the wrong side": r"cut with the tool (?:outside|inside)|с инструментом",
    "contour cut after the contour around it": r"cut after the contour around it|после охватывающего",
    "cut where the drawing has nothing": r"a cut where no path group cuts|резка там, где",
    "pierce in the part": r"pierce|into the part|in the part|в деталь|в детали|врез",
    "kerf swept into the part": r"into the part|in the part|through the part|в деталь|в детали|"
                                r"is cut on its line|режется по линии|without kerf compensation|без коррекции",
}
# NCOrder's word that it put a contour before one inside it
ORDER_TOLD = re.compile(r"is now cut before contour \d+ inside it|теперь режется раньше контура")


def named_faults(block, f):
    """The faults NCCreate's check names, as (text, x, y) in millimetres. The check prints its points in the job's
    unit, which is the drawing's or the program's: each point is taken in the drawing's unit `f`, in millimetres and
    in inches (a point still has to lie on the very contour of the fault)."""
    out = []
    for m in NAMED_AT.finditer(block or ""):
        for scale in sorted({f, 1.0, 25.4}):
            out.append((m.group(3), float(m.group(1)) * scale, float(m.group(2)) * scale))
    return out


def excused(truth, where, named, meaning, near):
    """Whether NCCreate named this very fault: a line of its kind at a point of its contour (or of its place)."""
    kind = NAMED_KIND.get(truth)
    if kind is None:
        return False
    for text, x, y in named:
        if not re.search(kind, text):
            continue
        if isinstance(where, (int, list)):
            for k in ([where] if isinstance(where, int) else where):
                lp = meaning["loops"][k]
                shape = ncread.Shape([tuple(p) for p in lp["pts"]], True, lp.get("prims"))
                if shape.dist(x, y, near) <= near:
                    return True
        elif isinstance(where, tuple) and math.hypot(where[0] - x, where[1] - y) <= near:
            return True
    return False


def judge_program(prog, text, block, meaning, kerf, folder, removed_told, order_told, f):
    """The truths of a program NCCreate wrote: rs274 reads it, its cut against the drawing's meaning, its swept kerf
    against the parts' material. A fault is excused only by the line of NCCreate that names it at its contour."""
    faults = []
    canon = []
    ok, why = ncread.rs274(prog, kerf, folder, canon)
    if not ok:
        first = [ln for ln in why.splitlines() if ln.strip() and ln.strip() != "executing"]
        faults.append(("program refused by rs274 but called created", " / ".join(first[:2])[:300], None))
    found = ncread.check_cut_at(text, meaning, removed_told, order_told)
    faults += found
    if canon and not any(t == "program not at the drawing's true size" for t, _, _ in found):
        tol = max([0.02, 2.5 * ncread.printed_step(text)] + [lp.get("tol", 0.0) for lp in meaning["loops"]])
        faults += ncread.kerf_faults(canon[0], meaning, kerf, tol)
    named = named_faults(block, f)
    near = max(1.0, kerf)
    kept = []
    for t, d, w in faults:
        if excused(t, w, named, meaning, near):
            continue
        if t == "program refused by rs274 but called created" and WRITTEN_WITH_FAULTS.search(block or "") and any(
                re.search(words, d) and any(re.search(said, text) for text, _, _ in named)
                for words, said in RS274_NAMED):
            continue
        kept.append((t, d))
    return kept


# rs274's refusals and the words of NCCreate's check that name the same fault (then the program is not called
# created, and the refusal is told)
RS274_NAMED = [
    (r"entry move is not greater than the tool radius", r"not longer than the kerf radius|не длиннее радиуса реза"),
    # seed 1200186: a lead-in of 0.01 makes compensation come on in the contour's first arc
    (r"compensation entry arc is not greater than the tool radius",
     r"kerf compensation turned on in an arc|коррекция на ширину реза включена на дуге"),
    (r"without gouging|Tool radius not less than arc radius",
     r"cannot reach without cutting into the part|not larger than the kerf radius|не дойдёт|не больше радиуса реза"),
]


def apply_kinds(meaning, steps, out):
    """The meaning as the road's kind commands leave it: each kind step whose pick found its hole (the selection says
    how many it found) makes the hole engraved, marked or cut on its line."""
    seen = {}
    loops = [dict(lp) for lp in meaning["loops"]]
    for s in steps:
        # each run of a kind command in the transcript is a step's: a picked one, or one on ALL
        command = s.get("command") or (s.get("lines") or [None])[0]
        if command not in KIND_ROLE:
            continue
        nth = seen.get(command, 0)
        seen[command] = nth + 1
        runs = command_blocks(out, command)
        if not s.get("kind_pick"):
            if command == "setBaseLine" and nth < len(runs) and re.search(r"\b[1-9]\d* found|Найдено: [1-9]",
                                                                         runs[nth]):
                # every object on the base line: a hole's copy drawn on NoLeadIn is cut as drawn again
                loops = [dict(lp, on_line=False) if lp.get("on_line") else lp for lp in loops]
            continue
        k = kind_target(s, meaning)
        if k is None or nth >= len(runs) or not re.search(r"\b1 found|Найдено: 1\b", runs[nth]):
            continue
        role = KIND_ROLE[s["command"]]
        if role is None:
            # the base line: cut as drawn again, whatever kind an earlier step gave it
            loops[k] = dict(meaning["loops"][k])
        elif role == "on line":
            loops[k] = dict(loops[k], on_line=True)
        elif role is not None:
            loops[k] = dict(loops[k], role=role, kind=s["command"])
    return dict(meaning, loops=loops)


def walk_cut(env, road, folder, steps):
    part = os.path.join(folder, "part.dxf")
    meaning = drawings.make_part(road["seed"], part)
    meaning["ellipses_converted"] = any(s.get("name") == "convert ellipses" for s in steps)
    settings = settings_folder(folder)
    shutil.copy(part, os.path.join(settings, "part.dxf"))
    reg = os.path.join(settings, "registry.reg")
    # the stock origin is a length of the settings: given to drawings in a machine unit's millimetres only
    origin_written = meaning["units"] in ("mm", "unitless")
    origin = road.get("stock_origin") if origin_written and road.get("stock_origin") else (0.0, 0.0)
    with open(reg, "w", newline="") as f:
        f.write(registry_text(dict(road, stock_origin_written=origin_written), settings))
    lines = []
    line_steps = []
    writes = {"prog.nc", "road.scr"}
    bad = False
    for n, s in enumerate(steps):
        if s.get("picks") and not asks(env, folder, reg, lines, s["command"], PROMPTS[s["command"]]):
            lines += [s["command"], "optional msgbox OK"]
            line_steps += [n, n]
            continue
        more = cut_step_lines(s, meaning)
        if s.get("move"):
            # the picks after it, and the truths, on the drawing where it now lies
            meaning = moved(meaning, s, origin, pick_factor(meaning))
        lines += more
        line_steps += [n] * len(more)
        bad = bad or s.get("bad", False)
        if s.get("command") == "QSAVE":
            writes.add("part.dxf")
    has_path = asks(env, folder, reg, lines, "NCCreate", "File dialog")
    # now and then the drawing is saved and the program made by a new run of cadhost on it
    two_runs = has_path and road.get("two_runs") and not any(s.get("open_missing") for s in steps)
    head = lines
    if two_runs:
        head = lines + ["QSAVE", "optional Yes"]
        lines = []
        writes.add("part.dxf")
    if not has_path:
        lines += ["NCCreate", "optional msgbox OK"]
    else:
        lines += finale_lines(road)
        bad = bad or road.get("final_value") in BAD_TEXTS
    faults = []
    if two_runs:
        with open(os.path.join(folder, "first.scr"), "w") as f:
            f.write("\n".join(head) + "\n")
        before = snapshot(folder)
        first = run_cadhost(env, ["part.dxf", "--load", "laser,nesting", "--install", env.data, "--registry", REG,
                                  "--script", "first.scr"], folder)
        faults += common_faults(first)
        faults += file_faults(before, snapshot(folder), writes | {"first.scr"})
        writes.add("first.scr")
    script = "\n".join(lines) + "\n"
    with open(os.path.join(folder, "road.scr"), "w") as f:
        f.write(script)
    before = snapshot(folder)
    res = run_cadhost(env, ["part.dxf", "--load", "laser,nesting", "--install", env.data, "--registry", REG,
                            "--script", "road.scr", "--save", "saved.dxf"], folder)
    if two_runs:
        res["line_steps"] = []
        if first["status"] == 0 and "NCCreate" in (res["out"] + res["err"]) and \
                not re.search(r"File dialog", command_block(res["out"], "NCCreate") or ""):
            faults.append(("cutting path lost by QSAVE and a new run", "the path NCCreate found before QSAVE is "
                           "not there in a new run of cadhost on the saved drawing"))
        res = dict(res, out=first["out"] + res["out"], err=first["err"] + res["err"])
    else:
        res["line_steps"] = line_steps
    writes.add("saved.dxf")
    faults += common_faults(res)
    faults += file_faults(before, snapshot(folder), writes)
    faults += script_faults(res, steps, bad)
    contours = command_block(res["out"], "NCCreateContour")
    if contours is not None and FALSE_REFUSALS.search(contours):
        faults.append(("contour creation refused a sound drawing", FALSE_REFUSALS.search(contours).group(0)))
    converted = {s.get("name") for s in steps} >= {"convert splines", "convert ellipses"}
    if contours is not None and converted and re.search(r"Number of (splines|ellipses)", contours):
        faults.append(("contour creation refused what the conversions left",
                       re.search(r"Number of (splines|ellipses)[^\n]*", contours).group(0)))
    block = command_block(res["out"], "NCCreate")
    prog = os.path.join(folder, "prog.nc")
    if not res["hang"] and block and (CREATED.search(block) or WRITTEN_WITH_FAULTS.search(block)) and \
            os.path.exists(prog):
        kerf = read_registry_value(reg, "DiameterTool")
        try:
            kerf = float(kerf) if kerf is not None else 0.2
        except ValueError:
            kerf = 0.2
        with open(prog, encoding="utf-8", errors="replace") as f_:
            text = f_.read()
        meaning = apply_kinds(meaning, steps, res["out"])
        # paper space is never cut
        cuts, _ = ncread.passes(text)
        for (fx, fy) in meaning["forbidden"]:
            for p, moves in enumerate(cuts):
                near = (math.hypot(fx - x, fy - y) for m in moves for x, y in ncread.sample_move(m, 0.02))
                if any(d < 0.05 for d in near):
                    faults.append(("paper space cut", "pass %d cuts at %.3f,%.3f where only paper space draws" %
                                   (p + 1, fx, fy)))
                    break
        # contours without a path are left out only as many as the program says
        told = LEFT_OUT.search(block)
        removed = int(told.group(1)) if told else 0
        order_told = len(ORDER_TOLD.findall(res["out"]))
        f = drawings.UNITS[meaning["units"]][1]
        faults += judge_program(prog, text, block, smoothed(spline_chords(meaning, steps), steps), kerf, folder,
                                removed, order_told, f)
    return faults, res, meaning, bad


def script_faults(res, steps, bad):
    """A script that met a failure went on: an OPEN that could not open its drawing, a value refused in silence."""
    faults = []
    out = res["out"] + res["err"]
    if res["status"] == 0 and any(s.get("open_missing") for s in steps) and \
            re.search(r"cannot open \S*missing_part\.dxf|не удалось открыть \S*missing_part", out):
        faults.append(("script went on after OPEN failed", "OPEN missing_part.dxf failed and the script ran to its "
                       "end with exit 0"))
    if bad and res["status"] == 0 and not REFUSAL.search(out):
        faults.append(("refused value taken in silence", "a value that is no number was given to a field and the "
                       "script ended with exit 0 without a word"))
    return faults


def file_faults(before, after, writes):
    faults = []
    for name, digest in before.items():
        if name in writes:
            continue
        if name not in after:
            faults.append(("file removed unasked", name))
        elif after[name] != digest:
            faults.append(("file changed unasked", name))
    return faults


def job_text(parts, stock):
    lines = ["Kestrion Nesting TQ450", "", "St37", "1.0037", "7.85e-06", "3", "", "", "10", "4", "4", "", "", "1",
             "0", stock, stock, "1", "0", "1", "", "", "", "", "", str(len(parts))]
    for p in parts:
        lines += ["2", p["name"] + ".dwg", str(p["qty"]), "0", "0", "0", "0", "0", "1", "0", "", "", ""]
    lines += ["", "", "0"]
    return "\r\n".join(lines) + "\r\n"


def prepare_nest(env, road, folder):
    """Part drawings with their contours made, and the job file. Answers the stock block name."""
    settings = settings_folder(folder)
    reg = os.path.join(settings, "registry.reg")
    with open(reg, "w", newline="") as f:
        f.write(registry_text(road, settings))
    with open(os.path.join(settings, "contours.scr"), "w") as f:
        f.write("Convert_Spline_to_Polyline\nALL\n\n0\n10\nConvert_Ellipse_to_Polyline\nALL\n\n"
                "NCCreateContour\noptional msgbox OK\noptional Exit\noptional msgbox OK\noptional msgbox OK\n")
    area = 0.0
    longest = 0.0
    areas = {}
    for p in road["parts"]:
        path = os.path.join(folder, p["name"] + ".dxf")
        m = drawings.make_part(p["seed"], path, kind=p["kind"], units=p.get("units", "mm"), for_nesting=True,
                               simple=p.get("simple", True))
        areas[p["name"]] = max(abs(ncread.signed_area(lp["pts"])) for lp in m["loops"] if lp["role"] == "outline")
        w, h = m["size"]
        area += w * h * p["qty"]
        longest = max(longest, w, h)
        run_cadhost(env, [path, "--load", "laser", "--install", env.data, "--registry", REG, "--script",
                          os.path.join(settings, "contours.scr"), "--save", path], folder)
    side = max(longest + 40, math.sqrt(area * 4))
    stock = "Stosk_%dx%d" % (int(side * 1.5), int(side))
    with open(os.path.join(folder, "job.nst"), "w", newline="") as f:
        f.write(job_text(road["parts"], stock))
    return reg, stock, areas


def nest_head(road):
    """The job loaded in the job dialog (its edge offset set from a field's edges, now and then), and nested."""
    offset = ['dlg set 229 "%s"' % road["offset"]] if road.get("offset") is not None else []
    table = []
    for row, column, value in road.get("table", []):
        table += ["dlg tab Parts", "dlg set 223 %d %d %s" % (row, column, value)]
    return ["OpenFileNesting", "optional msgbox OK", "dlg press Load", "file job.nst"] + table + offset + [
        "dlg press OK", road["run"], "dlg ok"]


def placed(path):
    """The part references of a saved sheet: (block, outline points in world coordinates)."""
    try:
        _, parts, _ = sheet.read_sheet(path)
    except Exception:
        return []
    return [p for p in parts if p.segs and not p.name.lower().startswith("clamp")]


def nest_step_lines(step, layout, stock_box, parts):
    rng = random.Random(step["pick_seed"])
    cmd = step["command"]

    def on_part():
        if not layout or rng.random() < 0.1:
            return "%.6f,%.6f" % (rng.uniform(stock_box[0], stock_box[2]), rng.uniform(stock_box[1], stock_box[3]))
        p = rng.choice(layout)
        s = p.segs[rng.randrange(len(p.segs))]
        return "%.6f,%.6f" % (s[0], s[1])

    def target():
        roll = rng.random()
        if layout and roll < 0.5:
            p = rng.choice(layout)
            return "%.6f,%.6f" % ((p.box[0] + p.box[2]) / 2, (p.box[1] + p.box[3]) / 2)
        if roll < 0.6:
            return "%.6f,%.6f" % (stock_box[2] + 50, stock_box[3] + 50)
        return "%.6f,%.6f" % (rng.uniform(stock_box[0], stock_box[2]), rng.uniform(stock_box[1], stock_box[3]))

    if cmd in ("MovePart", "MovePartAuto", "MovePartAutoInPoint"):
        return [cmd, on_part(), target(), "", "^C", "^C"]
    if cmd.startswith("RotatePart") or cmd in ("ErasePart", "QueryPart"):
        return [cmd, on_part(), "", "^C", "^C"]
    if cmd == "COPYCLIP":
        return ["COPYCLIP", on_part(), "", "PASTECLIP", target()]
    if cmd == "ERASE":
        return ["ERASE", on_part(), ""]
    if cmd == "MOVE":
        return ["MOVE", on_part(), "", "0,0", "%.3f,%.3f" % (rng.uniform(-100, 100), rng.uniform(-100, 100))]
    if cmd == "UNDO":
        return ["UNDO", rng.choice(["", "2"]), "optional msgbox OK"]
    if cmd == "REDO":
        return ["REDO", "optional msgbox OK"]
    if cmd == "InsertPart":
        # a part taken off first, so that the job has a copy left, then placed again by the nesting
        if not layout:
            return ["InsertPart", "dlg cancel"]
        p = rng.choice(layout)
        s = p.segs[rng.randrange(len(p.segs))]
        row = next((k + 1 for k, q in enumerate(parts) if q["name"] == p.name), 1)
        return ["ErasePart", "%.6f,%.6f" % (s[0], s[1]), "", "InsertPart", "dlg set 234 %d" % row, "dlg press 238",
                "", "optional msgbox OK"]
    if cmd == "StartNestingRect":
        return ["StartNestingRect", "dlg ok"]
    if cmd == "EXPLODE":
        return ["EXPLODE", on_part(), ""]
    if cmd == "unit switch":
        # the job's unit switched to inches (or back) between two runs of the nesting
        return ["NCConfig", "dlg set 238 %s" % rng.choice(["inc", "inc", "mm"]), "dlg press OK", "optional msgbox OK",
                rng.choice(["StartNestingAdv", "StartNestingRect"]), "dlg ok"]
    if cmd == "cut the sheet":
        return ["NestInfo", "dlg show", "dlg ok", "NCCreateContour", "optional msgbox OK", "optional Exit",
                "optional msgbox OK", "optional msgbox OK", "NCSliceAuto", "optional msgbox OK", "NCCreate",
                "file sheet.nc", "optional msgbox Yes", "dlg press OK"]
    if cmd == "NestInfo":
        return ["NestInfo", "dlg show", "dlg ok"]
    return [cmd, "optional msgbox OK"]


# The nesting's own words for what a sheet holds wrongly: each names the part, where it lies, and the fault
OVERLAP_TOLD = re.compile(r"(?:Part|Деталь) '([^']*)' (?:at|в точке) \((-?[\d.]+), (-?[\d.]+)\) (?:overlaps part|"
                          r"перекрывает деталь) '([^']*)' (?:at|в точке) \((-?[\d.]+), (-?[\d.]+)\)")
STOCK_TOLD = re.compile(r"(?:Part|Деталь) '([^']*)' (?:at|в точке) \((-?[\d.]+), (-?[\d.]+)\) (?:leaves the stock|"
                        r"выходит за заготовку)")
MORE_TOLD = re.compile(r"(\d+) more '([^']*)' than the job holds|На (\d+) '([^']*)' больше, чем в задании")


def sheet_fault_told(text, a, b, out):
    """Whether the nesting named this very fault of the sheet: the part (and the other part) by block name and
    position."""
    def same(shape, name, x, y):
        return shape is not None and shape.name == name and math.hypot(shape.at[0] - float(x),
                                                                       shape.at[1] - float(y)) < 0.05
    if b is None:
        return any(same(a, m.group(1), m.group(2), m.group(3)) for m in STOCK_TOLD.finditer(out))
    for m in OVERLAP_TOLD.finditer(out):
        one = (m.group(1), m.group(2), m.group(3))
        two = (m.group(4), m.group(5), m.group(6))
        if (same(a, *one) and same(b, *two)) or (same(a, *two) and same(b, *one)):
            return True
    return False


# A nesting run of a job of twenty parts takes up to two minutes in the sanitized build on a busy machine (seed
# 1200064: StartNestingAdv took 109 s and the run was called a hang at 120 s)
NEST_RUN_SECONDS = 240


def walk_nest(env, road, folder, steps):
    reg, stock, areas = prepare_nest(env, road, folder)
    # The layout the run makes (it is the same in every session), for picks on parts
    with open(os.path.join(folder, "nest.scr"), "w") as f:
        f.write("\n".join(nest_head(road)) + "\n")
    first = run_cadhost(env, ["--load", "laser,nesting", "--install", env.data, "--registry", REG, "--script",
                              "nest.scr", "--save", "nested.dxf"], folder, timeout=NEST_RUN_SECONDS)
    faults = common_faults(first)
    layout = placed(os.path.join(folder, "nested.dxf")) if first["status"] == 0 else []
    w, h = [int(v) for v in stock.split("_")[1].split("x")]
    stock_box = (0.0, 0.0, float(w), float(h))
    lines = nest_head(road)
    line_steps = [-1] * len(lines)
    cut = None
    for n, s in enumerate(steps):
        more = nest_step_lines(s, layout, stock_box, road["parts"])
        if s["command"] == "cut the sheet":
            # the sheet is saved, then opened by a new run of cadhost and cut there (so that the sheet the truths
            # read is the one that was cut, before the cut drew its contours and path into it)
            cut = more[3:]
            continue
        lines += more
        line_steps += [n] * len(more)
    lines += ["NestInfo", "dlg show", "dlg ok"]
    with open(os.path.join(folder, "road.scr"), "w") as f:
        f.write("\n".join(lines) + "\n")
    before = snapshot(folder)
    # the run's time grows with the nesting runs it holds
    runs = 1 + sum(1 for s in steps if s["command"] in ("StartNestingRect", "unit switch", "InsertPart"))
    res = run_cadhost(env, ["--load", "laser,nesting", "--install", env.data, "--registry", REG, "--script",
                            "road.scr", "--save", "sheet.dxf"], folder, timeout=NEST_RUN_SECONDS * runs)
    res["line_steps"] = line_steps
    faults += common_faults(res)
    faults += file_faults(before, snapshot(folder), {"sheet.dxf", "road.scr"})
    saved = os.path.join(folder, "sheet.dxf")
    cut_res = None
    if cut and res["status"] == 0 and os.path.exists(saved):
        with open(os.path.join(folder, "cut.scr"), "w") as f:
            f.write("\n".join(cut) + "\n")
        before = snapshot(folder)
        cut_res = run_cadhost(env, ["sheet.dxf", "--load", "laser,nesting", "--install", env.data, "--registry",
                                    REG, "--script", "cut.scr", "--save", "cut.dxf"], folder, timeout=NEST_RUN_SECONDS)
        faults += common_faults(cut_res)
        faults += file_faults(before, snapshot(folder), {"cut.dxf", "cut.scr", "sheet.nc"})
        res = dict(res, out=res["out"] + cut_res["out"], err=res["err"] + cut_res["err"], cmd=cut_res["cmd"])
    if res["status"] == 0 and os.path.exists(saved):
        out = res["out"]
        found = sheet.sheet_faults_of(saved)
        # whether parts lie over parts, told or not (a cut of such a sheet meets an open fault)
        road["overlap"] = road.get("overlap") or any(b is not None for _, _, b in found)
        for text, a, b in found:
            if not sheet_fault_told(text, a, b, out):
                faults.append(("parts overlap or leave the stock without a word", text))
                break
        _, shapes, counts = sheet.read_sheet(saved)
        # every part drawn at its true size, in the sheet's own unit
        unit = 25.4 if sheet_inches(saved) else 1.0
        for shape in shapes:
            if shape.name not in areas:
                continue
            pts = [sheet.chain_points(g) for g in shape.loops]
            got = max([abs(sheet.area(p)) for p in pts if len(p) >= 3] + [0.0]) * unit * unit
            if abs(got - areas[shape.name]) > 0.02 * areas[shape.name]:
                faults.append(("part not at its true size on the sheet", "%s at (%.2f, %.2f): %.1f mm2 on the sheet "
                               "($INSUNITS %s), %.1f mm2 in its drawing" % (shape.name, shape.at[0], shape.at[1], got,
                                                                         "inches" if unit > 1 else "mm",
                                                                         areas[shape.name])))
                break
        info = command_block(out, "NestInfo")
        if info:
            more = {}
            for m in MORE_TOLD.finditer(out):
                more[m.group(2) or m.group(4)] = int(m.group(1) or m.group(3))
            for mt in re.finditer(r"\d+\) (\S+)\s+(\d+)/(\d+)", info):
                name, shown = mt.group(1), int(mt.group(2))
                if counts.get(name, 0) != shown and counts.get(name, 0) - shown != more.get(name, 0):
                    faults.append(("NestInfo counts differ from the references drawn",
                                   "%s: NestInfo says %d, the sheet draws %d" % (name, shown, counts.get(name, 0))))
            for name in counts:
                if name not in info and not name.lower().startswith(("stosk", "stock", "clamp")):
                    faults.append(("NestInfo counts differ from the references drawn",
                                   "%s: drawn %d times, NestInfo does not name it" % (name, counts[name])))
        # the sheet cut: every part at its true size, once, on the right side, nothing into another part
        # a sheet whose parts are not at their size is no measure of its cut
        sized = not any(t == "part not at its true size on the sheet" for t, _ in faults)
        block = command_block(cut_res["out"], "NCCreate") if cut_res and sized else None
        prog = os.path.join(folder, "sheet.nc")
        if block and (CREATED.search(block) or WRITTEN_WITH_FAULTS.search(block)) and os.path.exists(prog):
            out = cut_res["out"]
            meaning = sheet.sheet_meaning(saved, unit)
            road["sheet_meaning"] = meaning
            with open(prog, encoding="utf-8", errors="replace") as f_:
                text = f_.read()
            told = LEFT_OUT.search(block)
            kerf = float(read_registry_value(reg, "DiameterTool") or 0.2)
            faults += judge_program(prog, text, block, meaning, kerf, folder, int(told.group(1)) if told else 0,
                                    len(ORDER_TOLD.findall(out)), unit)
    return faults, res, None, False


def sheet_inches(path):
    try:
        import ezdxf
        return ezdxf.readfile(path).header.get("$INSUNITS", 4) == 1
    except Exception:
        return False


def pty_session(argv, keys_list, cwd, env, answer, timeout=60):
    """cadhost at a pseudo-terminal: each entry of `keys_list` typed once the output has been quiet; boxes and
    dialogs that show are answered by `answer(screen_tail)`. Answers (screen, status)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ.update(env)
        try:
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    screen = b""
    deadline = time.time() + timeout

    def drain(quiet=0.4, most=8.0):
        nonlocal screen
        last = time.time()
        end = time.time() + most
        while time.time() < end:
            r, _, _ = select.select([fd], [], [], 0.05)
            if r:
                try:
                    d = os.read(fd, 65536)
                except OSError:
                    return False
                if not d:
                    return False
                screen += d
                last = time.time()
            elif time.time() - last > quiet and settled(screen):
                return True
        return True

    def settled(text):
        """Whether the screen ends at a prompt (the command line, a box's or a dialog's), so the next keys go where
        a person would type them."""
        tail = text.decode(errors="replace").replace("\r", "").split("\n")[-1]
        return tail.rstrip().endswith((":", ">", "]"))

    alive = drain(0.6, 15)
    for keys in keys_list:
        if not alive or time.time() > deadline:
            break
        os.write(fd, keys.encode())
        alive = drain()
        for _ in range(4):
            if not alive:
                break
            reply = answer(screen.decode(errors="replace")[-300:])
            if reply is None:
                break
            os.write(fd, reply.encode())
            alive = drain()
    status = None
    end = time.time() + 10
    while time.time() < end:
        done, st = os.waitpid(pid, os.WNOHANG)
        if done:
            status = os.waitstatus_to_exitcode(st)
            break
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                d = os.read(fd, 65536)
                screen += d
                if not d:
                    pass
            except OSError:
                pass
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    try:
        os.close(fd)
    except OSError:
        pass
    return screen.decode(errors="replace"), status


def walk_term(env, road, folder, steps):
    part = os.path.join(folder, "part.dxf")
    meaning = drawings.make_part(road["seed"], part, units="mm")
    settings = settings_folder(folder)
    reg = os.path.join(settings, "registry.reg")
    with open(reg, "w", newline="") as f:
        f.write(registry_text(road, settings))
    if road["prepared"]:
        with open(os.path.join(settings, "prepare.scr"), "w") as f:
            f.write("Convert_Spline_to_Polyline\nALL\n\n0\n10\nConvert_Ellipse_to_Polyline\nALL\n\n"
                    "NCCreateContour\noptional msgbox OK\nNCSliceAuto\noptional msgbox OK\n")
        run_cadhost(env, [part, "--load", "laser", "--install", env.data, "--registry", REG, "--script",
                          os.path.join(settings, "prepare.scr"), "--save", part], folder)
    before = snapshot(folder)
    keys = []
    changes = False
    for s in steps:
        rng = random.Random(s["pick_seed"])
        cmd = s["command"]
        if cmd == "ERASE":
            keys.append("ERASE\r%s\r\r" % pick_on(rng.choice(meaning["loops"])["pts"], rng, 1.0))
        elif cmd == "ERASE off":
            keys.append("ERASE\r-99999,-99999\r\r")
        else:
            keys.append(cmd + "\r")
    keys += {"QUIT": ["QUIT\r"], "ctrl-d": ["\x04"], "ctrl-c twice": ["\x03", "\x03"]}[road["end"]]

    def answer(tail):
        """What a person types at what shows: No to the save question (the truths only ask whether it came), the
        first answer of a message box, OK to a dialog."""
        last = tail.replace("\r", "").split("\n")[-1]
        if "Save changes to" in last:
            return "No\r"
        if last.endswith("> "):
            box = tail.rfind("Message box")
            answers = re.findall(r"\[([^\]]+)\]", tail[box:]) if box >= 0 else []
            if box >= 0 and answers and "Answers:" in tail[box:]:
                return ("OK" if "OK" in answers else answers[0]) + "\r"
            return "ok\r"
        return None

    home = os.path.join(os.path.dirname(folder), "home")
    os.makedirs(home, exist_ok=True)
    envv = {"KESTRION_REGISTRY": reg, "XDG_CONFIG_HOME": os.path.join(home, "config"), "TERM": "xterm",
            "HOME": home}
    screen, status = pty_session([env.cadhost, "part.dxf", "--load", "laser,nesting", "--install", env.data], keys,
                                 folder, envv, answer)
    with open(os.path.join(folder, "road.keys"), "w") as f:
        f.write(json.dumps(keys))
    res = {"status": status, "out": screen, "err": "", "hang": False}
    faults = common_faults(res)
    if status is None and screen.replace("\r", "").rstrip().endswith("Command:"):
        faults.append(("end of input did not end cadhost", "%s at the Command: prompt left cadhost running" %
                       road["end"]))
    faults += file_faults(before, snapshot(folder), {"road.keys"})
    found = re.findall(r"\n(\d+) found", screen.replace("\r", ""))
    changes = any(int(n) > 0 for n in found)
    asked = "Save changes to" in screen
    if status is not None:
        if changes and not asked:
            faults.append(("changed drawing dropped without a question",
                           "%s after a change ended cadhost without asking to save" % road["end"]))
        if not changes and asked:
            faults.append(("drawing marked changed by a road that changed nothing",
                           "%s asked to save after %s" % (road["end"], ", ".join(s["name"] for s in steps) or
                                                          "nothing")))
    return faults, res, meaning, False


WALKS = {"cut": walk_cut, "nest": walk_nest, "term": walk_term}


def walk(env, road, steps, folder):
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "road"))
    # A road that stopped before its end (a box or prompt the road did not foresee, a pick that missed) is no fault
    # by itself, but it checked no program or sheet: it is walked again without the step it stopped in (up to
    # three times), so that every road ends with its truths checked on what the drawing holds then. The summary
    # says how many stopped and why.
    faults, res, _meaning, _refused_value = WALKS[road["kind"]](env, road, os.path.join(folder, "road"), steps)
    left = list(steps)
    dropped = []
    for _ in range(3):
        k = stop_step(res) if stopped(res) else None
        if k is None or k < 0 or k >= len(left):
            break
        dropped.append(left[k]["name"])
        left = left[:k] + left[k + 1:]
        shutil.rmtree(os.path.join(folder, "road"), ignore_errors=True)
        shutil.rmtree(os.path.join(folder, "settings"), ignore_errors=True)
        os.makedirs(os.path.join(folder, "road"))
        more, res, _meaning, _refused_value = WALKS[road["kind"]](env, road, os.path.join(folder, "road"), left)
        faults += more
    res["dropped"] = dropped
    faults = list(dict.fromkeys(faults))
    if res.get("cmd"):
        # the road's last run of cadhost, to run again by hand in the road's folder
        with open(os.path.join(folder, "replay.sh"), "w") as f:
            f.write("#!/bin/sh\ncd \"$(dirname \"$0\")/road\" && exec %s\n" % " ".join(
                "'" + a.replace("'", "'\\''") + "'" for a in res["cmd"]))
        os.chmod(os.path.join(folder, "replay.sh"), 0o755)
    with open(os.path.join(folder, "transcript.txt"), "w") as f:
        f.write(res["out"] + ("\n--- standard error ---\n" + res["err"] if res["err"] else ""))
    return faults, res


def describe(road, steps):
    head = {"cut": "drawing %d" % road["seed"], "term": "drawing %d at the terminal, ending with %s" % (
        road["seed"], road.get("end")), "nest": "job of %s, %s" % (
        ", ".join("%s %s x%d" % (p["name"], p["kind"], p["qty"]) for p in road.get("parts", [])), road.get("run"))}
    parts = [s["name"] for s in steps]
    if road["kind"] == "cut":
        parts = ["post %s kerf %g%s%s" % (road["post"], road["kerf"], " leads %s/%s" % (
            road["lead_in"], road["lead_out"]) if road.get("lead_in") else "", " RU" if road.get("lang") == "RU"
            else "")] + parts + ["NCCreate" + (
            " feed %r" % road["final_value"] if road.get("final_value") is not None else "")]
    if road.get("table"):
        parts = ["part table %s" % ", ".join("row %d column %d = %s" % t for t in road["table"])] + parts
    return head[road["kind"]] + ": " + " > ".join(parts)


def shrink(env, road, truth, folder):
    """The shortest prefix of the road's steps that still fails `truth`, then without the steps that do not matter."""
    steps = road["steps"]
    best = steps
    for k in range(len(steps) + 1):
        faults, _ = walk(env, road, steps[:k], folder)
        if any(t == truth for t, _ in faults):
            best = steps[:k]
            break
    i = 0
    while i < len(best):
        trial = best[:i] + best[i + 1:]
        faults, _ = walk(env, road, trial, folder)
        if any(t == truth for t, _ in faults):
            best = trial
        else:
            i += 1
    return best


class Case:
    """A fault as the open-fault list reads it: its truth and text, the road and the drawing's habits."""

    def __init__(self, road, truth, detail, habits, steps):
        self.road, self.truth, self.detail, self.habits = road, truth, detail, " ".join(habits or [])
        self.steps = [s.get("command", s.get("name")) for s in (steps if steps is not None else road["steps"])]


# Faults known and still open on this branch, each by its issue and its own signature (the truth, where it lies
# and what the road or drawing did): a road that meets only these is told as known and does not fail. Shrink this
# list as the mends land; a fault that no longer happens here is no reason to keep its entry. A fault the roads
# found that no issue names yet has None for its issue until one is filed.
OPEN_FAULTS = [
    ("a kind set on a block reference cut as a through hole", 59,
     lambda c: "drawn as block" in c.detail and (c.truth.startswith("contour set to") or c.truth in (
         "pierce in the part", "kerf swept into the part"))),
    ("a lead or pierce in the part at a hole too small for the lead-in", 59,
     lambda c: c.truth in ("pierce in the part", "kerf swept into the part") and lead_cannot_fit(c)),
    ("a lead-out of length 0 ending into a hole's start corner", 59,
     lambda c: c.road.get("lead_out") == "0" and c.truth == "kerf swept into the part" and
     "(hole at" in c.detail),
    ("a contour cut on its line unnamed when the lead-in is no longer than the kerf radius", 59,
     lambda c: c.truth in ("closed contour cut without compensation", "kerf swept into the part") and
     float(c.road.get("lead_in") or 6.0) <= (c.road.get("kerf") or 0.0) / 2),
    # the entry move of an outline's lead-in, straight from the pierce to the compensated start as a controller
    # makes it, passes the part's corner closer than the kerf radius when the part is narrower than the kerf
    # (seed 1200151: a part of 3.1 x 2.1 mm at kerf 5, its corner nicked by 0.05 mm)
    ("a lead-in entry nicking a part narrower than the kerf", 59,
     lambda c: c.truth == "kerf swept into the part" and "(outline at" in c.detail and narrower_than_kerf(c)),
    ("an overlap cut as a hole on a nested sheet", 61,
     lambda c: c.road["kind"] == "nest" and "cut the sheet" in c.steps and c.truth in (
         "closed contour compensated to the wrong side", "kerf swept into the part", "pierce in the part",
         "contour cut after the contour around it", "closed contour not cut", "closed contour cut twice",
         "closed contour cut partly") and
     c.road.get("overlap")),
    ("a unit switch between two nesting runs", 61,
     lambda c: c.road["kind"] == "nest" and "unit switch" in c.steps and c.truth in (
         "part not at its true size on the sheet", "program not at the drawing's true size")),
    # SmoothingPolyline straightens the arcs of a polyline stored mirrored (extrusion 0,0,-1): a hole drawn as two
    # half circles becomes a line there and back, an open contour, and the hole is not cut (seed 2046)
    ("a mirrored polyline's arcs straightened by SmoothingPolyline", None,
     lambda c: c.road["kind"] == "cut" and "mirrored polyline" in c.habits and
     any(s.startswith("smoothing") for s in c.steps) and
     c.truth in ("closed contour not cut", "closed contour cut partly", "cut where the drawing has nothing")),
    ("an exploded part reference hidden from the overlap check", 61,
     lambda c: c.road["kind"] == "nest" and "EXPLODE" in c.steps and
     c.truth == "parts overlap or leave the stock without a word" and "exploded #" in c.detail),
]


def lead_cannot_fit(c):
    """Whether the fault lies at a hole too small for the lead-in the road asks for: a hole narrower than twice
    the lead-in and the kerf (the lead-in is laid from outside it)."""
    m = re.search(r"\(hole at (-?\d+\.\d+),(-?\d+\.\d+)\)", c.detail)
    if not m or c.road["kind"] not in ("cut", "nest"):
        return False
    # a sheet's holes are where the nesting put them: the sheet the road cut
    meaning = drawings.make_part(c.road["seed"], os.devnull) if c.road["kind"] == "cut" else c.road.get(
        "sheet_meaning")
    if meaning is None:
        return False
    x, y = float(m.group(1)), float(m.group(2))
    lead = float(c.road.get("lead_in") or 6.0)
    for lp in meaning["loops"]:
        if lp["role"] == "hole" and math.hypot(lp["pts"][0][0] - x, lp["pts"][0][1] - y) < 0.002:
            shape = ncread.Shape([tuple(p) for p in lp["pts"]], True, lp.get("prims"))
            width = 4 * abs(shape.area()) / shape.length
            return width < 2 * lead + (c.road.get("kerf") or 0.0)
    return False


def narrower_than_kerf(c):
    """Whether the fault lies at an outline of a cut road whose part is narrower than the kerf."""
    m = re.search(r"\(outline at (-?\d+\.\d+),(-?\d+\.\d+)\)", c.detail)
    if not m or c.road["kind"] != "cut":
        return False
    meaning = drawings.make_part(c.road["seed"], os.devnull)
    x, y = float(m.group(1)), float(m.group(2))
    for lp in meaning["loops"]:
        if lp["role"] == "outline" and math.hypot(lp["pts"][0][0] - x, lp["pts"][0][1] - y) < 0.002:
            shape = ncread.Shape([tuple(p) for p in lp["pts"]], True, lp.get("prims"))
            return min(shape.box[2] - shape.box[0], shape.box[3] - shape.box[1]) < (c.road.get("kerf") or 0.0)
    return False


def known_fault(road, truth, detail, habits, steps=None):
    """Which open fault of OPEN_FAULTS this is ("name (issue N)"), or None."""
    c = Case(road, truth, detail, habits, steps)
    for name, issue, match in OPEN_FAULTS:
        if match(c):
            return "%s (%s)" % (name, "issue %d" % issue if issue else "found by the roads, no issue yet")
    return None


def one(args):
    env, seed, keep_root, do_shrink, keep_all = args
    road = make_road(seed)
    # walked where it is kept when it fails: the job files and the registry name the folder
    folder = os.path.join(keep_root, "seed-%d" % seed)
    try:
        faults, res = walk(env, road, road["steps"], folder)
    except Exception as e:  # a fault of the walker itself is told, never hidden
        return {"seed": seed, "error": "%s: %s" % (type(e).__name__, e)}
    habits = []
    if road["kind"] in ("cut", "term"):
        habits = drawings.make_part(road["seed"], os.devnull, units=("mm" if road["kind"] == "term" else None))[
            "habits"]
    else:
        # a job's habits are its part drawings'
        for p in road["parts"]:
            habits += drawings.make_part(p["seed"], os.devnull, kind=p["kind"], units=p.get("units", "mm"),
                                         for_nesting=True, simple=p.get("simple", True))["habits"]
    result = {"seed": seed, "kind": road["kind"], "faults": faults, "habits": habits,
              "stopped": stopped(res), "road": describe(road, road["steps"])}
    if result["stopped"]:
        why = (res["err"].strip().splitlines() or [""])[0]
        result["stop"] = re.sub(r'"[^"]*"|\d+', "_", why.split(": ", 1)[-1])[:120]
    if res.get("dropped"):
        result["dropped"] = res["dropped"]
    if faults:
        known = [known_fault(road, t, d, habits) for t, d in faults]
        result["known_all"] = all(known)
        result["known_names"] = sorted({k for k in known if k})
        unknown = [f for f, k in zip(faults, known) if not k]
        truth = (unknown or faults)[0][0]
        # a road that meets only open faults is told, not shrunk
        steps = shrink(env, road, truth, folder) if do_shrink and unknown else road["steps"]
        faults2, _ = walk(env, road, steps, folder) if steps is not road["steps"] else (faults, None)
        hit = [f for f in faults2 if f[0] == truth] or (unknown or faults)[:1]
        result["shrunk"] = describe(road, steps)
        result["truth"] = truth
        result["detail"] = hit[0][1]
        result["known"] = known_fault(road, truth, hit[0][1], habits, steps) if not unknown else None
        kept = folder
        with open(os.path.join(kept, "README"), "w") as f:
            f.write("seed %d: %s\n%s\nshortest road: %s\nthe shortest road's cadhost run: replay.sh (terminal roads: "
                    "road/road.keys)\nthe whole road again: scripts/roads --replay %d\n" % (
                        seed, truth, hit[0][1], result["shrunk"], seed))
        result["kept"] = kept
    elif keep_all:
        result["kept"] = folder
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return result


def main(argv=None):
    ap = argparse.ArgumentParser(description="Random roads through both modules, checked after each road.")
    ap.add_argument("count", nargs="?", type=int, default=300, help="how many roads (300)")
    ap.add_argument("seed", nargs="?", type=int, default=None, help="the first road's seed (a new one unless told)")
    ap.add_argument("--seeds", help="a fixed list of seeds, apart by commas")
    ap.add_argument("--build", default=os.environ.get("KESTRION_BUILD", os.path.join(SOURCE, "build", "dev")),
                    help="the build folder (build/dev)")
    ap.add_argument("--cadhost", default=None, help="the cadhost program (default: the build's)")
    ap.add_argument("--keep", default=None, help="folder for failing roads (default: roads-failures in the cwd)")
    ap.add_argument("-j", "--jobs", type=int, default=max(1, min(4, (os.cpu_count() or 2) // 2)),
                    help="roads walked at once")
    ap.add_argument("--no-shrink", action="store_true", help="report failing roads whole")
    ap.add_argument("--replay", type=int, default=None, help="walk one seed again and keep its folder")
    ap.add_argument("--quiet", action="store_true", help="print failing roads only")
    a = ap.parse_args(argv)
    env = Env(a.build, a.cadhost)
    if not os.path.exists(env.cadhost):
        print("roads: no cadhost at %s (build first, or give --build)" % env.cadhost, file=sys.stderr)
        return 2
    if a.seeds:
        seeds = [int(s) for s in a.seeds.split(",") if s.strip()]
    elif a.replay is not None:
        seeds = [a.replay]
    else:
        start = a.seed if a.seed is not None else random.SystemRandom().randrange(1, 1 << 30)
        seeds = list(range(start, start + a.count))
    if shutil.which("rs274") is None:
        print("roads: LinuxCNC's rs274 is not installed (scripts/setup installs it): programs are not run through it")
    keep = os.path.abspath(a.keep or "roads-failures")
    os.makedirs(keep, exist_ok=True)
    t0 = time.time()
    failing, errors, stops, results, known_roads = [], [], 0, [], []
    with ProcessPoolExecutor(max_workers=a.jobs) as pool:
        for r in pool.map(one, [(env, s, keep, not a.no_shrink, a.replay is not None) for s in seeds]):
            results.append(r)
            if "error" in r:
                errors.append(r)
                print("seed %d: the walker failed: %s" % (r["seed"], r["error"]), flush=True)
                continue
            stops += 1 if r["stopped"] else 0
            if r["faults"] and r.get("known_all"):
                known_roads.append(r)
                print("seed %d meets open faults: %s\n    %s: %s\n    road: %s\n    kept: %s" % (
                    r["seed"], "; ".join(r["known_names"]), r["truth"], r["detail"], r["shrunk"], r["kept"]),
                    flush=True)
            elif r["faults"]:
                failing.append(r)
                print("seed %d FAILS %s: %s\n    road: %s\n    kept: %s%s" % (
                    r["seed"], r["truth"], r["detail"], r["shrunk"], r["kept"],
                    "\n    also open faults: " + "; ".join(r["known_names"]) if r.get("known_names") else ""),
                    flush=True)
            elif not a.quiet:
                print("seed %d ok (%s%s)%s" % (r["seed"], r["kind"], ", stopped: " + r["stop"] if r.get("stop") else "",
                                               "\n    kept: " + r["kept"] if r.get("kept") else ""), flush=True)
    cpu = os.times()
    print("roads: %d walked in %.0f s, %.0f s of CPU (seeds %d..%d), %d failing, %d meeting only open faults, %d "
          "stopped before their end (%d of them walked again without the step they stopped in), %d walker errors" % (
              len(seeds), time.time() - t0, cpu.user + cpu.system + cpu.children_user + cpu.children_system,
              min(seeds), max(seeds), len(failing), len(known_roads), stops,
              sum(1 for r in results if r.get("dropped")), len(errors)))
    reasons = {}
    for r in results:
        if r.get("stop"):
            reasons.setdefault(r["stop"], []).append(r["seed"])
    for why, seeds_ in sorted(reasons.items(), key=lambda kv: -len(kv[1]))[:8]:
        print("  stopped %d times (seeds %s): %s" % (len(seeds_), ",".join(map(str, seeds_[:6])), why))
    known = {}
    for n, r in enumerate(results):
        for k in r.get("known_names", []):
            known.setdefault(k, []).append((n + 1, r["seed"]))
    for k, v in sorted(known.items()):
        print("  open fault met: %s, %d roads, first after %d roads (seeds %s)" % (
            k, len(v), v[0][0], ",".join(str(seed) for _, seed in v[:10])))
    return 1 if failing or errors else 0


if __name__ == "__main__":
    sys.exit(main())
