#!/usr/bin/env python3
"""A small stand-in for the school portal, for tests and for trying the editor here.

It listens on this machine only and speaks the calls the editor makes: sign-in, the
session check, registration, the password reset, the learner's school and teacher, the
upload into the cloud box, the cloud file list, a cloud file's download and removal, and
the assignment sent to a teacher.
Every answer is a JSON object with "ok", "result" and "description".

    python3 portal.py [--port N] [--users FILE]

It prints "PORT <n>" once it listens (port 0 picks a free one). Tests drive it through
three extra paths:
    POST /_test/setup     JSON {"users": {...}, "overrides": {...}, "tokens": {...},
                          "files": {e-mail: {name: text}}} merged into the state
    GET  /_test/requests  the calls received so far, in order (fields and file parts)
    POST /_test/reset     forget calls, tokens, files and overrides

An override replaces the answer of one path: {"status": 200, "body": "<raw text>"} or
{"silent": seconds} (no answer for that long, then the connection closes).
"""

import argparse
import email.parser
import email.policy
import json
import secrets
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

API = "/api/v1/user/"
NO_INSTITUTION = "Kullanıcının kayıtlı olduğu bir kurum bulunamadı."


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.users = {}      # e-mail -> {"password", "fullname", "institution_id", "teacher_id"}
        self.reset()

    def reset(self):
        self.tokens = {}     # token -> e-mail
        self.files = {}      # e-mail -> [file name, ...]
        self.contents = {}   # (e-mail, file name) -> the uploaded bytes
        self.requests = []
        self.overrides = {}


STATE = State()


def parse_multipart(content_type, body):
    """The parts of a multipart body in their order: name, file name, type, text."""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    parts = []
    for part in message.iter_parts():
        payload = part.get_payload(decode=True) or b""
        parts.append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "content_type": part.get_content_type() if part.get("content-type") else None,
            "content": payload.decode("utf-8", errors="replace"),
        })
    return parts


