"""Headless chromium driven over the DevTools protocol on a pipe: JSON messages ended by a NUL
byte, written to the browser's descriptor 3 and read from its descriptor 4. Python standard
library only; every wait has a deadline, so nothing hangs.

    browser = Chromium(find_chromium())
    page = browser.new_page()
    page.load("file:///tmp/x.html")        # waits for the load event
    page.evaluate("document.title")
    page.screenshot(1280)                  # PNG bytes of the whole page, 1280 pixels wide
    page.pdf(8.27, 11.69)                  # PDF bytes, A4
    browser.close()

What the browser fetched (Network.requestWillBeSent) and what it said (console messages, log
entries and uncaught exceptions) are kept on the page: page.requests, page.messages.
"""

import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


def find_chromium():
    """The browser to run: TOLLIX_CHROMIUM when set, else chromium on the PATH; None when none."""
    named = os.environ.get("TOLLIX_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


class BrowserError(Exception):
    pass


class Chromium:
    def __init__(self, executable, timeout=60):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="tollix-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        arguments = [executable, "--headless=new", "--remote-debugging-pipe", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--hide-scrollbars", "--user-data-dir=" + self.profile, "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # the sandbox refuses to run as root

        def descriptors():
            # Out of the way first, so that neither lands on the other's place.
            reading = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            writing = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self._stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self._stderr, pass_fds=(3, 4),
                                        preexec_fn=descriptors)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        self._pages = {}

    def call(self, method, params=None, session=None):
        """Sends one command and returns its result, keeping the events that come before it."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_browser, data):]
        while True:
            reply = self._read()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self._keep(reply)

    def wait_for(self, method, session, seconds=None):
        """Waits for an event of the page's session."""
        deadline = time.monotonic() + (seconds or self.timeout)
        while True:
            for i, event in enumerate(self._events):
                if event.get("method") == method and event.get("sessionId") == session:
                    del self._events[i]
                    return event
            self._keep(self._read(deadline))

    def _keep(self, event):
        page = self._pages.get(event.get("sessionId"))
        if page is not None:
            page._note(event)
        self._events.append(event)

    def _read(self, deadline=None):
        deadline = deadline or time.monotonic() + self.timeout
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                raise BrowserError("no answer from the browser within %d s" % self.timeout)
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("the browser ended: %s" % self.stderr()[-2000:])
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def new_page(self):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session)
        self._pages[session] = page
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable", session=session)
        return page

    def stderr(self):
        self._stderr.seek(0)
        return self._stderr.read().decode("utf-8", errors="replace")

    def close(self):
        try:
            self.call("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.requests = []  # every URL the page asked for
        self.messages = []  # (level, text) of console messages, log entries and exceptions

    def _note(self, event):
        method, params = event.get("method"), event.get("params", {})
        if method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])
        elif method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.messages.append((params.get("type"), text))
        elif method == "Log.entryAdded":
            self.messages.append((params["entry"].get("level"), params["entry"].get("text")))
        elif method == "Runtime.exceptionThrown":
            self.messages.append(("error", params["exceptionDetails"].get("text")))

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def load(self, url):
        self.requests.clear()
        self.messages.clear()
        self.browser._events = [e for e in self.browser._events if e.get("sessionId") != self.session]
        self.call("Page.navigate", {"url": url})
        self.browser.wait_for("Page.loadEventFired", self.session)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression[:80], result["exceptionDetails"]))
        return result["result"].get("value")

    def view(self, width, height=900, dark=False, media=""):
        """The window's width and height in CSS pixels, and the colour scheme asked for."""
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
        self.call("Emulation.setEmulatedMedia",
                  {"media": media, "features": [{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})

    def screenshot(self, width, dark=False, scale=1):
        """A PNG of the whole page laid out that wide, down to the end of its content."""
        self.view(width, height=600, dark=dark)
        height = self.evaluate("Math.ceil(Math.max(document.body.getBoundingClientRect().bottom,"
                               " document.documentElement.getBoundingClientRect().bottom))")
        shot = self.call("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": width, "height": max(height, 1), "scale": scale}})
        return base64.b64decode(shot["data"])

    def pdf(self, paper_width, paper_height):
        """The page printed on paper of that size (inches), as the print dialog does with defaults."""
        self.view(1280)
        printed = self.call("Page.printToPDF", {"paperWidth": paper_width, "paperHeight": paper_height,
                                                "printBackground": True, "preferCSSPageSize": False})
        return base64.b64decode(printed["data"])
