/*
 * Runs a parameter screen whose grid holds check boxes, with its rows, columns, layout and file
 * form taken from a SwitchGridSpec. The opening steps size the grid, place the controls and write
 * the headings; set_data_fields then reads the file's whole numbers and turns the cells of each
 * switch row into boxes. A click goes to on_button, which leaves one box ticked in the row and
 * marks the screen changed, and write() turns the boxes back into lines through file_lines.
 * Section rows hold headings only and take no number in the file, so counting, loading and writing
 * must all skip them alike.
 */
#include "almgui/param_frame/switch_grid.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/param_frame/param_files.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::alm {

namespace {

using grid::Cell;
using grid::HAlign;
using grid::VAlign;

long half_even(double x) { return rt::clng(std::round(x * 1e6) / 1e6); }

}  // namespace

// ---- The screen -------------------------------------------------------------------------

SwitchGridScreen::SwitchGridScreen(const SwitchGridSpec& spec) : ParamScreen(spec.screen), sw_(spec) {
    forms::Form& f = form();
    // The label names depend on the layout: where there is a heading it is "Label1" and the note
    // is "Label2", while Distressed has a "Label2" note and no heading. heading_ is set for the
    // two headed layouts alone, so test the layout before using it.
    const bool headed = spec.layout == SwitchLayout::Allocation || spec.layout == SwitchLayout::LoanLines;
    const bool label2 = headed || spec.layout == SwitchLayout::Distressed;
    note_ = &f.add<forms::Label>(label2 ? "Label2" : "Label1");
    note_->set_word_wrap(true);
    note_->set_use_mnemonic(false);
    if (headed) {
        heading_ = &f.add<forms::Label>("Label1");
        forms::Font bold;
        bold.bold = true;
        heading_->set_font(bold);
        heading_->set_back_color(0xFFFFFF);
        heading_->move(120, 120, 6735, 255);
    }
    grid().on_button_clicked = [this](int c, int r, int) { on_button(c, r); };
    grid().on_key_down = [this](int& key, int) { on_key_down(key); };
}

SwitchGridScreen::~SwitchGridScreen() = default;

// The rows must not be empty, since front() has no meaning on an empty vector. Only a section in
// the first row is stepped over; the arrow keys can still land on a later one.
int SwitchGridScreen::first_row() const { return sw_.rows.front().section ? 2 : 1; }

// A cell that is not a check box counts as unticked, which covers section rows and cells not
// loaded yet. The const_cast only reaches the non-const grid(); nothing is changed through it.
bool SwitchGridScreen::ticked(int col, int row) const {
    const Cell& c = const_cast<SwitchGridScreen*>(this)->grid().cell(col, row);
    return c.type() == grid::CellType::CheckBox && c.checked();
}

// This replaces the base's reading of the titles, which set_data_fields does here for every
// layout.
void SwitchGridScreen::read_shared_tables() {
    if (sw_.layout == SwitchLayout::Distressed || sw_.layout == SwitchLayout::OfferRate ||
        sw_.layout == SwitchLayout::LoanLines)
        read_finance_statement();
}

// Each cell is reset to a new Cell, which drops its text and type, so this has to run before the
// headings and the boxes are set. Grid row r stands for rows[r - 1], as row 0 is the heading row;
// rows that are not sections keep the height they have.
void SwitchGridScreen::set_cell_properties() {
    grid::Sheet& g = grid();
    const int rows = static_cast<int>(sw_.rows.size());
    g.set_max_cols(sw_.cols);
    g.set_max_rows(rows);
    g.set_col_width(0, sw_.title_width);
    for (int c = 1; c <= sw_.cols; ++c) g.set_col_width(c, sw_.switch_width);
    g.set_row_height(0, sw_.header_height);
    for (int r = 1; r <= rows; ++r)
        if (sw_.rows[static_cast<size_t>(r - 1)].section) g.set_row_height(r, sw_.section_height);
    g.update(grid::Block{0, 0, sw_.cols, 0}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
    });
    g.update(grid::Block{0, 1, sw_.cols, rows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Left;
        c.word_wrap = true;
    });
}

