// What a script sees of the component: methods and properties called by name
// on instances, and a workbook "$error" method that prints the failure report.
// Every call that makes the component report a failure, and every Boolean
// method that answers false, ends the script with a ScriptFailure.
#pragma once
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"

namespace demo {

using zxltest::Instance;
using zxltest::Value;

class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts between the program (UTF-8) and host values (wide).
std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);

class Script {
public:
    Script(zxltest::TestHost& host, std::ostream& report);

    zxltest::TestHost& host() { return mHost; }

    // A new workbook instance of the given book type (10 xls, 11 xlsx) whose
    // "$error" method prints the report; everything handed out from it
    // reports there too.
    Instance newWorkbook(int bookType);

    Value call(const Instance& inst, const std::string& method, std::vector<Value> params = {});
    // A method whose result is an object instance.
    Instance object(const Instance& inst, const std::string& method, std::vector<Value> params = {});
    // A method with a Boolean result that must be true; false is a failure,
    // explained by the workbook's "$errorMessage".
    void require(const Instance& inst, const std::string& method, std::vector<Value> params = {});

    Value get(const Instance& inst, const std::string& property);
    Instance getObject(const Instance& inst, const std::string& property);
    void set(const Instance& inst, const std::string& property, const Value& value);

    // A constant by its name as scripts write it; unknown names fail.
    Value constant(const std::string& name);

    void release(const Instance& inst);

private:
    void checkReports(const std::string& what, std::size_t before);

    zxltest::TestHost& mHost;
    std::ostream& mReport;
    Instance mWorkbook;                   // the workbook whose "$errorMessage" explains a false answer
    std::set<objinst*> mWithErrorMethod;  // instances whose "$error" prints the report
};

}  // namespace demo
