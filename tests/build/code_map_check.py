#!/usr/bin/python3
"""The map of the code (docs/map.md) against the tree, so that it cannot go out of date unnoticed.

    code_map_check.py ROOT            checks ROOT/docs/map.md against the tree under ROOT
    code_map_check.py --self-test     plants faults into a small tree of its own and checks that each is found

What is checked:
  - every path the map names in backticks (a name with a "/", from the root, "*" matching as in a shell) is in the
    tree, and so is a file name without a folder (`name.ext`) somewhere in it;
  - every function it names (a name in backticks ending in "()", "Class::name()" or "ns::name()") is in the code,
    outside comments: in the file named for it, either right after it ("`F()` in `a/b.cpp`") or before it as the
    head of its clause ("`a/b.cpp`: `F()`, `G()`", within one list item, table row or paragraph), or anywhere in
    the code when no file is named;
  - every folder of the table "Folders and what each may use" is there, every folder with C++ code has a row, and
    no file includes a folder its row does not let it use (what a row names, and what those may use in turn;
    tests may use, besides, any folder of the host and of their own module).
"""
import fnmatch
import glob
import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".cpp", ".h")
SKIPPED_DIRS = {".git", "roads-failures", "__pycache__"}
TEST_DIRS = {"tests", "module_tests"}
PATH_SUFFIXES = (".cpp", ".h", ".md", ".py", ".sh", ".scr", ".dxf", ".MXT", ".txt", ".json", ".cmake", ".menu",
                 ".lin", ".nst", ".reg")
TABLE_HEADING = "## Folders and what each may use"
FUNCTION_NAME = re.compile(r"^[A-Za-z_~][A-Za-z0-9_]*(::[A-Za-z_~][A-Za-z0-9_]*)*$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def skipped(root, folder, name):
    """Folders that are no part of the tree: git's, the build folders at the root, what a failed road kept."""
    at_root = os.path.samefile(folder, root)
    return name in SKIPPED_DIRS or (at_root and name.startswith("build"))


def source_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not skipped(root, folder, d))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root)


def without_comments(text):
    """C++ text with its comments blanked, so that a name left in a comment does not count as code."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Code:
    """The tree's C++ code, read once, comments blanked."""

    def __init__(self, root):
        self.root = root
        self.texts = {}
        for rel in source_files(root):
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                self.texts[rel] = without_comments(f.read())
        self.other = {}

    def text_of(self, rel):
        if rel in self.texts:
            return self.texts[rel]
        if rel not in self.other:
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                self.other[rel] = f.read()
        return self.other[rel]


def function_in(text, name):
    """True when `name` ("f", "Class::f", "ns::sub::f") is called or defined in `text`."""
    parts = name.split("::")
    last = parts[-1]
    if not re.search(r"(?<![A-Za-z0-9_])" + re.escape(last) + r"\s*\(", text):
        return False
    if len(parts) == 1:
        return True
    if re.search(re.escape("::".join(parts[-2:])) + r"\s*\(", text):
        return True
    # a member defined inside its class, or a function inside `namespace a::b {`
    return re.search(r"(?<![A-Za-z0-9_])" + re.escape(parts[-2]) + r"(?![A-Za-z0-9_])", text) is not None


def looks_like_path(token):
    if any(c in token for c in " ()'\"<>") or "::" in token or token.startswith(("-", "$", "*", ".")):
        return False
    return "/" in token or token.endswith(PATH_SUFFIXES)


def path_exists(root, token, names):
    if "/" not in token:
        return token in names
    if any(c in token for c in "*?["):
        return bool(glob.glob(os.path.join(root, token)))
    return os.path.exists(os.path.join(root, token.rstrip("/")))


def file_names(root):
    names = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not skipped(root, folder, d)]
        names.update(files)
    return names


def map_items(text):
    """The map's list items, table rows and paragraphs, each as one string with its first line number."""
    items, current, start = [], [], 0
    in_code = False

    def flush():
        if current:
            items.append((start, "\n".join(current)))
            current.clear()

    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            in_code = not in_code
            flush()
            continue
        if in_code:
            continue
        stripped = line.strip()
        starts_item = (not stripped or stripped.startswith(("|", "#")) or re.match(r"^(\d+\.|-)\s", stripped))
        if starts_item:
            flush()
        if stripped:
            if not current:
                start = number
            current.append(line)
            if stripped.startswith(("|", "#")):
                flush()
    flush()
    return items


