#pragma once
// frbonds.dat, the Part 1A data file, as records: the description the screen
// loads from and the statement rebuild reads.
//
// Layout (CR LF lines, numbers in the runtime's print form):
//   line 1  validity: 0 = records follow, 1 = the grid lives in frbonds.ss2
//   line 2  the row count
//   then per row one record line: flag (1 character), a blank, ID (12), a
//   blank, issuer (25), a blank, then value by value: statement line, par,
//   book, maturity month, day and two-digit year, coupon, yield, interest-paid
//   item, rate sensitivity factor, callable (1/0), type of call, first call
//   month, day and two-digit year, risk weight. A callable row with a step
//   call type (6 or more) is followed by its step count and one line per step
//   (month, day, two-digit year, coupon, yield).
#include <string>
#include <vector>

#include "almgui/bonds/bond_tables.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

struct Part1aRecord {
    std::string flag;    // one character
    std::string id;      // twelve characters, as stored
    std::string issuer;  // twenty-five characters, as stored
    Integer line = 0;    // statement line 48..54
    Single par = 0;
    Single book = 0;
    Integer maturity_month = 0, maturity_day = 0, maturity_year = 0;
    Single coupon = 0;
    Single yield = 0;
    Integer interest_paid = 0;  // item of interest_paid_list
    Single rsf = 0;
    Integer callable = 0;   // 1 = "Y", 0 = "N"
    Integer call_type = 0;  // item of bond_tables().call_type_list
    Integer call_month = 0, call_day = 0, call_year = 0;
    Single risk_weight = 0;
    StepSchedule steps;  // only for a callable row with a step call type

    // Whether the file carries a step count and steps after this record.
    bool has_step_lines() const { return callable == 1 && call_type >= 6; }
};

struct Part1aFile {
    Integer validity = 0;
    Integer row_count = 0;
    std::vector<Part1aRecord> records;  // empty when validity is not 0
};

// Reads the whole file from an open reader. Throws rt::RuntimeError: 62 when
// the file ends early, 13 when the row count lies outside 0..1000 or a step
// count outside 0..40 (tables that size could not hold them), 6 when a number
// does not fit its field.
Part1aFile read_frbonds(rt::TextReader& in);

}  // namespace tessaly::alm
