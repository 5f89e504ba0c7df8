#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the page (the web preset) and serves build/web/page/ on 127.0.0.1,
# cross-origin isolated (the program runs on a worker with shared memory), or
# writes the page's folder for any static web server.
#   scripts/serve-web.sh [--port N] [--no-build] [--site DIR]
# Prints "serving http://127.0.0.1:PORT/" when it listens; stops on SIGTERM
# or SIGINT. The build's output goes to standard error. Exit codes: 64 for
# arguments it does not take, 69 when the port is in use, 1 when there is no
# page to serve.
set -euo pipefail
called_from=$PWD
cd "$(dirname "$0")/.."

usage="usage: scripts/serve-web.sh [--port N] [--no-build] [--site DIR]

Builds the page (cmake --preset web) and serves build/web/page/ on
http://127.0.0.1:PORT/ (port 8640 by default) with the COOP and COEP headers
that make it cross-origin isolated.

  --port N     serve on port N
  --no-build   serve the page as last built
  --site DIR   write the page's folder into DIR (cmake --install of the web
               build) and serve nothing: DIR can be copied to any static web
               server as it is (the page's service worker makes it isolated)
  --help       show this text"

port=8640
build=1
site=
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) echo "$usage"; exit 0 ;;
    --port) [ $# -ge 2 ] || { echo "serve-web.sh: --port needs a number" >&2; exit 64; }; port="$2"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --site) [ $# -ge 2 ] || { echo "serve-web.sh: --site needs a directory" >&2; exit 64; }; site="$2"; shift 2 ;;
    --site=*) site="${1#--site=}"; shift ;;
    --no-build) build=0; shift ;;
    *) echo "serve-web.sh: unknown argument: $1 (see scripts/serve-web.sh --help)" >&2; exit 64 ;;
  esac
done
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
  { echo "serve-web.sh: --port: not a port number: $port" >&2; exit 64; }
# A relative --site is taken from where the script was called.
[ -z "$site" ] || site=$(cd "$called_from" && realpath -m -- "$site")

if [ "$build" = 1 ]; then
  scripts/deps.sh web >&2
  cmake --preset web >&2
  cmake --build --preset web >&2
fi
[ -f build/web/page/index.html ] || { echo "serve-web.sh: no page in build/web/page/ (build it first)" >&2; exit 1; }

if [ -n "$site" ]; then
  cmake --install build/web --prefix "$site" >&2
  echo "wrote the page's folder to $site: copy it to any web server"
  exit 0
fi

exec /usr/bin/python3 - "$port" build/web/page <<'PYTHON'
import errno, functools, http.server, signal, sys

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
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=root))
except OSError as error:
    if error.errno == errno.EADDRINUSE:
        print(f"serve-web.sh: port {port} is in use; choose another with --port N", file=sys.stderr)
        sys.exit(69)
    print(f"serve-web.sh: cannot listen on 127.0.0.1:{port}: {error.strerror}", file=sys.stderr)
    sys.exit(69)
print(f"serving http://127.0.0.1:{port}/", flush=True)
try:
    server.serve_forever()
finally:
    server.server_close()
PYTHON
