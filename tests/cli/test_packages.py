"""The package check that make's targets run before they build (packaging/need.sh on
packaging/packages.txt), run on a PATH of stub commands alone (dpkg-query, id, apt-get) that
report some packages missing: what it installs or the line it says to type. Also which groups
each target checks, and that the README shows the list as it is."""

import os
import pathlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
LIST = ROOT / "packaging" / "packages.txt"

# dpkg-query -W -f=... NAME...: "installed:NAME " for each name, as the real one prints with
# need.sh's format, but "config-files:NAME " (removed, its settings kept) for those of $MISSING;
# id -u: $UID_IS; apt-get: logs its arguments, and an install that names a package of $APT_FAILS
# fails.
STUBS = {
    "dpkg-query": 'for a in "$@"; do case $a in -*) continue ;; esac\n'
                  '  case " $MISSING " in *" $a "*) s=config-files ;; *) s=installed ;; esac\n'
                  '  printf "%s:%s " "$s" "$a"; done\n',
    "id": 'echo "$UID_IS"\n',
    "apt-get": 'echo "$*" >>"$APT_LOG"\n'
               'case " $* " in *" install "*) for f in $APT_FAILS; do\n'
               '  case " $* " in *" $f "*) exit 100 ;; esac; done ;; esac\n',
}

ALL = ["build", "test", "browser", "fuzz", "bench"]
# name, groups, missing, uid, stubs left out, apt-get's failing packages,
#   status, a line the check must print (or None for no output at all), apt-get's calls (words but options)
CASES = [
    ("all there", ALL, "", "1000", (), "", 0, None, []),
    ("only the named groups", ["build"], "zsh chromium", "1000", (), "", 0, None, []),
    ("user: the line to type", ["build", "test", "browser"], "zsh", "1000", (), "", 1,
     "    sudo apt-get install zsh", []),
    ("user: optional ones on it too", ALL, "chromium tmux make", "1000", (), "", 1,
     "    sudo apt-get install make tmux chromium", []),
    ("user: only optional ones missing", ALL, "chromium", "1000", (), "", 0,
     "    sudo apt-get install chromium", []),
    ("root: installed", ["build", "test"], "zsh", "0", (), "", 0,
     "need.sh: installing the missing Debian packages: zsh", ["update", "install zsh"]),
    ("root without apt-get", ["test"], "zsh", "0", ("apt-get",), "", 1, "    sudo apt-get install zsh", []),
    ("root: no network", ["test", "browser"], "zsh chromium", "0", (), "zsh", 1,
     "    apt-get install zsh chromium", ["update", "install zsh"]),
    ("root: the optional one fails", ["test", "browser"], "zsh chromium", "0", (), "chromium", 0,
     "need.sh: apt-get could not install chromium: the tests that need it skip",
     ["update", "install zsh", "install chromium"]),
    ("not Debian", ["build"], "cmake", "1000", ("dpkg-query",), "", 0,
     "need.sh: no dpkg-query here, so nothing is checked; this needs the Debian packages"
     " cmake g++ make libncurses-dev libtomlplusplus-dev", []),
    ("a group that is not there", ["buld"], "", "1000", (), "", 2,
     'need.sh: no group "buld" in ' + str(LIST), []),
]


def calls(log):
    """apt-get's calls, each as its words but its options."""
    if not log.exists():
        return []
    found = []
    for line in log.read_text().splitlines():
        words = line.split()
        found.append(" ".join(w for i, w in enumerate(words)
                              if not w.startswith("-") and not (i and words[i - 1] == "-o")))
    return found


def test_the_check_installs_or_names_what_is_missing(p):
    for name, groups, missing, uid, left_out, fails, status, line, apt in CASES:
        scratch = p.scratch()
        stubs = scratch / "bin"
        stubs.mkdir()
        for command, body in STUBS.items():
            if command not in left_out:
                (stubs / command).write_text("#!/bin/sh\n" + body)
                (stubs / command).chmod(0o755)
        log = scratch / "apt-get.log"
        done = subprocess.run(["/bin/sh", str(ROOT / "packaging" / "need.sh")] + groups, cwd=str(scratch),
                              env={"PATH": str(stubs), "MISSING": missing, "UID_IS": uid, "APT_LOG": str(log),
                                   "APT_FAILS": fails},
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        out = (done.stdout + done.stderr).decode(errors="replace")
        assert done.returncode == status, (name, done.returncode, out)
        if line is None:
            assert out == "", (name, out)
        else:
            assert line in out.splitlines(), (name, out)
        assert calls(log) == apt, (name, calls(log))
        if uid == "0" and apt:
            installing = [text for text in out.splitlines() if "installing" in text]
            assert len(installing) == 1, (name, out)


def test_each_target_checks_its_groups_first(p):
    environment = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    build = p.scratch() / "build"
    for target, groups in (("run", {"build"}), ("test", {"build", "test", "browser"}), ("fuzz", {"build", "fuzz"}),
                           ("bench", {"build", "bench"}), ("packages", set(ALL)), ("install", None)):
        done = subprocess.run(["make", "-n", "-C", str(ROOT), "BUILD=" + str(build), target], env=environment,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        steps = [s for s in done.stdout.decode(errors="replace").splitlines() if not s.startswith("make")]
        checks = [s.split()[2:] for s in steps if s.startswith("sh packaging/need.sh")]
        if groups is None:
            assert checks == [], (target, steps)
        else:
            assert checks and steps[0].startswith("sh packaging/need.sh"), (target, steps)
            assert set(checks[0]) == groups and len(checks) == 1, (target, checks)


def test_the_readme_shows_the_list(p):
    groups = [line for line in LIST.read_text().splitlines() if line.strip() and not line.startswith("#")]
    setup = (ROOT / "README.md").read_text(encoding="utf-8").split("\n## Set-up\n", 1)[1].split("\n## ", 1)[0]
    shown = "\n".join("    " + line for line in groups)
    assert "\n\n" + shown + "\n\n" in setup, (groups, setup)
    assert [group.split(":", 1)[0] for group in groups] == ALL, groups


if __name__ == "__main__":
    run_tests(globals())
