"""Seed packages that work the worksheet reader's plain-cell shortcut and the
second inflating thread: many plain cells, cells cut at the 256 KB chunk
boundaries, odd attributes, entities, extreme numbers and bad references.

Usage: make_xlsx_cell_seeds.py <corpus>   (writes into <corpus>/xlsx)
Some packages keep their parts stored rather than deflated, so that the
fuzzer's mutations land on the XML itself.
"""
import os
import random
import sys
import zipfile

CHUNK = 256 * 1024
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"

HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="%s" xmlns:r="%s"><sheetData>' % (MAIN, REL)
TAIL = "</sheetData></worksheet>"

STYLES = (
    '<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>'
    '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
    '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
    "</styleSheet>" % MAIN
)


def package(sheet_xml, strings=("one", "two", "three"), stored=False):
    parts = [
        ("[Content_Types].xml",
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml" '
         'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" '
         'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         "</Types>"),
        ("_rels/.rels",
         '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
         'Target="xl/workbook.xml"/></Relationships>' % (PKG_REL, REL)),
        ("xl/workbook.xml",
         '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Cells" sheetId="1" r:id="rId1"/>'
         "</sheets></workbook>" % (MAIN, REL)),
        ("xl/_rels/workbook.xml.rels",
         '<Relationships xmlns="%s">'
         '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
         '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
         '<Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/>'
         "</Relationships>" % (PKG_REL, REL, REL, REL)),
        ("xl/styles.xml", STYLES),
        ("xl/sharedStrings.xml",
         '<sst xmlns="%s">%s</sst>' % (MAIN, "".join("<si><t>%s</t></si>" % s for s in strings))),
        ("xl/worksheets/sheet1.xml", sheet_xml),
    ]
    method = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    import io
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, text in parts:
            z.writestr(name, text.encode("utf-8") if isinstance(text, str) else text)
    return out.getvalue()


def declare_size(data, part, size):
    """The package with the part's inflated size declared as size in both
    of its headers, so that a small part still takes the second thread."""
    import struct
    data = bytearray(data)
    name = part.encode()
    at = 0
    while True:
        local = data.find(b"PK\x03\x04", at)
        if local < 0:
            break
        n, = struct.unpack_from("<H", data, local + 26)
        if data[local + 30:local + 30 + n] == name:
            struct.pack_into("<I", data, local + 22, size)
        at = local + 4
    at = 0
    while True:
        central = data.find(b"PK\x01\x02", at)
        if central < 0:
            break
        n, = struct.unpack_from("<H", data, central + 28)
        if data[central + 46:central + 46 + n] == name:
            struct.pack_into("<I", data, central + 24, size)
        at = central + 4
    return bytes(data)


def col_name(c):
    name = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        name = chr(65 + r) + name
    return name


def plain_cell(rng, row, col):
    ref = "%s%d" % (col_name(col), row + 1)
    kind = rng.randrange(8)
    if kind == 0:
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref, rng.randrange(3))
    if kind == 1:
        return '<c r="%s" t="b"><v>%d</v></c>' % (ref, rng.randrange(2))
    if kind == 2:
        return '<c r="%s" s="%d"><v>%d</v></c>' % (ref, rng.randrange(3), rng.randrange(40000, 50000))
    if kind == 3:
        return '<c r="%s" t="e"><v>#N/A</v></c>' % ref
    if kind == 4:
        return '<c r="%s" s="2"/>' % ref
    if kind == 5:
        return '<c r="%s" t="str"><v>text %d</v></c>' % (ref, row)
    return '<c r="%s"><v>%s</v></c>' % (ref, repr(rng.uniform(-1e6, 1e6)))


def many_cells(rng, target_bytes, cols=12):
    body, size, row = [], len(HEAD), 0
    while size < target_bytes:
        cells = "".join(plain_cell(rng, row, c) for c in range(cols))
        text = '<row r="%d">%s</row>' % (row + 1, cells)
        body.append(text)
        size += len(text)
        row += 1
    return HEAD + "".join(body) + TAIL


