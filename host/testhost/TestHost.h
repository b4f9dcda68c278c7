// A host for tests and demos: loads the bundle with dlopen as the real host
// does, keeps instances, values and lists, sends messages to the bundle's
// entry procedure and runs the scripts' "$error" methods.
//
//   TestHost host(ZXL_BUNDLE_PATH);
//   Instance wb = host.create("Workbook");
//   Value sheet = host.call(wb, "$addSheet", {Value::text(L"Data")});
//   host.get(wb, "$sheetCount").asInt();
//   host.errors();   // every "$error" call so far
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extcomp.h"

namespace zxltest {

struct Instance {
    objinst* ptr = nullptr;
    qlong classId = 0;

    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const Instance& o) const { return ptr == o.ptr; }
    bool operator!=(const Instance& o) const { return ptr != o.ptr; }
};

struct Column {
    std::wstring name;
    ffttype type = fftCharacter;
    qshort subtype = 0;
};

// A host value (owning). Texts are wide strings of 32-bit characters.
class Value {
public:
    Value() = default;
    explicit Value(const fldvalData& data) : mData(data) {}
    explicit Value(fldvalData&& data) : mData(std::move(data)) {}

    static Value empty() { return Value(); }
    static Value text(const std::wstring& s);
    static Value integer(qlong i);
    static Value number(double d, qshort dp = dpFloat);
    static Value boolean(bool b);
    // A Constant by its full name as scripts write it (prefix included); the
    // host gives it the value read from the component's constant texts.
    static Value constant(const std::wstring& name);
    static Value constant(const std::wstring& name, qlong value);
    static Value date(int year, int month, int day);
    static Value dateTime(int year, int month, int day, int hour, int minute, int second,
                          int hundredths = -1);
    static Value time(int hour, int minute, int second = -1);
    static Value date(const datestamptype& d, qshort subtype);
    static Value binary(const std::vector<qbyte>& bytes);
    static Value list(const std::vector<Column>& cols, const std::vector<std::vector<Value>>& rows = {});
    static Value row(const std::vector<Column>& cols, const std::vector<Value>& cells);
    static Value object(const Instance& inst);
    static Value objref(const Instance& inst);

    ffttype type() const { return mData.type; }
    qshort subtype() const { return mData.subtype; }
    bool isEmpty() const;
    // The host's readings, for a value of any type (as EXTfldval gives them).
    std::wstring asText() const;
    std::string asUtf8() const;
    qlong asInt() const;
    double asNumber() const;
    bool asBool() const;
    datestamptype asDate() const { return mData.date; }
    std::vector<qbyte> asBinary() const { return mData.binary; }
    objinst* instancePtr() const { return mData.inst; }
    // Constant name (Constant values).
    std::wstring constantName() const;

    // Lists and rows.
    qlong rowCount() const;
    qlong colCount() const;
    std::wstring colName(qlong col) const;
    ffttype colType(qlong col) const;
    Value cell(qlong row, qlong col) const;

    const fldvalData& data() const { return mData; }
    fldvalData& data() { return mData; }

private:
    fldvalData mData;
};

struct ErrorCall {
    qlong code = 0;
    std::wstring message;
    std::wstring detail;
    std::wstring method;
    std::vector<Value> args;  // the four values as sent
    Instance target;
};

struct ParamInfo {
    std::wstring name;
    qlong type = 0, flags = 0, flags2 = 0;
};
struct MethodInfo {
    qlong id = 0;
    std::wstring name;
    qlong returnType = 0, flags = 0, flags2 = 0;
    std::vector<ParamInfo> params;
};
struct PropertyInfo {
    qlong id = 0;
    std::wstring name;
    qlong type = 0, flags = 0, flags2 = 0, enumFirst = 0, enumLast = 0;
};
struct ClassInfo {
    qlong id = 0;
    std::wstring name;
    qlong flags = 0;
    std::wstring group;
};
struct ConstantInfo {
    qlong id = 0;
    std::wstring text;
};

// What one message gave back: the procedure's answer, the result (parameter
// 0, empty when none was added), the parameters as they are after the call
// and which of them the component marked as written back.
struct CallResult {
    qlong64 answer = 0;
    bool hasResult = false;
    Value result;
    std::vector<Value> params;
    std::vector<bool> changed;
};

