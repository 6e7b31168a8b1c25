#!/usr/bin/env python3
"""check_layers.py: the include rules of the source folders, checked against the table that
docs/architecture.md keeps.

The table is the ```layers block of that page: one line per layer, lowest first, each naming the
folders of that layer. A file may include files of its own folder and of folders in lower layers;
an include of a higher layer's folder, or of another folder of the same layer, is refused. The
```system-headers block names the folders that alone may include a system header (GL, GLFW, AL,
emscripten). Every folder of platform/, game/ and app/ that holds source must be in the table, and
the folder graph must have no cycle (which the layer rule already implies; it is reported on its
own so that a table edited by mistake cannot hide one). A source file implements the header of its
own name in its own folder: a foo.cpp with no foo.h beside it that includes a foo.h of another
folder defines what that folder declares, an arrow that runs back up which no include shows, and is
refused.

Usage: check_layers.py [--root DIR]   (DIR holds docs/architecture.md and the sources; default: the
repository of this script). Prints the layers and the counts; exits 1 with one line per fault.
"""
import argparse
import os
import re
import sys

SOURCE_ROOTS = ('platform', 'game', 'app')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_blocks(page):
    """The ```layers and ```system-headers blocks of the page, as lists of non-comment lines."""
    blocks, name, lines = {}, None, []
    for raw in open(page, encoding='utf-8'):
        line = raw.rstrip('\n')
        if name is None:
            m = re.match(r'^```(layers|system-headers)\s*$', line)
            if m:
                name, lines = m.group(1), []
        elif line.startswith('```'):
            blocks[name], name = lines, None
        else:
            text = line.split('#', 1)[0].strip()
            if text:
                lines.append(text)
    return blocks


def parse_layers(lines):
    layer_of = {}
    for i, line in enumerate(lines):
        for folder in line.split():
            if folder in layer_of:
                raise SystemExit(f'check_layers: {folder} stands twice in the layer table')
            layer_of[folder] = i
    return layer_of


def parse_system_headers(lines):
    """'GLES3/ GLFW/: platform/render app/web' -> [(prefixes, folders)]."""
    rules = []
    for line in lines:
        heads, _, folders = line.partition(':')
        rules.append((heads.split(), set(folders.split())))
    return rules


def folder_of(path, layer_of):
    """The longest folder of the table that holds `path` (a repository-relative path), or None."""
    best = None
    for folder in layer_of:
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def implements_elsewhere(root, path, target):
    """Whether the source `path` (foo.cpp) includes a foo.h of another folder and has none of its own."""
    stem, ending = os.path.splitext(path)
    if ending not in ('.cpp', '.cc'):
        return False
    header_stem, header_ending = os.path.splitext(target)
    if header_ending not in ('.h', '.hpp') or os.path.basename(header_stem) != os.path.basename(stem):
        return False
    return not any(os.path.exists(os.path.join(root, stem + h)) for h in ('.h', '.hpp'))


def source_files(root):
    for top in SOURCE_ROOTS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, '/')


def find_cycles(graph):
    """Strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    root = parser.parse_args().root
    page = os.path.join(root, 'docs', 'architecture.md')
    blocks = read_blocks(page)
    if 'layers' not in blocks:
        print(f'check_layers: {page} has no ```layers block')
        return 1
    table = blocks['layers']
    layer_of = parse_layers(table)
    system_rules = parse_system_headers(blocks.get('system-headers', []))

    faults, graph, files, includes = [], {}, 0, 0
    for path in source_files(root):
        files += 1
        src = folder_of(path, layer_of)
        if src is None:
            faults.append(f'{path}: its folder is not in the layer table of docs/architecture.md')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                where = f'{path}:{number}'
                if kind == '<':
                    for heads, allowed in system_rules:
                        if any(target.startswith(h) for h in heads) and src not in allowed:
                            faults.append(f'{where}: <{target}> may be included only in {" ".join(sorted(allowed))}')
                    continue
                includes += 1
                dst = folder_of(target, layer_of)
                if dst is None:
                    if target.split('/')[0] in SOURCE_ROOTS and os.path.exists(os.path.join(root, target)):
                        faults.append(f'{where}: includes {target}, whose folder is not in the layer table')
                    continue
                if dst == src:
                    continue
                if implements_elsewhere(root, path, target):
                    faults.append(f'{where}: implements {target} of {dst}: a header and the source that defines it '
                                  f'stand in one folder')
                graph.setdefault(src, set()).add(dst)
                if layer_of[dst] > layer_of[src]:
                    faults.append(f'{where}: {src} (layer {layer_of[src]}) includes {target} of the higher layer '
                                  f'{layer_of[dst]} ({dst})')
                elif layer_of[dst] == layer_of[src]:
                    faults.append(f'{where}: {src} includes {target} of {dst}, a folder of the same layer '
                                  f'{layer_of[src]}')

    cycles = find_cycles(graph)
    for comp in cycles:
        faults.append('cycle between folders: ' + ' <-> '.join(comp))

    print('layers (lowest first; a folder includes only its own and lower layers):')
    for i, line in enumerate(table):
        print(f'  {i:2d}  {line}')
    edges = sum(len(v) for v in graph.values())
    print(f'{files} files, {includes} project includes, {edges} folder dependencies, {len(cycles)} cycles, '
          f'{len(faults)} faults')
    for fault in faults:
        print(f'FAULT {fault}')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
