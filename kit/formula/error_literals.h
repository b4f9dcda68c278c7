// Error literals and their BIFF8 codes ([MS-XLS] 2.5.97 BErr).
#pragma once

namespace kit::formula {

struct ErrorLiteral {
    const wchar_t* text;
    int code;
};

constexpr ErrorLiteral kErrorLiterals[] = {
    {L"#NULL!", 0x00}, {L"#DIV/0!", 0x07}, {L"#VALUE!", 0x0F}, {L"#REF!", 0x17},
    {L"#NAME?", 0x1D}, {L"#NUM!", 0x24},   {L"#N/A", 0x2A},
};

constexpr int kRefErrorCode = 0x17;  // #REF!

// Text of an error code; null when the code is unknown.
inline const wchar_t* errorText(int code) {
    for (const ErrorLiteral& e : kErrorLiterals) {
        if (e.code == code) return e.text;
    }
    return nullptr;
}

}  // namespace kit::formula
