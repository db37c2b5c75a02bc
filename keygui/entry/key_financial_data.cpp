/*
 * Defines the rows of the financial data grid and the calculations, checks and file formats that
 * work on a KeyFinancialData. The row table is the common base: it decides which rows are read and
 * written, and in what order. Totals are stored beside the inputs, not derived on access, so
 * compute_key_financial_totals() must run before the imbalance check means anything. Saving does
 * this itself, then asks about discrepancies, and only then opens the file. The transfer functions
 * replace just a block of rows and keep the rest.
 */
#include "keygui/entry/key_financial_data.h"

#include <cmath>
#include <stdexcept>

#include "common/data_files.h"
#include "keygui/entry/key_grid.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::key {

namespace {
using KfKind = KeyFinancialRowKind;
// Lower limit of the rows that may go negative; the other rows have 0.
constexpr Single kf_open_least = -9999999.0F;

const std::array<KeyFinancialRow, key_financial_rows> kf_rows{{
    {1, 0, "\n            <<ASSETS>>", KfKind::Title, 0},
    {2, 1, "  Cash", KfKind::Input, kf_open_least},
    {3, 2, "a Loans", KfKind::Input, 0},
    {4, 2, "b   Less Allowance for Loan Loss", KfKind::Input, 0},
    {5, 2, "c   Net Loans", KfKind::Computed, 0},
    {6, 3, "  Investments", KfKind::Input, 0},
    {7, 4, "  Prop & Equip (Net)", KfKind::Input, 0},
    {8, 5, "  Other Assets", KfKind::Input, kf_open_least},
    {9, 6, "     TOTAL ASSETS", KfKind::Total, 0},
    {10, 0, "\n           <<LIABILITIES & NET WORTH>>", KfKind::Title, 0},
    {11, 7, "  Share Drafts", KfKind::Input, 0},
    {12, 8, "  Share Accounts", KfKind::Input, 0},
    {13, 9, "  Money Market Accounts", KfKind::Input, 0},
    {14, 10, " Certificates", KfKind::Input, 0},
    {15, 11, " Borrowed Funds", KfKind::Input, 0},
    {16, 12, " Other Liabilities", KfKind::Input, kf_open_least},
    {17, 13, " Net Worth", KfKind::Input, kf_open_least},
    {18, 14, "    TOTAL LIAB & NET WORTH", KfKind::Total, 0},
    {19, 0, "\nB.   INCOME DATA $000s         \n      (Last 12 Months)", KfKind::Title, 0},
    {20, 15, " Interest Income", KfKind::Input, 0},
    {21, 16, " Fee Income", KfKind::Input, 0},
    {22, 17, " Other Income", KfKind::Input, kf_open_least},
    {23, 18, "    Gross Income", KfKind::Total, 0},
    {24, 19, " Div & Interest Expense", KfKind::Input, 0},
    {25, 20, " Operating Expense", KfKind::Input, 0},
    {26, 21, " Loan Loss Provision", KfKind::Input, kf_open_least},
    {27, 22, "    Net Income", KfKind::Total, 0},
    {28, 0, "\nC.   OTHER HISTORICAL DATA", KfKind::Title, 0},
    {29, 23, " Delinquent Loans (> 2 mo)  ($000s)", KfKind::Input, 0},
    {30, 24, " HELOC Loans ($000s)", KfKind::Input, 0},
    {31, 25, " HELOC Commitments  ($000s)", KfKind::Input, 0},
    {32, 26, " Full-Time Equiv Emp(FTEs)", KfKind::Input, 0},
    {33, 27, " Members (Not Rounded)", KfKind::Input, 0},
    {34, 28, " Loan Chargeoffs Last 12 Mo ($000s)", KfKind::Input, 0},
    {35, 29, " Loan Recoveries Last 12 Mo ($000s)", KfKind::Input, 0},
    {36, 30, " Salaries & Bens Last 12 Mo ($000s)", KfKind::Input, 0},
}};

// One figure of keyfinc.dat, ytdinc.dat or loansal.dat: whole, as their
// writers write them, within the Single range (Part 1's own bounds are no
// limit for the file, see file_values_within_bounds).
Single kf_read_number(KeyFileReader& in) { return in.cell(key_file_least, key_file_greatest, 0); }

// Passes over the file's leading rows, then reads the wanted ones. With 3 rows to pass and 16
// columns, 48 figures are read and dropped, though each must still be a valid number. The new rows
// go into a copy, so an error thrown halfway leaves `data` as it was.
void kf_take_rows(KeyFinancialData& data, KeyFileReader& in, int passed_rows, int first_row, int last_row) {
    for (int i = 0; i < passed_rows * key_financial_columns; ++i) kf_read_number(in);
    KeyFinancialData read = data;
    for (int r = first_row; r <= last_row; ++r)
        for (int c = 1; c <= key_financial_columns; ++c) read.value(r, c) = kf_read_number(in);
    data = read;
}

// Rows and columns both count from 1, so the grid's header row and label column, numbered 0, are
// refused too.
void kf_require_cell(int grid_row, int column) {
    if (grid_row < 1 || grid_row > key_financial_rows || column < 1 || column > key_financial_columns)
        throw std::out_of_range("no Part 1 cell at row " + std::to_string(grid_row) + ", column " +
                                std::to_string(column));
}

// Adds from the first row to the last, both included, rounding to Single at each step. Above
// 16777216 a Single cannot hold every whole number, so a different order of addition could give a
// slightly different total.
Single kf_sum(const KeyFinancialData& d, int column, int first_row, int last_row) {
    Single total = 0;
    for (int r = first_row; r <= last_row; ++r) total = rt::sng_add(total, d.value(r, column));
    return total;
}

// One file line: `after` follows the padding of every value.
void kf_write_lines(rt::TextWriter& out, const KeyFinancialData& data, const char* after) {
    // Reading and writing both walk keyfinc_rows(), which keeps the order of the file's figures
    // the same in the two directions.
    for (int row : keyfinc_rows()) {
        for (int c = 1; c <= key_financial_columns; ++c) out.print(key_whole_text(data.value(row, c))).zone().print(after);
        out.end_line();
    }
}
}  // namespace

