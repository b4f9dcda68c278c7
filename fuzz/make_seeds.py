"""Seed files written by other programs (openpyxl for xlsx, xlwt for xls)."""
import sys

out = sys.argv[1]
try:
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Data"
    ws.append(["name", "value", "when"])
    import datetime
    ws.append(["a", 1.5, datetime.date(2020, 1, 2)])
    ws["D2"] = "=SUM(B2:B3)"
    ws.merge_cells("A5:C6")
    wb.create_sheet("Second")["A1"] = True
    wb.save(out + "/xlsx/openpyxl.xlsx")
except Exception as exc:  # the seed set is only smaller without it
    print("openpyxl seed skipped:", exc)
try:
    import xlwt
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Data")
    ws.write(0, 0, "name")
    ws.write(1, 1, 2.5)
    ws.write(2, 0, xlwt.Formula("SUM(B1:B2)"))
    ws.write_merge(3, 4, 0, 2, "merged")
    wb.add_sheet("Second").write(0, 0, True)
    wb.save(out + "/xls/xlwt.xls")
except Exception as exc:
    print("xlwt seed skipped:", exc)
