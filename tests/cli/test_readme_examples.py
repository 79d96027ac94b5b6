"""The examples of the README's tollix-report section, run as written on a copy of the sample logs:
each `$ command` in turn, in one directory, its standard output and error against the lines shown
after it ("..." stands for any lines)."""

import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


def examples(readme):
    """(command, expected lines) of the indented `$ ` lines of the tollix-report section."""
    section = readme.split("\n## tollix-report\n", 1)[1].split("\n## ", 1)[0]
    found = []
    for line in section.splitlines():
        if line.startswith("    $ "):
            found.append((line[6:], []))
        elif line.startswith("    ") and found and found[-1] is not None:
            found[-1][1].append(line[4:])
        elif found and found[-1] is not None:
            found.append(None)  # a paragraph ends the output shown
    return [example for example in found if example is not None]


def matches(lines, expected):
    """The lines against the expected ones, where "..." takes any run of lines."""
    if not expected:
        return not lines
    if expected[0] == "...":
        return any(matches(lines[i:], expected[1:]) for i in range(len(lines) + 1))
    return bool(lines) and lines[0] == expected[0] and matches(lines[1:], expected[1:])


def test_the_readme_examples_run_as_written(p):
    needed = [tool for tool in ("jq", "awk", "cut", "sed", "wc", "head") if shutil.which(tool) is None]
    if needed:
        print("not installed: %s: skipped" % ", ".join(needed))
        return
    directory = p.scratch()
    for log in list((ROOT / "examples").glob("AUTOSIG.*")) + [ROOT / "examples" / "plans.toml"]:
        shutil.copy(log, directory)
    environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    environment.update(LANG="C.UTF-8", PATH=os.path.dirname(p.report) + os.pathsep + environment.get("PATH", ""))
    runs = examples((ROOT / "README.md").read_text(encoding="utf-8"))
    shown = "".join("    " + line if line.strip() else "\n"
                    for line in (ROOT / "examples" / "plans.toml").read_text().splitlines(True))
    assert shown in (ROOT / "README.md").read_text(encoding="utf-8"), "the README shows examples/plans.toml as it is"
    assert len(runs) > 10, runs
    for command, expected in runs:
        done = subprocess.run(["sh", "-c", "exec 2>&1; " + command], cwd=str(directory), env=environment,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=60)
        lines = [line.rstrip() for line in done.stdout.decode("utf-8").splitlines()]
        assert matches(lines, [line.rstrip() for line in expected]), (command, lines, expected)


if __name__ == "__main__":
    run_tests(globals())
