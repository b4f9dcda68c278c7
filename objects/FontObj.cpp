/*
 * Builds the font object, binds it to a book and one kit font through setDependencies or copy, and
 * answers only $self; the binding counts only while the book still owns the font.
 */
#include "FontObj.h"

#include "SelfMethod.h"

using ZuvanTools::tThreadData;

NVObjFont::NVObjFont(objinst* instance, tThreadData*) : BookObject(instance) {}

void NVObjFont::setDependencies(BookHandle bookHandle, libxl::IFontT<wchar_t>* kitFont) {
    book = bookHandle;
    font = kitFont;
}

// A font discarded with its book's content is never reached again.
bool NVObjFont::checkDependencies() const {
    return book && font && book->ownsFont(font);
}

void NVObjFont::copy(NVObjFont* other) {
    shareBookOf(other);
    font = other->font;
}

qlong NVObjFont::canAssignProperty(tThreadData*, qlong propId) {
    // Each of the eight ids 6100 to 6107 is assignable.
    return propId >= 6100 && propId <= 6107 ? 1 : 0;
}

qlong NVObjFont::callMethod(tThreadData* td) {
    if (ZuvanTools::getMethodId(td) != 6000) return RESULT_NOTHING;
    td->methodName = "$self";
    return handOutSelf(*this, td, ZuvanTools::getParamCount(td));
}
