"""Text of the command line that a message repeats (an option, a command, a month, a format, a
directory) reaches the terminal with its control bytes escaped, never raw."""

import os
import pty
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402


def standard_error(program, args, cwd, lang):
    environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    environment["LANG"] = lang
    done = subprocess.run([program] + args, cwd=str(cwd), env=environment, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return done.returncode, done.stdout, done.stderr


def test_messages_escape_what_was_typed(p):
    here = p.scratch(fixture=True)
    headless = os.environ.get("TOLLIX_HEADLESS", "")
    utf8, ascii_locale = "C.UTF-8", "C"
    cases = [
        # program, arguments, locale, status, the bytes the message shows
        (p.tollix, [b"--\x1b[31mred"], utf8, 2, b"unknown option --\\033[31mred"),
        (p.tollix, [b"-\x07"], utf8, 2, b"unknown option -\\a"),
        (p.tollix, [b"one\nline\\"], utf8, 2, b"unexpected argument one\\nline\\\\ "),
        (p.tollix, [b"-C", b"no\x1b]0;title\x07dir"], utf8, 1, b"directory no\\033]0;title\\adir:"),
        (p.tollix, [b"-C", b"caf\xc3\xa9"], utf8, 1, b"directory caf\xc3\xa9:"),
        (p.tollix, [b"-C", b"\xc2\x9b2J\x9b"], utf8, 1, b"directory \\302\\2332J\\233:"),
        (p.tollix, [b"-C", b"\xc2\x9b2J\xe9"], ascii_locale, 1, b"directory \xc2\\2332J\xe9:"),
        (p.report, [b"forums\x1b[2J"], utf8, 2, b"unknown command forums\\033[2J:"),
        (p.report, [b"forums", b"ma\x7fr"], utf8, 2, b"no such month or period: ma\\177r "),
        (p.report, [b"forums", b"mar", b"\t1"], utf8, 2, b"no such day: \\t1 "),
        (p.report, [b"months", b"\r"], utf8, 2, b"of whole months (YYYY, YYYY-MM, this-year, last-month ...), not \\r"),
        (p.report, [b"-f", b"c\x1bsv", b"forums"], utf8, 2, b"unknown format c\\033sv:"),
        (p.report, [b"--fo\x1b"], utf8, 2, b"unknown option --fo\\033"),
        (p.report, [b"--from=\x08", b"--to=1994-01-01", b"forums"], utf8, 2, b"YYYYMMDD: \\b"),
        (p.report, [b"-C", b"\x1bc", b"forums"], utf8, 4, b"directory \\033c:"),
        (p.report, [b"-C", b".", b"-C", b"\x1bc", b"forums"], utf8, 4, b"directory \\033c:"),
    ]
    if os.path.exists(headless):
        cases.append((headless, [b"--\x1b[5m"], utf8, 2, b"unknown option --\\033[5m"))
    for program, args, lang, status, shown in cases:
        code, out, err = standard_error(program, args, here, lang)
        assert code == status and out == b"", (program, args, code, err)
        assert shown in err, (args, err)
        raw = [byte for byte in err if (byte < 0x20 and byte != 0x0A) or byte == 0x7F]
        assert raw == [], (args, err)


def test_a_directory_of_several_is_named_escaped(p):
    """A directory of several -C that a note or a cause names: its control bytes escaped."""
    here = p.scratch(fixture=True)
    named = os.path.join(bytes(here), b"copy\x1b[2J")
    os.mkdir(named)
    for log in (b"AUTOSIG.JAN", b"AUTOSIG.FEB"):
        with open(os.path.join(bytes(here), log), "rb") as source, open(os.path.join(named, log), "wb") as copy:
            copy.write(source.read())
    os.mkdir(os.path.join(bytes(here), b"none\x07"))
    code, out, err = standard_error(p.report, [b"-C", b".", b"-C", b"copy\x1b[2J", b"-C", b"none\x07", b"forums"], here,
                                    "C.UTF-8")
    assert code == 5 and out != b"", (code, err)
    assert b"tollix-report: none\\a: no logs\n" in err, err
    assert b"tollix-report: note: copy\\033[2J: 103 records also in an earlier directory, counted once\n" in err, err
    raw = [byte for byte in err if (byte < 0x20 and byte != 0x0A) or byte == 0x7F]
    assert raw == [], err


def test_a_terminal_type_that_cannot_be_driven_is_escaped(p):
    """TERM is outside text too: tollix on a terminal it cannot drive names the type escaped."""
    here = p.scratch()
    for lang, term, shown in (("C.UTF-8", b"\x1b]0;PWNED\x07", b'type "\\033]0;PWNED\\a"'),
                              ("C.UTF-8", b"\x1b[2Jno-such", b'type "\\033[2Jno-such"'),
                              ("C", b"caf\xe9\x9b", b'type "caf\xe9\\233"')):
        environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        environment["LANG"] = lang
        environment = {k.encode(): v.encode() for k, v in environment.items()}
        environment[b"TERM"] = term
        controller, terminal = pty.openpty()
        try:
            done = subprocess.run([p.tollix], cwd=str(here), env=environment, stdin=terminal, stdout=terminal,
                                  stderr=subprocess.PIPE, timeout=60)
        finally:
            os.close(terminal)
            os.close(controller)
        assert done.returncode == 1, (term, done.returncode, done.stderr)
        assert shown in done.stderr, (term, done.stderr)
        raw = [byte for byte in done.stderr if (byte < 0x20 and byte != 0x0A) or byte == 0x7F]
        assert raw == [], (term, done.stderr)
        assert list(here.iterdir()) == [], "no file is touched"


if __name__ == "__main__":
    run_tests(globals())
