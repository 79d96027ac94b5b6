"""tollix-report from the command line: statuses, standard output and error, the formats parsed
back and checked against the text report, and files left as they were."""

import csv
import fcntl
import io
import json
import os
import pty
import stat
import struct
import subprocess
import sys
import termios

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import listing, project_version, run_tests  # noqa: E402

HEADER = ["name", "class1_minutes", "class1_dollars", "class2_minutes", "class2_dollars", "total_minutes",
          "total_dollars"]
KINDS = [["forums"], ["forums", "feb"], ["forums", "mar", "5"], ["forums", "--from=1994-02-14", "--to=1994-03-05"],
         ["months"]]
GOOD = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"
# The columns of a report line: minutes and dollars of class 1, class 2 and the total.
COLUMNS = [(11, 18), (19, 27), (30, 37), (38, 46), (53, 60), (61, 69)]


def text_rows(text):
    """The report lines of the text format (after the rule line) as name and six numbers."""
    lines = text.splitlines()
    rule = next(i for i, line in enumerate(lines) if line.startswith("--------"))
    rows = []
    for line in lines[rule + 1:]:
        line = line.ljust(69)
        rows.append([line[:8].rstrip()] + [float(line[a:b].strip() or 0) for a, b in COLUMNS])
    return rows


def test_command_line_table(p):
    empty = p.scratch()
    cases = [
        # arguments, status, where "usage" (or the help) is written
        (["--help"], 0, "out"),
        (["-h"], 0, "out"),
        (["--version"], 0, "out"),
        ([], 2, "err"),
        (["year"], 2, "err"),
        (["--bogus", "forums"], 2, "err"),
        (["forums", "-f"], 2, "err"),
        (["-f", "xml", "forums"], 2, "err"),
        (["-f", "CSV", "forums"], 5, None),  # any case; no logs here
        (["forums", "13"], 2, "err"),
        (["forums", "mar", "32"], 2, "err"),
        (["forums", "--from=1994-02-30", "--to=1994-03-01"], 2, "err"),
        (["forums", "--from=1994-02-14", "mar"], 2, "err"),
        (["records", "--limit=5"], 2, "err"),
        (["-f", "print", "records"], 2, "err"),
        (["months", "--cycle-day=29"], 2, "err"),
        (["months", "mar"], 2, "err"),
        (["check", "extra"], 2, "err"),
        (["-f", "csv", "check"], 2, "err"),
    ]
    for args, status, where in cases:
        result = p.run(args, empty)
        assert result.status == status, (args, result)
        if where == "err":
            # The fault in one line, then where the help is, and nothing else.
            lines = result.err.splitlines()
            assert len(lines) == 2 and lines[0].startswith("tollix-report: ") and result.out == b"", (args, result)
            assert lines[1] == "Try 'tollix-report --help' for more information.", (args, result)
        elif where == "out":
            assert result.err == "" and result.out, (args, result)
    assert p.run(["--version"], empty).out == ("tollix-report %s\n" % project_version(p)).encode()
    assert b"forums [--from=DAY] [--to=DAY]" in p.run(["--help"], empty).out
    assert listing(empty) == {}, "no file is made"


def test_directory_option(p):
    fixture = p.scratch(fixture=True)
    here = p.run(["forums"], fixture)
    elsewhere = p.run(["-C", str(fixture), "forums"], p.scratch())
    assert here.status == 0 and elsewhere.status == 0
    assert elsewhere.out == here.out
    twice = p.run(["-C", fixture.name, "--directory=" + fixture.name, "forums"], fixture.parent)
    assert twice.out == here.out and twice.status == 0, "each -C is entered from the starting directory"
    assert twice.err == f"tollix-report: note: {fixture.name}: 109 records also in an earlier directory, counted once\n" \
        "tollix-report: forum limit reached: the forums after the first 99 are counted on CatchAll\n", twice.err
    start = p.run(["-C", fixture.name, "-C", ".", "forums"], fixture.parent)
    assert start.out == here.out and start.status == 5 and "tollix-report: .: no logs\n" in start.err, start
    missing = p.run(["-C", str(fixture / "missing"), "forums"], fixture)
    assert missing.status == 4 and "missing" in missing.err and missing.out == b"", missing
    a_file = p.run(["-C", str(fixture / "AUTOSIG.JAN"), "check"], fixture)
    assert a_file.status == 4 and "AUTOSIG.JAN" in a_file.err, a_file


