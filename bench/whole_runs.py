#!/usr/bin/python3
"""Whole cadhost runs of the shop-scale cases, timed as a user sees them: CPU seconds of the process.

    bench/whole_runs.py [--build DIR] [--out DIR] [--callgrind] [--rounds N] [--parts N] [--sizes N,N,...]
                        [CASE ...]

Run from the repository's root (inside wtrun: /work/main), with the release build (default build/release; the
benchmark shop_scale_bench of that build writes the random sheet's drawing). CASE is one of

    random   a random turned sheet of 20,000 parts (shop_scale_bench's random sheet, saved as DXF):
             NCCreateContour, NCSliceAuto, NCCreate
    circles  100,000 loose circles of radius 2, 8 apart (shop_scale_bench's), the same
    dense    the real drawing r2018_children.dxf of the corpus, its splines converted to polylines of lines first
             and its units (inches) left out (not timed; 821 contours, some 196,000 segments), so that it is cut
             in millimetres: NCCreateContour, NCSliceAuto, NCCreate
    plates   1,000 plates 90 x 60 with a hole of 20 on 3000 x 1500 sheets: OpenFileNesting, StartNestingAdv with
             the default quality
    plates2  1,000 plates 110 x 70 with two holes of 16, the same
    growth   random sheets of --sizes parts (default 2,000, 5,000, 10,000, 20,000 and 40,000), each run as `random`
             is, and the growth of the time between sizes, t ~ n^k: k from each size to the next and from the
             smallest to the largest (not in the default)

(default: the first five). Each case runs in a fresh registry of OUT (default build/whole-runs) with the build's own data
(data/). A cutting case writes OUT/<case>/<case>.nc, a nesting case saves OUT/<case>/<case>.dxf; both print a digest so that two
builds can be compared: the program's SHA-256, and for a nesting case a digest of every placed part's block,
position and angle on the sheet the saved drawing shows (read back with ezdxf, not with our code) and the run's
summary line (sheets, parts, metal recovery).
--callgrind runs cadhost under valgrind's callgrind and prints the instructions of the whole run (the process;
slow: some 50 times the CPU time); otherwise the CPU seconds (user + system) of the process, best of --rounds
(default 1), are printed with its peak resident memory and the machine's load average, since on a shared machine
the seconds run high and vary (the memory does not).
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import time

ROOT = os.getcwd()
# The shared drawings stand beside the repository (as the corpus tests find them).
CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "corpus", "real-dxf",
                      "r2018_children.dxf")
SHEET = (3000, 1500)


def write_crlf(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode())


def plate_drawing(path, width, height, holes):
    import ezdxf

    doc = ezdxf.new("R2000")
    doc.units = 4  # millimetres
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (width, 0), (width, height), (0, height)], close=True)
    for (x, y, d) in holes:
        msp.add_circle((x, y), d / 2.0)
    doc.saveas(path)


def nesting_job(out, case, parts, build):
    """The part drawing and the job file of a nesting case; answers the script's lines."""
    if case == "plates":
        plate_drawing(os.path.join(out, "plate.dxf"), 90, 60, [(45, 30, 20)])
    else:
        plate_drawing(os.path.join(out, "plate.dxf"), 110, 70, [(30, 35, 16), (80, 35, 16)])
    # The nesting loader takes a part drawing with its contours: NCCreateContour makes them, as a user would.
    drawing = os.path.join(out, "plate.dxf")
    script = os.path.join(out, "contours.scr")
    with open(script, "w") as f:
        f.write("NCCreateContour\n")
    registry = os.path.join(out, "contours.reg")
    with open(registry, "w"):
        pass
    subprocess.run([os.path.join(build, "apps/cadhost/cadhost"), drawing, "--load", "laser", "--install", os.path.join(ROOT, "data"), "--registry",
                    registry, "--script", script, "--save", drawing], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, env=build_environment(build))
    stock = "Stosk_%dx%d" % SHEET
    # Header: material, density, thickness, edge offset 10, part gap 5; one stock entry (a rectangle, 10 sheets);
    # one part entry: the drawing, 1,000 copies, turning 0-360 in steps of 90 degrees, priority 1.
    lines = ["Kestrion Nesting TQ450", "", "St37", "1.0037", "7.85e-06", "3", "", "", "10", "5", "5", "", "",
             "1", "0", stock, stock, "10", "0", "1", "", "", "",
             "", "", "1", "2", "plate.dwg", str(parts), "0", "1", "9", "0", "0", "1", "0", "", "", "",
             "", "", "0"]
    job = os.path.join(out, case + ".nst")
    write_crlf(job, lines)
    return ["OpenFileNesting", "dlg press Load", "file " + os.path.basename(job), "dlg press OK", "StartNestingAdv",
            "dlg ok"]


