#include "almgui/other_params/nev_guidelines.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "almgui/core/messages.h"
#include "almgui/other_params/other_param_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

const char* const nev_order_message =
    "In PART 11A -  ALM POLICY GUIDELINES FOR NEV,\n"
    "the USER-DEFINED SHOCK TESTS must be in ascending order\n"
    "before the data in this screen can be saved.";

namespace {

using grid::Cell;
using grid::HAlign;

// Columns 0 to 4, in the grid's character units: the row headings and the
// third guideline take no room.
constexpr double kColWidths[] = {0, 20, 20, 0, 20};
constexpr double kHeaderHeight = 30;

std::string upper_trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string out = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// The 32 lines as the grid shows them, test by test. An emptied shock is
// written as 0, never as a line without a number.
std::vector<std::string> cell_lines(const grid::Sheet& g) {
    std::vector<std::string> lines;
    for (int row = 1; row <= nev_test_count; ++row) {
        const std::string shock = g.text(nev_col::shock, row);
        lines.push_back(shock.empty() ? "0" : shock);
        for (int col = nev_col::min_ratio; col <= nev_col::max_decline; ++col) lines.push_back(g.text(col, row));
    }
    return lines;
}

// Each test's shock above the one before; an empty shock counts as 0.
// The first test not above the one before it; 0 when they ascend.
int first_shock_out_of_order(const grid::Sheet& g) {
    for (int row = 2; row <= nev_test_count; ++row)
        if (!(g.number(nev_col::shock, row) > g.number(nev_col::shock, row - 1))) return row;
    return 0;
}

}  // namespace

const ParamScreenSpec& nev_guidelines_spec() {
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = Screen::NEV_guidelines;
        s.window = "NEV_guidelines";
        s.caption = "PART 11:  OTHER NEV SETTINGS";
        s.opening = {OpeningStep::LocateControls, OpeningStep::ColumnSetup, OpeningStep::DataFields};
        s.first_row = 1;
        s.first_col = 1;
        s.data_file = "almpolcy.dat";
        s.prompt_title = "PART 11A - ALM POLICY GUIDELINES FOR NEV";
        s.save = SaveRule::StatusDecides;
        s.click = ClickRule{1, 1, true, false};
        s.edits_need_open_flag = true;
        s.what = "NEV policy guidelines";
        return s;
    }();
    return spec;
}

NevGuidelinesScreen::NevGuidelinesScreen() : ParamScreen(nev_guidelines_spec()) {
    heading_ = &form().add<forms::Label>("Label1");
    heading_->set_caption("A.  ALM POLICY GUIDELINES FOR NEV");
    forms::Font bold;
    bold.bold = true;
    heading_->set_font(bold);
    heading_->set_back_color(grid::kWhite);
}

NevGuidelinesScreen::~NevGuidelinesScreen() = default;

// A fixed window. The grid is as wide as its columns (at most 9700) and as
// high as its eight tests need (at least 2620), centred: at a fixed 9700 it
// would stand wider than the window, its first column starting outside it,
// and at 2620 the last test would hide below a scroll bar.
void NevGuidelinesScreen::locate_controls() {
    const int width = 7425, height = 4900;
    const forms::Screen& screen = forms::screen();
    const int top = std::max(0, static_cast<int>(rt::clng((screen.height() - 1500 - height) / 2.0)));
    form().move(static_cast<int>(rt::clng((screen.width() - width) / 2.0)), top, width, height);
    grid::Sheet& g = grid();
    double units = 0;
    for (double w : kColWidths) units += w;
    const int grid_width = std::min(9700, static_cast<int>(rt::clng(units * grid::kTwipsPerWidthUnit)) + 60);
    const double height_units = kHeaderHeight + nev_test_count * grid::Sheet::kDefaultRowHeight;
    const int grid_height = std::max(2620, static_cast<int>(rt::clng(height_units * grid::kTwipsPerHeightUnit)) + 60);
    g.set_scroll_bars(grid::ScrollBars::None);
    g.move(static_cast<int>(rt::clng((width - grid_width) / 2.0)), 400, grid_width, grid_height);
    const long save_left = rt::clng((width - 1200 - 1200 - 1100) / 2.0);
    place_buttons({save_left, height - 1250, 1200, 400}, {save_left + 1200 + 1000, height - 1250, 1200, 400});
    heading_->move(120, 60, 4500, 300);
}

