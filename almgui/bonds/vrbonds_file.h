#pragma once
// vrbonds.dat, the Part 1C data file, as records: what the screen loads from
// (and the statement rebuild reads).
//
// Layout (CR LF lines, numbers in the runtime's print form):
//   line 1  validity: 0 = records follow, 1 = the grid lives in vrbonds.ss2
//   line 2  the row count
//   then per row one record line: flag (1 character), a blank, ID (12), a
//   blank, issuer (25), a blank, then value by value: statement line, par,
//   book, investment type, maturity month, day and two-digit year, coupon,
//   book yield, interest-paid item, rate sensitivity factor, repricing item,
//   LIBOR-type item, flip month, day and two-digit year, LIBOR range min and
//   max, coupon margin, effective margin, out-of-range coupon and yield,
//   callable (1 Y, 2 N, 0 none), type of call, first call month, day and
//   two-digit year, risk weight. A record of type 4, 5 or 7 is followed by
//   its cap count and one line per cap (month, day, two-digit year, coupon
//   cap, yield cap).
#include <string>
#include <vector>

#include "almgui/bonds/vr_bond_tables.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

struct Part1cRecord {
    std::string flag;    // one character
    std::string id;      // twelve characters, as stored
    std::string issuer;  // twenty-five characters, as stored
    Integer line = 0;    // statement line 59..63
    Single par = 0;
    Single book = 0;
    Integer type = 0;  // item of bond_tables().investment_type_list
    Integer maturity_month = 0, maturity_day = 0, maturity_year = 0;
    double coupon = 0;
    double yield = 0;
    Integer interest_paid = 0;
    Single rsf = 0;
    Integer repricing = 0;
    Integer libor_type = 0;
    Integer flip_month = 0, flip_day = 0, flip_year = 0;
    double range_min = 0, range_max = 0;
    double coupon_margin = 0, effective_margin = 0;
    double out_of_range_coupon = 0, out_of_range_yield = 0;
    Integer callable = 0;  // 1 = "Y", 2 = "N", 0 = none
    Integer call_type = 0;
    Integer call_month = 0, call_day = 0, call_year = 0;
    Single risk_weight = 0;
    CapSchedule caps;  // only for types 4, 5 and 7

    bool has_cap_lines() const { return type_has_caps(type); }
};

struct Part1cFile {
    Integer validity = 0;
    Integer row_count = 0;
    std::vector<Part1cRecord> records;  // empty when validity is not 0
};

// Reads the whole file from an open reader. Throws rt::RuntimeError: 62 when
// the file ends early, 13 when the row count lies outside 0..1000 or a cap
// count outside 0..40, 6 when a number does not fit its field.
Part1cFile read_vrbonds(rt::TextReader& in);

}  // namespace tessaly::alm
