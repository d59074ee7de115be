#!/usr/bin/env python3
"""The keyboard-and-mouse journey in the browser build under headless Chromium: the desktop
journey's own input script played into the page as the browser's own input events, from an empty
profile, with a checkpoint picture and state line at each of its checkpoints.

The page runs with --page-steps: its frames are the desktop's fixed 1/60 s steps, and they run
only as far as this driver lets them. Each script line is sent once the frames before its time
have run, so it reaches the frame the desktop's script player fires it on, however slowly the
software renderer draws and however long the driver takes; a checkpoint runs the frame that
reaches its time, drawn, and records what it shows. @NAME positions and the state lines come from
the record the page publishes (--page-checkpoints). A target that is not shown yet is waited for
frame by frame, as a player would wait for a button to appear, and the rest of the script moves
on by the game time that took (the wait is logged: in step with the desktop there is none).

Once the village is saved and the title shown again (the checkpoint title_again) the slot must be
in IndexedDB; the page is reloaded, the save must come back from there, and the rest of the
script continues it: the continued village must show the state it was saved with.

Usage: browser_journey.py SITE_DIR SCRIPT OUT_DIR
Pictures (NN-name.png) and checkpoints.txt go into OUT_DIR."""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_check import (LOOKUP_WATCH, READ_RECORD_OF, SLOTS, STALL_TIMEOUT,  # noqa: E402
                           STORAGE_STATE, Browser, Page, close_session, find_chromium,
                           hold_page, serve, slot_files, village_facts)

# The checkpoint after which the page is reloaded (the title after the save), and the two whose
# villages must agree (as the desktop's playthrough.py compares them).
RELOAD_AFTER = "title_again"
SAVED, CONTINUED = "before_save", "continued"
# From the checkpoint after this one until RELOAD_AFTER the player is in the village it made:
# a checkpoint there on the title or the creator means the new village was taken back.
PROLOGUE = "prologue"
LEFT_VILLAGE = ("creator", "title")
# The fields of the two state lines that must be equal. The clock must be too: the page runs the
# desktop's frames, the save keeps the clock and the continued village runs the same frames to
# its checkpoint; only a wait for a target inside the continued village (logged) may add game
# time, and it adds at most the minutes it waited.
SAME_FIELDS = ("day", "clock", "copper", "screen", "quest")
REACHED = 1e-9  # a script line fires on the first frame whose clock is within this of its time
HOLD_TIMEOUT = 900.0  # real seconds the page may take to run the frames up to one line
TARGET_WAIT = 30.0  # game seconds an aimed line may wait for its target to be shown
TITLE_WAIT = 60.0  # game seconds the reloaded page may take to show its title

NAMED_KEYS = {"enter": ("Enter", "Enter", 13), "escape": ("Escape", "Escape", 27),
              "space": (" ", "Space", 32), "tab": ("Tab", "Tab", 9),
              "backspace": ("Backspace", "Backspace", 8), "left": ("ArrowLeft", "ArrowLeft", 37),
              "up": ("ArrowUp", "ArrowUp", 38), "right": ("ArrowRight", "ArrowRight", 39),
              "down": ("ArrowDown", "ArrowDown", 40), "shift": ("Shift", "ShiftLeft", 16),
              "ctrl": ("Control", "ControlLeft", 17), "alt": ("Alt", "AltLeft", 18),
              "meta": ("Meta", "MetaLeft", 91), "insert": ("Insert", "Insert", 45),
              "delete": ("Delete", "Delete", 46), "home": ("Home", "Home", 36),
              "end": ("End", "End", 35), "pageup": ("PageUp", "PageUp", 33),
              "pagedown": ("PageDown", "PageDown", 34), "minus": ("-", "Minus", 189),
              "equal": ("=", "Equal", 187), "comma": (",", "Comma", 188),
              "period": (".", "Period", 190), "slash": ("/", "Slash", 191),
              "backslash": ("\\", "Backslash", 220), "semicolon": (";", "Semicolon", 186),
              "apostrophe": ("'", "Quote", 222), "bracketleft": ("[", "BracketLeft", 219),
              "bracketright": ("]", "BracketRight", 221), "quoteleft": ("`", "Backquote", 192)}
BUTTONS = {"left": ("left", 1), "right": ("right", 2), "middle": ("middle", 4)}
WHEEL = {"up": (0, -100), "down": (0, 100), "left": (-100, 0), "right": (100, 0)}  # per notch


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
    """The script's lines: (time, action, arguments, line number), comments and blank lines left
    out. "+D" counts from the line before, as the game's script reader does (the same sums of
    the same doubles, so a line fires on the same frame)."""
    lines = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                words = line.split()
                at = float(words[0])
                if words[0].startswith("+"):
                    at += lines[-1][0] if lines else 0.0
                lines.append((at, words[1].lower(), words[2:], number))
    return lines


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


