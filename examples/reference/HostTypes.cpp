/*
 * Maps a host type code to its word by a linear search of a fixed table; any code outside the
 * table becomes "type N", for example 24 becomes "type 24".
 */
#include "HostTypes.h"

namespace reference {

std::string typeWord(long code) {
    struct Word {
        long code;
        const char* word;
    };
    static const Word kWords[] = {
        {20, "none"},     {21, "Character"}, {22, "Boolean"}, {23, "Date"},
        {25, "Number"},   {26, "Integer"},   {28, "Binary"},  {29, "List"},
        {35, "Constant"}, {36, "Row"},       {37, "Object"},  {38, "Object reference"},
    };
    for (const Word& w : kWords) {
        if (w.code == code) return w.word;
    }
    return "type " + std::to_string(code);
}

}  // namespace reference
