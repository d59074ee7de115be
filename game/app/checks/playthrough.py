#!/usr/bin/env python3
"""playthrough.py VILLAGE SCRIPT OUT LANG WxH: plays a whole-game input script twice.

Each run starts from an empty user folder and records its checkpoints (OUT/checkpoints.txt with a
picture per checkpoint beside it; the second run in OUT/again). The journey passes when both runs
end well, every checkpoint left its picture, the second run's records equal the first's (the game
plays the same way every time), and the village continued after the save shows the state line of
the last checkpoint before it ("before_save" and "continued")."""
import os
import shutil
import subprocess
import sys

village, script, out, lang, size = sys.argv[1:6]


def start(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    record = os.path.join(folder, "checkpoints.txt")
    log = open(os.path.join(folder, "run.log"), "w+", encoding="utf-8")
    run = subprocess.Popen([village, "--offscreen", "--frames", "10000000", "--window", size,
                            "--lang", lang, "--input-script", script, "--checkpoint", record,
                            "--user-data", os.path.join(folder, "user")],
                           stdout=log, stderr=subprocess.STDOUT, text=True)
    return folder, record, run, log


def finish(started):
    folder, record, run, log = started
    code = run.wait()
    log.seek(0)
    output = log.read()
    log.close()
    if code != 0:
        sys.exit(f"the run in {folder} failed ({code}):\n{output[-4000:]}")
    blocks, name = {}, None
    for line in open(record, encoding="utf-8").read().splitlines():
        word, _, rest = line.partition(" ")
        if word == "checkpoint":
            name = rest
            blocks[name] = {"state": None, "targets": []}
        elif word == "state":
            blocks[name]["state"] = rest
        else:
            blocks[name]["targets"].append(rest)
    for numbered in blocks:
        if not os.path.isfile(os.path.join(folder, numbered + ".png")):
            sys.exit(f"checkpoint {numbered} left no picture in {folder}")
    return blocks


# The two runs play side by side: each counts its own frames, so neither depends on the other's
# speed, and the journey takes the time of one.
first_run = start(out)
again_run = start(os.path.join(out, "again"))
try:
    first = finish(first_run)
    again = finish(again_run)
finally:
    # A run that failed ends the check: the other is not left playing on its own.
    for started in (first_run, again_run):
        if started[2].poll() is None:
            started[2].kill()
            started[2].wait()
if first != again:
    for name in sorted(set(first) | set(again)):
        if first.get(name) != again.get(name):
            sys.exit(f"the second run differs at {name}:\n{first.get(name)}\n{again.get(name)}")
by_step = {numbered.split("-", 1)[1]: block["state"] for numbered, block in first.items()}
for step in ("before_save", "continued"):
    if step not in by_step:
        sys.exit(f"the script has no checkpoint {step}")
if by_step["before_save"] != by_step["continued"]:
    sys.exit(f"the continued village is not the saved one:\n saved:     {by_step['before_save']}"
             f"\n continued: {by_step['continued']}")
for numbered, block in first.items():
    print(numbered, block["state"])
print("ok:", len(first), "checkpoints, the same in both runs")
