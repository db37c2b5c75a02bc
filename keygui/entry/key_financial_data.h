#pragma once
// The Part 1 financial data apart from its window: the 36 grid rows (what
// each holds, its label and its limits), keyfinc.dat and its print copy
// keyfinc.tmp, the totals and the balance of total assets against total
// liabilities and net worth that Save and the analysis run both check.
//
// Values are kept as the screen keeps them, single-precision numbers, and
// written as whole plain digits (never in exponent form), so a figure the
// analyst typed comes back as typed.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keygui/core/key_file_reader.h"
#include "keygui/core/program_state.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

inline constexpr int key_financial_rows = 36;     // grid rows below the header row
inline constexpr int key_financial_columns = 16;  // quarter columns
inline constexpr int keyfinc_line_count = 32;     // the file's lines: every row but the titles
inline constexpr const char* keyfinc_file_name = "keyfinc.dat";
inline constexpr const char* keyfinc_print_file_name = "keyfinc.tmp";

enum class KeyFinancialRowKind {
    Title,     // a section title, nothing to enter
    Input,     // a figure the analyst types (or a transfer takes over)
    Computed,  // line 2c, net loans
    Total,     // lines 6, 14, 18 and 22
};

struct KeyFinancialRow {
    int grid_row;  // 1..36
    int line;      // 1..30; 0 for a title
    // The label cell's text after the line number ("  Cash" shows as
    // "1  Cash"); for a title row the whole label.
    const char* label;
    KeyFinancialRowKind kind;
    Single least;  // of an input row; the greatest is key_financial_greatest
};

inline constexpr Single key_financial_greatest = 9999999.0F;

// The grid's rows, grid_row 1..36 at index 0..35.
const std::array<KeyFinancialRow, key_financial_rows>& key_financial_row_table();
const KeyFinancialRow& key_financial_row(int grid_row);
// The label cell's text: the line number, then the label ("2a Loans").
std::string key_financial_label(const KeyFinancialRow& row);

// Grid rows by what they hold.
namespace kf_row {
inline constexpr int cash = 2;
inline constexpr int loans = 3;
inline constexpr int allowance = 4;
inline constexpr int net_loans = 5;
inline constexpr int investments = 6;
inline constexpr int property = 7;
inline constexpr int other_assets = 8;
inline constexpr int total_assets = 9;
inline constexpr int share_drafts = 11;
inline constexpr int net_worth = 17;
inline constexpr int total_liabilities = 18;
inline constexpr int interest_income = 20;
inline constexpr int gross_income = 23;
inline constexpr int net_income = 27;
inline constexpr int chargeoffs = 34;
inline constexpr int salaries = 36;
}  // namespace kf_row

// The values of the grid: value(row, column) for grid rows 1..36 and
// columns 1..16 (a title row holds zeros).
class KeyFinancialData {
public:
    Single& value(int grid_row, int column) { return values_.at(index(grid_row, column)); }
    Single value(int grid_row, int column) const { return values_.at(index(grid_row, column)); }

private:
    static size_t index(int grid_row, int column);
    std::array<Single, key_financial_rows * key_financial_columns> values_{};
};

// The grid rows the file holds, in file order (every row that is no title).
const std::vector<int>& keyfinc_rows();

// keyfinc.dat: sixteen numbers per file line, in file order; line breaks
// carry no meaning. Totals are taken as stored, not recomputed. Throws
// rt::RuntimeError 62 when the file is short, 13 for an entry that is not a
// number (never read as 0), 6 for one beyond the single-precision range.
KeyFinancialData read_keyfinc(KeyFileReader& in);
// Opens `file_name` through the data location and reads it.
KeyFinancialData read_keyfinc_file(const std::string& file_name);

// A value as the file and the messages show it: plain whole digits, a minus
// sign when negative, never an exponent ("1000", "-5", "70000000").
std::string key_whole_text(double value);
// The value taken as a whole number (rounded, half to even), as the balance
// checks compare it.
std::int64_t key_whole(Single value);

