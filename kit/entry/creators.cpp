// The kit's entry points. A book is created with the codec of its type: this
// is the one place that knows both the model and the codecs.
#include <new>

#include "codec.h"
#include "libxl.h"
#include "model/book_impl.h"

namespace {
const kit::model::CodecTable kXlsCodec{kit::xls::read, kit::xls::readSheetNames, kit::xls::write,
                                       kit::xls::probeCompound};
const kit::model::CodecTable kXlsxCodec{kit::xlsx::read, kit::xlsx::readSheetNames, kit::xlsx::write,
                                        kit::xls::probeCompound};
}  // namespace

libxl::IBookT<wchar_t>* xlCreateBookW() {
    return new (std::nothrow) kit::model::BookImpl(false, kXlsCodec);
}

libxl::IBookT<wchar_t>* xlCreateXMLBookW() {
    return new (std::nothrow) kit::model::BookImpl(true, kXlsxCodec);
}

const char* xlKitVersion() {
    return ZXLKIT_VERSION_TEXT;
}
