"""Every line that the three programs print as their help, and as the usage after a wrong
command line, fits a terminal of 80 columns: whatever options and commands they have."""

import os
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402

COLUMNS = 80


def columns(line):
    assert "\t" not in line, "a tab's width depends on the terminal: %r" % line
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def too_wide(text):
    return [(columns(line), line) for line in text.splitlines() if columns(line) > COLUMNS]


def test_help_and_usage_fit_80_columns(p):
    here = p.scratch()
    programs = [p.tollix, p.report]
    headless = os.environ.get("TOLLIX_HEADLESS", "")
    if os.path.exists(headless):
        programs.append(headless)
    else:
        print("tollix-headless is not built here (%r): its help is left out" % headless)
    for program in programs:
        shown = p.run(["--help"], here, program=program)
        assert shown.status == 0 and shown.out, (program, shown)
        assert too_wide(shown.out.decode()) == [], (program, too_wide(shown.out.decode()))
        # After the first line, which repeats what was typed, the usage.
        wrong = p.run(["--no-such-option"], here, program=program)
        assert wrong.status == 2 and wrong.err, (program, wrong)
        assert too_wide("\n".join(wrong.err.splitlines()[1:])) == [], (program, wrong.err)


if __name__ == "__main__":
    run_tests(globals())
