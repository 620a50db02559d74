"""Opens a workbook with openpyxl, an independent reader, and compares its cells with the values
our own reader saw (a JSON file: {sheet: {cell: value}}). Formulas compare as "=..." texts,
dates as serial numbers. Exit status 0 when everything agrees."""
import datetime
import json
import re
import sys

import openpyxl

EPOCH = datetime.datetime(1899, 12, 30)


def normalise(value):
    if isinstance(value, datetime.datetime):
        return (value - EPOCH).total_seconds() / 86400.0
    if isinstance(value, datetime.date):
        return float((datetime.datetime(value.year, value.month, value.day) - EPOCH).days)
    if isinstance(value, datetime.time):
        return (value.hour * 3600 + value.minute * 60 + value.second) / 86400.0
    if isinstance(value, str):
        # openpyxl leaves the format's "_xHHHH_" escapes of control characters undecoded (it
        # only drops the "x005F_" of an escaped "_").
        return re.sub(r"_x00([01][0-9A-Fa-f])_", lambda m: chr(int(m.group(1), 16)), value)
    if isinstance(value, int) and not isinstance(value, bool):
        return float(value)
    return value


def main():
    path, expected_path = sys.argv[1], sys.argv[2]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    book = openpyxl.load_workbook(path)
    problems = []
    if book.sheetnames != list(expected.keys()):
        problems.append(f"sheets {book.sheetnames} != {list(expected.keys())}")
    for name, cells in expected.items():
        if name not in book.sheetnames:
            continue
        ws = book[name]
        seen = {}
        # The stored cells only: iterating the sheet's dimension would visit every empty cell.
        for cell in ws._cells.values():
            if cell.value is not None and cell.value != "":
                seen[cell.coordinate] = normalise(cell.value)
        for ref, want in cells.items():
            got = seen.pop(ref, None)
            if isinstance(want, float) and isinstance(got, float):
                if abs(want - got) > 1e-9 * max(1.0, abs(want)):
                    problems.append(f"{name}!{ref}: {got!r} != {want!r}")
            elif got != want:
                problems.append(f"{name}!{ref}: {got!r} != {want!r}")
        for ref, got in seen.items():
            problems.append(f"{name}!{ref}: unexpected {got!r}")
    for p in problems[:20]:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
