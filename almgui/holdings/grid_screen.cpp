/*
 * Builds a holdings grid window from its spec, connects the sheet's events to their handlers, and
 * loads and lays out the rows. An opening runs through load_screen, which sizes and types the
 * cells, places the controls and sets headers and lists before it takes the rows from the data
 * file or from a draft sheet; loaded() then finishes the opening. Spec columns count from 0 and
 * sheet columns from 1, with sheet row 0 as the header. Whatever changes a width or the number of
 * rows has to end in B_Locate_Controls, directly or through reset_form, so that window and buttons
 * fit the sheet again.
 */
#include "almgui/holdings/grid_screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "almgui/core/messages.h"
#include "almgui/holdings/find_dialog.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"

namespace tessaly::alm {

using grid::Cell;
using grid::HAlign;

void show_reminder(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, reminder_title);
}

// ---- Frame -------------------------------------------------------------------

GridScreen::GridScreen(GridScreenSpec spec, Integer& row_count)
    : GridBase(spec.form_name, spec.screen, spec.caption), spec_(std::move(spec)), row_count_(row_count) {
    build_form();
}

GridScreen::~GridScreen() {
    // A stale object of the window leaves the live one's dialog alone.
    if (live_grid_of(spec_.form_name) == this) close_find_dialog(spec_.form_name);
}

// Creates the controls once, in the constructor; their places come later from B_Locate_Controls.
void GridScreen::build_form() {
    forms::Form& f = form();
    f.set_max_button(false);
    label1_ = &f.add<forms::Label>("Label1");
    grid_ = &add_sheet("grid1");
    for (const GridButton& b : spec_.buttons) {
        auto& cb = f.add<forms::CommandButton>(b.name);
        cb.set_caption(b.caption);
        cb.set_width(b.width);
        const ButtonRole role = b.role;
        cb.on_click = [this, role] {
            // Clicks that arrive while the screen is not open are ignored, as in the sheet's
            // handlers.
            if (!is_open()) return;
            switch (role) {
                case ButtonRole::Close: form().unload(); break;
                case ButtonRole::Save: save(); break;
                case ButtonRole::AddRow: add_row(); break;
                case ButtonRole::DeleteRow: delete_row(); break;
                case ButtonRole::ClearAll: clear_all_rows(); break;
                case ButtonRole::Find: open_find_dialog(spec_.form_name); break;
                case ButtonRole::Update: break;  // the screen's own import update plugs in here
            }
        };
        // Keeps buttons_ in the same order as spec_.buttons; button() relies on the two sharing an
        // index.
        buttons_.push_back(&cb);
    }
    label2_ = &f.add<forms::Label>("Label2");
    label2_->set_caption(spec_.note);

    // The handlers hold this, so the object must stay at its address for as long as the sheet can
    // raise events.
    grid_->on_change = [this](int c, int r) { on_change(c, r); };
    grid_->on_click = [this](int c, int r) { on_click(c, r); };
    grid_->on_leave_cell = [this](int c, int r, int nc, int nr, bool&) { on_leave_cell(c, r, nc, nr); };
    grid_->on_right_click = [this](int type, int c, int r, int, int) { on_right_click(type, c, r); };
    grid_->on_button_clicked = [this](int c, int r, int) { on_button_clicked(c, r); };
    grid_->on_key_down = [this](int& key, int) { on_key_down(key); };
    grid_->on_key_press = [this](int& key_ascii) { on_key_press(key_ascii); };
    // Must follow the loop that fills buttons_. A spec without a Save button makes button() throw,
    // and the construction fails.
    set_save_control(button(ButtonRole::Save));
}

// Returns the first button with the role and throws when the spec has none, so callers need no
// null test.
forms::CommandButton& GridScreen::button(ButtonRole role) {
    for (size_t i = 0; i < spec_.buttons.size(); ++i)
        if (spec_.buttons[i].role == role) return *buttons_[i];
    throw std::out_of_range("no such button on " + spec_.form_name);
}

