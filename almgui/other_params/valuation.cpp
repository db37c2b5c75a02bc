/*
 * Shows and stores the valuation inputs: a choice between mutual and stockholder ownership and a
 * small grid of three values. The choice decides the layout: mutual hides the grid in a small
 * window, stockholder-owned fits the window around it. A click on either option lays the screen
 * out again and marks it changed, and loading the file goes the same way by setting the option.
 * The grid must be sized before the stockholder layout, which is computed from it.
 */
#include "almgui/other_params/valuation.h"

#include <algorithm>

#include "almgui/other_params/other_param_files.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

using grid::Cell;
using grid::HAlign;

constexpr int kMutual = 0;
constexpr int kStockholder = 1;
// The rows the writer writes: the grid's three and two it does not have,
// which come out empty.
constexpr int kWrittenRows = 5;
// The frame ends at 600 + 615 = 1215, above the 1500 at which the stockholder layout starts the
// grid.
constexpr int kFrameTop = 600, kFrameHeight = 615;

struct ValueRow {
    const char* title;
    int decimals;
};
const ValueRow kValueRows[ValuationScreen::rows] = {
    {"1. Market Value Per Share", 2}, {"2. Shares Outstanding (000s)", 0}, {"3. Dividends Per Share", 2}};

// The fitted layout with 1500 twips more for the ownership frame above the
// grid, and the heights at 23 twips a unit.
FitVariant stockholder_fit() {
    FitVariant v;
    v.twips_per_height_unit = 23;
    v.height_extra = 2700 + 1500;
    for (int state = 0; state < 4; ++state) v.grid_height_room[state] += 1500;
    v.grid_top = 1500;
    return v;
}

forms::Font valuation_bold_font() {
    forms::Font f;
    f.bold = true;
    return f;
}

}  // namespace

// LocateControls stands twice: the stored ownership is not known until the data has been read, so
// the layout is done again after it.
const ParamScreenSpec& valuation_spec() {
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = Screen::Valuation;
        s.window = "Valuation";
        s.caption = "Part 14: TAX & VALUATION  INPUTS";
        s.opening = {OpeningStep::ReadFinanceTitles, OpeningStep::CellProperties, OpeningStep::LocateControls,
                     OpeningStep::Headers,           OpeningStep::DataFields,     OpeningStep::LocateControls};
        s.first_row = 1;
        s.first_col = ValuationScreen::value_col;
        s.data_file = "valuaton.dat";
        s.prompt_title = "PART 14B - VALUATION INPUTS";
        s.what = "valuation inputs";
        return s;
    }();
    return spec;
}

// The loop index is the ownership number, so captions, lefts and widths must keep that order. The
// options are placed inside the frame: the first ends at 120 + 1400 = 1520, before the second
// begins at 1600.
ValuationScreen::ValuationScreen() : ParamScreen(valuation_spec()) {
    forms::Form& f = form();
    heading_ = &f.add<forms::Label>("Label1");
    heading_->set_caption("B. VALUATION INPUTS");
    heading_->set_font(valuation_bold_font());
    heading_->move(120, 100, 3000, 300);
    frame_ = &f.add<forms::Frame>("Frame1");
    frame_->move(300, kFrameTop, 4400, kFrameHeight);
    const char* const captions[2] = {"   Mutual", "   Stockholder-Owned"};
    const int lefts[2] = {120, 1600};
    const int widths[2] = {1400, 2650};
    for (int i = 0; i < 2; ++i) {
        auto& option = f.add_indexed<forms::OptionButton>("ownership", i);
        option.set_container(frame_);
        option.set_caption(captions[i]);
        option.set_font(valuation_bold_font());
        option.move(lefts[i], 240, widths[i], 255);
        option.on_click = [this] { ownership_clicked(); };
    }
}

ValuationScreen::~ValuationScreen() = default;

forms::OptionButton& ValuationScreen::ownership(int index) {
    return form().get<forms::OptionButton>("ownership", index);
}

// Looks at the mutual option alone, so with neither option chosen the answer is true.
bool ValuationScreen::stockholder_owned() { return !ownership(kMutual).value(); }

// Resets the whole block, header row and column included, to plain static cells. The value cells
// become number cells later, in set_data_fields, so this step has to run before that one.
void ValuationScreen::set_cell_properties() {
    grid::Sheet& g = grid();
    g.set_max_cols(2);
    g.set_max_rows(rows);
    g.set_col_width(0, 0);
    g.set_col_width(title_col, 26);
    g.set_col_width(value_col, 9);
    g.set_row_height(0, 0);
    for (int r = 1; r <= rows; ++r) g.set_row_height(r, 11);
    g.update(grid::Block{0, 0, 2, rows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
    });
}

