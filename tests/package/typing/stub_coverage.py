"""Checks that the installed type stubs of quoril name every public method, slot, signal and enum
of the C++ header, so that a name added to the header but not to the SIP declarations (and so
not to the module) fails here.

    python3 stub_coverage.py HEADER STUB

HEADER is widget/quoril/TagEdit.h, STUB the installed quoril/_widgets.pyi. Prints what is missing
and exits 1, or prints how many names it checked.
"""

import ast
import re
import sys

# A declaration in the class: optional specifiers, a type, the name and its opening parenthesis.
DECLARATION = re.compile(r"^\s+(?:Q_INVOKABLE\s+|virtual\s+|explicit\s+|static\s+)*[\w:<>,*&\s]*?\b(\w+)\s*\(")
ENUM = re.compile(r"^\s+enum\s+(\w+)")


def header_names(path):
    """The names the class TagEdit declares in its public, slot and signal sections."""
    names = set()
    inside = False
    public = False
    for line in open(path, encoding="utf-8"):
        if re.match(r"^class\s+\w+\s+TagEdit\b", line):
            inside = True
            continue
        if not inside:
            continue
        if line.startswith("};"):
            break
        section = re.match(r"^(public|protected|private)(\s+Q_SLOTS)?\s*:|^Q_SIGNALS\s*:", line)
        if section:
            public = section.group(1) in (None, "public")
            continue
        stripped = line.strip()
        if not public or stripped.startswith(("//", "Q_PROPERTY", "Q_OBJECT", "Q_ENUM", "Q_FLAG", "Q_DECLARE")):
            continue
        for pattern in (ENUM, DECLARATION):
            found = pattern.match(line)
            if found:
                names.add(found.group(1))
                break
    names.discard("TagEdit")  # the constructor: the class itself
    return names


def stub_names(path):
    """The names the stub gives the class TagEdit, wherever it is nested."""
    tree = ast.parse(open(path, encoding="utf-8").read())
    for node in ast.walk(tree):
        if isinstance(node, ast.ClassDef) and node.name == "TagEdit":
            names = set()
            for member in node.body:
                if isinstance(member, (ast.FunctionDef, ast.ClassDef)):
                    names.add(member.name)
                elif isinstance(member, ast.Assign):
                    names.update(t.id for t in member.targets if isinstance(t, ast.Name))
                elif isinstance(member, ast.AnnAssign) and isinstance(member.target, ast.Name):
                    names.add(member.target.id)
            return names
    raise SystemExit(f"{path}: no class TagEdit")


def main(header, stub):
    wanted = header_names(header)
    if len(wanted) < 50:
        raise SystemExit(f"{header}: only {len(wanted)} public names read; the reading is broken")
    missing = sorted(wanted - stub_names(stub))
    if missing:
        print(f"{stub} lacks what {header} declares: {', '.join(missing)}")
        return 1
    print(f"the stubs name all {len(wanted)} public names of the header")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
