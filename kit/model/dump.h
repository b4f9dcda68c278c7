// A deterministic text dump of a book, one line per item, for tests and for
// comparing books across a save and a load. The line formats are stable:
//   book <xls|xlsx> date1904=<0|1> rgb=<0|1> active=<n> sheets=<n>
//   font <i> "<name>" size=<n> bold=<0|1> italic=<0|1> strike=<0|1> underline=<n> script=<n> color=<n>
//   format <i> font=<i> num=<id> ...alignment, borders, fill, protection
//   numfmt <id> "<code>"
//   picture <i> <type> <w>x<h> bytes=<n>
//   name "<name>" scope=<sheet index|workbook> formula="<text>" hidden=<0|1>
//   sheet <i> "<name>" state=<n>
//   <Sheet>!<A1> <number|string|boolean|blank|error> <value> fmt=<index|->
//   <Sheet>!<A1> formula "<text>" <cached type> <value> fmt=<index|->
//   <Sheet>!<A1> comment "<text>" author="<a>"|- <w>x<h>
//   <Sheet>!merge <A1:B2>, <Sheet>!col <A:B> ..., <Sheet>!row <n> ..., settings lines
// Texts are UTF-8 with \\, \" and \n escaped; numbers use %.17g.
#pragma once
#include <string>

#include "libxl.h"

namespace kit::model {

std::string dumpBook(libxl::Book& book);
// "A1"-style name of a cell (0-based row and column).
std::string cellName(int row, int col);

}  // namespace kit::model
