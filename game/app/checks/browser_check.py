#!/usr/bin/env python3
"""The browser build in headless Chromium: it reaches the title, a setting changed on the settings
screen reaches IndexedDB and survives a reload, and without IndexedDB saves are refused. A template
village is played: entered from the title and drawn in WebGL2, walked, saved from the book, the
page reloaded and the village continued; its day, clock and copper come back from IndexedDB. The
render gallery (render_gallery.html beside the game) draws in WebGL2: every shader compiles and
links there and the gallery's pixel regions hold.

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

START_TIMEOUT = 180.0  # seconds to the title (SwiftShader on a busy machine is slow)
STEP_TIMEOUT = 30.0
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
                self.console.append(" ".join(str(a.get("value", "")) for a in args))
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

    def wait_screen(self, want, timeout=STEP_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.screen() == want:
                return True
            if self.eval("typeof Module == 'object' && !!Module.villageAborted"):
                return False
            time.sleep(0.1)
        return False

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0, clickCount=1)
            time.sleep(0.05)

    def key(self, key, code, vk):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=vk)
            time.sleep(0.05)

    def frames(self, n, timeout=STEP_TIMEOUT):
        """Waits until the program has drawn `n` more frames (or `timeout` seconds passed)."""
        start = self.eval("Module.villageFrames || 0")
        deadline = time.monotonic() + timeout
        while self.eval("Module.villageFrames || 0") < start + n and time.monotonic() < deadline:
            time.sleep(0.05)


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
    page.frames(frames, timeout=START_TIMEOUT)
    for key, code, vk in keys:
        page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk)


def open_book(page, timeout=120.0):
    """Escape until the village's book is open: each Escape first skips what holds the village
    (a guest's lines, a story told line by line), then pauses into the book."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if page.screen() == "PAUSE":
            return True
        page.key("Escape", "Escape", 27)
        page.frames(2)
    return page.screen() == "PAUSE"


def clear_village(page, timeout=180.0):
    """Leaves the village in play with nothing holding it: what it has queued (a guest's lines,
    the stories it plays one after another) is played through by Escape. The book also opens in
    the one frame between two queued stories (one ends in a frame; the next starts in the first
    frame after it that the book does not hold), and the next story would then start under the
    walk. So the book is closed and the village given a few frames: a queued story starts in
    them, and the next Escape goes to it rather than opening the book. The village is clear when
    that Escape opens the book at once; it is closed again."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not open_book(page, max(1.0, deadline - time.monotonic())):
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
    return page.wait_screen("TITLE", 60)


def play_template(browser, url, out, check):
    """A template village from the title: drawn, walked, saved from the book, the page reloaded,
    continued, and saved again at once: the day, clock and copper come back from IndexedDB."""
    page = Page(browser)
    try:
        _play_template(page, url, out, check)
    finally:
        page.close()


def _play_template(page, url, out, check):
    page.call("Page.navigate", url=url)
    if not check(page.wait_screen("TITLE", START_TIMEOUT), "the title is shown for the play"):
        return
    before = slot_files(page)
    page.click(*TITLE_TEMPLATES)
    page.frames(4)
    page.screenshot(os.path.join(out, "browser-templates.png"))
    for _ in range(2):  # the third card (a thriving village); the first has the focus
        page.key("ArrowRight", "ArrowRight", 39)
    page.key("Enter", "Enter", 13)
    started = time.monotonic()
    entered = page.wait_screen("PLAY", START_TIMEOUT)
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

    page.call("Page.reload", ignoreCache=True)
    time.sleep(0.2)
    if not check(page.wait_screen("TITLE", START_TIMEOUT), "the title after the reload"):
        return
    loaded = village_facts(page.eval(f"FS.readFile('{slot}', {{encoding: 'utf8'}})"))
    check(loaded == saved, f"the reloaded program read the village back: {loaded}")
    page.key("Enter", "Enter", 13)  # the title's focus is on continue, the slot page's on enter
    page.frames(4)
    page.screenshot(os.path.join(out, "browser-continue.png"))
    page.key("Enter", "Enter", 13)
    if not check(page.wait_screen("PLAY", START_TIMEOUT), "the village is continued"):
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


def close_session(browser, server, profile):
    """Prints what the page aborted on or threw, then closes the browser, the server and the
    browser's profile folder."""
    errors = [line for line in browser.console if "Aborted" in line or "exception" in line]
    for line in errors:
        print("console:", line)
    browser.close()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)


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
        page.call("Page.navigate", url=url)
        reached = page.wait_screen("TITLE", START_TIMEOUT)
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
        check(page.wait_screen("TITLE"), "applying saves (confirmed by IndexedDB) and goes back")
        stored = page.eval(READ_RECORD, wait_promise=True)
        check('"master_volume":75' in (stored or ""),
              f"IndexedDB holds the changed volume: {stored}")

        started = time.monotonic()
        page.call("Page.reload", ignoreCache=True)
        time.sleep(0.2)
        check(page.wait_screen("TITLE", START_TIMEOUT),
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
        bare.call("Page.navigate", url=url)
        check(bare.wait_screen("TITLE", START_TIMEOUT), "without IndexedDB the title is shown")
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
