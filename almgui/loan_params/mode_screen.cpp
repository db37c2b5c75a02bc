#include "almgui/loan_params/mode_screen.h"

#include <algorithm>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/messages.h"
#include "almgui/loan_params/loan_param_files.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {
namespace {

namespace keys = forms::keys;
using grid::Cell;
using grid::CellType;
using grid::HAlign;

constexpr int kRows = 28;
constexpr int kMonths = 12;
constexpr int kSummaryCol = 13;
bool is_title_row(int row) { return (row - 1) % 7 == 0; }

}  // namespace

const char* const mode_total_message =
    "               Part 9\nUser-Estimates must total 100%\n           Data not saved";

namespace {

ParamFrameSpec frame_of(const ModeSpec& spec) {
    ParamFrameSpec f = captioned_frame(spec.form, spec.id, spec.caption, spec.data_file, spec.closing_question);
    f.grid_name = "Grid1";
    return f;
}

}  // namespace

ModeScreen::ModeScreen(const ModeSpec& spec) : ParamFrame(frame_of(spec)), spec_(spec) {
    grid::Sheet& g = grid();
    g.on_change = [this](int, int r) {
        if (r >= 1 && r <= kRows && !is_title_row(r)) show_summary(r, spec_.summary_format_edited);
    };
    g.on_click = [this](int c, int r) { on_click(c, r); };
    g.on_key_down = [this](int& key, int) { on_key_down(key); };
    // A key typed is the edit: Change alone does not mark the screen.
    g.on_key_press = [this](int& key) {
        if (key != keys::Return) set_changed();
    };
}

ModeScreen::~ModeScreen() = default;

// The window takes the size its grid needs (at most the screen less 600
// across and 1,700 down), so every month and the summary column show; the
// grid leaves 300 twips beside it and 1,250 below it for the buttons.
void ModeScreen::place_controls() {
    WindowFit fit;
    fit.extra_width = 300;
    fit.extra_height = 1250;
    fit.scroll_bar_room = 230;
    fit.screen_width_margin = 600;
    fit.screen_height_margin = 1700;
    const FittedGrid placed = fit_window_to_grid(grid(), fit);
    form().move(static_cast<int>(placed.window_left), 0, static_cast<int>(placed.window_width),
                static_cast<int>(placed.window_height));
    grid().set_scroll_bars(placed.bars);
    const int grid_w = static_cast<int>(placed.grid_width);
    grid().move(0, 0, grid_w, static_cast<int>(placed.grid_height));
    const int top = static_cast<int>(placed.window_height) - 1000;
    const int save_left = (grid_w - 4000) / 2;
    save_button().move(save_left, top, 1200, 400);
    close_button().move(save_left + 1400, top, 1200, 400);
}

void ModeScreen::load_screen() {
    grid::Sheet& g = grid();
    g.set_max_cols(kSummaryCol);
    g.set_max_rows(kRows);
    g.update(grid::Block{0, 0, kSummaryCol, kRows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Right;
    });
    g.set_col_width(-1, 5);
    g.set_col_width(0, 25);
    g.set_col_width(kSummaryCol, 7);
    g.set_row_height(-1, grid::Sheet::kDefaultRowHeight);
    if (spec_.heading_height > 0) g.set_row_height(0, spec_.heading_height);
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    g.update(grid::Block{0, 0, kSummaryCol, 0}, [](Cell& c) { c.h_align = HAlign::Center; });
    g.set_text(0, 0, " ");
    for (int m = 1; m <= kMonths; ++m) g.set_text(m, 0, months[m - 1]);
    g.set_text(kSummaryCol, 0, spec_.summary_heading);

    rt::TextReader in = common::open_data_file_in(spec_.data_file);
    read_ = read_mode_file(in);

    for (int group = 0; group < 4; ++group) {
        const int row = group * 7 + 1;
        g.set_row_height(row, spec_.title_row_height);
        g.update(0, row, [&](Cell& c) {
            c.set_text(spec_.group_titles[static_cast<size_t>(group)][bank_edition ? 1 : 0]);
            c.h_align = HAlign::Left;
            // A title longer than the title column goes on over the lines
            // its row holds, never cut at the column's edge.
            c.word_wrap = true;
        });
    }
    for (int mode = 1; mode <= 24; ++mode) {
        const int row = row_of_mode(mode);
        g.update(0, row, [&](Cell& c) {
            c.set_text(spec_.row_titles[static_cast<size_t>(mode - 1)]);
            c.h_align = HAlign::Left;
        });
        for (int m = 1; m <= kMonths; ++m) {
            const Single v = read_[static_cast<size_t>(mode)][static_cast<size_t>(m - 1)];
            if (is_fixed(mode)) {
                g.update(m, row, [&](Cell& c) {
                    c.set_text(rt::format(v, "##0.0"));
                    c.back_color = grid::kLightGrey;
                });
            } else {
                g.update(m, row, [&](Cell& c) {
                    c.make_float(1, "0", "100.");
                    c.h_align = HAlign::Right;
                    c.set_text(rt::format(v, spec_.user_value_format));
                });
            }
        }
        g.set_back_color(kSummaryCol, row, grid::kLightGrey);
        show_summary(row, spec_.summary_format_loaded);
    }
    place_controls();
    highlight_grid_row(g, spec_.first_user_row);
    g.set_active_cell(1, spec_.first_user_row);
}

