"""Files that are wrong, short, huge or binary, and the program's limits, in the real terminal:
each ends in the documented behaviour, never a crash, a hang or a damaged file."""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown, error_line, wait_error, after  # noqa: E402

DEFAULTS = b"NM 2400 960012.8022.80" + b" " * 40
ISSUE = b"YM 2400 960012.8022.80" + b" " * 40
LINE = "01-10-1994,2400,T10:00:00,READ,5.0,IBMPRO\r\n"






def test_short_setup_file_ends_at_location_1(binary, examples):
    with Tollix(binary, files={"TOLLIX.CNF": b"NM 2400", "AUTOSIG.JAN": LINE}) as t:
        rows = wait_error(t, 1, "Input past end")
        assert not rows[0].startswith("# Recs="), "no log is read before the setup is in place"
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.row(25).strip() == ""
        assert t.cursor() == (24, 1)
        assert t.file("TOLLIX.CNF") == b"NM 2400", "the file is not changed"


def test_setup_file_that_is_a_directory_ends_at_location_2(binary, examples):
    with Tollix(binary, command=after(binary, "mkdir TOLLIX.CNF")) as t:
        wait_error(t, 2, "Bad file number")
        t.send("Enter")
        assert t.wait_exit() == 0
        assert (t.dir / "TOLLIX.CNF").is_dir()


def test_random_setup_bytes_are_accepted(binary, examples):
    rng = random.Random(7)
    junk = bytearray(rng.randrange(256) for _ in range(62))
    junk[0] = ord("N")  # no cumulative file, whatever the rest holds
    junk = bytes(junk) + b"tail"
    with Tollix(binary, files={"TOLLIX.CNF": junk, "AUTOSIG.FEB": LINE}) as t:
        t.wait_for(menu_shown)
        t.send("Enter")
        t.wait_for("Total...")
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF") == junk, "a save rewrites the same 62 bytes and keeps the tail"


def test_cumulative_file_on_a_full_disk_ends_at_location_4(binary, examples):
    with Tollix(binary, files={"TOLLIX.CNF": ISSUE, "AUTOSIG.JAN": LINE},
                command=after(binary, "ln -s /dev/full TOLLIX.CUM")) as t:
        t.wait_for(menu_shown)
        t.send("Escape")
        wait_error(t, 4, "Disk is full")
        t.send("Enter")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF") == ISSUE, "the setup was saved before the cumulative file"


def test_no_records_with_the_issue_flag_ends_at_location_4(binary, examples):
    with Tollix(binary, files={"TOLLIX.CNF": ISSUE}) as t:
        t.wait_for(menu_shown)
        t.send("Down", "Down", "Down", "Down", "Down", "Enter")  # QUIT
        wait_error(t, 4, "Buffer too small")
        t.send("Enter")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CUM") == b""


def test_quit_with_and_without_the_issue_flag(binary, examples):
    for flag, written in ((b"N", False), (b"y", False), (b"Y", True)):
        setup = flag + DEFAULTS[1:]
        with Tollix(binary, files={"TOLLIX.CNF": setup, "AUTOSIG.JAN": LINE + LINE.replace("IBMPRO", "AAA"),
                                   "TOLLIX.CUM": b"old"}) as t:
            t.wait_for(menu_shown)
            t.send("Right", "Enter")
            assert t.wait_exit() == 0
            cum = t.file("TOLLIX.CUM")
            if written:
                assert len(cum) == 52 and cum.startswith(b"AAA     1994"), cum
            else:
                assert cum == b"old", (flag, cum)


def test_bad_logs_are_read_without_harm(binary, examples):
    rng = random.Random(3)
    files = {
        "AUTOSIG.JAN": bytes(rng.randrange(256) for _ in range(200000)),  # binary
        "AUTOSIG.FEB": b"x" * (10 * 1024 * 1024),                           # one 10 MB line
        "AUTOSIG.MAR": b"\0" * 5000 + b"\r\n" + LINE.replace("01-10", "03-10").encode(),  # NUL bytes
        "AUTOSIG.MAY": LINE.replace("01-10", "05-10").encode() * 3 + b"\x1a garbage after the end",
    }
    with Tollix(binary, files=files, command=after(binary, "mkdir AUTOSIG.APR")) as t:
        t.wait_for(menu_shown, timeout=30)
        t.send("Down", "Down", "Down", "Enter")  # By Months for Year
        rows = t.wait_for("Total...")
        assert any(row.startswith("MAR" + " " * 12 + "5.0") for row in rows), t.screen_dump(rows)
        assert any(row.startswith("MAY" + " " * 11 + "15.0") for row in rows), t.screen_dump(rows)
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0


def test_record_limit_message(binary, examples):
    # 32,767 lines: one more than a store can hold on any machine with memory to spare.
    february = b"02-01-1994,2400,T10:00:00,READ,1.0,FEBONLY\r\n"
    lines = b"".join(("01-15-1994,2400,T10:00:00,READ,1.0,F%05d\r\n" % (i % 50)).encode() for i in range(32767))
    with Tollix(binary, files={"AUTOSIG.JAN": lines, "AUTOSIG.FEB": february}) as t:
        rows = t.wait_for("Maximum number of records", timeout=30)
        assert rows[11][9:].startswith("Maximum number of records has been reached while reading")
        assert rows[12][4:].startswith(
            "AUTOSIG.JAN, File Number   1.  Files to this point will be processed.")
        assert rows[14][29:].startswith("....... [ENTER] to Continue.......")
        assert rows[0][7:12] == "%2766", rows[0]
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Down", "Down", "Down", "Enter")
        rows = t.wait_for("Total...")
        assert not any(row.startswith("FEB ") for row in rows), "February is not read"
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0


def test_forum_limit_notice(binary, examples):
    lines = "".join("02-01-1994,2400,T10:00:00,READ,1.0,F%03d\r\n" % i for i in range(120))
    with Tollix(binary, files={"AUTOSIG.FEB": lines}) as t:
        rows = t.wait_for("Forum limit reached.")
        assert rows[24].startswith("Forum limit reached.  Excess to 'CatchAll'.".ljust(54)), rows[24]
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Enter")
        rows = t.wait_for(lambda rows: rows[5].startswith("CatchAll"))
        # CatchAll holds the 21 forums after F098: 21 records of 1.0 minutes.
        assert rows[5][53:60] == "   21.0", rows[5]
        t.send("Escape")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0


def test_resize_during_a_report(binary, examples):
    with Tollix(binary, files={"AUTOSIG.JAN": LINE}) as t:
        t.wait_for(menu_shown)
        t.send("Enter")
        t.wait_for("Total...")
        t.resize(60, 20)
        t.wait_for("TOLLIX needs a terminal of 80 columns by 25 rows.")
        t.resize(80, 25)
        rows = t.wait_for("Total...")
        assert rows[5].startswith("IBMPRO"), t.screen_dump(rows)
        t.send("Enter")
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0


if __name__ == "__main__":
    run_tests(globals())
