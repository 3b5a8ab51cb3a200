#!/usr/bin/env python3
"""Kelva beside the editors a school would otherwise pick: start time and memory.

Each editor is started with the same one-line program, under an X server of its own
(Xvfb) and with a HOME of its own, in interleaved rounds. Measured per start:
  - the time from starting the process to its first window being on screen (for Kelva:
    the start page, and also the main window when it is given the program);
  - the resident memory of the whole process tree 3 s after that window appeared, and how
    much of the web engine (its libraries and the Qt Quick and QML ones it needs) the tree
    has mapped by then, in size and resident.
Printed: min/median/max over the rounds and the ratios of the medians to Kelva's start
page, measured in the same run.

Nothing is installed here. The peers are Debian's idle-python3.11, thonny and mu-editor;
each one that is not on PATH is left out. Needs Xvfb and xdotool.

    bench/peers_startup.py [--rounds N] [--kelva build/kelva/kelva]
"""

import argparse
import contextlib
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SETTLE_S = 3.0
TIMEOUT_S = 60.0


class Display:
    """One Xvfb server; its number is read back through -displayfd."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        self.name = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def tree_pids(root):
    """The root and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        out.append(pid)
        todo.extend(children.get(pid, []))
    return out


def tree_rss_kib(root):
    total = 0
    for pid in tree_pids(root):
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


# The web engine's own libraries and those only it brings in.
WEB_ENGINE_FILES = ("libQt5WebEngine", "libQt5WebChannel", "libQt5Quick", "libQt5Qml",
                    "libQt5Positioning", "QtWebEngineProcess", "qtwebengine_")


def tree_web_engine_kib(root):
    """(mapped, resident) KiB of the web engine's files over the whole tree."""
    mapped = resident = 0
    for pid in tree_pids(root):
        try:
            with open(f"/proc/{pid}/smaps") as f:
                counting = False
                for line in f:
                    head = line.split(None, 1)[0]
                    if "-" in head and not head.endswith(":"):
                        fields = line.split()
                        counting = len(fields) >= 6 and any(n in fields[5] for n in WEB_ENGINE_FILES)
                    elif counting and head == "Size:":
                        mapped += int(line.split()[1])
                    elif counting and head == "Rss:":
                        resident += int(line.split()[1])
        except OSError:
            pass
    return mapped, resident


def xdotool(display, *args):
    """What xdotool prints, run on `display`."""
    env = dict(os.environ, DISPLAY=display)
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()


def wait_for_window(display, title, proc, timeout, interval):
    """The last visible window titled `title` on `display` (a pattern), looked for every
    `interval` seconds while `proc` runs, at most `timeout` seconds; None without one."""
    start = time.monotonic()
    while time.monotonic() - start < timeout and proc.poll() is None:
        found = xdotool(display, "search", "--onlyvisible", "--name", title).split()
        if found:
            return found[-1]
        time.sleep(interval)
    return None


def window_shown(display, pids, name):
    """A visible window of the editor: with a title pattern, one of its processes' windows
    of that title; without, any window on its own display that has a class (Tk windows
    carry no process id, and Thonny's first window, its first-run settings, no title)."""
    env = dict(os.environ, DISPLAY=display)
    searches = ([["--pid", str(pid), "--name", name] for pid in pids] if name
                else [["--class", "."]])
    for search in searches:
        found = subprocess.run(["xdotool", "search", "--onlyvisible"] + search, env=env,
                               capture_output=True, text=True).stdout.strip()
        if found:
            return True
    return False


def kelva_interpreter(folder):
    """A python3 on PATH that answers the start page's package check with 'present'
    (after starting the real interpreter), so that no offer to install comes first."""
    path = os.path.join(folder, "python3")
    with open(path, "w") as f:
        f.write('#!/bin/sh\n'
                '[ "$1" = "-c" ] && [ "$2" = "import appJar" ] && exec /usr/bin/python3 -c pass\n'
                'exec /usr/bin/python3 "$@"\n')
    os.chmod(path, 0o755)