// The months as the cells show them, in single precision.
Single ModeScreen::row_summary(int row) const {
    Single sum = 0;
    for (int m = 1; m <= kMonths; ++m) sum += static_cast<Single>(rt::val(grid().text(m, row)));
    return spec_.average ? sum / 12 : sum;
}

void ModeScreen::show_summary(int row, const char* format) {
    grid().set_text(kSummaryCol, row, rt::format(row_summary(row), format));
}

bool ModeScreen::takes_entry(int col, int row) const { return grid().cell_type(col, row) != CellType::StaticText; }

void ModeScreen::move_to(int col, int row) {
    highlight_grid_row(grid(), row);
    grid().set_active_cell(col, row);
}

void ModeScreen::on_click(int col, int row) {
    clear_row_highlight(grid());
    col = std::clamp(col, 1, kMonths);
    int r = row < 6 ? spec_.first_user_row : row;
    while (r < kRows && !takes_entry(col, r)) ++r;
    move_to(col, r);
}

void ModeScreen::on_key_down(int& key) {
    grid::Sheet& g = grid();
    if (common::is_grid_plain_key(key)) return;
    if (g.edit_mode()) {
        // The keys end an entry and move on, as they move from a cell not
        // being edited: "8.3" and Enter goes right to the next month. An
        // entry the cell refuses stays in its editor, the grid's to say so.
        std::string shown;
        if (!g.cell(g.active_col(), g.active_row()).accepts_entry(g.edit_text(), shown)) return;
        g.set_edit_mode(false);
    }
    clear_row_highlight(g);
    int row = g.active_row();
    int col = std::clamp(g.active_col(), 1, kMonths);
    switch (key) {
        case keys::Down:
            for (int r = row + 1; r <= kRows; ++r)
                if (takes_entry(col, r)) {
                    row = r;
                    break;
                }
            break;
        case keys::Up:
            if (row <= 6) {
                row = spec_.first_user_row;
            } else {
                for (int r = row - 1; r >= 1; --r)
                    if (takes_entry(col, r)) {
                        row = r;
                        break;
                    }
            }
            break;
        case keys::Left: col = std::max(col - 1, 1); break;
        case keys::Right:
        case keys::Return: col = std::min(col + 1, kMonths); break;
        case keys::Home:
            row = spec_.first_user_row;
            col = 1;
            break;
        case keys::End:
            row = kRows;
            col = kMonths;
            break;
        default: break;  // line feed: no move
    }
    key = 0;
    move_to(col, row);
}

void ModeScreen::write(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (int mode = 1; mode <= 24; ++mode) {
        const int row = row_of_mode(mode);
        for (int m = 1; m <= kMonths; ++m) {
            // A fixed mode goes back as read: in its one-decimal form when
            // that is the value, else in full. An emptied estimate is a zero.
            std::string value;
            if (is_fixed(mode)) {
                value = mode_value_text(read_[static_cast<size_t>(mode)][static_cast<size_t>(m - 1)]);
            } else {
                value = rt::cstr(grid().number(m, row));
            }
            out.print(value + "    ");
        }
        out.end_line();
    }
    out.close();
}

void ModeScreen::save_to(const std::string& file_name, Integer& status) {
    for (int row = 1; row <= kRows; ++row) {
        if (grid().cell_type(1, row) != CellType::Float) continue;
        const Single total = row_summary(row);
        if (total < 99.5f || total > 100.4f) {
            status = -1;
            form().show();
            forms::beep();
            grid().set_focus();
            // The mode by its row, title and total: the screen leaves the
            // row unmarked, and four groups of modes may hide it.
            dialogs::msgbox(refusal_text(mode_total_message, grid_cell_name(grid(), kSummaryCol, row, 0)),
                            dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
            return;
        }
    }
    write(file_name);
}

void ModeScreen::write(const std::string& file_name, Integer& status) {
    if (spec_.checks_total)
        save_to(file_name, status);
    else
        write(file_name);
}

}  // namespace tessaly::alm
