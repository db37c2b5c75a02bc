#pragma once
// Hints to the system about how the program uses its memory. A hint never
// changes what a buffer holds or how long it lives.
#include <cstddef>

namespace tessaly::rt {

// Asks for the part of [data, data + bytes) that spans whole large pages to be
// backed by large pages. A buffer that is written once from its start to its
// end (the text of a long document as it is read) otherwise takes a fault for
// each small page it grows into, and on a virtual machine each of those costs
// more than writing the page itself. Smaller buffers, and systems without
// large pages, are left as they are.
void prefer_large_pages(const void* data, std::size_t bytes);

}  // namespace tessaly::rt