def straddling(cut_inside, boundaries=3):
    """Fills with plain cells so that, at every chunk boundary, the cell
    text cut_inside is split at each of its offsets in turn."""
    out = [HEAD]
    size = len(HEAD)
    row = 0
    for b in range(1, boundaries + 1):
        boundary = b * CHUNK
        offset = (b * 7) % max(1, len(cut_inside))  # where this boundary cuts the cell
        cells = []
        filler = '<c><v>1</v></c>'
        # Rows of filler up to just before the boundary.
        while size + 400 < boundary - offset:
            text = '<row r="%d">%s</row>' % (row + 1, filler * 20)
            out.append(text)
            size += len(text)
            row += 1
        opener = '<row r="%d">' % (row + 1)
        row += 1
        pad = boundary - offset - size - len(opener)
        cells.append(opener)
        cells.append(" " * max(0, pad))  # white space between cells is allowed
        cells.append(cut_inside)
        cells.append("</row>")
        text = "".join(cells)
        out.append(text)
        size += len(text)
    out.append(TAIL)
    return "".join(out)


ODD_CELLS = [
    '<c r="A1"><v>1</v></c>',
    "<c r='B1' s='1'><v>2</v></c>",
    '<c  r = "C1"\n\ts="2"\r\n><v>3.25</v></c>',
    '<c r="D1" t="s"><v>2</v></c >',
    '<c r="E1"><v>4</v ></c>',
    '<c r="F1" cm="1"><v>5</v></c>',
    '<c r="G1" x:r="Z9" xmlns:x="urn:x"><v>6</v></c>',
    '<c r="H1" vm="1" ph="1"><v>7</v></c>',
    "<c><v>8</v></c>",
    "<c/>",
    "<c />",
    '<c r="K1"></c>',
    '<c r="N1"><v><![CDATA[9]]></v></c>',
    '<c r="O1"><!-- a note --><v>10</v></c>',
    '<c r="P1"><v>11</v><!-- after --></c>',
    '<c r="Q1" t="inlineStr"><is><t>inline</t></is></c>',
    '<c r="R1"><f>1+1</f><v>2</v></c>',
    '<c r="S1" t="str"><v>a\r\nb</v></c>',
    '<c r="T1" t="str"><v>  spaced  </v></c>',
    '<c r="U1" t="b"><v>true</v></c>',
    '<c r="V1" t="e"><v>#DIV/0!</v></c>',
    '<c r="W1" t="d"><v>2024-02-29T12:34:56.789</v></c>',
    '<c r="X1" t="n"><v>12</v></c>',
    '<c r="Y1" t=""><v>13</v></c>',
    '<c r="Z1" t="zz"><v>14</v></c>',
    '<c r="AA1" s=""><v>15</v></c>',
    '<c r="AB1" s="-1"><v>16</v></c>',
    '<c r="AC1" s="99999999999999999999"><v>17</v></c>',
    '<c r="AD1" s="2" t="s" ><v>0</v>\n</c>',
]

ENTITY_CELLS = [
    '<c r="&#65;2"><v>1</v></c>',
    '<c r="B&#x32;" t="&#115;"><v>1</v></c>',
    '<c r="C2"><v>&#49;&#x32;</v></c>',
    '<c r="D2" t="str"><v>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;</v></c>',
    '<c r="E2" t="str"><v>&#x1F600; &#160;</v></c>',
    '<c r="F2" s="&#50;"><v>3</v></c>',
    '<c r="G2" t="str"><v>_x0041_ _x000D_</v></c>',
]

NUMBERS = [
    "0", "-0", "1e308", "1.7976931348623157e308", "1e309", "-1e309", "4.9e-324", "1e-400",
    "123456789012345", "1234567890123456", "99999999999999999999999", "0.1234567890123456789",
    "+5", " 5 ", "5 ", "1.", ".5", "-.5", "-", "+", ".", "1e", "1e+", "0x10", "NaN", "inf",
    "-Infinity", "1,5", "1.2.3", "00000000000000000000001", "9" * 400, "1" + "0" * 330,
    "0." + "0" * 400 + "1", "-999999999999999.9", "1E5", "1e-5", "\u0661",
]

