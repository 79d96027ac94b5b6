"""make run builds the program alone and make install (and install-strip) the two programs it installs: no test,
tool or benchmark. What each target's builds would compile and link is read from a dry run on a
build tree configured afresh, as a fresh clone has it."""

import os
import re
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402

ENVIRONMENT = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "CMAKE_GENERATOR")}


def run(args, cwd=None, ok=True):
    done = subprocess.run(args, cwd=cwd, env=ENVIRONMENT, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=300)
    assert done.returncode == 0 or not ok, (args, done.stdout.decode(errors="replace"))
    return done.stdout.decode(errors="replace")


def test_run_and_install_build_only_their_programs(p):
    if shutil.which("make") is None or shutil.which("cmake") is None:
        print("make or cmake is not installed: skipped")
        return
    source = p.fixture.resolve().parents[2]
    build = p.scratch() / "fresh"
    run(["cmake", "-G", "Unix Makefiles", "-S", str(source), "-B", str(build)])
    for target, built in (("run", {"tollix_core", "tollix"}),
                          ("install", {"tollix_core", "tollix", "tollix-report"}),
                          ("install-strip", {"tollix_core", "tollix", "tollix-report"})):
        steps = run(["make", "-n", "-C", str(source), "BUILD=" + str(build), "PREFIX=" + str(build / "prefix"),
                     target]).splitlines()
        builds = [shlex.split(step) for step in steps if step.startswith("cmake --build")]
        assert builds, (target, steps)
        targets = set()
        for command in builds:
            # A dry run cannot link what it has not built, so it goes on past that (-k) and fails.
            dry = run(command + ["--", "-n", "-k"], cwd=str(source), ok=False)
            targets |= set(re.findall(r"CMakeFiles/([\w.+-]+)\.dir/", dry)) - {"programs"}
        assert targets == built, (target, targets)


if __name__ == "__main__":
    run_tests(globals())
