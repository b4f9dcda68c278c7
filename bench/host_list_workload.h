// The mixed workload of workload.h as host lists, the form in which a script
// hands it to the component: columns 1-5 Number, 6-9 Character, 10 Date.
#pragma once
#include <string>
#include <vector>

#include "TestHost.h"
#include "bench/workload.h"
#include "libxl.h"

namespace bench {

struct Day {
    int year = 0, month = 0, day = 0;
};

// The workload's 3,650 date serials as calendar days, unpacked by the kit so
// that the component packs them back to the same serials.
inline std::vector<Day> workloadDays() {
    std::vector<Day> days(3650);
    libxl::Book* book = xlCreateXMLBookW();
    for (int i = 0; i < 3650; ++i)
        book->dateUnpack(dateSerial(i), &days[i].year, &days[i].month, &days[i].day);
    book->release();
    return days;
}

// Rows firstRow .. firstRow + rows - 1 of the workload as one host list.
inline zxltest::Value mixedHostList(int firstRow, int rows) {
    using zxltest::Value;
    std::vector<zxltest::Column> columns;
    for (int c = 0; c < kCols; ++c) {
        const std::wstring name = L"c" + std::to_wstring(c + 1);
        if (c < kNumberCols)
            columns.push_back({name, fftNumber, dpFloat});
        else if (c < kDateCol)
            columns.push_back({name, fftCharacter, 0});
        else
            columns.push_back({name, fftDate, dpDate});
    }
    const std::vector<std::wstring> words = texts();
    const std::vector<Day> days = workloadDays();
    std::vector<std::vector<Value>> cells(static_cast<std::size_t>(rows));
    for (int local = 0; local < rows; ++local) {
        const int row = firstRow + local;
        std::vector<Value>& out = cells[static_cast<std::size_t>(local)];
        out.reserve(kCols);
        for (int c = 0; c < kNumberCols; ++c) out.push_back(Value::number(number(row, c)));
        for (int c = kNumberCols; c < kDateCol; ++c) out.push_back(Value::text(words[textIndex(row, c)]));
        const Day& d = days[static_cast<std::size_t>(row % 3650)];
        out.push_back(Value::date(d.year, d.month, d.day));
    }
    return Value::list(columns, cells);
}

}  // namespace bench