def test_a_fault_in_any_directory_rules_the_report_out(p):
    """Every -C is entered and its setup read before anything is written: a fault in the second
    gives its status and no report, whatever the command."""
    fixture = p.scratch(fixture=True)
    start = fixture.parent
    short = p.scratch({"TOLLIX.CNF": "NM 2400 9600", "AUTOSIG.MAR": GOOD})
    output = p.scratch()
    for words, status, err in (
            (["-C", short.name], 3, f"the setup file {short.name}/TOLLIX.CNF cannot be used: Input past end"),
            (["-C", "missing"], 4, "cannot change to directory missing: No such file or directory"),
            (["-C", str(fixture / "AUTOSIG.JAN")], 4, "AUTOSIG.JAN: Not a directory")):
        for command in (["forums"], ["-f", "json", "months"], ["records"], ["check"], ["-o", str(output / "r.csv"), "forums"]):
            result = p.run(["-C", fixture.name] + words + command, start)
            assert result.status == status and result.out == b"", (words, command, result)
            assert result.err == "tollix-report: " + err + "\n" if status == 3 else err in result.err, result.err
            assert listing(output) == {}, "no output file is made"
    wrong = p.run(["-C", "missing", "-C", fixture.name, "-o", str(fixture / "autosig.feb"), "forums"], start)
    assert wrong.status == 2 and wrong.out == b"", wrong
    assert wrong.err == f"tollix-report: --output={fixture / 'autosig.feb'} would replace the log AUTOSIG.FEB of the " \
        f"directory {fixture.name}\nTry 'tollix-report --help' for more information.\n", wrong.err


def test_formats_parse_back_and_agree_with_the_text(p):
    fixture = p.scratch(fixture=True)
    for kind in KINDS:
        text = p.run(["-f", "text"] + kind, fixture).out.decode("utf-8")
        expected = text_rows(text)
        expected[-1][0] = "Total"

        table = list(csv.reader(io.StringIO(p.run(["-f", "csv"] + kind, fixture).out.decode("utf-8"), newline="")))
        assert table[0] == HEADER, table[0]
        rows = [[row[0]] + [float(v) for v in row[1:]] for row in table[1:]]
        assert rows == expected, (kind, rows, expected)

        report = json.loads(p.run(["-f", "json"] + kind, fixture).out)
        lines = report["lines"] + [report["totals"]]
        assert [[line[field] for field in HEADER] for line in lines] == expected, kind
        assert report["report"] == ("months" if kind == ["months"] else "forums")
        assert report["setup"] == {"baud1": 2400, "rate1": 12.8, "baud2": 9600, "rate2": 22.8,
                                   "free_forums": ["HELPDESK"]}
        assert report["records"] == 109 and report["limit_reached"] is False
    names = [row[0] for row in text_rows(p.run(["forums"], fixture).out.decode("utf-8"))]
    assert names == ["CatchAll", "BIRDWTCH", "CAF\u00c9", "CHESSCLB", "DOS\\TIPS", "FORUM01", "HELPDESK",
                     "PHOTOLAB", 'SAY"HI', "Total..."], names
    period = json.loads(p.run(["-f", "json", "forums", "--from=1994-02-14", "--to=1994-03-05"], fixture).out)
    assert period["period"] == {"kind": "period", "from": "1994-02-14", "to": "1994-03-05",
                                "label": "02-14-1994 TO 03-05-1994", "years": [1994]}


def test_print_is_the_printed_bytes(p):
    fixture = p.scratch(fixture=True)
    printed = p.run(["-f", "print", "forums", "feb"], fixture).out
    lines = printed.split(b"\r\n")
    assert lines[0][4:14].count(b"-") == 2 and lines[0][68:71] == b"FEB", lines[0]
    assert b"CAF\x90" in printed, "code page 437 as the printer gets it"
    assert printed.endswith(b"\r\n\x0c\r\n")


def test_nothing_is_written(p):
    for with_setup in (True, False):
        directory = p.scratch(fixture=True)
        if not with_setup:
            (directory / "TOLLIX.CNF").unlink()
        before = listing(directory)
        for args in [["forums"], ["-f", "print", "months"], ["-f", "json", "forums", "mar"], ["check"]]:
            p.run(args, directory)
        assert listing(directory) == before, with_setup


