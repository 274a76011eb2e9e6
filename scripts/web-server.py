#!/usr/bin/env python3
"""Serves the built web game: web-server.py SITE_DIR [--bind ADDR] [--port N].

Files go out with their gzip twin (FILE.gz, made by build-web.sh) to browsers
that accept gzip, with the right types for WebAssembly, the content package and
the web app manifest, and uncached, so a reload after a new build gets the new
one. Port 0 picks a free port. The first line printed is "serving SITE_DIR on
http://ADDR:PORT/". It listens on 127.0.0.1 unless another address is given;
with 0.0.0.0 (every address of this machine, so phones on the same network get
in) the next lines name the addresses a phone can open. It serves nothing
outside SITE_DIR. A port already in use is one line naming it and --port.

Every path is resolved, symbolic links included, before anything is opened: what
leads outside SITE_DIR is not found (404), and so is a folder without an
index.html (folders are never listed); a path holding a NUL byte is a bad
request (400). A burst of connections waits in a queue of REQUEST_QUEUE, and a
connection that sends nothing for --idle-timeout seconds (20) is closed, so
idle clients cannot hold the server's threads.
"""
import argparse
import errno
import functools
import http.server
import os
import socket
import subprocess
import sys
import urllib.parse
from http import HTTPStatus

REQUEST_QUEUE = 1024


class SiteServer(http.server.ThreadingHTTPServer):
    request_queue_size = REQUEST_QUEUE  # the listen backlog (the kernel may cap it)

TYPES = {
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


def phone_addresses(port):
    """The IPv4 addresses of this machine that another device can reach (the
    server listens on IPv4), as URLs: hostname -I's, else the one the default
    route goes out of."""
    found = []
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
        found = [a for a in out.split() if ":" not in a and not a.startswith("127.")]
    except (OSError, subprocess.SubprocessError):
        pass
    if not found:
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                s.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the route
                found = [s.getsockname()[0]]
        except OSError:
            pass
    return [f"http://{a}:{port}/" for a in found]


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    timeout = 20  # seconds a connection may stay silent; --idle-timeout sets it

    def send_head(self):
        url_path = urllib.parse.urlsplit(self.path).path
        if "\0" in urllib.parse.unquote(url_path):
            self.send_error(HTTPStatus.BAD_REQUEST, "NUL byte in the path")
            return None
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not url_path.endswith("/"):
                return super().send_head()  # redirects to the address with its slash
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        if "gzip" in self.headers.get("Accept-Encoding", "") and self.in_site(packed):
            return self.send_file(packed, self.type_of(path), "gzip")
        if self.in_site(path):
            return self.send_file(path, self.type_of(path), None)
        self.send_error(HTTPStatus.NOT_FOUND, "File not found")
        return None

    def in_site(self, path):
        """Whether path is a regular file whose real place lies inside the site."""
        real = os.path.realpath(path)
        root = os.path.realpath(self.directory)
        return os.path.commonpath([real, root]) == root and os.path.isfile(real)

    def send_file(self, path, content_type, encoding):
        try:
            f = open(path, "rb")
        except OSError:
            self.send_error(HTTPStatus.NOT_FOUND, "File not found")
            return None
        self.send_response(HTTPStatus.OK)
        self.send_header("Content-Type", content_type)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def list_directory(self, path):
        self.send_error(HTTPStatus.NOT_FOUND, "File not found")
        return None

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
    parser.add_argument("--idle-timeout", type=float, default=SiteHandler.timeout,
                        help="seconds a silent connection stays open (default 20)")
    args = parser.parse_args()
    SiteHandler.timeout = args.idle_timeout
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"web-server.py: no index.html in '{args.site}': build the game first (scripts/build-web.sh)")
    handler = functools.partial(SiteHandler, directory=args.site)
    try:
        server = SiteServer((args.bind, args.port), handler)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            sys.exit(f"web-server.py: port {args.port} on {args.bind} is already in use: "
                     f"choose another with --port N (0 picks a free one)")
        sys.exit(f"web-server.py: cannot listen on {args.bind} port {args.port}: {e.strerror}")
    host, port = server.server_address[:2]
    print(f"serving {args.site} on http://{host}:{port}/", flush=True)
    if host == "0.0.0.0":
        addresses = phone_addresses(port)
        for url in addresses:
            print(f"  a phone on this network opens {url}", flush=True)
        if not addresses:
            print("  (no network address found: is this machine on a network?)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
