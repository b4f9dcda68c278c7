"""xlwt writing the shared workload as xls: two sheets of ROWS/2 rows.

  xlwt_write.py write xls FILE [ROWS]
"""
import time

import xlwt

import workload as w


def main():
    _, _, path, rows = w.args("xlwt_write.py write xls FILE [ROWS]")
    start = time.perf_counter()
    book = xlwt.Workbook()
    date = xlwt.easyxf(num_format_str="M/D/YY")  # built-in format 14
    per_sheet = rows // w.XLS_SHEETS
    for s in range(w.XLS_SHEETS):
        sheet = book.add_sheet("Data%d" % (s + 1))
        for local in range(per_sheet):
            r = s * per_sheet + local
            out = sheet.row(local)
            for c in range(w.NUMBER_COLS):
                out.set_cell_number(c, w.number(r, c))
            for c in range(w.NUMBER_COLS, w.DATE_COL):
                out.set_cell_text(c, w.text(r, c))
            out.set_cell_number(w.DATE_COL, w.date(r), date)
    book.save(path)
    w.report("xlwt", start, path, per_sheet * w.XLS_SHEETS * w.COLS)


if __name__ == "__main__":
    main()