def test_a_setup_file_that_cannot_be_used(p):
    directory = p.scratch({"tollix.cnf": "NM 2400 9600", "AUTOSIG.MAR": GOOD})
    for args in (["forums"], ["check"]):
        result = p.run(args, directory)
        assert result.status == 3 and result.out == b"", result
        assert "tollix.cnf" in result.err and "Input past end" in result.err, result.err


def test_a_setup_file_that_would_wait_or_reach_a_device_is_refused_at_once(p):
    """A FIFO, a terminal (here a pseudo-terminal's, as /dev/tty would be) or a block device in
    the place of TOLLIX.CNF: status 3 at once, never a wait for the keyboard or a writer."""
    master, slave = pty.openpty()
    try:
        makers = [("a FIFO", lambda path: os.mkfifo(path)),
                  ("a terminal", lambda path: os.symlink(os.ttyname(slave), path)),
                  ("a block device", make_unused_block_device)]
        for what, make in makers:
            directory = p.scratch({"AUTOSIG.MAR": GOOD})
            try:
                make(str(directory / "TOLLIX.CNF"))
            except PermissionError:
                print("    (%s cannot be made here: not tried)" % what)
                continue
            result = p.run(["forums"], directory)
            assert result.status == 3 and result.out == b"", (what, result)
            assert "TOLLIX.CNF" in result.err and "Bad file number" in result.err, (what, result.err)
    finally:
        os.close(slave)
        os.close(master)


def make_unused_block_device(path):
    """A loop device the system has not set up, never a disk."""
    for minor in range(200, 1000):
        if not os.path.exists("/sys/dev/block/7:%d" % minor):
            os.mknod(path, 0o600 | stat.S_IFBLK, os.makedev(7, minor))
            return
    raise PermissionError("no unused loop device number")


def test_check_into_a_pipe_closed_early_ends_by_sigpipe(p):
    """`tollix-report check | head -1`: the end of a filter whose reader is gone, as for cat or
    grep, with nothing said on standard error."""
    directory = p.scratch({"AUTOSIG.MAR": "x\r\n" * 20000})
    done = subprocess.run(["/bin/bash", "-c", "set -o pipefail; '%s' check | head -1; echo $?" % p.report],
                          cwd=str(directory), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60, env=dict(os.environ, LANG="C.UTF-8"))
    lines = done.stdout.splitlines()
    assert len(lines) == 2 and lines[0].startswith(b"AUTOSIG.MAR:1: "), done.stdout[:200]
    assert lines[1] == b"141", "128 + SIGPIPE (13)"
    assert done.stderr == b"", done.stderr


def test_output_that_cannot_be_written(p):
    fixture = p.scratch(fixture=True)
    with open("/dev/full", "wb") as full:
        result = p.run(["-f", "csv", "forums"], fixture, stdout=full)
    assert result.status == 4 and "cannot write" in result.err, result


def test_check_statuses(p):
    fixture = p.run(["check"], p.scratch(fixture=True))
    assert fixture.status == 1
    assert fixture.out.decode().splitlines() == [
        'AUTOSIG.JAN:5: forum "ZOOLOGY" is beyond the 99 that have lines of their own: counted on CatchAll',
        'AUTOSIG.FEB:5: forum "ZYMURGY" is beyond the 99 that have lines of their own: counted on CatchAll',
        "AUTOSIG.JAN: 98 records", "AUTOSIG.FEB: 5 records", "AUTOSIG.MAR: 6 records", "2 findings, 0 notes"]
    clean = p.run(["check"], p.scratch({"AUTOSIG.MAR": GOOD * 3}))
    assert (clean.status, clean.out) == (0, b"AUTOSIG.MAR: 3 records\n0 findings, 0 notes\n"), clean
    none = p.run(["check"], p.scratch())
    assert none.status == 1, none
    assert none.out == b"no logs: none of AUTOSIG.JAN to AUTOSIG.DEC is here\n1 finding, 0 notes\n", none


