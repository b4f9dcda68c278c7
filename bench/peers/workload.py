"""The shared workload (see ../workload.h) for the Python peers."""
import resource
import sys
import time

ROWS, COLS, NUMBER_COLS, DATE_COL, DISTINCT_TEXTS, XLS_SHEETS = 100000, 10, 5, 9, 1000, 2
FIRST_DAY = 43831  # 2020-01-01
TEXTS = ["text %d" % (i * 7919 % 100000) for i in range(DISTINCT_TEXTS)]


def number(row, col):
    return row * 10.25 + col


def text(row, col):
    return TEXTS[(row * 4 + col) % DISTINCT_TEXTS]


def date(row):
    return FIRST_DAY + row % 3650


def distinct(row, col):
    return "distinct %d" % (row * COLS + col)


def args(usage):
    """(task, workload, path, rows) from argv: TASK WORKLOAD FILE [ROWS]."""
    if len(sys.argv) < 4:
        sys.exit("usage: " + usage)
    rows = int(sys.argv[4]) if len(sys.argv) > 4 else ROWS
    return sys.argv[1], sys.argv[2], sys.argv[3], rows


def report(engine, start, path, cells, extra=""):
    import os
    size = os.path.getsize(path) if os.path.exists(path) else -1
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("engine=%s seconds=%.4f peak_kb=%d bytes=%d cells=%d%s"
          % (engine, time.perf_counter() - start, peak, size, cells, extra))


class Totals:
    """Cells seen and a sum over their contents, as ../workload.h counts them
    (../formula_workload.h for the formula workload)."""

    def __init__(self):
        self.cells = 0
        self.numbers = 0.0
        self.characters = 0

    def add(self, value):
        if value is None or value == "":
            return
        self.cells += 1
        if isinstance(value, str):
            self.characters += len(value)
        elif isinstance(value, (int, float)):
            self.numbers += value

    def add_cell(self, value):
        """add, with a formula (text starting "=", as openpyxl gives one) counted by its text."""
        if isinstance(value, str) and value.startswith("="):
            self.cells += 1
            self.characters += len(value) - 1
        else:
            self.add(value)

    def extra(self):
        return " sum=%.17g chars=%d" % (self.numbers, self.characters)
