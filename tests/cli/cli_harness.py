"""Runs the built programs as scripts and shells do: no terminal, standard input closed.

Python standard library only. A tests/cli/test_*.py script is run as

    python3 test_x.py <tollix> <tollix-report> <report fixture directory>

and ends with `run_tests(globals())`, which calls every function named test_* in order of
definition as fn(programs), prints one line per test and "N passed, N failed", and exits 0 when
all passed, 1 otherwise.

Programs(tollix, report, fixture)
    run(args, cwd, program=None, env=None, stdout=None)  runs tollix-report (or `program`) with the
                         argument list in the directory cwd, stdin closed; returns a Result with
                         status, out (bytes), err (text). `stdout` may be an open file to write to.
    scratch(files=None, fixture=False)  a fresh directory (a pathlib.Path, removed at exit) holding
                         the files (name -> bytes or str) and, with fixture=True, the fixture's files.

project_version(programs)  the version that CMakeLists.txt sets
"""

import atexit
import collections
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tmux_harness import run_test_functions  # noqa: E402  (the same runner as the terminal tests)

Result = collections.namedtuple("Result", "status out err")


class Programs:
    def __init__(self, tollix, report, fixture):
        self.tollix = os.path.abspath(tollix)
        self.report = os.path.abspath(report)
        self.fixture = pathlib.Path(fixture)
        self._scratch = []
        atexit.register(self._clean)

    def run(self, args, cwd, program=None, env=None, stdout=None):
        environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        environment["LANG"] = "C.UTF-8"
        environment.update(env or {})
        done = subprocess.run([program or self.report] + list(args), cwd=str(cwd), env=environment,
                              stdin=subprocess.DEVNULL, stdout=stdout if stdout is not None else subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60)
        return Result(done.returncode, done.stdout or b"", done.stderr.decode("utf-8", errors="replace"))

    def scratch(self, files=None, fixture=False):
        path = pathlib.Path(tempfile.mkdtemp(prefix="tollix-cli-"))
        self._scratch.append(path)
        if fixture:
            for entry in self.fixture.iterdir():
                shutil.copy(entry, path)
        for name, content in (files or {}).items():
            (path / name).write_bytes(content.encode("latin-1") if isinstance(content, str) else content)
        return path

    def _clean(self):
        for path in self._scratch:
            shutil.rmtree(path, ignore_errors=True)


def project_version(programs):
    """The version as CMakeLists.txt sets it, the one place it is set."""
    source = programs.fixture.resolve().parents[2]
    cmake = (source / "CMakeLists.txt").read_text()
    found = re.search(r"^project\(tollix VERSION (\S+)", cmake, re.MULTILINE)
    assert found, "no project VERSION in CMakeLists.txt"
    return found.group(1)


def listing(directory):
    """Every entry with its bytes, to see that a run changed nothing."""
    return {p.name: p.read_bytes() for p in sorted(pathlib.Path(directory).iterdir())}


def run_tests(namespace):
    if len(sys.argv) < 4:
        print("usage: %s <tollix> <tollix-report> <report fixture directory>" % sys.argv[0])
        sys.exit(2)
    run_test_functions(namespace, Programs(*sys.argv[1:4]))
