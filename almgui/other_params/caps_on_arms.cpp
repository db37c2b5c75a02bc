/*
 * Runs the grid where an analyst spreads loan lines over ten cap structures, and moves it to and
 * from armcap.dat. Opening resets the cells, sets the headings, then loads stored_ from the file
 * and hidden_ from the line switches, and lays the window out last. An edit that takes a row over
 * 100 draws a reminder but stands; write is the gate that refuses it at Save. stored_ is kept
 * after the opening because hidden rows are saved from it and not from the grid. Mouse and key
 * handlers share move_highlight, so the lit row follows the active cell.
 */
#include "almgui/other_params/caps_on_arms.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/core/program_state.h"
#include "almgui/holdings/validators.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

const char* const caps_row_sum_rule = "The sum of pcts in a row must be less than or equal to 100.";
const char* const caps_reminder_title = "Reminder:";
const char* const caps_save_refusal = "In PART 10A: % OF LOANS IN EACH CAP STRUCTURE:";

namespace {

using grid::Cell;
using grid::HAlign;
using grid::Sheet;
namespace keys = forms::keys;

constexpr int kFirst = CapsOnArmsScreen::first_cap_col;
constexpr int kLast = CapsOnArmsScreen::last_cap_col;
constexpr int kNoCaps = CapsOnArmsScreen::no_caps_col;
constexpr int kRows = CapsOnArmsScreen::rows;
// One digit, "%/", two digits, ".", one digit, "%": 2%/18.0%.
constexpr const char* kCapMask = "9%/99.9%";

constexpr const char* kExplanation =
    "The column headings may be changed to reflect any combination of annual cap and maximum lifetime rate. In the "
    "column headings, the percentage to the left of the slash (/) is the annual cap and the percentage to the right "
    "is the maximum lifetime rate. An Annual Cap is the maximum percentage change in the loan rate each year. The "
    "Maximum Lifetime Rate is the maximum rate to which the loans may reprice during their lifetime.";

// Grid rows count from 1 and the stored arrays from 0: row 18 is index 17.
size_t at(int row) { return static_cast<size_t>(row - 1); }
// Column 2 is structure 0 and column 11 is structure 9; a column outside that range has no
// structure.
size_t structure(int col) { return static_cast<size_t>(col - kFirst); }

// A share as the cell shows it; the file's print form follows from it.
rt::Single shown_share(const Sheet& g, int col, int row) { return rt::csng(rt::val(g.text(col, row))); }

// The shares of one row add up in tenths: summed as shown and rounded to
// the tenth, so that 33.3 + 33.3 + 33.4 is 100 and not a hair above it.
double tenths(double sum) { return std::round(sum * 10) / 10; }

}  // namespace

const ParamScreenSpec& caps_on_arms_spec() {
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = Screen::Caps_on_Arms;
        s.window = "Caps_on_Arms";
        s.caption = "PART 10:  OTHER PARAMETERS";
        // The order matters: CellProperties wipes every cell, the headings included, and
        // LocateControls reads the column widths that CellProperties has set.
        s.opening = {OpeningStep::CellProperties, OpeningStep::ReadFinanceTitles, OpeningStep::Headers,
                     OpeningStep::DataFields, OpeningStep::LocateControls};
        s.first_row = 1;
        s.first_col = kFirst;
        s.data_file = "armcap.dat";
        s.prompt_title = "PART 10A - CAPS ON ARM LOANS?";
        // write reports a refusal through its status argument rather than by a return value.
        s.save = SaveRule::StatusDecides;
        s.click.needs_open_flag = false;
        s.max_button = false;
        s.what = "caps on variable-rate loans";
        return s;
    }();
    return spec;
}

const FitVariant& caps_fit() {
    static const FitVariant fit = [] {
        FitVariant v;
        // locate_controls uses the same 123 to set the caption over the cap columns, so the two
        // numbers have to change together.
        v.twips_per_width_unit = 123;
        v.width_extra = 375;
        v.twips_per_height_unit = 23;
        v.height_extra = 4400;
        v.screen_width_margin = 200;
        v.screen_height_margin = 2000;
        const int width_room[4] = {150, 230, 230, 230};
        const int height_room[4] = {4400, 4170, 4400, 4170};
        std::copy(std::begin(width_room), std::end(width_room), v.grid_width_room);
        std::copy(std::begin(height_room), std::end(height_room), v.grid_height_room);
        v.widening = 0;
        // The caption starts at 2200 and is 285 high, so it ends at 2485, just above this.
        v.grid_top = 2500;
        return v;
    }();
    return fit;
}

