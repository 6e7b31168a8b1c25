#!/usr/bin/env python3
"""code_sizes.py: the longest functions and files of the project's own C++ (platform/, game/, app/).

Functions come from Universal Ctags (start and end lines); lengths count every line from the
signature to the closing brace.  Usage: scripts/code_sizes.py [--top N] [folders...]"""
import json, subprocess, sys, os

def main():
    args = sys.argv[1:]
    top = 10
    if args[:1] == ['--top']:
        top = int(args[1]); args = args[2:]
    folders = args or ['platform', 'game', 'app']
    files = subprocess.check_output(['git', 'ls-files', *folders], text=True).split()
    files = [f for f in files if f.endswith(('.cpp', '.h'))]
    out = subprocess.check_output(['ctags', '--output-format=json', '--fields=+ne', '--c++-kinds=f',
                                   '-f', '-', *files], text=True)
    funcs = []
    for line in out.splitlines():
        t = json.loads(line)
        if 'end' in t:
            funcs.append((t['end'] - t['line'] + 1, f"{t['path']}:{t['line']}", t.get('scope', '') + '::' + t['name'] if t.get('scope') else t['name']))
    funcs.sort(reverse=True)
    print(f'longest functions (lines):')
    for n, where, name in funcs[:top]:
        print(f'  {n:4d}  {name}  ({where})')
    sizes = sorted(((sum(1 for _ in open(f)), f) for f in files), reverse=True)
    print(f'largest files (lines):')
    for n, f in sizes[:top]:
        print(f'  {n:5d}  {f}')
    over = [f for f in funcs if f[0] > 60]
    print(f'functions over 60 lines: {len(over)}; files over 400 lines: {sum(1 for n, _ in sizes if n > 400)}')

main()
