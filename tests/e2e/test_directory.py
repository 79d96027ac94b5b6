"""tollix -C DIR in the real terminal: the logs are read from DIR, and the setup file is made
there, not in the directory it was started from."""

import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown  # noqa: E402

LINE = b"03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"



def test_runs_in_the_directory_given(binary, examples):
    command = "mkdir logs && mv AUTOSIG.MAR logs/ && %s -C logs" % shlex.quote(os.path.abspath(binary))
    with Tollix(binary, files={"AUTOSIG.MAR": LINE * 3}, command=command) as t:
        t.wait_for(menu_shown)
        assert t.text(1, 8, 5) == "    3", t.screen_dump()
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.files() == ["logs"], "nothing is written where it was started"
        assert (t.dir / "logs" / "TOLLIX.CNF").stat().st_size == 62


if __name__ == "__main__":
    run_tests(globals())
