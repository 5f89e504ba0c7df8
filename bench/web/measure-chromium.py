#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's speed measurement in headless Debian chromium, from the shell.

Serves a web build's page/ folder on 127.0.0.1 (cross-origin isolated, as
scripts/serve-web.sh serves it), opens measure.html?measure=1 once per run and
row transfer in a fresh tab of one headless chromium, driven over the DevTools
protocol, and prints each run's figures (window.vbebench.measure) and, per row
transfer, the median ratio of the frame loop to the memory.copy bound.

  bench/web/measure-chromium.py [--build DIR] [--variant NAME]... [--runs N]
                                [--repetitions N] [--seconds S] [--page PAGE]

DIR is a web build (default build/web-measure); NAME a row transfer (default:
portable and wasm); N runs of each (default 3); the measurement's own
repetitions and seconds per repetition (default 21 and 0.1, as vbebench-peers
is run for the performance note); PAGE the page opened (default measure.html;
index.html, the program's page, measures the same with ?measure=1).
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

import websocket  # Debian: python3-websocket


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, *args):
        pass


def processor_line():
    """As vbebench-peers gives it: model name (family F, model M), N logical processors."""
    fields, processors = {}, 0
    with open('/proc/cpuinfo') as cpuinfo:
        for line in cpuinfo:
            key, _, value = line.partition(':')
            key = key.strip()
            if key == 'processor':
                processors += 1
            elif processors == 1 and key in ('model name', 'cpu family', 'model'):
                fields[key] = value.strip()
    return (f'{fields.get("model name", "unknown processor")} (family {fields.get("cpu family", "")}, '
            f'model {fields.get("model", "")}), {processors} logical processors')


def devtools_port(profile, browser, deadline):
    path = os.path.join(profile, 'DevToolsActivePort')
    while time.monotonic() < deadline:
        if browser.poll() is not None:
            raise RuntimeError(f'chromium ended with status {browser.returncode}')
        try:
            with open(path) as f:
                return int(f.readline())
        except (OSError, ValueError):
            time.sleep(0.1)
    raise RuntimeError('chromium did not open its DevTools port')


def measure_once(port, url, timeout):
    """Opens url in a new tab and waits for window.vbebench.measure."""
    # Quoted: DevTools reads the new tab's address from the whole query, which
    # it would otherwise cut at the page's own first '&'.
    address = urllib.parse.quote(url, safe=':/')
    request = urllib.request.Request(f'http://127.0.0.1:{port}/json/new?{address}', method='PUT')
    with urllib.request.urlopen(request, timeout=30) as response:
        tab = json.load(response)
    ws = websocket.create_connection(tab['webSocketDebuggerUrl'], timeout=30)
    try:
        deadline = time.monotonic() + timeout
        ident = 0
        while time.monotonic() < deadline:
            ident += 1
            ws.send(json.dumps({'id': ident, 'method': 'Runtime.evaluate', 'params': {
                'expression': 'JSON.stringify((window.vbebench || {}).measure || null)',
                'returnByValue': True}}))
            while True:
                reply = json.loads(ws.recv())
                if reply.get('id') == ident:
                    break
            value = reply.get('result', {}).get('result', {}).get('value')
            if value and value != 'null':
                return json.loads(value)
            time.sleep(0.5)
        raise RuntimeError(f'no measurement from {url} within {timeout} s')
    finally:
        ws.close()
        urllib.request.urlopen(f'http://127.0.0.1:{port}/json/close/{tab["id"]}', timeout=30).close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build', default='build/web-measure')
    parser.add_argument('--variant', action='append')
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--repetitions', type=int, default=21)
    parser.add_argument('--seconds', type=float, default=0.1)
    parser.add_argument('--page', default='measure.html')
    args = parser.parse_args()
    variants = args.variant or ['portable', 'wasm']
    page = os.path.join(args.build, 'page')
    if not os.path.isfile(os.path.join(page, 'vbebench-measure.js')):
        sys.exit(f'measure-chromium: {page}/vbebench-measure.js is missing: build the web build first')

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                             functools.partial(IsolatedHandler, directory=page))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix='vbebench-chromium-')
    browser = subprocess.Popen(
        ['chromium', '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
         '--remote-debugging-port=0', f'--user-data-dir={profile}', 'about:blank'],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    status = 0
    try:
        port = devtools_port(profile, browser, time.monotonic() + 60)
        version = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/version', timeout=30))
        print(f'processor: {processor_line()}; load average {os.getloadavg()[0]:.2f}')
        print(f'browser: {version.get("Browser")}; {args.runs} runs of {args.repetitions} repetitions '
              f'of {args.seconds} s each')
        ratios = {v: [] for v in variants}
        for run in range(args.runs):
            for variant in variants:
                query = (f'measure=1&row_transfer={variant}&measure_repetitions={args.repetitions}'
                         f'&measure_seconds={args.seconds}')
                url = f'http://127.0.0.1:{server.server_address[1]}/{args.page}?{query}'
                result = measure_once(port, url, 300 + 4 * args.repetitions * args.seconds)
                if 'error' in result:
                    print(f'{variant}: {result["error"]}')
                    status = 1
                    continue
                if variant != 'auto' and result.get('variant') != variant:
                    print(f'{variant}: the page measured {result.get("variant")} instead')
                    status = 1
                    continue
                ratios[variant].append(result['ratio'])
                print(f'run {run + 1} {variant}: frame loop {result["frameLoopUs"]:.2f} us '
                      f'({result["frameLoopFps"]:.0f} frames/s), memory.copy bound {result["boundUs"]:.2f} us '
                      f'({result["boundFps"]:.0f} frames/s), {result["ratio"]:.2f} x the bound, '
                      f'picture {result["picture"]}; parts: blocks {result["blocksUs"]:.2f} us, '
                      f'sprites {result["spritesUs"]:.2f} us, flip {result["flipUs"]:.2f} us '
                      f'(its bank selects {result.get("banksUs", 0):.2f} us; the bound copies the page in '
                      f'{result.get("boundPageUs", 0):.2f} us), keyboard poll {result.get("pollUs", 0):.2f} us')
                if result['picture'] != 'identical':
                    status = 1
        for variant, values in ratios.items():
            if values:
                print(f'{variant}: median {statistics.median(values):.2f} x the memory.copy bound '
                      f'(runs: {" ".join(f"{v:.2f}" for v in values)})')
        print(f'load average after: {os.getloadavg()[0]:.2f}')
    finally:
        browser.send_signal(signal.SIGTERM)
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return status


if __name__ == '__main__':
    sys.exit(main())
