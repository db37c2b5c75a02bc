// The conversions of the scenario-data upgrade on any old file: the first
// byte chooses the conversion, the rest is the file it converts. A file they
// cannot convert is an error with a number, never a crash.
#include <string>

#include "almgui/backup/upgrade_conversions.h"
#include "fuzz/fuzz_support.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;

namespace {

void split_into_one(rt::TextReader& in, alm::UpgradeWriter& out) {
    alm::UpgradeWriter index;
    alm::split_shock_index(in, out, index);
}

const alm::Conversion conversions[] = {
    alm::reset_prepay_speeds_930,  alm::reset_prepay_speeds_1012,  alm::reset_prepay_speeds_1014,
    alm::reset_prepay_speeds_1016, alm::add_shock_lines_932,       alm::insert_shock_line_936,
    split_into_one,                alm::add_index_rate_names,      alm::add_offer_rate_field,
    alm::widen_feeexp2_rows,       alm::extend_decay_quarters,     alm::add_convexity_switches,
    alm::duplicate_certwith_rates, alm::add_stress_other_rows,     alm::set_total_liabilities_title,
    alm::set_share_drafts_title,   alm::widen_part1g_staging,      alm::widen_part1h_staging,
    alm::add_income_grf_title,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const alm::Conversion convert = conversions[data[0] % (sizeof conversions / sizeof conversions[0])];
    rt::TextReader in = rt::TextReader::from_bytes(std::string(fuzz::bytes_of(data + 1, size - 1)), "fuzz.dat");
    alm::UpgradeWriter out;
    try {
        convert(in, out);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