// Replaces the empty Update action set in build_form. The button starts disabled and is enabled by
// offer_imports when rows are waiting.
void GridScreen::on_update(std::function<void()> update) {
    forms::CommandButton& b = button(ButtonRole::Update);
    b.set_enabled(false);
    b.on_click = [this, update = std::move(update)] {
        if (is_open()) update();
    };
}

// Turns a column key into its sheet column: the first spec column gives 1. An unknown key throws
// rather than returning a column that could be mistaken for a real one.
int GridScreen::col(const std::string& key) const {
    for (size_t i = 0; i < spec_.columns.size(); ++i)
        if (spec_.columns[i].key == key) return static_cast<int>(i) + 1;
    throw std::out_of_range("no column " + key + " on " + spec_.form_name);
}

// The inverse step, from sheet column to spec entry; column 0 is refused along with those past the
// end.
const GridColumn& GridScreen::column(int col) const {
    if (col < 1 || col > static_cast<int>(spec_.columns.size()))
        throw std::out_of_range("no column " + std::to_string(col) + " on " + spec_.form_name);
    return spec_.columns[static_cast<size_t>(col - 1)];
}

int GridScreen::last_input_col() const { return bank_edition ? spec_.bank_last_input_col : spec_.last_input_col; }

std::string GridScreen::sheet_path() const { return common::scenario_path() + "/" + spec_.sheet_file; }

void GridScreen::focus_grid() { grid_->set_focus(); }

// ---- Opening and closing ---------------------------------------------------------

std::string GridScreen::load_failure_heading() const { return spec_.data_file + " cannot be loaded:\n"; }

void GridScreen::load_screen() {
    read_alm_dates();
    // Read whole at its opening: the head now, the records as the rows are
    // filled.
    rt::TextReader in = common::open_data_file_in(spec_.data_file);
    const FileHead head = read_data_file(in);
    // Set before A_set_cell_properties, which sizes the sheet by this count.
    row_count_ = static_cast<Integer>(head.row_count);
    maturity_before_statement_ = false;
    A_set_cell_properties();
    B_Locate_Controls();
    C_set_headers();
    D_set_list_values();
    // A non-zero validity means the rows are in the draft sheet, so the records of the data file
    // are not used.
    if (head.validity != 0) {
        LoadGrid();
    } else {
        // The reader is local to this method, so the member may point to it just while the rows
        // are filled. The guard object sets it back to null on leaving the block, also when
        // filling throws.
        records_from_ = &in;
        struct Reading {
            rt::TextReader*& from;
            ~Reading() { from = nullptr; }
        } reading{records_from_};
        E_set_data_fields();
        // One reminder stands for all the matured rows marked while filling.
        if (maturity_before_statement_) show_reminder(spec_.maturity_reminder);
    }
    // Runs after the rows are in, because the widths are worked out from the sheet's contents.
    if (spec_.has_class_widths()) reset_form();
    if (row_count_ > 0) highlight_row(1);
    grid_->set_active_cell(1, 1);
}

void GridScreen::loaded() {
    after_load();
    if (spec_.import_part) offer_imports();
    // A guard still at 2 would make on_button_clicked drop every click, so each opening starts
    // from 1.
    row_click_guard_ = 1;
}

// The bank edition uses its own title if the spec gives one and falls back on the common title
// otherwise.
std::string GridScreen::closing_question() const {
    const std::string& title =
        bank_edition && !spec_.bank_part_title.empty() ? spec_.bank_part_title : spec_.part_title;
    return "Do you wish to save the changes in\n" + title + "\nbefore closing the screen?";
}

// The find dialog is closed whether or not there were changes, since it works on this window.
void GridScreen::closed(bool had_changes) {
    if (had_changes) reset_update_status();
    close_find_dialog(spec_.form_name);
}

void GridScreen::open_screens_changed() { apply_menu_exclusions(); }

