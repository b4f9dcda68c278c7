// Everything the host learns of the bundle, gathered through its messages.
#pragma once
#include <string>
#include <vector>

#include "ConstantGroups.h"
#include "TestHost.h"

namespace reference {

struct ClassEntry {
    zxltest::ClassInfo info;
    std::vector<zxltest::MethodInfo> methods;
    std::vector<zxltest::PropertyInfo> properties;
    std::vector<bool> assignable;  // per property, the answer of an instance of the class
};

struct Catalogue {
    std::string componentInfo;
    std::string prefix;
    std::vector<zxltest::MethodInfo> staticMethods;
    std::vector<ClassEntry> classes;
    std::vector<ConstantGroup> groups;
};

// The listing messages of every kind; assignability is asked of one fresh
// instance per class, as the host asks before an assignment.
Catalogue readCatalogue(zxltest::TestHost& host);

std::string utf8(const std::wstring& text);

}  // namespace reference
