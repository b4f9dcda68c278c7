// Loading the bundle: its exports, its classes, its static method.
#include <dlfcn.h>

#include "bundle_host.h"

namespace zxltest {
namespace {

// Opened with RTLD_LOCAL so only the bundle's own symbols are searched. The entry procedure, the
// entry points and the per-class tables must resolve, while the library's helpers, the kit's
// creation function and the base destructor must stay hidden.
TEST(BundleTest, ExportsExactlyTheEntryTablesAndLoadEntries) {
    void* handle = dlopen(bundlePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, handle) << dlerror();
    const char* exported[] = {"NVObjWndProc",
                              "objectsTable",
                              "cStaticMethodsTable",
                              "__ExtInitialize",
                              "__ExtDAMInitialize",
                              "__ExtTerminate",
                              "cWorkbookMethodsTable",
                              "cWorkbookMethodsParamsTable",
                              "cWorkbookPropertyTable",
                              "cWorksheetMethodsTable",
                              "cWorksheetMethodsParamsTable",
                              "cWorksheetPropertyTable",
                              "cCellMethodsTable",
                              "cCellMethodsParamsTable",
                              "cCellPropertyTable",
                              "cFontMethodsTable",
                              "cFontMethodsParamsTable",
                              "cFontPropertyTable",
                              "cFormatMethodsTable",
                              "cFormatMethodsParamsTable",
                              "cFormatPropertyTable"};
    for (const char* name : exported) EXPECT_NE(nullptr, dlsym(handle, name)) << name;
    const char* internal[] = {"ECOfindNVObject", "gInstLib", "xlCreateBookW", "_ZN9NVObjBaseD2Ev"};
    for (const char* name : internal) EXPECT_EQ(nullptr, dlsym(handle, name)) << name;
    // The objects table starts at class 1002, and its fifth entry belongs to group resource 1001.
    auto* objects = static_cast<const ECOobject*>(dlsym(handle, "objectsTable"));
    EXPECT_EQ(1002, objects[0].objectId);
    EXPECT_EQ(1001, objects[4].groupResId);
    dlclose(handle);
}

// The five classes come out in id order, 1002 to 1006, each with no flags and the same group name.
TEST_F(HostTest, ListsFiveClassesInOneGroup) {
    std::vector<ClassInfo> classes = host.classes();
    ASSERT_EQ(5u, classes.size());
    const wchar_t* names[] = {L"Workbook", L"Worksheet", L"Cell", L"Font", L"Format"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(1002 + i, classes[i].id);
        EXPECT_EQ(names[i], classes[i].name);
        EXPECT_EQ(0, classes[i].flags);
        EXPECT_EQ(L"Spreadsheet", classes[i].group);  // resource 1001
    }
}

// Exactly one static method, id 1901, with no parameters and no declared return type. Its call
// still answers the version as text.
TEST_F(HostTest, StaticMethodIsListedAndAnswersTheKitVersion) {
    std::vector<MethodInfo> statics = host.staticMethods();
    ASSERT_EQ(1u, statics.size());
    EXPECT_EQ(1901, statics[0].id);
    EXPECT_EQ(L"$libXLVersion", statics[0].name);
    EXPECT_EQ(fftNone, statics[0].returnType);
    EXPECT_TRUE(statics[0].params.empty());
    EXPECT_EQ(L"3.8.8.0", host.callStatic("$libXLVersion").asText());
}

// Static ids are served even for an instance with no object. 1901 answers 0 with a character
// result, 1902 answers 0 without a result, and so does a method call naming no member. None of
// these report.
TEST_F(HostTest, StaticDispatcherAnswersZeroAndNeverReports) {
    Instance noObject = host.bare(1002);
    CallResult version = host.callId(noObject, 1901);
    EXPECT_EQ(0, version.answer);
    EXPECT_EQ(fftCharacter, version.result.type());
    EXPECT_EQ(L"3.8.8.0", version.result.asText());
    CallResult other = host.callId(noObject, 1902);
    EXPECT_EQ(0, other.answer);
    EXPECT_FALSE(other.hasResult);
    CallResult noMember = host.send(MSG_METHOD_CALL, 1002, noObject.ptr);
    EXPECT_EQ(0, noMember.answer);
    EXPECT_FALSE(noMember.hasResult);
    EXPECT_TRUE(host.errors().empty());
}

// Component information answers 0 with some text. The constant prefix answers 1 with "k", and both
// listing messages answer 1.
TEST_F(HostTest, ComponentInformationAndConstantPrefix) {
    CallResult info = host.send(MSG_COMP_INFO, 0, nullptr);
    EXPECT_EQ(0, info.answer);
    EXPECT_FALSE(info.result.asText().empty());
    CallResult prefix = host.send(MSG_PREFIX_TEXT, 0, nullptr);
    EXPECT_EQ(1, prefix.answer);
    EXPECT_EQ(L"k", prefix.result.asText());
    EXPECT_EQ(1, host.send(MSG_LIST_CONSTANTS, 0, nullptr).answer);
    EXPECT_EQ(1, host.send(MSG_LIST_OBJECTS, 0, nullptr).answer);
}

}  // namespace
}  // namespace zxltest