void SwitchGridScreen::locate_controls() {
    grid::Sheet& g = grid();
    const long sw = forms::screen().width(), sh = forms::screen().height();
    long ww = 0, wh = 0, wl = 0, wt = 0, gw = 0, gh = 0, gt = 0, save_top = 0;
    bool pair_centred = true;
    // A screen of 11000 or more puts the window at 1000. On one of 9000, the Allocation window of
    // 6630 goes to (9000 - 1500 - 6630) / 2 = 435.
    auto centred_top = [&](long h) { return sh >= 11000 ? 1000L : rt::clng((sh - 1500 - h) / 2.0); };
    switch (sw_.layout) {
        case SwitchLayout::Allocation:
            ww = 8770, wh = 6630, wt = centred_top(wh);
            gw = ww - 1000, gh = wh - 4000, gt = 500, save_top = wh - 3200;
            pair_centred = false;
            break;
        // The one layout here sized from its grid. Widths adding up to 80 and heights to 300 need
        // 125 * 80 + 500 = 10500 by 22.8 * 300 + 3800 = 10640. On a screen of 12000 by 11520 the
        // width fits but the height is cut to 7720, so bars is 2 (vertical) and the grid gets
        // 10000 by 3920.
        case SwitchLayout::Distressed: {
            double widths = 0, heights = 0;
            for (int c = 0; c <= g.max_cols(); ++c) widths += g.col_width(c);
            for (int r = 0; r <= g.max_rows(); ++r) heights += g.row_height(r);
            const long w0 = half_even(125 * widths) + 500, h0 = half_even(22.8 * heights) + 3800;
            ww = std::min(w0, sw - 190), wh = std::min(h0, sh - 3800), wt = 1000;
            const int bars = (ww < w0 ? 1 : 0) + (wh < h0 ? 2 : 0);
            g.set_scroll_bars(static_cast<grid::ScrollBars>(bars));
            gw = ww - 500, gh = wh - 3800, gt = 500, save_top = wh - 2800;
            break;
        }
        case SwitchLayout::Convexity:
            ww = 8750, wh = 7140, wt = 1000;
            gw = ww - 1000, gh = wh - 4300, gt = 1500, save_top = wh - 1500;
            break;
        case SwitchLayout::OfferRate:
            ww = 8500, wh = 8250, wt = centred_top(wh);
            gw = ww - 1000, gh = wh - 6075, gt = 3500, save_top = wh - 1700;
            break;
        case SwitchLayout::LoanLines:
            ww = 8750, wh = 7090, wt = centred_top(wh);
            gw = ww - 1000, gh = wh - 4000, gt = 1500, save_top = wh - 1500;
            break;
    }
    wl = rt::clng((sw - ww) / 2.0);
    if (sw_.layout == SwitchLayout::Distressed) wl -= 50;
    // The fixed layouts show no bars; Distressed has already set its own in the switch above, and
    // this must not undo them.
    if (sw_.layout != SwitchLayout::Distressed) g.set_scroll_bars(grid::ScrollBars::None);
    form().move(static_cast<int>(wl), static_cast<int>(wt), static_cast<int>(ww), static_cast<int>(wh));
    const long gl = rt::clng((ww - gw) / 2.0);
    g.move(static_cast<int>(gl), static_cast<int>(gt), static_cast<int>(gw), static_cast<int>(gh));

    const long bw = 1200, bh = 400;
    // Allocation sets the pair flush with the grid's right edge: the grid runs from 500 to 8270,
    // Save starts at 500 + 7770 - 3800 = 4470 and Close at 7070, ending at 8270. The others centre
    // it: for Convexity, with a grid 7750 wide, Save starts at 500 + 1975 = 2475.
    const long save_left =
        pair_centred ? gl + rt::clng((gw - bw - bw - 1400) / 2.0) : gl + gw - bw - bw - 1400;
    place_buttons({save_left, save_top, bw, bh}, {save_left + bw + 1400, save_top, bw, bh});

    switch (sw_.layout) {
        // The notes as wide as the grid and tall enough that their last line
        // shows (the six lines of 10C do not fit 6255 by 1200).
        case SwitchLayout::Allocation:
            note_->move(static_cast<int>(gl), static_cast<int>(wh - 2000), static_cast<int>(gw), 1500);
            break;
        case SwitchLayout::Distressed: note_->move(static_cast<int>(gl), static_cast<int>(wh - 2000), 6255, 1400); break;
        case SwitchLayout::LoanLines: note_->move(static_cast<int>(gl), 500, 8000, 975); break;
        case SwitchLayout::Convexity:
            note_->move(static_cast<int>(gl), 500, static_cast<int>(gw), 500);
            note_->set_caption(
                "Prepayment assumptions will change in shock tests when the user selects \"convexity is on\" for the "
                "particular loan category.");
            break;
        case SwitchLayout::OfferRate: {
            // Half a grid's margin wider than the grid, but never past the
            // window's inside: a paragraph that wraps would run under the
            // border and lose its ends.
            const long room = form().scale_width() - gl - 60;
            // The grid is 7500 wide and starts at 500, so the note asks for 8000. With an inside
            // width of 8400 it would get 8400 - 500 - 60 = 7840 instead.
            note_->move(static_cast<int>(gl), 500, static_cast<int>(std::min(gw + 500, room)), 2500);
            // The caption is set before the height is checked, because the check measures the
            // wrapped text. The note can then grow from 2500 to at most 3500 - 500 = 3000, where
            // the grid begins.
            note_->set_caption(
                "For each section of assets and liabilities if \"Use Current Offer/Reinvestment Rates\" is\n"
                "selected, different reinvestment rates may be used in Income Simulation than the\n"
                "Current Market Rates used for discounting cash flows for the NEV analysis.\n\n"
                "When \"Use Current Offer/Reinvestment Rates\" is selected, a Current Offer/Reinvestment Rates column "
                "in Part 5C will appear and must be updated to reflect current offer rates or reinvestment rates for "
                "Income Simulation. Current Market Rates will still be used for discounting in the NEV analysis.\n\n"
                "If \"Use Current Market Rates\" is selected for any section of assets and/or liabilities,\n"
                "then the Current Market Rates in Part 5C will also be the assumed reinvestment rates\n"
                "used in Income Simulation for the specified categories.");
            // Down to the grid if its lines need it, so the last one shows.
            if (const int needed = note_->wrapped_text_height(); needed > note_->height())
                note_->set_height(std::min(needed, static_cast<int>(gt) - 500));
            break;
        }
    }
}

