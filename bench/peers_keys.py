#!/usr/bin/env python3
"""Key -> screen beside a bare QScintilla window and the editors a school would otherwise pick.

Each editor shows the same program (20 KB, 200 KB and 2 MB of a learner's code) in a
window of its own, under an X server of its own (Xvfb) and with a HOME of its own. A real
X key press (XTest, as xdotool sends it) goes to the focused window, and the clock stops
when the pixels on the screen change (bench_keyclock): by default those of a piece of the
screen of the same size for every editor, around the line the keys type on. Reading the
screen takes time in proportion to what is read: a clock that reads a whole 1920x1080
window sees the same editor's key about 1.5 ms later than one that reads a 1090x615 one
(--watch window times the whole window, --watch screen the whole screen). A round types
a short statement at the start of the program and takes it back with BackSpace; every
editor gets one round in turn (interleaved), after one warming round that is not counted.

Editors: Kelva (the program given; with --before also another build of it, to compare
in one run), the bare window (bench_bare_editor: a
QsciScintilla with the stock Python lexer, Kelva's code font and point size, the size of
Kelva's editor), and Debian's thonny when it is on PATH (a peer not installed is left out).

Printed per size: min/median/max over the rounds of each round's median key, the ratio of
each median to the bare window's, and, for Kelva, to Thonny's.

    bench/peers_keys.py [--rounds N] [--sizes 20 200 2000] [--kelva build/kelva/kelva]
                        [--bench-dir build/bench/mainwindow] [--watch line|window|screen]
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from peers_startup import Display, kelva_interpreter, wait_for_window, xdotool

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT_S = 90.0
SETTLE_S = 2.0

# The learner's program of the in-process benches (bench/learnerprogram.h).
BLOCK = ('def hesapla(sayılar, çarpan=2):\n'
         '    """Sayıların toplamını döndürür."""\n'
         '    toplam = 0  # (ara toplam\n'
         '    for i in range(len(sayılar)):\n'
         '        toplam += sayılar[i] * çarpan\n'
         '    sözlük = {\'anahtar\': [1, 2, 3], "değer": (4, 5)}\n'
         '    if toplam > 10 and sözlük[\'anahtar\']:\n'
         '        print("Büyük: {}".format(toplam), end=\'\')\n'
         '    return input(\'Devam? \') or str(toplam)\n\n')


def learner_program(size):
    block = BLOCK.encode()
    return block * -(-size // len(block))


class Editor:
    """One editor running on its own display with the program open."""

    def __init__(self, label, command, title, env_extra, home):
        self.label = label
        self.display = Display()
        self.home = home
        env = dict(os.environ, DISPLAY=self.display.name, HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), **env_extra)
        env.pop("QT_QPA_PLATFORM", None)
        self.proc = subprocess.Popen(command, env=env, cwd=home, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        self.window = wait_for_window(self.display.name, title, self.proc, TIMEOUT_S, 0.1)
        if self.window:
            time.sleep(SETTLE_S)

    def focus(self):
        xdotool(self.display.name, "windowactivate", "--sync", self.window)
        xdotool(self.display.name, "windowfocus", "--sync", self.window)
        # A click into the editor (the middle of the window, a little above: below it
        # Thonny has its shell), then the caret to the start of the program.
        geometry = dict(line.split("=", 1) for line in
                        xdotool(self.display.name, "getwindowgeometry", "--shell", self.window).splitlines())
        x = int(geometry["X"]) + int(geometry["WIDTH"]) // 2
        y = int(geometry["Y"]) + int(geometry["HEIGHT"]) * 2 // 5
        xdotool(self.display.name, "mousemove", "--sync", str(x), str(y), "click", "1")
        # The pointer out of the way, so that no mark under it lights up as the text moves.
        xdotool(self.display.name, "mousemove", "--sync", "0", "0")
        time.sleep(0.2)
        xdotool(self.display.name, "key", "--clearmodifiers", "ctrl+Home")
        time.sleep(0.3)

    def round(self, clock, watch):
        env = dict(os.environ, DISPLAY=self.display.name)
        out = subprocess.run([clock, "1", watch], env=env, capture_output=True, text=True, timeout=300).stdout
        keys = [float(v) for line in out.splitlines() if line.startswith("round") for v in line.split(":")[1].split()]
        keys = [k for k in keys if k >= 0]
        return statistics.median(keys) if keys else None

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        self.display.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--sizes", type=int, nargs="+", default=[20, 200, 2000], help="KB")
    parser.add_argument("--kelva", default=os.path.join(HERE, "..", "build", "kelva", "kelva"))
    parser.add_argument("--before", default="", help="another Kelva program to time in the same run, as 'before'")
    parser.add_argument("--bench-dir", default=os.path.join(HERE, "..", "build", "bench", "mainwindow"))
    parser.add_argument("--watch", default="line", choices=["line", "window", "screen"],
                        help="what the clock reads: the typed line, the whole window, the whole screen")
    parser.add_argument("--editor-size", default="", help="WxH of the bare window (default: the size of Kelva's editor in its first window on a 1920x1080 screen)")
    options = parser.parse_args()

    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed")
    clock = os.path.abspath(os.path.join(options.bench_dir, "bench_keyclock"))
    bare = os.path.abspath(os.path.join(options.bench_dir, "bench_bare_editor"))
    for binary in (clock, bare, os.path.abspath(options.kelva)):
        if not os.access(binary, os.X_OK):
            sys.exit(f"{binary} is needed")

    # Kelva writes its settings beside itself: it runs from a copy of its program folder.
    copy_dir = tempfile.mkdtemp(prefix="peer-kelva-")
    kelvas = {}
    for label, path in (("kelva", options.kelva), ("before", options.before)):
        if path:
            shutil.copytree(os.path.dirname(os.path.abspath(path)), os.path.join(copy_dir, label), symlinks=True)
            kelvas[label] = os.path.join(copy_dir, label, os.path.basename(path))
    kelva = kelvas["kelva"]
    font, points = kelva_font(os.path.dirname(kelva))
    width, height = (int(v) for v in (options.editor_size or "1090x615").split("x"))
    thonny = shutil.which("thonny")
    if not thonny:
        print("thonny: not installed, left out")

    for size in options.sizes:
        folder = tempfile.mkdtemp(prefix="peer-keys-")
        program = os.path.join(folder, "buyuk.py")
        with open(program, "wb") as f:
            f.write(learner_program(size * 1000))
        editors = []
        try:
            for label, binary in kelvas.items():
                home = os.path.join(folder, label + "-home")
                bin_dir = os.path.join(home, ".bench-bin")
                os.makedirs(bin_dir)
                kelva_interpreter(bin_dir)
                editors.append(Editor(label, [binary, program], "buyuk\\.py",
                                      {"PATH": bin_dir + ":" + os.environ.get("PATH", "")}, home))
            home = os.path.join(folder, "bare-home")
            os.makedirs(home)
            editors.append(Editor("bare", [bare, program, font, str(points), str(width), str(height)],
                                  "^bare editor$", {}, home))
            if thonny:
                home = os.path.join(folder, "thonny-home")
                user = os.path.join(home, "thonny-user")
                os.makedirs(user)
                with open(os.path.join(user, "configuration.ini"), "w") as f:
                    f.write("[general]\nlanguage = en_US\n")
                editors.append(Editor("thonny", [thonny, program], "buyuk\\.py", {"THONNY_USER_DIR": user}, home))
            editors = [e for e in editors if e.window or print(f"{e.label}: no window within {TIMEOUT_S:.0f} s")
                       or e.close()]
            figures = {e.label: [] for e in editors}
            for round_number in range(-1, options.rounds):
                for e in editors:
                    e.focus()
                    key = e.round(clock, options.watch)
                    if round_number >= 0 and key is not None:
                        figures[e.label].append(key)
            print(f"{size} KB: key -> screen ms, min / median / max over {options.rounds} rounds of each round's median key")
            base = statistics.median(figures["bare"]) if figures.get("bare") else None
            for label, values in figures.items():
                if not values:
                    print(f"  {label:8} no key reached the screen")
                    continue
                med = statistics.median(values)
                line = f"  {label:8} {min(values):7.2f} {med:7.2f} {max(values):7.2f}"
                if base:
                    line += f"   / bare {med / base:5.2f}"
                if label in kelvas and figures.get("thonny"):
                    line += f"   / thonny {med / statistics.median(figures['thonny']):5.2f}"
                print(line, flush=True)
        finally:
            for e in editors:
                e.close()
            shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(copy_dir, ignore_errors=True)


def kelva_font(program_dir):
    """Kelva's code font and point size: [Font] code_font and [Size] size of its settings,
    or their defaults."""
    font, points = "Consolas", 16
    section = ""
    try:
        with open(os.path.join(program_dir, "Config", "kelva.ini"), encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line.startswith("[") and line.endswith("]"):
                    section = line[1:-1].lower()
                    continue
                key, _, value = line.partition("=")
                key, value = key.strip().lower(), value.strip()
                if (section, key) == ("font", "code_font") and value:
                    font = value
                elif (section, key) == ("size", "size") and value.isdigit():
                    points = int(value)
    except OSError:
        pass
    return font, points


if __name__ == "__main__":
    main()
