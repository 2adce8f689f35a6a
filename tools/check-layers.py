#!/usr/bin/env python3
"""Checks every #include against the tables of ARCHITECTURE.md ("Who may use whom", "Libraries").

Usage: check-layers.py [--expect FILE] ROOT
Prints one line per include a table does not allow, as path:line, and exits 1 when there is any.
With --expect, exits 0 only when the places found are exactly the path:line lines of FILE.
"""
import fnmatch
import os
import pathlib
import re
import sys

SOURCES = {".h", ".hpp", ".cpp", ".cc", ".c"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
TICKED = re.compile(r"`([^`]+)`")
ALL_LIBRARIES = "every Debian library"
TEMPLATE = "tests/<folder>/"


def table_rows(text, heading):
    """The cells of the first table under `## heading`, header and rule left out."""
    section = text.split("\n## " + heading + "\n", 1)
    if len(section) < 2:
        sys.exit(f"check-layers: ARCHITECTURE.md has no section '{heading}'")
    rows = []
    for line in section[1].split("\n## ", 1)[0].splitlines():
        if line.startswith("|") and not line.startswith("|---"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
    return rows[1:]


def folders(cell):
    return {t for t in TICKED.findall(cell) if t.endswith("/")}


def read_rules(root):
    text = (root / "ARCHITECTURE.md").read_text()
    rules = {}
    for row in table_rows(text, "Who may use whom"):
        row += [""] * (3 - len(row))
        for folder in folders(row[0]):
            rules[folder] = {"use": folders(row[1]), "reach": folders(row[2]), "all_libraries": ALL_LIBRARIES in row[1]}
    libraries = []
    for name, headers, users in (row + [""] * (3 - len(row)) for row in table_rows(text, "Libraries")):
        libraries.append((name, TICKED.findall(headers), folders(users)))
    return rules, libraries


def folder_of(path):
    """The table's name for the folder holding a path relative to the root: `canvas/`, `tests/canvas/`."""
    parts = path.parts
    return f"tests/{parts[1]}/" if parts[0] == "tests" and len(parts) > 2 else parts[0] + "/"


def rule_for(folder, rules):
    if folder in rules:
        return rules[folder]
    tested = folder[len("tests/"):]
    if not folder.startswith("tests/") or TEMPLATE not in rules or tested not in rules:
        return None
    base = rules[tested]
    own = {f.replace("<folder>/", tested) for f in rules[TEMPLATE]["use"]}
    own = {f for f in own if "<" not in f}
    below = base["use"] | base["reach"]
    helpers = {"tests/" + f for f in below if not f.startswith("tests/")}
    return {"use": own | below | helpers, "reach": set(), "all_libraries": base["all_libraries"], "tested": tested}


def skipped(rel):
    """Build folders, hidden ones, and the fixtures (data, this script's own test tree among them)."""
    return rel.parts[0].startswith((".", "build")) or rel.parts[:2] == ("tests", "fixtures")


def sources(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not skipped((pathlib.Path(top) / d).relative_to(root)))
        for name in sorted(files):
            if pathlib.Path(name).suffix in SOURCES:
                yield (pathlib.Path(top) / name).relative_to(root)


def target_of(root, tops, source, name):
    """The file an include names: beside the source, from the root, or from a top folder (an include path)."""
    for base in [source.parent, root] + tops:
        candidate = (base / name).resolve()
        if candidate.is_file() and root in candidate.parents:
            return candidate.relative_to(root)
    return None


def check_line(root, tops, rel, whole, text, libraries, rule, folder):
    """What is wrong with one line of `rel` (whose text is `whole`), or None."""
    match = INCLUDE.match(text)
    if not match:
        return None
    kind, name = match.groups()
    if kind == "<":
        for library, patterns, users in libraries:
            if any(fnmatch.fnmatch(name, p) for p in patterns):
                # A row may name a subfolder (`catalogue/mandalagen/`): it allows just that folder.
                inside = any(str(rel).startswith(u) for u in users if u.count("/") > 1)
                allowed = rule["all_libraries"] or folder in users or rule.get("tested", "") in users or inside
                return None if allowed else f"`{folder}` may not include <{name}> ({library})"
        return None
    target = target_of(root, tops, root / rel, name)
    if target is None:
        return f'cannot find "{name}"'
    wanted = folder_of(target)
    if wanted == folder or wanted in rule["use"]:
        return None
    if wanted in rule["reach"]:
        if rel.suffix == ".cpp" and re.search(r"\b" + re.escape(target.stem) + r"::", whole):
            return None
        return f'`{folder}` may include "{name}" only in a .cpp file that names {target.stem}::'
    return f'`{folder}` may not include "{name}" (`{wanted}`)'


def findings(root):
    rules, libraries = read_rules(root)
    tops = sorted(p for p in root.iterdir() if p.is_dir() and not skipped(p.relative_to(root)))
    found = []
    for rel in sources(root):
        folder = folder_of(rel)
        rule = rule_for(folder, rules)
        if rule is None:
            found.append((f"{rel}:1", f"`{folder}` has no row in ARCHITECTURE.md"))
            continue
        whole = (root / rel).read_text(errors="replace")
        for number, text in enumerate(whole.splitlines(), 1):
            problem = check_line(root, tops, rel, whole, text, libraries, rule, folder)
            if problem:
                found.append((f"{rel}:{number}", problem))
    return found


def main(argv):
    expect = None
    if len(argv) == 3 and argv[0] == "--expect":
        expect, argv = pathlib.Path(argv[1]), argv[2:]
    if len(argv) != 1:
        sys.exit(__doc__.strip())
    root = pathlib.Path(argv[0]).resolve()
    found = findings(root)
    for place, problem in found:
        print(f"{place}: {problem}")
    if expect is not None:
        wanted = {line.strip() for line in expect.read_text().splitlines() if line.strip()}
        places = {place for place, _ in found}
        for place in sorted(wanted - places):
            print(f"{place}: expected a finding here, found none")
        return 0 if places == wanted else 1
    print(f"check-layers: {len(found)} include(s) not allowed" if found else "check-layers: every include is allowed")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
