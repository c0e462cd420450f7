#!/usr/bin/env python3
"""Expected bytes for the real-terminal tests: card and set records, the
printed card list and report files, built from the data the tests type in.

    python3 records.py <what> <output file>

where <what> is one of the builders at the end of this file."""
import struct
import sys

LINE_END = b"\r\n"
RULE = " " + "-" * 78
COLUMN_HEADING = (" Yr.   Mfg.       Card#   *Player*         Qty.    *LO*       *HI*"
                  "    HI x Qty.")
PRINT_BANNER = " " * 11 + "STACKWISE - Sports Card Inventory"
REPORT_BANNER = " " * 11 + "STACKWISE  -  Sports Trading Card Inventory Report"


def text(value, width):
    return value.ljust(width)[:width].encode("cp437")


def card(mfg, number, initial, last, qty, low, high, f1="", f2="", f3=""):
    """One 80-byte card record; texts blank-padded as the program stores them."""
    return struct.pack("<12sh2s16shdd10s10s10s", text(mfg, 12), number, text(initial, 2),
                       text(last, 16), qty, low, high, text(f1, 10), text(f2, 10),
                       text(f3, 10))


def set_record(mfg, year, note, first, last, qty, low, high):
    """One 55-byte set record: card numbers right-justified in three places."""
    return struct.pack("<2s12s4s13s3s3shdd", b"\0\0", text(mfg, 12), text(year, 4),
                       text(note, 13), first.rjust(3).encode(), last.rjust(3).encode(), qty,
                       low, high)


def money(value):
    return "-----.--" if value >= 100000 else f"{value:8.2f}"


def card_line(year_digits, c, first_line):
    """A card as the printed list and the report files show it."""
    mfg, number, initial, last, qty, low, high = c[:7]
    player = f"  {initial:2.2} {last:16.16} " if initial.strip() else f"  {last:16.16}    "
    mark = "  $" if first_line else "   "
    return (f" '{year_digits} {mfg:12.12}  {number:3d}{player}{qty:2d}"
            f"{mark}{money(low)}{mark}{money(high)}{mark}{money(qty * high)}")


def lines_bytes(lines):
    return b"".join(line.encode("cp437") + LINE_END for line in lines)


def page_foot(page):
    return " " * 37 + f"Page {page} "


def printed_list(year_digits, cards):
    """All cards of a file printed with P, A: one page with its grand total."""
    lines = [PRINT_BANNER, "", RULE, COLUMN_HEADING, RULE]
    lines += [card_line(year_digits, c, i == 0) for i, c in enumerate(cards)]
    quantity = sum(c[4] for c in cards)
    value = sum(c[4] * c[6] for c in cards)
    lines += [RULE, " Grand Total:" + " " * 28 + f"{quantity:5d}" + " " * 24 + "$" + money(value)]
    lines += [""] * (55 - (5 + len(cards) + 2))
    lines += [page_foot(1)]
    return lines_bytes(lines) + b"\x0c" + LINE_END


