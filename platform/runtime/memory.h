#pragma once
// Hints to the system about how the program uses its memory. A hint never
// changes what a buffer holds or how long it lives.
#include <cstddef>
#include <new>

namespace tessaly::rt {

// Asks for the part of [data, data + bytes) that spans whole large pages to be
// backed by large pages. A buffer that is written once from its start to its
// end (the text of a long document as it is read) otherwise takes a fault for
// each small page it grows into, and on a virtual machine each of those costs
// more than writing the page itself. Smaller buffers, and systems without
// large pages, are left as they are.
void prefer_large_pages(const void* data, std::size_t bytes);

// Storage for a large table of records filled from its start: from 2 MiB up
// it is laid on whole large pages from its first byte, below that it is
// ordinary storage.
void* allocate_large(std::size_t bytes);
void deallocate_large(void* data, std::size_t bytes) noexcept;

// The allocator of such a table (a std::vector of plain records).
template <class T>
struct LargePageAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocate_large(n * sizeof(T)));
    }
    void deallocate(T* data, std::size_t n) noexcept { deallocate_large(data, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace tessaly::rt
