#!/usr/bin/env python3
"""The browser build in headless Chromium: it reaches the title, a setting changed on the settings
screen reaches IndexedDB and survives a reload, and without IndexedDB saves are refused. A template
village is played: entered from the title and drawn in WebGL2, walked, saved from the book, the
page reloaded and the village continued; its day, clock and copper come back from IndexedDB. The
render gallery (render_gallery.html beside the game) draws in WebGL2: every shader compiles and
links there and the gallery's pixel regions hold.

A page paced by a driver, as the journey's is, runs no frame while the save check waits for
IndexedDB: with every lookup's answer held back, a confirmed setting is still saved, each lookup
answered before the next frame.

Every wait follows the page: it ends when the page shows what is waited for, or fails after a
number of the page's own frames, or when the page has run no frame for a long time (stuck), so a
busy machine makes a wait longer, never a failure.

Usage: browser_check.py SITE_DIR OUT_DIR
SITE_DIR holds index.html, village.js, village.wasm and village.data; screenshots go to OUT_DIR.
Chromium is driven through its remote debugging protocol over a pipe (no network port)."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# Real seconds a page may take to start its program (download and compile), and that a started
# page may run no frame before it is taken as stuck; neither is reached by a slow page, only by a
# broken one.
START_TIMEOUT = 600.0
STALL_TIMEOUT = 180.0
# Real seconds Chromium may take to answer one command (it answers between the page's frames).
STEP_TIMEOUT = 180.0
# The page's frames a step may take: to a screen, or until what a step waits for shows.
STEP_FRAMES = 600
LOAD_FRAMES = 6000  # to the title, or into a village (loads run inside the page's frames)
PREFERENCES = "/userfs/framework/preferences.json"


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def find_chromium():
    for name in (os.environ.get("VILLAGE_CHROMIUM"), "chromium", "chromium-browser",
                 "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """One Chromium process and its debugging pipe (fd 3 commands in, fd 4 answers out)."""

    def __init__(self, exe, profile):
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()

        def pipes():
            a, b = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        args = [exe, "--headless=new", "--remote-debugging-pipe",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--disable-extensions",
                "--window-size=1280,720", "--user-data-dir=" + profile, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise
        self.proc = subprocess.Popen(args, preexec_fn=pipes, close_fds=False,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self._buffer = b""
        self._next = 0
        self.events = []
        self.console = []
        self.warnings = []

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("Chromium did not answer")
            chunk = os.read(self._from_child, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its debugging pipe")
            self._buffer += chunk
        raw, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, session=None, timeout=STEP_TIMEOUT, **params):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_child, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if reply.get("method") == "Runtime.consoleAPICalled":
                args = reply["params"].get("args", [])
                line = " ".join(str(a.get("value", "")) for a in args)
                self.console.append(line)
                # The program's WARNING and ERROR lines reach the console as warnings.
                if reply["params"].get("type") in ("warning", "error"):
                    self.warnings.append(line)
            self.events.append(reply)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Page:
    def __init__(self, browser, before_load=None):
        self.b = browser
        self.target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = browser.call("Target.attachToTarget", targetId=self.target,
                                    flatten=True)["sessionId"]
        for method in ("Page.enable", "Runtime.enable"):
            self.call(method)
        self.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
                  deviceScaleFactor=1, mobile=False)
        if before_load:
            self.call("Page.addScriptToEvaluateOnNewDocument", source=before_load)

    def call(self, method, **params):
        return self.b.call(method, session=self.session, **params)

    def close(self):
        self.b.call("Target.closeTarget", targetId=self.target)

    def eval(self, expression, wait_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=wait_promise)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screen(self):
        return self.eval("typeof Module == 'object' && Module.villageScreen || ''")

    def frame_count(self):
        return self.eval("typeof Module == 'object' && Module.villageFrames || 0")

    def aborted(self):
        return self.eval("typeof Module == 'object' && !!Module.villageAborted")

    def wait_for(self, done, frames):
        """Waits until `done()` holds, or the page has run `frames` more frames, aborted, or run
        none for STALL_TIMEOUT; answers `done()`."""
        start = last = self.frame_count()
        moved = time.monotonic()
        while not done():
            if self.aborted():
                return False
            count = self.frame_count()
            if count - start >= frames:
                return done()
            if count != last:
                last, moved = count, time.monotonic()
            elif time.monotonic() - moved > STALL_TIMEOUT:
                print(f"the page ran no frame for {STALL_TIMEOUT:.0f} s (screen "
                      f"{self.screen()!r})")
                return False
            time.sleep(0.05)
        return True

    def wait_screen(self, want, frames=STEP_FRAMES):
        return self.wait_for(lambda: self.screen() == want, frames)

    def wait_started(self):
        """Until the page (a new one, after a navigation or a reload) runs its program: its
        first frame, or that it aborted."""
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            try:
                if self.eval("!window.villageLeaving && typeof Module == 'object' && "
                             "(typeof Module.villageFrames == 'number' || "
                             "!!Module.villageAborted)"):
                    return not self.aborted()
            except RuntimeError:
                pass  # the old page is going and the new one has no context yet
            time.sleep(0.1)
        print(f"the page did not start its program in {START_TIMEOUT:.0f} s")
        return False

    def open(self, url):
        self.call("Page.navigate", url=url)
        return self.wait_started()

    def reload(self):
        # The mark stays on the page being left: the page waited for is the new one.
        self.eval("window.villageLeaving = true")
        self.call("Page.reload", ignoreCache=True)
        return self.wait_started()

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # Each event reaches a frame of its own, as a player's do, however slowly a busy machine
    # runs the page's frames (a press and its release in one frame would be a different input);
    # what follows the release waits as its caller says. For a page that runs its frames itself:
    # a paced page is given its frames by its driver.
    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            if kind != "mouseMoved":
                self.frames(1)
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0, clickCount=1)

    def key(self, key, code, vk):
        for kind in ("rawKeyDown", "keyUp"):
            if kind == "keyUp":
                self.frames(1)
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=vk)

    def frames(self, n):
        """Waits until the program has drawn `n` more frames (or aborted, or stopped)."""
        self.wait_for(lambda: False, n)


# Reads a file's record from IDBFS's database the way the durability check does.
READ_RECORD_OF = """new Promise(function (done) {
  var open = indexedDB.open('/userfs');
  open.onerror = function () { done('no database'); };
  open.onsuccess = function () {
    var db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done('no store'); }
    var get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('%s');
    get.onsuccess = function () {
      db.close();
      var r = get.result;
      done(r && r.contents ? new TextDecoder().decode(r.contents) : 'no record');
    };
    get.onerror = function () { db.close(); done('no record'); };
  };
})"""
READ_RECORD = READ_RECORD_OF % PREFERENCES

# Where the title's settings button and the settings' apply button are at 1280 x 720 in a browser
# (no Exit, Fullscreen or resolution picker there, so not where the desktop has them).
TITLE_SETTINGS = (178, 571)
APPLY = (541, 542)
# The title's template villages button, and the book's save-and-return button on its leave page.
TITLE_TEMPLATES = (178, 439)
BOOK_SAVE_RETURN = (640, 490)
SLOTS = "/userfs/framework"
GLOBAL_CONFIG = "/content/game/vellmar/generated/data/vl_tbglobalconfig.json"
FRAME_STEP = 0.25  # the most a frame moves the world on, in seconds
IDLE_FRAMES = 6  # frames a village in play is watched for a queued story to start


def slot_files(page):
    names = page.eval(f"(function () {{ try {{ return FS.readdir('{SLOTS}'); }} "
                      f"catch (e) {{ return []; }} }})()") or []
    return sorted(n for n in names if n.startswith("slot_") and n.endswith(".json"))


def village_facts(text):
    """Day, clock, copper and the player's place in a saved slot's text (None when unreadable)."""
    try:
        village = json.loads(text)["data"]["village"]
        data, player = village["data"], village["data"]["player"]
        return {"day": data["day"], "clock": data["clock"], "copper": data["copper"],
                "at": (player.get("x"), player.get("y"))}
    except (TypeError, ValueError, KeyError):
        return None


def hold_keys(page, keys, frames):
    """Holds `keys` ((key, code, virtual key) each) down for `frames` drawn frames."""
    for key, code, vk in keys:
        page.call("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=code,
                  windowsVirtualKeyCode=vk)
    page.frames(frames)
    for key, code, vk in keys:
        page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk)


# Escapes that may go to what holds a village (its guest's lines, its stories' pages) before the
# book opens, and rounds of stories a village may play before it is clear.
HELD_ESCAPES = 200
STORY_ROUNDS = 40


def open_book(page):
    """Escape until the village's book is open: each Escape first skips what holds the village
    (a guest's lines, a story told line by line), then pauses into the book."""
    for _ in range(HELD_ESCAPES):
        if page.screen() == "PAUSE":
            return True
        page.key("Escape", "Escape", 27)
        page.frames(2)
    return page.screen() == "PAUSE"


def clear_village(page):
    """Leaves the village in play with nothing holding it: what it has queued (a guest's lines,
    the stories it plays one after another) is played through by Escape. The book also opens in
    the one frame between two queued stories (one ends in a frame; the next starts in the first
    frame after it that the book does not hold), and the next story would then start under the
    walk. So the book is closed and the village given a few frames: a queued story starts in
    them, and the next Escape goes to it rather than opening the book. The village is clear when
    that Escape opens the book at once; it is closed again."""
    for _ in range(STORY_ROUNDS):
        if not open_book(page):
            return False
        page.key("Escape", "Escape", 27)
        if not page.wait_screen("PLAY"):
            return False
        page.frames(IDLE_FRAMES)
        page.key("Escape", "Escape", 27)
        page.frames(2)
        if page.screen() == "PAUSE":
            page.key("Escape", "Escape", 27)
            return page.wait_screen("PLAY")
    return False


def save_from_book(page):
    """From the open book: its leave page (the tab right of settings), save and return."""
    page.key("ArrowRight", "ArrowRight", 39)
    page.frames(2)
    page.key("Enter", "Enter", 13)
    page.frames(3)
    page.click(*BOOK_SAVE_RETURN)
    return page.wait_screen("TITLE", LOAD_FRAMES)


def play_template(browser, url, out, check):
    """A template village from the title: drawn, walked, saved from the book, the page reloaded,
    continued, and saved again at once: the day, clock and copper come back from IndexedDB."""
    page = Page(browser)
    try:
        _play_template(page, url, out, check)
    finally:
        page.close()


def _play_template(page, url, out, check):
    if not check(page.open(url) and page.wait_screen("TITLE", LOAD_FRAMES),
                 "the title is shown for the play"):
        return
    before = slot_files(page)
    page.click(*TITLE_TEMPLATES)
    page.frames(4)
    page.screenshot(os.path.join(out, "browser-templates.png"))
    for _ in range(2):  # the third card (a thriving village); the first has the focus
        page.key("ArrowRight", "ArrowRight", 39)
    page.key("Enter", "Enter", 13)
    started = time.monotonic()
    entered = page.wait_screen("PLAY", LOAD_FRAMES)
    if not check(entered, f"a template village is entered ({time.monotonic() - started:.1f} s)"):
        return
    page.frames(3)
    page.screenshot(os.path.join(out, "browser-village.png"))
    new = [n for n in slot_files(page) if n not in before]
    if not check(len(new) == 1, f"the template is kept as a new village: {new}"):
        return
    slot = f"{SLOTS}/{new[0]}"
    start = village_facts(page.eval(f"FS.readFile('{slot}', {{encoding: 'utf8'}})"))
    check(start is not None, f"the template's slot reads: {start}")
    day_seconds = 24.0 * json.loads(page.eval(
        f"FS.readFile('{GLOBAL_CONFIG}', {{encoding: 'utf8'}})"))[0]["hour_seconds"]

    # Walk: past the visit and stories the village holds for first, south-east for 40 frames.
    check(clear_village(page), "the village plays through what it holds, then the book opens "
          "over it and Escape closes it")
    hold_keys(page, [("s", "KeyS", 83), ("d", "KeyD", 68)], 40)
    page.frames(2)
    page.screenshot(os.path.join(out, "browser-walked.png"))
    check(open_book(page), "the book opens again after the walk")
    page.frames(2)
    page.screenshot(os.path.join(out, "browser-book.png"))
    if not check(save_from_book(page), "saving from the book returns to the title"):
        return
    saved = village_facts(page.eval(READ_RECORD_OF % slot, wait_promise=True))
    if not check(saved is not None, f"IndexedDB holds the saved village: {saved}"):
        return
    if start:
        check(saved["at"] != start["at"] and saved["clock"] > start["clock"],
              f"the walk is in the save (place {start['at']} to {saved['at']}, clock "
              f"{start['clock']:.4f} to {saved['clock']:.4f})")

    if not check(page.reload() and page.wait_screen("TITLE", LOAD_FRAMES),
                 "the title after the reload"):
        return
    loaded = village_facts(page.eval(f"FS.readFile('{slot}', {{encoding: 'utf8'}})"))
    check(loaded == saved, f"the reloaded program read the village back: {loaded}")
    page.key("Enter", "Enter", 13)  # the title's focus is on continue, the slot page's on enter
    page.frames(4)
    page.screenshot(os.path.join(out, "browser-continue.png"))
    page.key("Enter", "Enter", 13)
    if not check(page.wait_screen("PLAY", LOAD_FRAMES), "the village is continued"):
        return
    frames_in = page.eval("Module.villageFrames")
    page.frames(3)
    page.screenshot(os.path.join(out, "browser-continued.png"))
    if not check(open_book(page), "the book opens over the continued village"):
        return
    # A few frames may pass between seeing the village and counting them.
    ran = (page.eval("Module.villageFrames") - frames_in + 4) * FRAME_STEP / day_seconds
    if not check(save_from_book(page), "the continued village saves from the book"):
        return
    again = village_facts(page.eval(READ_RECORD_OF % slot, wait_promise=True)) or {}
    check(again.get("day") == saved["day"] and again.get("copper") == saved["copper"] and
          saved["clock"] <= again.get("clock", -1.0) <= saved["clock"] + ran,
          f"the continued village has the saved day, clock and copper: {again.get('day')} "
          f"{again.get('clock')} {again.get('copper')} (saved {saved['day']} "
          f"{saved['clock']} {saved['copper']}, clock at most {ran:.4f} later)")


# Lets a paced page (--page-steps) run to a hold and answers once it has stopped there: its clocks,
# screen and record (or that it aborted).
HOLD = """new Promise(function (done) {
  Module.villageRunTo = {until: %r, through: %s, id: %d};
  (function wait() {
    if (Module.villageAborted) return done({aborted: true});
    if (Module.villageHeld === %d) return done({clock: Module.villageClock,
        next: Module.villageNextClock, screen: Module.villageScreen || '',
        record: Module.villageRecord || ''});
    setTimeout(wait, 4);
  })();
})"""


def hold_page(page, hold_id, until, through=False, timeout=STEP_TIMEOUT):
    """Lets a paced page run the frames due before `until` (with `through`, the frame that
    reaches it too, drawn) and waits until it has stopped there; `hold_id` counts up from 1.
    Answers what HOLD answers. A page that does not stop there in `timeout` real seconds is
    stuck: the error says whether its storage was busy then."""
    expression = HOLD % (float(until), "true" if through else "false", hold_id, hold_id)
    try:
        result = page.b.call("Runtime.evaluate", session=page.session, timeout=timeout,
                             expression=expression, returnByValue=True, awaitPromise=True)
    except TimeoutError:
        try:
            why = page.eval(STORAGE_STATE)
        except (TimeoutError, RuntimeError) as e:
            why = f"its storage could not be read: {e}"
        raise RuntimeError(f"the page did not run its frames to {until:.3f} s in "
                           f"{timeout:.0f} s ({why})") from None
    if "exceptionDetails" in result:
        raise RuntimeError(f"the page did not run its frames: {result['exceptionDetails']}")
    got = result["result"].get("value") or {}
    if got.get("aborted"):
        raise RuntimeError("the program aborted")
    return got


# What keeps a paced page's frames waiting: the user folder's copy to IndexedDB, and the save
# check's requests not yet answered.
STORAGE_STATE = """(function () {
  var fs = Module.villageUserfs || {}, idb = Module.villageIdb, pending = 0;
  if (idb) for (var id in idb.items) {
    var req = idb.items[id].req;
    if (req && req.readyState != 'done') ++pending;
  }
  return 'storage: copying ' + !!fs.syncing + ', copy again ' + !!fs.again +
      ', database requests pending ' + pending;
})()"""

# Before a page loads: records each lookup of the save check (an object store's cursor; IDBFS's
# own copy uses none) with the page's frame count when it was asked and when its answer came,
# holding each answer back %d ms of real time first.
LOOKUP_WATCH = """(function () {
  var delay = %d;
  window.villageLookups = [];
  var real = IDBObjectStore.prototype.openCursor;
  IDBObjectStore.prototype.openCursor = function () {
    var req = real.apply(this, arguments);
    var seen = {asked: window.Module && Module.villageFrames, answered: null};
    window.villageLookups.push(seen);
    var held = {readyState: 'pending', result: null, error: null};
    var answer = function () {
      setTimeout(function () {
        held.error = req.error;
        held.result = req.error ? null : req.result;
        held.readyState = 'done';
        seen.answered = Module.villageFrames;
      }, delay);
    };
    req.addEventListener('success', answer);
    req.addEventListener('error', function (e) { e.preventDefault(); answer(); });
    return held;
  };
})();"""
LOOKUP_DELAY_MS = 200


def paced_save(browser, url, out, check):
    """A setting applied in a page paced by a driver, with every lookup of the save check
    answered LOOKUP_DELAY_MS late: the driver lets the page run five seconds of frames at once,
    yet no frame runs while a lookup waits (each is answered before the frame after the one that
    asked), and the save is confirmed. Were frames to run meanwhile, the check's eight seconds
    would pass in a few slices of frames, long before the answers."""
    page = Page(browser, before_load=LOOKUP_WATCH % LOOKUP_DELAY_MS)
    try:
        _paced_save(page, url, out, check)
    finally:
        page.close()


def _paced_save(page, url, out, check):
    if not check(page.open(url), "the paced page starts the program"):
        return
    holds = 0
    state = {}

    def run(seconds, through=False):
        nonlocal holds, state
        holds += 1
        state = hold_page(page, holds, (state.get("clock") or 0.0) + seconds, through)

    def run_to_screen(want, seconds):
        waited = 0.0
        while state.get("screen") != want and waited < seconds:
            run(0.25)
            waited += 0.25
        return state.get("screen") == want

    # Input reaches the next frame: a press and its release go to frames of their own, as a
    # player's do.
    def click(x, y):
        for kind in ("mouseMoved", "mousePressed"):
            page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0, clickCount=1)
        run(0.1)
        page.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left",
                  buttons=0, clickCount=1)

    def key(name, code, vk):
        page.call("Input.dispatchKeyEvent", type="rawKeyDown", key=name, code=code,
                  windowsVirtualKeyCode=vk)
        run(0.1)
        page.call("Input.dispatchKeyEvent", type="keyUp", key=name, code=code,
                  windowsVirtualKeyCode=vk)

    run(0.0)
    for _ in range(4):  # the splash: Escape skips it
        if run_to_screen("TITLE", 5.0):
            break
        key("Escape", "Escape", 27)
    if not check(state.get("screen") == "TITLE", "the paced page shows its title"):
        return
    run(1.0)  # the title's reveal
    click(*TITLE_SETTINGS)
    if not check(run_to_screen("SETTINGS", 5.0), "the paced page opens its settings"):
        return
    run(1.0)  # the page slides in
    key("ArrowLeft", "ArrowLeft", 37)  # the volume slider has the focus
    run(0.5)
    click(*APPLY)
    run(5.0, through=True)
    page.screenshot(os.path.join(out, "browser-paced-apply.png"))
    lookups = page.eval("window.villageLookups") or []
    late = [x for x in lookups if x.get("answered") is None or x.get("asked") is None or
            x["answered"] - x["asked"] > 1]
    check(state.get("screen") == "TITLE",
          f"in the paced page applying saves and goes back (screen {state.get('screen')!r})")
    check(lookups and not late,
          f"no frame runs while a lookup of the save check waits: {len(lookups)} lookups, "
          f"late {late}")


