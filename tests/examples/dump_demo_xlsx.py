"""Prints what openpyxl reads from the demo's xlsx report, one "key=value" a line."""
import struct
import sys
import zipfile
import zlib

import openpyxl


def png_facts(data):
    """'png WxH' when data is a PNG whose pixel data inflates to the size its header says."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "not a png"
    pos, idat, width, height, depth, colour = 8, b"", 0, 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return "bad crc in " + kind.decode()
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 6: 4}.get(colour, 0)
    if depth != 8 or len(zlib.decompress(idat)) != height * (1 + width * channels):
        return "bad pixel data"
    return f"png {width}x{height}"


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
    with zipfile.ZipFile(path) as package:
        media = sorted(n for n in package.namelist() if n.startswith("xl/media/"))
        out["media"] = ",".join(png_facts(package.read(n)) for n in media)
    for key, value in out.items():
        print(f"{key}={value}")


if __name__ == "__main__":
    main(sys.argv[1])
