#!/usr/bin/python3
"""A small web server on 127.0.0.1 for the update check's tests.

usage: page_server.py FOLDER [--tls CERT KEY]

Prints "PORT <number>" once it listens. Every request line is appended to
FOLDER/requests.log. A proxy receives absolute addresses
("GET http://host/path"); they are served by their path like any other.

  /pages/NAME    the file FOLDER/NAME
  /missing       404 Not Found
  /moved/NAME    302 to /pages/NAME
  /loop          302 to /loop, for ever
  /silent        never answers
  /large         a page of 2 MiB
"""
import http.server
import os
import ssl
import sys
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(self.server.folder, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        path = urllib.parse.urlsplit(self.path).path
        if path.startswith("/pages/"):
            name = os.path.basename(path)
            try:
                with open(os.path.join(self.server.folder, name), "rb") as f:
                    self.answer(200, f.read())
            except OSError:
                self.answer(404, b"<html>no such page</html>")
        elif path.startswith("/moved/"):
            self.answer(302, headers=[("Location", "/pages/" + os.path.basename(path))])
        elif path == "/loop":
            self.answer(302, headers=[("Location", "/loop")])
        elif path == "/silent":
            time.sleep(3600)
        elif path == "/large":
            self.answer(200, b"<html>" + b" " * (2 * 1024 * 1024) + b"</html>")
        else:
            self.answer(404, b"<html>Not Found</html>")


def main():
    folder = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.folder = folder
    if len(sys.argv) == 5 and sys.argv[2] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
