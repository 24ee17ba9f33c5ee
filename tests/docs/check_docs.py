#!/usr/bin/env python3
"""Checks what README.md and the pages under docs/ point to: every relative
link (and its #anchor) exists, and every `make TARGET` is a target of the
Makefile. Prints each broken reference and exits 1 if there is one."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
makefile = (root / "Makefile").read_text(encoding="utf-8")
targets = set(re.findall(r"^([A-Za-z0-9][A-Za-z0-9_.-]*):", makefile, re.M))
# GitHub's anchor of a heading: lower case, punctuation dropped, blanks to hyphens.
def anchors(page):
    text = page.read_text(encoding="utf-8")
    return {re.sub(r"[^\w\- ]", "", h.strip().lower()).replace(" ", "-")
            for h in re.findall(r"^#+ (.*)$", text, re.M)}

faults = []
for page in pages:
    text = page.read_text(encoding="utf-8")
    for target in re.findall(r"(?:`|^)make ([a-z][a-z0-9-]*)", text, re.M):
        if target not in targets:
            faults.append(f"{page.relative_to(root)}: make {target}: no such target")
    for link in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", link):
            continue
        path, _, anchor = link.partition("#")
        dest = (page.parent / path).resolve() if path else page
        if not dest.exists():
            faults.append(f"{page.relative_to(root)}: {link}: no such file")
        elif anchor and dest.suffix == ".md" and anchor not in anchors(dest):
            faults.append(f"{page.relative_to(root)}: {link}: no such heading")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
