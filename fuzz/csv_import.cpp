// The CSV import parsers on any file content: the first byte chooses one of
// the sixteen formats, the rest is the file, read a piece at a time as the
// import reads its copy. A parse that succeeds must give staging files that
// the screens' staging reader takes back whole, record for record.
#include <string>

#include "almgui/import/csv_source.h"
#include "almgui/import/import_formats.h"
#include "almgui/import/invest_formats.h"
#include "almgui/import/invest_staging.h"
#include "almgui/import/mbl_formats.h"
#include "almgui/import/mbl_staging.h"
#include "fuzz/fuzz_support.h"
#include "platform/runtime/errors.h"

using namespace tessaly;
using namespace tessaly::alm::import;

namespace {

std::string file_of(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r + "\r\n";
    return bytes;
}

void same_count(std::size_t staged, std::size_t read, const std::string& bytes) {
    if (staged != read) fuzz::fail("the staging reader took another number of records", bytes, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& formats = import_formats();
    const ImportFormat& format = formats[data[0] % formats.size()];
    fuzz::put_file("import.csv", fuzz::bytes_of(data + 1, size - 1));
    CsvFileLines lines(fuzz::scratch_folder() + "/import.csv");
    if (format.kind == ImportKind::Investments) {
        const ParseOutcome out = stage_invest_lines(*invest_format(format.code), lines);
        if (out.failed()) return 0;
        for (InvestPart part : {InvestPart::Part1A, InvestPart::Part1B, InvestPart::Part1C, InvestPart::Part1D}) {
            const auto& records = out.records[static_cast<std::size_t>(part)];
            const std::string bytes = file_of(records);
            auto read = parse_invest_staging(bytes, part, invest_staging_name(part));
            if (!read.ok()) fuzz::fail(read.error().message.c_str(), bytes, "");
            same_count(records.size(), read.value().size(), bytes);
        }
    } else {
        const ParseOutcome out = parse_mbl_lines(*mbl_format(format.code), lines, StatementDate{12, 2010});
        if (out.failed()) return 0;
        for (StagingPart part : {StagingPart::Part1G, StagingPart::Part1H}) {
            const auto& records = out.records[part == StagingPart::Part1G ? 0 : 1];
            const std::string bytes = file_of(records);
            auto read = parse_mbl_staging(bytes, part, part == StagingPart::Part1G ? "Part1GMBLS.dat" : "Part1HMBLS.dat");
            if (!read.ok()) fuzz::fail(read.error().message.c_str(), bytes, "");
            same_count(records.size(), read.value().size(), bytes);
        }
    }
    return 0;
}
