"""The real terminal: start-up screen, colours and glyphs, the end of the program in every way it
can end, terminal sizes, and the run without a terminal."""

import os
import pathlib
import shlex
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests  # noqa: E402

TITLE = " TOLLIX v 1.0 "
FIRST_ITEM = " By Forums for Year"
TOO_SMALL = "TOLLIX needs a terminal of 80 columns by 25 rows."


def menu_shown(rows):
    return rows[0].startswith("# Recs=") and rows[4][25:].startswith(FIRST_ITEM)


def assert_sane_modes(t):
    modes = t.tty_modes().split()
    for flag in ("echo", "icanon", "isig", "icrnl", "onlcr"):
        assert flag in modes, "terminal mode %s is off after the program: %s" % (flag, t.tty_modes())


def assert_menu_left_on_screen(t):
    rows = t.screen()
    assert menu_shown(rows), "the last screen is gone:\n" + t.screen_dump(rows)
    assert t.cursor() == (24, 1), "cursor at %r" % (t.cursor(),)


def test_start_screen_colours_and_escape(binary, examples):
    with Tollix(binary) as t:
        rows = t.wait_for(menu_shown)
        status = rows[0]
        assert status[0:7] == "# Recs=", status
        assert status[68:74] == "Limit=", status
        assert status[32:46] == TITLE, status
        assert rows[2][48:50] == "\u2191\u2193", "row 3, columns 49-50: %r" % rows[2][48:50]

        # Mono colours on a 16-colour terminal: normal light grey on black, the title inverse
        # (black on light grey), the limit digits and the arrows bright white.
        row1 = t.cells(1)
        assert (row1[0].fg, row1[0].bg) == (7, 0), row1[0]
        assert all((c.fg, c.bg) == (0, 7) for c in row1[32:46]), row1[32:46]
        assert all(c.fg == 15 for c in row1[74:79]), row1[74:79]
        assert all(c.fg == 15 for c in t.cells(3)[48:50])
        highlighted = t.cells(5)[25:54]
        assert all((c.fg, c.bg) == (0, 7) for c in highlighted), highlighted

        t.send("Escape")
        assert t.wait_exit() == 0
        assert_menu_left_on_screen(t)
        assert_sane_modes(t)


def test_colours_on_terminals_with_fewer_colours(binary, examples):
    # (terminal type, what the inverse title looks like, what the bright limit digits look like)
    cases = [
        ("screen", dict(fg=0, bg=7, reverse=False), dict(fg=7, bold=True)),
        ("vt100", dict(fg=None, bg=None, reverse=True), dict(fg=None, bold=True)),
    ]
    for term, title, digits in cases:
        with Tollix(binary, command="TERM=%s %s" % (term, shlex.quote(os.path.abspath(binary)))) as t:
            t.wait_for(menu_shown)
            row1 = t.cells(1)
            for cell in row1[32:46]:
                assert all(getattr(cell, k) == v for k, v in title.items()), (term, cell)
            for cell in row1[74:79]:
                assert all(getattr(cell, k) == v for k, v in digits.items()), (term, cell)
            assert t.row(3)[48:50] == "\u2191\u2193", term
            t.send("Escape")
            assert t.wait_exit() == 0, term
            assert_menu_left_on_screen(t)


def test_crash_signal_restores_the_terminal(binary, examples):
    with Tollix(binary) as t:
        t.wait_for(menu_shown)
        os.kill(t.program_pid(), signal.SIGSEGV)
        # The signal's own action follows the restore: the shell sees a death by SIGSEGV.
        assert t.wait_exit() == 128 + signal.SIGSEGV
        rows = t.screen()
        assert menu_shown(rows), t.screen_dump(rows)
        # The shell reports the crash from row 24, where the cursor was left.
        assert rows[23].startswith("Segmentation fault"), t.screen_dump(rows)
        assert_sane_modes(t)


