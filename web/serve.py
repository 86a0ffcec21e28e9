#!/usr/bin/python3
"""Serves the page folder on 127.0.0.1 only and prints its address.

Usage: serve.py FOLDER [PORT [HEADING]]   (PORT 0 or none: a free port; HEADING: a line printed
above the address once the server listens)
A port that cannot be had (taken, not allowed, not a port) is said in one line, status 2.
"""
import errno
import functools
import http.server
import signal
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream", ".mp3": "audio/mpeg"}

    def log_message(self, format, *args):
        pass  # the address is the one line a visitor needs


def cannot_serve(reason):
    print(f"serve: {reason}", file=sys.stderr, flush=True)
    sys.exit(2)


def main():
    folder = sys.argv[1]
    port_text = sys.argv[2] if len(sys.argv) > 2 else "0"
    heading = sys.argv[3] if len(sys.argv) > 3 else None
    if not port_text.isdigit() or int(port_text) > 65535:
        cannot_serve(f"the port must be a number from 0 to 65535, not '{port_text}'")
    port = int(port_text)
    handler = functools.partial(PageHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            cannot_serve(f"port {port} is taken by another program; give another one, or 0 for any free one")
        cannot_serve(f"cannot listen on port {port}: {error.strerror}")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    if heading:
        print(heading)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(130)
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
