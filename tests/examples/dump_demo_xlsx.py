"""Prints what openpyxl reads from the demo's xlsx report, one "key=value" a line."""
import sys

import openpyxl


def cell_text(value):
    if hasattr(value, "isoformat"):
        return value.date().isoformat() if hasattr(value, "date") else value.isoformat()
    return repr(value) if isinstance(value, float) else str(value)


def main(path):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": ",".join(wb.sheetnames)}
    ws = wb["Sales"]
    out["merges"] = ",".join(sorted(str(r) for r in ws.merged_cells.ranges))
    out["freeze"] = ws.freeze_panes
    area = ws.print_area
    out["print_area"] = ",".join(area) if isinstance(area, (list, tuple)) else area
    out["print_title_rows"] = ws.print_title_rows
    out["orientation"] = ws.page_setup.orientation
    out["paper"] = ws.page_setup.paperSize
    out["margin_left"] = ws.page_margins.left
    out["margin_top"] = ws.page_margins.top
    out["header_center"] = ws.oddHeader.center.text
    out["footer_left"] = ws.oddFooter.left.text
    out["footer_right"] = ws.oddFooter.right.text
    out["max_row"] = ws.max_row
    out["title"] = ws["A1"].value
    out["title_bold"] = ws["A1"].font.b
    out["title_size"] = ws["A1"].font.sz
    comment = ws["A1"].comment
    out["title_comment"] = comment.text if comment else None
    out["title_comment_author"] = comment.author if comment else None
    out["images"] = len(ws._images)
    out["header"] = "|".join(str(c.value) for c in ws[3])
    out["row4"] = "|".join(cell_text(c.value) for c in ws[4])
    out["row4_formats"] = "|".join(c.number_format for c in ws[4])
    out["row1003"] = "|".join(cell_text(c.value) for c in ws[1003])
    out["totals"] = "|".join(str(c.value) for c in ws[1004])
    out["outline_row4"] = ws.row_dimensions[4].outline_level
    out["width_A"] = ws.column_dimensions["A"].width
    summary = wb["Summary"]
    out["summary_B2"] = cell_text(summary["B2"].value)
    out["summary_B6"] = summary["B6"].value
    out["summary_B8"] = summary["B8"].value
    for key, value in out.items():
        print(f"{key}={value}")


if __name__ == "__main__":
    main(sys.argv[1])
