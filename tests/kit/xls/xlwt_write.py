"""Writes an xls file with xlwt, another program's writer, for the codec's reading tests."""
import datetime
import sys

import xlwt


def main(path):
    book = xlwt.Workbook(encoding="utf-8")
    data = book.add_sheet("Data")
    other = book.add_sheet("Other")
    hidden = book.add_sheet("Hidden")
    hidden.visibility = 1

    # A palette entry redefined: index 40 becomes almost red.
    book.set_colour_RGB(40, 250, 10, 5)
    repainted = xlwt.easyxf("font: colour_index 40")
    bold = xlwt.easyxf("font: bold on, italic on, colour red, height 280, name Georgia")
    date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    money = xlwt.easyxf(num_format_str="#,##0.00")

    data.write(0, 0, 42)
    data.write(0, 1, 3.25)
    data.write(0, 2, -1e-7)
    data.write(0, 3, 123456789.123)
    data.write(1, 0, "plain")
    data.write(1, 1, "\u00e9t\u00e9 \u65e5\u672c", bold)
    data.write(1, 2, "repainted", repainted)
    data.write(2, 0, True)
    data.write(2, 1, False)
    data.write(3, 0, datetime.date(2021, 3, 4), date)
    data.write(3, 1, 1234.5, money)
    data.write(4, 0, xlwt.Formula("A1*2+B1"))
    data.write(4, 1, xlwt.Formula('"x"&A2'))
    data.write(4, 2, xlwt.Formula("SUM(Other!A1:A3)"))
    data.write(4, 3, xlwt.Formula("IF(A1>10,1,0)"))
    data.write_merge(6, 7, 0, 2, "merged")
    data.col(5).width = 256 * 20
    data.row(8).height_mismatch = True
    data.row(8).height = 600
    data.write(8, 0, "tall")
    data.set_panes_frozen(True)
    data.set_horz_split_pos(1)
    data.set_vert_split_pos(0)
    for r in range(3):
        other.write(r, 0, r + 1)
    # Many rows of repeated strings, enough for a long shared string table.
    for r in range(20, 520):
        data.write(r, 0, "row %d" % (r % 97))
        data.write(r, 1, r * 0.5)
    hidden.write(0, 0, "secret")
    book.save(path)


if __name__ == "__main__":
    main(sys.argv[1])