// ---- Building the sheet -------------------------------------------------------------

void GridScreen::A_set_cell_properties() {
    grid::Sheet& g = *grid_;
    const int cols = static_cast<int>(spec_.columns.size());
    // A screen opened again starts from fresh cells, as a form loaded anew
    // does: no colour or type of the last session stays behind.
    g.set_max_rows(0);
    g.set_max_cols(cols);
    g.set_max_rows(row_count_);
    g.set_col_width(0, 0);
    for (int c = 1; c <= cols; ++c) {
        const GridColumn& gc = spec_.columns[static_cast<size_t>(c - 1)];
        // A negative bank width means that the bank edition has none of its own. Zero is a real
        // setting and hides the column: width 12 with bank width 0 gives 0 there and 12 elsewhere.
        g.set_col_width(c, bank_edition && gc.bank_width >= 0 ? gc.bank_width : gc.width);
    }
    // append_row gives an added row the same height of 11, so the two have to be changed together.
    g.set_row_height(-1, 11);
    g.set_row_height(0, spec_.header_height);
    // Gives the header and all rows one plain starting state; the steps that follow in load_screen
    // build on it.
    g.update(grid::Block{0, 0, cols, row_count_}, [](Cell& c) {
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
        c.shadow = false;
    });
    // The row test matters on an empty sheet, where the block would end above its first row. The
    // header cells of these columns stay static.
    if (spec_.first_hidden_col >= 1 && spec_.first_hidden_col <= cols && row_count_ >= 1)
        g.update(grid::Block{spec_.first_hidden_col, 1, cols, row_count_},
                 [](Cell& c) { c.make_float(0, "0", "999999999"); });
}

// Fits the window to the sheet first and then places everything else from the result, so it can be
// called again after any change of size.
void GridScreen::B_Locate_Controls() {
    grid::Sheet& g = *grid_;
    const GridLayout& lay = spec_.layout;
    const FittedGrid fit = fit_window_to_grid(g, lay.fit);
    form().move(static_cast<int>(fit.window_left + lay.window_left_shift), static_cast<int>(fit.window_top),
                static_cast<int>(fit.window_width), static_cast<int>(fit.window_height));
    g.set_scroll_bars(fit.bars);
    const long grid_left = fit.grid_left, grid_w = fit.grid_width, win_h = fit.window_height;
    g.move(static_cast<int>(grid_left), 500, static_cast<int>(grid_w), static_cast<int>(fit.grid_height));
    label1_->move(static_cast<int>(grid_left), 100, static_cast<int>(grid_w), 300);

    const int button_top = static_cast<int>(win_h - lay.buttons_above_bottom);
    int left = static_cast<int>(grid_left);
    // Places the buttons from left to right with a gap of 500: one at 300 that is 1200 wide puts
    // the next at 2000.
    for (forms::CommandButton* b : buttons_) {
        b->move(left, button_top);
        left += b->width() + 500;
    }
    // Reads the position of a button, so it must come after the loop that moves them.
    const int note_left = lay.note_under ? button(*lay.note_under).left() : static_cast<int>(grid_left);
    label2_->move(note_left, button_top + lay.note_below_buttons, static_cast<int>(grid_w), 300);
}

namespace {
// Joins the lines with line breaks and none at the end; no lines give an empty text.
std::string grid_header_lines_text(const std::vector<std::string>& lines) {
    std::string text = lines.empty() ? std::string() : lines[0];
    for (size_t k = 1; k < lines.size(); ++k) text += "\n" + lines[k];
    return text;
}
}  // namespace

void GridScreen::C_set_headers() {
    for (size_t i = 0; i < spec_.columns.size(); ++i) {
        const auto& h = spec_.columns[i].header;
        // A column without a header leaves its header cell untouched.
        if (h.empty()) continue;
        grid_->set_text(static_cast<int>(i) + 1, 0, grid_header_lines_text(h));
    }
    label1_->set_caption(bank_edition ? spec_.bank_section_label : spec_.section_label);
}

