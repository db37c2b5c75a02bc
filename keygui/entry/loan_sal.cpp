/*
 * Keeps a sixteen-quarter grid of year-to-date charge-offs, recoveries and salaries, with
 * twelve-month rows derived from them below. The state of a charge-off or recovery quarter lives
 * in its cell: a static cell is "N/A", a number cell holds an amount, and load, typing, Move,
 * Zero-Out and the writer test or switch that cell type. An edit reaches update_loansal() through
 * the frame's recompute() hook, while the load shows the twelve-month figures as the file holds
 * them. Save and the print copy share save_loansal().
 */
#include "keygui/entry/loan_sal.h"

#include <algorithm>

#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/entry/key_print_data.h"
#include "platform/runtime/errors.h"

namespace tessaly::key {

namespace loansal_ {

using K = KeyRowKind;
constexpr int white = grid::kWhite;
constexpr int grey = grid::kLightGrey;
constexpr const char* greatest = "999999999";

KeyRow title(const char* label, int color) { return key_title_row(label, color); }
KeyRow headers(int color) { return key_headers_row(color); }
KeyRow amount(K kind, const char* label) { return key_amount_row(kind, label, "0", greatest); }

bool is_na_row(int row) { return row == 3 || row == 4; }

}  // namespace loansal_

const KeyGridSpec& loan_sal_spec() {
    using namespace loansal_;
    static const KeyGridSpec spec = [] {
        KeyGridSpec s;
        s.window = KeyWindow::LoanSal;
        s.caption = "PART 3 YTD LOAN CHARGE OFFS, RECOVERIES & SALARIES & BENS";
        s.data_file = "loansal.dat";
        s.date_file = "lnsldate.dat";
        s.closing_question = "      Loan Charge/Recov & Sal/Ben Data?";
        // A row's place in this list is its grid row, and the code uses those numbers directly: 3
        // to 5 are entered, 10 to 12 derived, each seven rows below its source. Inserting or
        // moving a row means changing is_na_row(), the row arrays in the header, update_loansal(),
        // key_down_target() and the loop below as well.
        s.rows = {
            title("Input Year-to-Date Info.", white),
            headers(white),
            title(" ", white),
            amount(K::Input, "Loan Chargeoffs (000s)"),
            amount(K::Input, "Loan Recoveries (000s)"),
            amount(K::Input, "Salaries & Benefits (000s)"),
            title(" ", white),
            title("Last 12 Months Data", grey),
            headers(grey),
            title(" ", grey),
            amount(K::Locked, "Loan Chargeoffs (000s)"),
            amount(K::Locked, "Loan Recoveries (000s)"),
            amount(K::Locked, "Salaries & Benefits (000s)"),
        };
        // "N/A" is written as -1 and is the only negative figure of these
        // rows: any other would be written back as -1.
        for (int r = 3; r <= 4; ++r) s.rows[static_cast<size_t>(r)].file_least = "-1";
        s.first_row = 3;
        // Click and leave cell clear the highlight from the title row 0 on.
        s.click_sweep_from = 0;
        return s;
    }();
    return spec;
}

LoanSalScreen::LoanSalScreen() : KeyGrid(loan_sal_spec()) {
    set_date_ = &add_button("Command3", "Set &Qtr End Date");
    // The dialog is modeless: the derivation runs at once, with the date the
    // file holds before the dialog is used.
    set_date_->on_click = [this] {
        common::show_window("LoanSalDate", app_title);
        if (is_open()) update_loansal();
    };
}

// Sets type, alignment, lock and colour afresh, because the cell may have been a dark-grey "N/A"
// until now.
void LoanSalScreen::make_number(int col, int row, Single v, const char* most) {
    grid().update(col, row, [&](grid::Cell& c) {
        c.make_float(0, "0", most);
        c.h_align = grid::HAlign::Right;
        c.lock = false;
        c.back_color = grid::kWhite;
        c.set_value(key_value_text(v));
    });
}

// The cell stays unlocked because key_press() passes over locked cells, and a digit typed here has
// to be able to turn it back into a number. Dark grey keeps it out of the highlight, which colours
// white cells.
void LoanSalScreen::make_na(int col, int row) {
    grid().update(col, row, [&](grid::Cell& c) {
        c.make_static();
        c.set_text(loansal_na_text);
        c.h_align = grid::HAlign::Center;
        c.lock = false;
        c.back_color = grid::kDarkGrey;
    });
}

void LoanSalScreen::fill_row(int row, KeyFileReader& in) {
    if (!loansal_::is_na_row(row)) return KeyGrid::fill_row(row, in);
    for (int col = 1; col <= key_quarter_count; ++col) {
        const Single v = key_grid_file_value(loan_sal_spec(), row, in);
        if (v < 0)
            make_na(col, row);
        else
            make_number(col, row, v, loansal_::greatest);
    }
}

// Worked example for a March date, where column 1 is quarter 1: row 3 with 30 in column 1, 100 in
// column 2 (the December before) and 25 in column 5 gives 30 + 100 - 25 = 105 in row 10. An "N/A"
// anywhere in columns 1 to 5 makes it 0 instead.
void LoanSalScreen::update_loansal() {
    const Integer month = date_file_month();
    // A charge-off or recovery window holds data when no quarter in it is
    // "N/A" (a 0 counts); a salary window when no quarter in it is 0.
    for (int r : {10, 11})
        derive_twelve_months(r, r - 7, month, [this, r](int t) { return !is_na(t, r - 7); }, true);
    derive_twelve_months(12, 5, month, [this](int t) { return amount(t, 5) != 0; }, true);
}

// Writes rows 3, 4, 5, 10, 11 and 12 in that order, one line of sixteen figures each. The -1
// written for "N/A" is what fill_row() turns back into an "N/A" cell.
void LoanSalScreen::save_loansal(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (int r : loansal_na_rows) {
        for (int t = 1; t <= key_quarter_count; ++t) {
            if (is_na(t, r))
                out.print("-1        ");
            else
                out.print(key_value_text(grid().number(t, r))).zone().print(" ");
        }
        out.print(" ").end_line();
    }
    for (int r : loansal_amount_rows) {
        if (is_na(1, r)) continue;
        for (int t = 1; t <= key_quarter_count; ++t) out.print(key_value_text(grid().number(t, r))).zone().print(" ");
        out.end_line();
    }
    out.close();
}

void LoanSalScreen::write(const std::string& file_name, Integer&) { save_loansal(file_name); }

void LoanSalScreen::key_press(int& key_ascii) {
    if (!common::is_grid_plain_key(key_ascii)) return;
    grid::Sheet& g = grid();
    const int col = g.active_col(), row = g.active_row();
    if (!loansal_::is_na_row(row) || g.locked(col, row) || !is_na(col, row)) return;
    // A sign, a point or a letter leaves the cell "N/A"; a digit is needed to open a number.
    if (key_ascii < '0' || key_ascii > '9') return;
    // The character is left to the grid: it starts the new number's entry.
    if (g.open_number_entry_on_key(key_ascii, 0, "0", loansal_typed_greatest)) {
        g.update(col, row, [](grid::Cell& c) {
            c.back_color = grid::kWhite;
            c.h_align = grid::HAlign::Right;
        });
    }
}

// Down and Enter run through rows 3 to 5 and then on to the top of the next column: row 5 of
// column 2 leads to row 3 of column 3, and row 5 of column 16 back to row 3 of column 1. Up stops
// at row 3 and comes from the derived rows straight to row 5.
bool LoanSalScreen::key_down_target(int key, int r, int c, int& to_row, int& to_col) {
    to_col = c;
    switch (key) {
        case forms::keys::Down:
        case forms::keys::Return:
            if (r >= 5) {
                to_row = 3;
                to_col = c >= key_quarter_count ? 1 : c + 1;
            } else {
                to_row = r < 3 ? 3 : r + 1;
            }
            return true;
        case forms::keys::Up: to_row = r <= 3 ? 3 : r > 5 ? 5 : r - 1; return true;
        case forms::keys::Home:
            to_row = 3;
            to_col = 1;
            return true;
        case forms::keys::End:
            to_row = 12;
            to_col = key_quarter_count;
            return true;
        default: to_row = r; return false;
    }
}

// Works from column 16 down to 2, so each column is read before it is overwritten; the old figure
// of column 16 drops out. Column 1 becomes a number cell with 0, which update_loansal() counts as
// data for these rows, unlike "N/A".
void LoanSalScreen::move_row(int row) {
    if (!loansal_::is_na_row(row)) {
        if (!is_na(1, row)) KeyGrid::move_row(row);
        return;
    }
    // The "N/A" marks move with the data.
    for (int d = key_quarter_count; d >= 2; --d) {
        if (is_na(d - 1, row))
            make_na(d, row);
        else
            make_number(d, row, amount(d - 1, row), loansal_::greatest);
    }
    make_number(1, row, 0, loansal_::greatest);
}

// Zeroing a charge-off or recovery row means "N/A" in all sixteen quarters, not 0, so the writer
// gives -1 for each of them.
void LoanSalScreen::zero_row(int row) {
    if (!loansal_::is_na_row(row)) {
        if (!is_na(1, row)) KeyGrid::zero_row(row);
        return;
    }
    for (int t = 1; t <= key_quarter_count; ++t) make_na(t, row);
}

KeyScreenModule loan_sal_module() {
    KeyScreenModule m = LoanSalHolder::module();
    // The print copy has the data file's layout: the screen's own writer.
    m.print_data = [] {
        static const common::InputReportRow row{"LoanSal", nullptr, {"lnsldate.dat"},
                                                "loansal.tmp", {}, "Jostab", "Jostab"};
        run_key_print_row(row, [](const std::string& file_name, Integer&) {
            if (LoanSalScreen* s = LoanSalHolder::open_screen()) s->save_loansal(file_name);
        });
    };
    return m;
}

}  // namespace tessaly::key