// The 32 lines: each value, blanks to the next print zone and one blank
// (values from columns 1, 16, 30, ...), CR LF after the sixteenth.
void write_keyfinc(rt::TextWriter& out, const KeyFinancialData& data);
// The print copy: each value and blanks to the next print zone only (values
// from columns 1, 15, 29, ...).
void write_keyfinc_print(rt::TextWriter& out, const KeyFinancialData& data);

// Rows 5, 9, 18, 23 and 27 of every column, each written before the next is
// computed, every sum rounded to single precision as it goes.
void compute_key_financial_totals(KeyFinancialData& data);

// A column whose total assets and total liabilities and net worth, as whole
// numbers, differ.
struct KeyFinancialImbalance {
    int column;  // 1..16
    std::int64_t assets;
    std::int64_t liabilities;
};
// Every unbalanced column, in column order; no tolerance.
std::vector<KeyFinancialImbalance> key_financial_imbalances(const KeyFinancialData& data);

// Save's question for one unbalanced column, named by its header text.
std::string keyfinc_save_question(const std::string& column_header, const KeyFinancialImbalance& imbalance);
// The analysis run's message for one unbalanced column.
std::string key_data_error_message(const KeyFinancialImbalance& imbalance);

// save_keyfinc over the data: recomputes the totals, asks (OK / Cancel) once
// per unbalanced column, naming it by header_of(column), and writes
// `file_name` through the data location. A Cancel sets status to -1 and
// writes nothing; status is never reset. A file error is thrown (the file
// then keeps its old bytes).
void save_key_financial_data(KeyFinancialData& data, const std::function<std::string(int)>& header_of,
                             const std::string& file_name, Integer& status);
// write_keyfinc_print_file over the data: no recompute, no check.
void write_key_financial_print_file(const KeyFinancialData& data, const std::string& file_name);

// ---- Transfer Income and Transfer Loan/Sal -----------------------------------
inline constexpr const char* income_dates_message =
    "The YTD Income date must match the quarter-end date of the Key Ratios Financial Data\n"
    "before the YTD Income Data can be transferred to the Key Ratios Financial Data Screen.";
inline constexpr const char* income_overwrite_question =
    "Data already exists in the Income Data Section.\n"
    "To continue transferring Income Data from the YTD Income Data screen select YES.\n\n"
    "To cancel the transfer, select NO.";
inline constexpr const char* loansal_dates_message =
    "The YTD Loan Chargeoffs, Recoveries, Salaries & Benefits date in the 1st column "
    "must match the quarter-end date of the Key Ratios Financial Data "
    "screen before the Loan Chargeoffs, Recoveries, Salaries & Benefits "
    "data can be transferred to the Key Ratios Financial Data screen.";
inline constexpr const char* loansal_overwrite_question =
    "Loan Charges/Recoveries & Sal/Ben data already exist on Lines 28, 29, 30. \n"
    "To continue the transfer of data from YTD Loan Chargeoffs/Recoveries & Salaries/Bens screen select YES. \n\n"
    "To cancel the transfer, select NO.";

// The rows each transfer writes: the income lines 15-22 (totals included)
// and the lines 28-30.
inline constexpr int income_first_row = 20, income_last_row = 27;
inline constexpr int loansal_first_row = 34, loansal_last_row = 36;
// Whether any of the rows the transfer writes holds a figure other than 0,
// in any of the sixteen columns it writes.
bool rows_hold_data(const KeyFinancialData& data, int first_row, int last_row);
// Part 2's ytdinc.dat: its first 128 numbers (the year-to-date rows) passed
// over, the next 128 into rows 20-27. Part 3's loansal.dat: 48 passed over,
// the next 48 into rows 34-36. The totals are not recomputed. Throws as
// read_keyfinc does; `data` is changed only when the whole file was read.
void take_ytd_income(KeyFinancialData& data, KeyFileReader& ytdinc);
void take_loansal(KeyFinancialData& data, KeyFileReader& loansal);

// Whether the staged or saved data balance: one message (with a beep) per
// unbalanced column, in column order; false when any was shown.
bool report_key_financial_imbalances(const KeyFinancialData& data);

}  // namespace tessaly::key
