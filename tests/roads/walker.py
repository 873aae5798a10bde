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
# Kerfs: the default, none, and one wider than the small holes drawn
KERFS = [0.2, 0.2, 0.2, 0.0, 1.5, 0.5]
# Values a nightly or a user gives a number field: good ones, the edges, and some that are no number
FIELD_VALUES = ["500", "1500", "0.4", "0", "-5", "1e300", "99999999999999999999", "1500,0", "abc", "4x00", "2..",
                "", "300.5"]
BAD_TEXTS = {"1500,0", "abc", "4x00", "2..", ""}
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:|"
                       r"Segmentation fault|Aborted|terminate called")
REFUSAL = re.compile(r"(?i)invalid|not a number|must be|out of range|refused|keeps|is no number|not allowed")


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
    road = {"kind": "cut", "seed": seed, "post": rng.choice(POSTS), "kerf": rng.choice(KERFS), "steps": []}
    steps = road["steps"]
    if rng.random() < 0.7:
        steps.append({"name": "convert splines", "lines": ["Convert_Spline_to_Polyline", "ALL", "",
                                                            rng.choice(["0", "1"]), rng.choice(["10", "0", "99"])]})
    if rng.random() < 0.7:
        steps.append({"name": "convert ellipses", "lines": ["Convert_Ellipse_to_Polyline", "ALL", ""]})
    if rng.random() < 0.2:
        steps.append({"name": "base line on all", "lines": ["setBaseLine", "ALL", "", "^C"]})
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
                           "QSAVE", "NCSliceAuto", "NCRegen", "NCDelLast", "NCRapidHome"])
        steps.append({"name": what, "picks": what in ("NCDelPick", "NCOrder", "NCReplace", "NCChangeCutDirection",
                                                      "NCInsert"), "command": what,
                      "pick_seed": rng.randrange(1 << 30)})
    road["final_value"] = rng.choice(FIELD_VALUES) if rng.random() < 0.15 else None
    return road


# Commands that take path groups away (UNDO may take the path itself)
REMOVERS = {"NCDelPick", "NCDelLast", "NCDelAll", "NCDelCrossing", "NCReplace", "UNDO"}
# What each path-editing command asks first when it works
PROMPTS = {"NCDelPick": "Choose the processed contour", "NCOrder": "Select the processed contour",
           "NCReplace": "Select the processed contour", "NCChangeCutDirection": "Select the processed contour",
           "NCInsert": "Select the processed contour"}

# Refusals of contour creation that a drawing of the generator never deserves: it draws no crossing lines, no
# points shared by three objects, nothing on a layer the module does not know, and the road converted its splines
# and ellipses first when it says so.
FALSE_REFUSALS = re.compile(r"(?i)THE LINES INTERSECT|unused layers|three or more objects")


def cut_step_lines(step, meaning):
    if "lines" in step:
        return step["lines"]
    cmd = step["command"]
    f = drawings.UNITS[meaning["units"]][1]
    rng = random.Random(step["pick_seed"])
    if step.get("picks"):
        lines = [cmd]
        for _ in range(rng.randint(1, 3)):
            if meaning["loops"] and rng.random() < 0.8:
                lines.append(pick_on(rng.choice(meaning["loops"])["pts"], rng, f))
            else:
                lines.append(pick_off(meaning, rng, f))
        return lines + ["", "^C", "^C"]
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
                      "seed": rng.randrange(1 << 30)})
    road = {"kind": "nest", "seed": seed, "parts": parts, "run": rng.choice(["StartNestingAdv", "StartNestingRect"]),
            "steps": [], "offset": rng.choice(FIELD_VALUES) if rng.random() < 0.15 else None}
    for _ in range(rng.randint(1, 6)):
        what = rng.choice(["MovePart", "MovePart", "MovePartAuto", "RotatePart90L", "RotatePart45R", "ErasePart",
                           "QueryPart", "COPYCLIP", "COPYCLIP", "ERASE", "MOVE", "UNDO", "REDO", "InsertPart",
                           "StartNestingRect", "NestInfo", "NextListNesting", "PrevListNesting"])
        road["steps"].append({"name": what, "command": what, "pick_seed": rng.randrange(1 << 30)})
    return road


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
             '"LangMenu"="EN"']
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


def command_block(out, command):
    """The transcript lines of the last run of `command`."""
    at = out.rfind("Command: " + command)
    if at < 0:
        return None
    end = out.find("Command: ", at + 9)
    return out[at: end if end >= 0 else len(out)]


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


