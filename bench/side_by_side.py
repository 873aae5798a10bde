#!/usr/bin/python3
"""Two or more builds run side by side on one case of bench/whole_runs.py, alternating, so that the drift of a
shared machine's speed falls on all of them alike.

    bench/side_by_side.py CASEDIR DRAWING ROUNDS CONFIG [CONFIG ...]

CASEDIR is a case's folder that `bench/whole_runs.py --out DIR` wrote (DIR/random with random-20000.dxf, DIR/dense
with children-converted.dxf, ...): its run.scr is run on DRAWING (a name in CASEDIR) once per CONFIG in each of
ROUNDS rounds, and the minimum and median CPU seconds of the `cadhost` process, its peak resident memory and the
digest of the program it wrote are printed per CONFIG (with the load average at the end). A CONFIG is a
space-separated list of NAME=VALUE settings of the environment; B=<build folder> picks the build (default build/release), e.g. "B=/tmp/before" "B=build/release".
"""

import glob
import hashlib
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    folder, drawing, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    configs = sys.argv[4:]
    registry = os.path.join(folder, "side_by_side.reg")
    times = {c: [] for c in configs}
    peaks = {}  # the largest peak resident memory of a run, MB
    digests = {}
    for _ in range(rounds):
        for config in configs:
            env = dict(os.environ)
            build = os.path.join(ROOT, "build/release")
            for setting in config.split():
                name, value = setting.split("=", 1)
                if name == "B":
                    build = os.path.abspath(value)
                else:
                    env[name] = value
            env["LD_LIBRARY_PATH"] = os.path.join(build, "host")
            env["KESTRION_MODULES"] = os.path.join(build, "modules")
            open(registry, "w").close()
            for program in glob.glob(os.path.join(folder, "*.nc")):
                os.remove(program)
            process = subprocess.Popen([os.path.join(build, "apps/cadhost/cadhost"), drawing, "--load",
                                        "laser,nesting", "--install", os.path.join(ROOT, "data"), "--registry",
                                        registry, "--script", "run.scr"],
                                       cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(process.pid, 0)
            if os.waitstatus_to_exitcode(status) != 0:
                sys.exit("%s: cadhost exited with %d" % (config, os.waitstatus_to_exitcode(status)))
            times[config].append(usage.ru_utime + usage.ru_stime)
            peaks[config] = max(peaks.get(config, 0.0), usage.ru_maxrss / 1024.0)
            programs = glob.glob(os.path.join(folder, "*.nc"))
            with open(programs[0], "rb") if programs else open(os.devnull, "rb") as f:
                digests[config] = hashlib.sha256(f.read()).hexdigest()[:16] if programs else "no program"
    for config in configs:
        t = times[config]
        print("min %.2f  median %.2f  peak %.0f MB  load %.0f  %s  %s"
              % (min(t), statistics.median(t), peaks[config], os.getloadavg()[0], digests[config], config))
    print("load average %.0f" % os.getloadavg()[0])


if __name__ == "__main__":
    main()
