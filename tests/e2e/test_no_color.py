"""NO_COLOR in the real terminal: no colour in either display mode, bold for a bright foreground
and reverse for an inverse attribute, in the terminal's own colours."""

import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown  # noqa: E402

SETUP = b"N%s 2400 960012.8022.80" + b" " * 40



def test_no_colour_in_either_display_mode(binary, examples):
    for mode in (b"M", b"C"):
        command = "NO_COLOR=1 %s" % shlex.quote(os.path.abspath(binary))
        with Tollix(binary, files={"TOLLIX.CNF": SETUP % mode}, command=command) as t:
            t.wait_for(menu_shown)
            for n in range(1, 26):
                coloured = [c for c in t.cells(n) if c.fg is not None or c.bg is not None]
                assert not coloured, (mode, n, coloured[:3])
            row1 = t.cells(1)
            assert all(c.reverse and not c.bold for c in row1[32:46]), (mode, row1[32:46])  # the title
            assert all(c.bold and not c.reverse for c in row1[74:79]), (mode, row1[74:79])  # the limit
            assert not row1[0].bold and not row1[0].reverse, (mode, row1[0])               # "# Recs="
            highlighted = t.cells(5)[25:54]
            assert all(c.reverse for c in highlighted), (mode, highlighted)
            t.send("Escape")
            assert t.wait_exit() == 0
            # The screen left behind has no colour either.
            assert all(c.fg is None and c.bg is None for n in (1, 5) for c in t.cells(n)), mode
            assert all(c.reverse for c in t.cells(1)[32:46]), mode


def test_an_empty_no_color_keeps_the_colours(binary, examples):
    command = "NO_COLOR= %s" % shlex.quote(os.path.abspath(binary))
    with Tollix(binary, command=command) as t:
        t.wait_for(menu_shown)
        assert (t.cells(1)[0].fg, t.cells(1)[0].bg) == (7, 0)
        t.send("Escape")
        assert t.wait_exit() == 0


if __name__ == "__main__":
    run_tests(globals())
