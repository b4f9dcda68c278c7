// Books for the xls reader's seed corpus, one per family of records, each
// small so that mutations reach deep into it.
#pragma once
#include <vector>

#include "libxl.h"

struct XlsSeed {
    const char* name;
    void (*fill)(libxl::Book& book);
};

const std::vector<XlsSeed>& xlsSeeds();