const std::array<KeyFinancialRow, key_financial_rows>& key_financial_row_table() { return kf_rows; }

const KeyFinancialRow& key_financial_row(int grid_row) {
    // Column 1 merely satisfies the check; the row is what is being tested.
    kf_require_cell(grid_row, 1);
    return kf_rows[static_cast<size_t>(grid_row - 1)];
}

std::string key_financial_label(const KeyFinancialRow& row) {
    if (row.kind == KfKind::Title) return row.label;
    return std::to_string(row.line) + row.label;
}

// Cells are stored row after row. With 16 columns, row 2, column 3 is at 16 + 2 = 18. Title rows
// have places too, though the file leaves them out.
size_t KeyFinancialData::index(int grid_row, int column) {
    kf_require_cell(grid_row, column);
    return static_cast<size_t>((grid_row - 1) * key_financial_columns + (column - 1));
}

// Lists every row that carries figures, computed ones included, in grid order. Of the 36 rows the
// four titles drop out, which leaves 32. Adding or moving a row in the table therefore changes the
// layout of keyfinc.dat.
const std::vector<int>& keyfinc_rows() {
    static const std::vector<int> rows = [] {
        std::vector<int> out;
        for (const auto& r : kf_rows)
            if (r.kind != KfKind::Title) out.push_back(r.grid_row);
        return out;
    }();
    return rows;
}

// Totals are taken from the file as they stand and are not recomputed here.
KeyFinancialData read_keyfinc(KeyFileReader& in) {
    KeyFinancialData data;
    for (int row : keyfinc_rows()) {
        for (int c = 1; c <= key_financial_columns; ++c) data.value(row, c) = kf_read_number(in);
    }
    in.expect_end();
    return data;
}

KeyFinancialData read_keyfinc_file(const std::string& file_name) {
    KeyFileReader in = KeyFileReader::open_data_file(file_name);
    return read_keyfinc(in);
}

std::string key_whole_text(double value) {
    // Rounded half to even first: a cell of this screen shows no decimals.
    return key_value_text(std::isfinite(value) ? std::nearbyint(value) : 0);
}

std::int64_t key_whole(Single value) {
    // Beyond nine digits no figure of this screen is meant; the clamp keeps
    // the conversion defined for any value a file can hold.
    const double v = std::nearbyint(static_cast<double>(value));
    // The largest 64-bit integer is about 9.223e18, and converting a larger double is undefined,
    // so the limit lies just below it.
    if (v >= 9.2e18) return INT64_C(9200000000000000000);
    if (v <= -9.2e18) return -INT64_C(9200000000000000000);
    return static_cast<std::int64_t>(v);
}

void write_keyfinc(rt::TextWriter& out, const KeyFinancialData& data) { kf_write_lines(out, data, " "); }

void write_keyfinc_print(rt::TextWriter& out, const KeyFinancialData& data) { kf_write_lines(out, data, ""); }

// Works column by column in an order that matters: net loans come before total assets, and gross
// income before net income, because each second figure uses the first. With cash 100, loans 500,
// allowance 20, investments 200, property 50 and other assets 30, net loans are 480 and total
// assets 860.
void compute_key_financial_totals(KeyFinancialData& d) {
    using namespace kf_row;
    for (int c = 1; c <= key_financial_columns; ++c) {
        d.value(net_loans, c) = rt::sng_sub(d.value(loans, c), d.value(allowance, c));
        // Assets are added one by one and not by a run over the rows, since loans and allowance
        // are already contained in net loans and would be counted twice.
        Single assets = rt::sng_add(d.value(cash, c), d.value(net_loans, c));
        assets = rt::sng_add(assets, d.value(investments, c));
        assets = rt::sng_add(assets, d.value(property, c));
        d.value(total_assets, c) = rt::sng_add(assets, d.value(other_assets, c));
        d.value(total_liabilities, c) = kf_sum(d, c, share_drafts, net_worth);
        d.value(gross_income, c) = kf_sum(d, c, interest_income, gross_income - 1);
        Single net = d.value(gross_income, c);
        // The rows between the two totals are expenses: a gross income of 90 with expenses of 30,
        // 40 and 5 leaves 15.
        for (int r = gross_income + 1; r < net_income; ++r) net = rt::sng_sub(net, d.value(r, c));
        d.value(net_income, c) = net;
    }
}

