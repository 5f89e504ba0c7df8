# SPDX-License-Identifier: MIT
"""A small client of the DevTools protocol for the page's tests.

It starts a web server and a headless chromium, drives one tab through the
protocol's websocket, and ends both by the process ids it started, also when
a test fails or times out. Only the standard library and Debian's
python3-websocket: run it with /usr/bin/python3.
"""

import atexit
import base64
import collections
import contextlib
import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class BrowserError(Exception):
    """chromium or the server could not be started or driven."""


def _die_with_parent():
    # Runs in the child between fork and exec: the kernel sends SIGKILL to
    # the child when this test process dies, however it dies (a test runner's
    # timeout kills it without a chance to clean up).
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


# The processes started and not yet ended, ended at exit and on SIGTERM,
# SIGHUP and SIGINT too.
_running = []


def _start(command, **kwargs):
    # A session of its own: the process and whatever it starts (chromium's
    # helpers, the shell script's python) share one process group whose id is
    # the process's own, and end together.
    process = subprocess.Popen(command, start_new_session=True, preexec_fn=_die_with_parent, **kwargs)
    _running.append(process)
    return process


def _end_all():
    for process in list(_running):
        _end(process, grace=2.0)


def _end_all_and_die(signum, _frame):
    _end_all()
    signal.signal(signum, signal.SIG_DFL)
    os.kill(os.getpid(), signum)


atexit.register(_end_all)
for _signal in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
    signal.signal(_signal, _end_all_and_die)


def _end(process, grace=5.0):
    """Ends the process group that process leads: SIGTERM to the leader (so
    chromium ends its helpers itself), a grace period, then SIGKILL for
    whatever is left of the group. The leader is reaped last, so its id
    cannot be reused by another group meanwhile."""
    if process is None:
        return
    if process.returncode is not None:
        if process in _running:
            _running.remove(process)
        return
    with contextlib.suppress(ProcessLookupError):
        os.kill(process.pid, signal.SIGTERM)
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline:
        if os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None:
            break
        time.sleep(0.02)
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()
    if process in _running:
        _running.remove(process)


def _end_strays(path):
    """Kills what chromium started outside its process group (its crash
    handler makes a session of its own) and left behind: the processes whose
    command line names path, a directory made for this browser alone."""
    mark = os.fsencode(path)
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        with contextlib.suppress(OSError):
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                if mark in f.read():
                    os.kill(int(entry), signal.SIGKILL)