class Journey:
    def __init__(self, page, out):
        self.page = page
        self.out = out
        self.holds = 0
        self.offset = 0.0  # page clock minus script time (waits for targets, the reload)
        self.clock = self.next = 0.0
        self.screen = ""
        self.state, self.targets = "", {}
        self.due = []  # checkpoints that fire on the next frame
        self.count = 0
        self.blocks = []
        self.states = {}
        self.waits = []  # (script line, game seconds waited for its target)
        self.in_village = False  # after PROLOGUE, before RELOAD_AFTER
        self.buttons = 0
        self.pointer = (0, 0)

    def hold(self, until, through=False):
        """Lets the page run the frames due before `until` (with `through`, the frame that
        reaches it too, drawn) and waits until it has stopped there."""
        self.holds += 1
        got = hold_page(self.page, self.holds, until, through, timeout=HOLD_TIMEOUT)
        self.clock, self.next, self.screen = got["clock"], got["next"], got["screen"]
        self.state, self.targets = parse_record(got["record"])

    def one_frame(self, drawn=False):
        """Runs just the next frame (drawn, or only stepped)."""
        self.hold(self.next if drawn else self.next + 1e-6, through=drawn)

    def wait_ready(self):
        """Until the program in the page has started and waits for its first hold."""
        if not self.page.wait_started():
            return False
        self.hold(0.0)
        return True

    def position(self, args, line):
        if args and args[0] == "@":  # where the pointer is now
            return self.pointer, args[1:]
        if args and args[0].startswith("@"):
            name = args[0][1:]
            if name not in self.targets and self.due:
                self.record()  # what is due on the next frame comes before the wait
            began = self.clock
            while name not in self.targets and self.clock - began < TARGET_WAIT:
                self.one_frame()
            if name not in self.targets:
                raise RuntimeError(f"line {line}: no target {name!r} on screen after "
                                   f"{self.clock - began:.2f} s (shown: {' '.join(self.targets)}; "
                                   f"{self.state}; {self.last_said()})")
            if self.clock != began:
                waited = self.clock - began
                self.offset += waited
                self.waits.append((line, waited))
                print(f"line {line}: waited {waited:.3f} s of game time for @{name}")
            return self.targets[name], args[1:]
        return (int(args[0]), int(args[1])), args[2:]

    def play(self, action, args, line):
        """Sends one input line to the page (its frame is the next one)."""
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
        elif action == "wheel":
            dx, dy = WHEEL[args[0]]
            (x, y), rest = self.position(args[1:], line)
            notches = float(rest[0]) if rest else 1.0
            self.pointer = (x, y)
            self.page.call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y,
                           deltaX=dx * notches, deltaY=dy * notches, buttons=self.buttons)
        else:
            raise ValueError(f"line {line}: the browser journey does not play {action}")

    def record(self):
        """The checkpoints due on the next frame: it is run and drawn, and each records it.
        Answers their names."""
        names, self.due = self.due, []
        self.one_frame(drawn=True)
        picture = None
        for name in names:
            self.count += 1
            numbered = f"{self.count:02d}-{name}"
            path = os.path.join(self.out, numbered + ".png")
            if picture:
                shutil.copyfile(picture, path)
            else:
                self.page.screenshot(path)
                picture = path
            self.blocks.append(f"checkpoint {numbered}\nstate {self.state}\n" + "".join(
                f"target {n} {x} {y}\n" for n, (x, y) in self.targets.items()))
            self.states[name] = self.state
            print(f"{numbered}: {self.state}", flush=True)
            if name == RELOAD_AFTER:
                self.in_village = False
            screen = state_fields(self.state).get("screen", "")
            if self.in_village and screen in LEFT_VILLAGE:
                self.write_checkpoints()
                raise RuntimeError(f"checkpoint {numbered} is on the {screen}, not in the new "
                                   f"village ({self.last_said()})")
            if name == PROLOGUE:
                self.in_village = True
        self.write_checkpoints()
        return names

    def last_said(self):
        # What the page last warned of is most often why (a load that failed, a save the browser
        # did not keep).
        said = "; ".join(self.page.b.warnings[-3:])
        return f"the page last said: {said}" if said else "the page warned of nothing"

    def write_checkpoints(self):
        with open(os.path.join(self.out, "checkpoints.txt"), "w", encoding="utf-8") as f:
            f.write("".join(self.blocks))


# Answers once the page copies nothing to IndexedDB (the paced page runs no frame meanwhile, so
# no new write starts a copy).
STORAGE_IDLE = """new Promise(function (done) {
  (function wait() {
    var fs = Module.villageUserfs || {};
    if (!fs.syncing && !fs.again) return done(true);
    setTimeout(wait, 20);
  })();
})"""


