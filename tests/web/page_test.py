#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in a real browser (headless chromium), checked against the native
program run with the same settings in a directory with a scene of its own.

  page_test.py --source DIR --vbebench EXE --scene EXE [--chromium NAME] [unittest arguments]

The page is the one that `cmake --build --preset web` writes into
DIR/build/web/page, served by DIR/scripts/serve-web.sh --no-build, and the
folder that `cmake --install` of that build writes, served by Python's plain
http.server (no headers of its own). When it has not been built, the tests
are skipped (exit code 77).
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import urllib.request

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import indexed_png  # noqa: E402

SKIPPED = 77
CLOCK = "12:00:00.00,12:00:01.00"  # one second from the first reading to the second
TIMEOUT = 120.0  # seconds for a page to end its run
KEY_HINT = "press any key or tap to stop"

options = None


def query(settings):
    return "&".join(f"{name}={urllib.parse.quote(value, safe=':,.')}" for name, value in settings.items())


class Native:
    """The native program in a scratch directory holding the default scene."""

    def __init__(self):
        self.dir = tempfile.TemporaryDirectory(prefix="vbebench-")
        made = subprocess.run([options.scene, self.dir.name], cwd=self.dir.name, capture_output=True, text=True)
        if made.returncode != 0:
            self.close()
            raise RuntimeError(f"vbebench-scene failed: {made.stderr}")

    def run(self, settings):
        """Runs vbebench with settings as the page's query names them; the
        screenshot goes to shot.png."""
        env = {name: value for name, value in os.environ.items() if not name.startswith("VBEBENCH_")}
        env.update({"VBEBENCH_" + name.upper(): value for name, value in settings.items()})
        env["VBEBENCH_DISPLAY"] = "none"
        env["VBEBENCH_SCREENSHOT"] = self.screenshot
        return subprocess.run([options.vbebench], cwd=self.dir.name, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=TIMEOUT)

    @property
    def screenshot(self):
        return os.path.join(self.dir.name, "shot.png")

    def close(self):
        self.dir.cleanup()


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.native = Native()
        cls.addClassCleanup(cls.native.close)
        serve = os.path.join(options.source, "scripts", "serve-web.sh")
        cls.server = devtools.Server([serve, "--no-build", "--port", "{port}"])
        cls.addClassCleanup(cls.server.close)
        cls.browser = devtools.Chromium(options.chromium)
        cls.addClassCleanup(cls.browser.close)
        cls.browser.call("Log.enable")
        cls.browser.call("Network.enable")

    @classmethod
    def plain_site(cls):
        """The installed folder on a plain static server, made once."""
        if getattr(cls, "plain", None) is None:
            site = tempfile.TemporaryDirectory(prefix="vbebench-site-")
            cls.addClassCleanup(site.cleanup)
            build = os.path.join(options.source, "build", "web")
            installed = subprocess.run(["cmake", "--install", build, "--prefix", site.name], capture_output=True,
                                       text=True)
            if installed.returncode != 0:
                raise RuntimeError(f"cmake --install {build} failed: {installed.stderr}")
            cls.site = site.name
            cls.plain = devtools.Server(["/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                         "--directory", site.name, "{port}"])
            cls.addClassCleanup(cls.plain.close)
        return cls.plain

    def open(self, settings, server=None):
        self.browser.navigate((server or self.server).url + "index.html?" + query(settings))

    def state(self):
        return self.browser.evaluate("""(() => {
          const v = window.vbebench;
          return v && {state: v.state, exitCode: v.exitCode, console: v.console, record: v.record,
                       frames: v.frames};
        })()""")

    def text_of(self, element_id):
        return self.browser.evaluate(f"document.getElementById({json.dumps(element_id)}).textContent")

    def wait_for_end(self, across_loads=False):
        self.browser.wait_for("window.vbebench && window.vbebench.state === 'ended'", TIMEOUT, "the run's end",
                              across_loads)
        return self.state()

    def states(self):
        """The states the page went through since it loaded, each with the
        hint shown then."""
        return [(entry["state"], entry["hint"]) for entry in self.browser.evaluate("window.vbebench.states")]

    def check_console(self, end, expected):
        """The page's console, as the program's global and as the page shows
        it, is expected."""
        self.assertEqual(end["console"], expected)
        self.assertEqual(self.text_of("console"), expected)

    def check_record(self, end):
        """The record is one JSON object, shown on the page too (in any
        layout); it is given."""
        self.assertIsNotNone(end["record"], "no record")
        record = json.loads(end["record"])
        self.assertIsInstance(record, dict)
        self.assertEqual(json.loads(self.text_of("record")), record)
        return record

    def check_picture(self):
        """The canvas shows the native screenshot's colours, pixel for pixel."""
        width, height, rgba = self.browser.canvas_rgba("screen")
        self.assertEqual((width, height), (640, 400), "the canvas's backing store")
        _, _, palette, pixels = indexed_png.read(self.native.screenshot)
        expected = indexed_png.rgba(palette, pixels)
        if rgba != expected:
            differ = [i for i in range(0, len(expected), 4) if rgba[i:i + 4] != expected[i:i + 4]]
            first = differ[0] // 4
            self.fail(f"{len(differ)} of 256000 pixels differ from the native screenshot; the first at "
                      f"({first % 640}, {first // 640}): page RGBA {tuple(rgba[differ[0]:differ[0] + 4])}, "
                      f"native {tuple(expected[differ[0]:differ[0] + 4])}")

    def check_same_as_native(self, variant):
        settings = {"frames": "120", "clock": CLOCK}
        # The native program has no wasm variant; every variant gives the
        # same picture and the same text.
        native = self.native.run({**settings, "row_transfer": "portable"})
        self.assertEqual(native.returncode, 0, native.stderr)

        self.open({**settings, "row_transfer": variant})
        end = self.wait_for_end()
        self.assertEqual(end["exitCode"], 0, end["console"])
        if variant == "wasm":
            self.assertEqual(self.text_of("simd"), "yes", "chromium runs WebAssembly SIMD")
        self.assertEqual(self.text_of("row-transfer"), variant)
        self.check_console(end, native.stdout)
        record = self.check_record(end)
        self.assertEqual((record["frames"], record["row_transfer"]), (120, variant))
        self.check_picture()
        self.check_report_shown(native.stdout)
        self.assertEqual(self.browser.errors(), [])

    def check_report_shown(self, report):
        """The live region tells the end and the report; the figure beside
        the canvas is the report's."""
        self.assertEqual(self.text_of("spoken"), "ended, exit code 0\n" + report)
        figure = re.search(r"([0-9.]+) Frames per second", report).group(1)
        self.assertEqual(self.text_of("fps"), figure)

    def test_wasm_after_120_frames_shows_and_prints_what_the_native_program_does(self):
        self.check_same_as_native("wasm")

    def test_portable_after_120_frames_shows_and_prints_what_the_native_program_does(self):
        self.check_same_as_native("portable")

    def test_the_last_picture_is_shown_also_in_a_background_tab(self):
        # Hidden, the page gets no animation frames: the canvas holds what it
        # drew at the end alone.
        settings = {"frames": "120", "clock": CLOCK, "row_transfer": "portable"}
        native = self.native.run(settings)
        self.assertEqual(native.returncode, 0, native.stderr)
        with self.browser.in_background():
            self.open(settings)
            self.assertEqual(self.browser.evaluate("document.visibilityState"), "hidden")
            end = self.wait_for_end()
            self.assertEqual(end["exitCode"], 0, end["console"])
            self.check_picture()

    def test_a_key_or_a_tap_ends_an_unscripted_run_with_a_report_and_a_record(self):
        def load():
            self.open({"clock": CLOCK})

        def again():
            self.browser.click("again")

        def tap():
            self.browser.click("screen")

        key = self.browser.press_key
        # (how the run starts, how it is stopped); "run again" follows an end.
        cases = {"key": (load, key), "tap on the canvas": (load, tap), "key after run again": (again, key)}
        for name, (start, stop) in cases.items():
            with self.subTest(name):
                start()
                self.browser.wait_for("window.vbebench && window.vbebench.state === 'running' && "
                                      "window.vbebench.frames >= 2", TIMEOUT, "a running program")
                self.assertIn("press any key or tap to stop", self.browser.evaluate("document.body.innerText"))
                self.browser.wait_for("Number(document.getElementById('fps').textContent) > 0", TIMEOUT,
                                      "a live frames per second")
                stop()
                end = self.wait_for_end()
                self.assertEqual(end["exitCode"], 0, end["console"])
                record = self.check_record(end)
                self.assertGreaterEqual(record["frames"], 2)
                # The report is the native program's for as many frames.
                native = self.native.run({"frames": str(record["frames"]), "clock": CLOCK})
                self.assertEqual(native.returncode, 0, native.stderr)
                self.check_console(end, native.stdout)

    def test_a_bad_setting_is_refused_in_one_line_and_nothing_runs(self):
        cases = ({"frames": "0"}, {"clock": "12:00:00.00,25:00:00.00"}, {"frames": "10", "seconds": "1"},
                 {"vbe_granularity": "0"}, {"colour": "red"})
        for settings in cases:
            with self.subTest(query(settings)):
                native = self.native.run(settings)
                self.assertEqual(native.returncode, 64)
                self.assertEqual(native.stdout, "")
                refusal = native.stderr.rstrip("\n")
                self.assertNotIn("\n", refusal)

                self.open(settings)
                end = self.wait_for_end()
                self.assertEqual(end["exitCode"], 64, end["console"])
                lines = end["console"].splitlines()
                self.assertEqual(lines[:1], [refusal])
                # At most the exit code follows it; the program printed nothing.
                self.assertLessEqual(len(lines), 2, end["console"])
                self.assertTrue(len(lines) == 1 or "64" in lines[1], end["console"])
                self.assertEqual(self.text_of("console"), end["console"])
                self.assertIsNone(end["record"])
                self.assertEqual(end["frames"], 0)
                # Nothing to download, and why; no run again of the same refusal.
                self.assertTrue(self.browser.evaluate("document.getElementById('download').disabled"))
                self.assertEqual(self.text_of("no-record"), "no record: the settings were refused")
                self.assertTrue(self.browser.evaluate("document.getElementById('again').hidden"))

    def test_the_states_in_order_with_the_hint_in_each(self):
        refusal = self.native.run({"frames": "0"}).stderr.rstrip("\n")
        # (settings, how the run is ended or None, the states with their hints)
        cases = {
            "a run a key ends": ({"clock": CLOCK}, self.browser.press_key,
                                 [("loading", ""), ("running", KEY_HINT), ("ended", "")]),
            "a scripted run": ({"frames": "120", "clock": CLOCK}, None,
                               [("loading", ""), ("running", "runs for 120 frames"), ("ended", "")]),
            "a run of seconds": ({"seconds": "0.5"}, None,
                                 [("loading", ""), ("running", "runs for 0.5 seconds"), ("ended", "")]),
            "a refusal": ({"frames": "0"}, None, [("loading", ""), ("ended", "")]),
        }
        for name, (settings, stop, expected) in cases.items():
            with self.subTest(name):
                self.open(settings)
                if stop is not None:
                    self.browser.wait_for("window.vbebench.state === 'running' && window.vbebench.frames >= 2",
                                          TIMEOUT, "a running program")
                    self.assertEqual(self.text_of("hint"), KEY_HINT)
                    stop()
                end = self.wait_for_end()
                self.assertEqual(self.states(), expected)
                self.assertEqual(self.text_of("hint"), "")
                self.assertEqual(end["exitCode"], 64 if name == "a refusal" else 0, end["console"])
                if name == "a refusal":
                    self.assertEqual(end["console"], refusal + "\n")

        # A page that cannot run: its browser gives it no service worker.
        script = "delete Navigator.prototype.serviceWorker;"
        added = self.browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": script})["identifier"]
        try:
            self.open({"frames": "120", "clock": CLOCK}, self.plain_site())
            reason = self.browser.wait_for("window.vbebench.state === 'cannot run' && window.vbebench.reason",
                                           TIMEOUT, "the page to say it cannot run")
        finally:
            self.browser.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added})
        self.assertEqual(self.states(), [("loading", ""), ("cannot run", "")])
        self.assertTrue(reason.startswith("vbebench: this page cannot run the program: it must be cross-origin "
                                          "isolated, and this browser gives it no service worker here; "), reason)
        self.assertEqual(self.state()["console"], reason + "\n")
        self.assertEqual(self.text_of("spoken"), "cannot run: " + reason)
        self.assertTrue(self.browser.evaluate("document.getElementById('end').hidden"), "no run again")

    def test_a_folder_on_a_plain_static_server_runs_through_its_service_worker(self):
        # The installed folder, served with no headers of the server's own:
        # the page registers its service worker, loads again, is isolated
        # and runs.
        plain = self.plain_site()
        for name in ("index.html", "page.js", "service-worker.js", "favicon.ico", "vbebench.js", "vbebench.wasm",
                     "vbebench.worker.js", "vbebench-nosimd.js", "vbebench-nosimd.wasm"):
            self.assertTrue(os.path.isfile(os.path.join(self.site, name)), name)
        settings = {"frames": "120", "clock": CLOCK, "row_transfer": "wasm"}
        native = self.native.run({**settings, "row_transfer": "portable"})
        self.assertEqual(native.returncode, 0, native.stderr)
        self.open(settings, plain)
        end = self.wait_for_end(across_loads=True)
        self.assertEqual(end["exitCode"], 0, end["console"])
        self.assertTrue(self.browser.evaluate("self.crossOriginIsolated"))
        self.assertTrue(self.browser.evaluate("navigator.serviceWorker.controller !== null"))
        self.check_console(end, native.stdout)
        self.check_picture()
        self.check_report_shown(native.stdout)
        self.assertEqual(self.browser.errors(), [])
        # Served as it is, the favicon is the page's own.
        with urllib.request.urlopen(plain.url + "favicon.ico") as answer:
            self.assertEqual(answer.read(4), b"\0\0\1\0")

    def test_the_canvas_is_a_whole_multiple_of_its_pixels_as_large_as_the_window_allows(self):
        # (window width, height, device pixels per CSS pixel) -> the canvas
        # in device pixels: 640 x 400 times the largest whole number that
        # fits beside the page's lines, or below 640 wide the largest that
        # fits, the aspect kept.
        cases = {(1280, 800, 1): (640, 400), (1920, 1080, 1): (1280, 800), (3840, 2160, 1): (3200, 2000),
                 (1280, 900, 1.5): (1280, 800), (400, 700, 1.5): (536, 335)}
        # The canvas's box in device pixels. (Under an emulated scale,
        # chromium's ResizeObserver gives the box in CSS pixels.)
        # Read after two animation frames: the page has seen the resize.
        size = """new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
          const box = document.getElementById('screen').getBoundingClientRect();
          resolve([box.width * devicePixelRatio, box.height * devicePixelRatio]);
        })))"""
        self.open({"frames": "120", "clock": CLOCK})
        self.wait_for_end()
        try:
            for (width, height, scale), expected in cases.items():
                with self.subTest(f"{width} x {height} at {scale}"):
                    self.browser.resize(width, height, scale)
                    self.browser.wait_for(f"window.innerWidth === {width} && devicePixelRatio === {scale}")
                    shown = self.browser.evaluate(size)
                    self.assertEqual(tuple(round(n) for n in shown), expected)
            # Text wraps at spaces and, in the record, after its commas and
            # colons: never inside a number or a word.
            self.browser.resize(360, 700, 1)
            lines = self.browser.evaluate("""(() => {
              const record = document.getElementById('record');
              const lines = new Map();
              const walker = document.createTreeWalker(record, NodeFilter.SHOW_TEXT);
              for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                for (let i = 0; i < node.length; ++i) {
                  const range = document.createRange();
                  range.setStart(node, i);
                  range.setEnd(node, i + 1);
                  const top = Math.round(range.getBoundingClientRect().top);
                  lines.set(top, (lines.get(top) || '') + node.data[i]);
                }
              }
              return [...lines.values()];
            })()""")
            self.assertGreater(len(lines), 3, lines)
            for line in lines[:-1]:
                self.assertTrue(line.endswith((",", ":")), lines)
        finally:
            self.browser.resize(None, None)

    def test_the_measurement_refuses_what_it_does_not_take_naming_it(self):
        cases = {
            "frames=0": "frames=0: the measurement takes only row_transfer, measure_repetitions and measure_seconds",
            "measure_repetitions=abc": "measure_repetitions=abc: a whole number from 1 to 1000",
            "measure_seconds=0": "measure_seconds=0: a number of seconds from 0.001 to 60",
            "row_transfer=avx9": "row_transfer=avx9: no row transfer is called so",
        }
        for setting, error in cases.items():
            with self.subTest(setting):
                # The case's setting given last, which counts.
                self.browser.navigate(self.server.url + "index.html?measure=1&measure_repetitions=1&"
                                      "measure_seconds=0.001&" + setting)
                measured = self.browser.wait_for("window.vbebench.measure", TIMEOUT, "the measurement's end")
                self.assertEqual(measured, {"error": error})
                self.assertEqual(self.text_of("console"), "vbebench: not measured: " + error)

    def test_serve_web_sh_help_and_a_port_in_use(self):
        serve = os.path.join(options.source, "scripts", "serve-web.sh")
        helped = subprocess.run([serve, "--help"], capture_output=True, text=True)
        self.assertEqual((helped.returncode, helped.stderr), (0, ""))
        self.assertTrue(helped.stdout.startswith("usage: scripts/serve-web.sh "), helped.stdout)
        port = self.server.url.split(":")[2].rstrip("/")
        taken = subprocess.run([serve, "--no-build", "--port", port], capture_output=True, text=True, timeout=60)
        self.assertEqual((taken.returncode, taken.stdout), (69, ""))
        self.assertEqual(taken.stderr, f"serve-web.sh: port {port} is in use; choose another with --port N\n")


def main():
    global options
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--vbebench", required=True, help="the native program")
    parser.add_argument("--scene", required=True, help="the native vbebench-scene")
    parser.add_argument("--chromium", default="chromium", help="the browser's program (Debian's chromium)")
    options, rest = parser.parse_known_args()
    for name in ("source", "vbebench", "scene"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    page = os.path.join(options.source, "build", "web", "page", "index.html")
    if not os.path.isfile(page):
        print(f"skipped: the page is not built ({page} is missing); "
              "build it with: cmake --preset web && cmake --build --preset web")
        return SKIPPED
    program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
