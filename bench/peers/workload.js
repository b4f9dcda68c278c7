// The shared workload (see ../workload.h) for the SheetJS peer.
'use strict';
const ROWS = 100000, COLS = 10, NUMBER_COLS = 5, DATE_COL = 9, DISTINCT_TEXTS = 1000, XLS_SHEETS = 2;
const FIRST_DAY = 43831;  // 2020-01-01
const TEXTS = Array.from({length: DISTINCT_TEXTS}, (_, i) => 'text ' + (i * 7919 % 100000));

module.exports = {
  ROWS, COLS, NUMBER_COLS, DATE_COL, XLS_SHEETS,
  number: (row, col) => row * 10.25 + col,
  text: (row, col) => TEXTS[(row * 4 + col) % DISTINCT_TEXTS],
  date: (row) => FIRST_DAY + row % 3650,
  distinct: (row, col) => 'distinct ' + (row * COLS + col),
};
