// The readers of the holdings files on any content: the first byte chooses
// the file (Parts 1A, 1B, 1C, 1D and 2, and the print copy of Part 1B), the
// rest is the file. A file they cannot take is an error with a number, never
// a crash.
#include <string>

#include "almgui/bonds/frbonds_file.h"
#include "almgui/bonds/vrbonds_file.h"
#include "almgui/holdings/holdings_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;

namespace {

// The most rows a screen takes; a head beyond it is refused.
constexpr int kMaxRows = 1000;

void read(std::uint8_t which, rt::TextReader& in) {
    switch (which % 6) {
        case 0: alm::read_frbonds(in); break;
        case 1: alm::read_holdings_file(in, alm::frmbs_layout(), kMaxRows); break;
        case 2: alm::read_vrbonds(in); break;
        case 3: alm::read_holdings_file(in, alm::vrmbs_layout(), kMaxRows); break;
        case 4: alm::read_holdings_file(in, alm::borrow_layout(), kMaxRows); break;
        default: alm::read_holdings_file(in, alm::frmbs_print_layout(), kMaxRows); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    rt::TextReader in = rt::TextReader::from_bytes(std::string(fuzz::bytes_of(data + 1, size - 1)), "holdings.dat");
    try {
        read(data[0], in);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
