#!/usr/bin/env python3
"""Where the type checker's heap goes: a heap snapshot of its server as the program runs it.

The server is started as the program starts it (its runtime options and variables, its
settings), checks a file (default: a one-line program) and, 3 s after its start, writes
its heap's figures as the runtime reports them and then a heap snapshot (the runtime
collects all garbage before it takes one). Printed:
  - the heap's figures at that moment and after the collection;
  - the snapshot by kind: the parse trees, binding and types of each file the checker
    read (each object is given to the file whose parse tree reaches it first, walking
    from every file's parse tree at once and never up to a parent), the checker's script
    sources, the compiled code by sort (bytecode, feedback, function and scope infos,
    machine code), the message tables, the caches held in properties named like one, the
    directory listings, and the rest by kind;
  - with --top N, the N largest groups of objects by constructor.

    bench/checkerheap.py [--kelva build/kelva/kelva] [--file PROGRAM] [--keep SNAPSHOT] [--top N]
"""

import argparse
import collections
import json
import os
import re
import shutil
import signal
import sys
import tempfile
import time

import treefloor

HERE = os.path.dirname(os.path.abspath(__file__))

PROBE = r"""
const v8 = require('v8'), fs = require('fs');
const figures = () => ({rss: process.memoryUsage().rss, heap: v8.getHeapStatistics(),
                        code: v8.getHeapCodeStatistics()});
process.on('SIGUSR2', () => {
  const out = process.env.KELVA_BENCH_PROBE_OUT, before = figures();
  v8.writeHeapSnapshot(out + '.heapsnapshot');
  fs.writeFileSync(out, JSON.stringify({before, after: figures()}));
});
"""

MiB = 1024 * 1024


