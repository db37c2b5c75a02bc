/*
 * Runs the grid screens that edit quarterly figures, one window per spec. The constructor builds
 * the controls and hooks their events. Showing the form runs load(), which lays out the rows,
 * fills them from the data file in row and column order, and writes the quarter headings from the
 * date file. Edits pass through cell_changed() to recompute() and set_changed(), and both Save and
 * the closing question end in write(). part_open and part_changed, kept per window, tell the
 * handlers whether a load has finished and whether there is something to save.
 */
#include "keygui/entry/key_grid.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <cmath>
#include <stdexcept>

#include "common/closing_prompt.h"
#include "common/data_files.h"
#include "common/held_screen.h"
#include "common/messages.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/key_dates.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::key {

namespace key_grid_detail {

// A cell's number as the file and the cell hold it: whole digits, a minus
// sign when negative, never an exponent.
std::string plain_number(double v) {
    // Minus zero compares equal to 0, so this turns it into plain zero; otherwise it would be
    // written as "-0".
    if (v == 0) v = 0;
    // Fixed form spells out every digit, over 300 of them for the largest doubles, so the buffer
    // is far longer than usual figures need. Nothing is rounded here: 2.5 stays "2.5".
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// Input, locked and computed rows get a fixed colour whatever their color member says; other kinds
// show their own. White matters beyond looks, since highlight_row() recolours white cells alone.
int row_color(const KeyRow& row) {
    switch (row.kind) {
        case KeyRowKind::Input: return grid::kWhite;
        case KeyRowKind::Locked:
        case KeyRowKind::Computed: return grid::kLightGrey;
        default: return row.color;
    }
}

void with_pointer(forms::MousePointer p) { forms::screen().set_mouse_pointer(p); }

// Never destroyed: a screen held until the program ends is destroyed after
// every static made later than its holder, this one included.
std::map<KeyWindow, KeyGrid*>& live_key_grids() {
    // The map holds plain pointers and owns no grid; the constructor enters them and the
    // destructor takes them out.
    static auto* grids = new std::map<KeyWindow, KeyGrid*>;
    return *grids;
}

}  // namespace key_grid_detail


std::string key_value_text(double v) { return key_grid_detail::plain_number(v); }

KeyRow key_title_row(const char* label, int color) {
    return KeyRow{KeyRowKind::Title, label, color, 0, "0", "0", grid::HAlign::Center, 0, false};
}
KeyRow key_headers_row(int color) {
    return KeyRow{KeyRowKind::Headers, " ", color, 0, "0", "0", grid::HAlign::Center, 0, false};
}
// The white given here shows on input rows; row_color() paints locked and computed ones light
// grey. Members not listed keep KeyRow's defaults.
KeyRow key_amount_row(KeyRowKind kind, const char* label, const char* least, const char* greatest) {
    return KeyRow{kind, label, grid::kWhite, 0, least, greatest};
}

// Gives the calendar quarter, 1 to 4, of the t-th quarter column, where column 1 is the newest and
// each further column is one quarter older. It counts on month being a quarter end: 3, 6, 9 and 12
// give q of 1, 2, 3 and 4.
int key_quarter_of_column(Integer month, int t) {
    const int q = month / 4 + 1;
    // The inner remainder can be negative in C++, so 4 is added before the second one. For month
    // 6, q is 2: column 1 gives 2, column 2 gives 1, and column 3 gives -1, then 3, then quarter
    // 4.
    return ((((q - t) % 4) + 4) % 4) + 1;
}

// ---- Quarter headers -----------------------------------------------------------

std::vector<std::string> key_quarter_headers(Integer month, Integer two_digit_year, int count) {
    return key_quarters_back(month, common::expand_key_year(two_digit_year), count);
}

KeyQuarterEnd read_key_quarter_end(const std::string& date_file) {
    const KeyDate d = read_key_date_file(date_file, 1).front();
    // The year is cut back to two digits because key_quarter_headers() takes it in that form and
    // expands it again.
    return KeyQuarterEnd{d.month, d.day, static_cast<Integer>(common::key_two_digit_year(d.year))};
}

void write_quarter_row(grid::Sheet& g, int row, int first_col, int color, Integer month, Integer two_digit_year) {
    // One heading for each column from first_col to the last; a first_col past the end gives 0 and
    // writes none.
    const int count = std::max(g.max_cols() - first_col + 1, 0);
    const std::vector<std::string> headers = key_quarter_headers(month, two_digit_year, count);
    // The column left of the first quarter takes the row's colour too. Its text is blanked when it
    // is the label column 0; further right, as with first_col 2, it keeps its text.
    if (first_col >= 1)
        g.update(first_col - 1, row, [&](grid::Cell& c) {
            c.back_color = color;
            if (first_col == 1) c.set_text(" ");
        });
    for (int i = 0; i < count; ++i)
        g.update(first_col + i, row, [&](grid::Cell& c) {
            c.set_text(headers[static_cast<size_t>(i)]);
            c.back_color = color;
        });
}

// ---- The base ------------------------------------------------------------------------

KeyGrid::KeyGrid(const KeyGridSpec& spec)
    : spec_(spec), form_(std::make_unique<forms::Form>(key_window_info(spec.window).name, forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_caption(spec_.caption);
    f.set_link_topic(key_window_info(spec_.window).topic);
    grid_ = &f.add<grid::Sheet>("Grid1");
    grid_->set_tab_index(0);
    // These handlers capture this, so the grid object must outlive them or clear them, as the
    // destructor does.
    grid_->on_change = [this](int c, int r) { cell_changed(c, r); };
    // Typing is a change at once: Save and its access key take the cell.
    grid_->on_edit_change = [this](int, int) { set_changed(); };
    grid_->on_click = [this](int c, int r) { clicked(c, r); };
    // A negative new column leaves the highlight where it is.
    grid_->on_leave_cell = [this](int, int, int new_col, int new_row, bool&) {
        if (new_col >= 0) left_cell(new_col, new_row);
    };
    grid_->on_key_down = [this](int& key, int) { key_down(key); };
    grid_->on_key_press = [this](int& key) { key_press(key); };

    // A spec that names no Move button leaves move_ null, which button() and place_controls() both
    // test for.
    if (spec_.buttons.move) {
        move_ = &add_button(spec_.buttons.move, "&Move Data 1 Qtr to Right");
        move_->on_click = [this] { move_click(); };
    }
    zero_out_ = &add_button(spec_.buttons.zero_out, "&Zero-Out Data Fields");
    zero_out_->on_click = [this] { zero_out_click(); };
    save_ = &add_button(spec_.buttons.save, "&Save");
    save_->set_enabled(false);
    save_->on_click = [this] { save_click(); };
    close_ = &add_button(spec_.buttons.close, "&Close");
    forms::Form* fp = form_.get();
    // Close just unloads the form; the question about unsaved changes is asked in unload().
    close_->on_click = [fp] { fp->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
    // A second grid for the same window replaces the first one's entry here, which is why the
    // destructor checks whose entry it is.
    key_grid_detail::live_key_grids()[spec_.window] = this;
    // From here on, add_button() counts a button as the screen's own and place_controls() puts it
    // ahead of the standard ones.
    building_ = false;
}

// Returns the grid constructed for the window, or null. Being registered does not mean being
// loaded: the entry is made in the constructor, before load() runs.
KeyGrid* open_key_grid(KeyWindow w) {
    const auto it = key_grid_detail::live_key_grids().find(w);
    return it == key_grid_detail::live_key_grids().end() ? nullptr : it->second;
}

KeyGrid::~KeyGrid() {
    const auto it = key_grid_detail::live_key_grids().find(spec_.window);
    // Erases the entry only if it still points to this grid, so a newer grid for the same window
    // stays findable.
    if (it != key_grid_detail::live_key_grids().end() && it->second == this) key_grid_detail::live_key_grids().erase(it);
    // Unloading a form can move the focus or end an edit, so the handlers that lead back into this
    // object are dropped before the unload.
    if (form_->loaded()) {
        grid_->on_change = nullptr;
        grid_->on_edit_change = nullptr;
        grid_->on_click = nullptr;
        grid_->on_leave_cell = nullptr;
        grid_->on_key_down = nullptr;
        grid_->on_key_press = nullptr;
        for (const auto& c : form_->controls()) {
            c->on_key_down = nullptr;
            c->on_key_press = nullptr;
        }
        common::unload_without_prompt(*form_);
        // Both flags outlive the grid, so they are reset here; a stale part_open would let
        // cell_changed() act during the next grid's load.
        part_open[spec_.window] = false;
        part_changed[spec_.window] = false;
    }
}

forms::CommandButton& KeyGrid::add_button(const std::string& name, const std::string& caption) {
    forms::CommandButton& b = form_->add<forms::CommandButton>(name);
    b.set_caption(caption);
    // The button just added is already counted, so tab order follows creation order: the grid has
    // 0 and the first button gets 1.
    b.set_tab_index(static_cast<int>(form_->controls().size()) - 1);
    // Wide enough for the caption, at least the width of Save and Close.
    b.move(0, 0, std::max(1200, static_cast<int>(caption.size()) * 100), 400);
    if (!building_) own_buttons_.push_back(&b);
    return b;
}

// Asking for Move on a screen without one throws std::logic_error, as there is no button to return
// a reference to.
forms::CommandButton& KeyGrid::button(KeyGridButton b) {
    switch (b) {
        case KeyGridButton::Move:
            if (!move_) throw std::logic_error(std::string(spec_.caption) + " has no Move button");
            return *move_;
        case KeyGridButton::ZeroOut: return *zero_out_;
        case KeyGridButton::Save: return *save_;
        case KeyGridButton::Close: break;
    }
    return *close_;
}

// load() runs when the form loads and sets load_failed_, which decides here whether the window is
// shown.
void KeyGrid::open() { common::show_unless_load_failed(*form_, load_failed_); }

// The flag and the Save button are switched on together. Typing, a finished cell change, Move and
// Zero-Out all come through here.
void KeyGrid::set_changed() {
    part_changed[spec_.window] = true;
    save_->set_enabled(true);
}

Single KeyGrid::amount(int col, int row) const { return static_cast<Single>(grid_->number(col, row)); }

// Stored as text in plain digits, so a large figure such as 70000000 does not reach the cell in
// exponent form.
void KeyGrid::set_amount(int col, int row, Single v) { grid_->set_value(col, row, key_grid_detail::plain_number(v)); }

// Turns yellow cells white from row `from` down, label column included. A `from` past the last row
// does nothing, and a negative one counts as 0.
void KeyGrid::clear_highlight(int from) {
    if (last_row() < from) return;
    grid_->update(grid::Block{0, std::max(from, 0), grid_->max_cols(), last_row()}, [](grid::Cell& c) {
        if (c.back_color == grid::kYellow) c.back_color = grid::kWhite;
    });
}

// The old highlight goes first, so at most one row is yellow from `from` down. Grey and coloured
// cells keep their colour because white alone is changed, and a row outside the grid just clears.
void KeyGrid::highlight_row(int row, int from) {
    clear_highlight(from);
    if (row < 0 || row > last_row()) return;
    grid_->update(grid::Block{0, row, grid_->max_cols(), row}, [](grid::Cell& c) {
        if (c.back_color == grid::kWhite) c.back_color = grid::kYellow;
    });
}

void KeyGrid::relabel_quarter_row(int row, int color) {
    if (!spec_.date_file) return;
    const KeyQuarterEnd d = read_key_quarter_end(spec_.date_file);
    write_quarter_row(*grid_, row, spec_.first_quarter_col, color, d.month, d.year);
}

// Reads the month afresh on each call. If the date file cannot be read, the month from the last
// good read is kept and no error reaches the caller.
Integer KeyGrid::date_file_month() {
    if (!spec_.date_file) return month_;
    try {
        month_ = read_key_quarter_end(spec_.date_file).month;
    } catch (const rt::RuntimeError&) {
    }
    return month_;
}

void KeyGrid::derive_twelve_months(int row, int source_row, Integer month, const std::function<bool(int col)>& holds,
                                   bool floor_at_zero) {
    // Turns year-to-date figures into twelve-month ones for the twelve newest quarters. The oldest
    // of these still looks four columns back, so the source row is read as far as first + 15.
    const int first = spec_.first_quarter_col;
    for (int t = first; t <= first + 11; ++t) {
        bool data = true;
        // All five columns t to t + 4 must hold data, even for a fourth quarter that uses just one
        // of them; otherwise the result is 0.
        for (int w = t; w <= t + 4 && data; ++w) data = holds(w);
        Single v = 0;
        if (data) {
            const int qt = key_quarter_of_column(month, t - first + 1);
            // A fourth-quarter figure already covers the whole year.
            if (qt == 4) {
                v = amount(t, source_row);
            } else {
                // Adds last year's fourth quarter, qt columns back, and takes off the same quarter
                // a year ago. In quarter 2, with 50 so far, 90 for all of last year and 40 at last
                // year's midpoint, the result is 50 + 90 - 40 = 100. The sum is held in a Single
                // so that it is rounded before the subtraction.
                const Single sum = amount(t, source_row) + amount(t + qt, source_row);
                v = sum - amount(t + 4, source_row);
            }
        }
        set_amount(t, row, floor_at_zero ? std::max<Single>(v, 0) : v);
    }
    // The older columns lack the four quarters behind them, so they are set to 0 and not left with
    // old figures.
    for (int t = first + 12; t <= spec_.last_col; ++t) set_amount(t, row, 0);
}

// ---- Load ------------------------------------------------------------------------------

void KeyGrid::build_rows() {
    grid::Sheet& g = *grid_;
    const int rows = last_row();
    g.set_max_cols(spec_.last_col);
    g.set_max_rows(rows);
    // Every cell is reset to an empty static one first, so nothing from an earlier load remains;
    // fill_row() later makes the entry cells editable.
    g.update(grid::Block{0, 0, spec_.last_col, rows}, [](grid::Cell& c) {
        c = grid::Cell();
        c.make_static();
        c.h_align = grid::HAlign::Center;
    });
    g.set_col_width(-1, spec_.quarter_width);
    // Set after the call for -1, so that the label column's own width is the one that stands. Row
    // heights below follow the same order.
    g.set_col_width(0, spec_.label_width);
    g.set_row_height(-1, spec_.row_height);
    for (int r = 0; r <= rows; ++r) {
        const KeyRow& row = spec_.rows[static_cast<size_t>(r)];
        if (row.height > 0) g.set_row_height(r, row.height);
        const int color = key_grid_detail::row_color(row);
        g.update(grid::Block{0, r, spec_.last_col, r}, [&](grid::Cell& c) {
            c.set_text(" ");
            c.back_color = color;
        });
        g.update(0, r, [&](grid::Cell& c) {
            c.set_text(row.label);
            c.h_align = row.label_align;
        });
    }
}

// Reads one figure under the limits that fit its row: none but the number format for a computed
// row, the row's own file limits if it has them, then the typing limits or the wider file limits
// as the spec says. Loading and the check without a window share this, so they accept the same
// values.
Single key_grid_file_value(const KeyGridSpec& spec, int row, KeyFileReader& in) {
    const KeyRow& r = spec.rows[static_cast<size_t>(row)];
    // A computed figure is derived again at once; an entered one is what
    // the cell will write back, so it must be one the cell holds.
    if (r.kind == KeyRowKind::Computed) return in.single();
    if (r.file_least) return in.cell(r.file_least, r.greatest, r.decimals);
    return spec.file_values_within_bounds ? in.cell(r.least, r.greatest, r.decimals)
                                          : in.cell(key_file_least, key_file_greatest, r.decimals);
}

namespace {
// Rows that fail this test take no numbers from the file. Loading and checking must agree on it,
// or the figures after such a row would shift.
bool key_grid_row_in_file(const KeyRow& r) { return r.is_amount() || r.kind == KeyRowKind::Computed; }
}  // namespace

// Goes through a file exactly as load() would but without a grid, dropping the values. It is of
// use for its errors: a bad figure or a wrong length throws.
void read_key_grid_file(const KeyGridSpec& spec, KeyFileReader& in) {
    for (int r = 0; r < static_cast<int>(spec.rows.size()); ++r) {
        if (!key_grid_row_in_file(spec.rows[static_cast<size_t>(r)])) continue;
        for (int col = spec.first_quarter_col; col <= spec.last_col; ++col) key_grid_file_value(spec, r, in);
    }
    in.expect_end();
}

void KeyGrid::fill_row(int row, KeyFileReader& in) {
    const KeyRow& spec = spec_.rows[static_cast<size_t>(row)];
    for (int col = spec_.first_quarter_col; col <= spec_.last_col; ++col) {
        const Single v = key_grid_file_value(spec_, row, in);
        grid_->update(col, row, [&](grid::Cell& c) {
            // Computed cells stay static text, which is why the arrow keys can skip them and
            // move_row() shifts them as text.
            if (spec.kind == KeyRowKind::Computed) {
                c.set_text(key_grid_detail::plain_number(v));
                c.h_align = grid::HAlign::Right;
                return;
            }
            c.make_float(spec.decimals, spec.least, spec.greatest);
            c.h_align = grid::HAlign::Right;
            // A locked row is a number cell like an input row, but closed to typing.
            c.lock = spec.kind == KeyRowKind::Locked;
            c.set_value(key_grid_detail::plain_number(v));
        });
    }
}

// part_open is set near the end, so changes raised while the cells are being filled cause no
// recompute. An rt::RuntimeError on the way shows a message and leaves the window marked as not
// open.
void KeyGrid::load() {
    load_failed_ = false;
    key_grid_detail::with_pointer(forms::MousePointer::Hourglass);
    try {
        build_rows();
        // Kept up to date before each file is read, so the failure message can name the file that
        // was being read.
        reading_ = spec_.data_file;
        {
            KeyFileReader in = KeyFileReader::open_data_file(spec_.data_file);
            bool filled = false;
            for (int r = 0; r <= last_row(); ++r)
                if (key_grid_row_in_file(spec_.rows[static_cast<size_t>(r)])) {
                    fill_row(r, in);
                    filled = true;
                }
            // A screen whose rows are not all figures (Part 4) reads its file
            // itself, whole.
            if (filled) in.expect_end();
        }
        if (spec_.date_file) {
            reading_ = spec_.date_file;
            const KeyQuarterEnd d = read_key_quarter_end(spec_.date_file);
            for (int r = 0; r <= last_row(); ++r)
                if (spec_.rows[static_cast<size_t>(r)].kind == KeyRowKind::Headers)
                    write_quarter_row(*grid_, r, spec_.first_quarter_col, spec_.rows[static_cast<size_t>(r)].color,
                                      d.month, d.year);
        }
        // Called inside the try block, so an rt::RuntimeError raised there fails the load just
        // like a bad data file.
        loaded();
    } catch (const rt::RuntimeError& e) {
        key_grid_detail::with_pointer(forms::MousePointer::Default);
        load_failed_ = true;
        // The caption may end in blanks, which would leave a gap in the middle of the message.
        std::string screen = spec_.caption;
        while (!screen.empty() && screen.back() == ' ') screen.pop_back();
        common::tell(damaged_file_message(screen + " cannot be opened", reading_, common::key_data_folder_name, e.what()),
                     app_title);
        return;
    }
    // Has to follow build_rows(), since the window is sized from the column widths and row heights
    // set there.
    place_controls();
    grid_->set_active_cell(spec_.first_col, spec_.first_row);
    highlight_row(spec_.first_row);
    save_->set_enabled(false);
    part_open[spec_.window] = true;
    // Filling the cells may have marked the screen as changed, so the flag is cleared last.
    part_changed[spec_.window] = false;
    key_grid_detail::with_pointer(forms::MousePointer::Default);
}

void KeyGrid::place_controls() {
    // The screen's own buttons come first, from the left, then the standard ones; a missing Move
    // button is passed over.
    std::vector<forms::CommandButton*> buttons = own_buttons_;
    for (forms::CommandButton* b : {move_, zero_out_, save_, close_})
        if (b) buttons.push_back(b);
    size_grid_screen(*form_, *grid_, buttons);
}

// ---- Events ----------------------------------------------------------------------------

void KeyGrid::cell_changed(int, int) {
    // Changes made while the file is loading are not the user's and must not enable Save.
    if (!part_open[spec_.window]) return;
    recompute();
    set_changed();
}

// Clears old highlights from click_sweep_from down, so yellow cells above that row stay as they
// are.
void KeyGrid::clicked(int, int row) { highlight_row(row, spec_.click_sweep_from); }

void KeyGrid::left_cell(int, int new_row) { highlight_row(new_row, spec_.click_sweep_from); }

// Works out where a key leads without moving anything. It returns false for a key it does not
// handle, with the target left at the current cell.
bool KeyGrid::key_down_target(int key, int r, int c, int& to_row, int& to_col) {
    const int last = last_row();
    const int first = spec_.first_row;
    to_col = c;
    switch (key) {
        case forms::keys::Down:
        case forms::keys::Return:
            // In the last six rows the step is a single row, static or not; higher up, static
            // cells are skipped. With last = 36, row 31 goes to 32, while row 30 goes on to the
            // next cell that is not static, or to 36. From row 36 this gives 37, which key_down()
            // pulls back.
            if (r > last - 6) {
                to_row = r + 1;
            } else {
                to_row = r + 1;
                while (to_row < last && is_static(c, to_row)) ++to_row;
            }
            return true;
        case forms::keys::Up:
            if (r <= first) {
                to_row = first;
            } else {
                // Skips static cells upward but stops at the first row even if that cell is
                // static.
                to_row = r - 1;
                while (to_row > first && is_static(c, to_row)) --to_row;
            }
            return true;
        case forms::keys::Home:
            to_row = first;
            to_col = spec_.first_col;
            return true;
        case forms::keys::End:
            to_row = last;
            to_col = spec_.last_col;
            return true;
        default:
            to_row = r;
            return false;
    }
}

void KeyGrid::key_down(int& key) {
    if (common::is_grid_plain_key(key)) return;
    grid::Sheet& g = *grid_;
    // An entry in progress ends as the user's own; one the cell refuses keeps
    // its editor open, and the key moves nothing.
    if (g.edit_mode()) {
        g.user_end_edit(g.edit_text());
        if (g.edit_mode()) {
            key = 0;
            return;
        }
    }
    clear_highlight(1);
    int to_row = g.active_row(), to_col = g.active_col();
    // A handled key is set to 0 so that the sheet does not act on it a second time.
    if (key_down_target(key, g.active_row(), g.active_col(), to_row, to_col)) key = 0;
    // Down on the last row yields a row past the end, so the target is held to the last one.
    to_row = std::min(to_row, last_row());
    highlight_row(to_row);
    g.set_active_cell(to_col, to_row);
}

// ---- Move and Zero-Out ---------------------------------------------------------------

void KeyGrid::move_row(int row) {
    const int first = spec_.first_quarter_col;
    // The first quarter's cell decides for the whole row: static figures are shifted as text, the
    // others as numbers.
    if (grid_->cell_type(first, row) == grid::CellType::StaticText) {
        for (int d = spec_.last_col; d > first; --d) grid_->set_text(d, row, grid_->text(d - 1, row));
        grid_->set_text(first, row, "0");
        return;
    }
    // Works from the right so that each figure is copied before it is overwritten. The oldest
    // quarter drops off and the newest becomes 0: 5, 7, 9 turns into 0, 5, 7.
    for (int d = spec_.last_col; d > first; --d) set_amount(d, row, amount(d - 1, row));
    set_amount(first, row, 0);
}

void KeyGrid::zero_row(int row) {
    for (int col = spec_.first_quarter_col; col <= spec_.last_col; ++col) {
        if (grid_->cell_type(col, row) == grid::CellType::StaticText)
            grid_->set_text(col, row, "0");
        else
            set_amount(col, row, 0);
    }
}

void KeyGrid::move_click() {
    grid_->set_focus();
    if (dialogs::msgbox("Are you sure you want to move the data one quarter to the right?", dialogs::Buttons::OKCancel,
                        dialogs::Icon::None, app_title) != dialogs::Answer::OK)
        return;
    key_grid_detail::with_pointer(forms::MousePointer::Hourglass);
    set_changed();
    // Title and heading rows stay put, so the quarter headings do not shift with the figures; they
    // come from the date file.
    for (int r = 1; r <= last_row(); ++r)
        if (spec_.rows[static_cast<size_t>(r)].moves && spec_.rows[static_cast<size_t>(r)].kind != KeyRowKind::Title &&
            spec_.rows[static_cast<size_t>(r)].kind != KeyRowKind::Headers)
            move_row(r);
    key_grid_detail::with_pointer(forms::MousePointer::Default);
}

void KeyGrid::zero_out_click() {
    grid_->set_focus();
    if (dialogs::msgbox("Are you sure you want to zero-out all the data fields?", dialogs::Buttons::OKCancel,
                        dialogs::Icon::Exclamation, app_title) != dialogs::Answer::OK)
        return;
    set_changed();
    // The same test as in move_click(): a row whose moves flag is off keeps its figures here as
    // well.
    for (int r = 1; r <= last_row(); ++r)
        if (spec_.rows[static_cast<size_t>(r)].moves && spec_.rows[static_cast<size_t>(r)].kind != KeyRowKind::Title &&
            spec_.rows[static_cast<size_t>(r)].kind != KeyRowKind::Headers)
            zero_row(r);
}

// ---- Save and close -------------------------------------------------------------------

void KeyGrid::save_to(const std::string& file_name, Integer& status) { write(file_name, status); }

// True only if the save went through and write() left status at 0. A write that is called off
// without an error reports it through status, and the screen then still counts as unsaved.
bool KeyGrid::write_data_file() {
    Integer status = 0;
    const bool written =
        common::save_reporting(spec_.caption, [&] { write(spec_.data_file, status); }, app_title);
    return written && status == 0;
}

bool KeyGrid::write_for_closing() { return write_data_file(); }

void KeyGrid::save_click() {
    key_grid_detail::with_pointer(forms::MousePointer::Hourglass);
    common::save_changed_screen(part_changed[spec_.window], *save_, [this] { return write_data_file(); });
    grid_->set_focus();
    key_grid_detail::with_pointer(forms::MousePointer::Default);
}

void KeyGrid::unload(bool& cancel) {
    if (!part_open[spec_.window]) return;  // a load that failed: nothing to keep
    const std::string question = std::string("Do you wish to save the changes in\n") + spec_.closing_question;
    key_closing_prompt(
        spec_.window, question,
        [this] {
            // The hourglass covers the writing alone, not the time the question is on the screen.
            key_grid_detail::with_pointer(forms::MousePointer::Hourglass);
            const bool ok = write_for_closing();
            key_grid_detail::with_pointer(forms::MousePointer::Default);
            return ok;
        },
        cancel, [this] { grid_->set_focus(); });
    // If the user cancels, the window stays open with its changes, so Save must remain available.
    if (!cancel) save_->set_enabled(false);
}

// ---- The window fitted to its grid ---------------------------------------------------

KeyGridFit fit_key_grid(const grid::Sheet& g, int screen_width, int screen_height) {
    // The sums start at 0, so they include the label column and the heading row.
    double width_units = 0, height_units = 0;
    for (int c = 0; c <= g.max_cols(); ++c) width_units += g.col_width(c);
    for (int r = 0; r <= g.max_rows(); ++r) height_units += g.row_height(r);
    // Rounding to six decimals first removes binary noise that could tip a value near one half the
    // wrong way. A grid 100 units wide wants 12210 + 600 = 12810; one 50 units high wants 1140 +
    // 2300 = 3440.
    const long wanted_w = rt::clng(std::round(width_units * 122.1 * 1e6) / 1e6) + 600;
    const long wanted_h = rt::clng(std::round(height_units * 22.8 * 1e6) / 1e6) + 2300;
    KeyGridFit fit;
    // Capped to leave 600 of the screen free: on a screen 15360 wide the limit is 14760, so 12810
    // fits and left becomes 1275.
    fit.width = static_cast<int>(std::min<long>(wanted_w, screen_width - 600));
    fit.left = (screen_width - fit.width) / 2;
    fit.height = static_cast<int>(std::min<long>(wanted_h, screen_height - 2200));
    // Centred in the height less 1500, but no lower than 1000 from the top.
    fit.top = std::min((screen_height - 1500 - fit.height) / 2, 1000);
    // Equal to the wanted size means the cap cut nothing off, so no scroll bar is needed in that
    // direction.
    const bool width_full = fit.width == wanted_w;
    const bool height_full = fit.height == wanted_h;
    if (width_full && height_full) {
        fit.bars = grid::ScrollBars::None;
        // Takes off the same 600 that was added above, so the grid is exactly as wide as its
        // columns: 12810 gives 12210.
        fit.grid_width = fit.width - 600;
        fit.grid_height = fit.height - 2000;
    } else if (height_full) {
        fit.bars = grid::ScrollBars::Horizontal;
        fit.grid_width = fit.width - 600;
        fit.grid_height = fit.height - 2020;
    } else if (width_full) {
        fit.bars = grid::ScrollBars::Vertical;
        // With a vertical bar the grid is 230 wider than without one, 370 being taken off in place
        // of 600.
        fit.grid_width = fit.width - 370;
        fit.grid_height = fit.height - 2200;
    } else {
        fit.bars = grid::ScrollBars::Both;
        fit.grid_width = fit.width - 370;
        fit.grid_height = fit.height - 2020;
    }
    fit.grid_left = (fit.width - fit.grid_width) / 2;
    fit.grid_top = 500;
    return fit;
}

// The grid must have its final rows, columns and sizes before this call, because the fit is
// computed from them.
void size_grid_screen(forms::Form& form, grid::Sheet& g, const std::vector<forms::CommandButton*>& buttons) {
    const KeyGridFit fit = fit_key_grid(g, forms::screen().width(), forms::screen().height());
    form.move(fit.left, fit.top, fit.width, fit.height);
    g.set_scroll_bars(fit.bars);
    g.move(fit.grid_left, fit.grid_top, fit.grid_width, fit.grid_height);
    int left = fit.grid_left;
    for (forms::CommandButton* b : buttons) {
        // Buttons run from the grid's left edge with gaps of 500. Starting at 300, a button 2500
        // wide puts the next one at 3300. Nothing wraps, so the total width must suit the window.
        const int width = std::max(b->width(), 1200);
        b->move(left, fit.height - 1200, width, 400);
        left += width + 500;
    }
}

}  // namespace tessaly::key
