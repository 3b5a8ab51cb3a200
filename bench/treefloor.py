#!/usr/bin/env python3
"""How small the tree with one file open could be with this stack: the parts Kelva's tree
is made of, each alone, beside Kelva's own tree, in interleaved rounds of one run.

Measured, each started on its own (the windows under an X server of their own, with a
HOME of their own), 3 s after it is up and again once it has settled (15 s):
  - node:    a bare idle node, nothing loaded;
  - checker: the type checker's server as the program starts it (the same runtime
             options and variables, the same settings), having checked a one-line file;
             settled, it is also measured after a full collection that gives back all
             the memory the runtime can (the least the server can hold with that file);
  - bare:    a bare QScintilla window (bench_bare_editor) of the size of Kelva's window
             and with its editor's font, showing the same file, without the GL driver
             as Kelva runs;
  - kelva:   Kelva's tree with the file open: the window's process and the checker.
Printed: min/median/max of the resident memory (VmRSS, MiB) over the rounds, and the sum
the smallest tree would make. For the checker, also the runtime's heap as it reports it.

    bench/treefloor.py [--rounds N] [--kelva build/kelva/kelva] [--bench-dir build/bench/mainwindow]
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import peers_keys
import peers_startup
import treememory

HERE = os.path.dirname(os.path.abspath(__file__))
MOMENTS = treememory.MOMENTS

# Loaded into the checker's runtime before the server: on SIGUSR2 it writes the heap's
# figures, then collects all it can and writes them again.
PROBE = r"""
const v8 = require('v8'), vm = require('vm'), fs = require('fs');
v8.setFlagsFromString('--expose-gc');
const gc = vm.runInNewContext('gc');
const figures = () => ({rss: process.memoryUsage().rss, heap: v8.getHeapStatistics(),
                        code: v8.getHeapCodeStatistics()});