BAD_REFS = [
    "A0", "A1048576", "A1048577", "XFD1", "XFE1", "A99999999999999999999", "a1", "$A$1", "", "1A",
    "AAAA1", "A-1", "A+1", "A 1", " A1", "A1 ", "R1C1", "ZZZZZZZZZZZ1", "A01",
]


def sheet_of(cells_per_row):
    rows = []
    for i, cells in enumerate(cells_per_row):
        rows.append('<row r="%d">%s</row>' % (i + 1, cells))
    return HEAD + "".join(rows) + TAIL


def main():
    out = os.path.join(sys.argv[1], "xlsx")
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20261214)

    def write(name, data):
        with open(os.path.join(out, "cells_" + name + ".xlsx"), "wb") as f:
            f.write(data)

    # Big enough for the second inflating thread (over 1 MB inflated).
    write("many_deflated", package(many_cells(rng, 1200 * 1024)))
    # Stored: mutations reach the XML; one crosses a chunk boundary, one takes the thread.
    write("many_stored_small", package(many_cells(rng, 300 * 1024), stored=True))
    write("many_stored_big", package(many_cells(rng, 1100 * 1024), stored=True))

    cuts = [
        '<c r="B7" s="1" t="s"><v>1</v></c>',
        '<c r="C7"><v>12345.678</v></c>',
        '<c r="D7" t="str"><v>a &amp; b</v></c>',
        '<c r="E7" t="str"><v>x\r\ny</v></c>',
        '<c r="F7"><v>1</v>  </c>',
    ]
    for i, cut in enumerate(cuts):
        write("cut_%d" % i, package(straddling(cut), stored=(i % 2 == 0)))

    # A small sheet that declares over a megabyte takes the second thread anyway.
    small = package(sheet_of(['<c r="A1"><v>1</v></c><c r="B1" t="s"><v>0</v></c>'] * 50))
    write("declared_big", declare_size(small, "xl/worksheets/sheet1.xml", 3 << 20))
    write("odd_attributes", package(sheet_of(ODD_CELLS), stored=True))
    write("odd_attributes_deflated", package(sheet_of(ODD_CELLS)))
    for i, cell in enumerate(['<c r="L1"><v></v></c>', '<c r="M1"><v/></c>', '<c r="N1" t="str"><v/></c>']):
        write("empty_value_%d" % i, package(sheet_of([cell + '<c><v>1</v></c>']), stored=True))
    write("entities", package(sheet_of(ENTITY_CELLS), stored=True))
    numbers = ['<c r="%s1"><v>%s</v></c>' % (col_name(i), n) for i, n in enumerate(NUMBERS)]
    write("numbers", package(sheet_of(["".join(numbers)]), stored=True))
    for i, n in enumerate(NUMBERS):  # each alone, so one refusal does not hide the rest
        write("number_%02d" % i, package(sheet_of(['<c r="A1"><v>%s</v></c><c r="B1"><v>1</v></c>' % n]),
                                         stored=True))
    for i, ref in enumerate(BAD_REFS):
        write("ref_%02d" % i, package(sheet_of(['<c r="%s"><v>1</v></c><c><v>2</v></c>' % ref]), stored=True))
    # Shared-string indexes past the table, and a row with more cells than columns.
    write("shared_index", package(sheet_of(['<c r="A1" t="s"><v>3</v></c>', '<c r="A2" t="s"><v>-1</v></c>',
                                            '<c r="A3" t="s"><v>99999999999999999999</v></c>']), stored=True))
    write("row_overflow", package(sheet_of(["<c><v>1</v></c>" * 16385]), stored=True))
    write("cells_outside_rows",
          package(HEAD + '<c r="A1"><v>1</v></c></sheetData><c r="B1"><v>2</v></c></worksheet>', stored=True))
    write("nested_cells",
          package(sheet_of(['<c r="A1"><c r="B1"><v>1</v></c><v>2</v></c>']), stored=True))


if __name__ == "__main__":
    main()
