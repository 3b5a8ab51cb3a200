#!/usr/bin/env python3
"""A small stand-in for the school portal, for tests and for trying the editor here.

It listens on this machine only and speaks the calls the editor makes: sign-in, the
session check, registration, the password reset, the learner's school and teacher, the
upload into the cloud box, the cloud file list (plain names), a cloud file's download and
removal, the assignment sent to a teacher, and the online exams: the learner's exam list,
starting an exam (`start_exam_id`), its question images and the submission
(`finish_exam_id`).
Every answer is a JSON object with "ok", "result" and "description", except a download
and a question image, whose body is the file itself.

    python3 portal.py [--port N] [--users FILE]

It prints "PORT <n>" once it listens (port 0 picks a free one). Tests drive it through
three extra paths:
    POST /_test/setup     JSON {"users": {...}, "overrides": {...}, "tokens": {...},
                          "files": {e-mail: {name: text}},
                          "exams": {e-mail: [exam, ...]}, "media": {file name: body}}
                          merged into the state (a learner's exams are replaced)
    GET  /_test/requests  the calls received so far, in order (fields, file parts and the
                          order of a multipart body's parts)
    GET  /_test/state     what the portal holds: files, exams (with "started_at" and
                          "submissions", the accepted answers and logs) per e-mail
    POST /_test/reset     forget calls, tokens, files, exams, media and overrides

An exam is the record the list gives ("exam_id", "exam_name", "exam_time", "start_date",
"due_date", "started_at") plus "question": {"id", "question", "medias"} for the start.

An override changes the answer of one path, or of one path when the call carries a form
field ("/api/v1/user/student/exams?finish_exam_id"):
    {"status": 200, "body": "<raw text>"}  that answer instead
    {"silent": seconds}                    no answer for that long, then the connection closes
    {"slow": seconds}                      the usual answer, that much later
    {"failing": n}                         the next n calls get "503" and a page that is not
                                           JSON, and are not carried out (n: true is always)
    {"refusing": "text"}                   refused with that description, not carried out
    {"endless": true}                      a chunked answer that never ends (until the
                                           caller hangs up)
    {"gzip": n}                            a gzip-encoded answer of n zero bytes once
                                           inflated, whatever the call asked for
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
import zlib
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
        self.exams = {}      # e-mail -> [exam record with its question, ...]
        self.media = {}      # media file name -> body (a data address as text)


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

    def answer_endless(self):
        self.protocol_version = "HTTP/1.1"
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        chunk = b"[" * 65536
        frame = b"%x\r\n" % len(chunk) + chunk + b"\r\n"
        try:
            while True:
                self.wfile.write(frame)
        except OSError:
            pass
        self.close_connection = True

    def answer_gzip(self, size):
        packer = zlib.compressobj(9, zlib.DEFLATED, 31)  # 31: the gzip framing
        block = b"\0" * (1 << 20)
        parts = []
        for start in range(0, size, len(block)):
            parts.append(packer.compress(block[:min(len(block), size - start)]))
        body = b"".join(parts) + packer.flush()
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Encoding", "gzip")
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
        if self.path == "/_test/state":
            with STATE.lock:
                self.answer({"files": STATE.files, "exams": STATE.exams})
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
                  "content_type": content_type.split(";")[0], "fields": [], "files": [], "parts": []}
        if content_type.startswith("multipart/form-data"):
            for part in parse_multipart(content_type, body):
                record["parts"].append(part["name"])
                if part["filename"] is None:
                    record["fields"].append([part["name"], part["content"]])
                else:
                    record["files"].append(part)
        else:
            record["fields"] = urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True)
        with STATE.lock:
            STATE.requests.append(record)
            override = self.override_for(path, record["fields"])
        if override is not None:
            if "silent" in override:
                time.sleep(float(override["silent"]))
                self.close_connection = True
                return
            if "slow" in override:
                time.sleep(float(override["slow"]))
            elif "failing" in override:
                return self.answer("<html><body>Hizmet geçici olarak kullanılamıyor.</body></html>".encode("utf-8"), 503)
            elif "endless" in override:
                return self.answer_endless()
            elif "gzip" in override:
                return self.answer_gzip(int(override["gzip"]))
            elif "refusing" in override:
                return self.refuse(override["refusing"])
            elif "body" in override or "status" in override:
                return self.answer(override.get("body", "").encode("utf-8"), override.get("status", 200))

        fields = dict(record["fields"])
        files = {f["name"]: f for f in record["files"]}
        with STATE.lock:
            handler = ROUTES.get(path)
            for prefix, named in NAMED_ROUTES.items():
                if handler is None and path.startswith(prefix):
                    # A cloud file's name comes form-encoded, a media name as it is.
                    raw = path[len(prefix):]
                    fields["name"] = urllib.parse.unquote(raw) if named is Handler.media \
                        else urllib.parse.unquote_plus(raw)
                    handler = named
            if handler is None:
                return self.refuse("Bulunamadı.", 404)
            return handler(self, fields, files)

    @staticmethod
    def override_for(path, fields):
        """The override of this call (with the lock held), counting down a limited failure."""
        override = None
        for name, _ in fields:
            override = override or STATE.overrides.get(path + "?" + name)
        override = override or STATE.overrides.get(path)
        if override is not None and "failing" in override and override["failing"] is not True:
            if int(override["failing"]) <= 0:
                return None
            override["failing"] = int(override["failing"]) - 1
        return override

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
                for mail, exams in setup.get("exams", {}).items():
                    STATE.exams[mail] = [dict(exam) for exam in exams]
                    for exam in STATE.exams[mail]:
                        exam.setdefault("started_at", None)
                        exam.setdefault("submissions", [])
                STATE.media.update(setup.get("media", {}))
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
        self.accept({"files": list(STATE.files.get(mail, []))})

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


    # --- online exams ---

    def find_exam(self, mail, exam_id):
        for exam in STATE.exams.get(mail, []):
            if str(exam.get("exam_id")) == str(exam_id):
                return exam
        return None

    @staticmethod
    def listed(exam):
        return {key: value for key, value in exam.items() if key not in ("question", "submissions")}

    def student_exams(self, fields, files):
        """One path, three calls: the list, the start (`start_exam_id`) and the
        submission (`finish_exam_id`, multipart with the answer and the exam log)."""
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.")
        if "finish_exam_id" in fields:
            return self.finish_exam(mail, fields, files)
        if "start_exam_id" in fields:
            return self.start_exam(mail, fields)
        self.accept({"data": [self.listed(exam) for exam in STATE.exams.get(mail, [])]})

    def start_exam(self, mail, fields):
        exam = self.find_exam(mail, fields["start_exam_id"])
        if exam is None:
            return self.refuse("Sınav bulunamadı.")
        if exam.get("submissions"):
            return self.refuse("Bu sınavı daha önce tamamladınız.")
        if exam.get("started_at") is None:
            exam["started_at"] = time.strftime("%Y-%m-%d %H:%M:%S")
        question = exam.get("question") or {"id": 0, "question": "", "medias": []}
        self.accept({"data": {"exam": self.listed(exam), "question": question}})

    def finish_exam(self, mail, fields, files):
        exam = self.find_exam(mail, fields["finish_exam_id"])
        if exam is None:
            return self.refuse("Sınav bulunamadı.")
        if exam.get("started_at") is None:
            return self.refuse("Bu sınava başlanmamış.")
        if exam.get("submissions"):
            return self.refuse("Bu sınavı daha önce tamamladınız.")
        if not fields.get("mac_address") or "file" not in files or "logs" not in files:
            return self.refuse("Sınav cevabı eksik gönderildi.")
        exam["submissions"].append({
            "mac_address": fields["mac_address"],
            "file": {"filename": files["file"]["filename"], "content": files["file"]["content"]},
            "logs": {"filename": files["logs"]["filename"], "content": files["logs"]["content"]},
        })
        self.accept({"message": "Sınavınız alındı."})

    def media(self, fields, files):
        mail = self.session_user()
        if mail is None:
            return self.refuse("Oturumunuzun süresi doldu.", 401)
        exam = self.find_exam(mail, fields.get("exam_id"))
        question = (exam or {}).get("question") or {}
        names = [m.get("file_name") for m in question.get("medias", [])]
        if exam is None or exam.get("started_at") is None or str(question.get("id")) != fields.get("question_id") \
                or fields["name"] not in names or fields["name"] not in STATE.media:
            return self.refuse("Görüntü bulunamadı.", 404)
        body = STATE.media[fields["name"]].encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)


ROUTES = {
    API + "login": Handler.login,
    API + "info": Handler.info,
    API + "signup": Handler.signup,
    API + "resetpassword": Handler.resetpassword,
    API + "institution/student/info": Handler.institution,
    API + "student/assignments": Handler.assignments,
    API + "file/upload": Handler.upload,
    API + "file/uploadedFiles": Handler.uploaded_files,
    API + "student/exams": Handler.student_exams,
}

# Paths that end in a file name (form-style quoted).
NAMED_ROUTES = {
    API + "file/download/": Handler.download,
    API + "file/remove/": Handler.remove,
    API + "student/media/": Handler.media,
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
