"""The version is set in one place, CMakeLists.txt's project VERSION: both programs' --version,
both man pages' title lines and the latest heading of NEWS give the same."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import project_version, run_tests  # noqa: E402


def test_one_version_everywhere(p):
    source = p.fixture.resolve().parents[2]
    version = project_version(p)
    here = p.scratch()
    for program in (p.tollix, p.report):
        said = p.run(["--version"], here, program=program)
        assert said.out.decode() == "%s %s\n" % (os.path.basename(program), version), said
    for page in ("tollix.1", "tollix-report.1"):
        title = next(line for line in (source / page).read_text().splitlines() if line.startswith(".TH "))
        assert '"TOLLIX %s"' % version in title, (page, title)
    news = (source / "NEWS").read_text()
    headings = re.findall(r"^TOLLIX (\S+)\n=+$", news, re.MULTILINE)
    assert headings and headings[0] == version, (headings, version)
    assert (source / "LICENSE").read_text().startswith("MIT License\n\nCopyright (c) 2026 The TOLLIX authors\n")


if __name__ == "__main__":
    run_tests(globals())
