#!/usr/bin/env python3
"""scenario_traces.py: runs every scenario's script through `hoopsiege sim` and keeps each trace,
dump and exit status, so that two builds can be compared byte for byte (diff -r OLD NEW): a change
that must not change behaviour leaves every file the same.

Usage: scripts/scenario_traces.py [--baked [FOLDER=]FILE ...] HOOPSIEGE_EXE SCENARIO_DIR SCENARIO_RUN_DIR OUT_DIR
SCENARIO_RUN_DIR is the build's tests/scenarios (relative --content paths count from there).

--baked plays the content's baked form (the browser's) instead of its JSON: FILE, baked by the
build's hs_content_tool, stands for the scenarios' default content; FOLDER=FILE for the scenarios
that give `--content FOLDER`. A scenario whose folder has no baked file stops the run, so that no
scenario is left playing JSON unseen. Two runs, with and without --baked, must give the same files."""
import json, os, subprocess, sys, tempfile, shutil

args = sys.argv[1:]
baked = {}  # None: the default content; else the --content folder as a scenario writes it
while args[:1] == ['--baked']:
    folder, _, path = args[1].rpartition('=')
    baked[folder or None] = os.path.abspath(path)
    args = args[2:]
exe, sdir, rundir, out = args[:4]
exe = os.path.abspath(exe); out = os.path.abspath(out)


def with_baked_content(name, args):
    """The scenario's arguments with its content folder swapped for that folder's baked file."""
    if '--content' not in args:
        return args + ['--content', baked[None]] if None in baked else args
    i = args.index('--content') + 1
    if args[i] not in baked:
        sys.exit(f'scenario_traces.py: {name} plays the content folder {args[i]}, which has no baked file '
                 f'(give --baked {args[i]}=FILE)')
    return args[:i] + [baked[args[i]]] + args[i + 1:]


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
    if baked:
        args = with_baked_content(name, args)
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
