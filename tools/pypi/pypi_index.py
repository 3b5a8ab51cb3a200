#!/usr/bin/env python3
"""A local stand-in for the Python package index, for tests and offline work.

It answers the two interfaces the program uses: the JSON interface
(/pypi/<name>/json, with "info", "releases" and "urls"; as on the real index,
under the project's own name and under its normalised one, lower case with
every run of "-", "_" and "." as one "-") and the simple repository pip reads (/simple/<normalised name>/ with links carrying the
sha256 of each file). The index is a plain folder of static files, served on
127.0.0.1 only; pip accepts plain http to a loopback address.

  pypi_index.py build ROOT ARCHIVE...       lay out ROOT from sdists named NAME-VERSION.tar.gz
  pypi_index.py serve ROOT [--port N]       serve ROOT; the first line of output is the base URL;
                                            a file F beside which F.delay holds a number of
                                            seconds is answered that much later (a slow index)
  pypi_index.py stub-sdist DIR NAME VERSION write DIR/NAME-VERSION.tar.gz, a tiny
                                            installable package (a module with a stub `gui`)
"""

import argparse
import functools
import hashlib
import html
import http.server
import io
import json
import os
import re
import shutil
import sys
import tarfile
import time
import urllib.parse


def normalise(name):
    return re.sub(r"[-_.]+", "-", name).lower()


def split_archive_name(filename):
    stem = filename[: -len(".tar.gz")] if filename.endswith(".tar.gz") else None
    if not stem or "-" not in stem:
        raise SystemExit(f"not an sdist name (NAME-VERSION.tar.gz): {filename}")
    name, version = stem.rsplit("-", 1)
    return name, version


def version_key(version):
    return [int(part) if part.isdigit() else -1 for part in re.split(r"[.]", version)]


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as handle:
        for block in iter(lambda: handle.read(65536), b""):
            digest.update(block)
    return digest.hexdigest()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


def build(root, archives):
    packages = {}
    os.makedirs(os.path.join(root, "packages"), exist_ok=True)
    for archive in archives:
        filename = os.path.basename(archive)
        name, version = split_archive_name(filename)
        target = os.path.join(root, "packages", filename)
        if os.path.abspath(archive) != os.path.abspath(target):
            shutil.copyfile(archive, target)
        packages.setdefault(name, []).append((version, filename, sha256(target)))

    for name, files in packages.items():
        files.sort(key=lambda entry: version_key(entry[0]))
        releases = {
            version: [{"filename": filename, "packagetype": "sdist",
                       "url": f"../../packages/{filename}",
                       "digests": {"sha256": digest}}]
            for version, filename, digest in files
        }
        latest = files[-1][0]
        # The members of "info" that the package manager shows, as the real index
        # carries them (null where a project gives nothing).
        answer = {"info": {"name": name, "version": latest, "summary": "",
                           "author": None, "home_page": None, "requires_dist": None},
                  "releases": releases, "urls": releases[latest]}
        for form in {name, normalise(name)}:
            write(os.path.join(root, "pypi", form, "json"), json.dumps(answer))
        links = "\n".join(
            f'<a href="../../packages/{html.escape(filename)}#sha256={digest}">'
            f"{html.escape(filename)}</a><br>"
            for _, filename, digest in files)
        write(os.path.join(root, "simple", normalise(name), "index.html"),
              f"<!DOCTYPE html>\n<html><body>\n{links}\n</body></html>\n")

    names = sorted(packages)
    listing = "\n".join(f'<a href="{normalise(n)}/">{html.escape(n)}</a><br>' for n in names)
    write(os.path.join(root, "simple", "index.html"),
          f"<!DOCTYPE html>\n<html><body>\n{listing}\n</body></html>\n")
    write(os.path.join(root, "index.html"),
          "<!DOCTYPE html>\n<html><body>Local package index</body></html>\n")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass

    def send_head(self):
        # Any other spelling of a project's name finds its JSON page by the normalised
        # name, as the real index does.
        match = re.fullmatch(r"/pypi/([^/]+)/json/?", urllib.parse.urlsplit(self.path).path)
        if match and not os.path.isfile(self.translate_path(self.path)):
            name = normalise(urllib.parse.unquote(match.group(1)))
            self.path = "/pypi/" + urllib.parse.quote(name) + "/json"
        delay = self.translate_path(self.path) + ".delay"
        if os.path.isfile(delay):
            with open(delay, encoding="utf-8") as f:
                time.sleep(min(float(f.read().strip() or 0), 60.0))
        return super().send_head()


def serve(root, port):
    handler = functools.partial(QuietHandler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


def stub_sdist(folder, name, version):
    base = f"{name}-{version}"
    files = {
        "setup.py": ("from setuptools import setup\n"
                     f"setup(name={name!r}, version={version!r}, packages=[{name!r}])\n"),
        "PKG-INFO": f"Metadata-Version: 1.0\nName: {name}\nVersion: {version}\n",
        f"{name}/__init__.py": ("class gui:\n"
                                "    def __init__(self, *args, **kwargs):\n"
                                "        self.args = args\n"),
    }
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, base + ".tar.gz")
    with tarfile.open(path, "w:gz") as archive:
        for relative, text in files.items():
            data = text.encode("utf-8")
            info = tarfile.TarInfo(f"{base}/{relative}")
            info.size = len(data)
            info.mode = 0o644
            archive.addfile(info, io.BytesIO(data))
    print(path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    p_build = commands.add_parser("build")
    p_build.add_argument("root")
    p_build.add_argument("archives", nargs="+")
    p_serve = commands.add_parser("serve")
    p_serve.add_argument("root")
    p_serve.add_argument("--port", type=int, default=0)
    p_stub = commands.add_parser("stub-sdist")
    p_stub.add_argument("folder")
    p_stub.add_argument("name")
    p_stub.add_argument("version")
    args = parser.parse_args(argv)
    if args.command == "build":
        build(args.root, args.archives)
    elif args.command == "serve":
        serve(args.root, args.port)
    else:
        stub_sdist(args.folder, args.name, args.version)


if __name__ == "__main__":
    main(sys.argv[1:])
