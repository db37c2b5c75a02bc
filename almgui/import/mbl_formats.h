#pragma once
// The seven business-loan CSV formats as data: which column holds what, how
// each column converts, how a row is told fixed from variable, how its method
// and terms come about and how its repricing interval is coded. One parser
// (parse_mbl_lines) reads every format through its row here; a lender that
// moves a column changes its row, not the parser.
//
// Column numbers count from 1; 0 means the format has no such column.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "almgui/import/import_formats.h"
#include "almgui/import/mbl_staging.h"

namespace tessaly::alm::import {

enum class DateKind {
    SlashFull,   // m/d/y with a four-digit year (turning at 60)
    SlashShort,  // m/d/y, month and two-digit year only
    Dash,        // m-d-y with a four-digit year
    DayMonYear,  // dd-MON-yy with a four-digit year
};

// How the format reads money and percentages: an amount drops "$" and "%"
// first; a plain number is the leading number, so "$5" reads as 0.
enum class NumberRule { Amount, PlainNumber };

// What a payment-type word or loan-type code makes of a row.
enum class LoanAction {
    Derive,                // derive_amortized_terms decides balloon or amortizing
    LineOfCredit,          // method 3, terms from origination to maturity
    InterestOnlyToEndDate, // interest-only until a date column, then amortizing
    Unrecognised,          // method -1, terms from origination to maturity
};

struct TypeWord {
    std::string_view text = {};  // upper case
    LoanAction action;
};

enum class RateTypeRule {
    FixedWhenText,     // fixed when the column equals fixed_text, else variable
    FixedOrVariable,   // fixed on fixed_text, variable on variable_text, else the row is skipped
    FixedWhenZero,     // fixed when the column, as a whole number, is 0
};

struct RateType {
    int column = 0;
    RateTypeRule rule = RateTypeRule::FixedWhenText;
    std::string_view fixed_text = {};
    std::string_view variable_text = {};
    bool upper_case = true;  // compared after upper-casing; otherwise exactly
};

// A repricing code and its months; from_column takes the months from the
// interval's months_column instead.
struct IntervalCode {
    std::string_view text = {};
    Integer months = 0;
    bool from_column = false;
};

enum class IntervalRule {
    Months,             // the column, a whole number of months
    MonthsAtLeastOne,   // the same, below 1 taken as 1
    Codes,              // looked up in codes; other_months when not there
};

struct RepricingInterval {
    IntervalRule rule = IntervalRule::Months;
    int column = 0;
    std::span<const IntervalCode> codes = {};
    Integer other_months = 0;
    int months_column = 0;  // for a code with from_column; below 1 taken as 1
};

// A payment frequency code and the factor that makes its payment monthly.
struct PaymentFrequency {
    std::string_view code = {};
    Single multiply = 1;
    Single divide = 1;
};

struct MblFormat {
    Integer code = 0;
    int leading_lines = 1;  // title and header lines skipped before the loans
    int columns = 0;        // fields taken off each row; later ones are ignored
    NumberRule numbers = NumberRule::Amount;
    // A row whose column is empty ends the reading; 0 reads to the end.
    int stop_column = 0;

    int id_column = 0;

    // Payment-type word or loan-type code (upper-cased); 0 = none, every row
    // takes other_type.
    int type_column = 0;
    std::span<const TypeWord> type_words = {};
    LoanAction other_type = LoanAction::Derive;
    // A whole number above 0 here makes the row a line of credit whatever
    // else it says.
    int line_of_credit_flag_column = 0;

    int balance_column = 0;             // staged, in dollars
    int amortized_balance_column = 0;   // amortized instead of the staged one; 0 = the same
    int added_balance_column = 0;       // added to the amortized balance
    int payment_column = 0;
    int payment_percent_column = 0;     // the part of the payment that applies, percent
    int payment_frequency_column = 0;   // the payment is per period of this code
    std::span<const PaymentFrequency> frequencies = {};
    int rate_column = 0;

    int origination_column = 0;
    DateKind origination_kind = DateKind::SlashFull;
    int maturity_column = 0;
    DateKind maturity_kind = DateKind::SlashFull;
    // An amortized row whose date here has a month takes it as its
    // origination (same date kind as the origination).
    int replacement_origination_column = 0;
    // Months: the original term of a line of credit and, for a derived row,
    // the balloon term in place of a maturity date.
    int term_months_column = 0;
    // InterestOnlyToEndDate: the date the interest-only period ends (date
    // kind of the origination) and the amortization term in months.
    int interest_only_end_column = 0;
    int amortization_term_column = 0;

    RateType rate_type = {};

    int repricing_date_column = 0;
    DateKind repricing_kind = DateKind::SlashShort;
    // A repricing date without a day stages the origination month and year.
    bool repricing_defaults_to_origination = false;
    RepricingInterval interval = {};
    // The annual cap: 9, or this column when it is above 0.
    int annual_cap_column = 0;
    // The maximum lifetime rate: this column, 18 when it is 0; with an
    // increase column, the column plus the increase when the increase is
    // above 0, otherwise 18.
    int lifetime_column = 0;
    int lifetime_increase_column = 0;
    int floor_column = 0;
};

inline constexpr Single default_annual_cap = 9;
inline constexpr Single default_lifetime_max = 18;

// The seven formats by code: 11 Business Lending Solutions, 12 Cooperative
// Business Services, 13 MI Business Connection, 14 Generic, 15 Centennial
// Lending, 16 Member Business Financial Services, 17 Commercial Alliance.
std::span<const MblFormat> mbl_formats();
// The row of a code; nullptr when it is no business-loan format.
const MblFormat* mbl_format(Integer code);

// The one parser: the CSV file's lines (leading lines included) into the
// record lines of Part1GMBLS.dat and Part1HMBLS.dat, in CSV order, terms
// counted to `statement`. A row that cannot be read ends the parse naming its
// line, the column and what it held; nothing is staged then.
ParseOutcome parse_mbl_lines(const MblFormat& format, CsvLines& lines, StatementDate statement,
                             const RecordSink& sink = {});
ParseOutcome parse_mbl_lines(const MblFormat& format, const std::vector<std::string>& lines,
                             StatementDate statement);

// The parsers of the import table: parse_mbl_lines over the format of their
// code, counted to the open scenario's statement_month and statement_year.
ParseOutcome parse_mbls_bls(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_mbls_cbs(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_mbls_mbc(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_mbls_generic(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_mbls_centennial(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_mbls_mbfs(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_mbls_commercial_alliance(CsvLines& lines, const RecordSink& sink);

}  // namespace tessaly::alm::import