class Handler(BaseHTTPRequestHandler):
    server_version = "KelvaPortal/1"

    def log_message(self, *args):  # quiet: tokens and passwords are in the calls
        pass

    def answer(self, payload, status=200):
        body = payload if isinstance(payload, bytes) else json.dumps(payload).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def refuse(self, description, status=200):
        self.answer({"ok": False, "result": None, "description": description}, status)

    def accept(self, result):
        self.answer({"ok": True, "result": result, "description": ""})

    def session_user(self):
        header = self.headers.get("Authorization", "")
        if not header.startswith("Bearer "):
            return None
        return STATE.tokens.get(header[len("Bearer "):])

    def do_GET(self):
        if self.path == "/_test/requests":
            with STATE.lock:
                self.answer(STATE.requests)
            return
        self.refuse("Bulunamadı.", 404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        path = urllib.parse.urlsplit(self.path).path
        if path.startswith("/_test/"):
            return self.control(path, body)

        content_type = self.headers.get("Content-Type", "")
        record = {"path": path, "authorization": self.headers.get("Authorization"),
                  "content_type": content_type.split(";")[0], "fields": [], "files": []}
        if content_type.startswith("multipart/form-data"):
            for part in parse_multipart(content_type, body):
                if part["filename"] is None:
                    record["fields"].append([part["name"], part["content"]])
                else:
                    record["files"].append(part)
        else:
            record["fields"] = urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True)
        with STATE.lock:
            STATE.requests.append(record)
            override = STATE.overrides.get(path)
        if override is not None:
            if "silent" in override:
                time.sleep(float(override["silent"]))
                self.close_connection = True
                return
            return self.answer(override.get("body", "").encode("utf-8"), override.get("status", 200))

        fields = dict(record["fields"])
        files = {f["name"]: f for f in record["files"]}
        with STATE.lock:
            handler = ROUTES.get(path)
            for prefix, named in NAMED_ROUTES.items():
                if handler is None and path.startswith(prefix):
                    fields["name"] = urllib.parse.unquote_plus(path[len(prefix):])
                    handler = named
            if handler is None:
                return self.refuse("Bulunamadı.", 404)
            return handler(self, fields, files)

    def control(self, path, body):
        with STATE.lock:
            if path == "/_test/reset":
                STATE.reset()
            elif path == "/_test/setup":
                setup = json.loads(body or b"{}")
                STATE.users.update(setup.get("users", {}))
                STATE.overrides.update(setup.get("overrides", {}))
                STATE.tokens.update(setup.get("tokens", {}))
                for mail, stored in setup.get("files", {}).items():
                    for name, text in stored.items():
                        STATE.files.setdefault(mail, []).append(name)
                        STATE.contents[(mail, name)] = text.encode("utf-8")
            else:
                return self.refuse("Bulunamadı.", 404)
        self.accept({})

    # --- the portal's calls ---

    def login(self, fields, files):
        user = STATE.users.get(fields.get("email"))
        if fields.get("group") != "student":
            return self.refuse("Geçersiz kullanıcı grubu.")
        if user is None or user["password"] != fields.get("password"):
            return self.refuse("E-posta adresi veya şifre hatalı.")
        token = secrets.token_hex(16)
        STATE.tokens[token] = fields["email"]
        self.accept({"token": token, "user_fullname": user.get("fullname", "")})

    def info(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.")
        self.accept({"user_fullname": STATE.users[mail].get("fullname", ""), "email": mail})

    def signup(self, fields, files):
        mail = fields.get("email", "")
        if not mail or not fields.get("password") or not fields.get("user_fullname"):
            return self.refuse("Eksik bilgi.")
        if mail in STATE.users:
            return self.refuse("Bu e-posta adresiyle kayıtlı bir kullanıcı var.")
        STATE.users[mail] = {"password": fields["password"], "fullname": fields["user_fullname"],
                             "institution_id": None, "teacher_id": None}
        self.accept({"message": "Hesabınız oluşturuldu."})

    def resetpassword(self, fields, files):
        if fields.get("email") not in STATE.users:
            return self.refuse("Bu e-posta adresiyle kayıtlı bir kullanıcı yok.", 404)
        self.accept({})

    def institution(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.")
        user = STATE.users[mail]
        if "institution_id" not in user:
            return self.refuse(NO_INSTITUTION)
        self.accept({"data": {"institution_id": user.get("institution_id"),
                              "teacher_id": user.get("teacher_id")}})

    def assignments(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.")
        if str(STATE.users[mail].get("teacher_id")) != fields.get("teacher_id") or "file" not in files:
            return self.refuse("Ödev gönderilemedi.")
        self.accept({})

    def upload(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.")
        program = files.get("file")
        if program is None or not (program["filename"] or "").endswith(".py"):
            return self.refuse("Sadece Python dosyaları yüklenebilir.")
        STATE.files.setdefault(mail, []).append(program["filename"])
        STATE.contents[(mail, program["filename"])] = program["content"].encode("utf-8")
        self.accept({})

    def uploaded_files(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.")
        self.accept({"files": [{"file_name": name} for name in STATE.files.get(mail, [])]})

    def download(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.", 401)
        content = STATE.contents.get((mail, fields["name"]))
        if content is None:
            return self.refuse("Dosya bulunamadı.", 404)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(content)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(content)

    def remove(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.")
        names = STATE.files.get(mail, [])
        if fields["name"] not in names:
            return self.refuse("Dosya bulunamadı.")
        names.remove(fields["name"])
        STATE.contents.pop((mail, fields["name"]), None)
        self.accept({"message": "Dosya silindi."})


ROUTES = {
    API + "login": Handler.login,
    API + "info": Handler.info,
    API + "signup": Handler.signup,
    API + "resetpassword": Handler.resetpassword,
    API + "institution/student/info": Handler.institution,
    API + "student/assignments": Handler.assignments,
    API + "file/upload": Handler.upload,
    API + "file/uploadedFiles": Handler.uploaded_files,
}

# Paths that end in a file name (form-style quoted).
NAMED_ROUTES = {
    API + "file/download/": Handler.download,
    API + "file/remove/": Handler.remove,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--users", help="a JSON file of users, as /_test/setup takes them")
    args = parser.parse_args()
    if args.users:
        with open(args.users, encoding="utf-8") as f:
            STATE.users.update(json.load(f))
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    print("PORT", server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
