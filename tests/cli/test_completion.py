"""The bash and zsh completions of both programs: what they offer after each kind of word, and
that they offer every option and command the programs' own help names, and every format."""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402
from tmux_harness import Tollix, tmux_available  # noqa: E402

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]
MONTH_WORDS = ["this-month", "last-month", "this-year", "last-year", "this-cycle", "last-cycle"]
WORDS = ["today", "yesterday"] + MONTH_WORDS
FORMATS = ["text", "print", "csv", "json", "chart", "html", "svg"]


def completions(p):
    return p.fixture.resolve().parents[2] / "completions"


def bash_offers(p, program, words, cwd):
    """What the bash completion of `program` puts in COMPREPLY when the line holds the words, the
    last one being completed."""
    script = completions(p) / (program + ".bash")
    function = "_" + program.replace("-", "_")
    line = " ".join([program] + words)
    command = "source %s && COMP_WORDS=(%s) && COMP_CWORD=%d && COMP_LINE=%s && COMP_POINT=%d && %s; " \
              "printf '%%s\\n' \"${COMPREPLY[@]}\"" % (
                  shlex.quote(str(script)), " ".join(shlex.quote(w) for w in [program] + words), len(words),
                  shlex.quote(line), len(line), function)
    done = subprocess.run(["bash", "--norc", "--noprofile", "-c", command], cwd=str(cwd), stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    assert done.returncode == 0 and done.stderr == b"", (words, done)
    return [w for w in done.stdout.decode().split("\n") if w]


def help_options(text):
    """Every option that a help text names."""
    return set(re.findall(r"(?:^|(?<=[\s\[|,(]))(--?[A-Za-z][A-Za-z0-9-]*)", text))


def help_commands(text):
    """The command words of tollix-report's help: the first word of each line under Commands."""
    block = text.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    return {line.split()[0] for line in block.splitlines() if re.match(r"  [a-z]", line)}


def program_formats(p, cwd):
    """The formats that tollix-report names when it is given one it does not know."""
    said = p.run(["-f", "no-such-format", "forums"], cwd).err.splitlines()[0]
    names = said.split(": ", 2)[-1]
    return re.split(r", | or ", names)


def test_bash_offers_by_word(p):
    here = p.scratch({"AUTOSIG.JAN": "not a directory"})
    (here / "logs").mkdir()
    (here / "old logs").mkdir()
    days = [str(d) for d in range(1, 32)]
    cases = [
        # program, the words (the last one is completed), what is offered
        ("tollix-report", ["-f", ""], FORMATS),
        ("tollix-report", ["forums", ""], MONTHS + WORDS),
        ("tollix-report", ["forums", "m"], ["mar", "may"]),
        ("tollix-report", ["records", "l"], ["last-month", "last-year", "last-cycle"]),
        ("tollix-report", ["-f", "csv", "-C", "logs", "forums", ""], MONTHS + WORDS),
        ("tollix-report", ["--format", "=", "csv", "forums", "MAR", ""], days),
        ("tollix-report", ["forums", "MAR", "5", ""], []),
        ("tollix-report", [""], ["forums", "months", "years", "records", "forecast", "plans", "check"]),
        ("tollix-report", ["forecast", ""], []),
        ("tollix-report", ["plans", "A"], ["AUTOSIG.JAN"]),
        ("tollix-report", ["plans", "AUTOSIG.JAN", "l"], ["last-month", "last-year", "last-cycle"]),
        ("tollix-report", ["plans", "AUTOSIG.JAN", "2024", ""], []),
        ("tollix-report", ["months", ""], MONTH_WORDS),
        ("tollix-report", ["years", ""], []),
        ("tollix-report", ["--format", "=", "c"], ["csv", "chart"]),
        ("tollix-report", ["--format", "="], FORMATS),
        ("tollix-report", ["--format=j"], ["--format=json"]),  # "=" not a word break
        ("tollix-report", ["--from", "=", ""], []),
        ("tollix-report", ["-C", ""], ["logs", "old logs"]),
        ("tollix-report", ["-C", "logs", "-C", "o"], ["old logs"]),
        ("tollix-report", ["--directory", "=", "o"], ["old logs"]),
        ("tollix-report", ["--", "-"], []),
        ("tollix-report", ["-o", ""], ["AUTOSIG.JAN", "logs", "old logs"]),
        ("tollix-report", ["--output", "=", "A"], ["AUTOSIG.JAN"]),
        ("tollix", ["-C", ""], ["logs", "old logs"]),
        ("tollix", ["--directory=l"], ["--directory=logs"]),
        ("tollix", [""], []),
        ("tollix", ["--d"], ["--directory="]),
    ]
    for program, words, offered in cases:
        assert sorted(bash_offers(p, program, words, here)) == sorted(offered), (program, words)


def test_bash_offers_what_the_programs_take(p):
    here = p.scratch()
    for program in (p.tollix, p.report):
        name = os.path.basename(program)
        named = help_options(p.run(["--help"], here, program=program).out.decode())
        offered = {word.rstrip("=") for word in bash_offers(p, name, ["-"], here)}
        assert named and named <= offered, (name, named - offered)
    help_text = p.run(["--help"], here).out.decode()
    assert help_commands(help_text) == set(bash_offers(p, "tollix-report", [""], here)), help_commands(help_text)
    assert sorted(program_formats(p, here)) == sorted(bash_offers(p, "tollix-report", ["-f", ""], here))


def shows_words(words):
    """A screen test: each word on the screen as a word of its own."""
    patterns = [re.compile(r"(?<![\w-])%s(?![\w-])" % re.escape(w)) for w in words]
    return lambda rows: all(any(pattern.search(row) for row in rows) for pattern in patterns)


def test_zsh_lists_them(p):
    if shutil.which("zsh") is None or not tmux_available():
        print("zsh or tmux is not installed: skipped")
        return
    home = p.scratch({".zshrc": "fpath=(%s $fpath)\nautoload -U compinit && compinit -u -D\nPS1='%%%% '\n"
                      % shlex.quote(str(completions(p)))})
    (home / "logs").mkdir()
    path = "%s:%s" % (pathlib.Path(p.report).parent, os.environ.get("PATH", "/usr/bin:/bin"))
    command = "cd %s && exec env -u LC_ALL HOME=%s ZDOTDIR=%s PATH=%s zsh -i" % (
        shlex.quote(str(home)), shlex.quote(str(home)), shlex.quote(str(home)), shlex.quote(path))
    report_help = p.run(["--help"], home).out.decode()
    tollix_help = p.run(["--help"], home, program=p.tollix).out.decode()
    cases = [
        # the line typed before Tab, and the words the listing (or the completed line) then shows
        ("tollix-report -f ", program_formats(p, home)),
        ("tollix-report forums ", MONTHS),
        ("tollix-report forums mar ", ["1", "15", "31"]),
        ("tollix-report ", sorted(help_commands(report_help))),
        ("tollix-report --", sorted(o for o in help_options(report_help) if o.startswith("--"))),
        ("tollix --", sorted(o for o in help_options(tollix_help) if o.startswith("--"))),
        ("tollix -C ", ["logs/"]),
        ("tollix-report -C logs -C ", ["logs/"]),
    ]
    with Tollix(p.report, width=100, height=32, command=command) as t:
        t.wait_for("% ")
        for line, shown in cases:
            t.type_text(line)
            t.send("Tab")
            t.wait_for(shows_words(shown))
            if shown == MONTHS:
                rows = "\n".join(t.screen())
                assert rows.index("JAN") < rows.index("FEB") < rows.index("DEC"), "the calendar's order"
            t.send("C-c")
            t.send("C-l")
            t.wait_for(lambda rows: not shows_words(shown[:1])(rows))


if __name__ == "__main__":
    run_tests(globals())