CapsOnArmsScreen::CapsOnArmsScreen() : ParamScreen(caps_on_arms_spec()) {
    // The controls belong to the form; the screen keeps plain pointers to those it places later in
    // locate_controls.
    forms::Form& f = form();
    heading_ = &f.add<forms::Label>("Label1");
    heading_->set_caption("A. CAPS ON VR LOANS");
    forms::Font bold;
    bold.bold = true;
    heading_->set_font(bold);
    explanation_ = &f.add<forms::TextBox>("Text1");
    explanation_->set_multi_line(true);
    explanation_->set_border(false);
    explanation_->set_locked(true);
    explanation_->set_tab_stop(false);
    cap_caption_ = &f.add<forms::EditText>("fpText1");
    cap_caption_->set_locked(true);
    cap_caption_->set_alignment(forms::Alignment::Center);
    cap_caption_->set_tab_stop(false);
    Sheet& g = grid();
    g.on_click = [this](int c, int r) { click(c, r); };
    // The old cell and the cancel flag are dropped: this handler lights the new row and never
    // stops a move.
    g.on_leave_cell = [this](int, int, int nc, int nr, bool&) { leave_cell(nc, nr); };
    g.on_key_down = [this](int& key, int) { key_down(key); };
    g.on_key_press = [this](int& key_ascii) { key_press(key_ascii); };
}

CapsOnArmsScreen::~CapsOnArmsScreen() = default;

// ---- Opening ----------------------------------------------------------------------

void CapsOnArmsScreen::set_cell_properties() {
    Sheet& g = grid();
    g.set_max_cols(kNoCaps);
    g.set_max_rows(kRows);
    // The general width goes in first and the title column's own width after it, so that the 25
    // stands. The 8 is repeated in locate_controls, where it gives the width of the caption.
    g.set_col_width(-1, 8);
    g.set_col_width(0, 25);
    // This also gives back their height to rows that set_data_fields had set to 0.
    g.set_row_height(-1, Sheet::kDefaultRowHeight);
    g.update(grid::Block{0, 0, kNoCaps, kRows}, [](Cell& c) {
        // Starting from a fresh Cell drops any text, lock, colour or type left by an earlier fill;
        // set_data_fields then makes the input cells anew.
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
    });
}

void CapsOnArmsScreen::set_headers() {
    Sheet& g = grid();
    g.update(0, 0, [](Cell& c) {
        c.set_text("        ");
        c.h_align = HAlign::Left;
    });
    g.set_text(amount_col, 0, "Amount");
    g.update(kNoCaps, 0, [](Cell& c) {
        c.set_text("No Caps");
        c.back_color = grid::kLightGrey;
    });
}

std::string CapsOnArmsScreen::set_data_fields() {
    // The switches decide which rows are hidden, and the statement gives set_cap_row its titles
    // and balances, so both are read before any row is filled. A problem with the file does not
    // stop the filling; its text is handed back at the end.
    read_mbls_switches();
    read_finance_statement();
    const std::string problem = get_data();
    Sheet& g = grid();
    for (int col = kFirst; col <= kLast; ++col)
        g.update(col, 0, [&](Cell& c) {
            // The mask is set before the text, so that the text goes into a picture cell. A cap of
            // 2 and a rate of 18 show as 2%/18.0%.
            c.make_picture(kCapMask);
            c.back_color = grid::kWhite;
            c.h_align = HAlign::Center;
            c.set_text(common::format_pct_pair(static_cast<Integer>(stored_.caps[structure(col)]),
                                               stored_.rates[structure(col)]));
        });
    // The flags are rebuilt from the switches at each fill; without this a row once hidden would
    // stay hidden after its switch had changed.
    hidden_.fill(false);
    for (int row = 1; row <= kRows; ++row) {
        // Hidden rows are filled too. Locking comes afterwards, because set_cap_row paints the
        // share cells white and set_cell_to_locked turns white into grey.
        set_cap_row(row);
        if (line_switch[static_cast<size_t>(line_of_row(row))][3]) continue;
        // The zero height only takes the row out of sight. Its cells keep their number type, so
        // key_down, write and file_of_grid ask this flag instead.
        hidden_[static_cast<size_t>(row)] = true;
        for (int col = kFirst; col <= kLast; ++col) set_cell_to_locked(row, col);
        g.set_row_height(row, 0);
    }
    return problem;
}