class Deadline:
    """A time limit that does not count the time this process spends
    stopped (the machine's owner may pause test processes with SIGSTOP for
    minutes): callers look at it at least every second, so a longer gap
    between two looks is taken for a pause and not counted."""

    PAUSE = 5.0

    def __init__(self, seconds):
        self.left = seconds
        self.last = time.monotonic()

    def passed(self):
        now = time.monotonic()
        gap, self.last = now - self.last, now
        if gap < self.PAUSE:
            self.left -= gap
        return self.left <= 0

    def slice(self):
        """How long to wait before the next look."""
        return max(0.01, min(1.0, self.left))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """A web server started by command, in which "{port}" stands for a free
    port N; it must print a line holding http://127.0.0.1:N/ when it
    listens, and stop on SIGTERM. Its output is read all along (so it never
    blocks on a full pipe) and its last lines kept for messages."""

    def __init__(self, command, timeout=30.0):
        self.process = None
        self.url = None
        self.output = collections.deque(maxlen=20)
        for _ in range(3):  # a port taken between its choice and its use
            port = free_port()
            url = f"http://127.0.0.1:{port}/"
            self.output.clear()
            self.process = _start([arg.replace("{port}", str(port)) for arg in command], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
            listening = threading.Event()
            found = []

            def read(stream, url=url, listening=listening, found=found):
                with stream:
                    for line in stream:
                        text = line.decode(errors="replace").rstrip()
                        self.output.append(text)
                        if url in text:
                            found.append(text)
                            listening.set()
                listening.set()  # it ended

            threading.Thread(target=read, args=(self.process.stdout,), daemon=True).start()
            deadline = Deadline(timeout)
            while not listening.wait(deadline.slice()) and not deadline.passed():
                pass
            if found and self.process.poll() is None:
                self.url = url
                return
            self.close()
        raise BrowserError(f"the server did not start: {' '.join(command)}: "
                           f"{' | '.join(self.output) or '(no output)'}")

    def close(self):
        _end(self.process)
        self.process = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Chromium:
    """A headless chromium with a profile of its own in a temporary directory,
    and one tab driven through the DevTools protocol."""

    def __init__(self, binary="chromium", timeout=30.0):
        self.process = None
        self.socket = None
        self.profile = tempfile.mkdtemp(prefix="vbebench-chromium-")
        self.log_path = os.path.join(self.profile, "chromium.log")
        self.next_id = 0
        self.events = []  # (method, params) of the events seen, in order
        try:
            self._launch(binary, timeout)
        except BaseException:
            self.close()
            raise

    def _launch(self, binary, timeout):
        path = shutil.which(binary)
        if path is None:
            raise BrowserError(f"chromium cannot start: no program {binary!r} (Debian's package: chromium)")
        # A home of its own too: chromium's crash handler keeps its files
        # there, and is found by that path at the end.
        env = dict(os.environ, HOME=self.profile, XDG_CONFIG_HOME=os.path.join(self.profile, "config"),
                   XDG_CACHE_HOME=os.path.join(self.profile, "cache"))
        with open(self.log_path, "wb") as log:
            self.process = _start([path, "--headless=new", "--no-sandbox", "--disable-gpu",
                                   "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                                   "--no-first-run", "--no-default-browser-check", "about:blank"],
                                  stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
        # chromium writes the port it listens on into the profile.
        active = os.path.join(self.profile, "DevToolsActivePort")
        deadline = Deadline(timeout)
        port = None
        while port is None:
            with contextlib.suppress(FileNotFoundError, ValueError):
                with open(active) as f:
                    text = f.read()
                if "\n" in text:  # the port's line is whole
                    port = int(text.split("\n")[0])
            if port is not None:
                break
            if self.process.poll() is not None:
                raise BrowserError(f"chromium cannot start: {path} ended with exit code "
                                   f"{self.process.returncode}: {self._log_tail()}")
            if deadline.passed():
                raise BrowserError(f"chromium cannot start: no DevTools port after {timeout:.0f} s: "
                                   f"{self._log_tail()}")
            time.sleep(0.05)
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=timeout) as answer:
            targets = json.load(answer)
        pages = [t for t in targets if t.get("type") == "page"]
        if not pages:
            raise BrowserError(f"chromium started without a tab: {targets}")
        self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=timeout,
                                                  suppress_origin=True)
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _log_tail(self, lines=5):
        with contextlib.suppress(OSError):
            with open(self.log_path, errors="replace") as f:
                tail = [line.strip() for line in f.read().splitlines() if line.strip()][-lines:]
                if tail:
                    return " | ".join(tail)
        return "(no output)"

    def close(self):
        if self.socket is not None:
            with contextlib.suppress(Exception):
                self.socket.close()
            self.socket = None
        _end(self.process)
        self.process = None
        _end_strays(self.profile)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The protocol: one command at a time, its answer matched by id; events
    # that arrive in between are kept.

    def _receive(self, deadline, during):
        """The next message, or None when none came before the deadline;
        events are kept."""
        while True:
            self.socket.settimeout(deadline.slice())
            try:
                message = json.loads(self.socket.recv())
                break
            except websocket.WebSocketTimeoutException:
                if deadline.passed():
                    return None
            except (websocket.WebSocketException, OSError) as e:
                raise BrowserError(f"chromium went away during {during}: {e}: {self._log_tail()}") from e
        if "method" in message:
            self.events.append((message["method"], message.get("params", {})))
        return message

    def call(self, method, params=None, timeout=60.0):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        deadline = Deadline(timeout)
        while True:
            message = self._receive(deadline, method)
            if message is not None and message.get("id") == ident:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error']}")
                return message.get("result", {})
            if message is None or deadline.passed():
                raise BrowserError(f"no answer to {method} in {timeout:.0f} s")

    def navigate(self, url, timeout=60.0):
        """Loads url in the tab and waits for its load event."""
        self.events.clear()
        result = self.call("Page.navigate", {"url": url})
        if result.get("errorText"):
            raise BrowserError(f"cannot load {url}: {result['errorText']}")
        deadline = Deadline(timeout)
        while not any(method == "Page.loadEventFired" for method, _ in self.events):
            if self._receive(deadline, f"the load of {url}") is None or deadline.passed():
                raise BrowserError(f"{url} did not load in {timeout:.0f} s; the page: {self.page_messages()}")

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError(f"{expression}: {text}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60.0, what=None, across_loads=False):
        """Polls expression until it is truthy and gives its value. With
        across_loads, the page may load again meanwhile (an evaluation that
        meets no page counts as a falsy value)."""
        deadline = Deadline(timeout)
        while True:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                if not across_loads:
                    raise
                value = None
            if value:
                return value
            if deadline.passed():
                raise BrowserError(f"waited {timeout:.0f} s for {what or expression}; "
                                   f"the page: {self.page_messages()}")
            time.sleep(0.05)

    def resize(self, width, height, scale=1.0):
        """The tab's window as width x height CSS pixels at scale device
        pixels each; None: the browser's own again."""
        if width is None:
            self.call("Emulation.clearDeviceMetricsOverride")
        else:
            self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                             "deviceScaleFactor": scale, "mobile": False})

    def errors(self):
        """The page's console errors, uncaught exceptions and failed loads
        (a 404 among them) seen since the last navigation; the Log and
        Network domains must be enabled for the last two."""
        found = []
        for method, params in self.events:
            if method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                found.append("console.error: " + " ".join(str(a.get("value", a.get("description", "")))
                                                          for a in params["args"]))
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append(details.get("exception", {}).get("description") or details.get("text", ""))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                found.append(f"{params['entry'].get('text')} {params['entry'].get('url', '')}")
            elif method == "Network.responseReceived" and params["response"].get("status", 200) >= 400:
                found.append(f"{params['response']['status']} {params['response']['url']}")
        return found

    def page_messages(self):
        """The page's own console messages and uncaught errors so far, for a
        failure's message."""
        texts = []
        for method, params in self.events:
            if method == "Runtime.consoleAPICalled":
                texts.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                texts.append(details.get("exception", {}).get("description") or details.get("text", ""))
        return "; ".join(texts) or "(no messages)"

    @contextlib.contextmanager
    def in_background(self):
        """The tab behind another one for a while: hidden, it gets no
        animation frames."""
        other = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        try:
            yield
        finally:
            self.call("Target.closeTarget", {"targetId": other})
            self.call("Page.bringToFront")

    def press_key(self, key="a", code="KeyA", key_code=65, text="a"):
        """A key pressed and released, as the keyboard gives it."""
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": key_code})

    def click(self, element_id):
        """A mouse click in the middle of the element, scrolled into view."""
        box = self.evaluate(f"""(() => {{
          const element = document.getElementById({json.dumps(element_id)});
          element.scrollIntoView({{block: 'center', inline: 'center'}});
          const r = element.getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2];
        }})()""")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1], "button": "left",
                                                   "clickCount": 1})

    def canvas_rgba(self, element_id):
        """(width, height, RGBA bytes) of a canvas's backing store, whatever
        context draws it."""
        value = self.evaluate(f"""(() => {{
          const canvas = document.getElementById({json.dumps(element_id)});
          let context = canvas.getContext('2d');
          if (context === null) {{
            const copy = document.createElement('canvas');
            copy.width = canvas.width;
            copy.height = canvas.height;
            context = copy.getContext('2d');
            context.drawImage(canvas, 0, 0);
          }}
          const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
          let text = '';
          for (let i = 0; i < data.length; i += 32768)
            text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
          return [canvas.width, canvas.height, btoa(text)];
        }})()""")
        return value[0], value[1], base64.b64decode(value[2])
