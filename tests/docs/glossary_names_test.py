#!/usr/bin/env python3
"""docs/glossary.md explains names the code keeps; each name it explains must still be in the code.

Every bullet of the glossary starts with the names it explains, in backquotes, before its first
": ". Each identifier in them must appear as a whole word in the sources or the content (game/,
app/, platform/, content/), so that a rename in the code fails here instead of leaving the glossary
explaining a name nobody can find.

usage: glossary_names_test.py REPOSITORY_ROOT
"""
import pathlib
import re
import sys


def explained_names(glossary: str) -> list[str]:
    names = []
    for line in glossary.splitlines():
        if not line.startswith("- "):
            continue
        head = line[2:].split(": ", 1)[0]
        for span in re.findall(r"`([^`]+)`", head):
            names.extend(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", span))
    return names


def words_of_sources(root: pathlib.Path) -> set[str]:
    words: set[str] = set()
    for folder in ("game", "app", "platform", "content"):
        for path in (root / folder).rglob("*"):
            if path.suffix in (".h", ".cpp", ".json") and path.is_file():
                words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", path.read_text(errors="replace")))
    return words


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    names = explained_names((root / "docs" / "glossary.md").read_text())
    if len(names) < 50:
        print(f"docs/glossary.md: found only {len(names)} explained names; is the list still there?")
        return 1
    known = words_of_sources(root)
    missing = sorted({n for n in names if n not in known})
    for n in missing:
        print(f"docs/glossary.md explains `{n}`, which no source or content file names any more")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
