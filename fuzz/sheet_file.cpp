// The grid's sheet-file (.ss2) loader on any bytes, and its round trip: a
// file it takes saves to bytes that load back and save to the same bytes.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/forms/form.h"
#include "platform/grid/sheet.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static forms::Form* form = [] {
        auto* f = new forms::Form("Screen", forms::FormKind::Dialog);
        f->load();
        return f;
    }();
    static grid::Sheet& first = form->add<grid::Sheet>("grid1");
    static grid::Sheet& second = form->add<grid::Sheet>("grid2");
    if (!first.from_ss2(std::string(fuzz::bytes_of(data, size)))) return 0;
    const std::string once = first.to_ss2();
    if (!second.from_ss2(once)) fuzz::fail("a saved sheet does not load", once, "");
    const std::string twice = second.to_ss2();
    if (once != twice) fuzz::fail("ss2 round trip", once, twice);
    return 0;
}
