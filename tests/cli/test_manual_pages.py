"""Both manual pages: clean under groff's warnings (as `groff -man -ww -z`, and with tbl, which
their first line asks man for), and naming every option that the program's help names."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402


def test_pages_are_clean_and_name_every_option(p):
    source = p.fixture.resolve().parents[2]
    here = p.scratch()
    for program in (p.tollix, p.report):
        name = os.path.basename(program)
        page = source / (name + ".1")
        if shutil.which("groff") is None:
            print("groff is not installed: %s not checked with it" % page.name)
        else:
            for preprocessors in ([], ["-t"]):
                done = subprocess.run(["groff"] + preprocessors + ["-man", "-ww", "-z", str(page)],
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      timeout=60)
                assert done.returncode == 0 and done.stdout == b"" and done.stderr == b"", (page.name, done)
        # The page's text without its font changes and with its minus signs as hyphens.
        text = re.sub(r"\\f(\(..|\[[^]]*\]|.)", "", page.read_text()).replace("\\-", "-")
        options = set(re.findall(r"(?:^|(?<=[\s\[|,(]))(--?[A-Za-z][A-Za-z0-9-]*)",
                                 p.run(["--help"], here, program=program).out.decode()))
        assert options, name
        for option in options:
            assert re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(option), text), (page.name, option)


if __name__ == "__main__":
    run_tests(globals())
