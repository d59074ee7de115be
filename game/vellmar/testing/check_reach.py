#!/usr/bin/env python3
"""Fails on a function of the shipped game that only tests, benchmarks or picture programs reach.

A rule that a test calls by hand but the running game never calls passes its tests while the
player never sees it. This check finds such functions: it reads every function definition of the
shipped code (engine/, framework/, game/ outside their test folders) with Universal Ctags, and
counts, with comments, strings and character literals taken out, where each name is mentioned.
A name is reached when the shipped code, a build-time content tool (a tools/ folder whose
CMakeLists.txt makes content with add_custom_command) or the generated code mentions it anywhere
but at the lines that declare or define a function of that name. A function whose name is not
reached but which a test, a benchmark or a picture program mentions fails the check, unless the
allow-list names it with the reason the game never calls it.

It counts names, not calls: a name shared by several functions or a variable counts for all of
them, so it finds fewer faults than there are, never more. Functions local to a source file (in
an unnamed namespace or static) are left out, since no test can call them; so are constructors,
destructors and operators.

Usage: check_reach.py ROOT ALLOW_LIST [--generated DIR]... [--list]
  ROOT         the repository root
  ALLOW_LIST   lines "Qualified::name  path/of/the/definition.cpp  reason"; a line starting
               with '#' is a comment
  --generated  a folder of generated sources whose mentions count as the game's own
  --list       print every function only tests reach, allowed or not, and exit 0

Exit status 1, with the lines to add to (or take out of) the allow-list, when it does not match.
"""
import json
import os
import re
import shutil
import subprocess
import sys
from collections import Counter, defaultdict

SOURCES = ('.cpp', '.hpp', '.h', '.cc', '.inl')
SHIPPED_TOPS = ('engine', 'framework', 'game')
TEST_FOLDERS = {'tests', 'test', 'testing', 'checks', 'fuzz'}
PLACEHOLDER = '<why the game never calls it>'

# Comments, string and character literals and numbers (whose digit separators look like quotes),
# each never starting inside an identifier. The lookahead lets the scan skip most characters at
# once.
NOISE = re.compile(r'''(?=[/"'0-9.uULR])(?:
    (?<![\w.])(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\((?s:.*?)\)(?P=delim)"
  | //[^\n]*
  | /\*(?s:.*?)\*/
  | (?<![\w.])\.?[0-9](?:[eEpP][+-]|['\w.])*
  | (?<!\w)(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"
  | (?<!\w)(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+'
)''', re.X)
WORD = re.compile(r'[A-Za-z_]\w*')


def strip(text):
    """The source with comments and literals blanked, its lines where they were."""
    return NOISE.sub(lambda m: '\n' * m.group().count('\n'), text)


def is_content_tool(root, folder):
    """A tools/ folder whose program makes content the game ships (run by the build)."""
    lists = os.path.join(root, folder, 'CMakeLists.txt')
    if not os.path.isfile(lists):
        return False
    with open(lists, encoding='utf-8', errors='replace') as f:
        return 'add_custom_command' in strip(f.read().replace('#', '//'))


def classify(root, path, content_tools):
    """'shipped', 'caller' (content tools: their mentions reach, their functions are not
    judged) or 'test' (tests, benchmarks, picture programs and other tools)."""
    parts = path.split('/')
    if parts[0] in SHIPPED_TOPS:
        return 'test' if TEST_FOLDERS.intersection(parts[:-1]) else 'shipped'
    if parts[0] == 'tools' and len(parts) > 2 and parts[1] in content_tools:
        return 'caller'
    return 'test'


def source_files(root, tops):
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')


def run_ctags(root, paths):
    ctags = shutil.which('ctags')
    version = ''
    if ctags:
        version = subprocess.run([ctags, '--version'], capture_output=True, text=True).stdout
    if 'Universal Ctags' not in version:
        sys.exit('check_reach: needs Universal Ctags on the PATH (the Debian package '
                 'universal-ctags, which scripts/setup installs); found '
                 + (version.splitlines()[0] if version else 'none'))
    out = subprocess.run(
        [ctags, '--output-format=json', '--languages=C++', '--language-force=C++',
         '--kinds-C++=fpn', '--fields=NFnezspf', '--fields-C++=+{properties}', '--sort=no',
         '-L', '-', '-f', '-'],
        cwd=root, input='\n'.join(paths), capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith('{')]


def qualified(tag, namespaces):
    """The name with its classes, without namespaces: TownCamera::near_view."""
    scope = [s for s in tag.get('scope', '').split('::') if s]
    if tag.get('scopeKind') == 'namespace':
        scope = []
    else:
        while scope and scope[0] in namespaces:
            scope.pop(0)
    return '::'.join(scope + [tag['name']])


# A body that only returns a member, through a path of members, pointers and subscripts.
READER = re.compile(r'\{\s*return\s+[!*&]*\s*[\w:]+(?:\s*(?:\.|->)\s*\w+|\s*\[\s*\w+\s*\])*'
                    r'\s*;\s*\}\s*;?\s*$')


def is_reader(tag, lines):
    """A function whose whole body returns a member: it does no work, so a test that reads it
    observes state, not a rule the game fails to apply."""
    end = tag.get('end', tag['line'])
    if end - tag['line'] > 2 or not lines:
        return False
    text = ' '.join(lines[tag['line'] - 1:end])
    return text.count('{') == 1 and text.count('}') == 1 and READER.search(text) is not None


