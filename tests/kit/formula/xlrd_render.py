"""Renders BIFF8 formula tokens with xlrd, an independent reader.

Reads lines of hex rgce from the file named on the command line and prints one
line per formula: xlrd's text, or "ERROR <message>". The book is a stand-in for
the formula tests' book: sheets Sheet1, My Sheet, Sheet3; EXTERNSHEET entries
given on the command line as first:last pairs; names Rate and Total.
"""
import io
import sys

import xlrd.formula as formula


class Name:
    def __init__(self, name, index):
        self.name = name
        self.name_index = index
        self.macro = 0
        self.binary = 0
        self.builtin = 0
        self.hidden = 0
        self.func = 0
        self.vbasic = 0
        self.complex = 0
        self.scope = -1
        self.evaluated = 1
        self.result = None
        self.raw_formula = b""
        self.stack = None


class Book:
    biff_version = 80
    encoding = "utf_16_le"

    def __init__(self, extern_sheets):
        self.logfile = io.StringIO()
        self._sheet_names = ["Sheet1", "My Sheet", "Sheet3", "O'Brien"]
        self._all_sheets_map = [0, 1, 2, 3]
        self._supbook_locals_inx = 0
        self._supbook_addins_inx = 1
        self._supbook_types = [1, 2]
        self._externsheet_info = [(0, f, l) for f, l in extern_sheets]
        self._externsheet_type_b57 = []
        self.name_obj_list = [Name("Rate", 0), Name("Total", 1)]
        self.addin_func_names = []

    def sheet_names(self):
        return list(self._sheet_names)


def main():
    extern = [tuple(int(x) for x in pair.split(":")) for pair in sys.argv[2:]]
    with open(sys.argv[1]) as f:
        for line in f:
            data = bytes.fromhex(line.strip())
            book = Book(extern)
            try:
                text = formula.decompile_formula(book, data, len(data), formula.FMLA_TYPE_CELL, 0, 0)
                print(text if text is not None else "ERROR none " + book.logfile.getvalue().replace("\n", " "))
            except Exception as e:  # xlrd raises assorted errors on tokens it dislikes
                print("ERROR %s: %s" % (type(e).__name__, e))


main()
