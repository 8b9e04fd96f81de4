#!/usr/bin/env python3
"""The update server of the updater tests: serves the files of a folder over HTTP and, with a
certificate, over HTTPS, both on free ports of 127.0.0.1, and prints "PORTS <http> <https>"
(0 for none) once it listens. Every request is logged, one line each, to the --log file.

Paths with a meaning of their own (the rest of the path names a file of the folder):
  /_short/F      announces F's length, sends half of it and closes
  /_cut/F        sends F in chunks and closes before the last one
  /_slow/F       sends F in pieces of 8 KiB, 20 ms apart
  /_huge/F       sends F and then zeros up to 256 MiB, chunked without a length; logs
                 "SENT <bytes>" when it ends
  /_long/F       the same with the 256 MiB announced as its length
  /_status/N     answers status N
  /_redirect/S/F redirects to scheme S ("http" or "https") of this server, path F
  /_garbage      answers no HTTP at all
A request in absolute form ("GET http://host/F") is served as a proxy would, from the path.
"""

import argparse
import base64
import http.server
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse

ARGS = None
PORTS = {"http": 0, "https": 0}
LOG_LOCK = threading.Lock()


def log(line):
    if ARGS.log:
        with LOG_LOCK, open(ARGS.log, "a", encoding="utf-8") as f:
            f.write(line + "\n")


def basic(user, password):
    return "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=None):
        self.send_response(status)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def handle_any(self):
        path = self.path
        proxied = path.startswith("http://") or path.startswith("https://")
        if proxied:
            path = urllib.parse.urlsplit(path).path or "/"
        log(" ".join([
            self.command, self.path, "scheme=" + self.server.scheme,
            "agent=" + self.headers.get("User-Agent", ""),
            "cache=" + self.headers.get("Cache-Control", ""),
            "auth=" + self.headers.get("Authorization", ""),
            "proxyauth=" + self.headers.get("Proxy-Authorization", ""),
        ]))
        if proxied and ARGS.proxy_password is not None:
            if self.headers.get("Proxy-Authorization") != basic("", ARGS.proxy_password):
                return self.answer(407, b"proxy login", {"Proxy-Authenticate": 'Basic realm="gateway"'})
        if ARGS.user is not None:
            if self.headers.get("Authorization") != basic(ARGS.user, ARGS.password):
                return self.answer(401, b"login", {"WWW-Authenticate": 'Basic realm="updates"'})

        parts = urllib.parse.unquote(path).lstrip("/").split("/")
        mode = parts[0] if parts and parts[0].startswith("_") else ""
        if mode == "_status":
            return self.answer(int(parts[1]), b"status body")
        if mode == "_garbage":
            self.wfile.write(b"this is no answer\r\n\r\n")
            self.close_connection = True
            return
        if mode == "_redirect":
            scheme = parts[1]
            target = f"{scheme}://127.0.0.1:{PORTS[scheme]}/" + "/".join(parts[2:])
            return self.answer(302, b"", {"Location": target})
        rel = "/".join(parts[1:] if mode else parts)
        full = os.path.realpath(os.path.join(ARGS.root, rel))
        if not full.startswith(os.path.realpath(ARGS.root) + os.sep) or not os.path.isfile(full):
            return self.answer(404, b"not found")
        with open(full, "rb") as f:
            data = f.read()
        if self.command == "HEAD" or mode == "":
            return self.answer(200, data)
        if mode == "_short":
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if mode == "_cut":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            half = data[: len(data) // 2]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(half), half))
            self.wfile.flush()
            self.close_connection = True
            return
        if mode == "_slow":
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                for i in range(0, len(data), 8192):
                    self.wfile.write(data[i : i + 8192])
                    self.wfile.flush()
                    time.sleep(0.02)
            except OSError:
                pass  # the client went away
            self.close_connection = True
            return
        if mode in ("_huge", "_long"):
            total = 256 << 20
            self.send_response(200)
            if mode == "_long":
                self.send_header("Content-Length", str(total))
            else:
                self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            sent = 0
            block = data + bytes((1 << 20) - len(data))
            try:
                while sent < total:
                    piece = block[: min(len(block), total - sent)]
                    if mode == "_huge":
                        self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                    else:
                        self.wfile.write(piece)
                    sent += len(piece)
                    block = bytes(1 << 20)
                if mode == "_huge":
                    self.wfile.write(b"0\r\n\r\n")
                self.wfile.flush()
            except OSError:
                pass  # the client went away
            log(f"SENT {sent}")
            self.close_connection = True
            return
        return self.answer(404, b"unknown mode")

    do_GET = handle_any
    do_HEAD = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, scheme, context=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.scheme = scheme
        if context:
            self.socket = context.wrap_socket(self.socket, server_side=True)

    def handle_error(self, request, client_address):
        pass  # failed handshakes and dropped clients are what some tests make


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password", default="")
    p.add_argument("--proxy-password")
    p.add_argument("--log")
    ARGS = p.parse_args()

    servers = [Server("http")]
    PORTS["http"] = servers[0].server_address[1]
    if ARGS.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(ARGS.cert, ARGS.key)
        servers.append(Server("https", context))
        PORTS["https"] = servers[1].server_address[1]
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print(f"PORTS {PORTS['http']} {PORTS['https']}", flush=True)
    # Ends with its standard input (the test closes it) or when it is terminated.
    try:
        sys.stdin.read()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