void NevGuidelinesScreen::set_columns() {
    grid::Sheet& g = grid();
    g.set_max_cols(4);
    g.set_max_rows(nev_test_count);
    g.set_row_height(0, kHeaderHeight);
    for (int c = 0; c <= 4; ++c) g.set_col_width(c, kColWidths[c]);
    const char* const headers[] = {"", "User-Defined\nShock Tests\nin Basis Points", "\nMinimum Shocked\nNEV Ratio",
                                   "\nMaximum BP Change in\nShocked NEV Ratio", "\nMaximum % Decline\nfrom Current NEV"};
    for (int c = 1; c <= 4; ++c)
        g.update(c, 0, [&](Cell& cell) {
            cell.make_static();
            cell.h_align = HAlign::Center;
            cell.word_wrap = true;
            cell.set_text(headers[c]);
        });
}

std::string NevGuidelinesScreen::set_data_fields() {
    std::string problem;
    const NevGuidelines tests = read_nev_guidelines(nev_guidelines_spec().data_file, problem);
    grid::Sheet& g = grid();
    for (int row = 1; row <= nev_test_count; ++row) {
        const NevGuidelineTest& t = tests[static_cast<size_t>(row - 1)];
        g.update(nev_col::shock, row, [&](Cell& c) {
            c.make_float(0, "-1000", "1000");
            c.h_align = HAlign::Center;
            c.set_value(rt::cstr(t.shock));
        });
        for (int col = nev_col::min_ratio; col <= nev_col::max_decline; ++col)
            g.update(col, row, [&](Cell& c) {
                c.make_edit();
                c.h_align = HAlign::Center;
                c.set_text(t.guidelines[static_cast<size_t>(col - nev_col::min_ratio)]);
            });
    }
    return problem;
}

void NevGuidelinesScreen::cell_changed(int col, int row) {
    if (col < nev_col::min_ratio) return;
    const std::string shown = upper_trimmed(grid().text(col, row));
    if (shown != grid().text(col, row)) grid().set_text(col, row, shown);
}

void NevGuidelinesScreen::write(const std::string& file_name, Integer& status) {
    if (const int row = first_shock_out_of_order(grid())) {
        status = -1;
        dialogs::msgbox(refusal_text(nev_order_message, grid_cell_name(grid(), nev_col::shock, row)),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    write_param_lines(file_name, cell_lines(grid()));
}

void NevGuidelinesScreen::write_for_print(const std::string& file_name) {
    write_param_lines(file_name, cell_lines(grid()));
}

void save_pt_11a(const std::string& file_name, Integer& status) {
    if (ParamScreen* s = open_param_screen(nev_guidelines_spec().window)) s->write(file_name, status);
}

void save_pt_11a_for_print(const std::string& file_name) {
    if (ParamScreen* s = open_param_screen(nev_guidelines_spec().window)) s->write_for_print(file_name);
}

ScreenModule nev_guidelines_module() {
    ScreenModule m =
        param_screen_module(nev_guidelines_spec(), [] { return std::make_unique<NevGuidelinesScreen>(); });
    m.writer = save_pt_11a;
    m.print_writer = [](const std::string& file_name, Integer&) { save_pt_11a_for_print(file_name); };
    // The first of the other parameters' screens holds the run's check of
    // their files that only the engine reads besides them.
    m.checks = {{CheckId::engine_params, check_engine_param_files}};
    return m;
}

}  // namespace tessaly::alm