def walk_cut(env, road, folder, steps):
    part = os.path.join(folder, "part.dxf")
    meaning = drawings.make_part(road["seed"], part)
    settings = settings_folder(folder)
    shutil.copy(part, os.path.join(settings, "part.dxf"))
    reg = os.path.join(settings, "registry.reg")
    with open(reg, "w", newline="") as f:
        f.write(registry_text(road, settings))
    lines = []
    writes = {"prog.nc", "road.scr"}
    bad = False
    for s in steps:
        if s.get("picks") and not asks(env, folder, reg, lines, s["command"], PROMPTS[s["command"]]):
            lines += [s["command"], "optional msgbox OK"]
            continue
        lines += cut_step_lines(s, meaning)
        bad = bad or s.get("bad", False)
        if s.get("command") == "QSAVE":
            writes.add("part.dxf")
    if not asks(env, folder, reg, lines, "NCCreate", "File dialog"):
        lines += ["NCCreate", "optional msgbox OK"]
    else:
        lines += finale_lines(road)
    script = "\n".join(lines) + "\n"
    with open(os.path.join(folder, "road.scr"), "w") as f:
        f.write(script)
    before = snapshot(folder)
    res = run_cadhost(env, ["part.dxf", "--load", "laser,nesting", "--install", env.data, "--registry", REG,
                            "--script", "road.scr", "--save", "saved.dxf"], folder)
    writes.add("saved.dxf")
    faults = common_faults(res)
    faults += file_faults(before, snapshot(folder), writes)
    contours = command_block(res["out"], "NCCreateContour")
    if contours is not None and FALSE_REFUSALS.search(contours):
        faults.append(("contour creation refused a sound drawing", FALSE_REFUSALS.search(contours).group(0)))
    converted = {s.get("name") for s in steps} >= {"convert splines", "convert ellipses"}
    if contours is not None and converted and re.search(r"Number of (splines|ellipses)", contours):
        faults.append(("contour creation refused what the conversions left",
                       re.search(r"Number of (splines|ellipses)[^\n]*", contours).group(0)))
    block = command_block(res["out"], "NCCreate")
    prog = os.path.join(folder, "prog.nc")
    if not res["hang"] and plain_claim(block) and os.path.exists(prog):
        kerf = read_registry_value(reg, "DiameterTool")
        try:
            kerf = float(kerf) if kerf is not None else 0.2
        except ValueError:
            kerf = 0.2
        text = open(prog, encoding="utf-8", errors="replace").read()
        ok, why = ncread.rs274(prog, kerf, folder)
        if not ok:
            first = [ln for ln in why.splitlines() if ln.strip() and ln.strip() != "executing"]
            faults.append(("program refused by rs274 but called created", " / ".join(first[:2])[:300]))
        # paper space is never cut
        cuts, _ = ncread.passes(text)
        for (fx, fy) in meaning["forbidden"]:
            for p, moves in enumerate(cuts):
                near = (math.hypot(fx - x, fy - y) for m in moves for x, y in ncread.sample_move(m, 0.02))
                if any(d < 0.05 for d in near):
                    faults.append(("paper space cut", "pass %d cuts at %.3f,%.3f where only paper space draws" %
                                   (p + 1, fx, fy)))
                    break
        # path groups taken away after the last automatic path leave their contours uncut by the user's choice
        names = [s.get("command", s.get("name")) for s in steps]
        last_auto = max([k for k, n in enumerate(names) if n in ("path", "NCSliceAuto")], default=-1)
        removed = any(n in REMOVERS for n in names[last_auto + 1:])
        # contours the path left out (two loops drawn over each other but farther apart than copies) are told
        # where the program is called created
        removed = removed or "contours left without a cutting path are not in it" in block
        # an order the user set by hand is the user's (the command tells when it puts an outline first)
        told = any(n in ("NCOrder", "NCInsert", "NCReplace") for n in names)
        for truth, detail in ncread.check_cut(text, spline_chords(meaning, steps), removed, told):
            faults.append((truth, detail))
    return faults, res, meaning, bad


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
    for p in road["parts"]:
        path = os.path.join(folder, p["name"] + ".dxf")
        m = drawings.make_part(p["seed"], path, kind=p["kind"], units="mm", for_nesting=True, simple=True)
        w, h = m["size"]
        area += w * h * p["qty"]
        longest = max(longest, w, h)
        run_cadhost(env, [path, "--load", "laser", "--install", env.data, "--registry", REG, "--script",
                          os.path.join(settings, "contours.scr"), "--save", path], folder)
    side = max(longest + 40, math.sqrt(area * 4))
    stock = "Stosk_%dx%d" % (int(side * 1.5), int(side))
    with open(os.path.join(folder, "job.nst"), "w", newline="") as f:
        f.write(job_text(road["parts"], stock))
    return reg, stock


