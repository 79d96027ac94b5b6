"""The libraries each program needs at run time, as the build was asked to link them: the
system's shared curses, terminfo and C++ runtime with TOLLIX_SYSTEM_LIBS, nothing at all by
default (TOLLIX_STATIC), and none of the three with TOLLIX_STATIC=OFF (they are in the programs)."""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402

RUNTIME = ("libstdc++.so", "libgcc_s.so")
CURSES = ("libncursesw.so", "libtinfo.so", "libncurses.so")


def needed(program):
    """The NEEDED entries of the program's dynamic section, or None without one."""
    section = subprocess.run(["readelf", "-d", program], stdout=subprocess.PIPE, check=True).stdout.decode()
    if "There is no dynamic section" in section:
        return None
    return [line.split("[", 1)[1].rstrip("]") for line in section.splitlines() if "(NEEDED)" in line]


def names(libraries, stems):
    return [library for library in libraries if library.startswith(stems)]


def test_libraries_as_configured(p):
    linkage = os.environ.get("TOLLIX_LINKAGE", "")
    if shutil.which("readelf") is None or linkage in ("", "instrumented"):
        print("readelf missing, or a sanitizer or fuzz build (linkage %r): skipped" % linkage)
        return
    tollix, report = needed(p.tollix), needed(p.report)
    if linkage == "static":
        # A static position-independent program keeps a dynamic section, with nothing it needs.
        assert not tollix and not report, (tollix, report)
        return
    if linkage == "system":
        for libraries in (tollix, report):
            assert "libstdc++.so.6" in libraries, libraries
        # Terminfo comes with the system's curses, in a library of its own or in the same one.
        assert names(tollix, CURSES), "tollix takes curses from the system: %s" % tollix
        return
    for libraries in (tollix, report):
        assert names(libraries, RUNTIME) == [], libraries
    if linkage == "bundled":
        for libraries in (tollix, report):
            assert names(libraries, CURSES) == [], libraries


if __name__ == "__main__":
    run_tests(globals())