// Called at the end of set_data_fields, not as an opening step of its own. It covers two layouts;
// Convexity and OfferRate get their text in locate_controls.
void SwitchGridScreen::set_labels() {
    if (sw_.layout == SwitchLayout::Allocation) {
        heading_->set_caption(bank_edition ? "C. ALLOCATION OF CHECKING && SAVINGS, Lines 81-84 and 86-90:"
                                           : "C. ALLOCATION OF SHARE DRAFTS && SHARES");
        // The first piece is made a std::string because two plain literals cannot be joined with
        // +. The brackets round the choice of edition are needed too, as + binds tighter than ?:.
        note_->set_caption(
            std::string(" A \"Non-Rate Sensitive\" classification overrides the Rate Sensitivity Factor \n") +
            "(RSF) associated with offering rates set in PART 5C for that category. A 0.0 \n" +
            "RSF will be used for any Non-Rate Sensitive category in both Income Simulation \n" +
            (bank_edition ? "and NEV Analysis (assuming the Non-Maturity Deposit Model in Part 12B is activated).\n"
                          : "and NEV Analysis (assuming the Non-Maturity Share Model in Part 12B is activated).\n") +
            "A Non-Rate Sensitive classification means that the cost on the account will not \n" +
            "change in any shock test.\n");
    } else if (sw_.layout == SwitchLayout::Distressed) {
        note_->set_caption(
            "Note: Distressed Investments are severely impaired due to a deterioration in credit."
            " Generally, these investments would have a market yield of at least 10% "
            " over Treasuries. Therefore, for categories of distressed investments,"
            " select the column on the right side of this screen. In Part 5C enter both"
            " a Current Market Rate and a % of Par (price). For those categories,"
            " the Current Market Rate will be used to compute the income and % of Par"
            " (price) will be used to compute the market value.   ");
    }
}

