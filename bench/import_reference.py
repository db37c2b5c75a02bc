#!/usr/bin/env python3
"""The import's reference in the bench: the plainest program doing the same
work as one Import menu run. It copies the chosen CSV file into the output
folder, reads it with the csv module, reads each row's numbers and dates,
classifies the row by its kind as the two formats do (investments: a factor
below zero leaves the row out, one above zero makes it a mortgage security, a
reset date a variable-rate one; lender loans: the Fix/Var column, where only
"F" is fixed), and writes one staging file per class and a status file,
each to a temporary that is synced and then renamed into place, as the
program's files of one import are.

Usage: import_reference.py invest|mbl CSV OUT_FOLDER
"""
import csv
import os
import shutil
import sys
from datetime import date


def number(text):
    text = text.strip().replace("$", "").replace(",", "").replace("%", "")
    if not text:
        return 0.0
    try:
        return float(text)
    except ValueError:
        raise SystemExit("not a number: %r" % text)


def day(text):
    text = text.strip().split(" ")[0]
    if not text:
        return None
    if "-" in text:
        y, m, d = (int(p) for p in text.split("-"))
    else:
        m, d, y = (int(p) for p in text.split("/"))
        if y < 100:
            y += 2000 if y < 70 else 1900
    return date(y, m, d)


def mmddyy(d):
    return "0 0 0" if d is None else "%d %d %d" % (d.month, d.day, d.year % 100)


def write_unit(folder, files):
    temps = []
    for name, lines in files.items():
        temp = os.path.join(folder, name + ".tmp")
        with open(temp, "w", newline="") as out:
            out.write("".join(lines))
            out.flush()
            os.fsync(out.fileno())
        temps.append((temp, os.path.join(folder, name)))
    for temp, target in temps:
        os.replace(temp, target)
    fd = os.open(folder, os.O_RDONLY)
    os.fsync(fd)
    os.close(fd)


def main():
    kind, source, folder = sys.argv[1:4]
    shutil.copyfile(source, os.path.join(folder, "chosen.csv"))
    with open(os.path.join(folder, "chosen.csv"), newline="", encoding="latin-1") as f:
        rows = csv.reader(f)
        next(rows)
        if kind == "invest":
            classes = {"Part1AInvest.dat": [], "Part1BInvest.dat": [], "Part1CInvest.dat": [],
                       "Part1DInvest.dat": []}
            names = list(classes)
            for row in rows:
                if not row:
                    continue
                par, book = number(row[2]), number(row[3])
                maturity = day(row[4])
                coupon, yld, cpr, wal = number(row[5]), number(row[6]), number(row[7]), number(row[8])
                issued = day(row[9])
                factor = number(row[10])
                reset = day(row[11]) if len(row) > 11 and row[11].strip() else None
                # As the format classes a row: a factor below zero leaves it
                # out, a factor above zero makes it a mortgage security, a
                # reset date a variable-rate one.
                if factor < 0:
                    continue
                mortgage = factor > 0
                target = names[(1 if mortgage else 0) + (2 if reset else 0)]
                classes[target].append("%-12s %-25s %.2f %.2f %s %.3f %.3f %.2f %.2f %s %.4f %s\r\n" % (
                    row[0].strip()[:12], row[1].strip()[:25], par, book, mmddyy(maturity), coupon, yld, cpr,
                    wal, mmddyy(issued), factor, mmddyy(reset)))
        else:
            classes = {"Part1GMBLS.dat": [], "Part1HMBLS.dat": []}
            for row in rows:
                if not row:
                    continue
                balance = number(row[2])
                closed, matures = day(row[3]), day(row[4])
                rate, payment = number(row[5]), number(row[6])
                # As the Generic format reads the Fix/Var column: only "F" is fixed.
                variable = len(row) <= 7 or row[7].strip().upper() != "F"
                extra = ""
                if variable:
                    extra = " %s %d %.2f %.2f" % (
                        mmddyy(day(row[8]) if len(row) > 8 else None),
                        int(number(row[9])) if len(row) > 9 else 0,
                        number(row[10]) if len(row) > 10 else 0.0, number(row[11]) if len(row) > 11 else 0.0)
                target = "Part1HMBLS.dat" if variable else "Part1GMBLS.dat"
                classes[target].append("%-15s %-14s %.2f %s %s %.3f %.2f%s\r\n" % (
                    row[0].strip()[:15], row[1].strip().upper()[:14], balance, mmddyy(closed), mmddyy(matures),
                    rate, payment, extra))
    classes["status.dat"] = ["%d\r\n" % (1 if lines else 0) for lines in list(classes.values())]
    write_unit(folder, classes)


if __name__ == "__main__":
    main()
