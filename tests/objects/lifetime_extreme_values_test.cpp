// Every method and property of every class, given the most extreme values a
// script can pass: the smallest and largest integers, huge, tiny and
// not-a-number numbers. Each call ends with an answer (a refusal is fine);
// under the sanitizers none may overflow, read out of bounds or convert a
// number that does not fit.
#include <cmath>
#include <limits>

#include "lifetime_fixture.h"

namespace lifetimetest {
namespace {

std::vector<Value> extremes() {
    return {Value::integer(std::numeric_limits<qlong>::min()),
            Value::integer(std::numeric_limits<qlong>::max()),
            Value::integer(-1),
            Value::number(1e300),
            Value::number(-1e300),
            Value::number(std::nan("")),
            Value::number(std::numeric_limits<double>::infinity()),
            Value::number(4294967296.5),
            Value::text(L"-99999999999999999999"),
            Value::text(L"ZZZZZZZZ"),
            Value::date(-32768, 1, 1),
            Value::date(32767, 12, 31)};
}

// Methods that take a path would write or read files named by the values.
bool takesPath(const std::wstring& method) {
    return method == L"$load" || method == L"$save" || method == L"$getTOC" || method == L"$addPicture";
}

class ExtremeValues : public LifetimeTest {
protected:
    std::vector<Instance> objects() {
        const Instance c = cellOf(sheet, 2, 2);
        host.set(c, "$value", Value::integer(1));
        const Instance format = child(book, "$addFormat");
        host.call(c, "$setValue", {Value::integer(1), Value::object(format)});
        return {book, sheet, c, format, child(book, "$addFont")};
    }
};

TEST_F(ExtremeValues, EveryMethodAnswers) {
    for (const Instance& obj : objects()) {
        const std::vector<zxltest::MethodInfo> methods = host.methods(obj.classId);
        ASSERT_FALSE(methods.empty()) << obj.classId;
        for (const zxltest::MethodInfo& m : methods) {
            if (takesPath(m.name)) continue;
            const size_t count = std::max<size_t>(m.params.size(), 1);
            for (const Value& v : extremes()) {
                SCOPED_TRACE(narrow(m.name) + " with " + v.asUtf8());
                host.callId(obj, m.id, std::vector<Value>(count, v));
                // Mixed: the extreme in one place, ordinary values elsewhere.
                for (size_t at = 0; at < count; ++at) {
                    std::vector<Value> params(count, Value::integer(1));
                    params[at] = v;
                    host.callId(obj, m.id, params);
                }
            }
        }
    }
    host.clearErrors();
    expectBound(sheet, "worksheet afterwards");
}

TEST_F(ExtremeValues, EveryPropertyTakesThemAndReadsBack) {
    for (const Instance& obj : objects()) {
        const std::vector<zxltest::PropertyInfo> properties = host.properties(obj.classId);
        ASSERT_FALSE(properties.empty()) << obj.classId;
        for (const zxltest::PropertyInfo& p : properties) {
            const std::string name = narrow(p.name);
            for (const Value& v : extremes()) {
                SCOPED_TRACE(name + " = " + v.asUtf8());
                host.set(obj, name, v);
                host.get(obj, name);
            }
        }
    }
    EXPECT_TRUE(host.call(book, "$saveraw", {Value::binary({0})}).asBool()) << bookError(book);
}

}  // namespace
}  // namespace lifetimetest
