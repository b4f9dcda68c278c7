// The font object (class 1005): bound to one font of a kit book.
#pragma once
#include "BookObject.h"

const qlong kFontMethodCount = 1;
const qlong kFontParamCount = 1;
const qlong kFontPropertyCount = 8;

ZXL_EXPORT const ECOmethodEvent cFontMethodsTable[kFontMethodCount];
ZXL_EXPORT const ECOparam cFontMethodsParamsTable[kFontParamCount];
ZXL_EXPORT const ECOproperty cFontPropertyTable[kFontPropertyCount];

class NVObjFont : public BookObject<NVObjFont> {
public:
    static const qshort objResourceId = 1005;
    static constexpr DescriptorTables kDescriptors = {cFontMethodsTable, kFontMethodCount, cFontPropertyTable,
                                                      kFontPropertyCount};

    NVObjFont(objinst* instance, ZuvanTools::tThreadData* td);

    using NVObjBase::copy;
    qlong canAssignProperty(ZuvanTools::tThreadData* td, qlong propId) override;
    // Shares the other's book and takes its kit font.
    virtual void copy(NVObjFont* other);

    void setDependencies(BookHandle bookHandle, libxl::IFontT<wchar_t>* kitFont);
    bool checkDependencies() const;

    // None when unbound, and when the font has left its book (its content
    // discarded): other objects then treat this one as unbound.
    libxl::IFontT<wchar_t>* getFont() const { return checkDependencies() ? font : nullptr; }
    void setBook(BookHandle bookHandle) { book = bookHandle; }
    void setFont(libxl::IFontT<wchar_t>* kitFont) { font = kitFont; }

private:
    friend class BookObject<NVObjFont>;
    qlong callMethod(ZuvanTools::tThreadData* td);
    qlong readProperty(ZuvanTools::tThreadData* td, qlong id);
    qlong assignProperty(ZuvanTools::tThreadData* td, qlong id, const EXTfldval& value);
    qlong assignName(const EXTfldval& value);

    libxl::IFontT<wchar_t>* font = nullptr;
};
