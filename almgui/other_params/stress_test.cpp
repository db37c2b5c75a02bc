/*
 * Builds, fills and writes the input screen of the contingency funding stress test: four grids, a
 * whole-number field and a button that opens the notes window. The constructor makes the controls
 * and ties the four grids to shared handlers that take the grid's number; the spec's opening steps
 * then place, shape and fill them. Edits mark the screen changed only while its part_open flag is
 * set, so filling the cells beforehand does not count as an edit. Writing goes by position:
 * titles, amounts and the field leave the screen in a fixed order of 55 lines, with no names
 * beside them.
 */
#include "almgui/other_params/stress_test.h"

#include <algorithm>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/other_params/other_param_files.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace {

using grid::Cell;
using grid::HAlign;
namespace keys = forms::keys;

// The line breaks are fixed in the text, and locate_controls limits the label's height, so a
// longer footnote may need more room there.
constexpr const char* kFootnote =
    "* \"Other Sources\" and \"Other Uses\" of Liquidity may be used to reflect anticipated future transactions that "
    "have a high degree of certainty.\n"
    " Examples are the imminent sale of assets or expenditures for fixed assets. Anticipated new loan volume could be "
    "reflected in a What-If as  \n"
    " \"Other Uses\". Cash can be reflected as a negative \"Other Source\" of liquidity since cash is needed for "
    "normal, daily operations and would\n"
    " not be available for other liquidity puposes. Unused borrowing capacity and unused non-member capacity should "
    "be ignored when attempting\n"
    " to measure the ability of on-balance sheet liquidity to fund hypothetical outflows.";

// Per grid: the last row and column a key may reach, the first column, End's
// cell, and whether Enter walks as Right (else as Down).
struct GridKeys {
    int last_row, last_col, first_col, end_col;
    bool enter_as_right;
};
// Entry 0 is a filler, so a grid's own number is its index. Grid 2 has five rows but its last_row
// is 4, which keeps the keys and clicks off the total in row 5.
constexpr GridKeys kKeys[5] = {{}, {2, 3, 2, 3, true}, {4, 3, 2, 3, false}, {2, 12, 1, 10, true}, {2, 12, 1, 10, true}};

// The total of grid 2 goes through here as well, so it is label text in a static cell and takes no
// typing.
void label_cell(grid::Sheet& g, int col, int row, const std::string& text) {
    g.update(col, row, [&](Cell& c) {
        c.make_static();
        c.h_align = HAlign::Center;
        c.back_color = kStressGrey;
        c.word_wrap = true;
        c.set_text(text);
    });
}

void title_cell(grid::Sheet& g, int col, int row, const std::string& text) {
    g.update(col, row, [&](Cell& c) {
        c.make_edit(0);
        c.h_align = HAlign::Left;
        c.back_color = grid::kWhite;
        c.set_text(text);
    });
}

// The limits belong to the cell; nothing here compares a value from the file with them before it
// is set.
void number_cell(grid::Sheet& g, int col, int row, long min, long max, rt::Single value) {
    g.update(col, row, [&](Cell& c) {
        c.make_integer(min, max);
        c.h_align = HAlign::Center;
        c.back_color = grid::kWhite;
        c.set_value(rt::cstr(value));
    });
}

// A number cell as the file holds it: an emptied cell is 0.
std::string number_text(const grid::Sheet& g, int col, int row) {
    const std::string t = g.text(col, row);
    return t.empty() ? "0" : t;
}

// widths is indexed by column from 0, so it must hold cols + 1 entries; a shorter one would be
// read past its end. Row 0 is the header and takes its own height, where 0 leaves the grid without
// a visible header.
void shape(grid::Sheet& g, int cols, int rows, double header_height, double row_height,
           const std::vector<double>& widths) {
    g.set_max_cols(cols);
    g.set_max_rows(rows);
    g.set_row_height(0, header_height);
    for (int r = 1; r <= rows; ++r) g.set_row_height(r, row_height);
    for (int c = 0; c <= cols; ++c) g.set_col_width(c, widths[static_cast<size_t>(c)]);
    g.set_scroll_bars(grid::ScrollBars::None);
}

