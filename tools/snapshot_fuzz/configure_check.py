#!/usr/bin/env python3
"""Configures the fuzzing build exactly as README.md beside this file says, into a folder of its
own, and asks the generated build whether it knows every target the README builds (a dry run:
nothing is compiled). Fails when the README's commands no longer work.

usage: configure_check.py SOURCE_DIR WORK_DIR
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "README.md")
DOCUMENTED_FOLDER = "build/fuzz"


def commands(text):
    """The README's indented shell commands, each with its continuation lines joined."""
    out, current = [], ""
    for line in text.splitlines():
        if not line.startswith("    "):
            current = ""
            continue
        part = line.strip()
        current = (current + " " + part.rstrip("\\").strip()) if current else part.rstrip("\\").strip()
        if not part.endswith("\\"):
            out.append(current)
            current = ""
    return out


def split_env(argv):
    """Leading NAME=value words become the environment of the command that follows them."""
    env = dict(os.environ)
    while argv and re.fullmatch(r"[A-Z_][A-Z0-9_]*=.*", argv[0]):
        name, value = argv.pop(0).split("=", 1)
        env[name] = value
    return argv, env


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(README, encoding="utf-8") as f:
        cmds = commands(f.read())
    configure = [c for c in cmds if " -DVILLAGE_FUZZ=ON" in c and re.search(r"\bcmake -S\b", c)]
    build = [c for c in cmds if re.search(r"\bcmake --build\b", c) and "--target" in c]
    if len(configure) != 1 or len(build) != 1:
        sys.exit("configure_check: README.md must give one configure and one build command")

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    argv, env = split_env(shlex.split(configure[0]))
    # The README's folder is the check's own; every other word is the README's.
    argv = [work if a == DOCUMENTED_FOLDER else a for a in argv]
    if work not in argv:
        sys.exit("configure_check: the configure command does not write to " + DOCUMENTED_FOLDER)
    run = subprocess.run(argv, cwd=source, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        print(run.stdout)
        sys.exit("configure_check: the README's configure command failed")

    words = shlex.split(build[0])
    targets = words[words.index("--target") + 1:]
    targets = [t for t in targets if not t.startswith("-")]
    dry = subprocess.run(["cmake", "--build", work, "--target", *targets, "--", "-n"],
                         cwd=source, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if dry.returncode != 0:
        print(dry.stdout[-4000:])
        sys.exit("configure_check: the configured build does not know " + " ".join(targets))
    print("configure_check: configured as documented; targets " + " ".join(targets))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
