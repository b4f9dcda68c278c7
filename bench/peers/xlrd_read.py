"""xlrd reading an xls file.

  xlrd_read.py {read-all|info} xls FILE

read-all visits every cell of every sheet; info reads the sheet names only.
"""
import time

import xlrd

import workload as w


def main():
    task, _, path, _ = w.args("xlrd_read.py {read-all|info} xls FILE")
    start = time.perf_counter()
    if task == "info":
        book = xlrd.open_workbook(path, on_demand=True)
        w.report("xlrd-info", start, path, 0, " sheets=%d" % len(book.sheet_names()))
        return
    book = xlrd.open_workbook(path)
    totals = w.Totals()
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            for value in sheet.row_values(r):
                totals.add(value)
    w.report("xlrd", start, path, totals.cells, totals.extra())


if __name__ == "__main__":
    main()
