#!/usr/bin/python3
"""Whether two builds make the same programs and layouts: every case of bench/whole_runs.py run with each build,
and the digests of what the runs made compared.

    bench/same_outputs.py BEFORE AFTER [--out DIR] [--sizes N,N,...] [CASE ...]

Run from the repository's root. BEFORE and AFTER are build folders (a build kept for comparison may be a copy of
its programs, as whole_runs.py takes them). CASE is one of whole_runs.py's cases (default: random, circles, dense,
plates, plates2), or `random-N` for the random sheet of N parts; --sizes adds the random sheets of those sizes.
For a cutting case the digest is the program's SHA-256; for a nesting case, every placed part's block, position
and angle on the saved sheet and the run's summary line. Prints one line per case, with each build's CPU seconds
and peak memory, and exits with 1 when any case differs or fails.
"""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(build, case, out):
    """Runs one case of whole_runs.py with `build`; answers (digest, line) or (None, line)."""
    command = [sys.executable, os.path.join(HERE, "whole_runs.py"), "--build", build, "--out", out]
    m = re.fullmatch(r"random-(\d+)", case)
    if m:
        command += ["--sizes", m.group(1), "growth"]
    else:
        command.append(case)
    result = subprocess.run(command, capture_output=True, text=True)
    lines = [line for line in result.stdout.splitlines() if not line.startswith("growth")]
    line = lines[0] if lines else (result.stderr.strip().splitlines() or ["no output"])[-1]
    digest = re.search(r"(program \w+|first sheet .*)$", line)
    return (digest.group(1) if result.returncode == 0 and digest else None), line


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--out", default="build/same-outputs")
    parser.add_argument("--sizes", default="", help="random sheets of these sizes as well")
    parser.add_argument("cases", nargs="*", default=["random", "circles", "dense", "plates", "plates2"])
    args = parser.parse_intermixed_args()
    cases = list(args.cases) + ["random-%s" % n for n in args.sizes.split(",") if n]
    failed = 0
    for case in cases:
        a, line_a = run(args.before, case, os.path.join(args.out, "before"))
        b, line_b = run(args.after, case, os.path.join(args.out, "after"))
        same = a is not None and a == b
        failed |= not same
        print("%-14s %s" % (case, "same" if same else "DIFFERENT"))
        print("    before: %s" % line_a)
        print("    after:  %s" % line_b)
        sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
