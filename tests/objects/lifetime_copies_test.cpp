// Copy messages between instances of all five classes: onto itself, from an
// object whose book is gone otherwise, into an object that held the last
// handle of a book, and across classes. Nothing may touch freed memory.
#include "lifetime_fixture.h"

namespace lifetimetest {
namespace {

struct Family {
    Instance book, sheet, cell, format, font;
};

class LifetimeCopies : public LifetimeTest {
protected:
    Family family(const std::wstring& sheetName) {
        Family f;
        f.book = host.create(kWorkbookClass);
        f.sheet = addSheet(f.book, sheetName);
        f.cell = cellOf(f.sheet, 1, 1);
        f.format = child(f.book, "$addFormat");
        f.font = child(f.book, "$addFont");
        return f;
    }
    static std::vector<Instance> members(const Family& f) { return {f.sheet, f.cell, f.format, f.font}; }
};

TEST_F(LifetimeCopies, CopyOntoItselfChangesNothing) {
    const Family f = family(L"Self");
    host.copy(f.book, f.book);
    EXPECT_EQ(host.get(f.book, "$sheetCount").asInt(), 1);
    for (const Instance& obj : members(f)) {
        host.copy(obj, obj);
        expectBound(obj, "class " + std::to_string(obj.classId));
    }
    // Reports still go to the workbook.
    host.call(f.sheet, "$cell");
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, f.book);
}

// The destination held the last handle of its own book; the copy releases
// that book, and objects handed out from it before keep their own handles.
TEST_F(LifetimeCopies, CopyIntoTheLastHolderOfABookReleasesItSafely) {
    const Family source = family(L"Source");
    Family target = family(L"Target");
    host.destroy(target.book);
    for (const Instance& obj : members(target)) {
        const Instance stranger = members(source)[obj.classId == kWorksheetClass ? 0
                                                  : obj.classId == kCellClass    ? 1
                                                  : obj.classId == kFormatClass  ? 2
                                                                                 : 3];
        host.copy(stranger, obj);
        expectBound(obj, "class " + std::to_string(obj.classId));
    }
    // Every target now stands for the source's objects.
    host.set(target.cell, "$value", Value::integer(99));
    EXPECT_EQ(host.get(source.cell, "$value").asInt(), 99);
}

TEST_F(LifetimeCopies, WorkbookCopyKeepsTheDestinationsChildrenOnItsOldBook) {
    const Family source = family(L"Source");
    const Family target = family(L"Target");
    host.set(source.cell, "$value", Value::integer(5));
    host.copy(source.book, target.book);
    EXPECT_EQ(host.get(target.book, "$sheetCount").asInt(), 1);
    const Instance first = host.instanceOf(host.call(target.book, "$getSheet", {Value::integer(1)}));
    EXPECT_EQ(host.get(cellOf(first, 1, 1), "$value").asInt(), 5);
    // The old book lives on in the objects handed out from it.
    for (const Instance& obj : members(target)) expectBound(obj, "class " + std::to_string(obj.classId));
    host.destroy(source.book);
    host.destroy(target.book);
    for (const Instance& obj : members(source)) expectBound(obj, "class " + std::to_string(obj.classId));
}

// A copy whose source and destination are of different classes never
// reaches a typed copy: the destination keeps what it was.
TEST_F(LifetimeCopies, CopyAcrossClassesChangesNothing) {
    const Family f = family(L"Mixed");
    const std::vector<Instance> all = {f.book, f.sheet, f.cell, f.format, f.font};
    for (const Instance& src : all) {
        for (const Instance& dst : all) {
            if (src.classId == dst.classId) continue;
            host.copy(src, dst);
        }
    }
    for (const Instance& obj : members(f)) expectBound(obj, "class " + std::to_string(obj.classId));
    EXPECT_EQ(host.get(f.book, "$sheetCount").asInt(), 1);
}

// A copy into an instance without an object gives it a fresh one: unbound,
// or for a workbook a new empty xls book; the source stays as it was.
TEST_F(LifetimeCopies, CopyIntoAnInstanceWithoutObjectGivesAFreshOne) {
    const Family f = family(L"Fresh");
    for (const Instance& src : members(f)) {
        const Instance bare = host.bare(src.classId);
        host.copy(src, bare);
        expectUnbound(bare, "class " + std::to_string(src.classId));
        expectBound(src, "class " + std::to_string(src.classId));
    }
    const Instance bareBook = host.bare(kWorkbookClass);
    host.copy(f.book, bareBook);
    EXPECT_EQ(host.get(bareBook, "$sheetCount").asInt(), 0);
    EXPECT_EQ(host.get(f.book, "$sheetCount").asInt(), 1);
}

}  // namespace
}  // namespace lifetimetest
