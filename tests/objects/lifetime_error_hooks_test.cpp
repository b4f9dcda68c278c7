// A script's "$error" runs inside the failing call and may destroy the
// failing instance, its workbook, or empty the book; the call must end
// without touching what was destroyed, and the host carries on.
#include <algorithm>

#include "lifetime_fixture.h"

namespace lifetimetest {
namespace {

struct Failing {
    const char* label;
    qlong classId;
    const char* method;
    std::vector<Value> params;
};

class LifetimeHooks : public LifetimeTest {
protected:
    // An object of the class, handed out from the fixture's workbook.
    Instance make(qlong classId) {
        switch (classId) {
            case kWorkbookClass:
                return book;
            case kWorksheetClass:
                return sheet;
            case kCellClass:
                return cellOf(sheet, 1, 1);
            case kFormatClass:
                return child(book, "$addFormat");
            default:
                return child(book, "$addFont");
        }
    }

    // The host still serves new work after the hook's destruction.
    void expectHostCarriesOn(const std::string& label) {
        host.clearErrors();
        const Instance wb = host.create(kWorkbookClass);
        const Instance ws = addSheet(wb, L"After");
        ASSERT_TRUE(ws) << label;
        const Instance c = cellOf(ws, 1, 1);
        EXPECT_EQ(host.set(c, "$value", Value::integer(8)), 1) << label;
        EXPECT_EQ(host.get(c, "$value").asInt(), 8) << label;
        EXPECT_TRUE(host.errors().empty()) << label;
    }
};

const Failing kFailing[] = {
    {"workbook, out-of-range sheet", kWorkbookClass, "$getSheet", {Value::integer(99)}},
    {"workbook, failed $getTOC", kWorkbookClass, "$getTOC", {Value::text(L"/nonexistent/zxl.xls")}},
    {"workbook, list with bad style",
     kWorkbookClass,
     "$populateFromList",
     {Value::list({{L"a", fftInteger}}, {{Value::integer(1)}}), Value::integer(7)}},
    {"worksheet, missing cell row", kWorksheetClass, "$cell", {}},
    {"cell, missing value", kCellClass, "$setValue", {}},
    {"format, missing border style", kFormatClass, "$setBorder", {}},
    {"font, bad asObjRef", kFontClass, "$self", {Value::text(L"not a boolean")}},
};

TEST_F(LifetimeHooks, HookDestroysTheFailingInstance) {
    for (const Failing& f : kFailing) {
        SCOPED_TRACE(f.label);
        book = host.create(kWorkbookClass);
        sheet = addSheet(book, L"Data");
        const Instance failing = make(f.classId);
        ASSERT_TRUE(failing);
        int calls = 0;
        host.setErrorHook(book, [&](const ErrorCall&) {
            ++calls;
            host.destroy(failing);
        });
        host.clearErrors();
        host.call(failing, f.method, f.params);
        EXPECT_EQ(calls, 1);
        expectHostCarriesOn(f.label);
        host.setErrorHook(book, nullptr);
    }
}

// The hook destroys everything: the failing object, its worksheet and its
// workbook. The failing object's own handle was the last one of the book.
TEST_F(LifetimeHooks, HookDestroysTheWholeFamily) {
    for (qlong classId : {kCellClass, kFormatClass, kFontClass, kWorksheetClass}) {
        SCOPED_TRACE(classId);
        book = host.create(kWorkbookClass);
        sheet = addSheet(book, L"Data");
        const Instance failing = make(classId);
        const Instance ws = sheet;
        const Instance wb = book;
        host.setErrorHook(wb, [&](const ErrorCall&) {
            host.destroy(wb);
            if (ws != failing) host.destroy(ws);
            host.destroy(failing);
        });
        const Failing& f = *std::find_if(std::begin(kFailing), std::end(kFailing),
                                         [&](const Failing& x) { return x.classId == classId; });
        host.call(failing, f.method, f.params);
        ASSERT_EQ(host.errors().size(), 1u);
        expectHostCarriesOn("family of class " + std::to_string(classId));
    }
}

// An object whose error instance was never set reports to itself, and may
// destroy itself there.
TEST_F(LifetimeHooks, UnboundObjectDestroysItselfInItsOwnHook) {
    for (qlong classId : {kWorksheetClass, kCellClass, kFormatClass, kFontClass}) {
        const Instance loose = host.create(classId);
        int calls = 0;
        host.setErrorHook(loose, [&](const ErrorCall& e) {
            ++calls;
            EXPECT_EQ(e.target, loose);
            host.destroy(loose);
        });
        const Probe p = probeFor(classId);
        host.call(loose, p.method, p.params);
        EXPECT_EQ(calls, 1) << classId;
    }
    expectHostCarriesOn("unbound");
}

// The hook ends the failing object's sheet or empties its book: the call
// returns cleanly and the object answers as unbound afterwards.
TEST_F(LifetimeHooks, HookEndsTheSheetOfTheFailingObject) {
    const char* endings[] = {"$delSheet", "$getTOC", "$populateFromList"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        host.call(book, "$initialize");
        sheet = addSheet(book, L"Data");
        const Instance c = cellOf(sheet, 1, 1);
        const std::string how = ending;
        host.setErrorHook(book, [&](const ErrorCall&) {
            host.setErrorHook(book, nullptr);  // the failing $getTOC reports here too
            if (how == "$delSheet") host.call(book, "$delSheet", {Value::integer(1)});
            if (how == "$getTOC") host.call(book, "$getTOC", {Value::text(L"/nonexistent/zxl.xls")});
            if (how == "$populateFromList")
                host.call(book, "$populateFromList",
                          {Value::list({{L"a", fftInteger}}, {{Value::integer(1)}})});
        });
        host.call(c, "$setValue");
        host.setErrorHook(book, nullptr);
        host.clearErrors();
        expectUnbound(c, "cell");
        expectUnbound(sheet, "worksheet");
    }
}

// A hook that makes a further failing call on the same object: each call
// reports once, with its own texts.
TEST_F(LifetimeHooks, HookMayFailAgainOnTheSameObject) {
    const Instance c = cellOf(sheet, 1, 1);
    int depth = 0;
    host.setErrorHook(book, [&](const ErrorCall&) {
        if (++depth > 1) return;
        host.call(c, "$setComment");
        host.destroy(c);
    });
    host.call(c, "$setValue");
    ASSERT_EQ(host.errors().size(), 2u);
    EXPECT_EQ(narrow(host.errors()[0].method), "$setValue");
    EXPECT_EQ(narrow(host.errors()[1].method), "$setComment");
    expectHostCarriesOn("nested");
}

}  // namespace
}  // namespace lifetimetest
