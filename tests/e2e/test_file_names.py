"""Files that must never trap the user, in the real terminal: a FIFO or the terminal itself in the
place of each file the program opens is answered at once, and logs with lower-case names read as the upper-case ones."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown, error_line, after  # noqa: E402

ISSUE = b"YM 2400 960012.8022.80" + b" " * 40
LINE = "01-10-1994,2400,T10:00:00,READ,5.0,IBMPRO\r\n"
MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]
AT_ONCE = 5.0  # seconds: far more than the program needs, far less than a wait on a pipe





def test_fifo_as_the_setup_file_is_location_1(binary, examples):
    with Tollix(binary, files={"AUTOSIG.JAN": LINE}, command=after(binary, "mkfifo TOLLIX.CNF")) as t:
        t.wait_for(lambda rows: rows[24].startswith(error_line(1, "Bad file number")), timeout=AT_ONCE)
        t.send("Enter")
        assert t.wait_exit() == 0
        assert t.files() == ["AUTOSIG.JAN", "TOLLIX.CNF"]


def test_fifo_as_the_cumulative_file_is_location_4(binary, examples):
    with Tollix(binary, files={"TOLLIX.CNF": ISSUE, "AUTOSIG.JAN": LINE},
                command=after(binary, "mkfifo TOLLIX.CUM")) as t:
        t.wait_for(menu_shown)
        t.send("Escape")
        t.wait_for(lambda rows: rows[24].startswith(error_line(4, "Access denied")), timeout=AT_ONCE)
        t.send("Enter")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF") == ISSUE, "the setup was saved first"


def test_fifo_as_the_printer_file_gives_the_print_notice(binary, examples):
    with Tollix(binary, files={"AUTOSIG.JAN": LINE}, command=after(binary, "mkfifo TOLLIX.PRN")) as t:
        t.wait_for(menu_shown)
        t.send("Enter")
        t.wait_for("[P] to send to Printer")
        t.send("P")
        t.wait_for("Report could not be printed to TOLLIX.PRN.", timeout=AT_ONCE)
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0


def test_the_terminal_as_the_setup_file_is_location_1(binary, examples):
    # Once this blanked the screen and waited for 62 keystrokes.
    with Tollix(binary, files={"AUTOSIG.JAN": LINE}, command=after(binary, "ln -s /dev/tty TOLLIX.CNF")) as t:
        t.wait_for(lambda rows: rows[24].startswith(error_line(1, "Bad file number")), timeout=AT_ONCE)
        t.send("Enter")
        assert t.wait_exit() == 0


def test_the_terminal_as_the_cumulative_file_is_location_4(binary, examples):
    # Once this wrote the records onto the screen.
    with Tollix(binary, files={"TOLLIX.CNF": ISSUE, "AUTOSIG.JAN": LINE},
                command=after(binary, "ln -s /dev/tty TOLLIX.CUM")) as t:
        t.wait_for(menu_shown)
        t.send("Escape")
        rows = t.wait_for(lambda rows: rows[24].startswith(error_line(4, "Access denied")), timeout=AT_ONCE)
        assert not any("IBMPRO" in row for row in rows), rows
        t.send("Enter")
        assert t.wait_exit() == 0


def first_report_page(binary, logs):
    with Tollix(binary, copy=logs) as t:
        t.wait_for(menu_shown)
        t.send("Enter")
        rows = t.wait_for("[ENTER] to Continue")
        t.send("Escape")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert "TOLLIX.CNF" in t.files(), "the setup file the program makes has the upper-case name"
        return rows


def test_logs_with_lower_case_names_give_the_same_report(binary, examples):
    upper = [os.path.join(examples, "AUTOSIG." + month) for month in MONTHS]
    with tempfile.TemporaryDirectory() as lowered:
        lower = []
        for path in upper:
            target = os.path.join(lowered, os.path.basename(path).lower())
            shutil.copyfile(path, target)
            lower.append(target)
        expected = first_report_page(binary, upper)
        assert expected[0].startswith("# Recs=  400"), expected[0]
        assert first_report_page(binary, lower) == expected


if __name__ == "__main__":
    run_tests(globals())
