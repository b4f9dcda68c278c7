/*
 * Helpers for the xlsx tests: books are made and released through BookPtr, and are moved through
 * memory with saveRaw and loadRaw, or read by kit::xlsx::readPackage with chosen limits. Zip
 * packages are built from name and content pairs with libzip, and are taken apart again from bytes
 * held in memory. Every file lives in one temporary folder that tempPath makes once per process;
 * zipOf and runPython also write their scratch files there under numbered names. minimalPackage
 * supplies the base parts, which twoSheetPackage and commentedPackage then change through setPart.
 */
#include "xlsx_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/xlsx/package_reader.h"
#include "model/book_impl.h"
#include "model/dump.h"
#include "model/import.h"

namespace xlsx_test {

BookPtr newBook() {
    return BookPtr(xlCreateXMLBookW());
}

// The bytes from saveRaw are copied into the returned string. On failure a non-fatal failure is
// recorded and an empty string is returned, so the caller keeps running.
std::string save(libxl::Book& book) {
    const char* data = nullptr;
    unsigned size = 0;
    if (!book.saveRaw(&data, &size)) {
        ADD_FAILURE() << "saveRaw failed: " << book.errorMessage();
        return {};
    }
    return std::string(data, size);
}

// On failure the book's message is copied out before BookPtr releases the book, and the result is
// null.
BookPtr load(const std::string& bytes, std::string* error) {
    BookPtr book = newBook();
    if (!book->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size()))) {
        if (error) *error = book->errorMessage();
        return nullptr;
    }
    return book;
}

// readWithLimits goes straight to readPackage, so tests can pass their own PackageLimits with a
// default ReadRange. The dynamic_cast to a reference throws std::bad_cast if the book is not a
// BookImpl. The book is handed back even when reading fails.
bool readWithLimits(const std::string& bytes, const kit::xlsx::PackageLimits& limits, std::string& error,
                    BookPtr* loaded) {
    BookPtr book = newBook();
    kit::model::BookImport import(dynamic_cast<kit::model::BookImpl&>(*book));
    const bool ok = kit::xlsx::readPackage(import, reinterpret_cast<const unsigned char*>(bytes.data()),
                                           bytes.size(), kit::ReadRange{}, limits, error);
    if (loaded) *loaded = std::move(book);
    return ok;
}

std::string dump(libxl::Book& book) {
    return kit::model::dumpBook(book);
}

std::string tempPath(const std::string& name) {
    // The folder is made once, on the first call. mkdtemp rewrites the XXXXXX in place, which is
    // why the pattern is a writable array. If mkdtemp fails, files go straight into /tmp.
    static std::string folder = [] {
        char pattern[] = "/tmp/kit_xlsx_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder + "/" + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& parts) {
    // The counter gives each archive its own file, so building a second archive never overwrites
    // one that is still being read.
    static int counter = 0;
    std::string path = tempPath("built" + std::to_string(++counter) + ".zip");
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        ADD_FAILURE() << "zip_open failed";
        return {};
    }
    // libzip reads the sources when the archive is closed; keep the bytes alive until then.
    std::vector<std::string> keep;
    // The reserve keeps keep from reallocating. Without it, a later push_back could move the
    // strings whose data() pointers libzip still holds until zip_close.
    keep.reserve(parts.size());
    for (const auto& [name, content] : parts) {
        keep.push_back(content);
        zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
        // ZIP_FL_OVERWRITE makes a name given twice replace the earlier entry. The source is freed
        // here only when adding fails, since libzip takes it over on success.
        if (zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            ADD_FAILURE() << "zip_file_add failed for " << name;
        }
    }
    // zip_close writes the archive. If it fails, zip_discard frees the handle without writing, and
    // the file read back below may be empty or stale.
    if (zip_close(z) != 0) {
        ADD_FAILURE() << "zip_close failed";
        zip_discard(z);
    }
    return readFile(path);
}