def inserts_digest(path):
    """Digest of the sheet a saved nested drawing shows: every INSERT's block, position and angle, to the bit, in
    the drawing's order; with the count of parts (inserts of other blocks than the stock's)."""
    import ezdxf

    doc = ezdxf.readfile(path)
    h = hashlib.sha256()
    parts = 0
    for e in doc.modelspace():
        if e.dxftype() != "INSERT":
            continue
        p = e.dxf.insert
        h.update(("%s %s %s %s\n" % (e.dxf.name, float(p[0]).hex(), float(p[1]).hex(),
                                     float(e.dxf.rotation).hex())).encode())
        if not e.dxf.name.startswith("Stosk_"):
            parts += 1
    return h.hexdigest()[:16], parts


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def build_environment(build):
    """The environment of a run of `build`'s programs: its host library and modules, even when the build's
    programs were copied to another folder (a build kept for comparison)."""
    env = dict(os.environ)
    build = os.path.abspath(build)
    env["LD_LIBRARY_PATH"] = os.path.join(build, "host")
    env["KESTRION_MODULES"] = os.path.join(build, "modules")
    return env


def run_measured(command, **kwargs):
    """Runs `command` and answers its exit status and the resource use of that process alone (CPU seconds, peak
    resident memory), not of the programs run before it."""
    process = subprocess.Popen(command, **kwargs)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage


