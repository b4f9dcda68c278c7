"""openpyxl on the shared workload.

  openpyxl_bench.py {write|write-only|read|read-only|info} {xlsx|strings|formulas} FILE [ROWS]

write-only and read-only are openpyxl's streaming modes; info reads the sheet
names only. formulas (read only) counts each formula by its text, as
../formula_workload.h does.
"""
import time

import openpyxl
from openpyxl.cell import WriteOnlyCell

import workload as w

DATE_FORMAT = "mm-dd-yy"  # built-in format 14


def write(path, kind, rows, streaming):
    book = openpyxl.Workbook(write_only=streaming)
    sheet = book.create_sheet("Strings" if kind == "strings" else "Data")
    if not streaming:
        book.remove(book.worksheets[0])
    for r in range(rows):
        if kind == "strings":
            sheet.append([w.distinct(r, c) for c in range(w.COLS)])
            continue
        values = [w.number(r, c) for c in range(w.NUMBER_COLS)]
        values += [w.text(r, c) for c in range(w.NUMBER_COLS, w.DATE_COL)]
        if streaming:
            date = WriteOnlyCell(sheet, value=w.date(r))
            date.number_format = DATE_FORMAT
            sheet.append(values + [date])
        else:
            sheet.append(values + [w.date(r)])
            sheet.cell(row=r + 1, column=w.DATE_COL + 1).number_format = DATE_FORMAT
    book.save(path)
    return rows * w.COLS, ""


def read(path, streaming, kind):
    book = openpyxl.load_workbook(path, read_only=streaming)
    totals = w.Totals()
    add = totals.add_cell if kind == "formulas" else totals.add
    for sheet in book.worksheets:
        for row in sheet.iter_rows(values_only=True):
            for value in row:
                add(value)
    return totals.cells, totals.extra()


def main():
    task, kind, path, rows = w.args("openpyxl_bench.py {write|write-only|read|read-only|info} {xlsx|strings|formulas} FILE [ROWS]")
    start = time.perf_counter()
    if task in ("write", "write-only"):
        cells, extra = write(path, kind, rows, task == "write-only")
    elif task in ("read", "read-only"):
        cells, extra = read(path, task == "read-only", kind)
    elif task == "info":
        book = openpyxl.load_workbook(path, read_only=True)
        cells, extra = 0, " sheets=%d" % len(book.sheetnames)
    else:
        raise SystemExit("unknown task " + task)
    w.report("openpyxl-" + task, start, path, cells, extra)


if __name__ == "__main__":
    main()
