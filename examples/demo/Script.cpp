/*
 * Wraps the test host so that each script step is a named call checked for failure. call notes how
 * many error reports the host holds, makes the call, and checkReports throws a ScriptFailure if
 * that count grew. newWorkbook installs a hook that prints the reports of the workbook and records
 * the workbook in mWithErrorMethod, so checkReports prints only the reports of other targets.
 * mWorkbook lets require explain a false answer through "$errorMessage", and release clears it.
 */
#include "Script.h"

#include "chrconv.h"

namespace demo {

// The host library's own conversions: malformed input becomes U+FFFD.
std::wstring wide(const std::string& utf8) {
    // One char32 slot per input byte; the result is cut to the n characters the conversion
    // reports.
    std::u32string chars(utf8.size(), U'\0');
    const qlong n =
        CHRunicode::utf8ToChar(reinterpret_cast<const qbyte*>(utf8.data()), qlong(utf8.size()), chars.data());
    return std::wstring(chars.begin(), chars.begin() + n);
}

std::string utf8(const std::wstring& text) {
    return Value::text(text).asUtf8();
}

Script::Script(zxltest::TestHost& host, std::ostream& report) : mHost(host), mReport(report) {}

Instance Script::newWorkbook(int bookType) {
    Instance wb = mHost.create("Workbook");
    // Fails both when the host gives no instance and when the constructor's answer is not 1.
    if (!wb || mHost.lastConstructAnswer() != 1) throw ScriptFailure("the component made no workbook");
    // The script's "$error" method: it runs inside the failing call.
    mHost.setErrorHook(wb, [this](const zxltest::ErrorCall& e) {
        // An empty method or detail is printed as "(none)".
        mReport << "$error: code " << e.code << " (" << utf8(e.message) << ")\n"
                << "  method: " << (e.method.empty() ? "(none)" : utf8(e.method)) << "\n"
                << "  detail: " << (e.detail.empty() ? "(none)" : utf8(e.detail)) << "\n";
    });
    // Once recorded here, the workbook's reports are printed by the hook alone, and checkReports
    // does not print them a second time.
    mWithErrorMethod.insert(wb.ptr);
    mWorkbook = wb;
    // Runs after the hook is set, so a failure of "$initialize" is printed by the hook and then
    // thrown by call.
    call(wb, "$initialize", {Value::integer(bookType)});
    return wb;
}

void Script::checkReports(const std::string& what, std::size_t before) {
    const std::vector<zxltest::ErrorCall>& errors = mHost.errors();
    // Only growth since the count taken before this call counts as a failure, and only the newest
    // report is examined.
    if (errors.size() == before) return;
    const zxltest::ErrorCall& e = errors.back();
    // An object handed out unbound reports to its own instance, which has no
    // script method: print its report here.
    if (mWithErrorMethod.count(e.target.ptr) == 0) {
        mReport << "$error (" << what << "): code " << e.code << " (" << utf8(e.message) << "), "
                << utf8(e.detail) << "\n";
    }
    // Throws even when the hook has already printed the report.
    throw ScriptFailure(what + " failed");
}

Value Script::call(const Instance& inst, const std::string& method, std::vector<Value> params) {
    // The count must be taken before the call, or the call's own report would count as old.
    std::size_t before = mHost.errors().size();
    Value result = mHost.call(inst, method, std::move(params));
    checkReports(method, before);
    return result;
}

Instance Script::object(const Instance& inst, const std::string& method, std::vector<Value> params) {
    // A null instance means the method's result held no object.
    Instance child = mHost.instanceOf(call(inst, method, std::move(params)));
    if (!child) throw ScriptFailure(method + " handed out no object");
    return child;
}

void Script::require(const Instance& inst, const std::string& method, std::vector<Value> params) {
    if (call(inst, method, std::move(params)).asBool()) return;
    // With no workbook, for example after it was released, the reason is left out of the message.
    std::string reason = mWorkbook ? get(mWorkbook, "$errorMessage").asUtf8() : std::string();
    throw ScriptFailure(method + " answered false" + (reason.empty() ? "" : ": " + reason));
}

void Script::release(const Instance& inst) {
    mHost.destroy(inst);
    mWithErrorMethod.erase(inst.ptr);
    // Clears the workbook so that require no longer asks a destroyed instance for "$errorMessage".
    if (inst == mWorkbook) mWorkbook = Instance{};
}

Value Script::get(const Instance& inst, const std::string& property) {
    // A property read does not go through checkReports, so a report made during it throws nothing
    // here.
    return mHost.get(inst, property);
}

Instance Script::getObject(const Instance& inst, const std::string& property) {
    Instance child = mHost.instanceOf(get(inst, property));
    if (!child) throw ScriptFailure(property + " gave no object");
    return child;
}

void Script::set(const Instance& inst, const std::string& property, const Value& value) {
    // Any answer other than exactly 1 counts as refused.
    if (mHost.set(inst, property, value) != 1) throw ScriptFailure("assignment of " + property + " refused");
}

Value Script::constant(const std::string& name) {
    qlong value = 0;
    // The looked-up number only proves the name exists; the returned value carries the name
    // itself.
    if (!mHost.constantValue(wide(name), value)) throw ScriptFailure("no constant " + name);
    return Value::constant(wide(name));
}

}  // namespace demo