@contextlib.contextmanager
def started(command, name, program):
    """Starts one editor with `program` under an X server and a HOME of its own; yields
    (its process, seconds to its window) once the window is on screen, or None when no
    window came; the editor and its X server are ended afterwards."""
    display = Display()
    home = tempfile.mkdtemp(prefix="peer-home-")
    bin_dir = os.path.join(home, ".bench-bin")
    os.makedirs(bin_dir)
    kelva_interpreter(bin_dir)
    env = dict(os.environ, DISPLAY=display.name, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               PATH=bin_dir + ":" + os.environ.get("PATH", ""))
    env.pop("QT_QPA_PLATFORM", None)
    args = command + ([program] if program else [])
    start = time.monotonic()
    proc = subprocess.Popen(args, env=env, cwd=home, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        shown = None
        while time.monotonic() - start < TIMEOUT_S:
            if proc.poll() is not None:
                break
            if window_shown(display.name, tree_pids(proc.pid), name):
                shown = (proc, time.monotonic() - start)
                break
            time.sleep(0.01)
        yield shown
    finally:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()
        display.close()
        shutil.rmtree(home, ignore_errors=True)


def measure(command, name, program):
    """Starts one editor; returns (seconds to its window, tree RSS in KiB, web-engine KiB
    mapped, resident) or None."""
    with started(command, name, program) as shown:
        if shown is None:
            return None
        proc, seconds = shown
        time.sleep(SETTLE_S)
        return (seconds, tree_rss_kib(proc.pid), *tree_web_engine_kib(proc.pid))


def kelva_copy(kelva):
    """Checks for the tools the benches need and for Kelva at `kelva`; returns the folder of
    a copy of its program folder and the copy's executable. Kelva writes its settings
    beside itself, so a bench runs it from such a copy."""
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed")
    kelva = os.path.abspath(kelva)
    if not os.access(kelva, os.X_OK):
        sys.exit(f"no Kelva program at {kelva}")
    copy_dir = tempfile.mkdtemp(prefix="peer-kelva-")
    shutil.copytree(os.path.dirname(kelva), os.path.join(copy_dir, "kelva"), symlinks=True)
    return copy_dir, os.path.join(copy_dir, "kelva", os.path.basename(kelva))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--kelva", default=os.path.join(HERE, "..", "build", "kelva", "kelva"))
    options = parser.parse_args()

    copy_dir, kelva = kelva_copy(options.kelva)

    program_dir = tempfile.mkdtemp(prefix="peer-program-")
    program = os.path.join(program_dir, "merhaba.py")
    with open(program, "w") as f:
        f.write('print("Merhaba")\n')

    # (label, command, window title pattern or None for any window, with the program?)
    editors = [("kelva start page", [kelva], "^Kelva Kod Editörü$", False),
               ("kelva with file", [kelva], "^Kelva Kod Editörü", True)]
    for label, binary in (("idle", "idle-python3.11"), ("thonny", "thonny"), ("mu", "mu-editor")):
        if shutil.which(binary):
            editors.append((label, [binary], None, True))
        else:
            print(f"{label}: {binary} not installed, left out")

    times = {e[0]: [] for e in editors}
    memory = {e[0]: [] for e in editors}
    web = {e[0]: [] for e in editors}
    # Round 0 warms the disk caches and lets Kelva write its settings; it is not counted.
    for round_number in range(-1, options.rounds):
        for label, command, name, with_file in editors:
            got = measure(command, name, program if with_file else None)
            if round_number < 0:
                continue
            if got is None:
                print(f"round {round_number + 1} {label}: no window within {TIMEOUT_S:.0f} s")
                continue
            times[label].append(got[0])
            memory[label].append(got[1] / 1024)
            web[label].append((got[2] / 1024, got[3] / 1024))
            print(f"round {round_number + 1} {label}: {got[0]:.3f} s, {got[1] / 1024:.1f} MiB, "
                  f"web engine {got[2] / 1024:.1f} MiB mapped, {got[3] / 1024:.1f} MiB resident", flush=True)
    shutil.rmtree(program_dir, ignore_errors=True)
    shutil.rmtree(copy_dir, ignore_errors=True)

    base = "kelva start page"
    if not times[base]:
        sys.exit("Kelva showed no start page")
    base_time = statistics.median(times[base])
    base_mem = statistics.median(memory[base])
    print()
    print(f"{'editor':18} {'start s min/med/max':>22} {'Kelva/it':>9} {'tree MiB min/med/max':>24} {'it/Kelva':>9}"
          f" {'web engine MiB mapped/resident (median)':>40}")
    for label, *_ in editors:
        if not times[label]:
            continue
        t, m = times[label], memory[label]
        med_t, med_m = statistics.median(t), statistics.median(m)
        print(f"{label:18} {min(t):6.3f} {med_t:6.3f} {max(t):6.3f}   {base_time / med_t:9.2f} "
              f"{min(m):7.1f} {med_m:7.1f} {max(m):7.1f}   {med_m / base_mem:9.2f} "
              f"{statistics.median(w[0] for w in web[label]):28.1f} / "
              f"{statistics.median(w[1] for w in web[label]):.1f}")
    print("\nKelva/it: Kelva's start page time over the editor's (at most 1.0: Kelva is on screen first);")
    print("it/Kelva: the editor's tree memory over Kelva's at the start page.")


if __name__ == "__main__":
    main()
