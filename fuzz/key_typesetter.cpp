// A report markup file printed by Ostrina's typesetter on the recording
// printer, with page numbers asked for and shading on.
#include "fuzz/typesetter_run.h"
#include "keygui/output/key_typesetter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tessaly::fuzz::typeset_input<tessaly::key::KeyTypesetter>(data, size);
}
