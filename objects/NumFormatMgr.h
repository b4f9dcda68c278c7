// One per book: a kit format carrying a built-in number format, made in the
// book on first request and cached by number-format id.
#pragma once
#include <boost/shared_ptr.hpp>
#include <map>

#include "BookHandle.h"

class NumFormatMgr {
public:
    explicit NumFormatMgr(BookHandle book);
    ~NumFormatMgr();
    NumFormatMgr(const NumFormatMgr&) = delete;
    NumFormatMgr& operator=(const NumFormatMgr&) = delete;

    // The format for the id, or null when the kit made none.
    libxl::IFormatT<wchar_t>* getFormat(int id);

private:
    void buildFormatLookup();

    BookHandle book;
    std::map<int, libxl::IFormatT<wchar_t>*> formats;
};

using NumFormatMgrHandle = boost::shared_ptr<NumFormatMgr>;