// The range has to reach below zero, because the footnote lets cash be entered as a negative
// "Other Source".
constexpr long kLiquidityMin = -100000000, kLiquidityMax = 10000000;
// The largest signed 32-bit value; taken with both signs it leaves the borrowing amounts the whole
// range of a long integer cell.
constexpr long kNoRange = 2147483647;

}  // namespace

// Built on the first call and shared from then on, also by save_pt_13, which finds the window by
// its name. ColumnSetup has to stand before DataFields, since the data goes into rows and columns
// that the setup has sized.
const ParamScreenSpec& stress_test_spec() {
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = Screen::StressTestParameters;
        s.window = "StressTestParameters";
        s.caption = "PART 13:  Contingency Funding Stress Test Inputs";
        s.opening = {OpeningStep::LocateControls, OpeningStep::ColumnSetup, OpeningStep::DataFields};
        s.first_row = 1;
        s.first_col = 2;
        s.data_file = "stress.dat";
        s.prompt_title = "PART 13A - Stress Test Parameters";
        s.edits_need_open_flag = true;
        s.what = "stress test inputs";
        return s;
    }();
    return spec;
}

// Grid 1 is the sheet the frame already owns and grids 2 to 4 are added to it; slot 0 of grids_
// stays null so that numbers and slots agree. Wiring comes after all four pointers are set,
// because the handlers reach their grid through grids_.
StressTestScreen::StressTestScreen() : ParamScreen(stress_test_spec()) {
    forms::Form& f = form();
    grids_[1] = &grid();
    for (int n = 2; n <= 4; ++n) grids_[n] = &add_sheet("grid" + std::to_string(n));
    const char* const names[] = {"Label2", "Label3", "Label4", "Label6", "Label8"};
    const char* const captions[] = {"A 5 UNUSED Borrowing Capacity ($000s)",
                                    "A 6 UNUSED Non-Member Deposit Capacity ($000s)",
                                    "A 7 Other Sources of Liquidity  ($000s) *", "B 3 Other Uses of Liquidity ($000s)*",
                                    kFootnote};
    for (int i = 0; i < 5; ++i) f.add<forms::Label>(names[i]).set_caption(captions[i]);
    capacity_ = &f.add<forms::EditLong>("capacity");
    capacity_->set_bounds(0, 2147483647);
    capacity_->on_change = [this] {
        if (part_open[Screen::StressTestParameters]) set_changed();
    };
    notes_ = &f.add<forms::CommandButton>("Command3");
    notes_->set_caption("&Edit Notes");
    notes_->on_click = [] { show_window("StressNotes"); };
    for (int n = 1; n <= 4; ++n) wire(n);
    // Tab order: the grids, the field, then the buttons.
    int tab = 0;
    // The indexes run from 0 to 7 and follow the screen downwards: the capacity field gets 2 and
    // so falls between grids 2 and 3, where it also stands.
    grids_[1]->set_tab_index(tab++);
    grids_[2]->set_tab_index(tab++);
    capacity_->set_tab_index(tab++);
    grids_[3]->set_tab_index(tab++);
    grids_[4]->set_tab_index(tab++);
    save_button().set_tab_index(tab++);
    close_button().set_tab_index(tab++);
    notes_->set_tab_index(tab++);
}

StressTestScreen::~StressTestScreen() = default;

// n must be 1 to 4: slot 0 holds a null pointer, and there is no check.
grid::Sheet& StressTestScreen::grid_n(int n) { return *grids_[n]; }

forms::Label& StressTestScreen::label(const char* name) { return form().get<forms::Label>(name); }

