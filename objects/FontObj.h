// The font object (class 1005): bound to one font of a kit book.
#pragma once
#include "BookHandle.h"
#include "NVObjBase.h"
#include "ecodescriptors.h"

const qlong kFontMethodCount = 1;
const qlong kFontParamCount = 1;
const qlong kFontPropertyCount = 8;

ZXL_EXPORT const ECOmethodEvent cFontMethodsTable[kFontMethodCount];
ZXL_EXPORT const ECOparam cFontMethodsParamsTable[kFontParamCount];
ZXL_EXPORT const ECOproperty cFontPropertyTable[kFontPropertyCount];

class NVObjFont : public NVObjBase {
public:
    static const qshort objResourceId = 1005;

    NVObjFont(objinst* instance, ZuvanTools::tThreadData* td);
    ~NVObjFont() override;

    using NVObjBase::copy;
    qlong returnMethods(ZuvanTools::tThreadData* td) override;
    qlong methodCall(ZuvanTools::tThreadData* td) override;
    qlong returnProperties(ZuvanTools::tThreadData* td) override;
    qlong getProperty(ZuvanTools::tThreadData* td) override;
    qlong setProperty(ZuvanTools::tThreadData* td) override;
    qlong canAssignProperty(ZuvanTools::tThreadData* td, qlong propId) override;
    // Shares the other's book and takes its kit font.
    virtual void copy(NVObjFont* other);

    void setDependencies(BookHandle bookHandle, libxl::IFontT<wchar_t>* kitFont);
    bool checkDependencies() const;

    BookHandle getBook() const { return book; }
    // None when unbound, and when the font has left its book (its content
    // discarded): other objects then treat this one as unbound.
    libxl::IFontT<wchar_t>* getFont() const { return checkDependencies() ? font : nullptr; }
    void setBook(BookHandle bookHandle) { book = bookHandle; }
    void setFont(libxl::IFontT<wchar_t>* kitFont) { font = kitFont; }

private:
    qlong methodSelf(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong assignName(const EXTfldval& value);

    BookHandle book;
    libxl::IFontT<wchar_t>* font = nullptr;
};
