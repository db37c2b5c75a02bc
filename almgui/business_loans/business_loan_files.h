#pragma once
// The data files of the business-loan screens as records: frmbls.dat (1E,
// fixed-rate portfolios), vrmbls.dat (1F, variable-rate portfolios),
// ifrmbls.dat (1G, individual fixed-rate loans), ivrmbls.dat (1H, individual
// variable-rate loans).
//
// Every file: a validity line (1 = the grid was saved whole in its sheet file
// because of errors, and no records follow), a row-count line, then one
// record per grid row: the loan type (1E, 1F) or loan identification (1G, 1H)
// in 24 characters and a blank, then the values in the runtime's print form,
// separated by blanks, in the order of the structs below. Terms are years and
// months; dates are month and two-digit year.
#include <string>
#include <vector>

#include "almgui/holdings/holdings_file.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

using rt::Integer;
using rt::Single;

struct LoanTerm {
    Integer years = 0, months = 0;
    Integer total_months() const { return years * 12 + months; }
};

struct LoanMonth {
    Integer month = 0, year = 0;  // two-digit year
};

// Part 1E.
struct FrmblsRecord {
    std::string loan_type;  // 24 characters, as stored
    Integer line = 0;       // 22-25
    Single balance = 0;
    Integer method = 0;  // 1-6
    Single per_100 = 0;
    LoanTerm original_term, interest_only_term, balloon_term;
    Single average_yield = 0, rsf = 0;
    LoanMonth first_offered;
    Single prepayment = 0, risk_weight = 0;
};

// Part 1F.
struct VrmblsRecord {
    std::string loan_type;  // 24 characters, as stored
    Integer line = 0;       // 37-40, 44
    Single balance = 0;
    Integer method = 0;  // 1-8
    Single per_100 = 0;
    LoanTerm original_term, fixed_rate_term, interest_only_term, balloon_term;
    Single average_yield = 0, rsf = 0;
    LoanMonth first_offered;
    Integer repricing_basis = 0, repricing_month = 0;  // 1, 0 anniversary; 2, month calendar
    LoanTerm repricing_interval;
    Single annual_cap = 0, lifetime_rate = 0, floor = 0, prepayment = 0, risk_weight = 0;
};

// Part 1G.
struct IfrmblsRecord {
    std::string loan_id;  // 24 characters, as stored
    Integer line = 0;     // 22-25
    Single balance = 0;
    Integer method = 0;  // 1-6
    Single per_100 = 0;
    LoanMonth originated;
    LoanTerm original_term, interest_only_term, balloon_term;
    Single loan_rate = 0, rsf = 0, prepayment = 0, risk_weight = 0;
};

// Part 1H.
struct IvrmblsRecord {
    std::string loan_id;  // 24 characters, as stored
    Integer line = 0;     // 37-40, 44
    Single balance = 0;
    Integer method = 0;  // 1-8
    Single per_100 = 0;
    LoanMonth originated;
    LoanTerm original_term, fixed_rate_term, interest_only_term, balloon_term;
    Single loan_rate = 0, rsf = 0;
    LoanMonth first_repricing;
    LoanTerm repricing_interval;
    Single annual_cap = 0, lifetime_rate = 0, floor = 0, prepayment = 0, risk_weight = 0;
};

template <class Record>
struct BusinessLoanFile {
    Integer validity = 0;
    Integer row_count = 0;
    std::vector<Record> records;  // empty when validity is 1
};

// The record layouts, read and written through holdings_file.h: the one
// description of each file that its screen's columns, its writer, its print
// copy, its rebuild and the run's check all follow. Balances, yields,
// factors and rates are the grid cells' value texts ("0.5"); a reader takes
// ".5" as well.
const HoldingsLayout& frmbls_layout();
// Its repricing basis is written "1 00 " (anniversary) or "2 " and the
// month in print form; the interval's months have no blank after them.
const HoldingsLayout& vrmbls_layout();
const HoldingsLayout& ivrmbls_layout();

// The origination month and year follow the $-per-100 figure.
const HoldingsLayout& ifrmbls_layout();

// A record of the layout as the struct: a value text counts as the number
// it reads as.
FrmblsRecord frmbls_record(const HoldingsRecord& record);
VrmblsRecord vrmbls_record(const HoldingsRecord& record);
IvrmblsRecord ivrmbls_record(const HoldingsRecord& record);
IfrmblsRecord ifrmbls_record(const HoldingsRecord& record);

// The most rows a Part 1G or 1H file holds.
inline constexpr int individual_loan_rows = 5000;

// Each reads a whole file from an open reader. Throws rt::RuntimeError: 62
// when the file ends before its row count is read, 13 for a negative row
// count (for 1E, 1F and 1G one above the screen's 1000 or 5000 rows too), 6
// when a number does not fit its field.
BusinessLoanFile<FrmblsRecord> read_frmbls(rt::TextReader& in);
BusinessLoanFile<VrmblsRecord> read_vrmbls(rt::TextReader& in);
BusinessLoanFile<IfrmblsRecord> read_ifrmbls(rt::TextReader& in);
BusinessLoanFile<IvrmblsRecord> read_ivrmbls(rt::TextReader& in);

}  // namespace tessaly::alm
