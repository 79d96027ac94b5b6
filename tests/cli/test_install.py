"""make install into a scratch prefix, then make uninstall: both programs stripped and both man
pages in place, and afterwards exactly what was there before."""

import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402

INSTALLED = ["bin/tollix", "bin/tollix-report", "share/man/man1/tollix-report.1", "share/man/man1/tollix.1"]
# What the build tree keeps of a real install; put back afterwards, so a developer's own
# `make uninstall` still finds it.
RECORDS = ["install_manifest.txt", "install_dirs.txt"]


def tree(root):
    return sorted(str(p.relative_to(root)) + ("/" if p.is_dir() else "") for p in root.rglob("*"))


def make(p, *targets, prefix):
    source = p.fixture.parents[2]
    build = pathlib.Path(p.tollix).parent
    # A make of its own: not the settings or the job slots of the make that runs the tests.
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEFILES")}
    done = subprocess.run(["make", "-s", "-C", str(source), "BUILD=" + str(build), "PREFIX=" + str(prefix)]
                          + list(targets), env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=600)
    assert done.returncode == 0, done.stdout.decode(errors="replace")


def test_install_then_uninstall(p):
    if shutil.which("make") is None:
        print("make is not installed: skipped")
        return
    build = pathlib.Path(p.tollix).parent
    kept = {name: (build / name).read_bytes() for name in RECORDS if (build / name).exists()}
    try:
        empty = p.scratch()
        make(p, "install", prefix=empty)
        assert [f for f in tree(empty) if not f.endswith("/")] == INSTALLED, tree(empty)
        for program in ("tollix", "tollix-report"):
            if shutil.which("readelf"):
                sections = subprocess.run(["readelf", "-S", str(empty / "bin" / program)], stdout=subprocess.PIPE)
                assert b".symtab" not in sections.stdout, program + " is stripped"
        version = subprocess.run([str(empty / "bin" / "tollix-report"), "--version"], stdout=subprocess.PIPE)
        assert version.stdout == b"tollix-report 1.0\n"
        make(p, "uninstall", prefix=empty)
        assert tree(empty) == [], tree(empty)

        # A prefix that already holds the man directory and a file of its own keeps both.
        lived_in = p.scratch({"README": "mine"})
        (lived_in / "share" / "man").mkdir(parents=True)
        before = tree(lived_in)
        make(p, "install", prefix=lived_in)
        make(p, "uninstall", prefix=lived_in)
        assert tree(lived_in) == before, tree(lived_in)
    finally:
        for name in RECORDS:
            (build / name).unlink(missing_ok=True)
        for name, data in kept.items():
            (build / name).write_bytes(data)


if __name__ == "__main__":
    run_tests(globals())