std::string CapsOnArmsScreen::get_data() {
    std::string problem;
    // stored_ takes whatever the reader returns, with or without a problem, and the headings and
    // rows are then drawn from it.
    stored_ = read_armcap(spec().data_file, problem);
    return problem;
}

void CapsOnArmsScreen::set_cap_row(int row) {
    Sheet& g = grid();
    const auto line = static_cast<size_t>(line_of_row(row));
    g.update(0, row, [&](Cell& c) {
        c.set_text(finance_line_label[line] + " " + finance_title[line]);
        c.h_align = HAlign::Left;
    });
    set_cell_to_balance(row, finance_amount[line], amount_col);
    // The remainder of the shares as stored: a share kept with two decimals
    // counts as it is until the row is edited.
    double sum = 0;
    // The sum is not rounded as in row_sum: stored shares of 33.25, 33.25 and 33.25 leave a
    // remainder of 0.25.
    for (int col = kFirst; col <= kLast; ++col) {
        const rt::Single pct = stored_.pcts[at(row)][structure(col)];
        sum += pct;
        g.update(col, row, [&](Cell& c) {
            c.make_float(1, "0", "100");
            c.back_color = grid::kWhite;
            c.h_align = HAlign::Right;
            c.set_value(rt::cstr(pct));
        });
    }
    g.update(kNoCaps, row, [&](Cell& c) {
        // The lower limit has to admit a row that is over: ten shares of 100 add up to 1000 and
        // leave -900.
        c.make_float(1, "-9999", "100");
        c.h_align = HAlign::Right;
        c.lock = true;
        c.back_color = grid::kLightGrey;
        c.set_value(rt::cstr(100 - sum));
    });
}

void CapsOnArmsScreen::set_cell_to_balance(int row, long value, int col) {
    grid().update(col, row, [&](Cell& c) {
        // Right in key_down passes over this cell because it is static text, so the type matters
        // as well as the lock.
        c.make_static();
        c.lock = true;
        c.back_color = grid::kLightGrey;
        c.h_align = HAlign::Right;
        c.set_text(std::to_string(value));
    });
}

void CapsOnArmsScreen::set_cell_to_locked(int row, int col) {
    grid().update(col, row, [](Cell& c) {
        c.lock = true;
        // Only white gives way, so a cell that carries another colour keeps it. The grey is also
        // what makes Down in key_down pass over the cell.
        if (c.back_color == grid::kWhite) c.back_color = grid::kLightGrey;
    });
}

void CapsOnArmsScreen::locate_controls() {
    const FittedLayout lay = fitted_layout(grid(), caps_fit());
    const Place& w = lay.window;
    form().move(static_cast<int>(w.left), static_cast<int>(w.top), static_cast<int>(w.width),
                static_cast<int>(w.height));
    Sheet& g = grid();
    g.set_scroll_bars(lay.bars);
    g.move(0, static_cast<int>(lay.grid.top), static_cast<int>(lay.grid.width), static_cast<int>(lay.grid.height));
    const long button_top = w.height - 1200;
    // Two buttons of 1200 with a gap of 1400 are centred as one group. In a window 9800 wide Save
    // starts at 3000 and Close at 5600, which leaves 3000 on the right.
    const long save_left = (w.width - 1200 - 1200 - 1400) / 2;
    place_buttons({save_left, button_top, 1200, 400}, {save_left + 1200 + 1400, button_top, 1200, 400});
    heading_->move(120, 100, 4000, 300);
    explanation_->set_text(kExplanation);
    // The floor of 1000 keeps the text box from getting a tiny or negative width in a narrow
    // window.
    explanation_->move(120, 450, static_cast<int>(std::max<long>(w.width - 360, 1000)), 1650);
    // Over the cap headings, columns 2 to 11.
    const auto twips = [](double units) { return static_cast<int>(std::lround(units * 123)); };
    cap_caption_->set_text("Annual Cap / Maximum Lifetime Rate (%)");
    // With the title column at 25 units and the amount column at 8, the caption starts at 33 * 123
    // = 4059 and is 80 * 123 = 9840 wide.
    cap_caption_->move(twips(g.col_width(0) + g.col_width(amount_col)), 2200, twips(8.0 * (kLast - kFirst + 1)), 285);
}

// ---- Editing ------------------------------------------------------------------------

double CapsOnArmsScreen::row_sum(int row) {
    // The reminder in cell_changed and the refusal in write both compare this rounded sum with
    // 100, so they agree on which rows are over.
    double sum = 0;
    for (int col = kFirst; col <= kLast; ++col) sum += grid().number(col, row);
    return tenths(sum);
}

