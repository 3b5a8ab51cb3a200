#!/usr/bin/python3
"""Builds the chat knowledge base (an SQLite file) from its text sources.

    build_kb.py <source folder> <output .db>

Sources, all UTF-8:
  dialogs.txt      "== <id>" starts a dialog, "keywords: ..." gives its keywords, and the
                   lines that begin with "." are its script, one bot message a line.
  patterns.txt     "? <pattern>" starts a question (the interpreter's re syntax, matched
                   case-insensitively at the start of the learner's text); each "- <text>"
                   below it is one answer, where %1 ... %9 stand for the pattern's groups.
  reflections.txt  "<word> = <replacement>" per line.
  messages.txt     "<name> = <text>" per line.
Lines starting with "#" and blank lines are ignored. Any authoring fault stops the build
with the file and line named.
"""

import os
import re
import sqlite3
import sys

try:
    from re import _parser as sre_parse  # 3.11+
except ImportError:  # pragma: no cover
    import sre_parse


class SourceError(Exception):
    pass


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            yield number, line


def fail(path, number, message):
    raise SourceError(f"{path}:{number}: {message}")


def check_script_line(path, number, line, first):
    dots = len(line) - len(line.lstrip("."))
    if first and dots != 1:
        fail(path, number, "a dialog opens with exactly one '.'")
    if ";" not in line:
        fail(path, number, "a script line needs ';' before its options")
    if re.search(r"&#?\w+;", line):
        fail(path, number, "HTML entities end the text at their ';': write the character")
    text, options = line[dots:].split(";", 1)
    if not text.strip() or text.startswith("."):
        fail(path, number, "the bot's text is missing")
    if ";" in options:
        fail(path, number, "options must not hold ';'")
    if options.strip():
        for option in options.split(" | "):
            if not option.strip() or "|" in option or option != option.strip():
                fail(path, number, f"malformed option list: {options!r}")


def read_dialogs(path):
    dialogs = []
    current = None
    for number, line in read_lines(path):
        if line.startswith("=="):
            current = {"id": int(line[2:].strip()), "keywords": None, "lines": [], "at": number}
            dialogs.append(current)
        elif current is None:
            fail(path, number, "text before the first '== <id>'")
        elif line.startswith("keywords:"):
            current["keywords"] = " ".join(line[len("keywords:"):].split())
        elif line.startswith("."):
            check_script_line(path, number, line, not current["lines"])
            current["lines"].append(line)
        else:
            fail(path, number, "expected 'keywords:' or a script line")
    ids = set()
    for d in dialogs:
        if d["id"] in ids:
            fail(path, d["at"], f"dialog id {d['id']} used twice")
        ids.add(d["id"])
        if not d["keywords"] or not d["lines"]:
            fail(path, d["at"], "a dialog needs keywords and a script")
    return dialogs


def groups_in_every_match(pattern):
    """The numbers of the groups that take part in every match of the pattern."""
    always = set()

    def walk(items, certain):
        for op, av in items:
            name = str(op)
            if name == "SUBPATTERN":
                group, _, _, sub = av
                if group is not None and certain:
                    always.add(group)
                walk(sub, certain)
            elif name in ("MAX_REPEAT", "MIN_REPEAT", "POSSESSIVE_REPEAT"):
                low, _, sub = av
                walk(sub, certain and low >= 1)
            elif name == "BRANCH":
                for branch in av[1]:
                    walk(branch, False)
            elif name in ("ASSERT", "ASSERT_NOT"):
                walk(av[1], False)
            elif name == "GROUPREF_EXISTS":
                walk(av[1], False)
                if av[2] is not None:
                    walk(av[2], False)

    walk(sre_parse.parse(pattern), True)
    return always


def read_patterns(path):
    questions = []
    for number, line in read_lines(path):
        if line.startswith("? "):
            pattern = line[2:].strip()
            try:
                re.compile(pattern, re.IGNORECASE)
            except re.error as e:
                fail(path, number, f"pattern does not compile: {e}")
            if any(pattern == q["question"] for q in questions):
                fail(path, number, "the same pattern twice")
            questions.append({"question": pattern, "answers": [], "at": number,
                              "groups": groups_in_every_match(pattern)})
        elif line.startswith("- "):
            if not questions:
                fail(path, number, "an answer before the first question")
            answer = line[2:].strip()
            q = questions[-1]
            for m in re.finditer("%(.?)", answer):
                if not m.group(1).isdigit() or (int(m.group(1)) != 0 and int(m.group(1)) not in q["groups"]):
                    fail(path, number, f"'%{m.group(1)}' names no group that takes part in every match")
            q["answers"].append(answer)
        else:
            fail(path, number, "expected '? <pattern>' or '- <answer>'")
    for q in questions:
        if not q["answers"]:
            fail(path, q["at"], "a question without answers")
    return questions


def read_pairs(path):
    pairs = []
    for number, line in read_lines(path):
        name, sep, value = line.partition("=")
        if not sep or not name.strip() or not value.strip():
            fail(path, number, "expected '<name> = <text>'")
        pairs.append((name.strip(), value.strip()))
    return pairs


def build(source, output):
    dialogs = read_dialogs(os.path.join(source, "dialogs.txt"))
    questions = read_patterns(os.path.join(source, "patterns.txt"))
    reflections = read_pairs(os.path.join(source, "reflections.txt"))
    messages = read_pairs(os.path.join(source, "messages.txt"))

    partial = output + ".part"
    if os.path.exists(partial):
        os.remove(partial)
    db = sqlite3.connect(partial)
    db.executescript(
        "CREATE TABLE Dialogs(Id INTEGER PRIMARY KEY, Dialog TEXT NOT NULL, DialogKeyword TEXT NOT NULL);"
        "CREATE TABLE Questions(Id INTEGER PRIMARY KEY, Question TEXT NOT NULL);"
        "CREATE TABLE Answers(QuestionId INTEGER NOT NULL REFERENCES Questions(Id), Answer TEXT NOT NULL);"
        "CREATE TABLE Reflections(ReflectionKey TEXT NOT NULL, ReflectionValue TEXT NOT NULL);"
        "CREATE TABLE StaticMessages(MessageName TEXT NOT NULL, MessageValue TEXT NOT NULL);")
    for d in dialogs:
        db.execute("INSERT INTO Dialogs VALUES(?, ?, ?)",
                   (d["id"], "".join(line + "\n" for line in d["lines"]), d["keywords"]))
    for number, q in enumerate(questions, 1):
        db.execute("INSERT INTO Questions VALUES(?, ?)", (number, q["question"]))
        for answer in q["answers"]:
            db.execute("INSERT INTO Answers VALUES(?, ?)", (number, answer))
    db.executemany("INSERT INTO Reflections VALUES(?, ?)", reflections)
    db.executemany("INSERT INTO StaticMessages VALUES(?, ?)", messages)
    db.commit()
    db.close()
    os.replace(partial, output)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        build(argv[1], argv[2])
    except (SourceError, ValueError, OSError) as e:
        print(f"chat knowledge base: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
