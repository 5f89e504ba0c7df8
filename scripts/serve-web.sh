#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the page (the web preset) and serves build/web/page/ on 127.0.0.1,
# cross-origin isolated (the program runs on a worker with shared memory).
#   scripts/serve-web.sh [--port N] [--no-build]
# Prints "serving http://127.0.0.1:PORT/" when it listens; stops on SIGTERM
# or SIGINT. The build's output goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8640
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || { echo "serve-web.sh: --port needs a number" >&2; exit 64; }; port="$2"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --no-build) build=0; shift ;;
    *) echo "usage: scripts/serve-web.sh [--port N] [--no-build]" >&2; exit 64 ;;
  esac
done
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
  { echo "serve-web.sh: --port: not a port number: $port" >&2; exit 64; }

if [ "$build" = 1 ]; then
  scripts/deps.sh web >&2
  cmake --preset web >&2
  cmake --build --preset web >&2
fi
[ -f build/web/page/index.html ] || { echo "serve-web.sh: no page in build/web/page/ (build it first)" >&2; exit 1; }

exec /usr/bin/python3 - "$port" build/web/page <<'PYTHON'
import functools, http.server, signal, sys

port, root = int(sys.argv[1]), sys.argv[2]

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm", ".html": "text/html"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass

def stop(signum, frame):
    raise SystemExit(0)

signal.signal(signal.SIGTERM, stop)
signal.signal(signal.SIGINT, stop)
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=root))
print(f"serving http://127.0.0.1:{port}/", flush=True)
try:
    server.serve_forever()
finally:
    server.server_close()
PYTHON
