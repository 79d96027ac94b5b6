"""tollix's own command line, run without a terminal: help and version need none, a wrong
command line is refused before anything else, and no file is touched on the way."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import listing, project_version, run_tests  # noqa: E402


# A wrong command line: the fault in one line, then where the help is, and nothing else.
TRY = "\nTry 'tollix --help' for more information.\n"


def test_command_line_table(p):
    directory = p.scratch({"AUTOSIG.MAR": "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"})
    before = listing(directory)
    cases = [
        # arguments, status, a text of standard output, a text of standard error
        (["--help"], 0, "usage: tollix [-C DIR | --directory=DIR]", None),
        (["-h"], 0, "--directory=DIR", None),
        (["--version"], 0, "tollix %s\n" % project_version(p), None),
        (["--bogus"], 2, None, TRY),
        (["-x"], 2, None, TRY),
        (["-C"], 2, None, TRY),
        (["extra"], 2, None, TRY),
        (["-C", ".", "extra"], 2, None, TRY),
        (["-C", "missing"], 1, None, "cannot change to directory missing"),
        # Entered, then stopped where every run without a terminal stops.
        (["-C", "."], 1, None, "needs an interactive terminal"),
    ]
    for args, status, out, err in cases:
        result = p.run(args, directory, program=p.tollix)
        assert result.status == status, (args, result)
        if out is not None:
            assert out in result.out.decode() and result.err == "", (args, result)
        else:
            assert result.out == b"" and err in result.err, (args, result)
        if err == TRY:
            assert result.err.startswith("tollix: ") and result.err.count("\n") == 2, (args, result)
    assert listing(directory) == before, "no TOLLIX.CNF, nothing else"


if __name__ == "__main__":
    run_tests(globals())
