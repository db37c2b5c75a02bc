#!/usr/bin/python3
"""The workbooks the program folder ships, read as a spreadsheet program reads
them: keyratiorpt.xls (Pre-defined Key Ratios Graphs) and krgraphs/default.xls
(Customized EXCEL Graphs) are Excel 97-2003 files (BIFF8 in a compound file),
each with a table of the sample's ratios by quarter and a chart of them.

Usage: shipped_workbooks_test.py <shipped program folder>
"""
import os
import struct
import sys

import xlrd
from xlrd import compdoc

folder = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def substream_kinds(path):
    """The kinds of the BIFF substreams of the workbook stream (BOF records)."""
    with open(path, "rb") as f:
        doc = compdoc.CompDoc(f.read())
    stream = doc.get_named_stream("Workbook")
    kinds, at = [], 0
    while at + 4 <= len(stream):
        code, length = struct.unpack_from("<HH", stream, at)
        if code == 0x0809:
            kinds.append(struct.unpack_from("<HH", stream, at + 4)[1])
        at += 4 + length
    return kinds


for name, first_ratio in (("keyratiorpt.xls", "1 "), (os.path.join("krgraphs", "default.xls"), "8 ")):
    path = os.path.join(folder, name)
    check(os.path.isfile(path), name + " is not shipped")
    if not os.path.isfile(path):
        continue
    book = xlrd.open_workbook(path)
    check(book.biff_version == 80, "%s: BIFF version %s, not 8" % (name, book.biff_version))
    sheet = book.sheet_by_index(0)
    header = sheet.row_values(4)
    check(header[0] == "Ratio (%)", "%s: no ratio table header: %r" % (name, header[:3]))
    quarters = [q for q in header[1:-1] if q]
    check(len(quarters) == 10, "%s: %d quarters" % (name, len(quarters)))
    first = sheet.row_values(5)
    check(str(first[0]).startswith(first_ratio), "%s: the table starts at %r" % (name, first[0]))
    figures = [v for v in first[1:1 + len(quarters)] if isinstance(v, float)]
    check(len(figures) == len(quarters), "%s: the first ratio has %d figures" % (name, len(figures)))
    # 0x0020: a chart substream; the sheet holds the chart of its ratios.
    check(0x0020 in substream_kinds(path), name + " holds no chart")

if failures:
    print("FAILED:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("the shipped workbooks open as Excel 97-2003 files with their tables and charts")
