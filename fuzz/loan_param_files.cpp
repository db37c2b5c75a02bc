// The readers of the loan-behaviour files (Parts 6-9: frate.dat, vrate.dat,
// prepay.dat, season.dat) on any content: the first byte chooses the file,
// the rest is the file. What a reader takes, its writer writes back so that
// reading and writing it again gives the same bytes; a file it cannot take is
// an error with a number, never a crash.
#include <string>

#include "almgui/loan_params/loan_param_files.h"
#include "fuzz/fuzz_support.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;

namespace {

std::string written(int which, const std::string& bytes) {
    static const char* const names[] = {"frate.dat", "vrate.dat", "prepay.dat", "season.dat"};
    rt::TextReader in = rt::TextReader::from_bytes(bytes, names[which]);
    const std::string path = fuzz::scratch_folder() + "/" + names[which];
    rt::TextWriter out(path, rt::OpenMode::Output, rt::Durability::Staged);
    switch (which) {
        case 0: alm::write_frate(out, alm::read_frate(in)); break;
        case 1: alm::write_vrate(out, alm::read_vrate(in)); break;
        default: alm::write_mode_file(out, alm::read_mode_file(in)); break;
    }
    out.close();
    return rt::read_whole_file(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int which = data[0] % 4;
    std::string first;
    try {
        first = written(which, std::string(fuzz::bytes_of(data + 1, size - 1)));
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    std::string second;
    try {
        second = written(which, first);
    } catch (const rt::RuntimeError& e) {
        fuzz::fail((std::string("the written file does not read back: ") + e.what()).c_str(), first, {});
    }
    if (first != second) fuzz::fail("a loan-parameter file written twice", first, second);
    return 0;
}
