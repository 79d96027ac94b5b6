"""The keyboard of a PC in the real terminal: control, Alt and modified keys in the menu, a notice
and a setup field; Ctrl-Z and `fg` in every kind of screen; typed bytes that make no character."""

import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Tollix, run_tests, menu_shown  # noqa: E402

DEFAULTS = b"NM 2400 960012.8022.80" + b" " * 40
LINE = "01-%02d-1994,2400,T10:00:00,READ,5.0,%s\r\n"
PRINT_OFFER = "[P] to send to Printer, [ENTER] to return to Menu..."
PRINT_FAILED = "Report could not be printed to TOLLIX.PRN."

# Each key: the tmux key name, the character a text field stores for it (None: the field ignores
# it), and whether it is an arrow (it moves the menu's highlight rather than running the item).
KEYS = [
    ("C-\\", "\x1c", False),
    ("C-s", "\x13", False),
    ("C-q", "\x11", False),
    ("C-j", "\x0a", False),
    ("M-a", None, False),
    ("M-1", None, False),
    ("S-F1", None, False),
    ("C-Right", None, False),
    ("S-Down", None, True),
]
# How the terminal shows the codes 28, 19, 17 and 10 of code page 437.
GLYPHS = {"\x1c": "\u221f", "\x13": "\u203c", "\x11": "\u25c4", "\x0a": "\u25d9"}



def highlighted_item(t):
    for row in range(5, 11):
        if t.cells(row)[30].bg == 7:
            return row - 4
    return None


def offer_shown(rows):
    return rows[24][27:27 + len(PRINT_OFFER)] == PRINT_OFFER


def notice_shown(rows):
    return rows[24].startswith(PRINT_FAILED)


def menu_with_item(t, item):
    t.wait_for(lambda rows: menu_shown(rows) and highlighted_item(t) == item)


def test_control_alt_and_modified_keys_in_the_menu_a_notice_and_a_field(binary, examples):
    # The pane's own terminal type (tmux's), then plain xterm: tmux sends the same keys, and
    # each terminfo entry must know them.
    for term in ("", "xterm"):
        keys_in_three_places(binary, term)


def keys_in_three_places(binary, term):
    logs = {"AUTOSIG.JAN": LINE % (10, "IBMPRO")}
    # A directory in the printer file's place makes every print end in a notice.
    command = "mkdir TOLLIX.PRN && %s%s" % ("TERM=%s " % term if term else "", shlex.quote(os.path.abspath(binary)))
    with Tollix(binary, files=dict(logs, **{"TOLLIX.CNF": DEFAULTS}), command=command) as t:
        t.wait_for(menu_shown)
        for key, stored, arrow in KEYS:
            # The menu: an arrow moves the highlight, any other key runs the highlighted item.
            t.send(key)
            if arrow:
                menu_with_item(t, 2)
                t.send("Up", "Enter")
            t.wait_for(offer_shown)
            # The notice after a failed print: any key ends it.
            t.send("p")
            t.wait_for(notice_shown)
            t.send(key)
            t.wait_for(lambda rows: menu_shown(rows) and not notice_shown(rows))
            menu_with_item(t, 1)
            assert t.exit_status() is None, (term, key)

        # Baud 1 of the setup screen: characters are stored, other keys ignored.
        t.send("Down", "Down", "Down", "Down", "Enter")
        t.wait_for(lambda rows: "Set-up:" in rows[2] and t.cursor() == (5, 24))
        field = list(" 2400")
        position = 0
        for key, stored, arrow in KEYS:
            t.send(key)
            if stored is not None:
                field[position] = stored
                position = min(position + 1, 4)
            shown = "".join(GLYPHS.get(c, c) for c in field)
            t.wait_for(lambda rows: rows[4][23:28] == shown and t.cursor() == (5, 24 + position))
        t.send(*["Enter"] * 11)
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF") == b"NM" + "".join(field).encode() + DEFAULTS[7:], t.file("TOLLIX.CNF")


