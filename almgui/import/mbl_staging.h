#pragma once
// The business-loan staging files: what a lender import leaves for the Part 1G
// (fixed-rate) and Part 1H (variable-rate) screens to merge, and the term
// arithmetic every lender format shares.
//
// Part1GMBLS.dat / Part1HMBLS.dat: one CR LF line per loan, in the order of the
// CSV: the loan identifier cut or padded to 24 characters, then each value as
// one blank and its print form (" 5 ", "-.5 "), then one more blank.
//   fixed-rate   balance ($000s), method, origination month and two-digit year,
//                original term, balloon term, interest-only term (each years
//                and months), loan rate %
//   variable     the same eleven values, then first repricing month and
//                two-digit year, repricing interval (years, months), annual
//                cap %, maximum lifetime rate %, floor %
// The import run writes the files from the record lines a lender parse gives.
//
// The screens open the staging files as Part1GMBLs.dat / Part1HMBLs.dat; names
// are matched without regard to case, so both spellings reach one file.
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

using rt::Integer;
using rt::Long;
using rt::Single;

inline constexpr const char* part1g_staging_name = "Part1GMBLS.dat";
inline constexpr const char* part1h_staging_name = "Part1HMBLS.dat";
inline constexpr int staged_loan_id_length = 24;

// Positions in the Part 1G / 1H method lists that an import stages.
namespace mbl_method {
inline constexpr Integer unrecognised = -1;  // the screens ask for a method
inline constexpr Integer amortizing = 1;      // "Amortizing Term"
inline constexpr Integer balloon = 2;         // "Balloon"
inline constexpr Integer line_of_credit = 3;  // "Line of Credit"
inline constexpr Integer interest_only = 4;   // "Interest Only"
inline constexpr Integer interest_only_balloon_fixed = 5;     // "Int. Only Balloon" (1G)
inline constexpr Integer interest_only_balloon_variable = 7;  // "Hyb Int Only Balloon" (1H)
}  // namespace mbl_method

// A term or interval as the files keep it. Built from a month count T as
// years = T / 12 toward zero, months = the rest, so a negative T gives a
// negative pair.
struct YearsMonths {
    Integer years = 0;
    Integer months = 0;

    static YearsMonths of_months(Integer total);
    Long total_months() const { return Long{years} * 12 + months; }
    bool operator==(const YearsMonths&) const = default;
};

struct StagedLoan {
    std::string id;  // as the CSV gave it (trimmed); the file keeps 24 characters
    Single balance = 0;  // thousands of dollars
    Integer method = 0;
    Integer origination_month = 0;
    Integer origination_year = 0;  // two digits
    YearsMonths original_term;
    YearsMonths balloon_term;
    YearsMonths interest_only_term;
    Single rate = 0;  // percent
    // Variable-rate records only.
    Integer repricing_month = 0;
    Integer repricing_year = 0;  // two digits
    YearsMonths repricing_interval;
    Single annual_cap = 0;
    Single lifetime_max = 0;
    Single floor = 0;

    bool operator==(const StagedLoan&) const = default;
};

enum class StagingPart { Part1G, Part1H };

// ---- Term arithmetic ---------------------------------------------------------

// The statement date the terms are counted to (statement_month and
// statement_year of the open scenario).
struct StatementDate {
    Long month = 0;
    Long year = 0;  // four digits
};

// Months from one month/year to another. Throws rt::RuntimeError 6 when the
// count does not fit 16 bits.
Integer months_between(Long from_month, Long from_year, Long to_month, Long to_year);

// Payments left on a balance B at R % a year paying P a month, counted in
// single precision: while B > 0 and fewer than 720, B -= P - B * R / 1200. A
// payment that never covers the interest runs to 720.
Integer remaining_payments(Single balance, Single payment, Single rate);
// The same count by the walk itself, payment by payment; remaining_payments
// gives its answer without walking wherever that answer is certain.
Integer remaining_payments_walked(Single balance, Single payment, Single rate);
inline constexpr Integer max_remaining_payments = 720;

// Whole years, the sixth odd month rounding up; under a year the odd 0 to 5
// months stay (125 -> 120, 126 -> 132, 11 -> 12, 5 -> 5).
Integer round_original_term(Integer months);

struct AmortizedLoan {
    Single balance = 0;  // dollars
    Single payment = 0;  // a month
    Single rate = 0;     // percent
    Long origination_month = 0;
    Long origination_year = 0;  // four digits
    Long maturity_month = 0;
    Long maturity_year = 0;  // four digits
};

struct DerivedTerms {
    Integer method = 0;            // balloon or amortizing
    Integer original_months = 0;   // rounded: age + remaining payments
    Integer balloon_months = 0;    // origination to maturity
};

// Age + remaining payments, rounded, is the original term; the months from
// origination to maturity are the balloon term; a balloon term shorter than the
// original term makes the loan a balloon. Throws rt::RuntimeError 6 when a
// month count does not fit 16 bits.
DerivedTerms derive_amortized_terms(const AmortizedLoan& loan, StatementDate statement);
// The same with the balloon term given in months instead of a maturity date.
DerivedTerms derive_amortized_terms(const AmortizedLoan& loan, Integer balloon_months,
                                    StatementDate statement);

// ---- Files -----------------------------------------------------------------

// One record line of the staging file of `part`, without its line end.
std::string staged_loan_line(const StagedLoan& loan, StagingPart part);

// Reads the staging file of `part` where the data location says. A missing file
// reads as no records; a line that is not a record of the part gives an error
// naming the file and the line.
rt::Result<std::vector<StagedLoan>> read_mbl_staging(StagingPart part);
// The same over bytes already read; `name` names the file in messages.
rt::Result<std::vector<StagedLoan>> parse_mbl_staging(const std::string& bytes, StagingPart part,
                                                      const std::string& name);

}  // namespace tessaly::alm::import
