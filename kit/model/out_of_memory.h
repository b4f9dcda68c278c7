// Calls that allocate in proportion to a file or a book answer a failed
// allocation as any other failure: memory running out (or a container asked
// for more than it can ever hold) never leaves the kit as an exception.
#pragma once
#include <new>
#include <stdexcept>

namespace kit::model {

// What work answers, or what fallback answers when work runs out of memory.
template <class Work, class Fallback>
auto unlessOutOfMemory(Work&& work, Fallback&& fallback) -> decltype(work()) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return fallback();
}

}  // namespace kit::model
