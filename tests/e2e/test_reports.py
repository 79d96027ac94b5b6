"""The four reports in the real terminal: exact lines on a small set of logs, paging on the
sample logs, and one printed report appended to TOLLIX.PRN."""

import datetime
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown  # noqa: E402

LOGS = {
    "AUTOSIG.MAR": "03-15-1994,2400,T14:02:42,READ,15.3,IBMPRO\r\n"
                   "03-16-1994,9600,T10:00:00,READ,60.0,ibmpro\r\n",
    "AUTOSIG.APR": "04-01-1994,2400,T09:00:00,MAIL,60.0,TRAVEL\r\n",
}
BAUD_HEADING = "           ____2400 Baud____   ____9600 Baud____     ______Total______"
FORUM_HEADING = "Forum          Min      $          Min        $          Min      $"
MONTH_HEADING = "Month          Min      $          Min        $          Min      $"
RULE = "--------   ------- ---------   ------- ---------     ------- ---------"
def line(name, *columns):
    """A report line by its layout: name, then minutes (7) and dollars (8) for class 1, class 2 and
    the total, with 3, 1, 3, 1, 7 and 1 blanks between them."""
    m1, d1, m2, d2, mt, dt = (c or "" for c in columns)
    return (name.ljust(8) + "   " + m1.rjust(7) + " " + d1.rjust(8) + "   " + m2.rjust(7) + " " + d2.rjust(8)
            + "       " + mt.rjust(7) + " " + dt.rjust(8)).rstrip()


IBMPRO = line("IBMPRO", "15.3", "3.27", "60.0", "22.80", "75.3", "26.07")
IBMPRO_DAY = line("IBMPRO", "15.3", "3.27", None, None, "15.3", "3.27")
TRAVEL = line("TRAVEL", "60.0", "12.84", None, None, "60.0", "12.84")
TOTAL = line("Total...", "75.3", "16.11", "60.0", "22.80", "135.3", "38.91")
PRINT_OFFER = "[P] to send to Printer, [ENTER] to return to Menu..."



def offer_shown(rows):
    return rows[24][27:27 + len(PRINT_OFFER)] == PRINT_OFFER


def back_to_menu(t):
    rows = t.wait_for(menu_shown)
    highlighted = t.cells(5)[25:54]
    assert all((c.fg, c.bg) == (0, 7) for c in highlighted), "item 1 is highlighted again"
    return rows


def test_forums_by_year_and_print(binary, examples):
    with Tollix(binary, files=LOGS) as t:
        t.wait_for(menu_shown)
        assert t.text(1, 8, 5) == "    3"
        t.send("Enter")
        rows = t.wait_for(offer_shown)
        assert rows[1].strip() == "", "the year reports leave row 2 empty"
        assert rows[2].rstrip() == BAUD_HEADING
        assert rows[3].rstrip() == FORUM_HEADING
        assert rows[4].rstrip() == RULE
        assert rows[5].rstrip() == IBMPRO, t.screen_dump(rows)
        assert rows[6].rstrip() == TRAVEL
        assert rows[7].rstrip() == TOTAL
        assert all(row.strip() == "" for row in rows[8:24])
        assert rows[24][:27].strip() == ""
        t.send("P")
        back_to_menu(t)
        today = datetime.date.today().strftime("%m-%d-%Y")
        title = (today + " " * 15 + " TOLLIX v 1.0 ").ljust(64) + "YEAR".ljust(11)
        heading = (title, "", BAUD_HEADING, FORUM_HEADING, RULE)
        expected = "".join("    " + text + "\r\n" for text in heading)
        expected += "".join("    " + text.ljust(69) + "\r\n" for text in (IBMPRO, TRAVEL))
        expected += " \r\n    " + TOTAL.ljust(69) + "\r\n\f\r\n"
        printed = t.file("TOLLIX.PRN").decode("latin-1")
        assert printed == expected, "printed:\n%r\nexpected:\n%r" % (printed, expected)
        t.send("Escape")
        assert t.wait_exit() == 0


def test_one_month_one_day_and_months(binary, examples):
    with Tollix(binary, files=LOGS) as t:
        t.wait_for(menu_shown)
        # By Forums for One Month: MAR.
        t.send("Down", "Enter")
        t.wait_for(lambda rows: rows[5][57:60] == "JAN" and rows[5][67] == "\u2193")
        t.send("Down", "Down", "Enter")
        rows = t.wait_for(offer_shown)
        assert rows[1].rstrip() == "MAR"
        assert rows[5].rstrip() == IBMPRO
        assert rows[6].rstrip().startswith("Total...")
        t.send("Enter")
        back_to_menu(t)

        # By Forums for One Day: MAR 15.
        t.send("Down", "Down", "Enter")
        t.wait_for(lambda rows: rows[6][57:60] == "JAN")
        t.send("Right", "Right", "Enter")
        t.wait_for(lambda rows: rows[6][62:64] == "01")
        for _ in range(14):
            t.send("Down")
        t.wait_for(lambda rows: rows[6][62:64] == "15")
        t.send("Enter")
        rows = t.wait_for(offer_shown)
        assert rows[1].rstrip() == "MAR  15"
        assert rows[5].rstrip() == IBMPRO_DAY
        t.send("Enter")
        back_to_menu(t)

        # By Months for Year: the month heading, MAR and APR, then the forum heading again.
        t.send("Down", "Down", "Down", "Enter")
        rows = t.wait_for(offer_shown)
        assert rows[3].rstrip() == MONTH_HEADING
        assert rows[5].rstrip() == "MAR     " + IBMPRO[8:]
        assert rows[6].rstrip() == "APR     " + TRAVEL[8:]
        assert rows[7].rstrip() == TOTAL
        t.send("Enter")
        back_to_menu(t)
        t.send("Enter")
        rows = t.wait_for(offer_shown)
        assert rows[3].rstrip() == FORUM_HEADING
        t.send("Escape")                    # Esc at the print offer only returns
        back_to_menu(t)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.PRN") is None


def test_paging_on_the_sample_logs(binary, examples):
    logs = sorted(glob.glob(os.path.join(examples, "AUTOSIG.*")))
    assert logs, "no sample logs in " + examples
    with Tollix(binary, copy=logs) as t:
        t.wait_for(menu_shown)
        t.send("Enter")
        rows = t.wait_for(lambda rows: rows[24][27:53] == "[ESC] to Quit Display ... ")
        assert rows[24][59:80] == "[ENTER] to Continue..", rows[24]
        assert all(row.strip() for row in rows[5:23]), "a full first page of 18 lines"
        assert rows[23].strip() == ""
        first_page = rows[5:23]
        t.send("Enter")
        rows = t.wait_for(lambda rows: offer_shown(rows) and rows[5:23] != first_page)
        totals = [row for row in rows[5:23] if row.startswith("Total...")]
        assert len(totals) == 1, t.screen_dump(rows)
        assert rows[24][79] == ".", "the print offer leaves column 80 as it was"
        t.send("Enter")
        back_to_menu(t)

        # Esc at a page wait goes straight back: no totals line, no print offer.
        t.send("Enter")
        t.wait_for(lambda rows: rows[24][27:53] == "[ESC] to Quit Display ... ")
        t.send("Escape")
        back_to_menu(t)
        t.send("Escape")
        assert t.wait_exit() == 0


if __name__ == "__main__":
    run_tests(globals())
