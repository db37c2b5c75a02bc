#include "almgui/import/mbl_formats.h"

#include <array>

namespace tessaly::alm::import {
namespace {

using A = LoanAction;

// ---- Payment-type words and loan-type codes ----------------------------------

constexpr TypeWord generic_types[] = {
    {"INTEREST ONLY", A::LineOfCredit},
    {"AMORTIZING", A::Derive},
    {"BALLOON", A::Derive},
};

constexpr TypeWord cbs_types[] = {
    {"AMORTIZED", A::Derive},
    {"INTEREST ONLY", A::InterestOnlyToEndDate},
};

constexpr TypeWord mbc_types[] = {
    {"INTEREST ONLY", A::LineOfCredit},
    {"AMORTIZED", A::Derive},
};

constexpr TypeWord mbfs_lines_of_credit[] = {
    {"LORE", A::LineOfCredit},
    {"LONR", A::LineOfCredit},
    {"LOUN", A::LineOfCredit},
    {"LOBC", A::LineOfCredit},
};

constexpr TypeWord commercial_alliance_lines_of_credit[] = {
    {"03", A::LineOfCredit}, {"04", A::LineOfCredit}, {"05", A::LineOfCredit}, {"08", A::LineOfCredit},
    {"09", A::LineOfCredit}, {"10", A::LineOfCredit}, {"13", A::LineOfCredit}, {"14", A::LineOfCredit},
    {"15", A::LineOfCredit}, {"18", A::LineOfCredit}, {"19", A::LineOfCredit}, {"20", A::LineOfCredit},
};

// ---- Repricing codes ---------------------------------------------------------

// A text outside this table stages an interval of 0, which the Part 1H merge
// marks red for the user to fill, rather than another loan's interval.
constexpr IntervalCode cbs_intervals[] = {
    {"FIXED", 0},      {"MONTHLY", 1},    {"QUARTERLY", 3},  {"SEMI-ANNUALLY", 6}, {"ANNUALLY", 12},
    {"2 YEARS", 24},   {"3 YEARS", 36},   {"4 YEARS", 48},   {"5 YEARS", 60},      {"6 YEARS", 72},
    {"7 YEARS", 84},   {"8 YEARS", 96},   {"9 YEARS", 108},  {"10 YEARS", 120},    {"11 YEARS", 132},
    {"12 YEARS", 144}, {"13 YEARS", 156}, {"14 YEARS", 168}, {"15 YEARS", 180},
};

constexpr IntervalCode mbc_intervals[] = {
    {"NO", 0},   {"0", 1},    {"M", 1},    {"Q", 3},    {"S", 6},    {"Y", 12},
    {"2", 24},   {"3", 36},   {"4", 48},   {"5", 60},   {"6", 72},   {"7", 84},
    {"8", 96},   {"9", 108},  {"10", 120}, {"11", 132}, {"12", 144}, {"13", 156},
    {"14", 168}, {"15", 180},
};

constexpr IntervalCode mbfs_intervals[] = {
    {"D", 1}, {"M", 1}, {"Q", 3}, {"S", 6}, {"Y", 12}, {"O", 0, true},
};

// ---- Payment frequencies -----------------------------------------------------

constexpr PaymentFrequency bls_frequencies[] = {
    {"M", 1, 1},
    {"B", 26, 12},
    {"Q", 1, 3},
    {"A", 1, 12},
};

// ---- The formats -------------------------------------------------------------
// Beside a column, the export's own name for it where its header names it.

const std::array<MblFormat, 7> formats = {{
    // Business Lending Solutions CUSO (ME): 85 columns, no payment type; every
    // row is derived, rows that are neither "FR" nor "VR" are dropped.
    {
        .code = 11,
        .leading_lines = 1,
        .columns = 85,
        .numbers = NumberRule::PlainNumber,
        .stop_column = 0,
        .id_column = 2,  // "LoanID"
        .balance_column = 25,
        .added_balance_column = 26,
        .payment_column = 13,
        .payment_frequency_column = 16,
        .frequencies = bls_frequencies,
        .rate_column = 21,
        .origination_column = 17,
        .maturity_column = 48,
        .rate_type = {22, RateTypeRule::FixedOrVariable, "FR", "VR", false},
        .repricing_date_column = 69,
        .interval = {IntervalRule::Months, 68},
        .annual_cap_column = 83,
        .lifetime_column = 85,
        .lifetime_increase_column = 84,
        .floor_column = 81,
    },
    // Cooperative Business Services CUSO (OH): a title line, then the header.
    {
        .code = 12,
        .leading_lines = 2,
        .columns = 23,
        .stop_column = 5,
        .id_column = 3,  // "Loan Number"
        .type_column = 5,  // "Payment Type"
        .type_words = cbs_types,
        .other_type = A::Unrecognised,
        .balance_column = 6,  // "Principal Balance"
        .payment_column = 16,
        .payment_percent_column = 19,
        .rate_column = 10,
        .origination_column = 8,  // "Date of Loan"
        .maturity_column = 9,
        .interest_only_end_column = 23,
        .amortization_term_column = 14,
        .rate_type = {12, RateTypeRule::FixedWhenText, "FIXED"},
        .repricing_date_column = 11,
        .interval = {IntervalRule::Codes, 12, cbs_intervals, 0},
        .lifetime_column = 20,
        .floor_column = 21,
    },
    // MI Business Connection CUSO.
    {
        .code = 13,
        .leading_lines = 1,
        .columns = 23,
        .stop_column = 12,
        .id_column = 2,  // "Note Number"
        .type_column = 12,
        .type_words = mbc_types,
        .other_type = A::Unrecognised,
        .balance_column = 3,  // "Active Principal Balance"
        .payment_column = 5,  // "Regular Payment P&I Amount"
        .rate_column = 14,
        .origination_column = 6,  // "Original Note Date"
        .maturity_column = 8,
        .replacement_origination_column = 11,
        .rate_type = {17, RateTypeRule::FixedWhenText, "FIXED"},
        .repricing_date_column = 18,
        .interval = {IntervalRule::Codes, 16, mbc_intervals, 1},
        .lifetime_column = 22,
        .floor_column = 23,
    },
    // The program's own Generic CSV File layout.
    {
        .code = 14,
        .leading_lines = 1,
        .columns = 12,
        .stop_column = 2,
        .id_column = 1,  // "LoanID"
        .type_column = 2,  // "Amortizing/Balloon"
        .type_words = generic_types,
        .other_type = A::Unrecognised,
        .balance_column = 3,  // "PrincipalBal"
        .payment_column = 7,  // "PIPmt"
        .rate_column = 6,  // "InterestRate"
        .origination_column = 4,  // "LoanCloseDate"
        .maturity_column = 5,  // "MaturityDate"
        .rate_type = {8, RateTypeRule::FixedWhenText, "F"},  // "Fix/Var"
        .repricing_date_column = 9,  // "Next rate chg date"
        .interval = {IntervalRule::Months, 10},
        .lifetime_column = 11,
        .floor_column = 12,
    },
    // Centennial Lending: three lines before the first loan (the header is the
    // second); the loan term replaces the maturity date.
    {
        .code = 15,
        .leading_lines = 3,
        .columns = 22,
        .stop_column = 2,
        .id_column = 2,  // "Full Account Number"
        .line_of_credit_flag_column = 12,
        .balance_column = 5,  // "Principal Balance (UPB)"
        .payment_column = 10,
        .rate_column = 6,  // "Current Interest Rate"
        .origination_column = 8,
        .term_months_column = 9,
        .rate_type = {15, RateTypeRule::FixedWhenZero},
        .repricing_date_column = 14,
        .interval = {IntervalRule::Months, 15},
        .lifetime_column = 19,
        .floor_column = 18,
    },
    // Member Business Financial Services CUSO (PA): the retained balance is
    // staged, the principal balance amortized.
    {
        .code = 16,
        .leading_lines = 1,
        .columns = 16,
        .stop_column = 3,
        .id_column = 2,  // "LOAN_NBR"
        .type_column = 3,  // "LOANTYPE"
        .type_words = mbfs_lines_of_credit,
        .other_type = A::Derive,
        .balance_column = 5,  // "RET_BAL"
        .amortized_balance_column = 4,  // "PRIN_BAL"
        .payment_column = 16,
        .rate_column = 8,  // "INT_RATE"
        .origination_column = 6,  // "NOTE_DATE"
        .origination_kind = DateKind::DayMonYear,
        .maturity_column = 7,  // "MATUR_DATE"
        .maturity_kind = DateKind::DayMonYear,
        .rate_type = {9, RateTypeRule::FixedWhenText, "F"},  // "FIX_OR_VAR"
        .repricing_date_column = 10,  // "LST_INTDTE"
        .repricing_kind = DateKind::DayMonYear,
        .interval = {IntervalRule::Codes, 11, mbfs_intervals, 1, 12},  // "FREQ_CODE", "GCUSTOM"
        .lifetime_column = 13,
        .floor_column = 14,
    },
    // Commercial Alliance CUSO (MI).
    {
        .code = 17,
        .leading_lines = 1,
        .columns = 13,
        .stop_column = 3,
        .id_column = 1,  // "NOTE NUM"
        .type_column = 3,  // "CLASS"
        .type_words = commercial_alliance_lines_of_credit,
        .other_type = A::Derive,
        .balance_column = 4,  // "PRINCIPAL BALANCE"
        .payment_column = 8,  // " P&I PAYMENT "
        .rate_column = 7,  // "RATE"
        .origination_column = 5,  // "ORIG NOTE DATE"
        .origination_kind = DateKind::Dash,
        .maturity_column = 6,  // "MATURITY DATE"
        .maturity_kind = DateKind::Dash,
        .rate_type = {9, RateTypeRule::FixedWhenText, "00"},  // "LOAN RATE CD"
        .repricing_date_column = 10,
        .repricing_kind = DateKind::Dash,
        .repricing_defaults_to_origination = true,
        .interval = {IntervalRule::MonthsAtLeastOne, 11},
        .lifetime_column = 12,
        .floor_column = 13,
    },
}};

}  // namespace

std::span<const MblFormat> mbl_formats() { return formats; }

const MblFormat* mbl_format(Integer code) {
    for (const auto& f : formats) {
        if (f.code == code) return &f;
    }
    return nullptr;
}

}  // namespace tessaly::alm::import
