#!/usr/bin/env python3
"""Kelva beside the editors a school would otherwise pick: a program that dies, and memory through a session.

Each editor is started with the same program, which prints a line and dies dividing by
zero on its last line (an error no type check sees before the Run), under an X server of
its own (Xvfb) and with a HOME of its own, in interleaved rounds (round 0 warms the disk
caches and is not counted). Measured:

  - program dies -> text on screen: a real X key press (XTest) of the editor's own Run key
    goes to its window (Kelva F12, Thonny F5), and the clock stops when the error's mark
    shows in the part of the window where the editor explains it: Kelva's error list (the
    red mark of the row that holds the Turkish text), Thonny's shell (the red traceback).
    The clock reads that part of the screen and looks for error-red pixels that were not
    red before the key (a Run first empties the list or the shell: what is red after that
    is new). Two clocks end there: one started at the key, one at the program's death
    (the time the program writes to a file just before it dies, on the same monotonic
    clock). Kinds: the first Run 0.5 s after the window showed the program, the second
    Run of that file and the tenth ("warm"), the file unchanged; between two Runs the
    window settles and Kelva's terminal window, which stays open after the program, is
    closed.
  - the whole tree through a session: the resident memory of the editor's process and all
    its descendants (Kelva: the window and the type checker; Thonny: the window and its
    Python back end) 3 s after the window showed the program, 3 s after one Run and 3 s
    after ten Runs, in an editor started for this alone. Kelva's program terminal is
    not below it (its starter shell has gone) and is closed before each reading.

Printed: min/median/max over the rounds per editor and kind, the ratio of Kelva's median
to the peer's (kelva/thonny), and for the memory each stage's median over the window's.

Nothing is installed here. The peer is Debian's thonny, left out when not on PATH;
idle-python3.11 and mu-editor are not driven (a line says so, and whether they are
there). Needs Xvfb, xdotool and the X libraries with XTest and MIT-SHM.

    bench/peers_run.py [--rounds N] [--kelva build/kelva/kelva] [--figures run memory]
"""

import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from peers_startup import (Display, kelva_copy, kelva_interpreter, tree_pids, tree_rss_kib,
                           wait_for_window, xdotool)

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT_S = 60.0
READ_S = 0.5       # a learner looks at the program before the first Run
SETTLE_S = 3.0     # before a memory reading
RUN_WAIT_S = 30.0  # the longest a Run may take to show its error

# It dies of what only running it shows: an error the type check could see (a NameError)
# would be explained from the findings before the program has even started. Just before
# it dies it writes the time (the system's monotonic clock, the bench's own) to a file.
PROGRAM = ('import time\n'
           'sayi = 5\n'
           'print("Sonuç:", sayi * 2)\n'
           'open({death!r}, "w").write(repr(time.monotonic()))\n'
           'print(sayi / (sayi - 5))\n')

# A pixel of the error's red: much red, little green and blue (anti-aliased text included).
RED_MIN, OTHER_MAX = 150, 110
NEW_RED_PIXELS = 30


