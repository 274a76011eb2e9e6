#!/usr/bin/env python3
"""Serves the built web game: web-server.py SITE_DIR [--bind ADDR] [--port N].

Files go out with their gzip twin (FILE.gz, made by build-web.sh) to browsers
that accept gzip, with the right types for WebAssembly and the content package,
and uncached, so a reload after a new build gets the new one. Port 0 picks a
free port. The first line printed is "serving SITE_DIR on http://ADDR:PORT/".
It listens on 127.0.0.1 unless another address is given (0.0.0.0 lets phones on
the same network in); it serves nothing outside SITE_DIR.
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        if not (accepts_gzip and os.path.isfile(packed)):
            return super().send_head()
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.type_of(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def type_of(self, path):
        return TYPES.get(os.path.splitext(path)[1], self.guess_type(path))

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1]) or super().guess_type(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("RUNNER_WEB_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves the built web game.")
    parser.add_argument("site", help="the folder build-web.sh filled (build/web/site)")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"web-server.py: no index.html in '{args.site}': build the game first (scripts/build-web.sh)")
    handler = functools.partial(SiteHandler, directory=args.site)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    host, port = server.server_address[:2]
    print(f"serving {args.site} on http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
