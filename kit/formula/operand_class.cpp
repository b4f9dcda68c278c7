/*
 * Gives each reference, name, array-constant and function node of a parsed formula an operand
 * class, working top-down from the class the whole formula expects. assign carries two values down
 * the tree: desired, the class the current place asks for, and forced, which once set turns value
 * places below it into array places. Operators only change these values and pass them on. A
 * function sets its own class, then derives its arguments' places from its argument classes.
 */
#include "operand_class.h"

#include "ptg.h"

namespace kit::formula {
namespace {

// Any letter other than 'R' or 'A' yields value class.
uint8_t classOf(char c) {
    switch (c) {
        case 'R':
            return ptg::ClassRef;
        case 'A':
            return ptg::ClassArray;
        default:
            return ptg::ClassValue;
    }
}

// desired: the class the place expects; forced: an enclosing call in array context
// turns value places into array places.
// Operators hand their first operand on in a loop, not by recursion: a chain
// of operators is a tree one level deeper per operator.
void assign(Node& top, uint8_t desired, bool forced) {
    Node* first = &top;
    while (first->isOperator()) {
        Node& op = *first;
        if (op.kind == Node::Kind::Unary) {
            // In an array formula, "-A1" gives A1 a value place with forced set, so A1 ends up
            // with array class.
            forced = forced || desired == ptg::ClassArray;
            desired = ptg::ClassValue;
        } else if (op.kind == Node::Kind::Binary) {
            // Union, intersection and range want reference operands and leave forced unchanged;
            // every other binary operator wants value operands.
            bool referenceOp = op.code == ptg::Union || op.code == ptg::Isect || op.code == ptg::Range;
            forced = referenceOp ? forced : forced || desired == ptg::ClassArray;
            desired = referenceOp ? ptg::ClassRef : ptg::ClassValue;
        }
        for (size_t i = 1; i < op.children.size(); ++i) assign(*op.children[i], desired, forced);
        first = op.children[0].get();
    }
    Node& n = *first;
    switch (n.kind) {
        case Node::Kind::Reference:
        case Node::Kind::Name:
        case Node::Kind::Array: {
            uint8_t natural = n.kind == Node::Kind::Array ? ptg::ClassArray : ptg::ClassRef;
            // In a cell formula, a range under '+' gets value class, or array class if forced; in
            // a reference place a Reference or Name keeps reference class unless forced.
            if (desired == ptg::ClassValue)
                n.operandClass = forced ? ptg::ClassArray : ptg::ClassValue;
            else if (desired == ptg::ClassArray)
                n.operandClass = ptg::ClassArray;
            else
                n.operandClass = forced ? static_cast<uint8_t>(ptg::ClassRef) : natural;
            return;
        }
        case Node::Kind::Function: {
            const FunctionInfo& f = *n.function;
            uint8_t ret = classOf(f.returnClass);
            bool childForced = false;
            // A forced function becomes array class unless it returns a reference, and it then
            // forces its own arguments too. In an array place, a value-returning function likewise
            // forces its arguments, so their value places become array places.
            if (forced) {
                n.operandClass = ret == ptg::ClassRef ? ptg::ClassRef : ptg::ClassArray;
                childForced = ret != ptg::ClassRef;
            } else if (ret == desired) {
                n.operandClass = ret;
            } else if (desired == ptg::ClassValue) {
                n.operandClass = ptg::ClassValue;
            } else if (desired == ptg::ClassArray) {
                n.operandClass = ret == ptg::ClassRef ? ptg::ClassRef : ptg::ClassArray;
                childForced = ret == ptg::ClassValue;
            } else {
                n.operandClass = ret;
            }
            for (size_t i = 0; i < n.children.size(); ++i) {
                assign(*n.children[i], classOf(f.argClass(static_cast<int>(i))), childForced);
            }
            return;
        }
        default:
            return;  // constants carry no class
    }
}

}  // namespace

void assignOperandClasses(Node& root, Kind kind) {
    // A Cell formula expects a value, a Name formula a reference, and any other kind an array.
    uint8_t desired = kind == Kind::Cell   ? ptg::ClassValue
                      : kind == Kind::Name ? ptg::ClassRef
                                           : ptg::ClassArray;
    assign(root, desired, false);
}

}  // namespace kit::formula
