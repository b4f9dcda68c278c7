// Sheet-protection options between the kit's option bits and the
// attributes of <sheetProtection>. A set bit allows the action while the
// sheet is protected; PROT_ALL (0) locks everything, PROT_DEFAULT (-1) is
// what Excel sets by default (objects and scenarios locked, selection allowed).
#pragma once

namespace kit::xlsx {

struct ProtectionItem {
    const char* attribute;
    bool schemaDefault;  // value the schema assumes when the attribute is absent
};

constexpr int kProtectionItemCount = 15;
extern const ProtectionItem kProtectionItems[kProtectionItemCount];  // bit i is item i

// The attribute value ("locked") item i gets for options; -1 means default.
bool protectionAttribute(int options, int item);
// Options for the attribute values read (values[i] for item i).
int protectionOptions(const bool* values);

}  // namespace kit::xlsx
