#include <new>

#include "syntax_tree.h"

namespace kit::formula {
namespace {

// Enough for the largest tree one formula makes (about one node a character),
// so that parsing formula after formula takes nothing from the heap; a
// thread keeps at most this many freed nodes.
constexpr std::size_t kKeptNodes = 10000;

struct FreeNode {
    FreeNode* next;
};

class NodePool {
public:
    ~NodePool() {
        while (head_) ::operator delete(pop());
    }
    void* take() { return head_ ? pop() : ::operator new(sizeof(Node)); }
    void give(void* p) {
        if (kept_ >= kKeptNodes) return ::operator delete(p);
        head_ = ::new (p) FreeNode{head_};
        ++kept_;
    }

private:
    void* pop() {
        FreeNode* n = head_;
        head_ = n->next;
        --kept_;
        return n;
    }
    FreeNode* head_ = nullptr;
    std::size_t kept_ = 0;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_NODES_UNPOOLED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KIT_NODES_UNPOOLED)
// Under AddressSanitizer every node is the heap's, so that a use after free is caught.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

NodePool& pool() {
    thread_local NodePool nodes;
    return nodes;
}

}  // namespace

void* Node::operator new(std::size_t size) {
    if (!kPooled || size != sizeof(Node)) return ::operator new(size);
    return pool().take();
}

void Node::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size != sizeof(Node)) return ::operator delete(p);
    pool().give(p);
}

}  // namespace kit::formula
