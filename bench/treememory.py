#!/usr/bin/env python3
"""The memory of Kelva's whole process tree with one file open: the window's process and
the type checker's runtime below it.

The real program is started with a one-line program, under an X server of its own (Xvfb)
and with a HOME of its own, and measured 3 s after its window is on screen and again once
it has settled (15 s after the window, when the checker's runtime has given back what its
start-up left over). Two measures of the tree:
  - rss: the sum of the processes' resident sizes (VmRSS), as the peers bench counts;
  - pages: each physical page the tree's processes map counted once (read through
    /proc/PID/pagemap, which gives page frame numbers to root only; otherwise left out).
    A page of a library that both processes map (the C library, libstdc++) counts once
    here and twice in rss.
Several program folders, each with a label, are measured in interleaved rounds, so a
before and an after are taken in one run. With --shipped-checker, each one is measured a
second time with the type checker package as npm ships it in place of the one the build
lays out. Printed: min/median/max over the rounds, and for the last round of each where
each process's resident memory lies, by mapped file.

    bench/treememory.py [--rounds N] [--kelva LABEL=build/kelva/kelva ...] [--shipped-checker]
"""

import argparse
import collections
import os
import shutil
import statistics
import struct
import sys
import tempfile
import time

import peers_startup

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "^Kelva Kod Editörü"
MOMENTS = ((3.0, "3 s"), (15.0, "settled"))
PAGE = 4096


def mappings(pid):
    """[(start, end, name, resident KiB)] of one process."""
    out = []
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and not fields[0].endswith(":"):
                start, end = (int(x, 16) for x in fields[0].split("-"))
                name = fields[5] if len(fields) > 5 else "[anonymous]"
                out.append([start, end, os.path.basename(name) if name.startswith("/") else name, 0])
            elif fields[0] == "Rss:":
                out[-1][3] = int(fields[1])
    return out