class Snapshot:
    def __init__(self, path):
        with open(path) as f:
            data = json.load(f)
        meta = data["snapshot"]["meta"]
        self.nf, self.ef = len(meta["node_fields"]), len(meta["edge_fields"])
        fields = meta["node_fields"]
        self.node_types = meta["node_types"][fields.index("type")]
        self.edge_types = meta["edge_types"][meta["edge_fields"].index("type")]
        nodes, edges, self.strings = data["nodes"], data["edges"], data["strings"]
        nf, ef = self.nf, self.ef
        t, n, s, c = (fields.index(x) for x in ("type", "name", "self_size", "edge_count"))
        self.count = len(nodes) // nf
        self.type = [self.node_types[nodes[i * nf + t]] for i in range(self.count)]
        self.name = [nodes[i * nf + n] for i in range(self.count)]
        self.size = [nodes[i * nf + s] for i in range(self.count)]
        et, en, to = (meta["edge_fields"].index(x) for x in ("type", "name_or_index", "to_node"))
        # Each node's edges as (kind, name, target), the name a string or an index.
        self.edges = []
        position = 0
        for i in range(self.count):
            out = []
            for _ in range(nodes[i * nf + c]):
                kind = self.edge_types[edges[position + et]]
                name = edges[position + en]
                if kind not in ("element", "hidden"):
                    name = self.strings[name]
                out.append((kind, name, edges[position + to] // nf))
                position += ef
            self.edges.append(out)

    def label(self, i):
        return self.strings[self.name[i]]

    def prop(self, i, name):
        for kind, edge, target in self.edges[i]:
            if kind == "property" and edge == name:
                return target
        return -1

    def props(self, i):
        return [edge for kind, edge, _ in self.edges[i] if kind == "property"]


def short(path):
    return re.sub(r".*/typeshed-fallback/", "typeshed/", path)


def files_of(snap):
    """{parse tree's root node: file} of every file the checker has parsed."""
    roots = {}
    for i in range(snap.count):
        if snap.type[i] != "object" or not snap.label(i).endswith("SourceFile"):
            continue
        data = snap.prop(i, "_writableData")
        output = snap.prop(data, "parserOutput") if data >= 0 else -1
        tree = snap.prop(output, "parseTree") if output >= 0 else -1
        uri = snap.prop(i, "_uri")
        path = snap.prop(uri, "_filePath") if uri >= 0 else -1
        if tree >= 0:
            roots[tree] = short(snap.label(path)) if path >= 0 else "(a document without a file)"
    return roots


def categorise(snap):
    owner = [None] * snap.count
    roots = files_of(snap)
    parent = [snap.prop(i, "parent") if snap.type[i] == "object" else -1 for i in range(snap.count)]
    for root, name in roots.items():
        owner[root] = name
    # A parse node belongs to the file at the top of its parent chain.
    for i in range(snap.count):
        if parent[i] < 0 or owner[i]:
            continue
        chain, x = [], i
        while parent[x] >= 0 and not owner[x] and len(chain) < 100000:
            chain.append(x)
            x = parent[x]
        name = owner[x]
        for y in chain:
            owner[y] = name or ""
    for i in range(snap.count):
        if owner[i] == "":
            owner[i] = None
    # Everything else a file's parse nodes lead to, nearest first.
    barrier = set()
    for i in range(snap.count):
        label = snap.label(i)
        if snap.type[i] == "object" and (label.endswith("SourceFile") or label.endswith("SourceFileInfo")
                                         or "_sourceFileList" in snap.props(i)):
            barrier.add(i)
    skipped = {"code", "closure", "object shape", "synthetic", "native"}
    frontier = [i for i in range(snap.count) if owner[i]]
    while frontier:
        following = []
        for i in frontier:
            for kind, edge, target in snap.edges[i]:
                if kind == "weak" or edge in ("parent", "__proto__", "map"):
                    continue
                if owner[target] or target in barrier or snap.type[target] in skipped:
                    continue
                owner[target] = owner[i]
                following.append(target)
        frontier = following

    def reach(start, mark):
        todo, total = [start], 0
        if owner[start]:
            return 0
        owner[start] = mark
        while todo:
            i = todo.pop()
            total += snap.size[i]
            for kind, edge, target in snap.edges[i]:
                if kind == "weak" or edge in ("__proto__", "map"):
                    continue
                if owner[target] or snap.type[target] in skipped | {"hidden"}:
                    continue
                owner[target] = mark
                todo.append(target)
        return total

    for i in range(snap.count):
        if snap.type[i] == "object":
            props = snap.props(i)
            if "Diagnostic" in props and "DiagnosticAddendum" in props:
                reach(i, "~message tables")
    for i in range(snap.count):
        if snap.type[i] == "object" and snap.label(i) == "Dirent":
            reach(i, "~directory listings")
    for i in range(snap.count):
        if snap.type[i] != "object":
            continue
        for kind, edge, target in snap.edges[i]:
            if kind == "property" and re.search(r"[cC]ache|_sourceFileMap", edge):
                reach(target, "~caches: " + snap.label(i).split(".")[-1] + "." + edge)

    groups = collections.Counter()
    for i in range(snap.count):
        groups[owner[i] or kind_of(snap, i)] += snap.size[i]
    return groups


def kind_of(snap, i):
    kind, label, size = snap.type[i], snap.label(i), snap.size[i]
    if "string" in kind:
        if size > 500000:
            return "~the checker's script sources"
        return "~strings, other"
    if kind == "code":
        if re.search(r"BytecodeArray|constant pool|bytecode offset|source position", label):
            return "~code: bytecode"
        if re.search(r"Feedback|LoadHandler|StoreHandler|AllocationSite", label):
            return "~code: feedback"
        if re.search(r"shared function info|ScopeInfo|Uncompiled|Preparse|context local", label):
            return "~code: function and scope infos"
        if re.search(r"BASELINE|code for|deopt|relocation|^\(code\)|Code$", label):
            return "~code: machine code"
        return "~code: other"
    if kind == "closure":
        return "~closures"
    if kind == "object shape":
        return "~object shapes"
    if label == "system / Context":
        return "~contexts"
    return "~other: " + kind


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kelva", default=os.path.join(HERE, "..", "build", "kelva", "kelva"))
    parser.add_argument("--file", help="the program the checker checks (default: a one-line program)")
    parser.add_argument("--at", type=float, default=3.0, help="seconds after the start (default 3)")
    parser.add_argument("--keep", help="keep the snapshot at this path")
    parser.add_argument("--top", type=int, default=0, help="also the N largest groups by constructor")
    options = parser.parse_args()

    program_dir = os.path.dirname(os.path.abspath(options.kelva))
    scratch = tempfile.mkdtemp(prefix="checker-heap-")
    try:
        program = options.file and os.path.abspath(options.file)
        if not program:
            program = os.path.join(scratch, "merhaba.py")
            with open(program, "w") as f:
                f.write('print("Merhaba")\n')
        probe, out = os.path.join(scratch, "probe.js"), os.path.join(scratch, "figures.json")
        with open(probe, "w") as f:
            f.write(PROBE)
        start = time.monotonic()
        checker = treefloor.Checker(program_dir, program, probe, out)
        try:
            time.sleep(max(0.0, start + options.at - time.monotonic()))
            resident = treefloor.rss_mib(checker.proc.pid)
            checker.proc.send_signal(signal.SIGUSR2)
            deadline = time.monotonic() + 60
            while not os.path.exists(out) and time.monotonic() < deadline:
                time.sleep(0.1)
            time.sleep(0.2)
        finally:
            checker.close()
        with open(out) as f:
            figures = json.load(f)
        print(f"resident at {options.at:.0f} s: {resident:.1f} MiB")
        for key, title in (("before", f"at {options.at:.0f} s"), ("after", "after the collection")):
            heap, code = figures[key]["heap"], figures[key]["code"]
            print(f"heap {title}: used {heap['used_heap_size'] / MiB:.1f}, committed "
                  f"{heap['total_physical_size'] / MiB:.1f}, of it executable "
                  f"{heap['total_heap_size_executable'] / MiB:.1f}; code and metadata "
                  f"{code['code_and_metadata_size'] / MiB:.1f}, bytecode and metadata "
                  f"{code['bytecode_and_metadata_size'] / MiB:.1f}, external script sources "
                  f"{code['external_script_source_size'] / MiB:.1f}; malloced "
                  f"{heap['malloced_memory'] / MiB:.1f} MiB")
        snap_path = out + ".heapsnapshot"
        if options.keep:
            shutil.copy(snap_path, options.keep)
        snap = Snapshot(snap_path)
        groups = categorise(snap)
        total = sum(groups.values())
        print(f"\nsnapshot: {snap.count} objects, {total / MiB:.2f} MiB live (MiB by kind)")
        files = {k: v for k, v in groups.items() if not k.startswith("~")}
        print(f"  {sum(files.values()) / MiB:6.2f}  parse trees, binding and types of the files read:")
        for name, size in sorted(files.items(), key=lambda kv: -kv[1]):
            if size >= 10 * 1024:
                print(f"      {size / MiB:6.2f}  {name}")
        for name, size in sorted(((k, v) for k, v in groups.items() if k.startswith("~")), key=lambda kv: -kv[1]):
            if size >= 20 * 1024:
                print(f"  {size / MiB:6.2f}  {name[1:]}")
        if options.top:
            by = collections.Counter()
            for i in range(snap.count):
                by[f"{snap.type[i]}: {snap.label(i)[:60]}"] += snap.size[i]
            print(f"\nthe {options.top} largest groups by kind and constructor (MiB):")
            for name, size in by.most_common(options.top):
                print(f"  {size / MiB:6.2f}  {name}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
