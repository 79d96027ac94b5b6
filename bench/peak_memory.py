"""Peak resident memory of a run, for bench/side_by_side.py: of a command as it is, and of the real
program in a terminal (a private tmux server, driven through tests/e2e/tmux_harness.py), each
under GNU time -v. A figure that cannot be had comes back as None with the reason."""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from tmux_harness import Tollix, tmux_available  # noqa: E402

PEAK = re.compile(rb"Maximum resident set size \(kbytes\): (\d+)")


def gnu_time():
    """The path of GNU time (Debian's package "time", which make bench installs), or None."""
    return shutil.which("time", path="/usr/bin:/bin")


def _peak(report):
    match = PEAK.search(report or b"")
    return int(match.group(1)) * 1024 if match else None


def peak_of_command(time_tool, command, cwd):
    if time_tool is None:
        return None, "no GNU time"
    result = subprocess.run([time_tool, "-v"] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=True)
    peak = _peak(result.stderr)
    return (peak, "GNU time -v") if peak else (None, "GNU time gave no peak")


def peak_in_terminal(time_tool, tollix, logs):
    """The real program on the logs in an 80x25 tmux pane: load, the yearly report, QUIT."""
    if time_tool is None:
        return None, "no GNU time"
    if not tmux_available():
        return None, "no tmux"
    files = sorted(str(path) for path in Path(logs).glob("AUTOSIG.*"))
    tollix = os.path.abspath(tollix)
    command = f"{shlex.quote(time_tool)} -v -o peak.txt {shlex.quote(tollix)}"
    with Tollix(tollix, copy=files, command=command) as t:
        t.wait_for("Forum limit reached")
        t.send("Enter")
        t.wait_for("Select Option with")
        t.send("Enter")
        t.wait_for("to Quit Display")
        t.send("Escape")
        t.wait_for("Select Option with")
        t.send("Escape")
        if t.wait_exit() != 0:
            return None, "the program did not end well"
        peak = _peak(t.file("peak.txt"))
    return (peak, "GNU time -v in tmux") if peak else (None, "GNU time gave no peak")
