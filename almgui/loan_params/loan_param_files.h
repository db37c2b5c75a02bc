#pragma once
// The loan-parameter files as records: frate.dat (Part 6, fixed-rate loan
// lines 2-25) and vrate.dat (Part 7, variable-rate loan lines 27-44). No
// header; one record per statement line, one text line each, its values
// formatted one after another as the file's record description says.
//
// Both files hold the same kind of record; each file holds its own fields
// of it, in its own order (frate.dat has no fixed-rate or repricing terms).
#include <array>
#include <string>

#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

using rt::Integer;
using rt::Single;

struct LoanParams {
    Integer method = 0;  // method of repayment, item of its list
    Single per_100 = 0;
    Integer term_years = 0, term_months = 0;  // original term
    Integer prepayment_selector = 0;           // 1 = rate, 2 = prepayment mode
    Single prepayment_value = 0;
    Integer offered_month = 0, offered_year = 0;  // date first offered, two-digit year
    Integer fixed_years = 0, fixed_months = 0;    // fixed-rate term (vrate.dat)
    Integer balloon_years = 0, balloon_months = 0;
    Integer interest_only_years = 0, interest_only_months = 0;
    // vrate.dat: "A" anniversary repricing (the month beside it is not
    // used), "C" calendar repricing from the month.
    std::string repricing_letter = "A";
    Integer repricing_month = 0;
    Integer repricing_years = 0, repricing_months = 0;
    Integer seasonality_mode = 0;
    Integer rate_sensitive = 0;      // 1: method "Rate Sensitive"
    Integer non_rate_sensitive = 0;  // 1: method "Non-Rate Sensitive"
    Integer non_maturing = 0;
    Single risk_weight = 0;
};
using FrateRecord = LoanParams;
using VrateRecord = LoanParams;

// Record r (1-based) is statement line r + 1 of frate.dat, r + 26 of vrate.dat.
inline constexpr int frate_record_count = 24;
inline constexpr int vrate_record_count = 18;
using FrateFile = std::array<FrateRecord, frate_record_count + 1>;  // records 1..24
using VrateFile = std::array<VrateRecord, vrate_record_count + 1>;  // records 1..18

// Read a whole file from an open reader: one line per record, exactly its
// fields, and nothing after the last. Throws rt::RuntimeError naming the
// file and line: 62 when it ends early, 13 for a field or line that is not
// the layout (letters in a number, a short or long line), 6 when a number
// does not fit its field.
FrateFile read_frate(rt::TextReader& in);
VrateFile read_vrate(rt::TextReader& in);

// Write records 1..count as the file's lines (CR LF each). The caller closes
// the writer, which replaces the file whole.
void write_frate(rt::TextWriter& out, const FrateFile& file);
void write_vrate(rt::TextWriter& out, const VrateFile& file);

// prepay.dat (Part 8) and season.dat (Part 9): 24 lines, one per mode, of
// the twelve monthly values each followed by four blanks. The reader takes
// 288 numbers one after another whatever the lines (blanks, a comma or line
// ends separate them, as the file's description allows); a field that is
// not a number, a value beyond a Single, fewer than 288 numbers or anything
// after them is refused, naming the file and line (rt::RuntimeError 13, 6, 62).
inline constexpr int mode_count = 24;
inline constexpr int mode_months = 12;
using ModeValues = std::array<std::array<Single, mode_months>, mode_count + 1>;  // modes 1..24
ModeValues read_mode_file(rt::TextReader& in);
// A value as it goes back when it is kept as read (a fixed mode): its
// "##0.0" text when that reads back as the value, else in full (in as many
// digits as read it back as the same value).
std::string mode_value_text(Single value);
// Every value by mode_value_text: a file read by read_mode_file is written
// back so that reading it again gives the same values.
void write_mode_file(rt::TextWriter& out, const ModeValues& values);

}  // namespace tessaly::alm
