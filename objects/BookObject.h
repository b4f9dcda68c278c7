// The plumbing every object handed out from a kit book shares: its share of
// the book, the descriptor tables it declares to the host, and how it answers
// while unbound. Self supplies, besides its typed copy:
//   static constexpr DescriptorTables kDescriptors;
//   bool checkDependencies() const;  whether it reaches live kit content
//   qlong callMethod(td);            a bound method call's result code
//   qlong readProperty(td, id);      a bound property read
//   qlong assignProperty(td, id, value);
// The operations here fill the base's slots, so a class adds no virtual
// operation but its typed copy.
#pragma once
#include "BookHandle.h"
#include "BookMessage.h"
#include "NVObjBase.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"
#include "ecodescriptors.h"
#include "ecooperations.h"

struct DescriptorTables {
    const ECOmethodEvent* methods;
    qlong methodCount;
    const ECOproperty* properties;
    qlong propertyCount;
};

template <class Self>
class BookObject : public NVObjBase {
public:
    explicit BookObject(objinst* instance) : NVObjBase(instance) {}

    qlong returnMethods(ZuvanTools::tThreadData* td) final {
        const DescriptorTables& tables = Self::kDescriptors;
        return ECOreturnMethodEvents(gInstLib, td->callInfo, tables.methods, tables.methodCount) & 0xff;
    }

    qlong returnProperties(ZuvanTools::tThreadData* td) final {
        const DescriptorTables& tables = Self::kDescriptors;
        return ECOreturnProperties(gInstLib, td->callInfo, tables.properties, tables.propertyCount) & 0xff;
    }

    // An unbound object refuses every method, before any handler runs.
    qlong methodCall(ZuvanTools::tThreadData* td) final {
        qlong code = ERR_METHOD_FAILED;
        startBookOperation(book);
        if (self().checkDependencies()) {
            code = self().callMethod(td);
        } else {
            td->errorDetail = kDependencyError;
        }
        callErrorMethod(td, code);
        return 0;
    }

    // An unbound object reads as the empty value; reads never report.
    qlong getProperty(ZuvanTools::tThreadData* td) final {
        if (!self().checkDependencies()) {
            ZuvanTools::addEmptyResult(td);
            return 1;
        }
        if (!ZuvanTools::hasMemberRecord(td)) return 1;
        return self().readProperty(td, ECOgetMemberId(td->callInfo));
    }

    // An unbound object, or an assignment without a value, changes nothing
    // and answers 0.
    qlong setProperty(ZuvanTools::tThreadData* td) final {
        startBookOperation(book);
        if (!self().checkDependencies()) return 0;
        EXTfldval value;
        // A value implies the member record, so the id below is the property's.
        if (!ZuvanTools::getParamVar(td, 1, value)) return 0;
        return self().assignProperty(td, ECOgetMemberId(td->callInfo), value);
    }

    BookHandle getBook() const { return book; }

protected:
    // The first step of every typed copy: the error instance and the book.
    void shareBookOf(Self* other) {
        NVObjBase::copy(other);
        book = other->book;
    }

    BookHandle book;

private:
    Self& self() { return static_cast<Self&>(*this); }
};
