"""Prints what xlrd reads from an xls file, one line per item, for the codec tests."""
import sys

import xlrd

TYPES = {xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_TEXT: "string", xlrd.XL_CELL_BOOLEAN: "boolean",
         xlrd.XL_CELL_ERROR: "error", xlrd.XL_CELL_BLANK: "blank", xlrd.XL_CELL_DATE: "date"}


def col_name(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def cell_name(r, c):
    return "%s%d" % (col_name(c), r + 1)


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    print("book sheets=%d datemode=%d" % (book.nsheets, book.datemode))
    for i, sh in enumerate(book.sheets()):
        print('sheet %d "%s" visibility=%d' % (i, sh.name, sh.visibility))
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                xf = book.xf_list[cell.xf_index]
                fmt = book.format_map[xf.format_key].format_str
                font = book.font_list[xf.font_index]
                value = cell.value
                if isinstance(value, float):
                    value = repr(value)
                print('cell %s!%s %s %s fmt="%s" font="%s" size=%d bold=%d italic=%d color=%d' % (
                    sh.name, cell_name(r, c), TYPES.get(cell.ctype, "?"), value, fmt, font.name,
                    font.height // 20, font.bold, font.italic, font.colour_index))
                fill, border = xf.background, xf.border
                print("style %s!%s fill=%d/%d/%d borders=%d/%d/%d/%d" % (
                    sh.name, cell_name(r, c), fill.fill_pattern, fill.pattern_colour_index,
                    fill.background_colour_index, border.left_colour_index, border.right_colour_index,
                    border.top_colour_index, border.bottom_colour_index))
        for (r1, r2, c1, c2) in sh.merged_cells:
            print("merge %s!%s:%s" % (sh.name, cell_name(r1, c1), cell_name(r2 - 1, c2 - 1)))
        for c in sorted(sh.colinfo_map):
            ci = sh.colinfo_map[c]
            print("col %s!%s width=%d hidden=%d level=%d" % (sh.name, col_name(c), ci.width, ci.hidden,
                                                             ci.outline_level))
        for r in sorted(sh.rowinfo_map):
            ri = sh.rowinfo_map[r]
            if ri.has_default_height:
                continue
            print("row %s!%d height=%d hidden=%d" % (sh.name, r + 1, ri.height, ri.hidden))
        if sh.panes_are_frozen:
            print("frozen %s rows=%d cols=%d" % (sh.name, sh.horz_split_pos, sh.vert_split_pos))
        for key, note in sorted(sh.cell_note_map.items()):
            print('note %s!%s "%s" author="%s"' % (sh.name, cell_name(*key), note.text, note.author))
    for n in book.name_obj_list:
        area = ""
        if n.result is not None and n.result.kind == xlrd.oREF:
            parts = []
            for ref in n.result.value:
                s1, s2, r1, r2, c1, c2 = ref.coords
                parts.append("%d!%s:%s" % (s1, cell_name(r1, c1), cell_name(r2 - 1, c2 - 1)))
            area = ",".join(parts)
        print('name "%s" scope=%d hidden=%d area=%s' % (n.name, n.scope, n.hidden, area))


if __name__ == "__main__":
    # Several files: each dump follows a line naming its file.
    for path in sys.argv[1:]:
        if len(sys.argv) > 2:
            print("file %s" % path)
        main(path)