def check_names(root, map_text, code):
    """Faults of the paths and functions the map names."""
    faults = []
    names = file_names(root)
    for line, item in map_items(map_text):
        current_file = None
        for match in re.finditer(r"`([^`\n]+)`", item):
            token = match.group(1)
            if token.endswith("()") and FUNCTION_NAME.match(token[:-2]):
                name = token[:-2]
                named = re.match(r"^\)?[,;]?\s*\(?in\s+`([^`]+)`", item[match.end():])
                where = named.group(1) if named else current_file
                if where is not None and not os.path.isfile(os.path.join(root, where)):
                    where = None
                if where is not None:
                    if not function_in(code.text_of(where), name):
                        faults.append(f"docs/map.md:{line}: {token} is not in {where}")
                elif not any(function_in(t, name) for t in code.texts.values()):
                    faults.append(f"docs/map.md:{line}: {token} is not in the code")
            elif looks_like_path(token):
                if not path_exists(root, token, names):
                    faults.append(f"docs/map.md:{line}: {token} is not in the tree")
                elif item[match.end():match.end() + 1] == ":" and os.path.isfile(os.path.join(root, token)):
                    current_file = token  # the head of a clause: "`a/b.cpp`: `F()` ..."
    return faults


def read_table(map_text):
    """The rows of the table of folders: {folder: [names it may use]}, in the map's order."""
    rows = {}
    if TABLE_HEADING not in map_text:
        return None
    section = map_text.split(TABLE_HEADING, 1)[1].split("\n## ", 1)[0]
    for line in section.split("\n"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not cells[0].startswith("`"):
            continue
        folder = cells[0].strip("`")
        rows[folder] = re.findall(r"`([^`]+)`", cells[2])
    return rows


def expand(rows, name):
    """A name of the table's third column: the rows it stands for (a folder and every row under it)."""
    return {r for r in rows if r == name or r.startswith(name + "/")}


def closure(rows, folder):
    allowed, todo = set(), [folder]
    while todo:
        for name in rows.get(todo.pop(), []):
            for r in expand(rows, name):
                if r not in allowed:
                    allowed.add(r)
                    todo.append(r)
    return allowed


def row_of(rows, rel):
    """The row a file or included path belongs to: the longest folder of the table that holds it."""
    best = None
    for r in rows:
        if rel.startswith(r + "/") and (best is None or len(r) > len(best)):
            best = r
    return best


def check_uses(root, map_text, code):
    """Faults of the table: folders missing, code without a row, includes the table does not allow."""
    rows = read_table(map_text)
    if not rows:
        return [f"docs/map.md: no table under \"{TABLE_HEADING}\""]
    faults = []
    for folder, names in rows.items():
        if not os.path.isdir(os.path.join(root, folder)):
            faults.append(f"docs/map.md: the folder {folder} is not in the tree")
        for name in names:
            if not expand(rows, name):
                faults.append(f"docs/map.md: {folder} may use {name}, which has no row")
    tops = {r.split("/")[0] for r in rows}
    allowed_of = {r: closure(rows, r) | {r} for r in rows}
    host_rows = expand(rows, "host")
    unmapped = set()
    for rel, text in sorted(code.texts.items()):
        row = row_of(rows, rel)
        if row is None:
            unmapped.add(os.path.dirname(rel))
            continue
        allowed = allowed_of[row]
        if TEST_DIRS & set(rel.split("/")[:-1]):
            allowed = allowed | host_rows | expand(rows, row.split("/")[0])
        for included in INCLUDE.findall(text):
            if included.split("/")[0] not in tops or "/" not in included:
                continue
            target = row_of(rows, included)
            if target is None:
                faults.append(f"{rel}: includes {included}, which has no row in docs/map.md")
            elif target not in allowed:
                faults.append(f"{rel}: includes {included}, but {row} may not use {target} (docs/map.md)")
    for folder in sorted(unmapped):
        faults.append(f"{folder}/: C++ code that has no row in docs/map.md")
    return faults


def check(root):
    with open(os.path.join(root, "docs", "map.md"), encoding="utf-8") as f:
        map_text = f.read()
    code = Code(root)
    return check_names(root, map_text, code) + check_uses(root, map_text, code)


# The self-test: a small tree with a right map, and the faults planted one at a time.

GOOD_MAP = """# Map

## Folders and what each may use

| Folder | What it holds | May use |
|---|---|---|
| `host/sys` | services | |
| `host/ed` | editor | `host/sys` |
| `lib` | a library | `host` |
| `mod/a` | part a | `lib` |
| `mod/b` | part b | `mod/a` |

## The road

1. `mod/b/run.cpp`: `RunB()` calls `RunA()` in `mod/a/a.cpp`, which calls `host::ed::command()` (in
   `host/ed/command.cpp`) and `Helper::Work()` in `lib/helper.h`.
2. `Widget::draw()` is somewhere.
"""

GOOD_TREE = {
    "host/sys/clock.h": "// The clock.\nint Now();\n",
    "host/ed/command.cpp": '// Commands.\n#include "host/sys/clock.h"\nnamespace host::ed {\nint command() { return Now(); }\n}\n',
    "lib/helper.h": '// A helper.\n#include "host/ed/command.cpp"\nstruct Helper { int Work() { return 1; } };\n',
    "mod/a/a.cpp": '#include "lib/helper.h"\nint RunA() { return host::ed::command() + Helper().Work(); }\n',
    "mod/b/run.cpp": '#include "mod/a/a.cpp"\nclass Widget { void draw() {} };\nint RunB() { return RunA(); }\n',
    "mod/b/tests/run_test.cpp": '#include "mod/b/run.cpp"\n#include "host/sys/clock.h"\n',
    # host/sys may not use host/ed, but its tests may use any folder of the host
    "host/sys/tests/clock_test.cpp": '#include "host/sys/clock.h"\n#include "host/ed/command.cpp"\n',
    "lib/tests/helper_test.cpp": '#include "lib/helper.h"\n',
}

# Each fault: what it changes (a file of the tree, or the map), and a word the report of it must hold.
PLANTED_FAULTS = [
    ("a path that is not there", "map", ("`mod/a/a.cpp`", "`mod/a/gone.cpp`"), "mod/a/gone.cpp"),
    ("a function that is not in its file", "map", ("`RunB()`", "`RunC()`"), "RunC()"),
    ("a function of another file", "map", ("`RunA()` in", "`RunB()` in"), "RunB() is not in mod/a/a.cpp"),
    ("a function nowhere in the code", "map", ("`Widget::draw()`", "`Widget::paint()`"), "Widget::paint()"),
    ("a function left only in a comment", "mod/b/run.cpp",
     ("class Widget { void draw() {} };", "// void draw() of Widget\nclass Widget {};"), "Widget::draw()"),
    ("a function of another class", "map", ("`Helper::Work()`", "`Gadget::Work()`"), "Gadget::Work()"),
    ("a folder of the table that is gone", "map", ("| `mod/b` |", "| `mod/c` |"), "mod/c is not in the tree"),
    ("a use the table does not allow", "mod/a/a.cpp", ('#include "lib/helper.h"', '#include "mod/b/run.cpp"'),
     "mod/a may not use mod/b"),
    ("a library that uses a module", "lib/helper.h", ('#include "host/ed/command.cpp"',
                                                             '#include "mod/a/a.cpp"'), "lib may not use mod/a"),
    ("a test that uses another module", "lib/tests/helper_test.cpp",
     ('#include "lib/helper.h"', '#include "mod/a/a.cpp"'), "lib may not use mod/a"),
    ("an include of a folder without a row", "mod/a/a.cpp", ('#include "lib/helper.h"', '#include "mod/c/c.h"'),
     "mod/c/c.h, which has no row"),
    ("code in a folder without a row", "other/x.h", None, "other/: C++ code that has no row"),
    ("a name in the table without a row", "map", ("| `host/sys` |", "| `host/sys` | x | `nothing` |\n| `zzz` |"),
     "host/sys may use nothing, which has no row"),
]


def write_tree(root, tree, map_text):
    for rel, text in tree.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    os.makedirs(os.path.join(root, "docs"), exist_ok=True)
    with open(os.path.join(root, "docs", "map.md"), "w", encoding="utf-8") as f:
        f.write(map_text)


def self_test():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, GOOD_TREE, GOOD_MAP)
        faults = check(root)
        if faults:
            failures.append("the right tree was refused:\n  " + "\n  ".join(faults))
    for title, where, change, expected in PLANTED_FAULTS:
        tree, map_text = dict(GOOD_TREE), GOOD_MAP
        if where == "map":
            assert change[0] in map_text, title
            map_text = map_text.replace(change[0], change[1], 1)
        elif change is None:
            tree[where] = "// Stray code.\nint Stray();\n"
        else:
            assert change[0] in tree[where], title
            tree[where] = tree[where].replace(change[0], change[1], 1)
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, tree, map_text)
            faults = check(root)
        if not faults:
            failures.append(f"{title}: not found")
        elif expected is not None and not any(expected in f for f in faults):
            failures.append(f"{title}: found, but no report names \"{expected}\":\n  " + "\n  ".join(faults))
        else:
            shown = next((f for f in faults if expected is None or expected in f), faults[0])
            print(f"found {title}: {shown}")
    return failures


def main(argv):
    if argv[1:] == ["--self-test"]:
        failures = self_test()
        for f in failures:
            print("code_map_check: " + f, file=sys.stderr)
        return 1 if failures else 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        count = f"{len(faults)} fault" + ("s" if len(faults) != 1 else "")
        print(f"code_map_check: {count}: mend docs/map.md (or the code) so that they agree",
              file=sys.stderr)
        return 1
    print("code_map_check: docs/map.md agrees with the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
