// The readers of the business-loan files (Parts 1E-1H) on any content: the
// first byte chooses the file, the rest is the file. What a reader takes, its
// writer writes back so that reading and writing it again gives the same
// bytes; a file it cannot take is an error with a number, never a crash.
#include <string>

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/holdings/holdings_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;

namespace {

struct LoanFile {
    const char* name;
    const alm::HoldingsLayout& (*layout)();
    int max_rows;
    void (*read)(rt::TextReader&);
};

const LoanFile loan_files[] = {
    {"frmbls.dat", alm::frmbls_layout, 1000, [](rt::TextReader& in) { alm::read_frmbls(in); }},
    {"vrmbls.dat", alm::vrmbls_layout, 1000, [](rt::TextReader& in) { alm::read_vrmbls(in); }},
    {"ifrmbls.dat", alm::ifrmbls_layout, alm::individual_loan_rows, [](rt::TextReader& in) { alm::read_ifrmbls(in); }},
    {"ivrmbls.dat", alm::ivrmbls_layout, alm::individual_loan_rows, [](rt::TextReader& in) { alm::read_ivrmbls(in); }},
};

// The file as the writers put it: the head, then each record of the layout.
std::string written(const LoanFile& f, const std::string& bytes) {
    rt::TextReader in = rt::TextReader::from_bytes(bytes, f.name);
    const alm::HoldingsFile file = alm::read_holdings_file(in, f.layout(), f.max_rows);
    const std::string path = fuzz::scratch_folder() + "/" + f.name;
    rt::TextWriter out(path, rt::OpenMode::Output, rt::Durability::Staged);
    alm::write_holdings_head(out, file.head.validity != 0, file.head.row_count);
    for (const alm::HoldingsRecord& r : file.records) alm::write_holdings_record(out, f.layout(), r);
    out.close();
    return rt::read_whole_file(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const LoanFile& f = loan_files[data[0] % 4];
    const std::string bytes(fuzz::bytes_of(data + 1, size - 1));
    std::string first;
    try {
        // The screens' record reading, with its conversions, first: what it
        // refuses needs no round trip.
        rt::TextReader in = rt::TextReader::from_bytes(bytes, f.name);
        f.read(in);
        first = written(f, bytes);
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    std::string second;
    try {
        second = written(f, first);
    } catch (const rt::RuntimeError& e) {
        fuzz::fail((std::string("the written file does not read back: ") + e.what()).c_str(), first, {});
    }
    if (first != second) fuzz::fail("a business-loan file written twice", first, second);
    return 0;
}
