#!/usr/bin/python3
"""Lays the pinned pyright package into the program folder, trimmed for memory.

Usage: lay_out_pyright.py PACKAGE DESTINATION

The package is copied as it is, except:
  - its message tables: the bundle carries one per language and loads them all when it
    starts; the server is always run in Turkish, so only the Turkish table and the English
    one (which fills any message the Turkish one lacks) are kept, and every other language
    gets an empty table (which falls back to English as well);
  - every character outside ASCII in its scripts is written as a \\u escape, which reads
    the same to JavaScript. A script holding a single character above U+00FF is kept by
    the runtime as two bytes a character for as long as it runs; in ASCII it takes half;
  - the source maps, which nothing reads.
A package whose bundle is not laid out as expected stops the build rather than shipping
a checker that could answer differently.
"""
import os
import re
import shutil
import sys

KEPT_LOCALES = {"en", "en-us", "tr"}
BUNDLE = os.path.join("dist", "pyright-internal.js")


def fail(message):
    sys.exit(f"lay_out_pyright.py: {message}")


def string_end(text, start):
    """The index just past the single-quoted literal that opens at text[start]."""
    k = start + 1
    while k < len(text):
        if text[k] == "\\":
            k += 2
            continue
        if text[k] == "'":
            return k + 1
        k += 1
    fail("an unterminated message table")


def table_modules(text):
    """{module id: locale} of the bundle's localiser, read from its table of languages."""
    anchor = text.find("VSCODE_NLS_CONFIG")
    start = text.rfind(".setLocaleOverride=", 0, anchor)
    languages = re.search(r"new Map\(\[((?:\[\"[a-z-]+\",\w+\],?)+)\]\)", text[start:anchor])
    if anchor < 0 or start < 0 or not languages:
        fail("the bundle's table of languages was not found")
    imports = dict(re.findall(r"\b(\w+)=\w\((\d+)\)", text[start : start + languages.start()]))
    modules = {}
    for locale, name in re.findall(r"\[\"([a-z-]+)\",(\w+)\]", languages.group(1)):
        if name not in imports:
            fail(f"the message table of {locale!r} was not found")
        modules.setdefault(imports[name], set()).add(locale)
    if not any(KEPT_LOCALES & locales for locales in modules.values()):
        fail("the bundle has no Turkish or English message table")
    return modules


def drop_tables(text):
    """The bundle with every message table but the kept ones emptied."""
    for module, locales in table_modules(text).items():
        if locales & KEPT_LOCALES:
            continue
        head = re.search(r"[,{]" + module + r"\((\w)\)\{\1\.exports=JSON\.parse\(", text)
        if not head:
            fail(f"the message table module {module} has an unexpected form")
        end = string_end(text, head.end())
        if text[end : end + 2] != ")}":
            fail(f"the message table module {module} has an unexpected form")
        text = text[: head.end() - len("JSON.parse(")] + "{}}" + text[end + 2 :]
    return text


def escape(match):
    backslashes, character = match.group(1), match.group(2)
    code = ord(character)
    if code > 0xFFFF:
        code -= 0x10000
        escaped = "\\u%04x\\u%04x" % (0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF))
    else:
        escaped = "\\u%04x" % code
    # "\é" in a literal means "é": the escape takes the backslash's place.
    if len(backslashes) % 2:
        backslashes = backslashes[:-1]
    return backslashes + escaped


def ascii_only(text):
    return re.sub(r"(\\*)([^\x00-\x7f])", escape, text)


def lay_out(package, destination):
    staging = destination + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    shutil.copytree(package, staging, symlinks=True, ignore=shutil.ignore_patterns("*.js.map"))
    for folder, _, files in os.walk(os.path.join(staging, "dist")):
        if "typeshed-fallback" in os.path.relpath(folder, staging).split(os.sep):
            continue
        for name in files:
            if not name.endswith(".js"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if os.path.relpath(path, staging) == BUNDLE:
                text = drop_tables(text)
            with open(path, "w", encoding="ascii") as f:
                f.write(ascii_only(text))
    shutil.rmtree(destination, ignore_errors=True)
    os.rename(staging, destination)


def main():
    if len(sys.argv) != 3:
        fail("usage: lay_out_pyright.py PACKAGE DESTINATION")
    package, destination = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(package, BUNDLE)):
        fail(f"{package} holds no pyright bundle")
    lay_out(package, destination)


if __name__ == "__main__":
    main()
