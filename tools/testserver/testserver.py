#!/usr/bin/python3
"""A small HTTP server for tests, bound to 127.0.0.1 on a free port.

Usage: testserver.py [--root FOLDER] [--routes ROUTES.json]

It prints "PORT <number>" once it listens, then one line "GET <path>" for every
request it answers, so a test can count fetches. It serves the files of FOLDER
and, ahead of them, the chosen replies of ROUTES.json: an object whose keys are
request paths with their query ("/book.htm?method=book") and whose values are
objects with any of
    "status"        HTTP status (default 200)
    "body"          reply text (UTF-8)
    "body_file"     a file whose bytes are the reply (relative to the routes file)
    "content_type"  default "application/octet-stream"
    "delay"         seconds to wait before replying
    "headers"       further headers, an object of name to value
The server stops when its standard input closes (the test ended) or on SIGTERM.
"""
import argparse
import http.server
import json
import os
import signal
import sys
import threading
import time


def load_routes(path):
    if not path:
        return {}
    with open(path, encoding="utf-8") as f:
        routes = json.load(f)
    base = os.path.dirname(os.path.abspath(path))
    for route in routes.values():
        if "body_file" in route:
            with open(os.path.join(base, route["body_file"]), "rb") as f:
                route["body_bytes"] = f.read()
        else:
            route["body_bytes"] = route.get("body", "").encode("utf-8")
    return routes


def make_handler(root, routes, log_lock):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def log_message(self, format, *args):
            pass

        def do_GET(self):
            with log_lock:
                print("GET " + self.path, flush=True)
            route = routes.get(self.path)
            if route is None:
                return super().do_GET()
            if route.get("delay"):
                time.sleep(float(route["delay"]))
            body = route["body_bytes"]
            self.send_response(int(route.get("status", 200)))
            self.send_header("Content-Type", route.get("content_type", "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            for name, value in route.get("headers", {}).items():
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.getcwd())
    parser.add_argument("--routes")
    args = parser.parse_args()

    handler = make_handler(os.path.abspath(args.root), load_routes(args.routes), threading.Lock())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    # Standard input closes when the test process ends, however it ends.
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