void SwitchGridScreen::set_headers() {
    grid::Sheet& g = grid();
    // A header list shorter than the columns is allowed; the cells beyond it keep the empty text
    // from set_cell_properties.
    for (int c = 0; c <= sw_.cols && c < static_cast<int>(sw_.headers.size()); ++c) {
        g.update(c, 0, [&](Cell& x) {
            if (sw_.centred_headers) x.v_align = VAlign::Center;
            x.set_text(sw_.headers[static_cast<size_t>(c)]);
        });
    }
    for (int r = 1; r <= static_cast<int>(sw_.rows.size()); ++r) {
        const SwitchRow& row = sw_.rows[static_cast<size_t>(r - 1)];
        // Switch rows are skipped because set_data_fields writes their titles, once the
        // statement's titles have been read.
        if (!row.section) continue;
        g.update(0, r, [&](Cell& x) {
            x.h_align = HAlign::Center;
            x.v_align = VAlign::Center;
            x.set_text(row.fixed_title);
        });
        for (int c = 1; c <= sw_.cols; ++c) {
            const auto k = static_cast<size_t>(c - 1);
            // Section headers start at column 1, so column c takes entry c - 1. A section with
            // fewer headers than columns gets a blank in the rest.
            if (k >= row.section_headers.size()) {
                g.set_text(c, r, " ");
                continue;
            }
            g.update(c, r, [&](Cell& x) {
                x.h_align = HAlign::Center;
                x.v_align = VAlign::Center;
                x.set_text(row.section_headers[k]);
            });
        }
    }
    if (sw_.layout == SwitchLayout::OfferRate && bank_edition) form().set_caption("Switches for Offer-Rate Categories");
}

// This is what makes a cell a switch: ticked() and on_button() both go by the check-box type, so a
// cell that never passes through here cannot be ticked.
void SwitchGridScreen::set_check_box(int col, int row, bool on) {
    grid().update(col, row, [on](Cell& c) {
        c.make_check_box();
        c.h_align = HAlign::Center;
        c.set_checked(on);
    });
}

// With ten rows, one of them a section, and two columns, EveryBox takes 9 * 2 = 18 numbers and the
// other forms 9. The count has to match what set_data_fields steps through, or its index would run
// past the values.
int switch_file_count(const SwitchGridSpec& spec) {
    int switch_rows = 0;
    for (const SwitchRow& row : spec.rows)
        if (!row.section) ++switch_rows;
    return spec.form == SwitchFileForm::EveryBox ? switch_rows * spec.cols : switch_rows;
}

std::string SwitchGridScreen::set_data_fields() {
    read_finance_titles();
    grid::Sheet& g = grid();
    for (int r = 1; r <= static_cast<int>(sw_.rows.size()); ++r) {
        const SwitchRow& row = sw_.rows[static_cast<size_t>(r - 1)];
        if (row.section) continue;
        const auto line = static_cast<size_t>(row.line);
        g.set_text(0, r, row.line ? std::to_string(row.line) + " " + finance_title[line] : row.fixed_title);
    }
    std::string problem;
    const std::vector<long> values = read_whole_numbers(sw_.screen.data_file, switch_file_count(sw_), problem);
    size_t k = 0;
    for (int r = 1; r <= static_cast<int>(sw_.rows.size()); ++r) {
        if (sw_.rows[static_cast<size_t>(r - 1)].section) continue;
        for (int c = 1; c <= sw_.cols; ++c) {
            bool on = false;
            // Take two columns and the value 1: TickedColumn ticks column 2, as 1 == 2 - 1, and
            // SecondColumn ticks it too. SecondColumn treats any other value as column 1, while
            // TickedColumn ticks nothing for a value past the last column. A number the file lacks
            // reads as 0, which leaves an EveryBox box empty and ticks column 1 in the other two
            // forms.
            switch (sw_.form) {
                case SwitchFileForm::EveryBox: on = values[k++] != 0; break;
                case SwitchFileForm::TickedColumn: on = values[k] == c - 1; break;
                case SwitchFileForm::SecondColumn: on = (values[k] == 1) == (c == 2); break;
            }
            set_check_box(c, r, on);
        }
        // EveryBox has already moved on once per box; the other forms use one number for the whole
        // row, so they step here.
        if (sw_.form != SwitchFileForm::EveryBox) ++k;
    }
    set_labels();
    // State 1 lets on_button act; 2 means a click is being handled.
    click_state_ = 1;
    return problem;
}

// Works like a set of option buttons per row. Clicking a box that is already ticked leaves it
// ticked, because the clicked box is set again at the end, so an accepted click never empties a
// row. State 2 holds off any button event that arrives while this one clears and sets boxes.
void SwitchGridScreen::on_button(int col, int row) {
    if (!part_open[spec().id] || click_state_ == 2) return;
    if (col < 1 || row < 1 || grid().cell(col, row).type() != grid::CellType::CheckBox) return;
    click_state_ = 2;
    if (!tick_allowed(col, row)) {
        // The grid ticked the box as it was clicked: take that back.
        grid().update(col, row, [](Cell& x) { x.set_checked(false); });
        tick_refused(col, row);
        click_state_ = 1;
        return;
    }
    for (int c = 1; c <= sw_.cols; ++c)
        if (c != col && ticked(c, row)) grid().update(c, row, [](Cell& x) { x.set_checked(false); });
    // The hook runs when the row's other boxes are already cleared but before the clicked one is
    // set for good.
    before_tick(col, row);
    grid().update(col, row, [](Cell& x) { x.set_checked(true); });
    grid().set_active_cell(col, row);
    set_changed();
    click_state_ = 1;
}

