#pragma once
// The loan-parameter files as records: frate.dat (Part 6, fixed-rate loan
// lines 2-25) and vrate.dat (Part 7, variable-rate loan lines 27-44). No
// header; one record per statement line, its values in the runtime's print
// form separated by blanks, in the order of the structs below.
#include <array>
#include <string>

#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

using rt::Integer;
using rt::Single;

struct LoanParamsCommon {
    Integer method = 0;  // method of repayment, item of its list
    Single per_100 = 0;
    Integer term_years = 0, term_months = 0;
    Integer prepayment_selector = 0;  // 1 = rate, 2 = prepayment mode
    Single prepayment_value = 0;
    Integer offered_month = 0, offered_year = 0;  // date first offered, two-digit year
    Integer rate_sensitive = 0;      // 1: method "Rate Sensitive"
    Integer non_rate_sensitive = 0;  // 1: method "Non-Rate Sensitive"
    Integer non_maturing = 0;
    Single risk_weight = 0;
};

struct FrateRecord : LoanParamsCommon {
    Integer balloon_years = 0, balloon_months = 0;
    Integer interest_only_years = 0, interest_only_months = 0;
};

struct VrateRecord : LoanParamsCommon {
    std::array<Integer, 6> first_numbers{};
    std::string letter;  // one letter
    std::array<Integer, 4> later_numbers{};
};

// Record r (1-based) is statement line r + 1 of frate.dat, r + 26 of vrate.dat.
inline constexpr int frate_record_count = 24;
inline constexpr int vrate_record_count = 18;
using FrateFile = std::array<FrateRecord, frate_record_count + 1>;  // records 1..24
using VrateFile = std::array<VrateRecord, vrate_record_count + 1>;  // records 1..18

// Read a whole file from an open reader. Throws rt::RuntimeError: 62 when it
// ends early, 6 when a number does not fit its field.
FrateFile read_frate(rt::TextReader& in);
VrateFile read_vrate(rt::TextReader& in);

}  // namespace tessaly::alm