def suspend_and_continue(t, shown_again):
    """Ctrl-Z, a look at the shell's terminal, then `fg`; returns when `shown_again` holds."""
    t.send("C-z")
    t.wait_for(lambda rows: any("Stopped" in row for row in rows) and rows_end_with_prompt(rows))
    modes = t.pane_modes()
    assert not modes["alternate_on"] and modes["cursor_flag"], modes
    assert not modes["keypad_cursor_flag"] and not modes["keypad_flag"], modes
    stopped = t.dir.parent / "stopped"
    t.type_text("stty -a > %s" % shlex.quote(str(stopped)))
    t.send("Enter")
    t.wait_for(lambda rows: stopped.exists() and rows_end_with_prompt(rows))
    for flag in ("echo", "icanon", "isig", "icrnl", "ixon"):
        assert flag in stopped.read_text().split(), "%s is off while stopped" % flag
    stopped.unlink()
    t.type_text("fg")
    t.send("Enter")
    t.wait_for(shown_again)
    modes = t.pane_modes()
    assert modes["alternate_on"] and modes["keypad_cursor_flag"], modes


def rows_end_with_prompt(rows):
    filled = [row.rstrip() for row in rows if row.strip()]
    return bool(filled) and filled[-1] == "$"


def test_suspend_and_fg_in_every_kind_of_screen(binary, examples):
    # 25 forums: the year report has a second page.
    logs = {"AUTOSIG.JAN": "".join(LINE % (10, "FORUM%02d" % n) for n in range(25))}
    command = "mkdir TOLLIX.PRN && %s" % shlex.quote(os.path.abspath(binary))
    with Tollix(binary, files=logs, command=command, job_control=True) as t:
        t.wait_for(menu_shown)
        suspend_and_continue(t, menu_shown)
        t.send("Down")
        menu_with_item(t, 2)

        t.send("Enter")  # the month window of item 2
        t.wait_for(lambda rows: rows[5][57:60] == "JAN")
        suspend_and_continue(t, lambda rows: rows[5][57:60] == "JAN")
        t.send("Down")
        t.wait_for(lambda rows: rows[5][57:60] == "FEB")
        t.send("Escape")
        menu_with_item(t, 1)

        t.send("Enter")  # the year report, first page
        t.wait_for(lambda rows: rows[5].startswith("FORUM00"))
        suspend_and_continue(t, lambda rows: rows[5].startswith("FORUM00"))
        t.send("Down")  # the next page, not ESC leaving the report
        t.wait_for(lambda rows: rows[5].startswith("FORUM18") and offer_shown(rows))
        t.send("p")
        t.wait_for(notice_shown)
        suspend_and_continue(t, notice_shown)
        t.send("Down")
        menu_with_item(t, 1)

        t.send("Down", "Down", "Down", "Down", "Enter")  # Baud 1 of the setup screen
        t.wait_for(lambda rows: "Set-up:" in rows[2] and t.cursor() == (5, 24))
        suspend_and_continue(t, lambda rows: "Set-up:" in rows[2])
        assert t.cursor() == (5, 24)
        t.send("Right")
        t.wait_for(lambda rows: t.cursor() == (5, 25))
        t.type_text("9")
        t.wait_for(lambda rows: rows[4][23:28] == " 9400")
        t.send(*["Enter"] * 11)
        t.wait_for(menu_shown)
        t.send("Escape")
        assert t.wait_exit() == 0
        assert t.file("TOLLIX.CNF")[2:7] == b" 9400"


def test_bytes_that_make_no_character_are_ignored(binary, examples):
    # (locale, what is typed into Baud 1 before "12", what the field then holds)
    cases = [
        ("C", "\u00e9".encode(), b"12400"),            # no character beyond ASCII in this locale
        ("C", b"\xe9", b"12400"),
        ("C.UTF-8", b"\xe9", b"12400"),                # not UTF-8
        ("C.UTF-8", b"\xe2\x82\xac", b"12400"),        # the euro sign: not in code page 437
        ("C.UTF-8", "\u00e9".encode(), b"\x821200"),      # e acute is code 130 of code page 437
    ]
    for locale, typed, field in cases:
        command = "LANG=%s LC_ALL=%s %s" % (locale, locale, shlex.quote(os.path.abspath(binary)))
        with Tollix(binary, files={"TOLLIX.CNF": DEFAULTS}, command=command) as t:
            t.wait_for(menu_shown)
            t.send("Down", "Down", "Down", "Down", "Enter")
            t.wait_for(lambda rows: "Set-up:" in rows[2] and t.cursor() == (5, 24))
            t.send_bytes(typed)
            t.type_text("12")
            t.send(*["Enter"] * 11)
            t.wait_for(menu_shown)
            t.send("Escape")
            assert t.wait_exit() == 0, (locale, typed)
            assert t.file("TOLLIX.CNF")[2:7] == field, (locale, typed, t.file("TOLLIX.CNF"))


if __name__ == "__main__":
    run_tests(globals())
