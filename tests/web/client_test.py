#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The browser client on its own, against a stand-in page (stub/index.html)
served by Python's http.server: it drives the page, reads the canvas exactly,
ends everything it started, and says so clearly when chromium cannot start."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

STUB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stub")


def processes_naming(path):
    mark = os.fsencode(path)
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                if mark in f.read():
                    found.append(int(entry))
        except OSError:
            pass
    return found


class ClientTest(unittest.TestCase):
    def test_drives_a_page_and_ends_what_it_started(self):
        serve = ["/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", STUB, "{port}"]
        with devtools.Server(serve) as server, devtools.Chromium() as browser:
            stops = {"key": browser.press_key, "click on the canvas": lambda: browser.click("screen")}
            for name, stop in stops.items():
                with self.subTest(name):
                    browser.navigate(server.url + "index.html")
                    browser.wait_for("window.vbebench.state === 'running' && window.vbebench.frames >= 2", 30)
                    stop()
                    record = browser.wait_for("window.vbebench.state === 'ended' && window.vbebench.record", 30)
                    self.assertGreaterEqual(int(record.split(":")[1].rstrip("}")), 2)

            width, height, rgba = browser.canvas_rgba("screen")
            self.assertEqual((width, height), (640, 400))
            expected = b"".join(bytes([i & 255, (i >> 8) & 255, i >> 16, 255]) for i in range(640 * 400))
            self.assertTrue(rgba == expected, "the canvas's bytes as read differ from the stand-in's picture")

            with self.assertRaisesRegex(devtools.BrowserError, "waited 0 s for the impossible; the page: "):
                browser.wait_for("false", 0, "the impossible")

            started = [server.process.pid, browser.process.pid]
            profile = browser.profile
        for pid in started:
            self.assertFalse(os.path.exists(f"/proc/{pid}"), f"process {pid} is still there")
        self.assertEqual(processes_naming(profile), [], "chromium's helpers are still there")
        self.assertFalse(os.path.exists(profile))

    def test_a_browser_that_cannot_start_is_one_clear_error(self):
        cases = {
            "/bin/false": r"^chromium cannot start: /bin/false ended with exit code 1: \(no output\)$",
            "no-such-chromium":
                r"^chromium cannot start: no program 'no-such-chromium' \(Debian's package: chromium\)$",
        }
        for binary, message in cases.items():
            with self.subTest(binary):
                with self.assertRaisesRegex(devtools.BrowserError, message):
                    devtools.Chromium(binary)

    def test_a_server_that_does_not_start_is_one_clear_error(self):
        with self.assertRaisesRegex(devtools.BrowserError, r"^the server did not start: .*: no page here$"):
            devtools.Server(["/bin/sh", "-c", "echo no page here; exit 3", "{port}"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
