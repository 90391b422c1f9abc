#!/usr/bin/python3
"""A small tutorial service that serves the sample book on 127.0.0.1.

Usage: tutorial_service.py [--port N] [--book FOLDER]

It listens on 127.0.0.1 (a free port unless --port is given), prints
"PORT <number>" once it listens, then one line "GET <path>" for every request,
and runs until its standard input closes or it is interrupted (Ctrl-C).

Point the app at it with
    TIDEWELL_TUTORIAL_SERVICE=http://127.0.0.1:<number> build/Tidewell.app/Tidewell

The book folder holds books.json (the books, their pages and their example
code folders), the pages' Markdown files and the code folders. Covers are
drawn here as PNG images and each book's code folder is served as a zip
archive made on the fly, so the folder holds only text.
"""
import argparse
import io
import json
import os
import signal
import struct
import sys
import threading
import urllib.parse
import zipfile
import zlib
import http.server

HERE = os.path.dirname(os.path.abspath(__file__))


def png(width, height, pixel):
    """A PNG image of width x height whose pixel (x, y) has the RGBA colour pixel(x, y)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows)))
            + chunk(b"IEND", b""))


def cover_png(red, green, blue):
    """A 300 x 180 cover: a coloured card with a lighter band across its middle."""
    def pixel(x, y):
        if 70 <= y < 110:
            return (min(255, red + 90), min(255, green + 90), min(255, blue + 90), 255)
        return (red, green, blue, 255)
    return png(300, 180, pixel)


def figure_png():
    """A small chart for the sample code: bars of rising height."""
    def pixel(x, y):
        bar = x // 20
        if x % 20 < 14 and 120 - y < (bar + 1) * 18:
            return (120, 194, 199, 255)
        return (255, 255, 255, 255)
    return png(120, 120, pixel)


class Library:
    """The sample book folder, read once at start."""

    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        with open(os.path.join(self.folder, "books.json"), encoding="utf-8") as f:
            self.books = json.load(f)
        self.archives = {book["id"]: self.zip_code(book) for book in self.books if book.get("code")}

    def zip_code(self, book):
        """The book's code folder as a zip archive whose top folder bears the last name of codePath."""
        source = os.path.join(self.folder, book["code"])
        top = book["codePath"].rsplit("/", 1)[-1]
        data = io.BytesIO()
        with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr(top + "/", "")
            for folder, folders, files in sorted(os.walk(source)):
                folders.sort()
                inside = os.path.relpath(folder, source)
                prefix = top + "/" if inside == "." else top + "/" + inside.replace(os.sep, "/") + "/"
                if inside != ".":
                    archive.writestr(prefix, "")
                for name in sorted(files):
                    archive.write(os.path.join(folder, name), prefix + name)
            if book.get("figure"):
                archive.writestr(top + "/" + book["figure"], figure_png())
        return data.getvalue()

    def book(self, book_id):
        return next((b for b in self.books if str(b["id"]) == book_id), None)

    def book_list(self, base):
        data = []
        for book in self.books:
            entry = {"bookId": book["id"], "bookName": book["name"], "bookDesc": book["desc"]}
            if book.get("cover"):
                entry["image"] = "%s/covers/%d.png" % (base, book["id"])
            data.append(entry)
        return {"ret": "0", "data": data}

    def book_pages(self, base, book):
        record = {"bookId": book["id"], "bookName": book["name"]}
        if book.get("code"):
            record["codePath"] = book["codePath"]
            record["codeUrl"] = "%s/code/%d/%s" % (base, book["id"], book["archive"])
        items = []
        for number, page in enumerate(book["pages"], start=1):
            item = {"itemId": book["id"] * 100 + number, "itemName": page["name"], "isDir": 1 if page.get("heading") else 0}
            if page.get("file"):
                item["itemUrl"] = "%s/pages/%s" % (base, urllib.parse.quote(page["file"]))
            items.append(item)
        return {"ret": "0", "book": record, "data": items}

    def page(self, name):
        path = os.path.realpath(os.path.join(self.folder, "pages", name))
        pages = os.path.join(self.folder, "pages") + os.sep
        if not path.startswith(pages) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def make_handler(library, port, log_lock):
    base = "http://127.0.0.1:%d" % port

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, format, *args):
            pass

        def reply(self, body, content_type, status=200):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def reply_json(self, value):
            self.reply(json.dumps(value, ensure_ascii=False).encode("utf-8"), "application/json; charset=utf-8")

        def not_found(self):
            self.reply(b"<html><body><h1>404 Not Found</h1></body></html>", "text/html", 404)

        def do_GET(self):
            with log_lock:
                print("GET " + self.path, flush=True)
            address = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(address.query)
            parts = [urllib.parse.unquote(p) for p in address.path.split("/")[1:]]
            if address.path in ("/", "/index.htm"):
                self.reply(b"<html><body><h1>Tidewell tutorial service</h1></body></html>", "text/html")
            elif address.path == "/book.htm" and query.get("method") == ["book"]:
                self.reply_json(library.book_list(base))
            elif address.path == "/book.htm" and query.get("method") == ["item"]:
                book = library.book(query.get("bookId", [""])[0])
                self.reply_json(library.book_pages(base, book) if book else {"ret": "1", "msg": "no such book"})
            elif len(parts) == 2 and parts[0] == "covers" and parts[1].endswith(".png"):
                book = library.book(parts[1][:-4])
                if book and book.get("cover"):
                    self.reply(cover_png(*book["cover"]), "image/png")
                else:
                    self.not_found()
            elif len(parts) == 3 and parts[0] == "code" and parts[1].isdigit() and int(parts[1]) in library.archives:
                self.reply(library.archives[int(parts[1])], "application/zip")
            elif len(parts) == 2 and parts[0] == "pages" and library.page(parts[1]) is not None:
                self.reply(library.page(parts[1]), "text/markdown; charset=utf-8")
            else:
                self.not_found()

    return Handler


def main():
    parser = argparse.ArgumentParser(description="The sample tutorial service on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: a free one)")
    parser.add_argument("--book", default=os.path.join(HERE, "sample"), help="the book folder")
    args = parser.parse_args()

    library = Library(args.book)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), None)
    server.RequestHandlerClass = make_handler(library, server.server_address[1], threading.Lock())
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    if sys.stdin.isatty():
        print("Start the app with TIDEWELL_TUTORIAL_SERVICE=http://127.0.0.1:%d ; Ctrl-C stops the service."
              % server.server_address[1], file=sys.stderr, flush=True)
    try:
        # Standard input closes when the program that started the service ends, however it ends.
        sys.stdin.read()
    except KeyboardInterrupt:
        pass
    os._exit(0)


if __name__ == "__main__":
    main()