def test_plain_ascii_in_a_locale_without_utf8(binary, examples):
    command = "LANG=C LC_ALL=C %s" % shlex.quote(os.path.abspath(binary))
    with Tollix(binary, command=command) as t:
        rows = t.wait_for(menu_shown)
        assert rows[2][48:50] == "^v", rows[2]
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.row(3)[48:50] == "^v"
        assert t.cursor() == (24, 1)


def test_arrow_keys_move_the_highlight(binary, examples):
    with Tollix(binary) as t:
        t.wait_for(menu_shown)

        def highlighted_row():
            for row in range(5, 11):
                if t.cells(row)[30].bg == 7:
                    return row
            return None

        t.send("Down")
        t.wait_for(lambda rows: highlighted_row() == 6)
        t.send("Up")
        t.wait_for(lambda rows: highlighted_row() == 5)
        t.send("Escape")
        assert t.wait_exit() == 0


def test_shell_goes_on_from_row_24(binary, examples):
    with Tollix(binary, then_shell=True) as t:
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0
        t.wait_for(lambda rows: rows[23].startswith("$ "))
        assert t.row(1).startswith("# Recs=")
        t.type_text("echo ok")
        t.send("Enter")
        # Typed text is echoed and the line is read whole: the terminal is usable again.
        t.wait_for(lambda rows: ["$ echo ok", "ok"] == [line.rstrip() for line in rows[22:24]])


def test_larger_terminal_draws_top_left(binary, examples):
    with Tollix(binary, width=100, height=40) as t:
        rows = t.wait_for(menu_shown)
        assert rows[0][68:74] == "Limit=" and rows[0][32:46] == TITLE, rows[0]
        assert all(line[80:].strip() == "" for line in rows), t.screen_dump(rows)
        assert all(line.strip() == "" for line in rows[25:]), t.screen_dump(rows)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert_menu_left_on_screen(t)


def test_small_terminal_shows_the_size_message(binary, examples):
    with Tollix(binary, width=70, height=20) as t:
        rows = t.wait_for(TOO_SMALL)
        assert rows[0].rstrip() == TOO_SMALL, t.screen_dump(rows)
        assert all(line.strip() == "" for line in rows[1:]), t.screen_dump(rows)
        # Keys are swallowed while the screen cannot be seen: this ESC must not end the program,
        # or the menu below would never be drawn.
        t.send("Escape")
        t.resize(80, 25)
        t.wait_for(menu_shown)
        assert t.exit_status() is None

        t.resize(79, 25)
        t.wait_for(lambda rows: rows[0].rstrip() == TOO_SMALL)
        t.resize(80, 24)
        t.wait_for(lambda rows: rows[0].rstrip() == TOO_SMALL)
        t.resize(80, 25)
        rows = t.wait_for(menu_shown)
        assert TOO_SMALL not in "".join(rows), t.screen_dump(rows)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert_menu_left_on_screen(t)


def test_ctrl_c_ends_at_once_with_a_sane_terminal(binary, examples):
    with Tollix(binary) as t:
        t.wait_for(menu_shown)
        t.send("C-c")
        assert t.wait_exit() == 0
        assert_menu_left_on_screen(t)
        assert_sane_modes(t)


def test_stdin_not_a_terminal(binary, examples):
    with tempfile.TemporaryDirectory() as directory:
        result = subprocess.run([os.path.abspath(binary)], cwd=directory, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        assert result.returncode == 1, result
        lines = result.stderr.decode().splitlines()
        assert len(lines) == 1 and "terminal" in lines[0], lines
        assert result.stdout == b""
        assert os.listdir(directory) == [], "files were touched: %r" % os.listdir(directory)


def test_stdout_not_a_terminal(binary, examples):
    with Tollix(binary, command="%s > ../out 2> ../err" % shlex.quote(os.path.abspath(binary))) as t:
        assert t.wait_exit() == 1
        base = pathlib.Path(t.dir).parent
        lines = (base / "err").read_text().splitlines()
        assert len(lines) == 1 and "terminal" in lines[0], lines
        assert (base / "out").read_bytes() == b""
        assert t.files() == []


if __name__ == "__main__":
    run_tests(globals())
