/*
 * Loads a component bundle with dlopen and acts as its host. It resolves the bundle's entry
 * points, gives the component a table of service functions, and turns test calls into messages
 * sent through the bundle's window procedure. Instances are objinst records the host owns for its
 * whole life, so pointers used as call targets and registry keys stay distinct. The plain service
 * functions reach the host through one global, so only one TestHost may exist at a time. Listings
 * are read from list results and cached per class, and each "$error" call is recorded and may run
 * a per-instance hook.
 */
#include "TestHost.h"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

// The host's own record of an instance. Instances stay in memory until the
// host goes, so a stale pointer never aliases a newer instance.
struct objinst {
    // instanceOf and the "$error" service read this to rebuild an Instance from a bare pointer.
    qlong classId = 0;
    // Only destroy with flag 1 clears this; calls the component makes on a cleared instance are
    // recorded apart and run no hook.
    bool alive = true;
    // Set while this instance's hook runs, so a nested "$error" on the same instance is recorded
    // without re-entering the hook.
    bool inErrorHook = false;
    zxltest::TestHost::ErrorHook errorHook;
};

namespace zxltest {

namespace {

// Each wide character becomes one 32-bit code unit, with no encoding change.
std::u32string toU32(const std::wstring& s) {
    return std::u32string(s.begin(), s.end());
}

std::u32string toU32(const strxxx& s) {
    return std::u32string(s.chars(), s.chars() + s.length());
}

std::wstring wideOf(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

}  // namespace

struct TestHost::Impl {
    // The services use this back-pointer to send messages and record errors.
    TestHost* self = nullptr;
    void* handle = nullptr;
    NVObjWndProcFn proc = nullptr;
    ExtTerminateFn terminate = nullptr;
    HINSTANCEstruct owner;
    // Only its address is used, as the window handle passed with every message.
    int windowTag = 0;
    ECOhostServices services{};
    // Each record is held by a unique_ptr, so it keeps a fixed address while the vector grows.
    std::vector<std::unique_ptr<objinst>> instances;
    objinst staticTarget;  // an instance that never has an object
    std::u32string prefix;
    // readConstants fills this under both the prefixed and the bare name.
    std::map<std::u32string, qlong> constantValues;
    // Listing caches. Each one is filled only by a listing that returned rows.
    std::vector<ClassInfo> classCache;
    std::map<qlong, std::vector<MethodInfo>> methodCache;
    std::map<qlong, std::vector<PropertyInfo>> propertyCache;

