#!/usr/bin/env python3
"""baked_traces_test.py: every scenario gives the same trace, dump and exit status on the baked
content (the browser's form) as on the JSON it was baked from.

Usage: baked_traces_test.py SCENARIO_TRACES_PY HOOPSIEGE SCENARIO_DIR SCENARIO_RUN_DIR BAKED [FOLDER=BAKED ...]
BAKED stands for the default content, FOLDER=BAKED for the scenarios that play --content FOLDER
(scripts/scenario_traces.py --baked). Exits 1 naming the first file and line that differ."""
import os, subprocess, sys, tempfile

traces, exe, sdir, rundir, *baked = sys.argv[1:]


def run(out, extra):
    if subprocess.run([sys.executable, traces, *extra, exe, sdir, rundir, out], stdout=subprocess.DEVNULL).returncode:
        sys.exit('baked_traces_test: scenario_traces.py failed (above)')
    return sorted(os.listdir(out))


def first_difference(a, b):
    la, lb = open(a, 'rb').read().split(b'\n'), open(b, 'rb').read().split(b'\n')
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return f'line {i + 1}:\n  json:  {x[:300]!r}\n  baked: {y[:300]!r}'
    return f'the JSON run has {len(la)} lines, the baked run {len(lb)}'


with tempfile.TemporaryDirectory() as tmp:
    json_dir, baked_dir = os.path.join(tmp, 'json'), os.path.join(tmp, 'baked')
    extra = [arg for b in baked for arg in ('--baked', b)]
    names = run(json_dir, [])
    if names != run(baked_dir, extra):
        sys.exit('baked_traces_test: the two runs wrote different files')
    scenarios = [n for n in names if n.endswith('.exit')]
    if not scenarios:
        sys.exit(f'baked_traces_test: no scenario in {sdir}')
    for name in names:
        a, b = os.path.join(json_dir, name), os.path.join(baked_dir, name)
        if open(a, 'rb').read() != open(b, 'rb').read():
            sys.exit(f'baked_traces_test: {name} differs between the JSON and the baked content, {first_difference(a, b)}')
    print(f'baked_traces_test: {len(scenarios)} scenarios, {len(names)} files, the same on the JSON and the baked content')
