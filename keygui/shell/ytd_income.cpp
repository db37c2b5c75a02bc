/*
 * Defines the grid of year-to-date income by quarter and derives its totals and last-12-months
 * figures. The spec gives the row layout, and the row numbers in the other methods are positions
 * in that list, counted from 0. update_ytd_income computes the locked rows from the entered ones,
 * save_ytdinc writes the grid for both saving and printing, and key_down_target steers the cursor
 * through the entry rows. A row added or moved in the spec needs the same change in all of them.
 */
#include "keygui/shell/ytd_income.h"

#include <algorithm>

#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/shell/key_print_data.h"
#include "platform/runtime/errors.h"

namespace tessaly::key {

namespace ytd_ {

namespace keys = forms::keys;
using K = KeyRowKind;
constexpr int white = grid::kWhite;
constexpr int grey = grid::kLightGrey;
constexpr grid::HAlign centred = grid::HAlign::Center;

KeyRow title(const char* label, int color) { return KeyRow{K::Title, label, color, 0, "0", "0", centred, 0, false}; }
KeyRow headers(int color) { return KeyRow{K::Headers, " ", color, 0, "0", "0", centred, 0, false}; }
KeyRow amount(K kind, const char* label) { return KeyRow{kind, label, white, 0, "-99999999", "999999999"}; }

}  // namespace ytd_

const KeyGridSpec& ytd_income_spec() {
    using namespace ytd_;
    static const KeyGridSpec spec = [] {
        KeyGridSpec s;
        s.window = KeyWindow::YTDIncome;
        s.caption = "PART 2 YTD INCOME DATA ";
        s.data_file = "ytdinc.dat";
        s.date_file = "ytddate.dat";
        s.closing_question = "      YTD Income Data?";
        // Positions count from 0: entries are rows 3 to 5 and 8 to 10, Gross Income is 7 and Net
        // Income 12. Each amount under Last 12 Months Data stands 14 rows below its year-to-date
        // row, so Interest Income is 3 and 17 and Net Income 12 and 26. update_ytd_income relies
        // on that distance.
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
        s.label_width = 30;
        s.quarter_width = 12;
        s.row_height = 11;
        s.first_row = 3;
        s.first_col = 1;
        s.click_sweep_from = 0;
        return s;
    }();
    return spec;
}

YtdIncomeScreen::YtdIncomeScreen() : KeyGrid(ytd_income_spec()) {
    set_date_ = &add_button("Command3", "Set &Qtr End Date");
    set_date_->on_click = [] { common::show_window("YTDDate", app_title); };
}

// Recomputes all derived rows from the entered ones. The date file is read again each time,
// because the quarter end can be changed from this screen through the Set Qtr End Date button.
void YtdIncomeScreen::update_ytd_income() {
    try {
        month_ = read_key_quarter_end("ytddate.dat").month;
    } catch (const rt::RuntimeError&) {
        // The date the screen was loaded with: a date file gone since then
        // must not stop the edit.
    }
    // Integer division maps the quarter-end months: 3 gives 1, 6 gives 2, 9 gives 3 and 12 gives
    // 4. It is not right for every other month; 7 would give 2.
    const int q = month_ / 4 + 1;
    // The calendar quarter of column t: column 1 has q, each next one the
    // quarter before (a mathematical modulo: quarter 1 follows quarter 4).
    auto quarter_of = [q](int t) { return ((((q - t) % 4) + 4) % 4) + 1; };

    // Gross and net come first, since the last-12-months rows below are computed from them too.
    for (int t = 1; t <= key_quarter_count; ++t) {
        const Single gross = amount(t, 3) + amount(t, 4) + amount(t, 5);
        set_amount(t, 7, gross);
        Single net = gross;
        net -= amount(t, 8);
        net -= amount(t, 9);
        net -= amount(t, 10);
        set_amount(t, 12, net);
    }
    // A quarter counts as filled when at least one entered row is not zero; a quarter of zeros is
    // treated as not entered.
    auto quarter_has_data = [this](int t) {
        return std::any_of(std::begin(ytd_entered_rows), std::end(ytd_entered_rows),
                           [&](int r) { return amount(t, r) != 0; });
    };
    for (int i = 8; i < 16; ++i) {
        const int r = ytd_file_rows[i];
        const int s = r - 14;
        for (int t = 1; t <= 12; ++t) {
            bool data = true;
            // Needs the quarter itself and the four before it, five columns in all; for column 12
            // that is 12 to 16. One empty quarter among them leaves the result at 0.
            for (int w = t; w <= t + 4; ++w) data = data && quarter_has_data(w);
            Single v = 0;
            if (data) {
                const int qt = quarter_of(t);
                // In the fourth quarter the year-to-date figure already covers twelve months.
                if (qt == 4) {
                    v = amount(t, s);
                } else {
                    // Year to date, plus all of last year, less last year to the same quarter.
                    // With column 1 in quarter 2, column 3 is last year's quarter 4 and column 5
                    // its quarter 2: 50 + 90 - 40 gives 100.
                    const Single sum = amount(t, s) + amount(t + qt, s);
                    v = sum - amount(t + 4, s);
                }
            }
            set_amount(t, r, v);
        }
        // The older columns get no last-12-months figure; writing 0 clears whatever they held.
        for (int t = 13; t <= key_quarter_count; ++t) set_amount(t, r, 0);
    }
}

// Writes one line per row in the order of ytd_file_rows, with the quarters from column 1 on.
// Values come from the grid as it stands, so the caller gets unsaved edits as well.
void YtdIncomeScreen::save_ytdinc(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (int r : ytd_file_rows) {
        for (int t = 1; t <= key_quarter_count; ++t) {
            out.print(key_value_text(grid().number(t, r))).zone().print(" ");
        }
        out.end_line();
    }
    out.close();
}

void YtdIncomeScreen::write(const std::string& file_name, Integer&) { save_ytdinc(file_name); }

// Down and Return stop at row 10, Up at row 3, the last and first entry rows, so those two are
// accepted without a test. Down from a row below 10, such as 20, goes back to 10. Home and End are
// not bound to the entry rows: End goes to row 26, the last Net Income, in the last quarter. Other
// keys leave the position as it was and return false.
bool YtdIncomeScreen::key_down_target(int key, int r, int c, int& to_row, int& to_col) {
    to_col = c;
    auto skipped = [&](int row) { return is_static(c, row) || is_grey(c, row); };
    switch (key) {
        case forms::keys::Down:
        case forms::keys::Return:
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
            to_row = 26;
            to_col = key_quarter_count;
            return true;
        default:
            to_row = r;
            return false;
    }
}

void YtdIncomeScreen::place_controls() {
    size_grid_screen(form(), grid(),
                     {set_date_, &button(KeyGridButton::Move), &button(KeyGridButton::ZeroOut),
                      &button(KeyGridButton::Save), &button(KeyGridButton::Close)});
}

KeyScreenModule ytd_income_module() {
    KeyScreenModule m = YtdIncomeHolder::module();
    // The print copy has the data file's layout: the screen's own writer.
    m.print_data = [] {
        run_key_print_row(KeyPrintRow{"ytddate.dat", "ytdinc.tmp",
                                      [](const std::string& file_name) {
                                          // Without an open screen there is no grid to copy, and
                                          // nothing is written. The temporary name keeps the print
                                          // copy apart from ytdinc.dat.
                                          if (YtdIncomeScreen* s = YtdIncomeHolder::open_screen()) s->save_ytdinc(file_name);
                                      },
                                      "Fennick", "Fennick"});
    };
    return m;
}

}  // namespace tessaly::key
