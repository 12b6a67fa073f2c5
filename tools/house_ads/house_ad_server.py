#!/usr/bin/env python3
"""A house ad server of our own, for trying the house ads and for the tests. Loopback only.

Speaks the five commands (POST <base>/<command>/?access_token=KEY with the device record as
JSON), the geolocation lookup (GET /geo) and serves the inventory's pictures and videos
(GET /media/<file>). It can be told to fail, at start (--fail MODE) or while running
(POST /_control with {"fail": MODE}); GET /_control/log lists what it was sent (the access
token left out).

Failure modes: none, stall (answers after --stall seconds), not-json, code500, code-text,
truncated (media cut short), oversized (media larger than any cap), redirect-http (media
redirected to a plain http address), media-404, geo-fail.
An https port (--https-port with --cert/--key) serves the same with that certificate; point the
game at it with an untrusted certificate to see the refusal.
"""
import argparse
import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit, parse_qs

HERE = os.path.dirname(os.path.abspath(__file__))
MODES = {"none", "stall", "not-json", "code500", "code-text", "truncated", "oversized",
         "redirect-http", "media-404", "geo-fail"}
COMMANDS = {"token", "ad-get", "ad-impression", "ad-count", "ad-click"}


class State:
    def __init__(self, args):
        self.args = args
        self.fail = args.fail
        self.log = []
        self.lock = threading.Lock()

    def record(self, entry):
        with self.lock:
            self.log.append(entry)


def inventory(base, count):
    titles = ["Pomko's Snow Slide", "Mirra's Cookie Bakery", "Bruno's Toy Train", "Lumi's Star Garden"]
    data = []
    for i in range(count):
        n = i % 4
        data.append({
            "id": i + 1,
            "ad_game_store_id": 100 + i,
            "icon": f"{base}/media/icon_{n}.png",
            "title": titles[n],
            "short": "A gentle game for little ones",
            "video_url": f"{base}/media/video_{n}.mp4",
            "website": "https://example.com/",
            "banner": f"{base}/media/banner_{n}.png",
            "install_url": f"https://play.google.com/store/apps/details?id=com.example.game{n}",
        })
    return data


