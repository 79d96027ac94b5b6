"""Drives the built tollix binary in a real terminal: a private tmux server, one pane.

Python standard library only. Typical use in a tests/e2e/test_*.py script:

    from tmux_harness import Tollix, run_tests

    def test_menu(binary, examples):
        with Tollix(binary, files={"AUTOSIG.JAN": b"..."}) as t:
            t.wait_for("Select Option with")
            t.send("Down", "Enter")
            assert t.row(5).startswith("...")

    if __name__ == "__main__":
        run_tests(globals())

Tollix(binary, width=80, height=25, files=None, copy=(), then_shell=False, command=None,
       job_control=False)
    Starts a private tmux server (`tmux -L <unique>`, its socket in a temp directory) whose one
    pane is `width` x `height` (status line off) and runs the binary there, in a fresh empty
    directory, with LANG=C.UTF-8 and the TERM that tmux sets. `files` maps names to bytes (or
    str) written into that directory first; `copy` lists paths copied into it. After the program
    ends the pane stays alive: its exit status goes to a file, the terminal modes (`stty -a`) to
    another, and the pane then sleeps, or, with then_shell=True, runs an interactive /bin/sh with
    the prompt "$ ". `command` replaces the plain run of the binary by a shell command of your own
    (the binary's quoted path is in `t.quoted_binary`), e.g. to redirect its output.
    With job_control=True the pane runs an interactive /bin/sh (prompt "$ ") that starts the
    program as its job, so that Ctrl-Z stops it and `fg` typed at the prompt continues it; the
    shell stays after the program ends, and wait_exit() types there what records the exit status
    and the modes.
    Use it as a context manager, or call close(): that kills the server and removes the directory.

Attributes: dir (pathlib.Path, the program's current directory), binary, width, height.

Keys and text:
    send(*keys)          tmux key names, one by one: "Enter", "Escape", "Up", "Down", "Left",
                         "Right", "Home", "End", "PPage", "NPage", "IC", "DC", "BSpace", "Tab",
                         "F1".."F12", "C-c", or a literal word. After "Escape" it waits ~150 ms so
                         that the next key is not read as part of an escape sequence.
    type_text(text)      the characters of the text, literally (no key names).
    send_bytes(data)     raw bytes, even ones that make no character (`send-keys -H`).
    resize(width, height)  resizes the window (and so the pane).

Reading:
    screen()             the rows as a list of `height` strings of exactly `width` characters.
    row(n)               row n (1-based) as a string.
    text(row, col, length)  the characters from (row, col), 1-based.
    cells(n)             row n as a list of Cell(char, fg, bg, bold, blink, reverse); colours are
                         ANSI numbers 0-15 (0-255 for 256-colour cells), None for the default.
    screen_dump()        the screen as text with row numbers, for failure messages.
    cursor()             (row, column), 1-based.
    pane_modes()         the pane's terminal state as tmux sees it: a dict of alternate_on
                         (alternate screen), cursor_flag (cursor shown), keypad_cursor_flag and
                         keypad_flag (keypad transmit mode), each True or False.
    pane_tty()           the path of the pane's terminal device.
    wait_for(what, timeout=10.0)  polls the screen until `what` holds, then returns the rows; never
                         a fixed sleep. `what` is a text that must appear on some row, or a
                         predicate taking the rows. On timeout raises AssertionError with the dump.
    exit_status()        the program's exit status, or None while it runs.
    wait_exit(timeout=10.0)  waits for the program to end and returns its exit status.
    tty_modes()          the `stty -a` output taken right after the program ended ("" before).
    program_pid()        the pid of the running program (the pane shell's child).
    files()              sorted names of the files in `dir`.
    file(name)           the bytes of a file in `dir`, or None.

menu_shown(rows), error_line(location, message), wait_error(t, location, message, timeout),
after(binary, shell_command)   what several tests look for, and a pane command that prepares
                         the directory before it runs the program.

run_tests(namespace)     runs every function named test_* of the namespace in order of definition,
                         each called as fn(binary, examples) with the paths from sys.argv[1:3];
                         prints one line per test and "N passed, N failed", and exits 0 when all
                         passed, 1 otherwise, or 77 (skipped) when tmux is not installed.
"""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
from collections import namedtuple

