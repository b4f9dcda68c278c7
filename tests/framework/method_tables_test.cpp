// Each class describes its methods in three places kept by hand: the exported
// method and parameter tables (a method finds its parameters by position),
// the names of the string table, and the dispatcher, whose own name for a
// method shows in the "$error" it reports. One test per class checks that
// they agree as the host sees them: the listing, the exported tables, and
// what each listed method reports when called without its parameters.
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>

#include "bundle_host.h"
#include "ecodescriptors.h"

namespace zxltest {
namespace {

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// An exported table of the loaded bundle with its length, read from the
// symbol's size.
template <class Row>
struct ExportedTable {
    const Row* rows = nullptr;
    std::size_t size = 0;
};

template <class Row>
ExportedTable<Row> exportedTable(const std::string& symbol) {
    ExportedTable<Row> table;
    void* handle = dlopen(bundlePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return table;
    void* address = dlsym(handle, symbol.c_str());
    Dl_info info;
    void* entryAddress = nullptr;
    if (address && dladdr1(address, &info, &entryAddress, RTLD_DL_SYMENT) && entryAddress) {
        const auto* entry = static_cast<const ElfW(Sym)*>(entryAddress);
        table.rows = static_cast<const Row*>(address);
        table.size = entry->st_size / sizeof(Row);
    }
    dlclose(handle);  // the host keeps the bundle loaded
    return table;
}

struct ClassSpec {
    std::string name;  // as in c<name>MethodsTable
    // A method that takes the very parameter rows of an earlier one.
    std::map<qlong, qlong> sharesRowsOf;
    // Methods that take nothing and cannot fail: the dispatcher's name for
    // them never shows, so only their silence is checked.
    std::set<qlong> silent;
    // Listed for the host but without behaviour.
    std::set<qlong> withoutBehaviour;
};

// The parameter a report names by its place, as in "First parameter,
// sheetName, is required." or "Unknown third parameter, colFirst. ...";
// false when the report names none.
bool namedParameter(const std::string& detail, std::size_t& at, std::string& name) {
    static const char* const kPlaces[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    const std::string marker = " parameter, ";
    const std::size_t found = detail.find(marker);
    if (found == std::string::npos || found == 0) return false;
    const std::size_t space = detail.rfind(' ', found - 1);
    const std::size_t start = space == std::string::npos ? 0 : space + 1;
    std::string place;
    for (std::size_t k = start; k < found; ++k)
        place += char(std::tolower(static_cast<unsigned char>(detail[k])));
    std::size_t end = found + marker.size();
    while (end < detail.size() && std::isalpha(static_cast<unsigned char>(detail[end]))) ++end;
    name = detail.substr(found + marker.size(), end - found - marker.size());
    for (at = 0; at < std::size(kPlaces); ++at) {
        if (place == kPlaces[at]) return !name.empty();
    }
    return false;
}

class MethodTables : public HostTest {
protected:
    // The listing against the exported tables: ids, names, counts, and the
    // parameter rows each method points at, which must follow one another
    // through the table (save the declared sharing) and leave none unused.
    void checkDescriptors(qlong classId, const ClassSpec& spec) {
        const auto methods = exportedTable<ECOmethodEvent>("c" + spec.name + "MethodsTable");
        const auto params = exportedTable<ECOparam>("c" + spec.name + "MethodsParamsTable");
        ASSERT_TRUE(methods.rows && params.rows) << spec.name;
        const std::vector<MethodInfo> listed = host.methods(classId);
        ASSERT_EQ(listed.size(), methods.size);

        std::set<std::wstring> names;
        std::map<qlong, const ECOmethodEvent*> byId;
        std::ptrdiff_t nextRow = 0;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const ECOmethodEvent& row = methods.rows[i];
            const MethodInfo& method = listed[i];
            SCOPED_TRACE(narrow(method.name) + " (" + std::to_string(row.id) + ")");
            EXPECT_EQ(method.id, row.id);
            EXPECT_EQ(row.nameResId, row.id) << "named by another method's string";
            ASSERT_FALSE(method.name.empty()) << "no string names it";
            EXPECT_TRUE(names.insert(method.name).second) << "two methods of one name";
            ASSERT_EQ(method.params.size(), std::size_t(row.paramCount));
            for (const ParamInfo& param : method.params) EXPECT_FALSE(param.name.empty());
            byId[row.id] = &row;
            if (row.paramCount == 0) continue;

            const std::ptrdiff_t first = row.params - params.rows;
            ASSERT_TRUE(first >= 0 && first + row.paramCount <= std::ptrdiff_t(params.size))
                << "parameter rows outside the table";
            auto shared = spec.sharesRowsOf.find(row.id);
            if (shared != spec.sharesRowsOf.end()) {
                const ECOmethodEvent* owner = byId[shared->second];
                ASSERT_NE(owner, nullptr);
                EXPECT_EQ(row.params, owner->params);
                EXPECT_EQ(row.paramCount, owner->paramCount);
                continue;
            }
            EXPECT_EQ(first, nextRow) << "its parameter rows do not follow the previous method's";
            nextRow = first + row.paramCount;
        }
        EXPECT_EQ(nextRow, std::ptrdiff_t(params.size)) << "parameter rows that no method takes";
        // Each row names itself: the string ids run on with the rows.
        for (std::size_t k = 0; k < params.size; ++k) {
            EXPECT_EQ(params.rows[k].nameResId, params.rows[0].nameResId + qlong(k)) << "parameter row " << k;
        }
    }

    // The dispatcher against the listing: each listed method called without
    // its parameters (or with lists in their place) reports under its listed
    // name, and a parameter the report names is the listed one at that
    // place. Ids of the class's hundred that are not listed are not served.
    void checkDispatch(const Instance& object, const ClassSpec& spec) {
        std::set<qlong> listedIds;
        for (const MethodInfo& method : host.methods(object.classId)) {
            SCOPED_TRACE(narrow(method.name));
            listedIds.insert(method.id);
            const bool quiet = spec.silent.count(method.id) || spec.withoutBehaviour.count(method.id);
            host.clearErrors();
            host.callId(object, method.id);
            if (host.errors().empty() && !quiet) {
                host.callId(
                    object, method.id,
                    std::vector<Value>(std::max<std::size_t>(1, method.params.size()), Value::list({})));
            }
            if (quiet) {
                EXPECT_TRUE(host.errors().empty()) << "it reports now: check its name as the others'";
                continue;
            }
            ASSERT_FALSE(host.errors().empty()) << "the dispatcher does not serve it";
            const ErrorCall& report = host.errors().front();
            EXPECT_EQ(report.method, method.name) << "the dispatcher's name";
            const std::string detail = narrow(report.detail);
            std::size_t at = 0;
            std::string named;
            if (namedParameter(detail, at, named)) {
                ASSERT_LT(at, method.params.size()) << detail;
                EXPECT_EQ(narrow(method.params[at].name), named) << detail;
            }
        }
        ASSERT_FALSE(listedIds.empty());
        const qlong hundred = *listedIds.begin() / 100 * 100;
        for (qlong id = hundred; id < hundred + 100; ++id) {
            if (listedIds.count(id)) continue;
            host.clearErrors();
            host.callId(object, id);
            for (const ErrorCall& report : host.errors()) {
                EXPECT_TRUE(report.method.empty())
                    << "unlisted id " << id << " is served as " << narrow(report.method);
            }
        }
    }

    void check(const Instance& object, const ClassSpec& spec) {
        ASSERT_TRUE(object) << spec.name;
        checkDescriptors(object.classId, spec);
        checkDispatch(object, spec);
    }

    Instance book = host.create("Workbook");
    Instance child(const Instance& parent, const char* method, std::vector<Value> params = {}) {
        return host.instanceOf(host.call(parent, method, std::move(params)));
    }
};

TEST_F(MethodTables, Workbook) {
    // $getTOC takes the path row of $load; 2018 is declared and does nothing.
    check(book, {"Workbook", {{2019, 2001}}, {2000}, {2018}});
}

TEST_F(MethodTables, Worksheet) {
    // The pixel sizes take the rows of the sizes in characters and points.
    check(sheetOf(book), {"Worksheet", {{3025, 3002}, {3026, 3001}}, {3021, 3022}, {}});
}

TEST_F(MethodTables, Cell) {
    check(child(sheetOf(book), "$cell", {Value::integer(1), Value::integer(1)}), {"Cell", {}, {4002}, {}});
}

TEST_F(MethodTables, Format) {
    check(child(book, "$addFormat"), {"Format", {}, {}, {}});
}

TEST_F(MethodTables, Font) {
    check(child(book, "$addFont"), {"Font", {}, {}, {}});
}

}  // namespace
}  // namespace zxltest