void CapsOnArmsScreen::show_remainder(int row, double sum) {
    grid().update(kNoCaps, row, [&](Cell& c) {
        // A sum of 104.5 shows -4.5 on red; once the row is back at 100 or less the cell turns
        // grey again.
        c.set_value(rt::cstr(100 - sum));
        c.back_color = sum > 100 ? grid::kRed : grid::kLightGrey;
    });
}

void CapsOnArmsScreen::cell_changed(int col, int row) {
    // Shares and cap headings are the cells of interest; the balance and the remainder are filled
    // by the screen itself.
    if (col < kFirst || col > kLast) return;
    Sheet& g = grid();
    if (row == 0) {
        // The heading shows the structure Save will write: a part left out
        // of the mask reads as 0.
        Long cap = 0;
        Single rate = 0;
        split_cap_header(g.text(col, 0), cap, rate);
        g.set_text(col, 0, common::format_pct_pair(static_cast<Integer>(cap), rate));
        return;
    }
    const double sum = row_sum(row);
    show_remainder(row, sum);
    // Exactly 100 is allowed. Above it the entry stays in the cell after the message, so that the
    // user can lower another share of the row instead.
    if (sum <= 100) return;
    forms::beep();
    dialogs::msgbox(caps_row_sum_rule, dialogs::Buttons::OK, dialogs::Icon::None, caps_reminder_title);
    g.set_focus();
}

void CapsOnArmsScreen::move_highlight(int row) {
    Sheet& g = grid();
    // The headings are cleared first whatever the new row is, and lit again below if that row is
    // 0. Testing for yellow and white leaves headings of any other colour alone.
    g.update(grid::Block{kFirst, 0, kLast, 0}, [](Cell& c) {
        if (c.back_color == grid::kYellow) c.back_color = grid::kWhite;
    });
    highlight_grid_row(g, row);
    if (row == 0)
        g.update(grid::Block{kFirst, 0, kLast, 0}, [](Cell& c) {
            if (c.back_color == grid::kWhite) c.back_color = grid::kYellow;
        });
}

void CapsOnArmsScreen::click(int col, int row) {
    Sheet& g = grid();
    // A cap heading opens for editing at once. Any other click is brought into the body of the
    // grid: the corner (0, 0) lands on column 1, row 1, and the No Caps heading on column 12, row
    // 1.
    if (row == 0 && col >= kFirst && col <= kLast) {
        move_highlight(0);
        g.set_active_cell(col, 0);
        g.set_edit_mode(true);
        return;
    }
    const int r = std::max(row, 1);
    move_highlight(r);
    g.set_active_cell(std::max(col, 1), r);
}

void CapsOnArmsScreen::leave_cell(int new_col, int new_row) {
    // A negative column names no cell to go to, so the highlight stays where it is.
    if (new_col < 0) return;
    move_highlight(new_row);
}

void CapsOnArmsScreen::key_press(int& key_ascii) {
    // Return moves the cell and edits nothing, so it must not mark the screen as changed.
    if (key_ascii == keys::Return) return;
    Sheet& g = grid();
    // The mask puts the point in itself; one typed would take the place of
    // the rate's last digit.
    if (key_ascii == '.' && g.active_row() == 0) {
        // Zero swallows the character, and the return comes before set_changed, so a refused point
        // does not count as an edit.
        key_ascii = 0;
        forms::beep();
        return;
    }
    set_changed();
}

