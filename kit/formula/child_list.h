// A syntax-tree node's operands: most nodes have one or two, held in place,
// so that an operator costs no allocation beyond its node.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace kit::formula {

template <class T>
class ChildList {
public:
    using Child = std::unique_ptr<T>;

    std::size_t size() const { return spilled_.empty() ? held_ : spilled_.size(); }
    bool empty() const { return size() == 0; }
    Child& operator[](std::size_t i) { return data()[i]; }
    const Child& operator[](std::size_t i) const { return data()[i]; }
    Child* begin() { return data(); }
    Child* end() { return data() + size(); }
    const Child* begin() const { return data(); }
    const Child* end() const { return data() + size(); }

    void reserve(std::size_t n) {
        if (n > kHeld) spilled_.reserve(n);
    }
    void push_back(Child child) {
        if (spilled_.empty() && held_ < kHeld) {
            inPlace_[held_++] = std::move(child);
            return;
        }
        if (spilled_.empty()) {
            for (std::size_t i = 0; i < held_; ++i) spilled_.push_back(std::move(inPlace_[i]));
            held_ = 0;
        }
        spilled_.push_back(std::move(child));
    }

private:
    static constexpr std::size_t kHeld = 2;
    Child* data() { return spilled_.empty() ? inPlace_ : spilled_.data(); }
    const Child* data() const { return spilled_.empty() ? inPlace_ : spilled_.data(); }

    Child inPlace_[kHeld];
    std::size_t held_ = 0;
    std::vector<Child> spilled_;  // all of them, once there are more than kHeld
};

}  // namespace kit::formula
