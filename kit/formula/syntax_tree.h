// The parsed form of formula text, before classes and tokens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cell_reference.h"
#include "child_list.h"
#include "function_table.h"

namespace kit::formula {

struct ArrayItem {
    enum class Type { Number, String, Bool, Error };
    Type type = Type::Number;
    double number = 0;
    std::wstring text;
    int code = 0;  // bool value or BIFF8 error code
};

struct Node {
    // Nodes come from a per-thread pool of freed ones: a parse makes one or
    // two per token, and taking each from the heap was most of its cost.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // A chain of operators ("1+1+1...", "1%%%...") is a tree one level deeper
    // per operator; it is taken apart along first children in a loop, so that
    // only the nesting the parser bounds is left to recursion.
    ~Node() {
        while (!children.empty() && children[0] && !children[0]->children.empty()) {
            std::unique_ptr<Node> first = std::move(children[0]);
            children[0] = std::move(first->children[0]);
        }
    }

    enum class Kind {
        Number,
        String,
        Bool,
        Error,
        Missing,
        Reference,
        Name,
        Function,
        Unary,
        Binary,
        Paren,
        Array
    };
    Kind kind = Kind::Number;
    size_t position = 0;  // offset in the text, for messages

    double number = 0;
    std::wstring text;  // string literal, defined name, or the function name as written
    int code = 0;       // bool value, error code, or the operator's ptg id

    // Kind::Reference: sheet1 empty for the formula's own sheet; sheet2 set for a 3-D span.
    // Kind::Name: sheet1 set for a name local to that sheet (Sheet1!Rate).
    std::wstring sheet1;
    std::wstring sheet2;
    RefRange range;
    // Kind::Reference, and Kind::Name with a sheet: where the range or name is
    // written (after the sheet prefix) and one past its end, so that a rewrite
    // can keep the rest of the text as written.
    size_t rangeAt = 0;
    size_t end = 0;

    const FunctionInfo* function = nullptr;
    ChildList<Node> children;

    // Kind::Array: rows x cols items, row by row.
    int arrayRows = 0;
    int arrayCols = 0;
    std::vector<ArrayItem> items;

    // Set by the operand-class pass: 0x20 reference, 0x40 value, 0x60 array.
    uint8_t operandClass = 0x20;

    // Operators and parentheses: operands first, their own token last.
    bool isOperator() const {
        return (kind == Kind::Unary || kind == Kind::Binary || kind == Kind::Paren) && !children.empty();
    }
};

}  // namespace kit::formula
