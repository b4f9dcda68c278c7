// The root of the component's object classes: the host instance an object
// stands behind, the instance that receives its failures, and the virtual
// operations the entry procedure reaches.
#pragma once
#include <memory>
#include <string>

#include "ThreadData.h"
#include "exttypes.h"
#include "objinst.h"

class NVObjBase {
public:
    explicit NVObjBase(objinst* instance);
    virtual ~NVObjBase();
    NVObjBase(const NVObjBase&) = delete;
    NVObjBase& operator=(const NVObjBase&) = delete;

    // Takes over other's error instance; keeps the own instance.
    virtual void copy(NVObjBase* other);
    virtual qlong returnMethods(ZuvanTools::tThreadData* td);
    virtual qlong methodCall(ZuvanTools::tThreadData* td);
    virtual qlong returnProperties(ZuvanTools::tThreadData* td);
    virtual qlong getProperty(ZuvanTools::tThreadData* td);
    virtual qlong setProperty(ZuvanTools::tThreadData* td);
    virtual qlong canAssignProperty(ZuvanTools::tThreadData* td, qlong propId);
    // The class's own message for a code (UTF-8); empty for the shared ones.
    virtual std::string translateObjectError(qlong code);

    // A new object from the factory; ignores the object it is called on.
    NVObjBase* dup(qlong classId, objinst* instance, ZuvanTools::tThreadData* td);

    // The receiver's own instance becomes this object's error instance, for
    // as long as the receiver's object lives: the host destroys the two
    // together, so a destroyed instance is never called.
    void reportTo(const NVObjBase& receiver);
    // This object reports where source reports (a parent passing on its own
    // error instance).
    void reportAs(const NVObjBase& source);
    // An instance that reports for as long as the component lives.
    void setErrorInstance(objinst* instance);
    // The error instance while it lives; null otherwise.
    objinst* getErrorInstance() const;
    objinst* getObjInstance() const { return objInstance; }

    // Reports a failing code through "$error" of the error instance (or of
    // the own instance while none is set or once it is gone). Codes -1 to 2
    // report nothing.
    void callErrorMethod(ZuvanTools::tThreadData* td, qlong code);
    std::string translateDefaultError(qlong code);

protected:
    objinst* errorInstance = nullptr;
    objinst* objInstance;

private:
    // Lives exactly as long as this object; receivers' tokens are watched
    // through weak handles.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
    std::weak_ptr<const bool> errorInstanceAlive;
};
