#!/usr/bin/env python3
"""A scripted journey through the real program, run twice from empty user folders: every step's
checkpoint picture is a whole frame, the village continued after a save shows the state line it
was saved with, and the second run records the same checkpoints as the first (the journey is
deterministic).

Usage: playthrough_check.py PROGRAM PNG_CHECK SCRIPT OUT_DIR WIDTHxHEIGHT LANG
The pictures and the checkpoint file go into OUT_DIR (the second run's into OUT_DIR/again)."""

import os
import shutil
import subprocess
import sys

# The state saved from the book and the state the continued village's book shows.
SAVED, CONTINUED = "before-save", "continued"


def read_checkpoints(path):
    """The checkpoints of a run, in order: (numbered name, state line)."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("checkpoint "):
                out.append([line.split(" ", 1)[1].strip(), ""])
            elif line.startswith("state ") and out:
                out[-1][1] = line[len("state "):].strip()
    return out


def state_of(checkpoints, name):
    for numbered, state in checkpoints:
        if numbered.split("-", 1)[1] == name:
            return state
    return None


def run(program, script, out, size, lang):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    journey = os.path.join(out, "journey.txt")
    code = subprocess.call([program, "--offscreen", "--frames", "100000", "--window", size,
                            "--lang", lang, "--input-script", script, "--checkpoint", journey,
                            "--user-data", os.path.join(out, "user")])
    if code != 0:
        print(f"playthrough: the run ended with code {code}")
        return None
    return journey


def main():
    program, png_check, script, out, size, lang = sys.argv[1:7]
    width, height = size.split("x")
    journey = run(program, script, out, size, lang)
    if not journey:
        return 1
    checkpoints = read_checkpoints(journey)
    failures = []
    for numbered, state in checkpoints:
        print(f"{numbered}: {state}")
        # A whole frame: several colours, some light paper and some dark ink (dim night scenes
        # and dimmed books leave little of either).
        if subprocess.call([png_check, os.path.join(out, numbered + ".png"), width, height,
                            "200", "2000"]) != 0:
            failures.append(f"the picture of {numbered}")
    saved, continued = state_of(checkpoints, SAVED), state_of(checkpoints, CONTINUED)
    if not saved or saved != continued:
        failures.append(f"the continued village shows {continued!r}, saved as {saved!r}")
    if not saved or not saved.startswith("day=") or "day=-" in saved:
        failures.append(f"the saved state is a village's: {saved!r}")

    again = run(program, script, os.path.join(out, "again"), size, lang)
    if not again:
        return 1
    with open(journey, encoding="utf-8") as a, open(again, encoding="utf-8") as b:
        if a.read() != b.read():
            failures.append("a second run records other checkpoints than the first")
    for what in failures:
        print("FAIL " + what)
    print(f"playthrough: {len(checkpoints)} checkpoints, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
