#!/usr/bin/env python3
"""Checks that the rule libraries' headers and sources include only downward.

Arguments: the repository root, then one NAME=DIRS=BELOW per library: DIRS the comma-separated
folders of its sources (relative to the root), BELOW the rule libraries it links directly. A
source or header directly in one of those folders may include a header of its own library, of a
rule library it reaches through its links, the generated record classes and the engine's core
and navigation; an include of a rule library above it or beside it, of a view, a page or the
scene, or of any other engine or framework layer fails, naming the file and the line.
"""
import os
import re
import sys

from check_layers import reach, report

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# Headers every rule may include besides the rule libraries it reaches.
ALLOWED = ('engine/core/', 'engine/nav/', 'game/vellmar/generated/')


def main(args):
    root = args[0]
    libs = {}
    for arg in args[1:]:
        name, dirs, below = arg.split('=', 2)
        libs[name] = ([d for d in dirs.split(',') if d], [b for b in below.split(',') if b])
    owner = {d: name for name, (dirs, _) in libs.items() for d in dirs}

    failures = []
    files = 0
    for name, (dirs, _) in sorted(libs.items()):
        allowed = reach(libs, name)
        for d in dirs:
            folder = os.path.join(root, d)
            for entry in sorted(os.listdir(folder)):
                if not entry.endswith(('.cpp', '.hpp')):
                    continue
                files += 1
                path = os.path.join(folder, entry)
                with open(path, encoding='utf-8') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target.startswith(ALLOWED):
                            continue
                        where = owner.get(os.path.dirname(target))
                        if where is None:
                            what = ('a view, a page or the scene' if target.startswith('game/')
                                    else 'a layer the rules do not use')
                        elif where in allowed:
                            continue
                        else:
                            what = f'{where}, which {name} does not link'
                        failures.append(f'{d}/{entry}:{number}: includes {target} ({what})')
    return report(failures,
                  f'{len(libs)} rule libraries, {files} files, {len(failures)} includes against the layering')


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
