/*
 * Adds each charge to its running total and then compares the total with a bound: the file's size
 * times a rate, but never less than a floor. With the default limits, a 1 MB file may keep max(128
 * MB, 128 × 1 MB) = 128 MB of texts.
 */
#include "model/kept_texts.h"

#include <algorithm>

namespace kit::model {

bool KeptTexts::keep(std::uint64_t bytes, std::string& error) {
    // A refused charge stays counted until released, so later calls keep failing.
    kept_ += bytes;
    const std::uint64_t allowed = std::max(limits_.floorBytes, limits_.bytesPerByte * fileBytes_);
    if (kept_ <= allowed) return true;
    error = "the texts of the workbook take more than " + std::to_string(allowed >> 20) +
            " MB of memory, more than a file of " + std::to_string(fileBytes_) + " bytes can hold";
    return false;
}

bool KeptTexts::parse(std::uint64_t chars, std::string& error) {
    parsed_ += chars;
    const std::uint64_t allowed = std::max(limits_.parseFloorChars, limits_.parseCharsPerByte * fileBytes_);
    if (parsed_ <= allowed) return true;
    error = "the formulas of the workbook take more than " + std::to_string(allowed) +
            " characters to check, more than a file of " + std::to_string(fileBytes_) + " bytes holds";
    return false;
}

}  // namespace kit::model