namespace {

// The buffer is not copied (the free flag is 0), so bytes must outlive the returned handle.
// ZIP_CHECKCONS makes libzip refuse inconsistent archives, which gives null. The source is freed
// here only when opening it fails.
zip_t* openBytes(const std::string& bytes) {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e) : nullptr;
    if (!z && src) zip_source_free(src);
    zip_error_fini(&e);
    return z;
}

}  // namespace

// An archive that cannot be opened gives an empty list. zip_discard closes the archive without
// writing anything.
std::vector<std::string> zipEntries(const std::string& bytes) {
    std::vector<std::string> names;
    zip_t* z = openBytes(bytes);
    if (!z) return names;
    for (zip_int64_t i = 0, n = zip_get_num_entries(z, 0); i < n; ++i) names.push_back(zip_get_name(z, i, 0));
    zip_discard(z);
    return names;
}

// The part is read in 64 KiB pieces until zip_fread returns 0 or an error. An unreadable archive,
// a missing name and an empty part all give an empty string.
std::string zipPart(const std::string& bytes, const std::string& name) {
    std::string out;
    zip_t* z = openBytes(bytes);
    if (!z) return out;
    if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

// The script goes to a fresh numbered file. Each argument is wrapped in single quotes so that a
// path with spaces stays one argument, and stderr is merged into output. The result is -1 when
// popen fails or the process did not exit normally, for example when it was killed by a signal.
int runPython(const std::string& script, const std::vector<std::string>& args, std::string& output) {
    static int counter = 0;
    std::string scriptPath = tempPath("script" + std::to_string(++counter) + ".py");
    writeFile(scriptPath, script);
    std::string command = std::string(ZXL_PYTHON) + " " + scriptPath;
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>&1";
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The cache starts at -1 for unknown and becomes 0 or 1, so the interpreter is started only once
// per process for this check.
bool openpyxlAvailable() {
    static int available = -1;
    if (available < 0) {
        std::string out;
        available = runPython("import openpyxl\n", {}, out) == 0;
    }
    return available == 1;
}

// sheet2.xml is always added with secondXml, whatever secondTarget is. A target that reaches
// sheet1.xml by another spelling therefore leaves both sheets naming the first part.
Parts twoSheetPackage(const std::string& firstXml, const std::string& secondXml,
                      const std::string& secondTarget) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Parts parts = minimalPackage(firstXml);
    setPart(parts, "xl/workbook.xml",
            "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                "<sheet name=\"T\" sheetId=\"2\" r:id=\"rId3\"/></sheets></workbook>");
    setPart(parts, "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
                rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" +
                rel + "/worksheet\" Target=\"" + secondTarget + "\"/></Relationships>");
    setPart(parts, "xl/worksheets/sheet2.xml", secondXml);
    return parts;
}

// The workbook relationships point at sharedStrings.xml as well as the sheet, so every package
// built from this one carries the two shared strings.
Parts minimalPackage(const std::string& sheetXml) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></"
         "Types>"},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
             rel +
             "/officeDocument\" Target=\"xl/workbook.xml\"/>"
             "</Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
             "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
             rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"" +
             rel +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
             "</Relationships>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\"><si><t>one</t></si><si><t>two</t></si></sst>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
}

// The target ../comments1.xml is relative to the xl/worksheets folder, so it resolves to the
// xl/comments1.xml part added below.
Parts commentedPackage(const std::string& sheetXml, const std::string& commentsXml) {
    Parts parts = minimalPackage(sheetXml);
    setPart(parts, "xl/worksheets/_rels/sheet1.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
            "relationships/comments\" Target=\"../comments1.xml\"/></Relationships>");
    setPart(parts, "xl/comments1.xml", commentsXml);
    return parts;
}

// The first part with the same name is replaced where it stands, keeping the order of the parts.
// Otherwise the new part is appended at the end.
void setPart(Parts& parts, const std::string& name, const std::string& content) {
    for (auto& part : parts) {
        if (part.first == name) {
            part.second = content;
            return;
        }
    }
    parts.emplace_back(name, content);
}

std::string tinyPng() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x7B, 0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
        0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // sizeof png covers the whole array, so any zero bytes inside it are kept in the string.
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

}  // namespace xlsx_test
