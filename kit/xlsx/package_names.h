// Content types, relationship types and namespaces of the package. Writing
// uses the transitional names; reading matches relationship types by their
// last segment, which transitional and strict share.
#pragma once

namespace kit::xlsx {

namespace ns {
// Main spreadsheet namespace of the workbook, sheet, styles, shared strings and comments parts.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Namespace of the r: attributes that hold relationship ids inside parts.
constexpr const char* kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kContentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kDrawing = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kDrawingMain = "http://schemas.openxmlformats.org/drawingml/2006/main";
}  // namespace ns

namespace reltype {
// Target of rId1 in _rels/.rels, pointing at xl/workbook.xml.
constexpr const char* kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Relationship types rId2 and rId3 of _rels/.rels, pointing at docProps/core.xml and
// docProps/app.xml.
constexpr const char* kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr const char* kExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
// One per sheet in the workbook relationships, numbered rId1 to rIdN in sheet order.
constexpr const char* kWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
// Styles and shared strings follow the sheets as rId N+1 and N+2.
constexpr const char* kStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
// A sheet with notes gets both: its VML drawing relationship first, then its comments
// relationship.
constexpr const char* kComments =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
constexpr const char* kVmlDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
// A sheet's drawing relationship; inside the drawing, each picture has an image relationship to
// ../media/imageK.ext.
constexpr const char* kDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char* kImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
}  // namespace reltype

namespace ctype {
// Default for the "rels" extension, so no relationship part needs an override.
constexpr const char* kRelationships = "application/vnd.openxmlformats-package.relationships+xml";
constexpr const char* kXml = "application/xml";
// Added as the "vml" default only when some sheet has notes.
constexpr const char* kVml = "application/vnd.openxmlformats-officedocument.vmlDrawing";
// Content-type overrides for fixed parts, keyed by absolute part name such as /xl/workbook.xml.
constexpr const char* kWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
// One override per sheet, and per sheet with notes or a drawing, one for its comments or drawing
// part.
constexpr const char* kWorksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr const char* kComments = "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
constexpr const char* kDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
// Overrides for /docProps/core.xml and /docProps/app.xml.
constexpr const char* kCore = "application/vnd.openxmlformats-package.core-properties+xml";
constexpr const char* kExtended = "application/vnd.openxmlformats-officedocument.extended-properties+xml";
}  // namespace ctype

}  // namespace kit::xlsx