def frames(pid, maps):
    """The physical frames of a process's resident pages, or None when they cannot be read."""
    found = set()
    with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        for start, end, _, resident in maps:
            if not resident:
                continue
            pagemap.seek(start // PAGE * 8)
            data = pagemap.read((end - start) // PAGE * 8)
            for (entry,) in struct.iter_unpack("<Q", data):
                if entry >> 63:
                    found.add(entry & ((1 << 55) - 1))
    if found and found == {0}:
        return None
    return found


def snapshot(root):
    """{name, rss, pages, processes: [(name, rss KiB, {mapping: KiB})], shared: {mapping: KiB}}."""
    rss, processes, owners = 0, [], collections.defaultdict(set)
    readable = True
    for pid in peers_startup.tree_pids(root):
        try:
            with open(f"/proc/{pid}/comm") as f:
                name = f.read().strip()
            maps = mappings(pid)
            pages = frames(pid, maps) if readable else None
        except OSError:
            continue
        by_file = collections.Counter()
        for _, _, mapping, resident in maps:
            by_file[mapping] += resident
        total = sum(by_file.values())
        rss += total
        processes.append((name, total, by_file))
        if pages is None:
            readable = False
        else:
            for frame in pages:
                owners[frame].add(pid)
    shared = sum(1 for pids in owners.values() if len(pids) > 1) * PAGE // 1024
    return {"rss": rss, "pages": len(owners) * PAGE // 1024 if readable else None,
            "shared": shared if readable else None, "processes": processes}


def measure(kelva, program):
    """[snapshot at each moment] of one start, or None."""
    with peers_startup.started([kelva], TITLE, program) as shown:
        if shown is None:
            return None
        proc, shown_at = shown[0], time.monotonic()
        result = []
        for after, _ in MOMENTS:
            time.sleep(max(0.0, shown_at + after - time.monotonic()))
            result.append(snapshot(proc.pid))
        return result


def spread(values):
    values = sorted(values)
    return f"{values[0]:6.1f} {statistics.median(values):6.1f} {values[-1]:6.1f}"


def print_breakdown(label, snap, top):
    print(f"\n{label}, last round, 3 s after the window (MiB resident, by mapping):")
    for name, total, by_file in snap["processes"]:
        print(f"  {name}: {total / 1024:.1f}")
        for mapping, kib in by_file.most_common(top):
            if kib >= 100:
                print(f"    {kib / 1024:6.1f}  {mapping}")
    if snap["shared"] is not None:
        print(f"  pages mapped by more than one process of the tree: {snap['shared'] / 1024:.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--kelva", action="append", metavar="LABEL=PATH",
                        help="a program to measure (default: now=build/kelva/kelva)")
    parser.add_argument("--shipped-checker", action="store_true",
                        help="also measure each with the type checker package as shipped")
    parser.add_argument("--top", type=int, default=12, help="mappings shown per process")
    options = parser.parse_args()

    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed")
    given = options.kelva or ["now=" + os.path.join(HERE, "..", "build", "kelva", "kelva")]
    shipped = os.path.join(HERE, "..", "node_modules", "pyright")
    if options.shipped_checker and not os.path.isfile(os.path.join(shipped, "package.json")):
        sys.exit("no node_modules/pyright (run scripts/bootstrap)")

    # Kelva writes its settings beside itself: each runs from a copy of its program folder.
    scratch = tempfile.mkdtemp(prefix="tree-kelva-")
    programs = []
    for number, item in enumerate(given):
        label, _, path = item.rpartition("=")
        path = os.path.abspath(path)
        if not os.access(path, os.X_OK):
            sys.exit(f"no Kelva program at {path}")
        copies = [(label or path, None)]
        if options.shipped_checker:
            copies.append((f"{label or path}, checker as shipped", shipped))
        for copy_number, (name, checker) in enumerate(copies):
            folder = os.path.join(scratch, f"{number}-{copy_number}")
            shutil.copytree(os.path.dirname(path), folder, symlinks=True)
            if checker:
                shutil.rmtree(os.path.join(folder, "Bin", "pyright"))
                os.symlink(os.path.abspath(checker), os.path.join(folder, "Bin", "pyright"))
            programs.append((name, os.path.join(folder, os.path.basename(path))))
    program = os.path.join(scratch, "merhaba.py")
    with open(program, "w") as f:
        f.write('print("Merhaba")\n')

    results = {name: [] for name, _ in programs}
    try:
        # Round 0 warms the disk caches and lets each copy write its settings; not counted.
        for round_number in range(-1, options.rounds):
            for name, kelva in programs:
                got = measure(kelva, program)
                if round_number < 0:
                    continue
                if got is None:
                    print(f"round {round_number + 1} {name}: no window within {peers_startup.TIMEOUT_S:.0f} s")
                    continue
                results[name].append(got)
                parts = ", ".join(f"{p[0]} {p[1] / 1024:.1f}" for p in got[0]["processes"])
                print(f"round {round_number + 1} {name}: 3 s {got[0]['rss'] / 1024:.1f} MiB ({parts}), "
                      f"settled {got[1]['rss'] / 1024:.1f} MiB", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"\nMiB, min / median / max over {options.rounds} rounds; ratio: median over the first's")
    print(f"{'':34} {'moment':8} {'rss':>20} {'ratio':>6} {'pages':>20} {'window':>20} {'checker':>20}")
    base = {}
    for name, rounds in results.items():
        if not rounds:
            continue
        for index, (_, moment) in enumerate(MOMENTS):
            snaps = [r[index] for r in rounds]
            rss = [s["rss"] / 1024 for s in snaps]
            base.setdefault(moment, statistics.median(rss))
            pages = [s["pages"] / 1024 for s in snaps if s["pages"] is not None]
            window = [s["processes"][0][1] / 1024 for s in snaps]
            checker = [sum(p[1] for p in s["processes"] if p[0] == "node") / 1024 for s in snaps]
            print(f"{name[:34]:34} {moment:8} {spread(rss):>20} {statistics.median(rss) / base[moment]:6.2f} "
                  f"{spread(pages) if pages else 'n/a':>20} {spread(window):>20} {spread(checker):>20}")
    for name, rounds in results.items():
        if rounds:
            print_breakdown(name, rounds[-1][0], options.top)


if __name__ == "__main__":
    main()