def report_file(memo, matches):
    """A report file; matches are (year digits, card) pairs in the order found."""
    framed = f"* {memo} *"
    lines = [REPORT_BANNER, " ", " " * (40 - len(framed) // 2) + framed, " ", RULE,
             COLUMN_HEADING, RULE]
    lines += [card_line(year, c, i == 0) for i, (year, c) in enumerate(matches)]
    quantity = sum(c[4] for _, c in matches)
    value = sum(c[4] * c[6] for _, c in matches)
    lines += [RULE, " Grand Total:" + " " * 27 + f"{quantity:6d}" + " " * 24 + "$" + money(value)]
    return lines_bytes(lines)


def report_index_line(number, memo, matches):
    value = sum(c[4] * c[6] for _, c in matches)
    framed = f"* {memo} *"
    return lines_bytes([f"{number:03d}  {framed:37} {len(matches):6d}    ${money(value)}"])


# The cards of the sample collection (tools/make_sample_cards.cc).
SAMPLE_TOPPS_87 = [
    ("TOPPS", 1, "R.", "Jackson", 2, 0.40, 1.25, "Near Mint", "OF", ""),
    ("TOPPS", 5, "R.", "Clemens", 1, 0.75, 2.00, "Mint", "P", ""),
    ("TOPPS", 170, "B.", "Jackson", 3, 2.50, 6.00, "Excellent", "OF", "Rookie"),
    ("TOPPS", 320, "B.", "Bonds", 1, 3.00, 9.50, "Near Mint", "OF", "Rookie"),
    ("TOPPS", 366, "M.", "McGwire", 2, 1.50, 4.00, "Mint", "1B", ""),
    ("TOPPS", 450, "K.", "Hernandez", 4, 0.05, 0.15, "Very Good", "1B", ""),
    ("TOPPS", 620, "B.", "Larkin", 1, 0.60, 1.75, "Near Mint", "SS", "Rookie"),
    ("TOPPS", 784, "C.", "Ripken", 2, 0.30, 0.90, "Excellent", "SS", ""),
]
SAMPLE_FLEER_91 = [
    ("FLEER", 12, "K.", "Griffey", 3, 0.50, 1.50, "Mint", "OF", ""),
    ("FLEER", 97, "N.", "Ryan", 2, 0.40, 1.20, "Near Mint", "P", ""),
    ("FLEER", 288, "F.", "Thomas", 1, 0.60, 2.00, "Mint", "1B", ""),
    ("FLEER", 569, "C.", "Fielder", 5, 0.05, 0.25, "Good", "1B", "Error"),
]

# The cards full_flow.sh types into FLERBSBL.D90, sorted by last name, after
# raising Griffey's quantity from 2 to 3.
FLOW_FLEER_90 = [
    ("FLEER", 12, "K.", "Griffey", 3, 1.50, 4.00, "Near Mint", "OF", "Rookie"),
    ("FLEER", 5, "N.", "Ryan", 1, 0.40, 1.20, "Mint", "P", ""),
    ("FLEER", 30, "", "Thomas", 3, 0.60, 2.00, "Good", "1B", ""),
]

# The report of reports_sets.sh: HI $ above 1.00 over the baseball files,
# Topps 1987 with Clemens raised to 2, then Fleer 1991.
REPORT_MEMO = "Over One Dollar"  # the editor capitalises each word
TOPPS_87_RAISED = [c if c[3] != "Clemens" else c[:4] + (2,) + c[5:] for c in SAMPLE_TOPPS_87]
REPORT_MATCHES = ([("87", c) for c in TOPPS_87_RAISED if c[6] > 1.00]
                  + [("91", c) for c in SAMPLE_FLEER_91 if c[6] > 1.00])

# A file of n Topps cards numbered 1 to n, one of each.
def numbered_cards(n):
    return b"".join(card("TOPPS", i, "", f"Player {i}", 1, 0.10, 0.25) for i in range(1, n + 1))


BUILDERS = {
    "cards-50": lambda: numbered_cards(50),
    "cards-60": lambda: numbered_cards(60),
    "flow-cards": lambda: b"".join(card(*c) for c in FLOW_FLEER_90),
    "flow-print": lambda: printed_list("90", FLOW_FLEER_90),
    "topps87-raised": lambda: b"".join(card(*c) for c in TOPPS_87_RAISED),
    "report": lambda: report_file(REPORT_MEMO, REPORT_MATCHES),
    "report-index": lambda: report_index_line(1, REPORT_MEMO, REPORT_MATCHES),
    "set": lambda: set_record("TOPPS", "1989", "Factory", "1", "792", 1, 25.00, 40.00),
}

if __name__ == "__main__":
    with open(sys.argv[2], "wb") as out:
        out.write(BUILDERS[sys.argv[1]]())
