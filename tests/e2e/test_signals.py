"""Signals in the real terminal: those that end the program, those it ignores so that a refused
write fails like any other, and an end while the terminal's output is stopped."""

import os
import pathlib
import shlex
import signal
import sys
import termios

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown  # noqa: E402

ISSUE = b"YM 2400 960012.8022.80" + b" " * 40
LINE = "01-10-1994,2400,T10:00:00,READ,5.0,F%06d\r\n"



def assert_sane_modes(t):
    modes = t.tty_modes().split()
    for flag in ("echo", "icanon", "isig", "icrnl", "onlcr", "ixon"):
        assert flag in modes, "terminal mode %s is off after the program: %s" % (flag, t.tty_modes())
    assert "quit = ^\\;" in t.tty_modes(), "the quit key is not given back: %s" % t.tty_modes()


def assert_menu_left_on_screen(t):
    rows = t.screen()
    assert menu_shown(rows), "the last screen is gone:\n" + t.screen_dump(rows)
    assert t.cursor() == (24, 1), "cursor at %r" % (t.cursor(),)
    assert t.pane_modes()["cursor_flag"], "the cursor is hidden"


def test_signals_from_outside_end_like_ctrl_c(binary, examples):
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM):
        with Tollix(binary) as t:
            t.wait_for(menu_shown)
            os.kill(t.program_pid(), sig)
            assert t.wait_exit() == 0, sig
            assert_menu_left_on_screen(t)
            assert_sane_modes(t)
            assert t.files() == ["TOLLIX.CNF"], "nothing but the setup file created at start: %r" % t.files()


def test_pipe_and_file_size_signals_are_ignored(binary, examples):
    with Tollix(binary) as t:
        t.wait_for(menu_shown)
        for sig in (signal.SIGPIPE, signal.SIGXFSZ):
            os.kill(t.program_pid(), sig)
        t.send("Down")
        t.wait_for(lambda rows: t.cells(6)[30].bg == 7)
        assert t.exit_status() is None
        t.send("Escape")
        assert t.wait_exit() == 0


def test_cumulative_file_over_the_file_size_limit_ends_at_location_4(binary, examples):
    logs = {"AUTOSIG.JAN": "".join(LINE % (n % 10) for n in range(100))}  # 2,600 bytes
    earlier = b"an earlier TOLLIX.CUM".ljust(26 * 10, b".")
    # The limit, in 512-byte blocks, holds for the program alone.
    command = "(ulimit -f 1; exec %s)" % shlex.quote(os.path.abspath(binary))
    with Tollix(binary, files=dict(logs, **{"TOLLIX.CNF": ISSUE, "TOLLIX.CUM": earlier}), command=command) as t:
        t.wait_for(menu_shown)
        t.send("Escape")
        rows = t.wait_for(lambda rows: rows[24].startswith(" [Program Loc  4]  DOS error: Disk is full"))
        t.send("Enter")
        assert t.wait_exit() == 0, t.screen_dump(rows)
        assert_sane_modes(t)
        assert t.file("TOLLIX.CNF") == ISSUE
        assert t.file("TOLLIX.CUM") == earlier, "the earlier file is kept whole"
        assert t.files() == ["AUTOSIG.JAN", "TOLLIX.CNF", "TOLLIX.CUM"], "no temporary file is left: %r" % t.files()


def test_printed_report_over_the_file_size_limit_gives_the_print_notice(binary, examples):
    logs = {"AUTOSIG.JAN": "".join(LINE % n for n in range(10))}  # a printout of about 1,300 bytes
    earlier = b"an earlier printout\r\n" * 20  # 420 bytes: the printout crosses the limit
    command = "(ulimit -f 1; exec %s)" % shlex.quote(os.path.abspath(binary))
    with Tollix(binary, files=dict(logs, **{"TOLLIX.PRN": earlier}), command=command) as t:
        t.wait_for(menu_shown)
        t.send("Enter")
        t.wait_for(lambda rows: "[P] to send to Printer" in rows[24])
        t.send("p")
        t.wait_for(lambda rows: rows[24].startswith("Report could not be printed to TOLLIX.PRN."))
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.PRN") == earlier, "what was appended of the printout is taken back"


def test_an_end_while_output_is_stopped(binary, examples):
    with Tollix(binary) as t:
        t.wait_for(menu_shown)
        t.send("C-s")  # a key now, not flow control: it runs the highlighted report
        t.wait_for(lambda rows: "Total..." in "".join(rows))
        t.send("Enter")
        t.wait_for(menu_shown)
        # Output held as Ctrl-S held it before: a handler that waited on it would never end.
        fd = os.open(t.pane_tty(), os.O_RDWR | os.O_NOCTTY)
        try:
            termios.tcflow(fd, termios.TCOOFF)
            os.kill(t.program_pid(), signal.SIGTERM)
            assert t.wait_exit() == 0
        finally:
            termios.tcflow(fd, termios.TCOON)
            os.close(fd)
        assert_menu_left_on_screen(t)
        assert_sane_modes(t)
        # The program shares its terminal's open file with the shell, which must find it blocking.
        shell = t._tmux("display", "-p", "-t", t._target, "#{pane_pid}").strip()
        info = pathlib.Path("/proc/%s/fdinfo/0" % shell).read_text()
        flags = int(next(line.split()[1] for line in info.splitlines() if line.startswith("flags:")), 8)
        assert not flags & os.O_NONBLOCK, "the terminal is left non-blocking: %s" % info


if __name__ == "__main__":
    run_tests(globals())