def test_the_record_limit_is_told_on_standard_error(p):
    limit = json.loads(p.run(["-f", "json", "forums"], p.scratch()).out)["record_limit"]
    directory = p.scratch({"AUTOSIG.JAN": GOOD.replace("03-15", "01-15") * (limit + 1), "AUTOSIG.FEB": GOOD})
    result = p.run(["-f", "json", "months"], directory)
    report = json.loads(result.out)
    assert report["records"] == limit and report["limit_reached"] is True
    said = "AUTOSIG.JAN: the record limit (%d) stopped the reading at line %d; FEB not read" % (limit, limit + 1)
    assert result.status == 5 and result.err == "tollix-report: " + said + "\n", result
    assert report["complete"] is False and report["incomplete"] == [said], report
    check = p.run(["check"], directory)
    assert ("AUTOSIG.JAN:%d: the record limit (%d) is reached" % (limit + 1, limit)).encode() in check.out


def in_a_terminal(p, directory, columns, lang, args=("-f", "chart", "forums"), environment=None):
    """What the program writes to a pseudo-terminal of that width, as lines, and its status."""
    controller, terminal = pty.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "COLUMNS"}
    env["LANG"] = lang
    env.update(environment or {})
    process = subprocess.Popen([p.report] + list(args), cwd=str(directory), env=env,
                               stdin=subprocess.DEVNULL, stdout=terminal, stderr=subprocess.PIPE)
    os.close(terminal)
    output = b""
    while True:
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # the terminal closed with the program
            break
        if not chunk:
            break
        output += chunk
    process.wait(timeout=60)
    os.close(controller)
    err = process.stderr.read().decode()
    process.stderr.close()
    return output.decode("utf-8").replace("\r\n", "\n").splitlines(), process.returncode, err


def chart_in_a_terminal(p, directory, columns, lang, environment=None):
    return in_a_terminal(p, directory, columns, lang, environment=environment)[0]


def test_chart_width_and_bars(p):
    fixture = p.scratch(fixture=True)
    piped = p.run(["-f", "chart", "forums"], fixture, env={"COLUMNS": ""}).out.decode("utf-8").splitlines()
    assert max(len(line) for line in piped) == 80, "80 columns when the output is no terminal"
    assert "\u2588" in piped[3] and "#" not in "".join(piped)
    wide = chart_in_a_terminal(p, fixture, 120, "C.UTF-8")
    assert max(len(line) for line in wide) == 120, wide
    plain = chart_in_a_terminal(p, fixture, 50, "C")
    assert max(len(line) for line in plain) == 50 and "#" in plain[3], plain
    assert plain[2].startswith("CAF\u00c9 "), "names are UTF-8 in every locale"
    # COLUMNS when it is a number, before the terminal's width; never narrower than 40.
    for columns, terminal, width in [("100", None, 100), ("20", None, 40), ("0", None, 40), ("abc", None, 80),
                                     ("", None, 80), ("120", 50, 120), ("x", 50, 50), (None, 30, 40)]:
        environment = {} if columns is None else {"COLUMNS": columns}
        if terminal is None:
            lines = p.run(["-f", "chart", "forums"], fixture, env=environment).out.decode("utf-8").splitlines()
        else:
            lines = chart_in_a_terminal(p, fixture, terminal, "C.UTF-8", environment)
        assert max(len(line) for line in lines) == width, (columns, terminal, lines)


def test_print_refuses_a_terminal(p):
    """The printer's bytes carry the logs' names as they are: never to a terminal, which would
    take an escape sequence in a name as a command; to a file or a pipe, exactly as before."""
    fixture = p.scratch(fixture=True)
    lines, status, err = in_a_terminal(p, fixture, 80, "C.UTF-8", ("-f", "PRINT", "forums"))
    assert (lines, status) == ([], 2), (lines, status)
    assert err == "tollix-report: -f print writes printer bytes: send them to a file or to lp\n", err
    piped = p.run(["-f", "print", "forums"], fixture)
    assert piped.status == 0 and piped.out.startswith(b"    ") and "print" not in piped.err, piped
    with open(str(fixture / "out.prn"), "wb") as into:
        in_file = p.run(["-f", "print", "forums"], fixture, stdout=into)
    assert in_file.status == 0 and (fixture / "out.prn").read_bytes() == piped.out
    lines, status, err = in_a_terminal(p, fixture, 80, "C.UTF-8", ("forums",))
    assert status == 0 and lines, "the other formats go to a terminal as ever"


if __name__ == "__main__":
    run_tests(globals())