// Moves stop at the edges: Right or Return in the last column stays there and does not go on to
// the next row. A current column of 0 or less counts as column 1.
void SwitchGridScreen::on_key_down(int& key) {
    grid::Sheet& g = grid();
    if (common::is_grid_plain_key(key) || key == forms::keys::LineFeed) return;
    int c = g.active_col() <= 0 ? 1 : g.active_col();
    int r = g.active_row();
    const int last_row = g.max_rows();
    switch (key) {
        case forms::keys::Down: r = std::min(r + 1, last_row); break;
        case forms::keys::Up: r = std::max(r - 1, first_row()); break;
        case forms::keys::Left: c = std::max(c - 1, 1); break;
        case forms::keys::Right:
        case forms::keys::Return: c = std::min(c + 1, sw_.cols); break;
        case forms::keys::Home: r = first_row(), c = 1; break;
        case forms::keys::End: r = last_row, c = sw_.cols; break;
        default: return;
    }
    // Clearing the key marks it as used, so that the grid does not act on it as well. Keys not
    // handled above have already returned with their value intact.
    key = 0;
    highlight_grid_row(g, r);
    g.set_active_cell(c, r);
}

// Writes what set_data_fields can read back, one line for each switch row. With three columns and
// the second ticked, EveryBox gives 0, 1 and 0, each followed by three blanks, plus one blank at
// the end; TickedColumn gives " 1 ".
std::vector<std::string> SwitchGridScreen::file_lines() const {
    std::vector<std::string> lines;
    for (int r = 1; r <= static_cast<int>(sw_.rows.size()); ++r) {
        if (sw_.rows[static_cast<size_t>(r - 1)].section) continue;
        std::string line;
        switch (sw_.form) {
            case SwitchFileForm::EveryBox:
                for (int c = 1; c <= sw_.cols; ++c) line += ticked(c, r) ? "1   " : "0   ";
                line += " ";
                break;
            case SwitchFileForm::TickedColumn: {
                // One line per row whatever its ticks, so no later line shifts.
                int value = 0;
                // Going from right to left lets the leftmost tick win: with columns 1 and 3 ticked
                // the value is 0. A row without a tick also gives 0, so it comes back with column
                // 1 ticked.
                for (int c = sw_.cols; c >= 1; --c)
                    if (ticked(c, r)) value = c - 1;
                line = " " + std::to_string(value) + " ";
                break;
            }
            // Only column 2 is looked at; column 1 is taken as its opposite when the file is read.
            case SwitchFileForm::SecondColumn: line = ticked(2, r) ? "1   " : "0   "; break;
        }
        lines.push_back(line);
    }
    return lines;
}

// There are no checks here, so the status is left alone and a save fails only when the file cannot
// be written.
void SwitchGridScreen::write(const std::string& file_name, Integer&) { write_param_lines(file_name, file_lines()); }

// ---- The descriptor every switch screen starts from ------------------------------------

namespace {

// CellProperties has to come before Headers and DataFields, because it resets every cell and would
// wipe their text and boxes.
const std::vector<OpeningStep> kBuildUp = {OpeningStep::ReadFinanceTitles, OpeningStep::LocateControls,
                                           OpeningStep::CellProperties, OpeningStep::Headers,
                                           OpeningStep::DataFields};
}  // namespace

// Gives a screen the settings the switch screens share; the caller can change any of them in the
// returned copy. Clicks and the first cell start at column 1, not the default 2, because the boxes
// begin there. The save rule and the prompt's form keep their defaults.
ParamScreenSpec switch_screen(Screen id, const char* window, const char* caption, const char* file,
                              std::string prompt) {
    ParamScreenSpec s;
    s.id = id;
    s.window = window;
    s.caption = caption;
    s.opening = kBuildUp;
    s.first_row = 1;
    s.first_col = 1;
    s.data_file = file;
    s.prompt_title = std::move(prompt);
    s.click.first_row = 1;
    s.click.first_col = 1;
    s.max_button = false;
    s.what = "switches";
    return s;
}

}  // namespace tessaly::alm
