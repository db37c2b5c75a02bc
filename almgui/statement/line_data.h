#pragma once
// Readers of the small scenario files many screens and checks share (line
// data, loan-line switches, statement date, index and offer rates, titles) and
// the writer of the line data fmvinc.dat.
//
// Every reader fills its variables only after the whole file was read, so a
// missing (53), short (62) or damaged (13, 6) file leaves them as they were and
// throws rt::RuntimeError for the caller to report.
#include <array>
#include <string>

#include "almgui/core/program_state.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// ---- fmvinc.dat: 88 records, one per rate-bearing statement line -----------
// Statement line of record 1..88; 0 outside that range.
int fmvinc_line_of_record(int record);
// Record of a statement line; 0 for a line without one (totals, other assets,
// other liabilities, net worth, the balancing line).
int fmvinc_record_of_line(int line);

// One record of fmvinc.dat, its fields in file order.
struct FmvincRecord {
    Single yield, offer_rate;
    Integer rate_mode;
    Single market_rate, pct_of_par;
    Integer has_floor;
    Single floor, rsf_rising, rsf_falling;
    Integer lag_years, lag_months;
};
using FmvincRecords = std::array<FmvincRecord, 89>;  // records 1..88
// The records of any fmvinc.dat (errors as read_fmvinc), and their print form.
FmvincRecords read_fmvinc_records(rt::TextReader& in);
// How the records are printed: every value in the runtime's number print
// form (the shared writers), or as the line-data screen writes them, each
// rate in 0.00 form starting a print zone, the rate mode and the floor flag
// as digits, "100 " for the % of par of a market rate only (mode 1) and
// "0 0 " for no floor. Every reader takes both alike.
enum class FmvincForm { Numbers, Screen };
void print_fmvinc_records(rt::TextWriter& out, const FmvincRecords& records, FmvincForm form = FmvincForm::Numbers);

// Fills the eleven part5c_* arrays for records 1..88 (placed by data_location).
void read_fmvinc();
// Writes the eleven arrays back, 88 records of eleven print-form fields.
void write_fmvinc();
// The same 88 records into an open writer (a save that writes several files).
void write_fmvinc(rt::TextWriter& out);

// ---- Other shared files ------------------------------------------------------
// fmvinvln.dat of the Distressed Investments switches: 19 records of two
// whole numbers for lines 48-57, 59-67; a line whose second number is 1 is
// distressed (its market rate and its % of par both count). A scenario
// without the file has no distressed line; a damaged one throws.
using DistressedLines = std::array<bool, 121>;  // by statement line
DistressedLines read_distressed_lines();
// shock.dat (prime rate) and index.dat (nine rates): sets index_rate_zero for
// rates not above 0 and clears index_rate_referenced.
void read_zero_rate_flags();
// mbllines.dat: line_switch from the all-editable state.
void read_mbls_switches();
// The loan lines of mbllines.dat in its order, and line_switch set from
// records of it (the portfolio, individual-loan and by-hand numbers of each
// line) as read_mbls_switches sets it.
inline constexpr std::array<int, 9> mbl_switch_lines = {22, 23, 24, 25, 37, 38, 39, 40, 44};
void set_mbls_switches(const std::array<std::array<Integer, 3>, 9>& records);
// True when the current scenario's folder holds a file matching the name
// (wildcards act as wildcards); false when the folder is missing.
bool scenario_file_exists(const std::string& name);
// almdates.dat: statement_month, _day, _year_2digit, _year and _date_key.
void read_alm_dates();
// index.dat lines 1 and 2: other_index_name_1 and _2.
void read_other_index_names();
// offer.dat: offer_switch[1..6] (a value of 1 sets a flag) and any_offer_switch.
void read_offer_switches();
// The investment lines of fmvinvln.dat, in file order.
extern const std::array<int, 19> distressed_file_lines;
// financex.ttl of the current scenario (whatever data_location says):
// finance_line_label, finance_title (24 characters) and finance_short_title (16).
void read_finance_titles();
// The records of a financex.ttl, lines 1 to 120 at 1 to 120, read as
// read_finance_titles reads them (a file short of its records throws).
struct FinanceTitles {
    std::array<std::string, 121> labels, titles, short_titles;
};
FinanceTitles read_finance_titles_file(rt::TextReader& in);
// borrtit.dat of the current scenario: borrowed_funds_title.
void read_borr_fund_title();

}  // namespace tessaly::alm
