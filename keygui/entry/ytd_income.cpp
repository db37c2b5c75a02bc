/*
 * Lays out the year-to-date income grid, computes its locked rows from the six typed ones and
 * writes the result to file. The row positions in ytd_income_spec() are the row numbers used by
 * the calculation, the key handling and the row tables of the header, so a row cannot be added or
 * moved in one place alone. Gross and net income come first, because the twelve-month rows are
 * then derived from them. Saving and printing share one writer, which keeps both files in the same
 * layout.
 */
#include "keygui/entry/ytd_income.h"

#include <algorithm>

#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/entry/key_print_data.h"
#include "platform/runtime/errors.h"

namespace tessaly::key {

namespace ytd_ {

using K = KeyRowKind;
constexpr int white = grid::kWhite;
constexpr int grey = grid::kLightGrey;

KeyRow title(const char* label, int color) { return key_title_row(label, color); }
KeyRow headers(int color) { return key_headers_row(color); }
// Every amount row shares these limits, given as text: eight digits below zero and nine above.
KeyRow amount(K kind, const char* label) { return key_amount_row(kind, label, "-99999999", "999999999"); }

}  // namespace ytd_

const KeyGridSpec& ytd_income_spec() {
    using namespace ytd_;
    // Built once, on the first call, and kept for the life of the program, so the reference handed
    // to the KeyGrid base stays valid.
    static const KeyGridSpec spec = [] {
        KeyGridSpec s;
        s.window = KeyWindow::YTDIncome;
        s.caption = "PART 2 YTD INCOME DATA ";
        s.data_file = "ytdinc.dat";
        s.date_file = "ytddate.dat";
        s.closing_question = "      YTD Income Data?";
        // Positions count from 0: typed and computed year-to-date rows lie at 3 to 12, their
        // twelve-month partners at 17 to 26. The blank title rows count too, which keeps each pair
        // exactly 14 rows apart.
        s.rows = {
            title("Input Year-to-Date Info.", white),
            headers(white),
            title(" ", white),
            amount(K::Input, "Interest Income"),
            amount(K::Input, "Fee Income"),
            amount(K::Input, "Other Income"),
            title(" ", white),
            amount(K::Locked, "   Gross Income"),
            amount(K::Input, "Div & Interest Expense"),
            amount(K::Input, "Operating Expense"),
            amount(K::Input, "Loan Loss Provision"),
            title(" ", white),
            amount(K::Locked, "   Net Income"),
            title(" ", white),
            title("Last 12 Months Data", grey),
            headers(grey),
            title(" ", grey),
            amount(K::Locked, "Interest Income"),
            amount(K::Locked, "Fee Income"),
            amount(K::Locked, "Other Income"),
            title(" ", grey),
            amount(K::Locked, "   Gross Income"),
            amount(K::Locked, "Div & Interest Expense"),
            amount(K::Locked, "Operating Expense"),
            amount(K::Locked, "Loan Loss Provision"),
            title(" ", grey),
            amount(K::Locked, "   Net Income"),
        };
        s.first_row = 3;
        // Click and leave cell clear the highlight from the title row 0 on.
        s.click_sweep_from = 0;
        return s;
    }();
    return spec;
}

YtdIncomeScreen::YtdIncomeScreen() : KeyGrid(ytd_income_spec()) {
    set_date_ = &add_button("Command3", "Set &Qtr End Date");
    set_date_->on_click = [] { common::show_window("YTDDate", app_title); };
}

void YtdIncomeScreen::update_ytd_income() {
    const Integer month = date_file_month();
    for (int t = 1; t <= key_quarter_count; ++t) {
        const Single gross = amount(t, 3) + amount(t, 4) + amount(t, 5);
        set_amount(t, 7, gross);
        // Each step is stored back into a Single and so rounded on its own; folding the three into
        // one expression could change the last digit. Gross 550 less 200, 250 and 30 gives 70.
        Single net = gross;
        net -= amount(t, 8);
        net -= amount(t, 9);
        net -= amount(t, 10);
        set_amount(t, 12, net);
    }
    // A quarter holds data when one of its entered figures is not 0.
    auto quarter_has_data = [this](int t) {
        // The typed rows are tested rather than net income, since a quarter with income 100 and
        // expense 100 nets to 0 and still holds data.
        return std::any_of(std::begin(ytd_entered_rows), std::end(ytd_entered_rows),
                           [&](int r) { return amount(t, r) != 0; });
    };
    // Entries 8 to 15 of ytd_file_rows are the twelve-month rows, and 14 less is the source: 17
    // takes from 3, 26 from 12. This has to wait until the loop above has set rows 7 and 12 for
    // every quarter.
    for (int i = 8; i < 16; ++i)
        derive_twelve_months(ytd_file_rows[i], ytd_file_rows[i] - 14, month, quarter_has_data, false);
}

void YtdIncomeScreen::save_ytdinc(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    // One line per grid row, one value per quarter. The order of ytd_file_rows is the file layout,
    // so reordering that array changes what older files mean.
    for (int r : ytd_file_rows) {
        for (int t = 1; t <= key_quarter_count; ++t) {
            out.print(key_value_text(grid().number(t, r))).zone().print(" ");
        }
        out.end_line();
    }
    out.close();
}

// The status argument is left untouched. The work sits in the public save_ytdinc() because the
// print copy calls it from outside the class.
void YtdIncomeScreen::write(const std::string& file_name, Integer&) { save_ytdinc(file_name); }

bool YtdIncomeScreen::key_down_target(int key, int r, int c, int& to_row, int& to_col) {
    to_col = c;
    auto skipped = [&](int row) { return is_static(c, row) || is_grey(c, row); };
    switch (key) {
        case forms::keys::Down:
        case forms::keys::Return:
            // Rows 3 and 10 are the first and last typed rows and act as stops, so the skipping
            // loops always end on one that takes input. Down from anywhere below row 10, such as
            // row 20, goes back up to row 10.
            if (r >= 10) {
                to_row = 10;
            } else {
                to_row = r + 1;
                while (to_row < 10 && skipped(to_row)) ++to_row;
            }
            return true;
        case forms::keys::Up:
            if (r <= 3) {
                to_row = 3;
            } else {
                to_row = r - 1;
                while (to_row > 3 && skipped(to_row)) --to_row;
            }
            return true;
        case forms::keys::Home:
            to_row = 3;
            to_col = 1;
            return true;
        case forms::keys::End:
            // The last row of the grid, in the twelve-month half, and so beyond the stop that Down
            // and Return keep to.
            to_row = 26;
            to_col = key_quarter_count;
            return true;
        default:
            to_row = r;
            return false;
    }
}

KeyScreenModule ytd_income_module() {
    KeyScreenModule m = YtdIncomeHolder::module();
    // The print copy has the data file's layout: the screen's own writer.
    m.print_data = [] {
        static const common::InputReportRow row{"YTDIncome", nullptr, {"ytddate.dat"},
                                                "ytdinc.tmp", {}, "Fennick", "Fennick"};
        run_key_print_row(row, [](const std::string& file_name, Integer&) {
            // The figures come from the open screen, unsaved edits included; with the screen
            // closed nothing is written here.
            if (YtdIncomeScreen* s = YtdIncomeHolder::open_screen()) s->save_ytdinc(file_name);
        });
    };
    return m;
}

}  // namespace tessaly::key
