#!/usr/bin/env python3
"""Runs a program until it ends and checks that its resident memory stays flat.

usage: memory_soak.py [--warmup S] [--warm-file NAME] [--allowed-mb MB]
                      [--log FILE --held-from CHECKPOINT --held-margin N] -- program args...

Samples the program's resident set size four times a second. After the warm-up (loading, first
uses of the interface's caches) it must never rise more than `allowed-mb` above the smallest
figure seen between the warm-up's end and then (falling, as it does while the program shuts
down, is fine); the program must also end by itself with exit code 0. Prints the figures either
way.

The warm-up lasts `warmup` seconds, and with `warm-file` until the program has also written that
file (relative to the folder it runs in, a fresh one): an input script's screenshot at its own
clock, so a busy machine that runs the program's frames slowly does not cut its warm-up short.

The program's own output goes to a file in that folder, and its log is read from `log` (the
log file in the folder the program keeps its data in); when the check fails, the log's "MEMORY"
lines (what the program holds at each of its script's checkpoints) are printed after the
figures, to say what grew. With `held-from`, those lines are judged too: at no checkpoint after
the one of that name may the renderer hold more than `held-margin` textures, or any render target,
beyond what it held there, since each is a picture's worth of memory a long run must not pile up
(mesh copies come and go with what is drawn, so they are only shown).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


HELD = re.compile(r"MEMORY checkpoint \d+-(\S+): .*textures (\d+) targets (\d+)")


def held_growth(logged, start, margin):
    """The checkpoints after `start` holding too much, as lines to print; None when `start`
    never came."""
    base = None
    over = []
    for line in logged:
        m = HELD.search(line)
        if not m:
            continue
        name, textures, targets = m.group(1), int(m.group(2)), int(m.group(3))
        if base is None:
            if name == start:
                base = (textures, targets)
            continue
        if textures > base[0] + margin or targets > base[1]:
            over.append(f"{name}: textures {textures}, targets {targets} "
                        f"(at {start}: {base[0]}, {base[1]})")
    return None if base is None else over


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--warmup", type=float, default=5.0)
    parser.add_argument("--warm-file")
    parser.add_argument("--allowed-mb", type=float, default=24.0)
    parser.add_argument("--log")
    parser.add_argument("--held-from")
    parser.add_argument("--held-margin", type=int, default=0)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="memory_soak_") as folder:
        mark = os.path.join(folder, args.warm_file) if args.warm_file else None
        started = time.monotonic()
        output = open(os.path.join(folder, "program.log"), "w+")
        program = subprocess.Popen(args.command, cwd=folder, stdout=output,
                                   stderr=subprocess.STDOUT)
        samples = []  # (seconds since start, kB, warm)
        warm_at = None
        while program.poll() is None:
            kb = rss_kb(program.pid)
            now = time.monotonic() - started
            if warm_at is None and now >= args.warmup and (not mark or os.path.exists(mark)):
                warm_at = now
            if kb is not None:
                samples.append((now, kb, warm_at is not None))
            time.sleep(0.25)
        code = program.returncode
        ran = time.monotonic() - started
        output.seek(0)
        logged = output.read().splitlines()
        output.close()
    if args.log and os.path.exists(args.log):
        with open(args.log) as f:
            logged += f.read().splitlines()

    after = [kb for t, kb, warm in samples if warm]
    if len(after) < 8:
        print(f"memory_soak: the run lasted {ran:.1f} s, too short to judge "
              f"(warm after {warm_at if warm_at is not None else 'never'} s); its last lines:")
        for line in logged[-20:]:
            print("  " + line)
        return 1
    # The largest rise above the lowest figure seen before it.
    low = after[0]
    rise, rise_from, rise_to = 0, low, low
    for kb in after:
        low = min(low, kb)
        if kb - low > rise:
            rise, rise_from, rise_to = kb - low, low, kb
    print(f"memory_soak: {ran:.1f} s, warm after {warm_at:.1f} s, resident then "
          f"{after[0] / 1024:.1f} MB, "
          f"at most {max(after) / 1024:.1f} MB, last {after[-1] / 1024:.1f} MB; largest rise "
          f"{rise / 1024:.1f} MB (from {rise_from / 1024:.1f} to {rise_to / 1024:.1f} MB), "
          f"{args.allowed_mb} MB allowed")
    if code != 0:
        print(f"memory_soak: the program ended with exit code {code}; its last lines:")
        for line in logged[-20:]:
            print("  " + line)
        return 1
    if args.held_from:
        over = held_growth(logged, args.held_from, args.held_margin)
        if over is None:
            print(f"memory_soak: no checkpoint {args.held_from} in the program's output")
            return 1
        if over:
            print(f"memory_soak: the renderer holds more than at {args.held_from} "
                  f"({args.held_margin} more textures allowed):")
            for line in over:
                print("  " + line)
            return 1
    if rise > args.allowed_mb * 1024:
        # Where it climbed: one figure per second.
        for t, kb, _ in samples[::4]:
            print(f"  {t:6.1f} s  {kb / 1024:8.1f} MB")
        for line in logged:
            if "MEMORY" in line:
                print("  " + line)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
