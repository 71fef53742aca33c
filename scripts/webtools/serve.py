#!/usr/bin/env python3
"""Serves the web build's static folder on 127.0.0.1, as a phone's browser would get it from a
host: gzip'd copies (file.gz beside file) with Content-Encoding where the browser accepts gzip,
the build's versioned files (addresses with ?v=) cached for good, everything else revalidated.

    serve.py --dir build-web/site [--port 8080]

--port 0 takes any free port. Prints "Serving http://127.0.0.1:PORT/" once it listens, then one
line per request with --log. Only files inside the folder are served.
"""
import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    verbose = False
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        if self.verbose:
            sys.stderr.write("serve: " + (format % args) + "\n")

    def resolve(self, url_path):
        path = urllib.parse.unquote(url_path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        root = os.path.realpath(self.root)
        if full != root and not full.startswith(root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def send_file(self, with_body):
        url = urllib.parse.urlsplit(self.path)
        full = self.resolve(url.path)
        if full is None:
            self.send_error(404, "Not found")
            return
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        send = full + ".gz" if accepts_gzip and os.path.isfile(full + ".gz") else full
        stat = os.stat(send)
        last_modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        versioned = "v=" in url.query
        if not versioned and self.headers.get("If-Modified-Since") == last_modified:
            self.send_response(304)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", last_modified)
        self.send_header("Vary", "Accept-Encoding")
        if send != full:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned else "no-cache")
        self.end_headers()
        if with_body:
            with open(send, "rb") as f:
                self.wfile.write(f.read())

    def do_GET(self):
        self.send_file(True)

    def do_HEAD(self):
        self.send_file(False)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that goes away mid-download (a closed tab, a reload) is no server fault.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--log", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit("serve: %s has no index.html: run scripts/web --build-only first" % args.dir)
    Handler.root = os.path.abspath(args.dir)
    Handler.verbose = args.log
    server = Server(("127.0.0.1", args.port), Handler)
    print("Serving http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