process.on('SIGUSR2', () => {
  const before = figures();
  gc({type: 'major', execution: 'sync', flavor: 'last-resort'});
  setTimeout(() => fs.writeFileSync(process.env.KELVA_BENCH_PROBE_OUT,
                                    JSON.stringify({before, after: figures()})), 500);
});
"""


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Checker:
    """The type checker's server with one document checked, spoken to as the program does."""

    def __init__(self, program_dir, file, probe, out):
        bin_dir = os.path.join(program_dir, "Bin")
        self.root = tempfile.mkdtemp(prefix="floor-checker-")
        with open(os.path.join(bin_dir, "pyrightconfig.json")) as f:
            settings = json.load(f)
        settings["executionEnvironments"] = [{"root": os.path.dirname(file)}]
        with open(os.path.join(self.root, "pyrightconfig.json"), "w") as f:
            json.dump(settings, f)
        self.typeshed = os.path.join(bin_dir, "typeshed-fallback")
        options, variables = node_options(program_dir)
        env = dict(os.environ, VSCODE_NLS_CONFIG='{"locale":"tr"}', KELVA_BENCH_PROBE_OUT=out)
        env.update(v.split("=", 1) for v in variables)
        self.proc = subprocess.Popen(
            ["node", *options, "--require", probe, os.path.join(bin_dir, "pyright", "langserver.index.js"),
             "--stdio"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.answers, self.next_id, self.lock = {}, 1, threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        uri = "file://" + self.root
        self.ask("initialize", {"processId": os.getpid(), "rootUri": uri,
                                "workspaceFolders": [{"uri": uri, "name": "kelva"}],
                                "capabilities": {"workspace": {"configuration": True, "workspaceFolders": True},
                                                 "textDocument": {"diagnostic": {"dynamicRegistration": False}}}})
        self.tell("initialized", {})
        with open(file) as f:
            text = f.read()
        for doc, body in (("untitled:kelva-warm", "print(len('x'))\n"), ("file://" + file, text)):
            self.tell("textDocument/didOpen", {"textDocument": {"uri": doc, "languageId": "python",
                                                                "version": 1, "text": body}})
            self.ask("textDocument/diagnostic", {"textDocument": {"uri": doc}})

    def _send(self, message):
        body = json.dumps(message).encode()
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def _read(self):
        stream = self.proc.stdout
        while True:
            length = None
            while True:
                line = stream.readline()
                if not line:
                    return
                if line.lower().startswith(b"content-length:"):
                    length = int(line.split(b":")[1])
                if line in (b"\r\n", b"\n"):
                    break
            message = json.loads(stream.read(length))
            if "method" in message and "id" in message:
                result = None
                if message["method"] == "workspace/configuration":
                    result = [{"analysis": {"typeshedPaths": [self.typeshed], "diagnosticMode": "openFilesOnly"}}
                              if item.get("section") == "python" else None for item in message["params"]["items"]]
                self._send({"jsonrpc": "2.0", "id": message["id"], "result": result})
            elif "id" in message:
                with self.lock:
                    self.answers[message["id"]] = message
                    self.lock.notify_all()

    def ask(self, method, params):
        with self.lock:
            number, self.next_id = self.next_id, self.next_id + 1
        self._send({"jsonrpc": "2.0", "id": number, "method": method, "params": params})
        with self.lock:
            if not self.lock.wait_for(lambda: number in self.answers, timeout=60):
                raise RuntimeError(f"the checker did not answer {method}")

    def tell(self, method, params):
        self._send({"jsonrpc": "2.0", "method": method, "params": params})

    def close(self):
        self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def node_options(program_dir):
    """The runtime options and variables the program gives the checker: those read from the
    checker Kelva started in this run (see `learn_node_options`), or else the program's
    defaults as its source states them."""
    if node_options.found:
        return node_options.found
    with open(os.path.join(HERE, "..", "src", "run", "warmchecker.cpp")) as f:
        source = f.read()
    found = []
    for function in ("defaultNodeOptions", "defaultNodeVariables"):
        body = source[source.index(f"WarmChecker::{function}()"):]
        body = body[:body.index("\n}\n")]
        found.append(re.findall(r'QStringLiteral\("([^"]*)"\)', body))
    return tuple(found)


node_options.found = None


def learn_node_options(pid):
    """Takes the options and the variables of the checker the program started (process `pid`)."""
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        args = [a.decode() for a in f.read().split(b"\0") if a]
    with open(f"/proc/{pid}/environ", "rb") as f:
        env = [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
    options = args[1:args.index(next(a for a in args if a.endswith(".js")))]
    names = {v.split("=", 1)[0] for v in node_options(None)[1]}
    variables = [v for v in env if v.split("=", 1)[0] in names]
    node_options.found = (options, variables)


def measure_node():
    proc = subprocess.Popen(["node", "-e", "setInterval(() => {}, 1000)"])
    try:
        start, out = time.monotonic(), []
        for after, _ in MOMENTS:
            time.sleep(max(0.0, start + after - time.monotonic()))
            out.append(rss_mib(proc.pid))
        return out
    finally:
        proc.kill()
        proc.wait()


def measure_checker(program_dir, file, probe, scratch):
    out_file = os.path.join(scratch, "probe.json")
    start = time.monotonic()
    checker = Checker(program_dir, file, probe, out_file)
    try:
        out = []
        for after, _ in MOMENTS:
            time.sleep(max(0.0, start + after - time.monotonic()))
            out.append(rss_mib(checker.proc.pid))
        if os.path.exists(out_file):
            os.remove(out_file)
        checker.proc.send_signal(signal.SIGUSR2)
        deadline = time.monotonic() + 10
        while not os.path.exists(out_file) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.2)
        out.append(rss_mib(checker.proc.pid))
        with open(out_file) as f:
            heap = json.load(f)
        return out, heap
    finally:
        checker.close()


def measure_window(command, title, program):
    """[(window process MiB, tree MiB, node MiB)] at each moment, or None."""
    with peers_startup.started(command, title, program) as shown:
        if shown is None:
            return None
        proc, shown_at = shown[0], time.monotonic()
        out = []
        for after, _ in MOMENTS:
            time.sleep(max(0.0, shown_at + after - time.monotonic()))
            snap = treememory.snapshot(proc.pid)
            window = snap["processes"][0][1] / 1024
            node = sum(p[1] for p in snap["processes"] if p[0] == "node") / 1024
            out.append((window, snap["rss"] / 1024, node))
        for pid in peers_startup.tree_pids(proc.pid):
            try:
                with open(f"/proc/{pid}/comm") as f:
                    if f.read().strip() == "node" and node_options.found is None:
                        learn_node_options(pid)
            except OSError:
                pass
        return out


def spread(values):
    values = sorted(values)
    return f"{values[0]:6.1f} {statistics.median(values):6.1f} {values[-1]:6.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--kelva", default=os.path.join(HERE, "..", "build", "kelva", "kelva"))
    parser.add_argument("--bench-dir", default=os.path.join(HERE, "..", "build", "bench", "mainwindow"))
    parser.add_argument("--window-size", default="1250x800",
                        help="WxH of the bare window (default: the size of Kelva's first window with a file)")
    options = parser.parse_args()

    bare = os.path.abspath(os.path.join(options.bench_dir, "bench_bare_editor"))
    if not os.access(bare, os.X_OK):
        sys.exit(f"{bare} is needed")
    if not shutil.which("node"):
        sys.exit("node is needed")
    # Kelva keeps the X platform from loading the GL driver (some 50 MiB it never draws
    # with); the bare window is run the same way.
    os.environ["QT_XCB_GL_INTEGRATION"] = "none"
    copy_dir, kelva = peers_startup.kelva_copy(options.kelva)
    program_dir = os.path.dirname(kelva)
    font, points = peers_keys.kelva_font(program_dir)
    width, height = options.window_size.split("x")
    scratch = tempfile.mkdtemp(prefix="tree-floor-")
    program = os.path.join(scratch, "merhaba.py")
    with open(program, "w") as f:
        f.write('print("Merhaba")\n')
    probe = os.path.join(scratch, "probe.js")
    with open(probe, "w") as f:
        f.write(PROBE)

    figures = {name: [[] for _ in range(len(MOMENTS) + 1)]
               for name in ("node", "checker", "bare", "kelva window", "kelva node", "kelva tree")}
    heaps = []
    try:
        # Round 0 warms the disk caches and reads the checker's options; not counted.
        for round_number in range(-1, options.rounds):
            got_kelva = measure_window([kelva], treememory.TITLE, program)
            got_bare = measure_window([bare, program, font, str(points), width, height], "^bare editor$", None)
            got_node = measure_node()
            got_checker, heap = measure_checker(program_dir, program, probe, scratch)
            if round_number < 0:
                continue
            for index in range(len(MOMENTS)):
                if got_kelva:
                    figures["kelva window"][index].append(got_kelva[index][0])
                    figures["kelva tree"][index].append(got_kelva[index][1])
                    figures["kelva node"][index].append(got_kelva[index][2])
                if got_bare:
                    figures["bare"][index].append(got_bare[index][0])
                figures["node"][index].append(got_node[index])
                figures["checker"][index].append(got_checker[index])
            figures["checker"][len(MOMENTS)].append(got_checker[len(MOMENTS)])
            heaps.append(heap)
            shown = lambda got, column: f"{got[0][column]:.1f}" if got else "no window"
            print(f"round {round_number + 1}: kelva {shown(got_kelva, 1)}, bare {shown(got_bare, 0)}, "
                  f"node {got_node[0]:.1f}, checker {got_checker[0]:.1f} / after a full collection "
                  f"{got_checker[-1]:.1f} MiB", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.rmtree(copy_dir, ignore_errors=True)

    columns = [moment for _, moment in MOMENTS] + ["collected"]
    print(f"\nMiB resident, min / median / max over {options.rounds} rounds")
    print(f"{'':14}" + "".join(f"{c:>22}" for c in columns))
    for name, values in figures.items():
        print(f"{name:14}" + "".join(f"{spread(v) if v else 'n/a':>22}" for v in values))
    print("\nThe smallest tree with this stack (median bare window + median checker):")
    for index, column in enumerate(columns):
        if figures["checker"][index] and figures["bare"][min(index, len(MOMENTS) - 1)]:
            total = statistics.median(figures["checker"][index]) + statistics.median(
                figures["bare"][min(index, len(MOMENTS) - 1)])
            print(f"  {column:10} {total:6.1f}")
    if heaps:
        print("\nThe checker's heap, settled, before and after the full collection (MiB, median):")
        for key in ("before", "after"):
            med = lambda f: statistics.median(f(h[key]) for h in heaps) / 2**20
            print(f"  {key:7} used {med(lambda h: h['heap']['used_heap_size']):5.1f}, "
                  f"committed {med(lambda h: h['heap']['total_physical_size']):5.1f}, "
                  f"code {med(lambda h: h['code']['code_and_metadata_size']):4.1f}, "
                  f"bytecode {med(lambda h: h['code']['bytecode_and_metadata_size']):4.1f}, "
                  f"script sources {med(lambda h: h['code']['external_script_source_size']):4.1f}, "
                  f"malloced {med(lambda h: h['heap']['malloced_memory']):4.1f}")


if __name__ == "__main__":
    main()