void CapsOnArmsScreen::key_down(int& key) {
    Sheet& g = grid();
    // While a cell is being edited the keys belong to its editor.
    if (g.edit_mode() || common::is_grid_plain_key(key)) return;
    // A heading counts as row 1 here; Down reads the active row again, because it has to start
    // from 0.
    int col = g.active_col(), row = std::max(g.active_row(), 1);
    switch (key == keys::Return ? keys::Right : key) {
        case keys::Right: {
            // To the next cell that takes a share, from a row's end to the
            // next row's first; the last row wraps onto itself. Hidden rows
            // are passed over: their cells are nowhere to be seen.
            int c = col, r = row;
            bool found = false;
            // The step limit ends the search when nothing qualifies, and the active cell then
            // stays put. From column 11 of row 3 the search passes the static amount cell of row 4
            // and stops at column 2. With row 18 hidden, a search from the end of row 17 finds
            // nothing.
            for (int steps = 0; steps <= kRows * kNoCaps + 1 && !found; ++steps) {
                if (++c > kLast) {
                    c = 1;
                    r = std::min(r + 1, kRows);
                }
                found = g.cell_type(c, r) != grid::CellType::StaticText && !row_hidden(r);
            }
            if (found) {
                col = c;
                row = r;
            }
            break;
        }
        case keys::Down: {
            // From a heading, row 1 is the first looked at.
            int r = g.active_row() + 1;
            // Grey stands for locked here, which covers the share cells of hidden rows without
            // asking row_hidden. A new colour for locked cells would need a change in this test.
            while (r <= kRows &&
                   (g.cell_type(col, r) == grid::CellType::StaticText || g.back_color(col, r) == grid::kLightGrey))
                ++r;
            // From row 18 this goes to column 2 of the same row. The Amount column ends here too,
            // since its cells are static text in every row.
            if (r > kRows) {
                r = kRows;
                col = kFirst;
            }
            row = r;
            break;
        }
        case keys::Home:
            row = 1;
            col = kFirst;
            break;
        case keys::End:
            row = kRows;
            col = kFirst;
            break;
        case keys::Up:
        case keys::Left:
            // The grid moves; the row stays lit should it not move at all.
            move_highlight(row);
            return;
        default: return;
    }
    // The key is used up; left as it was, the grid would act on it as well and move a second time.
    key = 0;
    move_highlight(row);
    g.set_active_cell(col, row);
}

// ---- Writing --------------------------------------------------------------------------

ArmcapFile CapsOnArmsScreen::file_of_grid() {
    // The headings are parsed from their text, so a retyped structure is saved as the cell shows
    // it. No sum is checked here; that is left to write.
    const Sheet& g = grid();
    ArmcapFile out;
    for (int col = kFirst; col <= kLast; ++col) {
        Long cap = 0;
        Single rate = 0;
        split_cap_header(g.text(col, 0), cap, rate);
        out.caps[structure(col)] = cap;
        out.rates[structure(col)] = rate;
    }
    for (int row = 1; row <= kRows; ++row)
        for (int col = kFirst; col <= kLast; ++col)
            // A hidden row's shares are not the user's to change: they go
            // back as read, two decimals and all.
            out.pcts[at(row)][structure(col)] =
                row_hidden(row) ? stored_.pcts[at(row)][structure(col)] : shown_share(g, col, row);
    return out;
}

void CapsOnArmsScreen::write(const std::string& file_name, Integer& status) {
    // All shown rows are checked before the file is touched, and the first one over 100 ends the
    // save. Hidden rows are left out because the user could not correct them.
    for (int row = 1; row <= kRows; ++row) {
        if (row_hidden(row) || row_sum(row) <= 100) continue;
        // status is set on a refusal alone. On the way through to write_armcap it keeps the value
        // the caller passed in.
        status = -1;
        // The save can come from outside through save_pt_10a, so the form is brought up before the
        // row is pointed out.
        form().show();
        move_highlight(row);
        grid().set_active_cell(kLast, row);
        forms::beep();
        // The line by its title and its "No Caps" remainder, which shows
        // by how much the row is over.
        dialogs::msgbox(refusal_text(std::string(caps_save_refusal) + "\n" + caps_row_sum_rule,
                                     grid_cell_name(grid(), kNoCaps, row, 0)),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    write_armcap(file_name, file_of_grid());
}

void CapsOnArmsScreen::write_for_print(const std::string& file_name) { write_armcap(file_name, file_of_grid()); }

// ---- The module -----------------------------------------------------------------------

void save_pt_10a(const std::string& file_name, Integer& status) {
    // With the screen closed, status is left untouched as well.
    if (ParamScreen* s = open_param_screen(caps_on_arms_spec().window)) s->write(file_name, status);
}

void save_pt_10a_for_print(const std::string& file_name) {
    if (ParamScreen* s = open_param_screen(caps_on_arms_spec().window)) s->write_for_print(file_name);
}

ScreenModule caps_on_arms_module() {
    ScreenModule m = param_screen_module(caps_on_arms_spec(), [] { return std::make_unique<CapsOnArmsScreen>(); });
    m.writer = save_pt_10a;
    // The print writer has no refusal to report, so the status argument of the common signature is
    // ignored.
    m.print_writer = [](const std::string& file_name, Integer&) { save_pt_10a_for_print(file_name); };
    return m;
}

}  // namespace tessaly::alm