// Compares the stored totals as whole numbers, so 1000.4 against 999.6 counts as balanced because
// both round to 1000. The result is in column order and is empty when all columns agree.
std::vector<KeyFinancialImbalance> key_financial_imbalances(const KeyFinancialData& data) {
    std::vector<KeyFinancialImbalance> out;
    for (int c = 1; c <= key_financial_columns; ++c) {
        const std::int64_t assets = key_whole(data.value(kf_row::total_assets, c));
        const std::int64_t liabilities = key_whole(data.value(kf_row::total_liabilities, c));
        if (assets != liabilities) out.push_back({c, assets, liabilities});
    }
    return out;
}

// The discrepancy is assets minus liabilities, so 900 against 1000 is shown as $-100.
std::string keyfinc_save_question(const std::string& column_header, const KeyFinancialImbalance& i) {
    return "    Key Ratios Financial Data  - " + column_header + "\n\n" +
           "Line   6, TOTAL ASSETS             = $" + std::to_string(i.assets) + "\r" +
           "Line 14, TOTAL LIAB & NET WORTH = $" + std::to_string(i.liabilities) + "\n" +
           "                    The Discrepancy      = $" + std::to_string(i.assets - i.liabilities) + "\n\n" +
           "         Do you want to save the file as is?";
}

std::string key_data_error_message(const KeyFinancialImbalance& i) {
    return std::string("               - DATA ERROR -") + "\n\n" + " Key Ratios Financial Data  - Column " +
           std::to_string(i.column) + "\n\n" + "Line   6, TOTAL ASSETS    = " + std::to_string(i.assets) + "\n" +
           "Line 14, TOTAL LIABILITY = " + std::to_string(i.liabilities) + "\n" +
           "              The Discrepancy  = " + std::to_string(i.assets - i.liabilities) + "\n\n" +
           "Analysis Aborted";
}

// Updates the totals in the caller's `data`, then asks once for each unbalanced column, from left
// to right. The first answer other than OK sets `status` to -1 and returns before the file is
// opened, so the existing file stays untouched. `header_of` is called only for columns that need a
// question.
void save_key_financial_data(KeyFinancialData& data, const std::function<std::string(int)>& header_of,
                             const std::string& file_name, Integer& status) {
    compute_key_financial_totals(data);
    for (const KeyFinancialImbalance& i : key_financial_imbalances(data)) {
        const dialogs::Answer a = dialogs::msgbox(keyfinc_save_question(header_of(i.column), i),
                                                  dialogs::Buttons::OKCancel, dialogs::Icon::None, app_title);
        if (a != dialogs::Answer::OK) {
            status = -1;
            return;
        }
    }
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_keyfinc(out, data);
    out.close();
}

void write_key_financial_print_file(const KeyFinancialData& data, const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_keyfinc_print(out, data);
    out.close();
}

// Tells whether a transfer would overwrite something. Both end rows are included, and a negative
// figure counts as data just like a positive one.
bool rows_hold_data(const KeyFinancialData& data, int first_row, int last_row) {
    for (int r = first_row; r <= last_row; ++r)
        for (int c = 1; c <= key_financial_columns; ++c)
            if (data.value(r, c) != 0) return true;
    return false;
}

// The twelve-month rows come after a first block of equally many rows, so the number of rows to
// pass equals the number taken. take_loansal() relies on the same arrangement.
void take_ytd_income(KeyFinancialData& data, KeyFileReader& ytdinc) {
    kf_take_rows(data, ytdinc, income_last_row - income_first_row + 1, income_first_row, income_last_row);
}

void take_loansal(KeyFinancialData& data, KeyFileReader& loansal) {
    kf_take_rows(data, loansal, loansal_last_row - loansal_first_row + 1, loansal_first_row, loansal_last_row);
}

// Unlike the save, this gives no choice: it beeps and shows a message for each unbalanced column
// and goes on to the next. It returns true only when there were none, and stopping the analysis is
// up to the caller. The totals must already be up to date.
bool report_key_financial_imbalances(const KeyFinancialData& data) {
    const std::vector<KeyFinancialImbalance> imbalances = key_financial_imbalances(data);
    for (const KeyFinancialImbalance& i : imbalances) {
        forms::beep();
        dialogs::msgbox(key_data_error_message(i), dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    }
    return imbalances.empty();
}

}  // namespace tessaly::key
