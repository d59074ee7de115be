#!/usr/bin/env python3
"""The keyboard-and-mouse journey in the browser build under headless Chromium: the desktop
journey's input script played into the page as the browser's own input events, from an empty
profile. Each script time waits for the page's game clock (so a slow software renderer sees the
same game as the desktop); @NAME positions and the checkpoints' state lines come from the record
the page publishes with --page-checkpoints. Once the village is saved and the title shown again
the page is reloaded: the save must come back from IndexedDB, and the rest of the script
continues it. The continued village must show the day, copper and quest it was saved with.

Usage: browser_journey.py SITE_DIR SCRIPT OUT_DIR
Pictures (NN-name.png) and checkpoints.txt go into OUT_DIR."""

import json
import os
import sys
import tempfile
import shutil
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_check import (READ_RECORD_OF, SLOTS, START_TIMEOUT, Browser, Page,  # noqa: E402
                           close_session, find_chromium, serve, slot_files, village_facts)

# The checkpoint after which the page is reloaded (the title after the save), and the two whose
# villages must agree.
RELOAD_AFTER = "title_again"
SAVED, CONTINUED = "before_save", "continued"
# Game minutes the continued village may run on before its checkpoint: the browser's frames are
# longer than the desktop's, so the first frame in play comes a little later on the game clock.
CLOCK_SLACK_MINUTES = 10
ACTION_TIMEOUT = 600.0  # real seconds an action may wait for the game clock (SwiftShader is slow)
TARGET_WAIT = 60.0  # real seconds an aimed action may wait for its button to be shown

NAMED_KEYS = {"enter": ("Enter", "Enter", 13), "escape": ("Escape", "Escape", 27),
              "space": (" ", "Space", 32), "tab": ("Tab", "Tab", 9),
              "backspace": ("Backspace", "Backspace", 8), "left": ("ArrowLeft", "ArrowLeft", 37),
              "up": ("ArrowUp", "ArrowUp", 38), "right": ("ArrowRight", "ArrowRight", 39),
              "down": ("ArrowDown", "ArrowDown", 40), "shift": ("Shift", "ShiftLeft", 16),
              "ctrl": ("Control", "ControlLeft", 17), "alt": ("Alt", "AltLeft", 18)}
BUTTONS = {"left": ("left", 1), "right": ("right", 2), "middle": ("middle", 4)}


def key_of(name):
    low = name.lower()
    if low in NAMED_KEYS:
        return NAMED_KEYS[low]
    if len(low) == 1 and low.isalpha():
        return (low, "Key" + low.upper(), ord(low.upper()))
    if len(low) == 1 and low.isdigit():
        return (low, "Digit" + low, ord(low))
    if low[0] == "f" and low[1:].isdigit():
        return (name.upper(), name.upper(), 111 + int(low[1:]))
    raise ValueError(f"the browser journey knows no key {name!r}")


def read_script(path):
    """The script's actions: (time, action, arguments), comments and blank lines left out."""
    actions = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                words = line.split()
                # "+D" counts from the line before, as the game reads it.
                at = float(words[0])
                if words[0].startswith("+"):
                    at += actions[-1][0] if actions else 0.0
                actions.append((at, words[1].lower(), words[2:]))
    return actions


def parse_record(text):
    """A published record: its state line and its targets by name."""
    state, targets = "", {}
    for line in (text or "").splitlines():
        word, _, rest = line.partition(" ")
        if word == "state":
            state = rest
        elif word == "target":
            name, x, y = rest.rsplit(" ", 2)
            targets[name] = (int(x), int(y))
    return state, targets


def state_fields(state):
    return dict(word.split("=", 1) for word in state.split() if "=" in word)


def minutes(clock):
    hours, mins = clock.split(":")
    return int(hours) * 60 + int(mins)