class TestHost {
public:
    // Loads the bundle (dlopen), runs its load entries and reads the constant
    // texts. Throws std::runtime_error when the bundle cannot be loaded.
    explicit TestHost(const std::string& bundlePath);
    // Destroys every live instance, runs the unload entry, unloads the bundle.
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // ---- descriptive messages ---------------------------------------------------------------
    std::wstring componentInfo();
    std::wstring constantPrefix();
    std::vector<ClassInfo> classes();
    std::vector<MethodInfo> methods(qlong classId);
    std::vector<PropertyInfo> properties(qlong classId);
    std::vector<MethodInfo> staticMethods();
    std::vector<ConstantInfo> constants();
    qlong classIdOf(const std::string& className);  // 0 when unknown

    // ---- instances ---------------------------------------------------------------------------
    // A new instance and its construction message. create(name) looks the
    // class up by name.
    Instance create(const std::string& className);
    Instance create(qlong classId);
    // An instance the host knows of without sending anything (for messages
    // about instances that have no object).
    Instance bare(qlong classId);
    // The construction answer of the last create.
    qlong64 lastConstructAnswer() const { return mLastConstructAnswer; }
    // Destruction message with the given flag (1 deletes the object). The
    // instance is forgotten by the host only for flag 1.
    qlong64 destroy(const Instance& inst, qlong64 deleteFlag = 1);
    // Copy message from src to dst with src's class.
    qlong64 copy(const Instance& src, const Instance& dst);
    // The instance behind an Object or Object reference value.
    Instance instanceOf(const Value& v) const;

    // ---- access --------------------------------------------------------------------------------
    // Methods and properties are found by name through the listing messages.
    Value call(const Instance& inst, const std::string& method, std::vector<Value> params = {});
    CallResult callFull(const Instance& inst, const std::string& method, std::vector<Value> params = {});
    CallResult callId(const Instance& inst, qlong methodId, std::vector<Value> params = {});
    Value callStatic(const std::string& method, std::vector<Value> params = {});
    Value get(const Instance& inst, const std::string& property);
    CallResult getFull(const Instance& inst, const std::string& property);
    // The assignment's answer.
    qlong64 set(const Instance& inst, const std::string& property, const Value& value);
    qlong64 setNoValue(const Instance& inst, const std::string& property);
    qlong64 canAssign(const Instance& inst, const std::string& property);
    qlong methodId(qlong classId, const std::string& method);
    qlong propertyId(qlong classId, const std::string& property);

    // ---- raw messages ----------------------------------------------------------------------------
    // memberId < 0 sends no member record.
    CallResult send(qlong64 message, qlong classId, objinst* inst, qlong memberId = -1,
                    std::vector<Value> params = {}, qlong64 wParam = 0, qlong64 lParam = 0);

    // ---- "$error" --------------------------------------------------------------------------------
    const std::vector<ErrorCall>& errors() const { return mErrors; }
    void clearErrors() { mErrors.clear(); }
    // Method calls the component made on instances already destroyed: in the
    // real host their memory is gone. Kept apart from errors(), never run.
    const std::vector<ErrorCall>& callsIntoDestroyed() const { return mCallsIntoDestroyed; }
    // A script "$error" method for one instance; it runs inside the failing
    // call and may send further messages or destroy instances. While it runs,
    // further failures reported to the same instance are recorded but do not
    // run it again.
    using ErrorHook = std::function<void(const ErrorCall&)>;
    void setErrorHook(const Instance& inst, ErrorHook hook);

    // ---- constants -------------------------------------------------------------------------------------
    // The value of a constant by its full name; false when the host knows none.
    bool constantValue(const std::wstring& name, qlong& value) const;

    // How many instances the host made (including those the component asked for).
    std::size_t instanceCount() const;

    // Used by the host's "$error" service.
    void recordError(const ErrorCall& call);
    void recordCallIntoDestroyed(const ErrorCall& call);

    struct Impl;

private:
    void readConstants();

    std::unique_ptr<Impl> mImpl;
    std::vector<ErrorCall> mErrors;
    std::vector<ErrorCall> mCallsIntoDestroyed;
    qlong64 mLastConstructAnswer = 0;
};

}  // namespace zxltest