class XScreen:
    """The X display through Xlib, XTest and MIT-SHM: key presses and pieces of the screen."""

    class ShmInfo(ctypes.Structure):
        _fields_ = [("shmseg", ctypes.c_ulong), ("shmid", ctypes.c_int),
                    ("shmaddr", ctypes.c_void_p), ("readOnly", ctypes.c_int)]

    def __init__(self, name):
        p, u, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        self.x11 = x11 = self._lib("libX11.so.6", {
            "XOpenDisplay": (p, [ctypes.c_char_p]), "XDefaultRootWindow": (u, [p]),
            "XDefaultScreen": (i, [p]), "XDefaultVisual": (p, [p, i]), "XDefaultDepth": (i, [p, i]),
            "XStringToKeysym": (u, [ctypes.c_char_p]), "XKeysymToKeycode": (ctypes.c_ubyte, [p, u]),
            "XFlush": (i, [p]), "XSync": (i, [p, i]), "XFree": (i, [p]), "XCloseDisplay": (i, [p])})
        self.xtst = self._lib("libXtst.so.6", {"XTestFakeKeyEvent": (i, [p, ctypes.c_uint, i, u])})
        shm = ctypes.POINTER(self.ShmInfo)
        self.xext = self._lib("libXext.so.6", {
            "XShmCreateImage": (p, [p, p, ctypes.c_uint, i, p, shm, ctypes.c_uint, ctypes.c_uint]),
            "XShmAttach": (i, [p, shm]), "XShmDetach": (i, [p, shm]),
            "XShmGetImage": (i, [p, u, p, i, i, u])})
        self.libc = self._lib(None, {"shmget": (i, [i, ctypes.c_size_t, i]), "shmat": (p, [i, p, i]),
                                     "shmdt": (i, [p]), "shmctl": (i, [i, i, p])})
        self.display = x11.XOpenDisplay(name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {name}")
        self.root = x11.XDefaultRootWindow(self.display)
        self.areas = []

    @staticmethod
    def _lib(name, functions):
        lib = ctypes.CDLL(name)
        for function, (restype, argtypes) in functions.items():
            getattr(lib, function).restype = restype
            getattr(lib, function).argtypes = argtypes
        return lib

    def press(self, key):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(key.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)

    def area(self, x, y, width, height):
        """A function that returns the pixels (32-bit BGRX) of that piece of the screen."""
        info = self.ShmInfo()
        size = width * height * 4
        info.shmid = self.libc.shmget(0, size, 0o1000 | 0o600)  # IPC_PRIVATE, IPC_CREAT
        info.shmaddr = self.libc.shmat(info.shmid, None, 0)
        screen = self.x11.XDefaultScreen(self.display)
        image = self.xext.XShmCreateImage(self.display, self.x11.XDefaultVisual(self.display, screen),
                                          self.x11.XDefaultDepth(self.display, screen), 2,  # ZPixmap
                                          info.shmaddr, ctypes.byref(info), width, height)
        self.xext.XShmAttach(self.display, ctypes.byref(info))
        self.x11.XSync(self.display, 0)
        self.libc.shmctl(info.shmid, 0, None)  # IPC_RMID: gone once both sides detach
        self.areas.append((info, image))

        def grab():
            self.xext.XShmGetImage(self.display, self.root, image, x, y, 0xFFFFFFFF)
            return ctypes.string_at(info.shmaddr, size)
        return grab

    def close(self):
        for info, image in self.areas:
            self.xext.XShmDetach(self.display, ctypes.byref(info))
            self.x11.XFree(image)
            self.libc.shmdt(info.shmaddr)
        self.x11.XCloseDisplay(self.display)


LOW = bytes(1 if v <= OTHER_MAX else 0 for v in range(256))
HIGH = bytes(1 if v >= RED_MIN else 0 for v in range(256))


def red_mask(pixels):
    """One bit per pixel (as an int): whether it is error-red."""
    blue, green, red = (int.from_bytes(pixels[c::4].translate(table), "little")
                        for c, table in ((0, LOW), (1, LOW), (2, HIGH)))
    return blue & green & red


def time_run(screen, grab, key):
    """Presses the Run key; (when, when the red showed) as monotonic seconds, the second
    None if no red came that was not red before. What the Run empties stops counting as
    before."""
    last = grab()
    before = red_mask(last)
    start = time.monotonic()
    screen.press(key)
    while time.monotonic() - start < RUN_WAIT_S:
        now = grab()
        seen = time.monotonic()
        if now != last:
            last = now
            mask = red_mask(now)
            if (mask & ~before).bit_count() >= NEW_RED_PIXELS:
                return start, seen
            before &= mask
        time.sleep(0.0002)
    return start, None


def settle(grab, quiet_s=0.5, longest_s=5.0):
    """Waits until the piece of the screen has not changed for quiet_s."""
    last, still, start = grab(), time.monotonic(), time.monotonic()
    while time.monotonic() - still < quiet_s and time.monotonic() - start < longest_s:
        time.sleep(0.02)
        now = grab()
        if now != last:
            last, still = now, time.monotonic()


class Peer:
    """How one editor is started and where it explains a program's error."""

    def __init__(self, label, command, key, area, env=None, setup=None, after_run=None):
        self.label, self.command, self.key = label, command, key
        self.area = area  # (left, top, right, bottom) as fractions of the window
        self.env = env or (lambda home: {})
        self.setup = setup or (lambda home: None)
        self.after_run = after_run or (lambda display: None)


class Session:
    """One editor on its own display with the program open."""

    def __init__(self, peer, program):
        self.peer = peer
        self.display = Display()
        self.home = tempfile.mkdtemp(prefix="peer-home-")
        peer.setup(self.home)
        env = dict(os.environ, DISPLAY=self.display.name, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"), **peer.env(self.home))
        env.pop("QT_QPA_PLATFORM", None)
        self.proc = subprocess.Popen(peer.command + [program], env=env, cwd=self.home,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self.screen = XScreen(self.display.name)
        self.grab = None
        title = os.path.basename(program).replace(".", "\\.")
        self.window = wait_for_window(self.display.name, title, self.proc, TIMEOUT_S, 0.01)

    def watch(self):
        """Starts reading the editor's error area (once the window has its size)."""
        geometry = dict(line.split("=", 1) for line in xdotool(
            self.display.name, "getwindowgeometry", "--shell", self.window).splitlines())
        x, y = int(geometry["X"]), int(geometry["Y"])
        w, h = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        left, top, right, bottom = self.peer.area
        self.grab = self.screen.area(x + int(w * left), y + int(h * top),
                                     int(w * (right - left)), int(h * (bottom - top)))

    def run(self, death):
        """One Run through the editor's own key: (ms from the key, ms from the program's
        death) to the error on screen, each None if it did not come."""
        xdotool(self.display.name, "windowraise", self.window)
        xdotool(self.display.name, "windowfocus", "--sync", self.window)
        # The pointer outside every window, so that nothing lights up under it.
        xdotool(self.display.name, "mousemove", "0", "1079")
        if self.grab is None:
            self.watch()
        if os.path.exists(death):
            os.remove(death)
        pressed, shown = time_run(self.screen, self.grab, self.peer.key)
        settle(self.grab)
        self.peer.after_run(self.display.name)
        if shown is None:
            return None, None
        try:
            with open(death) as f:
                died = float(f.read())
        except (OSError, ValueError):
            died = None
        return (shown - pressed) * 1000, None if died is None else (shown - died) * 1000

    def tree_mib(self):
        return tree_rss_kib(self.proc.pid) / 1024

    def close(self):
        pids = tree_pids(self.proc.pid)
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        for pid in pids:  # a back end in a session of its own
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.proc.wait()
        self.peer.after_run(self.display.name)
        self.screen.close()
        self.display.close()
        shutil.rmtree(self.home, ignore_errors=True)


def close_terminals(display):
    """Closes the terminal windows Kelva's Runs left open (they hold the program's output)."""
    for window in xdotool(display, "search", "--class", "XTerm").split():
        pid = xdotool(display, "getwindowpid", window)
        if pid.isdigit():
            try:
                os.kill(int(pid), signal.SIGTERM)
            except ProcessLookupError:
                pass


def thonny_setup(home):
    user = os.path.join(home, "thonny-user")
    os.makedirs(user)
    # English, so that no language question comes before the window.
    with open(os.path.join(user, "configuration.ini"), "w") as f:
        f.write("[general]\nlanguage = en_US\n")


def kelva_setup(home):
    os.makedirs(os.path.join(home, ".bench-bin"))
    kelva_interpreter(os.path.join(home, ".bench-bin"))


def peers(kelva):
    out = [Peer("kelva", [kelva], "F12", (0.09, 0.74, 0.72, 0.96), setup=kelva_setup,
                env=lambda home: {"PATH": os.path.join(home, ".bench-bin") + ":" + os.environ.get("PATH", "")},
                after_run=close_terminals)]
    thonny = shutil.which("thonny")
    if thonny:
        out.append(Peer("thonny", [thonny], "F5", (0.0, 0.62, 0.70, 0.97), setup=thonny_setup,
                        env=lambda home: {"THONNY_USER_DIR": os.path.join(home, "thonny-user")}))
    else:
        print("thonny: not installed, left out")
    # Not driven: neither could be tried where this bench was written. IDLE's Run writes
    # below the earlier Runs' tracebacks in its shell window, so the clock would need the
    # rows the new one takes rather than a piece of the screen the Run empties.
    for label, binary in (("idle", "idle-python3.11"), ("mu", "mu-editor")):
        print(f"{label}: left out ({binary} {'not driven by this bench' if shutil.which(binary) else 'not installed'})")
    return out


RUN_KINDS = ("first", "second", "warm")
MEMORY_STAGES = ("window", "1 Run", "10 Runs")


def time_runs(peer, program, death):
    """The first, second and tenth Run of the program in an editor just started: for each
    (ms from the key, ms from the death)."""
    session = Session(peer, program)
    try:
        if not session.window:
            return None
        time.sleep(READ_S)
        got = {}
        for number in range(1, 11):
            figures = session.run(death)
            kind = {1: "first", 2: "second", 10: "warm"}.get(number)
            if kind:
                got[kind] = figures
        return got
    finally:
        session.close()


def session_memory(peer, program, death):
    """The tree's MiB with the program open, after one Run and after ten."""
    session = Session(peer, program)
    try:
        if not session.window:
            return None
        got = {}
        time.sleep(SETTLE_S)
        got["window"] = session.tree_mib()
        for number in range(1, 11):
            session.run(death)
            if number in (1, 10):
                time.sleep(SETTLE_S)
                got[MEMORY_STAGES[1 if number == 1 else 2]] = session.tree_mib()
        return got
    finally:
        session.close()


def ms(value):
    return "-" if value is None else f"{value:.0f} ms"


def spread(values):
    return f"{min(values):8.1f} {statistics.median(values):8.1f} {max(values):8.1f}"


def report(title, unit, kinds, figures, labels):
    print(f"\n{title}, {unit} min / median / max; Kelva's median over the peer's")
    for kind in kinds:
        for label in labels:
            values = [v for v in figures[label][kind] if v is not None]
            missed = len(figures[label][kind]) - len(values)
            if not values:
                print(f"  {kind:8} {label:8} nothing shown")
                continue
            line = f"  {kind:8} {label:8} {spread(values)}"
            kelva = [v for v in figures["kelva"][kind] if v is not None]
            if label != "kelva" and kelva:
                line += f"   kelva/{label} {statistics.median(kelva) / statistics.median(values):6.2f}"
            if kinds is MEMORY_STAGES and kind != kinds[0] and figures[label][kinds[0]]:
                line += f"   /window {statistics.median(values) / statistics.median(figures[label][kinds[0]]):5.2f}"
            if missed:
                line += f"   ({missed} showed nothing within {RUN_WAIT_S:.0f} s)"
            print(line, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--kelva", default=os.path.join(HERE, "..", "build", "kelva", "kelva"))
    parser.add_argument("--figures", nargs="+", default=["run", "memory"], choices=["run", "memory"])
    options = parser.parse_args()
    # Stopped from outside, it still closes the editors and removes its folders.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    copy_dir, kelva = kelva_copy(options.kelva)
    program_dir = tempfile.mkdtemp(prefix="peer-program-")
    program = os.path.join(program_dir, "deneme.py")
    death = os.path.join(program_dir, "olum")
    with open(program, "w", encoding="utf-8") as f:
        f.write(PROGRAM.format(death=death))

    editors = peers(kelva)
    labels = [p.label for p in editors]
    from_key = {label: {kind: [] for kind in RUN_KINDS} for label in labels}
    from_death = {label: {kind: [] for kind in RUN_KINDS} for label in labels}
    memory = {label: {stage: [] for stage in MEMORY_STAGES} for label in labels}
    try:
        for round_number in range(-1, options.rounds):
            counted = round_number >= 0
            for peer in editors:
                if "run" in options.figures:
                    got = time_runs(peer, program, death)
                    if got is None:
                        print(f"round {round_number + 1} {peer.label}: no window within {TIMEOUT_S:.0f} s")
                    elif counted:
                        for kind in RUN_KINDS:
                            from_key[peer.label][kind].append(got[kind][0])
                            from_death[peer.label][kind].append(got[kind][1])
                    print(f"round {round_number + 1} {peer.label}: " + ", ".join(
                        f"{k} {ms(v[0])} (death {ms(v[1])})" for k, v in (got or {}).items()), flush=True)
                if "memory" in options.figures:
                    got = session_memory(peer, program, death)
                    if got is None:
                        print(f"round {round_number + 1} {peer.label}: no window within {TIMEOUT_S:.0f} s")
                        continue
                    if counted:
                        for stage in MEMORY_STAGES:
                            memory[peer.label][stage].append(got[stage])
                    print(f"round {round_number + 1} {peer.label}: " + " -> ".join(
                        f"{v:.1f}" for v in got.values()) + " MiB", flush=True)
    finally:
        shutil.rmtree(program_dir, ignore_errors=True)
        shutil.rmtree(copy_dir, ignore_errors=True)

    print(f"\n{options.rounds} rounds (round 0 not counted)")
    if "run" in options.figures:
        report("Run key -> the error on screen", "ms", RUN_KINDS, from_key, labels)
        report("program dies -> the error on screen", "ms", RUN_KINDS, from_death, labels)
    if "memory" in options.figures:
        report("whole tree: window -> 1 Run -> 10 Runs", "MiB", MEMORY_STAGES, memory, labels)


if __name__ == "__main__":
    main()
