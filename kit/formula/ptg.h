// BIFF8 parsed-expression token ids ([MS-XLS] 2.5.198 Ptg). Operand tokens carry
// their class in bits 5-6: reference 0x20, value 0x40, array 0x60.
#pragma once
#include <cstdint>

namespace kit::formula::ptg {

enum : uint8_t {
    Exp = 0x01,
    Tbl = 0x02,
    Add = 0x03,
    Sub = 0x04,
    Mul = 0x05,
    Div = 0x06,
    Power = 0x07,
    Concat = 0x08,
    Lt = 0x09,
    Le = 0x0A,
    Eq = 0x0B,
    Ge = 0x0C,
    Gt = 0x0D,
    Ne = 0x0E,
    Isect = 0x0F,
    Union = 0x10,
    Range = 0x11,
    Uplus = 0x12,
    Uminus = 0x13,
    Percent = 0x14,
    Paren = 0x15,
    MissArg = 0x16,
    Str = 0x17,
    Extended = 0x18,
    Attr = 0x19,
    Err = 0x1C,
    Bool = 0x1D,
    Int = 0x1E,
    Num = 0x1F,
    // Base ids of classed tokens (reference class); OR in the class.
    Array = 0x00,
    Func = 0x01,
    FuncVar = 0x02,
    Name = 0x03,
    Ref = 0x04,
    Area = 0x05,
    MemArea = 0x06,
    MemErr = 0x07,
    MemNoMem = 0x08,
    MemFunc = 0x09,
    RefErr = 0x0A,
    AreaErr = 0x0B,
    RefN = 0x0C,
    AreaN = 0x0D,
    MemAreaN = 0x0E,
    MemNoMemN = 0x0F,
    NameX = 0x19,
    Ref3d = 0x1A,
    Area3d = 0x1B,
    RefErr3d = 0x1C,
    AreaErr3d = 0x1D,
};

// Operand classes as stored in bits 5-6.
enum : uint8_t { ClassRef = 0x20, ClassValue = 0x40, ClassArray = 0x60 };

// PtgAttr flags.
enum : uint8_t {
    AttrSemi = 0x01,
    AttrIf = 0x02,
    AttrChoose = 0x04,
    AttrSkip = 0x08,
    AttrSum = 0x10,
    AttrBaxcel = 0x20,
    AttrSpace = 0x40,
};

// Function id of a call through a name (add-in or user-defined function).
constexpr int kExternalFunctionId = 255;

}  // namespace kit::formula::ptg