// One set of handlers serves the four grids; each lambda captures the grid's number, which selects
// its row of kKeys and its special cases. They also capture this, so the grids must not call them
// once the screen is gone.
void StressTestScreen::wire(int n) {
    grid::Sheet& g = *grids_[n];
    g.on_click = [this, n](int c, int r) { click(n, c, r); };
    g.on_leave_cell = [this, n](int, int, int nc, int nr, bool&) {
        if (nc >= 0 && part_open[Screen::StressTestParameters]) highlight_grid_row(*grids_[n], nr);
    };
    // Grid 2 feeds the total. Its column 2 holds titles, so an edit there adds up the same four
    // amounts again and gives the same sum.
    g.on_change = [this, n](int c, int) {
        if (!part_open[Screen::StressTestParameters]) return;
        set_changed();
        if (n == 2 && c > 1) total();
    };
    g.on_key_down = [this, n](int& key, int) { key_down(n, key); };
    // Characters from 32 up mark the screen changed at the keystroke, without waiting for the
    // cell's change event. Control codes such as Backspace, which is 8, do not pass this test.
    g.on_key_press = [this](int& key_ascii) {
        if (key_ascii != keys::Return && key_ascii >= 32 && part_open[Screen::StressTestParameters]) set_changed();
    };
    g.on_got_focus = [this, n] { got_focus(n); };
    g.on_lost_focus = [this, n] { clear_row_highlight(*grids_[n]); };
}

// A click outside the entry cells is moved to the nearest permitted one: in grid 2 a click on
// column 1 of the total row 5 lands on column 2 of row 4, and a click on header row 0 goes to row
// 1.
void StressTestScreen::click(int n, int col, int row) {
    if (!part_open[Screen::StressTestParameters]) return;
    grid::Sheet& g = *grids_[n];
    const GridKeys& k = kKeys[n];
    const int r = std::clamp(row, 1, k.last_row);
    const int c = std::max(col, k.first_col);
    highlight_grid_row(g, r);
    g.set_active_cell(c, r);
}

// Coming into a grid starts again at column 2 of row 1, whatever cell was active when it was left.
void StressTestScreen::got_focus(int n) {
    if (!part_open[Screen::StressTestParameters]) return;
    highlight_grid_row(*grids_[n], 1);
    grids_[n]->set_active_cell(2, 1);
}

// Keys are left alone while a cell is being edited, as are those that is_grid_plain_key picks out.
// The others move the cell here and are handed back as 0, to show they are used up; a key without
// a case returns unchanged. Enter becomes Right or Down by the grid's kKeys entry, so in grid 2 it
// walks down the column and stays on row 4 at the end.
void StressTestScreen::key_down(int n, int& key) {
    grid::Sheet& g = *grids_[n];
    if (g.edit_mode() || common::is_grid_plain_key(key)) return;
    const GridKeys& k = kKeys[n];
    int r = std::clamp(g.active_row(), 1, k.last_row);
    int c = std::max(g.active_col(), k.first_col);
    const int pressed = key == keys::Return ? (k.enter_as_right ? keys::Right : keys::Down) : key;
    switch (pressed) {
        case keys::Down: r = std::min(r + 1, k.last_row); break;
        case keys::Up: r = std::max(r - 1, 1); break;
        case keys::Left: c = std::max(c - 1, k.first_col); break;
        case keys::Right:
            if (c < k.last_col) {
                ++c;
            } else {
                // Right on the last column wraps to the start of the next row, and from the last
                // row to row 1. In grid 3, column 12 of row 1 leads to column 1 of row 2, and
                // column 12 of row 2 back to column 1 of row 1.
                c = n == 3 || n == 4 ? 1 : 2;
                r = r < k.last_row ? r + 1 : 1;
            }
            break;
        case keys::Home:
            r = 1;
            c = k.first_col;
            break;
        case keys::End:
            r = k.last_row;
            c = k.end_col;
            break;
        default: return;
    }
    key = 0;
    highlight_grid_row(g, r);
    g.set_active_cell(c, r);
}

