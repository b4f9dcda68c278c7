// What the distinct texts a load keeps may cost in memory, bounded by the
// size of the file they came from. A file can hold far more text than its
// bytes spell out: a zip deflates repetitive text a thousandfold, and a
// shared formula's cells each keep a text the file writes once. A repeat of
// a held text, held once, is free; each new text is charged what it takes.
#pragma once
#include <cstdint>
#include <string>

namespace kit::model {

// The texts may take bytesPerByte bytes of memory for each byte of the file,
// and floorBytes whatever its size. Real text deflates by three to ten times
// and takes one to four bytes a character in memory, so real files stay far
// below; a file of a megabyte of repetitive text that differs here and there
// would otherwise keep gigabytes.
struct KeptTextLimits {
    std::uint64_t bytesPerByte = 128;
    std::uint64_t floorBytes = 128ull << 20;
    // Formula texts a load checks (not those checked before: a formula
    // written again or one of a shape seen is free) may take parseCharsPerByte
    // characters for each byte of the file, and parseFloorChars whatever its
    // size. Checking costs tens of nanoseconds a character: a file of
    // distinct long formulas would otherwise take a minute to refuse.
    std::uint64_t parseCharsPerByte = 8;
    std::uint64_t parseFloorChars = 8ull << 20;
};

class KeptTexts {
public:
    KeptTexts() = default;
    KeptTexts(std::uint64_t fileBytes, const KeptTextLimits& limits)
        : fileBytes_(fileBytes), limits_(limits) {}

    // Counts the bytes of memory a reader takes for new distinct texts;
    // false, with the reason, once the texts kept pass what the file's size
    // allows. release gives back what a reader dropped.
    bool keep(std::uint64_t bytes, std::string& error);
    void release(std::uint64_t bytes) { kept_ -= bytes < kept_ ? bytes : kept_; }
    // Counts the characters of formula text a reader had checked; false,
    // with the reason, past what the file's size allows.
    bool parse(std::uint64_t chars, std::string& error);
    // Counts the characters of formula text a reader wrote out itself (a
    // shared formula's cell from its master, tokens decompiled), found again
    // in the check cache rather than parsed: a quarter of what checking as
    // many costs, charged against the same bound.
    bool write(std::uint64_t chars, std::string& error) { return parse(chars / 4, error); }

private:
    std::uint64_t fileBytes_ = 0;
    KeptTextLimits limits_;
    std::uint64_t kept_ = 0;
    std::uint64_t parsed_ = 0;
};

}  // namespace kit::model
