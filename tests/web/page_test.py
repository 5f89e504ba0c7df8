#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in a real browser (headless chromium), checked against the native
program run with the same settings in a directory with a scene of its own.

  page_test.py --source DIR --vbebench EXE --scene EXE [--chromium NAME] [unittest arguments]

The page is the one that `cmake --build --preset web` writes into
DIR/build/web/page, served by DIR/scripts/serve-web.sh --no-build. When it
has not been built, the tests are skipped (exit code 77).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import indexed_png  # noqa: E402

SKIPPED = 77
CLOCK = "12:00:00.00,12:00:01.00"  # one second from the first reading to the second
TIMEOUT = 120.0  # seconds for a page to end its run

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

    def open(self, settings):
        self.browser.navigate(self.server.url + "index.html?" + query(settings))

    def state(self):
        return self.browser.evaluate("""(() => {
          const v = window.vbebench;
          return v && {state: v.state, exitCode: v.exitCode, console: v.console, record: v.record,
                       frames: v.frames};
        })()""")

    def text_of(self, element_id):
        return self.browser.evaluate(f"document.getElementById({json.dumps(element_id)}).textContent")

    def wait_for_end(self):
        self.browser.wait_for("window.vbebench && window.vbebench.state === 'ended'", TIMEOUT, "the run's end")
        return self.state()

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
