"""Change Setup in the real terminal: the defaults file, editing every field, the colours taking
effect at once, and the saved file after QUIT."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown  # noqa: E402

DEFAULTS = b"NM 2400 960012.8022.80" + b" " * 40
# The time field is nine characters: a mark, then HH:MM:SS (a leading blank would be stripped).
ONE_LOG_LINE = "01-10-1994,2400,T10:00:00,READ,5.0,IBMPRO\r\n"



def cursor_visible(t):
    return t._tmux("display", "-p", "-t", t._target, "#{cursor_flag}").strip() == "1"


def test_change_setup_end_to_end(binary, examples):
    with Tollix(binary, files={"AUTOSIG.JAN": ONE_LOG_LINE}) as t:
        t.wait_for(menu_shown)
        assert t.file("TOLLIX.CNF") == DEFAULTS, t.file("TOLLIX.CNF")

        t.send("Down", "Down", "Down", "Down", "Enter")
        t.wait_for("Set-up:")
        assert t.text(5, 14, 7) == "Baud 1:"
        assert t.text(5, 24, 5) == " 2400"
        assert t.text(5, 46, 5) == "nnnnn", "a field shows its placeholder until its turn"
        assert t.cursor() == (5, 24)
        assert cursor_visible(t), "the cursor shows while a text field is edited"
        assert t.cells(5)[23].reverse or (t.cells(5)[23].fg, t.cells(5)[23].bg) == (0, 7)

        t.type_text("1200")                 # over " 2400": "12000"
        t.send("Enter")
        t.wait_for(lambda rows: rows[4][45:50] == "12.80")
        t.type_text("13000")                # a rate without a point counts in thousandths
        t.send("Enter", "Enter", "Enter")   # Baud 2 and Rate 2 kept
        t.wait_for(lambda rows: rows[7][35:43] == "        ")
        t.type_text("ibmpro")
        t.send("Enter")
        t.wait_for(lambda rows: rows[7][35:43] == "IBMPRO  ")
        t.send("Enter", "Enter", "Enter", "Enter")
        t.wait_for(lambda rows: rows[13][35:40] == "Mono ")
        assert not cursor_visible(t), "the cursor is hidden from the first choice field on"
        assert t.row(14)[41] == "\u2193"
        t.send("Down", "Enter")             # Display: Color
        t.wait_for(lambda rows: rows[14][35:38] == "No ")
        t.send("Down", "Enter")             # Issue TOLLIX.CUM File: Yes

        t.wait_for(menu_shown)
        row1 = t.cells(1)
        assert (row1[0].fg, row1[0].bg) == (6, 4), "status line redrawn in Color: %r" % (row1[0],)
        assert all((c.fg, c.bg) == (0, 6) for c in row1[32:46]), row1[32:46]
        assert t.file("TOLLIX.CNF") == DEFAULTS, "the setup reaches the file only at QUIT"

        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF") == b"YC12000 960013000" + b"22.80" + b"IBMPRO  " + b" " * 32
        cum = t.file("TOLLIX.CUM")
        assert cum is not None and len(cum) == 26, cum
        assert cum[:22] == b"IBMPRO  19940110100000", cum


def test_next_run_starts_in_the_saved_colours(binary, examples):
    saved = b"YC 2400 960012.8022.80" + b" " * 40
    with Tollix(binary, files={"TOLLIX.CNF": saved, "AUTOSIG.JAN": ONE_LOG_LINE}) as t:
        t.wait_for(menu_shown)
        assert (t.cells(1)[0].fg, t.cells(1)[0].bg) == (6, 4)
        t.send("Down", "Down", "Down", "Down", "Enter")
        t.wait_for("Set-up:")
        for _ in range(9):
            t.send("Enter")
        t.wait_for(lambda rows: rows[13][35:40] == "Color")
        t.send("Enter")
        t.wait_for(lambda rows: rows[14][35:38] == "No ")
        t.send("Enter")                     # the issue flag falls back to "N"
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF") == b"NC 2400 960012.8022.80" + b" " * 40
        assert t.file("TOLLIX.CUM") is None


def test_ctrl_c_after_a_change_keeps_the_old_file(binary, examples):
    with Tollix(binary) as t:
        t.wait_for(menu_shown)
        t.send("Down", "Down", "Down", "Down", "Enter")
        t.wait_for("Set-up:")
        t.type_text("9999")
        for _ in range(9):
            t.send("Enter")
        t.send("Enter", "Enter")
        t.wait_for(menu_shown)
        t.send("C-c")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF") == DEFAULTS


if __name__ == "__main__":
    run_tests(globals())