// ---- The width toggle and the layout ----------------------------------------------------------

void GridScreen::expand_col(int col, int row) {
    if (col >= 1 && col <= static_cast<int>(spec_.columns.size())) {
        const GridColumn& gc = spec_.columns[static_cast<size_t>(col - 1)];
        if (gc.toggle_above > 0) {
            // The present width decides the direction. With a threshold of 10, a narrow width of 5
            // and a wide one of 20, a column at 20 goes to 5 and one at 5 goes to 20. The wide
            // width must lie above the threshold and the narrow one must not, or the toggle
            // sticks.
            const bool narrows = grid_->col_width(col) > gc.toggle_above;
            grid_->set_col_width(col, narrows ? gc.toggle_narrow : gc.toggle_wide);
            if (!gc.narrow_header.empty()) grid_->set_text(col, 0, grid_header_lines_text(narrows ? gc.narrow_header : gc.header));
            width_toggled(col);
            grid_->set_active_cell(col, row);
            B_Locate_Controls();
        }
    }
    // Done for columns without a toggle too, so a right click always moves the highlight to its
    // row.
    highlight_row(row);
    if (spec_.right_click_activates) grid_->set_active_cell(col, row);
}

// A width function in the spec takes precedence over widths found from the class text; with
// neither, just the layout is done again. Widths come first, then the header height that depends
// on them, then the placing of the controls.
void GridScreen::reset_form() {
    if (spec_.class_widths)
        for (const auto& [c, width] : spec_.class_widths(*grid_)) grid_->set_col_width(c, width);
    else if (spec_.class_of_text)
        for (const auto& [c, width] : class_widths_of(spec_, *grid_)) grid_->set_col_width(c, width);
    // Columns that come and go with the classes change the tallest caption
    // shown; the other grids keep the header row their layout gives.
    if (spec_.has_class_widths()) fit_header_row();
    B_Locate_Controls();
}

// Finds the caption that wraps to the most lines in its column's present width and makes the
// header row tall enough for it.
void GridScreen::fit_header_row() {
    // The cell's text margins, about three pixels each side.
    constexpr int margin_twips = 90;
    const forms::TextMeasurer& m = forms::app().text_measurer();
    int lines = 0;
    for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c) {
        const double width = grid_->col_width(c);
        // A hidden column has no room for text, and its caption must not raise the header.
        if (width <= 0) continue;
        const int room = static_cast<int>(width * grid::kTwipsPerWidthUnit) - 2 * margin_twips;
        lines = std::max(lines, m.wrapped_lines(grid_->font(), grid_->text(c, 0), room));
    }
    // A text of n - 1 line breaks is n lines high, so three lines are measured with two breaks;
    // the inner maximum keeps the count from going below zero when no column is shown.
    const int needed = m.height_twips(grid_->font(), std::string(static_cast<size_t>(std::max(lines - 1, 0)), '\n'));
    // The margin added is 2 * 90 / 3 = 60 twips, and the sum is rounded up to whole height units
    // so the last line is not cut.
    const double units = std::ceil((needed + 2 * margin_twips / 3) / grid::kTwipsPerHeightUnit);
    // The spec's height is the lower limit: short captions never shrink the row below it.
    grid_->set_row_height(0, std::max<double>(spec_.header_height, units));
}

// ---- The program's grid screens ---------------------------------------------------------------

GridScreen* grid_screen_of(const std::string& window) { return dynamic_cast<GridScreen*>(live_grid_of(window)); }

// The one factory is kept in two forms: wrapped to return the base type for the general module,
// and as it is for callers that need a GridScreen.
ScreenModule grid_screen_module(const std::string& window, std::function<std::unique_ptr<GridScreen>()> make) {
    ScreenModule m = grid_base_module(window, [make]() -> std::unique_ptr<GridBase> { return make(); });
    m.grid_screen = make;
    return m;
}

}  // namespace tessaly::alm
