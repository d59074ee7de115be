#!/usr/bin/env python3
"""Checks that the rule libraries call only downward.

Arguments: one NAME=ARCHIVE=BELOW per library, BELOW being the comma-separated rule libraries it
links directly. A library may use a symbol defined in itself or in any library it reaches through
those links; a symbol defined only in another rule library is an upward (or sideways) call, which
the folder layout forbids. Symbols from outside the rule libraries (the engine, the standard
library) are not checked here.
"""
import subprocess
import sys


def symbols(archive, defined):
    flags = ['--defined-only'] if defined else ['--undefined-only']
    out = subprocess.run(['nm', '-C', '-g', '--no-sort'] + flags + [archive], check=True,
                         capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        line = line.strip()
        if not line or line.endswith(':'):
            continue
        parts = line.split(' ', 2) if defined else line.split(' ', 1)
        if defined and len(parts) == 3 and parts[1] not in 'UVvWw':
            found.add(parts[2])
        elif not defined and len(parts) == 2 and parts[0] == 'U':
            found.add(parts[1])
    return found


def reach(libs, name, seen=None):
    """The library and every rule library it links, directly or through others. `libs` maps a
    name to a pair whose second member lists the libraries it links directly."""
    seen = seen if seen is not None else set()
    if name not in seen:
        seen.add(name)
        for below in libs[name][1]:
            reach(libs, below, seen)
    return seen


def report(failures, summary):
    """Prints each failure and the summary line; the exit status: 1 when anything failed."""
    for f in failures:
        print(f)
    print(summary)
    return 1 if failures else 0


def main(args):
    libs = {}
    for arg in args:
        name, archive, below = arg.split('=', 2)
        libs[name] = (archive, [b for b in below.split(',') if b])
    defined = {name: symbols(archive, True) for name, (archive, _) in libs.items()}
    owner = {}
    for name, syms in defined.items():
        for s in syms:
            owner.setdefault(s, set()).add(name)

    failures = []
    for name, (archive, _) in libs.items():
        allowed = reach(libs, name)
        for s in sorted(symbols(archive, False)):
            where = owner.get(s)
            if where and not (where & allowed):
                failures.append(f'{name} calls {s} of {", ".join(sorted(where))}')
    return report(failures, f'{len(libs)} rule libraries, {len(failures)} calls against the layering')


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
