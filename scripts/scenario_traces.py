#!/usr/bin/env python3
"""scenario_traces.py: runs every scenario's script through `hoopsiege sim` and keeps each trace,
dump and exit status, so that two builds can be compared byte for byte (diff -r OLD NEW): a change
that must not change behaviour leaves every file the same.

Usage: scripts/scenario_traces.py HOOPSIEGE_EXE SCENARIO_DIR SCENARIO_RUN_DIR OUT_DIR
SCENARIO_RUN_DIR is the build's tests/scenarios (relative --content paths count from there)."""
import json, os, subprocess, sys, tempfile, shutil

exe, sdir, rundir, out = sys.argv[1:5]
exe = os.path.abspath(exe); out = os.path.abspath(out)
os.makedirs(out, exist_ok=True)
for name in sorted(os.listdir(sdir)):
    if not name.endswith('.scenario.jsonl'): continue
    args, save, script = [], {}, []
    for line in open(os.path.join(sdir, name)):
        s = line.strip()
        if not s or s.startswith('#') or s.startswith('//'): continue
        j = json.loads(s)
        if 'do' in j: script.append(s)
        elif 'args' in j: args += j['args']
        elif 'save' in j: save = j['save']
    tag = name[:-len('.scenario.jsonl')]
    work = tempfile.mkdtemp()
    if save:
        f = {'version': 1, 'ints': {}, 'floats': {}}
        for k, v in save.items():
            (f['ints'] if isinstance(v, int) else f['floats'])[k] = v
        json.dump(f, open(os.path.join(work, 'save.json'), 'w'), separators=(',', ':'))
    sp = os.path.join(work, 'script.jsonl')
    open(sp, 'w').write('\n'.join(script) + ('\n' if script else ''))
    cmd = [exe, 'sim', '--save-dir', work, '--script', sp, '--trace', os.path.join(out, tag + '.trace.jsonl'),
           '--dump', os.path.join(out, tag + '.dump.json')] + args
    r = subprocess.run(cmd, cwd=rundir, capture_output=True, text=True)
    open(os.path.join(out, tag + '.exit'), 'w').write(f'{r.returncode}\n{r.stderr}')
    shutil.rmtree(work)
print('traces in', out)
