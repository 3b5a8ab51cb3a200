#!/usr/bin/python3
"""Builds Config/error_texts.db from the reviewable text source error_texts.txt.

Usage: make_error_texts.py SOURCE OUTPUT
The rows keep the order of the source: the first row that fits a message wins.
"""
import os
import sqlite3
import sys

FIELDS = ("key", "eng", "tur", "sample", "prog", "generic")


def parse(path):
    rows, current = [], None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("#"):
                continue
            if not line.strip():
                current = None
                continue
            name, sep, value = line.partition(": ")
            if not sep and line.endswith(":"):
                name, value = line[:-1], ""
            if name not in FIELDS:
                sys.exit(f"{path}:{number}: unknown field {name!r}")
            if current is None:
                if name != "key":
                    sys.exit(f"{path}:{number}: a row starts with its key")
                current = {"prog": []}
                rows.append(current)
            if name == "prog":
                current["prog"].append(value)
            elif name in current:
                sys.exit(f"{path}:{number}: field {name!r} given twice")
            else:
                current[name] = value
    keys = set()
    for row in rows:
        for name in ("key", "eng", "tur", "sample"):
            if not row.get(name):
                sys.exit(f"{path}: row {row.get('key', '?')} lacks {name}")
        if row["key"] in keys:
            sys.exit(f"{path}: key {row['key']} given twice")
        keys.add(row["key"])
    return rows


def main():
    source, output = sys.argv[1], sys.argv[2]
    rows = parse(source)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    temporary = output + ".tmp"
    if os.path.exists(temporary):
        os.remove(temporary)
    db = sqlite3.connect(temporary)
    db.execute("CREATE TABLE errorMessage(engMessage TEXT NOT NULL, hash TEXT PRIMARY KEY,"
               " turMessage TEXT NOT NULL, sample TEXT)")
    db.executemany("INSERT INTO errorMessage VALUES (?, ?, ?, ?)",
                   [(r["eng"], r["key"], r["tur"], r["sample"]) for r in rows])
    db.commit()
    db.close()
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