// The reader is asked for 1 + rows = 4 numbers: values[0] is the ownership, and values[row]
// belongs to the grid row of the same number.
std::string ValuationScreen::set_data_fields() {
    std::string problem;
    const std::vector<double> values = read_exact_number_lines(spec().data_file, 1 + rows, problem);
    int index = static_cast<int>(values[0]);
    // The test uses the number as read, not the truncated index: 0.5 would become 0 but is still
    // reported, and mutual is taken. A problem already found by the reader is kept in place of
    // this one.
    if (values[0] != kMutual && values[0] != kStockholder) {
        if (problem.empty()) problem = "line 1 (" + rt::cstr(values[0]) + ") is neither 0 (mutual) nor 1 (stockholder-owned)";
        index = kMutual;
    }
    // The option's click lays the window out for it and marks the screen
    // changed; the opening clears the flag after.
    ownership(index).set_value(true);
    grid::Sheet& g = grid();
    for (int row = 1; row <= rows; ++row) {
        const ValueRow& r = kValueRows[row - 1];
        g.update(title_col, row, [&](Cell& c) {
            c.set_text(r.title);
            c.h_align = HAlign::Left;
        });
        g.update(value_col, row, [&](Cell& c) {
            c.make_float(r.decimals, "0", "999999999");
            c.h_align = HAlign::Center;
            c.set_value(rt::cstr(values[static_cast<size_t>(row)]));
        });
    }
    return problem;
}

// Reached from the opening steps and from a click on an option, so both ways lead to the same
// layout.
void ValuationScreen::locate_controls() {
    if (stockholder_owned())
        B_Locate_Controls_Stockholder();
    else
        B_Locate_Controls_Mutual();
}

// The window's top is at most 1000: a screen height of 12000 gives (12000 - 1500 - 4200) / 2 =
// 3150, which is cut to 1000. The frame runs from 300 to 4700, and the second button, at 300 +
// 1200 + 2000 = 3500 and 1200 wide, ends on the same right edge.
void ValuationScreen::B_Locate_Controls_Mutual() {
    grid().set_visible(false);
    const long sw = forms::screen().width(), sh = forms::screen().height();
    const int width = 5000, height = 4200;
    const long top = std::min<long>(rt::clng((sh - 1500 - height) / 2.0), 1000);
    form().move(static_cast<int>(rt::clng((sw - width) / 2.0)), static_cast<int>(top), width, height);
    const int frame_width = width - 600;
    const int frame_left = (width - frame_width) / 2;
    frame_->move(frame_left, kFrameTop, frame_width, kFrameHeight);
    const Place save{frame_left, height - 1850, 1200, 400};
    place_buttons(save, {save.left + save.width + 2000, save.top, 1200, 400});
}

// The grid is shown first, since a hidden control cannot take the focus given to it at the end.
void ValuationScreen::B_Locate_Controls_Stockholder() {
    grid::Sheet& g = grid();
    g.set_visible(true);
    const FittedLayout lay = fitted_layout(g, stockholder_fit());
    form().move(static_cast<int>(lay.window.left), static_cast<int>(lay.window.top),
                static_cast<int>(lay.window.width), static_cast<int>(lay.window.height));
    g.set_scroll_bars(lay.bars);
    g.move(static_cast<int>(lay.grid.left), static_cast<int>(lay.grid.top), static_cast<int>(lay.grid.width),
           static_cast<int>(lay.grid.height));
    frame_->move(static_cast<int>(lay.grid.left), kFrameTop, static_cast<int>(lay.grid.width), kFrameHeight);
    place_buttons(lay.save, lay.close);
    // Going by way of the title column makes the step to the value cell a real move, even if that
    // cell was already active.
    g.set_active_cell(title_col, 1);
    g.set_active_cell(value_col, 1);
    g.set_focus();
    highlight_grid_row(g, 1);
}

// Both options call this without saying which was clicked; locate_controls reads the choice from
// the options themselves.
void ValuationScreen::ownership_clicked() {
    locate_controls();
    set_changed();
}

// In the mutual layout the grid is hidden and cannot take the focus, so nothing is done.
void ValuationScreen::refocus() {
    if (grid().visible()) grid().set_focus();
}

// Never holds the closing back: the result is true in either case, and unsaved changes merely add
// a beep.
bool ValuationScreen::close_dependents() {
    if (changed()) forms::beep();
    return true;
}

// Writes six lines: the ownership, three values and two empty ones, of which set_data_fields reads
// the first four. The values go out under mutual ownership too, so they are kept while the grid is
// hidden.
void ValuationScreen::write(const std::string& file_name, Integer&) {
    std::vector<std::string> lines;
    // The first chosen option's index; code always leaves one chosen.
    const int index = !ownership(kMutual).value() && ownership(kStockholder).value() ? kStockholder : kMutual;
    lines.push_back(rt::print_form(static_cast<Integer>(index)));
    for (int row = 1; row <= kWrittenRows; ++row) lines.push_back(grid().value(value_col, row));
    write_param_lines(file_name, lines);
}

// Writes nothing while the screen is not open.
void save_pt_14b(const std::string& file_name) {
    Integer no_status = 0;
    if (ParamScreen* s = open_param_screen(valuation_spec().window)) s->write(file_name, no_status);
}

// Saving and printing use the same writer, so both take the values as they stand on the screen.
ScreenModule valuation_module() {
    ScreenModule m = param_screen_module(valuation_spec(), [] { return std::make_unique<ValuationScreen>(); });
    m.writer = [](const std::string& file_name, Integer&) { save_pt_14b(file_name); };
    m.print_writer = m.writer;
    return m;
}

}  // namespace tessaly::alm
