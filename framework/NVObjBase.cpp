/*
 * Supplies the root class's default answers: 1 for listing, calls, get and set, 0 for can-assign,
 * and an empty class message. It also tracks where failures are reported. Each object owns an
 * "alive" token; reportTo keeps only a weak handle to the receiver's token, so getErrorInstance
 * yields null once the receiver is destroyed. setErrorInstance instead ties the handle to one
 * static token that never expires. callErrorMethod builds the code, message, detail and method
 * name, then calls "$error" on the error instance, or on the object's own instance when there is
 * none.
 */
#include "NVObjBase.h"

#include "ObjectFactory.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

NVObjBase::NVObjBase(objinst* instance) : objInstance(instance) {}

NVObjBase::~NVObjBase() = default;

void NVObjBase::copy(NVObjBase* other) {
    if (other) reportAs(*other);
}

void NVObjBase::reportTo(const NVObjBase& receiver) {
    errorInstance = receiver.objInstance;
    errorInstanceAlive = receiver.alive;
}

void NVObjBase::reportAs(const NVObjBase& source) {
    errorInstance = source.errorInstance;
    errorInstanceAlive = source.errorInstanceAlive;
}

void NVObjBase::setErrorInstance(objinst* instance) {
    // Held by the function-local static for the rest of the program, so a handle tied to it never
    // expires.
    static const std::shared_ptr<const bool> forever = std::make_shared<const bool>(true);
    errorInstance = instance;
    errorInstanceAlive = forever;
}

objinst* NVObjBase::getErrorInstance() const {
    // An instance set by reportTo becomes null once the receiver object is destroyed, even though
    // the raw pointer is still stored.
    return errorInstanceAlive.expired() ? nullptr : errorInstance;
}

qlong NVObjBase::returnMethods(tThreadData*) {
    return 1;
}
qlong NVObjBase::methodCall(tThreadData*) {
    return 1;
}
qlong NVObjBase::returnProperties(tThreadData*) {
    return 1;
}
qlong NVObjBase::getProperty(tThreadData*) {
    return 1;
}
qlong NVObjBase::setProperty(tThreadData*) {
    return 1;
}
qlong NVObjBase::canAssignProperty(tThreadData*, qlong) {
    return 0;
}
std::string NVObjBase::translateObjectError(qlong) {
    return std::string();
}

// Makes a fresh object through the factory; an unknown class id gives null.
NVObjBase* NVObjBase::dup(qlong classId, objinst* instance, tThreadData* td) {
    return createObject(classId, instance, td);
}

std::string NVObjBase::translateDefaultError(qlong code) {
    for (const ResultMessage& entry : kResultMessages) {
        if (entry.code == code) return entry.text;
    }
    return std::string();
}

void NVObjBase::callErrorMethod(tThreadData* td, qlong code) {
    // Codes -1 to 2 return here, before any message is looked up.
    if (!isReportedCode(code)) return;
    std::string message = translateObjectError(code);
    // The class's own message takes precedence; for example, code -102 with no class message falls
    // back to "Invalid parameters".
    if (message.empty()) message = translateDefaultError(code);

    // Parameters are code, message, detail and method name; detail and name stay empty values when
    // the call context has none.
    EXTfldval values[4];
    values[0].setLong(code);
    ZuvanTools::getEXTFldValFromString(values[1], message);
    if (td && !td->errorDetail.empty()) ZuvanTools::getEXTFldValFromString(values[2], td->errorDetail);
    if (td && !td->methodName.empty()) ZuvanTools::getEXTFldValFromString(values[3], td->methodName);

    // The script's "$error" may destroy this very object: nothing of it is
    // touched once the call is made.
    objinst* target = getErrorInstance();
    if (!target) target = objInstance;
    str31 name = ZuvanTools::initStr31("$error");
    ECOdoMethod(target, name, values, 4, qtrue, nullptr);
}
