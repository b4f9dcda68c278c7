// SheetJS (npm xlsx) on the shared workload.
//   node sheetjs_bench.js {write|read-all|info} {xlsx|xls|strings|formulas} FILE [ROWS]
// Needs NODE_PATH pointing at a node_modules folder holding xlsx. Writes
// compressed xlsx (SheetJS stores uncompressed by default) and BIFF8 xls.
// read-all of formulas counts each formula by its text, as
// ../formula_workload.h does.
'use strict';
const fs = require('fs');
const XLSX = require('xlsx');
const w = require('./workload');

const [task, kind, path, rowsArg] = process.argv.slice(2);
if (!path) {
  console.error('usage: sheetjs_bench.js {write|read-all|info} {xlsx|xls|strings|formulas} FILE [ROWS]');
  process.exit(2);
}
const rows = rowsArg ? parseInt(rowsArg, 10) : w.ROWS;
const start = process.hrtime.bigint();

function fillSheet(firstRow, count, strings) {
  const sheet = {};
  for (let local = 0; local < count; ++local) {
    const r = firstRow + local;
    for (let c = 0; c < w.COLS; ++c) {
      let cell;
      if (strings) cell = {t: 's', v: w.distinct(r, c)};
      else if (c < w.NUMBER_COLS) cell = {t: 'n', v: w.number(r, c)};
      else if (c < w.DATE_COL) cell = {t: 's', v: w.text(r, c)};
      else cell = {t: 'n', v: w.date(r), z: 'm/d/yy'};
      sheet[XLSX.utils.encode_cell({r: local, c})] = cell;
    }
  }
  sheet['!ref'] = XLSX.utils.encode_range({s: {r: 0, c: 0}, e: {r: count - 1, c: w.COLS - 1}});
  return sheet;
}

function write() {
  const book = XLSX.utils.book_new();
  if (kind === 'xls') {
    const perSheet = Math.floor(rows / w.XLS_SHEETS);
    for (let s = 0; s < w.XLS_SHEETS; ++s)
      XLSX.utils.book_append_sheet(book, fillSheet(s * perSheet, perSheet, false), 'Data' + (s + 1));
    XLSX.writeFile(book, path, {bookType: 'biff8'});
    return perSheet * w.XLS_SHEETS * w.COLS;
  }
  XLSX.utils.book_append_sheet(book, fillSheet(0, rows, kind === 'strings'), kind === 'strings' ? 'Strings' : 'Data');
  XLSX.writeFile(book, path, {bookType: 'xlsx', compression: true});
  return rows * w.COLS;
}

function readAll(totals) {
  const book = XLSX.readFile(path);
  for (const name of book.SheetNames) {
    const sheet = book.Sheets[name];
    if (!sheet['!ref']) continue;
    const range = XLSX.utils.decode_range(sheet['!ref']);
    for (let r = range.s.r; r <= range.e.r; ++r) {
      for (let c = range.s.c; c <= range.e.c; ++c) {
        const cell = sheet[XLSX.utils.encode_cell({r, c})];
        if (cell && cell.f !== undefined && kind === 'formulas') {
          ++totals.cells;
          totals.chars += cell.f.length;
          continue;
        }
        if (!cell || cell.v === undefined || cell.v === '') continue;
        ++totals.cells;
        if (typeof cell.v === 'string') totals.chars += cell.v.length;
        else if (typeof cell.v === 'number') totals.sum += cell.v;
      }
    }
  }
}

let cells = 0, extra = '';
if (task === 'write') {
  cells = write();
} else if (task === 'read-all') {
  const totals = {cells: 0, sum: 0, chars: 0};
  readAll(totals);
  cells = totals.cells;
  extra = ` sum=${totals.sum} chars=${totals.chars}`;
} else if (task === 'info') {
  const book = XLSX.readFile(path, {bookSheets: true});
  extra = ` sheets=${book.SheetNames.length}`;
} else {
  console.error('unknown task ' + task);
  process.exit(2);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
const bytes = fs.existsSync(path) ? fs.statSync(path).size : -1;
const peakKb = process.resourceUsage().maxRSS;
console.log(`engine=sheetjs-${task} seconds=${seconds.toFixed(4)} peak_kb=${peakKb} bytes=${bytes} cells=${cells}${extra}`);