def judged(tag):
    """A function whose reach is checked: not file-local, not a constructor, a destructor, an
    operator or main, not deleted or defaulted."""
    name = tag['name']
    scope = tag.get('scope', '')
    props = tag.get('properties', '').split(',')
    if tag.get('file') or '__anon' in scope:
        return False
    if name == 'main' or name.startswith(('operator', '~')):
        return False
    if scope and scope.split('::')[-1] == name:
        return False
    return 'delete' not in props and 'default' not in props


def read_allow_list(path):
    """Entries (name, file) -> (line number, reason), and the problems of the file itself."""
    entries, problems = {}, []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith('#'):
                continue
            fields = text.split(None, 2)
            if len(fields) < 3 or fields[2].strip() in ('', PLACEHOLDER):
                problems.append(f'{number}: "{text}" needs a name, a file and the reason the '
                                'game never calls it')
                continue
            key = (fields[0], fields[1])
            if key in entries:
                problems.append(f'{number}: {fields[0]} {fields[1]} is listed already on line '
                                f'{entries[key][0]}')
                continue
            entries[key] = (number, fields[2].strip())
    return entries, problems


def main(args):
    listing = '--list' in args
    generated = [args[i + 1] for i, a in enumerate(args) if a == '--generated' and i + 1 < len(args)]
    positional = [a for i, a in enumerate(args)
                  if not a.startswith('--') and (i == 0 or args[i - 1] != '--generated')]
    if len(positional) != 2:
        sys.exit(__doc__)
    root, allow_path = positional
    for g in generated:
        if not os.path.isdir(g):
            sys.exit(f'check_reach: the generated sources are not there: {g} (build first)')

    tools = os.path.join(root, 'tools')
    content_tools = {d for d in (os.listdir(tools) if os.path.isdir(tools) else [])
                     if is_content_tool(root, os.path.join('tools', d))}
    mentions = {'shipped': Counter(), 'caller': Counter(), 'test': Counter()}
    shipped_lines = {}
    for path in source_files(root, SHIPPED_TOPS + ('bench', 'tools')):
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = strip(f.read())
        kind = classify(root, path, content_tools)
        mentions[kind].update(WORD.findall(text))
        if kind == 'shipped':
            shipped_lines[path] = text.split('\n')
    for g in generated:
        for folder, dirs, files in os.walk(g):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCES):
                    with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
                        mentions['caller'].update(WORD.findall(strip(f.read())))

    tags = run_ctags(root, sorted(shipped_lines))
    namespaces = {t['name'] for t in tags if t.get('kind') == 'namespace'}
    # Every line that declares or defines a function mentions its name once without using it.
    sites = set()
    for t in tags:
        if t.get('kind') in ('function', 'prototype'):
            sites.add((t['path'], t['line'], t['name']))
    declared = Counter()
    for path, line, name in sites:
        lines = shipped_lines.get(path, [])
        if 0 < line <= len(lines) and name in WORD.findall(lines[line - 1]):
            declared[name] += 1

    def reached(name):
        return (mentions['shipped'][name] - declared[name] + mentions['caller'][name]) > 0

    functions = defaultdict(list)  # (name, file) -> lines of its definitions
    for t in tags:
        if t.get('kind') == 'function' and judged(t) and not is_reader(t, shipped_lines.get(t['path'])):
            functions[(qualified(t, namespaces), t['path'])].append(t['line'])
    only_tests = {key: lines for key, lines in functions.items()
                  if not reached(key[0].rsplit('::', 1)[-1])
                  and mentions['test'][key[0].rsplit('::', 1)[-1]] > 0}

    order = sorted(only_tests, key=lambda k: (k[1], min(only_tests[k]), k[0]))
    if listing:
        for key in order:
            name = key[0].rsplit('::', 1)[-1]
            print(f'{key[0]}  {key[1]}:{min(only_tests[key])}  tests {mentions["test"][name]}')
        print(f'{len(order)} functions only tests reach', file=sys.stderr)
        return 0

    entries, problems = read_allow_list(allow_path)
    missing = [k for k in order if k not in entries]
    stale = []
    for key, (number, reason) in sorted(entries.items(), key=lambda e: e[1][0]):
        if key in only_tests:
            continue
        name = key[0].rsplit('::', 1)[-1]
        if key not in functions:
            why = 'no such function is defined in that file'
        elif reached(name):
            why = 'the game reaches it now'
        else:
            why = 'nothing mentions it any more'
        stale.append(f'{number}: {key[0]}  {key[1]}  ({why})')

    list_name = os.path.relpath(allow_path, root)
    if missing:
        print(f'Reached only by tests, benchmarks or picture programs ({len(missing)}): call each '
              'where the running game needs it, or add its line to '
              f'{list_name} with the reason the game never calls it:')
        for key in missing:
            print(f'{key[0]}  {key[1]}  {PLACEHOLDER}')
    if stale:
        print(f'Lines of {list_name} to take out ({len(stale)}):')
        for line in stale:
            print(line)
    if problems:
        print(f'Lines of {list_name} to mend ({len(problems)}):')
        for line in problems:
            print(line)
    print(f'{len(functions)} functions of the shipped code, {len(only_tests)} reached only by '
          f'tests; allowed {len(entries)}, to wire or allow {len(missing)}, stale lines '
          f'{len(stale)}, malformed lines {len(problems)}')
    return 1 if missing or stale or problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
