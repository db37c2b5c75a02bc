#include "platform/runtime/memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace tessaly::rt {

void prefer_large_pages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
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

}  // namespace tessaly::rt