def reload_and_read_back(page, journey, check):
    """After the save: IndexedDB holds the slot, the page is reloaded, shows its title and has
    read the slot back. Answers whether all of that held."""
    if not check(journey.screen == "TITLE", "saving from the book returns to the title"):
        return False
    slots = slot_files(page)
    if not check(len(slots) == 1, f"the village is kept in one slot: {slots}"):
        return False
    slot = f"{SLOTS}/{slots[0]}"
    written = village_facts(page.eval(f"FS.readFile('{slot}', {{encoding: 'utf8'}})"))
    # The page copies its writes to IndexedDB in the background: a player reloading at once
    # could lose them, so the reload waits for the copy (the game's own confirmation waited for
    # the save's), however long the browser takes.
    idle = page.b.call("Runtime.evaluate", session=page.session, timeout=STALL_TIMEOUT,
                       expression=STORAGE_IDLE, returnByValue=True, awaitPromise=True)
    if not check(idle.get("result", {}).get("value") is True,
                 f"the page's copy to IndexedDB ends ({page.eval(STORAGE_STATE)})"):
        return False
    stored = village_facts(page.eval(READ_RECORD_OF % slot, wait_promise=True))
    if not check(stored is not None and stored == written,
                 f"IndexedDB holds the saved village: {stored}"):
        return False
    if not check(page.reload(), "the reloaded page starts the program"):
        return False
    journey.hold(0.0)
    began = journey.clock
    while journey.screen != "TITLE" and journey.clock - began < TITLE_WAIT:
        journey.hold(journey.clock + 0.25)
    if not check(journey.screen == "TITLE", "the title is shown after the page is reloaded"):
        return False
    loaded = village_facts(page.eval(f"FS.readFile('{slot}', {{encoding: 'utf8'}})"))
    return check(loaded == stored, f"the reloaded page read the village back: {loaded}")


def lookups_of(page):
    """The save check's lookups in the page: the page's frame counts when each was asked and
    when its answer came."""
    return page.eval("window.villageLookups || []") or []


def late(lookups):
    """The lookups that had a frame run while they waited (or were never answered)."""
    return [x for x in lookups if x.get("answered") is None or x.get("asked") is None or
            x["answered"] - x["asked"] > 1]


def run(browser, url, script, out, check):
    # Each lookup of the save check is watched (answered as soon as the browser answers it).
    page = Page(browser, before_load=LOOKUP_WATCH % 0)
    lookups = []
    try:
        page.call("Page.navigate", url=url)
        journey = Journey(page, out)
        if not check(journey.wait_ready(), "the page starts the program"):
            return
        reloaded = False
        lines = read_script(script)
        for index, (when, action, args, line) in enumerate(lines):
            journey.hold(when + journey.offset)
            if action == "checkpoint":
                journey.due.append(args[0])
            elif action != "quit":
                journey.play(action, args, line)
            # The next frame is run once nothing more fires on it.
            later = lines[index + 1][0] + journey.offset if index + 1 < len(lines) else None
            if journey.due and (later is None or later > journey.next + REACHED):
                if RELOAD_AFTER in journey.record():
                    lookups += lookups_of(page)
                    if not reload_and_read_back(page, journey, check):
                        return
                    # The rest of the script counts on from the reloaded page's clock.
                    journey.offset = journey.clock - when
                    reloaded = True
            if action == "quit":
                break
        check(reloaded, f"the script reached {RELOAD_AFTER}")
        lookups += lookups_of(page)
        waits = [x["answered"] - x["asked"] for x in lookups
                 if x.get("answered") is not None and x.get("asked") is not None]
        check(bool(lookups) and not late(lookups),
              f"no frame ran while a lookup of the save check waited: {len(lookups)} lookups, "
              f"the longest wait {max(waits, default=0)} frames, late {late(lookups)}")
        saved, continued = journey.states.get(SAVED), journey.states.get(CONTINUED)
        if not check(bool(saved and continued), f"the script has {SAVED} and {CONTINUED}"):
            return
        a, b = state_fields(saved), state_fields(continued)
        check(all(a.get(k) == b.get(k) for k in SAME_FIELDS),
              f"the continued village is the saved one: saved {saved!r}, continued {continued!r}")
        if journey.waits:
            print("waited for targets at lines " +
                  ", ".join(f"{line} ({s:.3f} s)" for line, s in journey.waits))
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
    url = (f"http://127.0.0.1:{server.server_address[1]}/index.html"
           "?--page-steps&--page-checkpoints&--lang=zh_CN")
    profile = tempfile.mkdtemp(prefix="village-chromium-")
    browser = Browser(exe, profile)
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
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
