#!/usr/bin/python3
"""Every real drawing of the corpus, opened in cadhost and saved, gives a file ezdxf reads and cadhost opens again
the same.

For every drawing (read in place, never copied): cadhost opens it and saves it (--save); ezdxf reads the saved file
strictly (readfile, not recover) and its audit finds no handle given twice and no object whose owner is not what
owns it; cadhost opens the saved file and saves it again, and the second file holds the same entities of model
space, kind by kind, as the first (a save must open again the same). A drawing cadhost refuses to open is left out
(the shop corpus test holds those to their reasons).

Usage: corpus_save_check.py --cadhost EXE --corpus DIR [drawing.dxf ...]
Exit status 0 when every drawing passes, 1 otherwise, 77 when the corpus is not there.
"""
import argparse
import collections
import os
import subprocess
import sys
import tempfile

import ezdxf


def model_kinds(doc):
    return collections.Counter(e.dxftype() for e in doc.modelspace())


def save(cadhost, drawing, out, cwd):
    return subprocess.run([cadhost, drawing, "--save", out], cwd=cwd, capture_output=True, text=True,
                          errors="replace", timeout=600)


def check(cadhost, drawing, folder):
    """The faults of one drawing's save, or [] when it passes; None when cadhost does not open it."""
    first = os.path.join(folder, "first.dxf")
    second = os.path.join(folder, "second.dxf")
    run = save(cadhost, drawing, first, folder)
    if run.returncode != 0 or not os.path.exists(first):
        return None
    faults = []
    try:
        doc = ezdxf.readfile(first)
    except Exception as error:  # any refusal of ezdxf is the fault
        return ["ezdxf cannot read the saved file: %s" % error]
    first_kinds = model_kinds(doc)  # before the audit, which may drop what it cannot mend
    handles = collections.Counter(e.dxf.handle for e in doc.entitydb.values() if e.dxf.handle)
    twice = [h for h, n in handles.items() if n > 1]
    if twice:
        faults.append("handles given twice: %s" % ", ".join(sorted(twice)[:5]))
    auditor = doc.audit()
    for error in auditor.errors:
        text = str(error.message)
        if "owner" in text.lower() or "handle" in text.lower():
            faults.append("ezdxf audit: %s" % text)
    run = save(cadhost, first, second, folder)
    if run.returncode != 0:
        faults.append("cadhost cannot open its own save: %s" % (run.stdout + run.stderr).strip()[-300:])
        return faults
    again = ezdxf.readfile(second)
    if model_kinds(again) != first_kinds:
        faults.append("opened again, model space differs: %s, then %s" % (dict(first_kinds), dict(model_kinds(again))))
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("drawings", nargs="*")
    args = parser.parse_args()
    if not os.path.isdir(args.corpus):
        print("no corpus at %s" % args.corpus)
        return 77
    drawings = args.drawings or sorted(os.path.join(args.corpus, f) for f in os.listdir(args.corpus)
                                       if f.lower().endswith(".dxf"))
    failed = refused = 0
    for drawing in drawings:
        with tempfile.TemporaryDirectory() as folder:
            faults = check(os.path.abspath(args.cadhost), os.path.abspath(drawing), folder)
        if faults is None:
            refused += 1
            continue
        for fault in faults:
            print("%s: %s" % (os.path.basename(drawing), fault))
        failed += bool(faults)
    print("%d drawings: %d saved files fail, %d not opened" % (len(drawings), failed, refused))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