// Stacks the controls from top to bottom: bottom holds the lower edge of what has been placed so
// far, and the next control is set a fixed gap below it. Moving or resizing one control therefore
// shifts those after it, and the order of the calls is the order on the screen.
void StressTestScreen::locate_controls() {
    const int width = 13750, height = 9000;
    const forms::Screen& screen = forms::screen();
    // With a screen height of 12000 this gives (12000 - 1500 - 9000) / 2 = 750; below 10500 the
    // result would be negative, and the window is held at 0.
    const int top = std::max(0, static_cast<int>(rt::clng((screen.height() - 1500 - height) / 2.0)));
    form().move(static_cast<int>(rt::clng((screen.width() - width) / 2.0)), top, width, height);
    grids_[1]->move(500, 200, 7250, 950);
    int bottom = 200 + 950;
    auto place_label = [&](const char* name, int w, int h) {
        label(name).move(120, bottom + 200, w, h);
        bottom += 200 + h;
    };
    place_label("Label2", 4000, 255);
    grids_[2]->move(500, bottom + 100, 7250, 1190);
    bottom += 100 + 1190;
    place_label("Label3", 4800, 252);
    const int label3_top = bottom - 252;
    // The field stands to the right of Label3, not under it, so its top is worked out from the
    // label's top and bottom is then reset to the field's lower edge.
    capacity_->move(120 + 4800 + 100, label3_top - 50, 1500, 300);
    bottom = label3_top - 50 + 300;
    place_label("Label4", 3990, 255);
    grids_[3]->move(500, bottom + 100, 12559, 940);
    bottom += 100 + 940;
    place_label("Label6", 4212, 252);
    grids_[4]->move(500, bottom + 100, 12559, 940);
    bottom += 100 + 940;
    // By now bottom is 6332, so the footnote starts at 6532 and may be 9000 - 1250 - 50 - 6532 =
    // 1168 high, less than 1600. It ends at 7700, 50 above the buttons at 7750.
    const int save_left = (width - 5700) / 2;
    // The footnote stops above the buttons: a label over them would hide them.
    label("Label8").move(500, bottom + 200, 12559, std::min(1600, height - 1250 - 50 - (bottom + 200)));
    place_buttons({save_left, height - 1250, 1200, 400}, {save_left + 2200, height - 1250, 1200, 400});
    notes_->move(save_left + 4400, height - 1250, 1200, 400);
    if (bank_edition) label("Label3").set_caption("A 6 UNUSED Non-Local Deposit Capacity ($000s) ");
}

// Sizes the grids and writes the fixed labels; set_data_fields relies on these shapes. Grid 2 gets
// a header height of 0 and a fifth row for the total.
void StressTestScreen::set_columns() {
    grid::Sheet& g1 = *grids_[1];
    shape(g1, 3, 2, 20, grid::Sheet::kDefaultRowHeight, {0, 20, 20, 20});
    const char* const h1[] = {"", " ", "% of Total\nDeposit Outflows", "Deposit Outflow\nInterval ( in Months)"};
    for (int c = 1; c <= 3; ++c) label_cell(g1, c, 0, h1[c]);
    grid::Sheet& g2 = *grids_[2];
    shape(g2, 3, 5, 0, 10, {0, 10, 30, 20});
    for (int n = 3; n <= 4; ++n) {
        grid::Sheet& g = *grids_[n];
        // Three widths here and ten from the loop make 13, one for each column from 0 to 12 as
        // shape needs.
        std::vector<double> widths = {0, 8, 15};
        for (int c = 3; c <= 12; ++c) widths.push_back(8);
        shape(g, 12, 2, 20, 10, widths);
        label_cell(g, 1, 0, "Line");
        label_cell(g, 2, 0, "Title");
        // Columns 3 to 11 are the single months 1 to 9, so column 11 reads "Month 9"; column 12
        // takes the last three months together.
        for (int c = 3; c <= 11; ++c) label_cell(g, c, 0, "Month " + std::to_string(c - 2));
        label_cell(g, 12, 0, "Months 10-12");
        label_cell(g, 1, 1, n == 3 ? "A. 7a" : "B. 3a");
        label_cell(g, 1, 2, n == 3 ? "A. 7b" : "B. 3b");
    }
}