def close_session(browser, server, profile):
    """Prints what the page warned of, aborted on or threw (a failure's cause is often among
    them: "MENU_LOAD ...: ERR_..."), then closes the browser, the server and the browser's
    profile folder."""
    said = set(browser.warnings)
    lines = [line for line in browser.console
             if line in said or "Aborted" in line or "exception" in line]
    shown = list(dict.fromkeys(lines))  # each once, in the order first said
    for line in shown[:MAX_CONSOLE_LINES]:
        print("console:", line)
    if len(shown) > MAX_CONSOLE_LINES:
        print(f"console: ... and {len(shown) - MAX_CONSOLE_LINES} more")
    browser.close()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)


MAX_CONSOLE_LINES = 60


def main():
    site, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    exe = find_chromium()
    if not exe:
        print("browser_check: no chromium on PATH (scripts/setup installs it)")
        return 1
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?--welcome-entered"
    profile = tempfile.mkdtemp(prefix="village-chromium-")
    browser = Browser(exe, profile)
    failures = []
    checks = 0

    def check(ok, what):
        nonlocal checks
        checks += 1
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)
        return ok

    try:
        page = Page(browser)
        started = time.monotonic()
        reached = page.open(url) and page.wait_screen("TITLE", LOAD_FRAMES)
        seconds = time.monotonic() - started
        page.screenshot(os.path.join(out, "browser-title.png"))
        if not check(reached, f"the title is shown ({seconds:.1f} s after the page was opened)"):
            raise RuntimeError("no title")
        print(f"browser_check: start to title {seconds:.2f} s")
        check(page.eval("Module.villageUserStorage") == "PERSISTENT",
              "the user folder is kept in IndexedDB")

        page.click(*TITLE_SETTINGS)
        check(page.wait_screen("SETTINGS"), "the settings screen opens")
        for _ in range(5):
            page.key("ArrowLeft", "ArrowLeft", 37)  # the volume slider has the focus
        page.frames(2)
        page.screenshot(os.path.join(out, "browser-settings.png"))
        page.click(*APPLY)
        check(page.wait_screen("TITLE", LOAD_FRAMES),
              "applying saves (confirmed by IndexedDB) and goes back")
        stored = page.eval(READ_RECORD, wait_promise=True)
        check('"master_volume":75' in (stored or ""),
              f"IndexedDB holds the changed volume: {stored}")

        started = time.monotonic()
        check(page.reload() and page.wait_screen("TITLE", LOAD_FRAMES),
              f"the title is shown again after a reload ({time.monotonic() - started:.1f} s)")
        loaded = page.eval(f"FS.readFile('{PREFERENCES}', {{encoding: 'utf8'}})")
        check('"master_volume":75' in (loaded or ""),
              f"the reloaded program read the setting back: {loaded}")
        page.click(*TITLE_SETTINGS)
        page.wait_screen("SETTINGS")
        page.frames(2)
        page.screenshot(os.path.join(out, "browser-settings-reloaded.png"))

        # A browser without IndexedDB (like a private window): the folder is volatile, confirmed
        # saves are refused and the title says so.
        bare = Page(browser, before_load="Object.defineProperty(window, 'indexedDB', "
                                         "{value: undefined, configurable: true});")
        check(bare.open(url) and bare.wait_screen("TITLE", LOAD_FRAMES),
              "without IndexedDB the title is shown")
        check(bare.eval("Module.villageUserStorage") == "VOLATILE",
              "without IndexedDB the user folder is volatile")
        bare.frames(2)
        bare.screenshot(os.path.join(out, "browser-volatile.png"))
        bare.click(*TITLE_SETTINGS)
        bare.wait_screen("SETTINGS")
        bare.key("ArrowLeft", "ArrowLeft", 37)
        bare.click(*APPLY)
        bare.frames(10)
        check(bare.screen() == "SETTINGS", "without IndexedDB applying fails and the screen stays")
        bare.screenshot(os.path.join(out, "browser-volatile-apply.png"))

        page.close()  # one running program at a time: SwiftShader is slow enough
        bare.close()
        paced_save(browser, url.replace("--welcome-entered", "--page-steps&--welcome-entered"),
                   out, check)
        play_template(browser, url, out, check)

        if os.path.exists(os.path.join(site, "render_gallery.html")):
            gallery = Page(browser)
            gallery.call("Page.navigate", url=url.replace("index.html?--welcome-entered",
                                                          "render_gallery.html"))
            result = ""
            deadline = time.monotonic() + START_TIMEOUT
            while not result and time.monotonic() < deadline:
                result = gallery.eval("typeof Module == 'object' && Module.galleryResult || ''")
                time.sleep(0.2)
            gallery.screenshot(os.path.join(out, "browser-gallery.png"))
            check(result == "ok", f"the render gallery in WebGL2: {result or 'no result'}")
            shader_logs = [line for line in browser.console
                           if "shader" in line.lower() and "ERROR" in line]
            check(not shader_logs, f"no shader failed in WebGL2: {shader_logs}")
    except Exception as e:  # a broken page must fail the check, not hang it
        check(False, f"the browser run: {e}")
    finally:
        close_session(browser, server, profile)
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
