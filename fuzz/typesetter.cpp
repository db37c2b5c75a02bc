// A report markup file printed by the built-in typesetter on the recording
// printer, with page numbers and shading on.
#include "common/typesetter.h"
#include "fuzz/typesetter_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tessaly::fuzz::typeset_input<tessaly::common::Typesetter>(data, size);
}