def run_case(args, case, count=None):
    """Runs a case and prints its line; answers (status, best CPU seconds or instructions)."""
    name = case if count is None else "%s-%d" % (case, count)
    out = os.path.abspath(os.path.join(args.out, name))
    os.makedirs(out, exist_ok=True)
    registry = os.path.join(out, "registry.reg")
    cadhost = os.path.join(args.build, "apps/cadhost/cadhost")
    drawing = []
    save = []
    if case in ("random", "circles", "dense"):
        if case in ("random", "circles"):
            if count is None:
                count = 20000 if case == "random" else 100000
            count = str(count)
            subprocess.run([os.path.join(args.build, "bench/shop_scale_bench"), "drawings", out, case, count],
                           check=True, stdout=subprocess.DEVNULL, env=build_environment(args.build))
            drawing = [os.path.join(out, "%s-%s.dxf" % (case, count))]
        else:
            # Its 3,471 splines become polylines of lines first (precision 10), as a user converts them before
            # making contours; the converted drawing is what is timed.
            converted = os.path.join(out, "children-converted.dxf")
            script = os.path.join(out, "convert.scr")
            with open(script, "w") as f:
                f.write("Convert_Spline_to_Polyline\nALL\n\n0\n10\n")
            registry = os.path.join(out, "convert.reg")
            with open(registry, "w"):
                pass
            subprocess.run([os.path.join(args.build, "apps/cadhost/cadhost"), CORPUS, "--load", "laser", "--install",
                            os.path.join(ROOT, "data"), "--registry", registry, "--script", script, "--save",
                            converted], check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           env=build_environment(args.build))
            # It says inches; left without units it follows the unit setting, millimetres (the header's $INSUNITS
            # set to 0 and $MEASUREMENT to metric, in the text the writer wrote).
            with open(converted, "rb") as f:
                text = f.read()
            for key, value in ((b"$INSUNITS", b"0"), (b"$MEASUREMENT", b"1")):
                text = re.sub(re.escape(key) + rb"(\r?\n *70\r?\n) *-?\d+", lambda m: key + m.group(1) + value, text,
                              count=1)
            with open(converted, "wb") as f:
                f.write(text)
            drawing = [converted]
        program = os.path.join(out, case + ".nc")
        # Named within the case's folder, where the run starts, so that a copy of the folder writes into itself.
        lines = ["NCCreateContour", "NCSliceAuto", "NCCreate", "file " + os.path.basename(program), "dlg press OK"]
    else:
        lines = nesting_job(out, case, args.parts, args.build)
        program = None
        save = ["--save", os.path.join(out, case + ".dxf")]
    script = os.path.join(out, "run.scr")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")

    best = None
    for _ in range(max(1, args.rounds)):
        for stale in (registry, registry + ".lock", program or "", *(save[1:] if save else [])):
            if stale and os.path.exists(stale):
                os.remove(stale)
        with open(registry, "w"):
            pass
        command = [cadhost, *drawing, "--load", "laser,nesting", "--install", os.path.join(ROOT, "data"),
                   "--registry", registry, "--script", script, *save]
        callgrind_out = os.path.join(out, "callgrind.out")
        if args.callgrind:
            command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + callgrind_out] + command
        load = os.getloadavg()[0]
        wall = time.monotonic()
        with open(os.path.join(out, "transcript.txt"), "w") as log:
            status, usage = run_measured(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                         env=build_environment(args.build), cwd=out)
        wall = time.monotonic() - wall
        cpu = usage.ru_utime + usage.ru_stime
        peak = usage.ru_maxrss / 1024.0  # MB (ru_maxrss is in kB)
        if status != 0:
            print("%s: cadhost exited with %d (see %s/transcript.txt)" % (name, status, out))
            return 1, None
        instructions = None
        if args.callgrind:
            with open(callgrind_out) as f:
                m = re.search(r"^summary:\s+(\d+)", f.read(), re.M)
                instructions = int(m.group(1)) if m else None
        if best is None or cpu < best[0]:
            best = (cpu, wall, load, instructions, peak)
    cpu, wall, load, instructions, peak = best
    if program:
        digest = "program %s" % file_digest(program)
    else:
        d, parts = inserts_digest(save[1])
        with open(os.path.join(out, "transcript.txt")) as f:
            summary = re.findall(r"^Stock=.*$", f.read(), re.M)
        digest = "first sheet %s (%d parts); %s" % (d, parts, summary[-1].strip() if summary else "no summary")
    if instructions is not None:
        print("%-8s instructions %.3f thousand million (CPU %.1f s under callgrind, load %.0f)  %s"
              % (name, instructions / 1e9, cpu, load, digest))
    else:
        print("%-8s CPU %.2f s  wall %.2f s  peak %.0f MB  load %.0f  %s" % (name, cpu, wall, peak, load, digest))
    sys.stdout.flush()
    return 0, (instructions if instructions is not None else cpu)


def run_growth(args):
    """The random sheet at each of --sizes parts, then the exponent k of t ~ n^k between sizes."""
    import math

    sizes = [int(n) for n in args.sizes.split(",")]
    measured = []
    for n in sizes:
        status, value = run_case(args, "random", n)
        if status != 0:
            return status
        measured.append((n, value))
    steps = ["%d-%d n^%.2f" % (a, b, math.log(tb / ta) / math.log(b / a))
             for (a, ta), (b, tb) in zip(measured, measured[1:])]
    (a, ta), (b, tb) = measured[0], measured[-1]
    if len(measured) > 1:
        print("growth   %s; %d-%d n^%.2f" % (", ".join(steps), a, b, math.log(tb / ta) / math.log(b / a)))
    else:
        print("growth   one size only: no exponent")
    sys.stdout.flush()
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--out", default="build/whole-runs")
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--parts", type=int, default=1000, help="copies of the plate in a nesting case")
    parser.add_argument("--sizes", default="2000,5000,10000,20000,40000",
                        help="parts of the random sheets of the growth case")
    parser.add_argument("cases", nargs="*", default=["random", "circles", "dense", "plates", "plates2"])
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)  # the runs start in their case's folder
    failed = 0
    for case in args.cases:
        if case not in ("random", "circles", "dense", "plates", "plates2", "growth"):
            parser.error("unknown case " + case)
        failed |= run_growth(args) if case == "growth" else run_case(args, case)[0]
    return failed


if __name__ == "__main__":
    sys.exit(main())