ESCAPE_PAUSE = 0.15
POLL_INTERVAL = 0.02
SKIP = 77

Cell = namedtuple("Cell", "char fg bg bold blink reverse")

_counter = 0


def tmux_available():
    return shutil.which("tmux") is not None


class Tollix:
    def __init__(self, binary, width=80, height=25, files=None, copy=(), then_shell=False, command=None,
                 job_control=False):
        global _counter
        _counter += 1
        self.binary = os.path.abspath(binary)
        self.quoted_binary = shlex.quote(self.binary)
        self.width = width
        self.height = height
        self._base = pathlib.Path(tempfile.mkdtemp(prefix="tollix-e2e-"))
        self.dir = self._base / "run"
        self.dir.mkdir()
        self._status = self._base / "status"
        self._modes = self._base / "stty"
        self._server = "tollix-%d-%d-%s" % (os.getpid(), _counter, os.urandom(3).hex())
        self._target = "tollix"
        self._config = self._base / "tmux.conf"
        self._config.write_text(
            "set -g status off\n"
            "set -g default-size %dx%d\n"
            "set -g history-limit 0\n" % (width, height)
        )
        for name, content in (files or {}).items():
            data = content.encode() if isinstance(content, str) else content
            (self.dir / name).write_bytes(data)
        for path in copy:
            shutil.copy(path, self.dir)

        self._env = {k: v for k, v in os.environ.items() if not k.startswith(("TMUX", "LC_"))}
        self._env["LANG"] = "C.UTF-8"
        self._env["TMUX_TMPDIR"] = str(self._base)  # the server's socket goes away with the directory
        self._env.setdefault("TERM", "xterm-256color")  # for the tmux client only; the pane gets tmux's

        run = command if command is not None else self.quoted_binary
        shell = "exec env ENV= PS1='$ ' /bin/sh -i"
        then = shell if then_shell else "exec sleep 600"
        self._job_control = job_control
        self._record = "echo $? > %s; stty -a > %s 2>&1" % (
            shlex.quote(str(self._status)), shlex.quote(str(self._modes)))
        if job_control:
            script = "cd %s || exit; %s" % (shlex.quote(str(self.dir)), shell)
        else:
            # The trap keeps the pane's shell alive through the Ctrl-C that ends the program.
            script = "trap : INT; ulimit -c 0; cd %s || exit; %s; %s; %s" % (
                shlex.quote(str(self.dir)), run, self._record, then)
        try:
            self._tmux("new-session", "-d", "-s", self._target, "-x", str(width), "-y", str(height),
                       "-c", str(self.dir), "--", "/bin/sh", "-c", script)
            if job_control:
                self.wait_for(_ends_with_prompt)
                # The program itself is the job, so the shell sees it stop only once it has.
                self.type_text("ulimit -c 0; %s" % run)
                self.send("Enter")
        except BaseException:
            self.close()
            raise

    # ---- plumbing ----

    def _tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self._server, "-f", str(self._config)] + list(args),
                                env=self._env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=30)
        if result.returncode != 0:
            raise RuntimeError("tmux %s failed: %s"
                               % (" ".join(args), result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", errors="replace")

    def close(self):
        subprocess.run(["tmux", "-L", self._server, "kill-server"], env=self._env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        shutil.rmtree(self._base, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    # ---- keys ----

    def send(self, *keys):
        for key in keys:
            self._tmux("send-keys", "-t", self._target, key)
            if key in ("Escape", "Esc", "C-["):
                time.sleep(ESCAPE_PAUSE)

    def type_text(self, text):
        self._tmux("send-keys", "-t", self._target, "-l", text)

    def send_bytes(self, data):
        self._tmux("send-keys", "-t", self._target, "-H", *("%02x" % b for b in data))

    def resize(self, width, height):
        self._tmux("resize-window", "-t", self._target, "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    # ---- reading ----

    def _capture(self, escapes=False):
        args = ["capture-pane", "-p", "-N", "-t", self._target]
        if escapes:
            args.insert(2, "-e")
        return self._tmux(*args).split("\n")

    def screen(self):
        width, height = self._pane_size()
        lines = self._capture()[:height]
        lines += [""] * (height - len(lines))
        return [line.ljust(width)[:width] for line in lines]

    def _pane_size(self):
        w, h = self._tmux("display", "-p", "-t", self._target, "#{pane_width} #{pane_height}").split()
        return int(w), int(h)

    def row(self, n):
        return self.screen()[n - 1]

    def text(self, row, col, length):
        return self.row(row)[col - 1:col - 1 + length]

    def cells(self, n):
        return parse_styled_line(self._capture(escapes=True)[n - 1])

    def screen_dump(self, rows=None):
        rows = rows if rows is not None else self.screen()
        return "\n".join("%2d|%s|" % (i + 1, line) for i, line in enumerate(rows))

    def cursor(self):
        x, y = self._tmux("display", "-p", "-t", self._target, "#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def pane_modes(self):
        names = ("alternate_on", "cursor_flag", "keypad_cursor_flag", "keypad_flag")
        values = self._tmux("display", "-p", "-t", self._target, " ".join("#{%s}" % n for n in names)).split()
        return {name: value == "1" for name, value in zip(names, values)}

    def pane_tty(self):
        return self._tmux("display", "-p", "-t", self._target, "#{pane_tty}").strip()

    def wait_for(self, what, timeout=10.0):
        test = what if callable(what) else (lambda rows: any(what in line for line in rows))
        deadline = time.monotonic() + timeout
        while True:
            rows = self.screen()
            if test(rows):
                return rows
            if time.monotonic() > deadline:
                label = what if isinstance(what, str) else getattr(what, "__name__", "condition")
                raise AssertionError("timed out after %.1f s waiting for %r; the screen:\n%s"
                                     % (timeout, label, self.screen_dump(rows)))
            time.sleep(POLL_INTERVAL)

    def exit_status(self):
        try:
            text = self._status.read_text().strip()
        except FileNotFoundError:
            return None
        return int(text) if text else None

    def wait_exit(self, timeout=10.0):
        if self._job_control and not self._status.exists():
            self.wait_for(_ends_with_prompt, timeout)
            self.type_text(self._record)
            self.send("Enter")
        deadline = time.monotonic() + timeout
        while True:
            status = self.exit_status()
            # The modes file is written right after the status; wait for both, and for stty to
            # have written into the file the shell created for it.
            if status is not None and self._modes.exists() and self._modes.stat().st_size > 0:
                return status
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end within %.1f s; the screen:\n%s"
                                     % (timeout, self.screen_dump()))
            time.sleep(POLL_INTERVAL)

    def tty_modes(self):
        try:
            return self._modes.read_text()
        except FileNotFoundError:
            return ""

    def program_pid(self, timeout=10.0):
        shell = self._tmux("display", "-p", "-t", self._target, "#{pane_pid}").strip()
        deadline = time.monotonic() + timeout
        while True:
            try:
                children = pathlib.Path("/proc/%s/task/%s/children" % (shell, shell)).read_text().split()
            except OSError:
                children = []
            if children:
                return int(children[0])
            if time.monotonic() > deadline:
                raise AssertionError("the program's process did not appear")
            time.sleep(POLL_INTERVAL)

    def files(self):
        return sorted(p.name for p in self.dir.iterdir())

    def file(self, name):
        try:
            return (self.dir / name).read_bytes()
        except OSError:
            return None


def _ends_with_prompt(rows):
    filled = [row.rstrip() for row in rows if row.strip()]
    return bool(filled) and filled[-1] == "$"


# ---- what several tests look for ----

def menu_shown(rows):
    """The main menu is on the screen, below the status line."""
    return rows[0].startswith("# Recs=") and "Select Option with" in rows[2]


def error_line(location, message):
    """The first 54 columns of row 25 when the file check at the location failed."""
    return (" [Program Loc  %d]  DOS error: %s" % (location, message)).ljust(54)[:54]


def wait_error(t, location, message, timeout=10.0):
    """Waits for that error line with its " [ENTER]  to Continue ..." and returns the rows."""
    rows = t.wait_for(lambda rows: rows[24].startswith(error_line(location, message)), timeout=timeout)
    assert rows[24][54:79] == " [ENTER]  to Continue ...", rows[24]
    return rows


def after(binary, shell_command):
    """A pane command that prepares the directory, then runs the program."""
    return "%s && %s" % (shell_command, shlex.quote(os.path.abspath(binary)))


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_styled_line(line):
    """Splits one line of `capture-pane -e` output into Cells."""
    style = {"fg": None, "bg": None, "bold": False, "blink": False, "reverse": False}
    cells = []
    pos = 0
    while pos < len(line):
        match = _SGR.match(line, pos)
        if match:
            _apply_sgr(style, match.group(1))
            pos = match.end()
            continue
        if line[pos] == "\x1b":  # some other sequence: skip it whole
            end = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|.)").match(line, pos)
            pos = end.end() if end else pos + 1
            continue
        cells.append(Cell(line[pos], style["fg"], style["bg"], style["bold"], style["blink"],
                          style["reverse"]))
        pos += 1
    return cells


def _apply_sgr(style, params):
    codes = [int(p) if p.isdigit() else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            style.update(fg=None, bg=None, bold=False, blink=False, reverse=False)
        elif code == 1:
            style["bold"] = True
        elif code == 5:
            style["blink"] = True
        elif code == 7:
            style["reverse"] = True
        elif code == 22:
            style["bold"] = False
        elif code == 25:
            style["blink"] = False
        elif code == 27:
            style["reverse"] = False
        elif 30 <= code <= 37:
            style["fg"] = code - 30
        elif 90 <= code <= 97:
            style["fg"] = code - 90 + 8
        elif code == 39:
            style["fg"] = None
        elif 40 <= code <= 47:
            style["bg"] = code - 40
        elif 100 <= code <= 107:
            style["bg"] = code - 100 + 8
        elif code == 49:
            style["bg"] = None
        elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            style["fg" if code == 38 else "bg"] = codes[i + 2]
            i += 2
        i += 1


def run_tests(namespace):
    if not tmux_available():
        print("tmux is not installed: skipped")
        sys.exit(SKIP)
    if len(sys.argv) < 2:
        print("usage: %s <tollix binary> [examples dir]" % sys.argv[0])
        sys.exit(2)
    binary = sys.argv[1]
    examples = sys.argv[2] if len(sys.argv) > 2 else ""
    run_test_functions(namespace, binary, examples)


def run_test_functions(namespace, *args):
    """Calls every function named test_* of the namespace, in order of definition, as fn(*args);
    prints one line per test and "N passed, N failed", and exits 0 when all passed, else 1."""
    tests = [(name, fn) for name, fn in namespace.items() if name.startswith("test_") and callable(fn)]
    passed = failed = 0
    for name, fn in tests:
        started = time.monotonic()
        try:
            fn(*args)
        except Exception:  # a failed assertion or a harness error: report it and go on
            failed += 1
            print("FAIL %s (%.1f s)" % (name, time.monotonic() - started))
            traceback.print_exc(file=sys.stdout)
        else:
            passed += 1
            print("PASS %s (%.1f s)" % (name, time.monotonic() - started))
        sys.stdout.flush()
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(0 if failed == 0 else 1)
