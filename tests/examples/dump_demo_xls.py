"""Prints what xlrd reads from the demo's xls report, one "key=value" a line."""
import sys

import xlrd


def cell_text(book, cell):
    if cell.ctype == xlrd.XL_CELL_DATE:
        y, m, d = xlrd.xldate_as_tuple(cell.value, book.datemode)[:3]
        return f"{y:04d}-{m:02d}-{d:02d}"
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return str(int(cell.value)) if cell.value == int(cell.value) else repr(cell.value)
    return str(cell.value)


def number_format(book, sheet, row, col):
    xf = book.xf_list[sheet.cell_xf_index(row, col)]
    return book.format_map[xf.format_key].format_str


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    out = {"sheets": ",".join(book.sheet_names())}
    sh = book.sheet_by_name("Sales")
    out["merges"] = ",".join(",".join(map(str, m)) for m in sh.merged_cells)
    out["nrows"] = sh.nrows
    out["frozen_rows"] = sh.horz_split_pos if sh.panes_are_frozen else 0
    out["title"] = sh.cell_value(0, 0)
    out["title_bold"] = bool(book.font_list[book.xf_list[sh.cell_xf_index(0, 0)].font_index].bold)
    out["header"] = "|".join(cell_text(book, c) for c in sh.row(2))
    out["row4"] = "|".join(cell_text(book, c) for c in sh.row(3))
    out["row4_formats"] = "|".join(number_format(book, sh, 3, c) for c in range(sh.ncols))
    out["row1003"] = "|".join(cell_text(book, c) for c in sh.row(1002))
    out["total_label"] = sh.cell_value(1003, 0)
    out["names"] = ",".join(sorted(n.name for n in book.name_obj_list))
    summary = book.sheet_by_name("Summary")
    out["summary_B2"] = cell_text(book, summary.cell(1, 1))
    for key, value in out.items():
        print(f"{key}={value}")


if __name__ == "__main__":
    main(sys.argv[1])
