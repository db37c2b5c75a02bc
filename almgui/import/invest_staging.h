#pragma once
// The investment staging files: what a broker's or custodian's import leaves
// for the Part 1A to 1D screens to merge by identifier.
//
// Part1AInvest.dat .. Part1DInvest.dat: one CR LF line per holding, in the
// order of the CSV: the identifier (padded to at least 9 characters with
// leading zeros) in 12 characters, a blank, the description in 25 characters,
// a blank, then each value in its print form followed by one more blank
// (" 250  ", " 1234.568  ").
//   1A, 1C  par and book value ($000s), maturity month, day and two-digit
//           year, coupon %, yield %
//   1B      the same, then CPR % (-1: the format has none), average life,
//           payment window start and end (month, two-digit year each),
//           origination month and two-digit year
//   1D      the 1B values up to the payment window, then the initial or next
//           reset month and two-digit year and a spare value
#include <string>
#include <vector>

#include "almgui/import/import_formats.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

using rt::Single;

enum class InvestPart { Part1A, Part1B, Part1C, Part1D };

inline constexpr int staged_id_length = 12;
inline constexpr int staged_description_length = 25;

struct MonthYear {
    Integer month = 0;
    Integer year = 0;  // two digits
    bool operator==(const MonthYear&) const = default;
};

struct StagedInvestment {
    std::string id;           // padded as pad_security_id gives it; the file keeps 12 characters
    std::string description;  // the file keeps 25 characters
    Single par = 0;           // thousands of dollars
    Single book = 0;          // thousands of dollars
    Integer maturity_month = 0;
    Integer maturity_day = 0;
    Integer maturity_year = 0;  // two digits
    Single coupon = 0;
    Single yield = 0;
    // 1B and 1D.
    Single cpr = 0;  // -1: not carried by the format
    Single average_life = 0;
    MonthYear window_start;
    MonthYear window_end;
    // 1B: the origination; 1D: the initial or next reset.
    MonthYear dated;
    // 1D only.
    Single spare = 0;

    bool operator==(const StagedInvestment&) const = default;
};

// The staging file name of a Part ("Part1BInvest.dat").
const char* invest_staging_name(InvestPart part);
// How many values follow the two texts in a record of the Part (7, 15, 16).
int invest_value_count(InvestPart part);

// One record line of the Part's staging file, without its line end.
std::string staged_investment_line(const StagedInvestment& holding, InvestPart part);

// Reads the Part's staging file where the data location says; the screens'
// "Update with Imported Data" calls this. A missing file reads as no records;
// a line that is not a record of the Part gives an error naming the file and
// the line. Identifiers and descriptions come back without trailing blanks.
rt::Result<std::vector<StagedInvestment>> read_invest_staging(InvestPart part);
// The same over bytes already read; `name` names the file in messages.
rt::Result<std::vector<StagedInvestment>> parse_invest_staging(const std::string& bytes, InvestPart part,
                                                               const std::string& name);

}  // namespace tessaly::alm::import
