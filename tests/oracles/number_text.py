#!/usr/bin/python3
"""Expected texts of tests/shell/numtext_test.cpp: numbers as C's %.7G (single
values) and %.15G (doubles) in the "C" locale, and the two field rules.
Run: /usr/bin/python3 number_text.py
"""
import numpy as np

SINGLES = [0.02, 1.54056, 1e-05, 1.5e-05, 12345678, 1234567, 1234567.5, 100, -0.5, 0.0001,
           0.00012345, 3e38, -1.25e-20, 10.02, 0]
DOUBLES = [float(np.float32(0.02)), float(np.float32(1.54056)), float(np.float32(10.02)), 0.1,
           1.0 / 3.0, 123456789012345678.0, 999999999999999.0, 1e100, -2.5e-7]
print("Single, %.7G:", "  ".join("%r -> %.7G" % (v, float(np.float32(v))) for v in SINGLES))
print("Double, %.15G:", "  ".join("%.17g -> %.15G" % (v, v) for v in DOUBLES))


def right_justify(text, n):
    """Padded to n columns; n - 1 times: when column n is blank, put a blank in front;
    keep n columns."""
    text = text.ljust(n)
    for _ in range(n - 1):
        if text[n - 1:n] == " ":
            text = " " + text
        text = text[:n]
    return text


def align_decimal(text, w, d):
    """The point (or, without one, the first blank) goes to column w - d by blanks in
    front; a value that already reaches past it, or fills the field, stays."""
    t = w - d
    p = text.find(".") + 1
    if p == 0:
        p = text[:w].find(" ") + 1
    if p == 0 or p >= t:
        return text
    return (" " * (t - p) + text)[:w]


print("RightJustify (8):", " ".join("[%s] -> [%s]" % (s, right_justify(s, 8)) for s in
                                       ["12.5    ", "12345678", "1 2     ", "        ", "7",
                                        "-0,5    "]))
print("AlignDecimal:", " ".join("[%s] (%d,%d) -> [%s]" % (s, w, d, align_decimal(s, w, d)) for s, w, d in
                                   [("12.345  ", 8, 3), ("7       ", 8, 3), ("123456.7", 8, 3),
                                    ("-0.5    ", 8, 3), ("1234.5    ", 10, 2), ("0.25    ", 8, 2),
                                    ("12,345  ", 8, 3), ("12345678", 8, 3), ("        ", 8, 3)]))
