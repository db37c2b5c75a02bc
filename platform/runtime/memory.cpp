#include "platform/runtime/memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace tessaly::rt {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

}  // namespace

void prefer_large_pages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    if (!data || bytes < kLargePage || start > UINTPTR_MAX - bytes) return;
    const std::uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = (start + bytes) & ~(kLargePage - 1);
    // A refusal (no large pages here) leaves the buffer in small pages, as it was.
    if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* allocate_large(std::size_t bytes) {
    if (bytes < kLargePage) return ::operator new(bytes);
    if (bytes > SIZE_MAX - kLargePage) throw std::bad_alloc();
    // Whole large pages from the first byte: the records written first are
    // on one too.
    const std::size_t whole = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    void* data = ::operator new(whole, std::align_val_t{kLargePage});
    prefer_large_pages(data, whole);
    return data;
}

// The unsized forms: clang declares the sized ones only with
// -fsized-deallocation, and the size adds nothing the allocator needs.
void deallocate_large(void* data, std::size_t bytes) noexcept {
    if (bytes < kLargePage) return ::operator delete(data);
    ::operator delete(data, std::align_val_t{kLargePage});
}

}  // namespace tessaly::rt
