"""make install and make install-strip into scratch prefixes, staged or not, then make uninstall,
also without the build tree: both programs unstripped or stripped, their man pages and
completions in place, and afterwards exactly what was there before, with nothing outside DESTDIR
ever touched."""

import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import project_version, run_tests  # noqa: E402

INSTALLED = ["bin/tollix", "bin/tollix-report", "share/bash-completion/completions/tollix",
             "share/bash-completion/completions/tollix-report", "share/man/man1/tollix-report.1",
             "share/man/man1/tollix.1", "share/tollix/installed", "share/zsh/site-functions/_tollix",
             "share/zsh/site-functions/_tollix-report"]


def tree(root):
    """Every entry under root, a directory with a "/" after it, and each file's bytes."""
    root = pathlib.Path(root)
    return sorted((str(p.relative_to(root)) + ("/" if p.is_dir() else ""), b"" if p.is_dir() else p.read_bytes())
                  for p in root.rglob("*"))


def files(root):
    return [name for name, _ in tree(root) if not name.endswith("/")]


def make(p, target, prefix, destdir=None, ok=True, build=None):
    source = p.fixture.parents[2]
    build = build or pathlib.Path(p.tollix).parent
    # A make of its own: not the settings or the job slots of the make that runs the tests.
    env = {k: v for k, v in os.environ.items()
           if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEFILES", "DESTDIR", "PREFIX")}
    args = ["make", "-s", "-C", str(source), "BUILD=" + str(build), "PREFIX=" + str(prefix), target]
    if destdir is not None:
        args.append("DESTDIR=" + str(destdir))
    done = subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=600)
    output = done.stdout.decode(errors="replace")
    assert (done.returncode == 0) == ok, (args, output)
    return output


def have_make():
    if shutil.which("make") is None:
        print("make is not installed: skipped")
        return False
    return True


def symbols(program):
    """Whether the program keeps its symbol table; None without readelf."""
    if not shutil.which("readelf"):
        return None
    sections = subprocess.run(["readelf", "-S", str(program)], stdout=subprocess.PIPE)
    return b".symtab" in sections.stdout


def test_install_then_uninstall(p):
    if not have_make():
        return
    for target, stripped in (("install", False), ("install-strip", True)):
        empty = p.scratch()
        make(p, target, empty)
        assert files(empty) == INSTALLED, tree(empty)
        for program in ("tollix", "tollix-report"):
            assert symbols(empty / "bin" / program) in (None, not stripped), (target, program)
        version = subprocess.run([str(empty / "bin" / "tollix-report"), "--version"], stdout=subprocess.PIPE)
        assert version.stdout == ("tollix-report %s\n" % project_version(p)).encode()
        make(p, target, empty)  # again over the first: one uninstall still removes it all
        make(p, "uninstall", empty)
        assert tree(empty) == [], tree(empty)
        make(p, "uninstall", empty, ok=False)  # nothing is recorded for it any more

    # A prefix that already holds the man directory and a file of its own keeps both.
    lived_in = p.scratch({"README": "mine"})
    (lived_in / "share" / "man").mkdir(parents=True)
    before = tree(lived_in)
    make(p, "install", lived_in)
    make(p, "uninstall", lived_in)
    assert tree(lived_in) == before, tree(lived_in)


def test_uninstall_without_the_build_tree(p):
    """A fresh clone, or `rm -rf build`: the record under the prefix is all uninstall needs."""
    if not have_make():
        return
    lived_in = p.scratch({"README": "mine"})
    (lived_in / "share" / "man").mkdir(parents=True)
    before = tree(lived_in)
    stage = p.scratch()
    make(p, "install", lived_in)
    make(p, "install-strip", "/usr", destdir=stage)
    gone = p.scratch() / "build"  # no build tree there
    make(p, "uninstall", lived_in, build=gone)
    assert tree(lived_in) == before, tree(lived_in)
    assert files(stage / "usr") == INSTALLED, "the other install is still there"
    make(p, "uninstall", "/usr", destdir=stage, build=gone)
    assert tree(stage) == [], tree(stage)
    said = make(p, "uninstall", lived_in, build=gone, ok=False)
    assert "nothing was installed into " + str(lived_in) in said, said


def test_staged_install_never_touches_the_live_prefix(p):
    if not have_make():
        return
    # The live system holds a tollix of its own at the very PREFIX that is staged.
    live = p.scratch({"mine": "a file of the live system"})
    (live / "bin").mkdir()
    (live / "bin" / "tollix").write_bytes(b"the live tollix")
    live_before = tree(live)
    stage = p.scratch()
    make(p, "install", live, destdir=stage)
    staged = stage / str(live).lstrip("/")
    assert files(staged) == INSTALLED, tree(stage)
    assert tree(live) == live_before

    # The same PREFIX without the DESTDIR is not what was installed: refused, nothing removed.
    said = make(p, "uninstall", live, ok=False)
    assert "nothing was installed into " + str(live) in said and str(staged) in said, said
    make(p, "uninstall", live, destdir=p.scratch(), ok=False)
    assert tree(live) == live_before and files(staged) == INSTALLED

    make(p, "uninstall", live, destdir=stage)
    assert tree(live) == live_before, "the live files are intact"
    assert tree(stage) == [], tree(stage)


def test_each_destdir_and_prefix_is_uninstalled_on_its_own(p):
    if not have_make():
        return
    prefix = p.scratch()
    parent = p.scratch()
    # Made by the install, so removed by the uninstall; "stage" is made too, but lies outside
    # DESTDIR, which is never left.
    stage = parent / "stage" / "root"
    make(p, "install", prefix)
    make(p, "install", "/opt/tollix", destdir=str(stage) + "/")
    assert files(stage / "opt" / "tollix") == INSTALLED, tree(parent)
    make(p, "uninstall", "/opt/tollix/", destdir=stage)
    assert tree(parent) == [("stage/", b"")], tree(parent)
    assert files(prefix) == INSTALLED, "the other install is still there"
    make(p, "uninstall", prefix)
    assert tree(prefix) == []


if __name__ == "__main__":
    run_tests(globals())
