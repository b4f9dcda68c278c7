// The format object (class 1006): bound to one format of a kit book.
#pragma once
#include "BookObject.h"

const qlong kFormatMethodCount = 3;
const qlong kFormatParamCount = 3;
const qlong kFormatPropertyCount = 23;

// True exactly for the built-in number-format ids (0-22 and 37-49).
bool isNumFormatConst(qlong id);

ZXL_EXPORT const ECOmethodEvent cFormatMethodsTable[kFormatMethodCount];
ZXL_EXPORT const ECOparam cFormatMethodsParamsTable[kFormatParamCount];
ZXL_EXPORT const ECOproperty cFormatPropertyTable[kFormatPropertyCount];

class NVObjFormat : public BookObject<NVObjFormat> {
public:
    static const qshort objResourceId = 1006;
    static constexpr DescriptorTables kDescriptors = {cFormatMethodsTable, kFormatMethodCount,
                                                      cFormatPropertyTable, kFormatPropertyCount};

    NVObjFormat(objinst* instance, ZuvanTools::tThreadData* td);

    using NVObjBase::copy;
    qlong canAssignProperty(ZuvanTools::tThreadData* td, qlong propId) override;
    // Shares the other's book and takes its kit format.
    virtual void copy(NVObjFormat* other);

    void setDependencies(BookHandle bookHandle, libxl::IFormatT<wchar_t>* kitFormat);
    bool checkDependencies() const;

    // None when unbound, and when the format has left its book (its content
    // discarded): other objects then treat this one as unbound.
    libxl::IFormatT<wchar_t>* getFormat() const { return checkDependencies() ? format : nullptr; }
    void setBook(BookHandle bookHandle) { book = bookHandle; }
    void setFormat(libxl::IFormatT<wchar_t>* kitFormat) { format = kitFormat; }

private:
    friend class BookObject<NVObjFormat>;
    qlong callMethod(ZuvanTools::tThreadData* td);
    qlong readProperty(ZuvanTools::tThreadData* td, qlong id);
    qlong assignProperty(ZuvanTools::tThreadData* td, qlong id, const EXTfldval& value);

    qlong methodSetBorder(ZuvanTools::tThreadData* td);
    qlong methodSetBorderColor(ZuvanTools::tThreadData* td);

    void readNumFormat(ZuvanTools::tThreadData* td);
    void assignNumFormat(const EXTfldval& value);
    void readFont(ZuvanTools::tThreadData* td);
    void assignFont(ZuvanTools::tThreadData* td, const EXTfldval& value);

    libxl::IFormatT<wchar_t>* format = nullptr;
};