class Journey:
    def __init__(self, page, out):
        self.page = page
        self.out = out
        self.count = 0
        self.offset = 0.0  # script seconds minus page clock seconds (after a reload)
        self.blocks = []
        self.states = {}
        self.buttons = 0
        self.pointer = (0, 0)

    def clock(self):
        return self.page.eval("typeof Module == 'object' && Module.villageClock || 0")

    def record(self):
        return parse_record(self.page.eval(
            "typeof Module == 'object' && Module.villageRecord || ''"))

    def wait_until(self, when):
        """Until the game clock reaches `when`. A screen loading takes the page longer than the
        desktop's counted frames: its game time does not count, so the script goes on after it
        as the desktop's does."""
        deadline = time.monotonic() + ACTION_TIMEOUT
        last = self.clock()
        while True:
            now = self.clock()
            if self.page.screen() == "LOADING":
                self.offset -= now - last
            last = now
            if now + self.offset >= when:
                return
            if time.monotonic() > deadline:
                raise TimeoutError(f"the game clock did not reach {when:.2f} s")
            if self.page.eval("typeof Module == 'object' && !!Module.villageAborted"):
                raise RuntimeError("the program aborted")
            time.sleep(0.02)

    def position(self, args, line):
        if args and args[0] == "@":  # where the pointer is now
            return self.pointer, args[1:]
        if args and args[0].startswith("@"):
            name = args[0][1:]
            # The page loads its screens in real time, often slower than the desktop's counted
            # frames: a button still to come is waited for as a player would, and the rest of
            # the script moves on by the game time that took.
            began = self.clock()
            deadline = time.monotonic() + TARGET_WAIT
            state, targets = self.record()
            while name not in targets and time.monotonic() < deadline:
                time.sleep(0.05)
                state, targets = self.record()
            if name not in targets:
                raise RuntimeError(f"{line}: no target {name!r} on screen (shown: "
                                   f"{' '.join(targets)}; {state})")
            self.offset -= self.clock() - began
            return targets[name], args[1:]
        return (int(args[0]), int(args[1])), args[2:]

    def play(self, when, action, args):
        line = f"{when:.2f} {action} {' '.join(args)}"
        if action in ("key_down", "key_up"):
            key, code, vk = key_of(args[0])
            kind = "rawKeyDown" if action == "key_down" else "keyUp"
            params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk}
            if action == "key_down" and len(key) == 1:
                params["text"] = key  # a printable key types its character too
            self.page.call("Input.dispatchKeyEvent", **params)
        elif action in ("mouse_move", "mouse_down", "mouse_up"):
            if action != "mouse_move":
                button, bit = BUTTONS[args[0]]
                args = args[1:]
            (x, y), _ = self.position(args, line)
            self.pointer = (x, y)
            if action == "mouse_move":
                self.page.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y,
                               buttons=self.buttons)
            else:
                self.buttons = self.buttons | bit if action == "mouse_down" else \
                    self.buttons & ~bit
                self.page.call("Input.dispatchMouseEvent",
                               type="mousePressed" if action == "mouse_down" else "mouseReleased",
                               x=x, y=y, button=button, buttons=self.buttons, clickCount=1)
        elif action == "checkpoint":
            self.checkpoint(args[0])
        elif action != "quit":
            raise ValueError(f"{line}: the browser journey does not play {action}")

    def checkpoint(self, name):
        self.count += 1
        numbered = f"{self.count:02d}-{name}"
        # Two more frames: the page shows what the last events did, as the desktop's picture
        # does (its events arrive before the frame it saves).
        self.page.frames(2)
        state, targets = self.record()
        self.page.screenshot(os.path.join(self.out, numbered + ".png"))
        self.blocks.append(f"checkpoint {numbered}\nstate {state}\n" + "".join(
            f"target {n} {x} {y}\n" for n, (x, y) in targets.items()))
        self.states[name] = state
        print(f"{numbered}: {state}")
        with open(os.path.join(self.out, "checkpoints.txt"), "w", encoding="utf-8") as f:
            f.write("".join(self.blocks))


def run(browser, url, script, out, check):
    page = Page(browser)
    try:
        page.call("Page.navigate", url=url)
        if not check(page.wait_screen("TITLE", START_TIMEOUT), "the title is shown"):
            return
        journey = Journey(page, out)
        slot = None
        for when, action, args in read_script(script):
            journey.wait_until(when)
            journey.play(when, action, args)
            if action == "quit":
                break
            if action == "checkpoint" and args[0] == RELOAD_AFTER:
                if not check(page.wait_screen("TITLE", START_TIMEOUT),
                             "saving from the book returns to the title"):
                    return
                slots = slot_files(page)
                if not check(len(slots) == 1, f"the village is kept in one slot: {slots}"):
                    return
                slot = f"{SLOTS}/{slots[0]}"
                stored = village_facts(page.eval(READ_RECORD_OF % slot, wait_promise=True))
                if not check(stored is not None, f"IndexedDB holds the saved village: {stored}"):
                    return
                page.call("Page.reload", ignoreCache=True)
                time.sleep(0.2)
                if not check(page.wait_screen("TITLE", START_TIMEOUT),
                             "the title is shown after the page is reloaded"):
                    return
                loaded = village_facts(page.eval(
                    f"FS.readFile('{slot}', {{encoding: 'utf8'}})"))
                check(loaded == stored, f"the reloaded page read the village back: {loaded}")
                # The rest of the script counts on from the reloaded page's clock.
                journey.offset = when - journey.clock()
        check(slot is not None, f"the script reached {RELOAD_AFTER}")
        saved, continued = journey.states.get(SAVED), journey.states.get(CONTINUED)
        if not check(bool(saved and continued), f"the script has {SAVED} and {CONTINUED}"):
            return
        a, b = state_fields(saved), state_fields(continued)
        same = all(a.get(k) == b.get(k) for k in ("day", "copper", "quest", "screen"))
        later = a.get("clock", "-") != "-" and b.get("clock", "-") != "-" and \
            0 <= minutes(b["clock"]) - minutes(a["clock"]) <= CLOCK_SLACK_MINUTES
        check(same and later, f"the continued village is the saved one: saved {saved!r}, "
              f"continued {continued!r}")
    finally:
        page.close()


def main():
    site, script, out = sys.argv[1:4]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    exe = find_chromium()
    if not exe:
        print("browser_journey: no chromium on PATH (scripts/setup installs it)")
        return 1
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?--page-checkpoints&--lang=zh_CN"
    profile = tempfile.mkdtemp(prefix="village-chromium-")
    browser = Browser(exe, profile)
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)
        return ok

    started = time.monotonic()
    try:
        run(browser, url, script, out, check)
    except Exception as e:  # a broken page must fail the journey, not hang it
        check(False, f"the browser journey: {e}")
    finally:
        close_session(browser, server, profile)
    print(f"browser_journey: {time.monotonic() - started:.0f} s, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