    HWNDstruct* window() { return reinterpret_cast<HWNDstruct*>(&windowTag); }
    objinst* newInstance(qlong classId);
};

namespace {

// The single host the C-style services talk to. It is set once loading succeeds and cleared on
// unload, and the services that read it return early when it is null.
TestHost::Impl* gHost = nullptr;

// Answers a component's request for an instance. The host registers a record under the component's
// class and sends the construction message itself, with the pointer in lParam. The construction
// answer is not kept, and the pointer is returned either way.
objinst* serviceNewInstance(EXTCompInfo* eci) {
    if (!gHost || !eci) return nullptr;
    objinst* inst = gHost->newInstance(eci->mCompId);
    gHost->self->send(MSG_CONSTRUCT, eci->mCompId, inst, -1, {}, 0, reinterpret_cast<qlong64>(inst));
    return inst;
}

// The first four parameters fill code, message, detail and method, and every parameter is kept in
// args. On a destroyed instance the call is recorded apart whatever its name. On a live instance
// only "$error" is recorded, and it answers 1.
qlong serviceDoMethod(objinst* inst, const strxxx& name, EXTfldval* params, qshort count, qbool, EXTfldval*) {
    if (!gHost || !inst) return 0;
    ErrorCall call;
    for (qshort i = 0; i < count; ++i) call.args.push_back(Value(*params[i].getFldVal()));
    if (count > 0) call.code = call.args[0].asInt();
    if (count > 1) call.message = call.args[1].asText();
    if (count > 2) call.detail = call.args[2].asText();
    if (count > 3) call.method = call.args[3].asText();
    call.target = Instance{inst, inst->classId};
    if (!inst->alive) {
        gHost->self->recordCallIntoDestroyed(call);
        return 0;
    }
    if (toU32(name) != U"$error") return 0;
    gHost->self->recordError(call);
    // The hook runs as the script's "$error" would: it may send messages and
    // destroy instances. Copied first: the hook may replace itself. A hook
    // that fails again on its own instance is recorded but not re-entered,
    // so a test cannot recurse without end.
    TestHost::ErrorHook hook = inst->errorHook;
    if (!hook || inst->inErrorHook) return 1;
    inst->inErrorHook = true;
    // If the hook throws, the flag is cleared before rethrowing, so later errors on this instance
    // still reach the hook.
    try {
        hook(call);
    } catch (...) {
        inst->inErrorHook = false;
        throw;
    }
    inst->inErrorHook = false;
    return 1;
}

// Keys stay unique because records are not freed while the host lives.
qlong64 serviceInstanceKey(objinst* inst) {
    return reinterpret_cast<qlong64>(inst);
}

qlong serviceConvertPath(const strxxx& in, strxxx& out) {
    return hfsToPosixPath(in, out);
}

// Looks the name up exactly, with prefixed and bare forms both stored. *value is left untouched
// when the name is not found.
bool serviceConstantValue(const qchar* name, qlong len, qlong* value) {
    if (!gHost || !name || len < 0) return false;
    std::u32string key(name, name + len);
    auto it = gHost->constantValues.find(key);
    if (it == gHost->constantValues.end()) return false;
    *value = it->second;
    return true;
}

// A missing entry point becomes a runtime_error naming it; the constructor then closes the bundle.
void* symbol(void* handle, const char* name) {
    void* p = dlsym(handle, name);
    if (!p) throw std::runtime_error(std::string("bundle lacks ") + name);
    return p;
}

// "~name:value[:more]" as the host reads it.
bool parseConstant(const std::u32string& text, std::u32string& name, qlong& value) {
    // Text up to a "~" is skipped, and the name runs to the next ":". For "~Red:3:note" the name
    // is "Red" and the value 3. "~Red:x" fails because strtol stops short. "~Red:" fails on empty
    // digits, and a non-ASCII character turns into "?" and so fails too.
    std::size_t tilde = text.find(U'~');
    std::size_t start = tilde == std::u32string::npos ? 0 : tilde + 1;
    std::size_t colon = text.find(U':', start);
    if (colon == std::u32string::npos) return false;
    name = text.substr(start, colon - start);
    std::string digits;
    for (std::size_t i = colon + 1; i < text.size() && text[i] != U':'; ++i) {
        digits.push_back(static_cast<char>(text[i] < 0x80 ? text[i] : '?'));
    }
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0') return false;
    value = static_cast<qlong>(v);
    return true;
}

}  // namespace

// The returned pointer stays valid after later push_backs, because the vector holds unique_ptrs.
objinst* TestHost::Impl::newInstance(qlong classId) {
    instances.push_back(std::make_unique<objinst>());
    instances.back()->classId = classId;
    return instances.back().get();
}

// The single-host check runs before any loading. A failure finding or running an entry point
// closes the bundle again. gHost and the bound services are in place before readConstants, because
// its messages may call back through them.
TestHost::TestHost(const std::string& bundlePath) : mImpl(new Impl) {
    if (gHost) throw std::runtime_error("one TestHost at a time");
    mImpl->self = this;
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than
    // during a test.
    mImpl->handle = dlopen(bundlePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mImpl->handle) throw std::runtime_error(std::string("cannot load bundle: ") + dlerror());
    try {
        mImpl->proc = reinterpret_cast<NVObjWndProcFn>(symbol(mImpl->handle, "NVObjWndProc"));
        auto init = reinterpret_cast<ExtInitializeFn>(symbol(mImpl->handle, "__ExtInitialize"));
        auto damInit = reinterpret_cast<ExtInitializeFn>(symbol(mImpl->handle, "__ExtDAMInitialize"));
        mImpl->terminate = reinterpret_cast<ExtTerminateFn>(symbol(mImpl->handle, "__ExtTerminate"));
        // __ExtInitialize runs before __ExtDAMInitialize, and both get the dlopen handle.
        init(mImpl->handle);
        damInit(mImpl->handle);
    } catch (...) {
        dlclose(mImpl->handle);
        throw;
    }
    mImpl->services.newInstance = serviceNewInstance;
    mImpl->services.doMethod = serviceDoMethod;
    mImpl->services.instanceKey = serviceInstanceKey;
    mImpl->services.convertHFSToPosix = serviceConvertPath;
    mImpl->services.constantValue = serviceConstantValue;
    gHost = mImpl.get();
    // The host's own copy of the library answers constants by name too.
    ECObindServices(&mImpl->services);
    try {
        readConstants();
    } catch (...) {
        // Undoes the load in reverse order: unload entry, unbind, clear the global, close.
        mImpl->terminate();
        ECObindServices(nullptr);
        gHost = nullptr;
        dlclose(mImpl->handle);
        throw;
    }
}

void TestHost::readConstants() {
    // The prefix is fetched first because every stored name is built from it. Constant texts that
    // do not parse are skipped.
    mImpl->prefix = toU32(constantPrefix());
    for (const ConstantInfo& c : constants()) {
        std::u32string name;
        qlong value = 0;
        if (!parseConstant(toU32(c.text), name, value)) continue;
        // A later duplicate overwrites the prefixed name, while emplace keeps the first value for
        // a bare name. With prefix "xl", the text "~Red:3" stores "xlRed" = 3 and "Red" = 3.
        mImpl->constantValues[mImpl->prefix + name] = value;
        mImpl->constantValues.emplace(name, value);
    }
}

TestHost::~TestHost() {
    // Instances the script's hooks hold must not outlive the host.
    for (std::size_t i = 0; i < mImpl->instances.size(); ++i) {
        // The loop uses an index because destroying an instance may make the component ask for new
        // ones. New instances grow the vector and are destroyed by this same loop.
        objinst* inst = mImpl->instances[i].get();
        // Each hook is dropped before its instance is destroyed, so that instance's own hook does
        // not run during its destruction.
        inst->errorHook = nullptr;
        if (inst->alive) destroy(Instance{inst, inst->classId}, 1);
    }
    // The unload entry runs after the instances have had their destruction messages. The bundle is
    // closed last because its procedure must stay mapped until then.
    mImpl->terminate();
    ECObindServices(nullptr);
    mErrors.clear();
    gHost = nullptr;
    dlclose(mImpl->handle);
}

void TestHost::recordError(const ErrorCall& call) {
    mErrors.push_back(call);
}

void TestHost::recordCallIntoDestroyed(const ErrorCall& call) {
    mCallsIntoDestroyed.push_back(call);
}

// Builds the parameter chain for one message: an optional member record, then records numbered
// 1..n carrying memberId, or 0. After the call, parameter 0 is the result if the component added
// one. Records 1..n are moved back out in order, and a record that is missing gives an empty Value
// with changed false.
CallResult TestHost::send(qlong64 message, qlong classId, objinst* inst, qlong memberId,
                          std::vector<Value> params, qlong64 wParam, qlong64 lParam) {
    EXTCompInfo eci;
    eci.mCompId = classId;
    eci.mOwner = &mImpl->owner;
    eci.mServices = &mImpl->services;
    EXTParamInfo** tail = &eci.mParamFirst;
    if (memberId >= 0) {
        EXTParamInfo* member = new EXTParamInfo;
        member->mParamId = memberId;
        member->mParamNum = EXTParamInfo::kMemberRecord;
        *tail = member;
        tail = &member->mNext;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        EXTParamInfo* record = new EXTParamInfo;
        record->mParamId = memberId < 0 ? 0 : memberId;
        record->mParamNum = static_cast<qshort>(i + 1);
        // The parameters are this call's own: they move in and out again,
        // so a long list is never copied.
        record->mData = std::move(params[i].data());
        *tail = record;
        tail = &record->mNext;
    }
    // A zero lParam defaults to the instance pointer. destroy, for example, passes its flag as
    // wParam and relies on this.
    if (lParam == 0 && inst) lParam = reinterpret_cast<qlong64>(inst);

    CallResult out;
    out.answer = mImpl->proc(mImpl->window(), message, wParam, lParam, &eci);
    if (EXTParamInfo* result = ECOfindParamNum(&eci, 0)) {
        out.hasResult = true;
        out.result = Value(std::move(result->mData));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        EXTParamInfo* record = ECOfindParamNum(&eci, qlong(i + 1));
        out.params.push_back(record ? Value(std::move(record->mData)) : Value());
        out.changed.push_back(record && record->mChanged);
    }
    return out;
}

// ---- descriptive messages -----------------------------------------------------------------

std::wstring TestHost::componentInfo() {
    return send(MSG_COMP_INFO, 0, nullptr).result.asText();
}

std::wstring TestHost::constantPrefix() {
    return send(MSG_PREFIX_TEXT, 0, nullptr).result.asText();
}

// The cache is used once a listing has given at least one class; an empty listing is asked for
// again next time. The columns are id, name, flags and group.
std::vector<ClassInfo> TestHost::classes() {
    if (!mImpl->classCache.empty()) return mImpl->classCache;
    Value list = send(MSG_LIST_OBJECTS, 0, nullptr).result;
    std::vector<ClassInfo> out;
    for (qlong r = 1; r <= list.rowCount(); ++r) {
        out.push_back({list.cell(r, 1).asInt(), list.cell(r, 2).asText(), list.cell(r, 3).asInt(),
                       list.cell(r, 4).asText()});
    }
    mImpl->classCache = out;
    return out;
}

namespace {

// Columns 1 to 5 hold id, name, return type and two flag words. Column 6 is a nested list of
// parameters with name, type and two flag words.
std::vector<MethodInfo> methodRows(const Value& list) {
    std::vector<MethodInfo> out;
    for (qlong r = 1; r <= list.rowCount(); ++r) {
        MethodInfo m;
        m.id = list.cell(r, 1).asInt();
        m.name = list.cell(r, 2).asText();
        m.returnType = list.cell(r, 3).asInt();
        m.flags = list.cell(r, 4).asInt();
        m.flags2 = list.cell(r, 5).asInt();
        Value params = list.cell(r, 6);
        for (qlong p = 1; p <= params.rowCount(); ++p) {
            m.params.push_back({params.cell(p, 1).asText(), params.cell(p, 2).asInt(),
                                params.cell(p, 3).asInt(), params.cell(p, 4).asInt()});
        }
        out.push_back(m);
    }
    return out;
}

}  // namespace

// Only non-empty listings are cached, so a class with no methods is listed again on every lookup.
std::vector<MethodInfo> TestHost::methods(qlong classId) {
    auto it = mImpl->methodCache.find(classId);
    if (it != mImpl->methodCache.end()) return it->second;
    std::vector<MethodInfo> out = methodRows(send(MSG_LIST_METHODS, classId, nullptr).result);
    if (!out.empty()) mImpl->methodCache[classId] = out;
    return out;
}

// Cached like methods. Columns 1 to 7 give id, name, type, two flag words and the enum range.
std::vector<PropertyInfo> TestHost::properties(qlong classId) {
    auto it = mImpl->propertyCache.find(classId);
    if (it != mImpl->propertyCache.end()) return it->second;
    Value list = send(MSG_LIST_PROPERTIES, classId, nullptr).result;
    std::vector<PropertyInfo> out;
    for (qlong r = 1; r <= list.rowCount(); ++r) {
        out.push_back({list.cell(r, 1).asInt(), list.cell(r, 2).asText(), list.cell(r, 3).asInt(),
                       list.cell(r, 4).asInt(), list.cell(r, 5).asInt(), list.cell(r, 6).asInt(),
                       list.cell(r, 7).asInt()});
    }
    if (!out.empty()) mImpl->propertyCache[classId] = out;
    return out;
}

// Not cached, so each callStatic lists the static methods again.
std::vector<MethodInfo> TestHost::staticMethods() {
    return methodRows(send(MSG_LIST_STATIC_METHODS, 0, nullptr).result);
}

std::vector<ConstantInfo> TestHost::constants() {
    Value list = send(MSG_LIST_CONSTANTS, 0, nullptr).result;
    std::vector<ConstantInfo> out;
    for (qlong r = 1; r <= list.rowCount(); ++r)
        out.push_back({list.cell(r, 1).asInt(), list.cell(r, 2).asText()});
    return out;
}

// Matches the widened name exactly. 0 means "not found", which create refuses.
qlong TestHost::classIdOf(const std::string& className) {
    for (const ClassInfo& c : classes()) {
        if (c.name == wideOf(className)) return c.id;
    }
    return 0;
}

// Throws instead of returning a sentinel, so a misspelt name fails the test at once.
qlong TestHost::methodId(qlong classId, const std::string& method) {
    for (const MethodInfo& m : methods(classId)) {
        if (m.name == wideOf(method)) return m.id;
    }
    throw std::runtime_error("class " + std::to_string(classId) + " has no method " + method);
}

qlong TestHost::propertyId(qlong classId, const std::string& property) {
    for (const PropertyInfo& p : properties(classId)) {
        if (p.name == wideOf(property)) return p.id;
    }
    throw std::runtime_error("class " + std::to_string(classId) + " has no property " + property);
}

// ---- instances -------------------------------------------------------------------------------------

Instance TestHost::create(const std::string& className) {
    qlong id = classIdOf(className);
    if (id == 0) throw std::runtime_error("no class " + className);
    return create(id);
}

Instance TestHost::create(qlong classId) {
    // The record exists before the construction message, so the component can keep the pointer. A
    // failing construction still leaves the record counted and alive.
    objinst* inst = mImpl->newInstance(classId);
    mLastConstructAnswer = send(MSG_CONSTRUCT, classId, inst).answer;
    return Instance{inst, classId};
}

// Registers a record but sends nothing, so the component has not seen it.
Instance TestHost::bare(qlong classId) {
    return Instance{mImpl->newInstance(classId), classId};
}

qlong64 TestHost::destroy(const Instance& inst, qlong64 deleteFlag) {
    // A null instance sends nothing and answers 0.
    if (!inst.ptr) return 0;
    qlong64 answer = send(MSG_DESTRUCT, inst.classId, inst.ptr, -1, {}, deleteFlag).answer;
    // Any other flag leaves the record alive and its hook in place, so it can be destroyed later
    // with flag 1.
    if (deleteFlag == 1) {
        inst.ptr->alive = false;
        inst.ptr->errorHook = nullptr;
    }
    return answer;
}

qlong64 TestHost::copy(const Instance& src, const Instance& dst) {
    // The copy info lives in this stack frame and is passed by address in lParam, so it is valid
    // only during the send.
    objCopyInfo info{src.ptr, dst.ptr};
    return send(MSG_COPY, src.classId, nullptr, -1, {}, 0, reinterpret_cast<qlong64>(&info)).answer;
}

Instance TestHost::instanceOf(const Value& v) const {
    // Both the type and the pointer must fit. The class comes from the host's record, not from the
    // value.
    objinst* ptr = v.instancePtr();
    if (!ptr || (v.type() != fftObject && v.type() != fftObjref)) return Instance{};
    return Instance{ptr, ptr->classId};
}

std::size_t TestHost::instanceCount() const {
    // Counts every record ever made, including destroyed, bare and component-requested ones, so
    // the count does not fall.
    return mImpl->instances.size();
}

// ---- access --------------------------------------------------------------------------------------------

CallResult TestHost::callId(const Instance& inst, qlong id, std::vector<Value> params) {
    return send(MSG_METHOD_CALL, inst.classId, inst.ptr, id, std::move(params));
}

CallResult TestHost::callFull(const Instance& inst, const std::string& method, std::vector<Value> params) {
    return callId(inst, methodId(inst.classId, method), std::move(params));
}

Value TestHost::call(const Instance& inst, const std::string& method, std::vector<Value> params) {
    return callFull(inst, method, std::move(params)).result;
}

// staticTarget gives the message a non-null target, so lParam is set, with class 0.
Value TestHost::callStatic(const std::string& method, std::vector<Value> params) {
    for (const MethodInfo& m : staticMethods()) {
        if (m.name == wideOf(method)) {
            return send(MSG_METHOD_CALL, 0, &mImpl->staticTarget, m.id, std::move(params)).result;
        }
    }
    throw std::runtime_error("no static method " + method);
}

CallResult TestHost::getFull(const Instance& inst, const std::string& property) {
    // Sends only the member record. get returns the property's value as parameter 0.
    return send(MSG_GET_PROPERTY, inst.classId, inst.ptr, propertyId(inst.classId, property));
}

Value TestHost::get(const Instance& inst, const std::string& property) {
    return getFull(inst, property).result;
}

qlong64 TestHost::set(const Instance& inst, const std::string& property, const Value& value) {
    return send(MSG_SET_PROPERTY, inst.classId, inst.ptr, propertyId(inst.classId, property), {value}).answer;
}

qlong64 TestHost::setNoValue(const Instance& inst, const std::string& property) {
    // Sends a member record with no parameter record, unlike set with an empty value.
    return send(MSG_SET_PROPERTY, inst.classId, inst.ptr, propertyId(inst.classId, property)).answer;
}

qlong64 TestHost::canAssign(const Instance& inst, const std::string& property) {
    return send(MSG_CAN_ASSIGN, inst.classId, inst.ptr, propertyId(inst.classId, property)).answer;
}

void TestHost::setErrorHook(const Instance& inst, ErrorHook hook) {
    // A null instance is ignored. A new hook replaces any earlier one.
    if (inst.ptr) inst.ptr->errorHook = std::move(hook);
}

bool TestHost::constantValue(const std::wstring& name, qlong& value) const {
    auto it = mImpl->constantValues.find(toU32(name));
    if (it == mImpl->constantValues.end()) return false;
    value = it->second;
    return true;
}

}  // namespace zxltest