def nest_head(road):
    """The job loaded in the job dialog (its edge offset set from a field's edges, now and then), and nested."""
    offset = ['dlg set 229 "%s"' % road["offset"]] if road.get("offset") is not None else []
    return ["OpenFileNesting", "optional msgbox OK", "dlg press Load", "file job.nst"] + offset + [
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

    if cmd in ("MovePart", "MovePartAuto"):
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
    if cmd == "NestInfo":
        return ["NestInfo", "dlg show", "dlg ok"]
    return [cmd, "optional msgbox OK"]


TOLD = re.compile(r"(?i)overlap|leaves the stock|off the stock|outside the stock|over another|lies on|more .* than "
                  r"the job|not counted|not in the job")


def walk_nest(env, road, folder, steps):
    reg, stock = prepare_nest(env, road, folder)
    # The layout the run makes (it is the same in every session), for picks on parts
    with open(os.path.join(folder, "nest.scr"), "w") as f:
        f.write("\n".join(nest_head(road)) + "\n")
    first = run_cadhost(env, ["--load", "laser,nesting", "--install", env.data, "--registry", REG, "--script",
                              "nest.scr", "--save", "nested.dxf"], folder)
    faults = common_faults(first)
    layout = placed(os.path.join(folder, "nested.dxf")) if first["status"] == 0 else []
    w, h = [int(v) for v in stock.split("_")[1].split("x")]
    stock_box = (0.0, 0.0, float(w), float(h))
    lines = nest_head(road)
    for s in steps:
        lines += nest_step_lines(s, layout, stock_box, road["parts"])
    lines += ["NestInfo", "dlg show", "dlg ok"]
    with open(os.path.join(folder, "road.scr"), "w") as f:
        f.write("\n".join(lines) + "\n")
    before = snapshot(folder)
    res = run_cadhost(env, ["--load", "laser,nesting", "--install", env.data, "--registry", REG, "--script",
                            "road.scr", "--save", "sheet.dxf"], folder)
    faults += common_faults(res)
    faults += file_faults(before, snapshot(folder), {"sheet.dxf", "road.scr"})
    saved = os.path.join(folder, "sheet.dxf")
    if res["status"] == 0 and os.path.exists(saved):
        after_run = res["out"][res["out"].find("Command: " + road["run"]):]
        told = TOLD.search(after_run) is not None
        for f in sheet.sheet_faults(saved):
            if not told:
                faults.append(("parts overlap or leave the stock without a word", f))
                break
        _, _, counts = sheet.read_sheet(saved)
        info = command_block(res["out"], "NestInfo")
        if info:
            for mt in re.finditer(r"\d+\) (\S+)\s+(\d+)/(\d+)", info):
                name, shown = mt.group(1), int(mt.group(2))
                if counts.get(name, 0) != shown and not TOLD.search(info):
                    faults.append(("NestInfo counts differ from the references drawn",
                                   "%s: NestInfo says %d, the sheet draws %d" % (name, shown, counts.get(name, 0))))
            for name in counts:
                if name not in info and not name.lower().startswith(("stosk", "stock", "clamp")):
                    faults.append(("NestInfo counts differ from the references drawn",
                                   "%s: drawn %d times, NestInfo does not name it" % (name, counts[name])))
    return faults, res, None, False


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
    # A road that stopped before its end (a box or prompt the road did not foresee) is no fault by itself: the
    # truths are checked on what it did, and the summary says how many stopped and why.
    faults, res, _meaning, _refused_value = WALKS[road["kind"]](env, road, os.path.join(folder, "road"), steps)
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
        parts = ["post %s kerf %g" % (road["post"], road["kerf"])] + parts + ["NCCreate" + (
            " feed %r" % road["final_value"] if road.get("final_value") is not None else "")]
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


def known_fault(road, truth, detail, habits, steps=None):
    """Which of the faults the walker was asked to find this is, by its truth, its detail and the drawing's habits
    (None for the others it finds)."""
    h = " ".join(habits or [])
    kerf = road.get("kerf") or 0.0
    too_small = re.search(r"entry move is not greater than the tool radius|Tool radius not less than arc radius|"
                          r"cannot be reached by the tool without gouging", detail)
    if truth == "program refused by rs274 but called created" and too_small and "small holes" in h and kerf >= 1.0:
        return "a hole smaller than the kerf reported as created"
    if truth == "paper space cut":
        return "a paper-space entity cut"
    if ("mirrored arcs" in h or "mirrored polyline" in h) and (
            truth in ("cut where the drawing has nothing", "closed contour not cut") or
            "Radius to end of arc differs" in detail):
        return "a mirrored arc cut at its object centre"
    if "hole drawn twice" in h and truth in ("closed contour cut twice", "closed contour not cut"):
        return "a hole drawn twice cut twice or not at all"
    by_hand = any(re.match(r"MovePart|RotatePart|InsertPart", s.get("command", "")) for s in steps or road["steps"])
    if truth == "parts overlap or leave the stock without a word" and "overlaps" in detail and by_hand:
        return "a part placed by hand over another without a word"
    if truth == "NestInfo counts differ from the references drawn" and \
            re.search(r"says (\d+), the sheet draws (\d+)", detail):
        said, drawn = map(int, re.search(r"says (\d+), the sheet draws (\d+)", detail).groups())
        if drawn > said:
            return "a copied part reference not counted"
    if truth == "refusal passed over":
        return "a refused script value losing work"
    if truth == "changed drawing dropped without a question" and road.get("end") == "ctrl-d":
        return "Ctrl-D losing work"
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
    result = {"seed": seed, "kind": road["kind"], "faults": faults, "habits": habits,
              "stopped": stopped(res), "road": describe(road, road["steps"])}
    if result["stopped"]:
        why = (res["err"].strip().splitlines() or [""])[0]
        result["stop"] = re.sub(r'"[^"]*"|\d+', "_", why.split(": ", 1)[-1])[:120]
    if faults:
        mapped = [f for f in faults if known_fault(road, f[0], f[1], habits)]
        truth = (mapped or faults)[0][0]
        steps = shrink(env, road, truth, folder) if do_shrink else road["steps"]
        faults2, _ = walk(env, road, steps, folder)
        hit = [f for f in faults2 if f[0] == truth] or faults[:1]
        result["shrunk"] = describe(road, steps)
        result["truth"] = truth
        result["detail"] = hit[0][1]
        result["known"] = known_fault(road, truth, hit[0][1], habits, steps)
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
    failing, errors, stops, results = [], [], 0, []
    with ProcessPoolExecutor(max_workers=a.jobs) as pool:
        for r in pool.map(one, [(env, s, keep, not a.no_shrink, a.replay is not None) for s in seeds]):
            results.append(r)
            if "error" in r:
                errors.append(r)
                print("seed %d: the walker failed: %s" % (r["seed"], r["error"]), flush=True)
                continue
            stops += 1 if r["stopped"] else 0
            if r["faults"]:
                failing.append(r)
                print("seed %d FAILS %s: %s\n    road: %s\n    kept: %s%s" % (
                    r["seed"], r["truth"], r["detail"], r["shrunk"], r["kept"],
                    "\n    known: " + r["known"] if r.get("known") else ""), flush=True)
            elif not a.quiet:
                print("seed %d ok (%s%s)%s" % (r["seed"], r["kind"], ", stopped: " + r["stop"] if r.get("stop") else "",
                                               "\n    kept: " + r["kept"] if r.get("kept") else ""), flush=True)
    cpu = os.times()
    print("roads: %d walked in %.0f s, %.0f s of CPU (seeds %d..%d), %d failing, %d stopped before their end, "
          "%d walker errors" % (len(seeds), time.time() - t0,
                                cpu.user + cpu.system + cpu.children_user + cpu.children_system, min(seeds),
                                max(seeds), len(failing), stops, len(errors)))
    reasons = {}
    for r in results:
        if r.get("stop"):
            reasons.setdefault(r["stop"], []).append(r["seed"])
    for why, seeds_ in sorted(reasons.items(), key=lambda kv: -len(kv[1]))[:8]:
        print("  stopped %d times (seeds %s): %s" % (len(seeds_), ",".join(map(str, seeds_[:6])), why))
    known = {}
    for r in failing:
        if r.get("known"):
            known.setdefault(r["known"], []).append(r["seed"])
    for k, v in sorted(known.items()):
        print("  found: %s (seeds %s)" % (k, ",".join(map(str, v[:10]))))
    return 1 if failing or errors else 0


if __name__ == "__main__":
    sys.exit(main())