def make_handler(state, scheme):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *a):
            if state.args.verbose:
                sys.stderr.write("house_ad_server: " + (fmt % a) + "\n")

        def send(self, status, body, ctype="application/json", length=None):
            if isinstance(body, str):
                body = body.encode()
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(body) if length is None else length))
            self.end_headers()
            self.wfile.write(body)

        def base(self):
            host = self.headers.get("Host", "127.0.0.1")
            return f"{scheme}://{host}"

        def stall_if_asked(self):
            if state.fail == "stall":
                time.sleep(state.args.stall)

        def do_GET(self):
            url = urlsplit(self.path)
            if url.path == "/_control/log":
                with state.lock:
                    return self.send(200, json.dumps(state.log))
            state.record({"method": "GET", "path": url.path})
            self.stall_if_asked()
            if url.path == "/geo":
                if state.fail == "geo-fail":
                    return self.send(200, json.dumps({"status": "fail", "message": "reserved range"}))
                return self.send(200, json.dumps({
                    "status": "success", "country": "Viet Nam", "countryCode": "VN", "region": "HN",
                    "regionName": "Ha Noi", "city": "Ha Noi", "zip": "", "lat": 21.0, "lon": 105.8,
                    "timezone": "Asia/Bangkok", "isp": "Local", "org": "Local", "as": "AS0", "query": "127.0.0.1"}))
            if url.path.startswith("/media/"):
                return self.media(os.path.basename(url.path))
            self.send(404, "{}")

        def media(self, name):
            path = os.path.join(state.args.media, name)
            if state.fail == "media-404" or not os.path.isfile(path):
                return self.send(404, "not here", "text/plain")
            if state.fail == "redirect-http":
                self.send_response(302)
                self.send_header("Location", "http://example.invalid/media/" + name)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(path, "rb") as f:
                body = f.read()
            ctype = "video/mp4" if name.endswith(".mp4") else "image/png"
            if state.fail == "oversized":
                # Announced honestly: a cap checked on the announced length refuses it at once.
                body = body + b"\0" * (60 * 1024 * 1024)
                self.send_response(200)
                self.send_header("Content-Type", ctype)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                try:
                    for i in range(0, len(body), 1 << 20):
                        self.wfile.write(body[i:i + (1 << 20)])
                except (BrokenPipeError, ConnectionResetError):
                    pass
                return
            if state.fail == "truncated":
                self.send(200, body[: len(body) // 2], ctype, length=len(body))
                self.close_connection = True
                return
            self.send(200, body, ctype)

        def do_POST(self):
            url = urlsplit(self.path)
            length = int(self.headers.get("Content-Length") or 0)
            raw = self.rfile.read(length) if length else b""
            if url.path == "/_control":
                req = json.loads(raw or b"{}")
                if req.get("fail") in MODES:
                    state.fail = req["fail"]
                if req.get("clear_log"):
                    with state.lock:
                        state.log.clear()
                return self.send(200, json.dumps({"fail": state.fail}))
            parts = [p for p in url.path.split("/") if p]
            cmd = parts[-1] if parts else ""
            key = parse_qs(url.query).get("access_token", [""])[0]
            try:
                record = json.loads(raw)
            except ValueError:
                record = None
            state.record({"method": "POST", "path": url.path, "cmd": cmd, "body": record,
                          "content_type": self.headers.get("Content-Type", ""), "key_ok": key == state.args.api_key})
            self.stall_if_asked()
            if cmd not in COMMANDS or not url.path.startswith(state.args.base_path + "/"):
                return self.send(404, json.dumps({"code": 404}))
            if key != state.args.api_key:
                return self.send(403, json.dumps({"code": 403, "message": "bad access token"}))
            if state.fail == "not-json":
                return self.send(200, "<html><body>Maintenance</body></html>", "text/html")
            if state.fail == "code500":
                return self.send(200, json.dumps({"code": 500, "message": "server error"}))
            if state.fail == "code-text":
                return self.send(200, json.dumps({"code": "200"}))
            if cmd == "ad-get":
                return self.send(200, json.dumps({"code": 200, "ad_count": state.args.ad_count,
                                                  "data": inventory(self.base(), state.args.ads)}))
            self.send(200, json.dumps({"code": 200}))

    return Handler


class QuietServer(ThreadingHTTPServer):
    # A client that gives up (a refused body, a time-out) is expected here, not an error.
    def handle_error(self, request, client_address):
        pass


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=8765, help="plain http port on 127.0.0.1 (0: any free one)")
    p.add_argument("--https-port", type=int, default=-1, help="https port too (0: any free one)")
    p.add_argument("--cert", help="certificate (PEM) of the https port")
    p.add_argument("--key", help="its private key (PEM)")
    p.add_argument("--port-file", help="write '<http port> <https port>' here once listening")
    p.add_argument("--api-key", default="local-test-key")
    p.add_argument("--base-path", default="/api/v1")
    p.add_argument("--media", default=os.path.join(HERE, "media"))
    p.add_argument("--ads", type=int, default=2, help="inventory entries")
    p.add_argument("--ad-count", type=int, default=5)
    p.add_argument("--fail", default="none", choices=sorted(MODES))
    p.add_argument("--stall", type=float, default=20.0, help="seconds a stalled answer waits")
    p.add_argument("--lifetime", type=float, default=3600.0, help="the server stops by itself after this many seconds")
    p.add_argument("--exit-with-parent", action="store_true", help="stop when the process that started us is gone (tests)")
    p.add_argument("--verbose", action="store_true")
    args = p.parse_args()

    state = State(args)
    servers = [QuietServer(("127.0.0.1", args.port), make_handler(state, "http"))]
    https_port = 0
    if args.https_port >= 0:
        tls = QuietServer(("127.0.0.1", args.https_port), make_handler(state, "https"))
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.cert, args.key)
        tls.socket = ctx.wrap_socket(tls.socket, server_side=True)
        https_port = tls.server_address[1]
        servers.append(tls)
    for s in servers:
        s.daemon_threads = True
        threading.Thread(target=s.serve_forever, daemon=True).start()
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(f"{servers[0].server_address[1]} {https_port}\n")
        os.replace(tmp, args.port_file)
    print(f"house ad server on http://127.0.0.1:{servers[0].server_address[1]}"
          + (f" and https://127.0.0.1:{https_port}" if https_port else ""), flush=True)
    parent = os.getppid()
    deadline = time.monotonic() + args.lifetime
    try:
        while time.monotonic() < deadline:
            time.sleep(0.2)
            if args.exit_with_parent and os.getppid() != parent:
                break
    except KeyboardInterrupt:
        pass
    for s in servers:
        s.shutdown()


if __name__ == "__main__":
    main()