// The cells are filled from what read_stress returns even when it reports a problem; the problem
// text goes back to the caller.
std::string StressTestScreen::set_data_fields() {
    std::string problem;
    const StressFile file = read_stress(stress_test_spec().data_file, problem);
    grid::Sheet& g1 = *grids_[1];
    for (int row = 1; row <= 2; ++row) {
        label_cell(g1, 1, row, "Stress Test " + std::to_string(row));
        number_cell(g1, 2, row, 0, 50, file.tests[static_cast<size_t>(row - 1)][0]);
        number_cell(g1, 3, row, 1, 12, file.tests[static_cast<size_t>(row - 1)][1]);
    }
    grid::Sheet& g2 = *grids_[2];
    const char* const letters[] = {"a.", "b.", "c.", "d."};
    for (int row = 1; row <= 4; ++row) {
        label_cell(g2, 1, row, letters[row - 1]);
        title_cell(g2, 2, row, file.borrowing_titles[static_cast<size_t>(row - 1)]);
        number_cell(g2, 3, row, -kNoRange, kNoRange, file.borrowing[static_cast<size_t>(row - 1)]);
    }
    // The change handler adds nothing up while the screen is not yet open, so the total is asked
    // for here, once the four amounts it reads are in their cells.
    total();
    capacity_->set_value(file.capacity);
    for (int n = 3; n <= 4; ++n)
        for (int row = 1; row <= 2; ++row) {
            // The four lines lie in one array, two to a grid: grid 3 takes entries 0 and 1, grid 4
            // entries 2 and 3. Column 3 shows amounts[0] and column 12 amounts[9].
            const StressLiquidityLine& l = file.liquidity[static_cast<size_t>((n - 3) * 2 + row - 1)];
            title_cell(*grids_[n], 2, row, l.title);
            for (int c = 3; c <= 12; ++c)
                number_cell(*grids_[n], c, row, kLiquidityMin, kLiquidityMax, l.amounts[static_cast<size_t>(c - 3)]);
        }
    return problem;
}

// Row 5 of grid 2: the four amounts added in single precision, an emptied one as 0.
void StressTestScreen::total() {
    grid::Sheet& g = *grids_[2];
    rt::Single sum = 0;
    // Single precision holds whole numbers exactly up to 16777216; a larger sum may be rounded, as
    // 16777216 + 1 gives 16777216.
    for (int row = 1; row <= 4; ++row) sum += static_cast<rt::Single>(g.number(3, row));
    label_cell(g, 1, 5, "  ");
    label_cell(g, 2, 5, "Total UNUSED Bor Capacity");
    label_cell(g, 3, 5, rt::cstr(sum));
}

// The count is 2 test lines, 4 pairs of title and amount, the capacity, and 4 liquidity lines of a
// title and ten amounts: 2 + 8 + 1 + 44 = 55. An empty title is still written as an empty line,
// because leaving it out would shift every line after it.
void StressTestScreen::write(const std::string& file_name, Integer&) {
    std::vector<std::string> lines;
    for (int row = 1; row <= 2; ++row)
        lines.push_back(stress_test_line(number_text(*grids_[1], 2, row), number_text(*grids_[1], 3, row)));
    for (int row = 1; row <= 4; ++row) {
        lines.push_back(grids_[2]->text(2, row));
        lines.push_back(number_text(*grids_[2], 3, row));
    }
    lines.push_back(capacity_->text().empty() ? "0" : capacity_->text());
    for (int n = 3; n <= 4; ++n)
        for (int row = 1; row <= 2; ++row) {
            lines.push_back(grids_[n]->text(2, row));
            for (int c = 3; c <= 12; ++c) lines.push_back(number_text(*grids_[n], c, row));
        }
    write_param_lines(file_name, lines);
}

// With the screen closed nothing is written and status keeps the value it came with.
void save_pt_13(const std::string& file_name, Integer& status) {
    if (ParamScreen* s = open_param_screen(stress_test_spec().window)) s->write(file_name, status);
}

// The writer looks the screen up by its window name at each call, so the module keeps no pointer
// to a screen that may have been closed since.
ScreenModule stress_test_module() {
    ScreenModule m = param_screen_module(stress_test_spec(), [] { return std::make_unique<StressTestScreen>(); });
    m.writer = save_pt_13;
    return m;
}

}  // namespace tessaly::alm
