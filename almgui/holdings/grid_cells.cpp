/*
 * Turns values into typed, formatted sheet cells and reads term, month and window cells back as
 * numbers. The free functions each set up one cell inside a single sheet update. The GridScreen
 * methods above them pick the maker from the column's kind, refuse a value that kind cannot hold
 * by throwing, and then adjust the colours. Loading a record, adding a row and changing a row's
 * class all go through these methods. Colour carries state here: dark grey marks a cell that does
 * not apply and red marks one that needs attention, so a colour has to be set after the value, not
 * before.
 */
#include "almgui/holdings/grid_screen.h"

#include <stdexcept>

#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

using grid::Cell;
using grid::HAlign;

// ---- Cell makers -------------------------------------------------------------
namespace {

// Shared by the number makers, which differ only in decimals, bounds and alignment. An absent
// value becomes an empty text and not a 0, so an empty cell stays distinguishable from a stored
// zero.
void make_float_cell(grid::Sheet& g, int col, int row, int decimals, const char* lo, const char* hi,
                     HAlign align, std::optional<Single> value) {
    g.update(col, row, [&](Cell& c) {
        c.make_float(decimals, lo, hi);
        c.h_align = align;
        // The number the value text would read as, handed over as a number.
        if (value)
            c.set_number(rt::cstr_value(*value));
        else
            c.set_text("");
    });
}

// The combo takes its items as one tab-separated string, so an item must not contain a tab itself:
// it would split in two and shift the positions of the items after it.
std::string join_items(const TextList& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += '\t';
        out += items[i];
    }
    return out;
}

}  // namespace

void set_cell_to_text(grid::Sheet& g, int col, int row, int max_length, const std::string& text) {
    g.update(col, row, [&](Cell& c) {
        c.make_edit(max_length);
        c.h_align = HAlign::Left;
        c.set_text(text);
    });
}

void set_cell_to_picture(grid::Sheet& g, int col, int row, const std::string& mask, const std::string& text) {
    g.update(col, row, [&](Cell& c) {
        c.make_picture(mask);
        c.h_align = HAlign::Center;
        c.set_text(text);
    });
}

void set_cell_to_picture(grid::Sheet& g, int col, int row, const std::string& mask, const std::string& text,
                         std::initializer_list<Long> fields) {
    // Two digits each, the text holds each field whole where the splitting
    // of the text finds it, so what is kept is what the text reads as.
    int kept[4] = {};
    // Counts the fields kept so far. With {5, 29} it ends at 2 and both numbers are kept beside
    // the text; with {5, 129} the second clears two_digits and the cell gets the text alone.
    size_t n = 0;
    bool two_digits = fields.size() <= 4;
    for (Long f : fields) {
        if (f < 0 || f > 99 || n >= 4) two_digits = false;
        else kept[n++] = static_cast<int>(f);
    }
    // The type is set before the value because the text and its fields belong to a picture cell.
    // Two fields are passed as a pair so that they are not taken for a window with two zero
    // fields.
    g.update(col, row, [&](Cell& c) {
        c.make_picture(mask);
        c.h_align = HAlign::Center;
        if (!two_digits)
            c.set_text(text);
        else if (n == 2)
            c.set_picture_text(text, {kept[0], kept[1]});
        else
            c.set_picture_text(text, {kept[0], kept[1], kept[2], kept[3]});
    });
}

void set_cell_to_amount(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 0, "0", "999999999", HAlign::Right, value);
}

void set_cell_to_rate(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 3, "0", "100", HAlign::Center, value);
}

void set_cell_to_percent(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 2, "0", "100", HAlign::Center, value);
}

void set_cell_to_rsf(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 2, "-999999999", "999999999", HAlign::Center, value);
}

// Whole numbers up to the limit of 999999 are exact in single precision, so the narrowing from
// double does not change an index within the bounds.
void set_cell_to_index(grid::Sheet& g, int col, int row, double value) {
    make_float_cell(g, col, row, 0, "0", "999999", HAlign::Center, static_cast<Single>(value));
}

void set_cell_to_float(grid::Sheet& g, int col, int row, const FloatFormat& format, std::optional<Single> value) {
    make_float_cell(g, col, row, format.decimals, format.min.c_str(), format.max.c_str(), HAlign::Center, value);
}

void set_cell_to_list(grid::Sheet& g, int col, int row, const TextList& items, int item) {
    g.update(col, row, [&](Cell& c) {
        c.make_combo(join_items(items));
        c.h_align = HAlign::Left;
        // Items count from 1 and combo positions from 0: in a list of 5, item 3 selects position
        // 2, while 0 and 6 both give -1, no selection.
        c.set_combo_index(item >= 1 && item <= static_cast<int>(items.size()) ? item - 1 : -1);
    });
}

void set_cell_to_button(grid::Sheet& g, int col, int row, const std::string& text, int button_color) {
    g.update(col, row, [&](Cell& c) {
        c.make_button(text, button_color);
        c.back_color = grid::kLightGrey;
        c.h_align = HAlign::Center;
    });
}

// The dark grey background is more than looks: gate_open, class_change and record_of_row test for
// it to tell that a cell does not apply. A change of this colour must be made there too.
void set_cell_to_not_applicable(grid::Sheet& g, int col, int row) {
    g.update(col, row, [&](Cell& c) {
        c.make_static();
        c.set_text(" ");
        c.h_align = HAlign::Center;
        c.fore_color = grid::kDarkGrey;
        c.back_color = grid::kDarkGrey;
        c.shadow = false;
    });
}

void set_cell_to_date(grid::Sheet& g, int col, int row, Long month, Long day, Long year_2digit, const char* first,
                      const char* last) {
    // The text is emptied first and a value set only for a real date, so month 0 or day 0 leaves a
    // blank date cell. White is set here as well, which clears an earlier red; a caller that wants
    // red must mark the cell afterwards.
    g.update(col, row, [&](Cell& c) {
        c.make_date(first, last);
        c.set_date_format('-', false);
        c.h_align = HAlign::Center;
        c.back_color = grid::kWhite;
        c.fore_color = grid::kBlack;
        c.set_text("");
        grid::Date d{static_cast<int>(common::expand_year(year_2digit)), static_cast<int>(month),
                     static_cast<int>(day)};
        if (grid::valid_date(d)) c.set_value(grid::to_mmddyyyy(d));
    });
}

// ---- Cell readers ------------------------------------------------------------

void fields_of_cell(const grid::Cell& c, bool window, Long (&out)[4]) {
    int kept[4];
    // Fields kept with the text win over splitting it, and `window` then plays no part.
    if (c.picture_fields(kept)) {
        for (int i = 0; i < 4; ++i) out[i] = kept[i];
        return;
    }
    const std::string text = c.text();
    // The two-field split fills only the first two places, so the last two are zeroed beforehand;
    // the window split overwrites them.
    out[2] = out[3] = 0;
    if (window)
        split_pay_window(text, out[0], out[1], out[2], out[3]);
    else
        split_yy_mm(text, out[0], out[1]);
}

Term term_of_cell(const grid::Cell& c) {
    Long f[4];
    fields_of_cell(c, false, f);
    return {f[0], f[1]};
}

MonthYear month_year_of_cell(const grid::Cell& c) {
    Long f[4];
    fields_of_cell(c, false, f);
    return {f[0], f[1]};
}

PayWindow window_of_cell(const grid::Cell& c) {
    Long f[4];
    fields_of_cell(c, true, f);
    return {f[0], f[1], f[2], f[3]};
}

// A position outside the sheet gives the result for an empty text and does not touch a cell.
Term term_of_cell(const grid::Sheet& g, int col, int row) {
    return g.valid(col, row) ? term_of_cell(g.cell(col, row)) : term_of_text({});
}

MonthYear month_year_of_cell(const grid::Sheet& g, int col, int row) {
    return g.valid(col, row) ? month_year_of_cell(g.cell(col, row)) : month_year_of_text({});
}

// ---- Cells by their column's kind ---------------------------------------------------

namespace {

std::string pair_text(Long first, Long second) {
    return common::format_pair_00(static_cast<Integer>(first), static_cast<Integer>(second));
}

// With two-digit fields the first pair takes characters 1-5 and " to " the next four, so the
// second pair starts at character 10, where the window reader looks for it. The result also has to
// fit the window mask below.
std::string window_text(const PayWindow& w) {
    return pair_text(w.begin_month, w.begin_year) + " to " + pair_text(w.end_month, w.end_year);
}

// kind_is_masked in grid_records.cpp lists the same kinds; a new masked kind has to go into both,
// and into the switches over kinds.
bool is_masked(CellKind k) {
    return k == CellKind::Picture || k == CellKind::Term || k == CellKind::MonthYear || k == CellKind::Window;
}

// Returns a reference, which is why the two fixed masks are static. Only a Picture column supplies
// its own mask.
const std::string& mask_of(const GridColumn& gc) {
    static const std::string pair = "99-99", window = "99-99 to 99-99";
    if (gc.kind == CellKind::Term || gc.kind == CellKind::MonthYear) return pair;
    if (gc.kind == CellKind::Window) return window;
    return gc.mask;
}

// Reports a mismatch between the calling code and the column table, not bad user input. Being
// noreturn, it lets callers go on without a return after the check.
[[noreturn]] void wrong_kind(const GridScreenSpec& spec, int col, const char* what) {
    throw std::logic_error(spec.form_name + " column " + std::to_string(col) + " cannot hold " + what);
}

}  // namespace

void GridScreen::put_text(int col, int row, const std::string& text) {
    const GridColumn& gc = column(col);
    if (is_masked(gc.kind))
        set_cell_to_picture(*grid_, col, row, mask_of(gc), text);
    else if (gc.kind == CellKind::Text)
        set_cell_to_text(*grid_, col, row, gc.max_length, text);
    else
        wrong_kind(spec_, col, "a text");
}

void GridScreen::put_pair(int col, int row, Long first, Long second) {
    const CellKind k = column(col).kind;
    if (k != CellKind::Term && k != CellKind::MonthYear && k != CellKind::Picture) wrong_kind(spec_, col, "two numbers");
    set_cell_to_picture(*grid_, col, row, mask_of(column(col)), pair_text(first, second), {first, second});
    grid_->set_fore_color(col, row, grid::kBlack);
}

void GridScreen::put_window(int col, int row, const PayWindow& window) {
    const CellKind k = column(col).kind;
    if (k != CellKind::Window && k != CellKind::Picture) wrong_kind(spec_, col, "a payment window");
    set_cell_to_picture(*grid_, col, row, mask_of(column(col)), window_text(window),
                        {window.begin_month, window.begin_year, window.end_month, window.end_year});
    grid_->set_fore_color(col, row, grid::kBlack);
}

void GridScreen::put_number(int col, int row, std::optional<Single> value) {
    grid::Sheet& g = *grid_;
    switch (column(col).kind) {
        case CellKind::Amount: set_cell_to_amount(g, col, row, value); break;
        case CellKind::Rate: set_cell_to_rate(g, col, row, value); break;
        case CellKind::Percent: set_cell_to_percent(g, col, row, value); break;
        case CellKind::Factor: set_cell_to_rsf(g, col, row, value); break;
        case CellKind::Float: {
            const GridColumn& gc = column(col);
            // The class is read from the text of the row's type cell, so that cell must be filled
            // before a number whose format depends on it; otherwise the column's ordinary format
            // may be chosen.
            const bool of_class = gc.class_format && class_of_row(row) == gc.class_format->first;
            set_cell_to_float(g, col, row, of_class ? gc.class_format->second : gc.float_format, value);
            break;
        }
        // A hidden column has no empty state: an absent value is stored as 0.
        case CellKind::Hidden: set_cell_to_index(g, col, row, value.value_or(0)); break;
        default: wrong_kind(spec_, col, "a number");
    }
    // Black text: the cell may have been one that did not apply (dark grey on dark grey).
    g.update(col, row, [](Cell& c) { c.fore_color = grid::kBlack; });
}

void GridScreen::put_item(int col, int row, int item) {
    const GridColumn& gc = column(col);
    if (gc.kind != CellKind::List || !gc.items) wrong_kind(spec_, col, "a list item");
    // items_shown gives the wide texts when the column is wider than its normal width, so the same
    // item number can show a longer text.
    set_cell_to_list(*grid_, col, row, items_shown(col), item);
    // Black on white: the cell may have been one that did not apply.
    grid_->update(col, row, [&](Cell& c) {
        if (gc.max_drop > 0) c.set_max_drop(gc.max_drop);
        c.fore_color = grid::kBlack;
        // This also wipes a red mark, so load_field and put_missing mark the cell red only after
        // this call.
        c.back_color = grid::kWhite;
    });
}

void GridScreen::put_date(int col, int row, Long month, Long day, Long year_2digit) {
    const GridColumn& gc = column(col);
    if (gc.kind != CellKind::Date) wrong_kind(spec_, col, "a date");
    set_cell_to_date(*grid_, col, row, month, day, year_2digit);
    // A maturity equal to the statement date counts as too early. The flag is only raised here and
    // stays up for later rows; E_set_data_fields lowers it before a load.
    if (gc.maturity && date_key(month, day, year_2digit) <= statement_date_key) {
        grid_->set_back_color(col, row, grid::kRed);
        maturity_before_statement_ = true;
    }
}

void GridScreen::put_button(int col, int row, const std::string& text, int button_color) {
    if (column(col).kind != CellKind::Button) wrong_kind(spec_, col, "a button");
    set_cell_to_button(*grid_, col, row, text, button_color);
}

void GridScreen::put_not_applicable(int col, int row) {
    column(col);
    set_cell_to_not_applicable(*grid_, col, row);
}

// `text_length` matters for Text columns only. An empty date goes straight to the maker, past
// put_date and its maturity test, so a blank maturity does not raise the flag.
void GridScreen::put_empty(int col, int row, int text_length) {
    const GridColumn& gc = column(col);
    switch (gc.kind) {
        case CellKind::Text: set_cell_to_text(*grid_, col, row, text_length, ""); break;
        case CellKind::Picture:
        case CellKind::Term:
        case CellKind::MonthYear:
        case CellKind::Window: set_cell_to_picture(*grid_, col, row, mask_of(gc), ""); break;
        case CellKind::List: put_item(col, row, 0); break;
        case CellKind::Date: set_cell_to_date(*grid_, col, row, 0, 0, 0); break;
        case CellKind::Button: put_button(col, row); break;
        default: put_number(col, row, std::nullopt); break;
    }
}

void GridScreen::put_missing(int col, int row) {
    // Emptying comes first because filling a list or date cell turns its background white.
    put_empty(col, row, column(col).max_length);
    mark_red(col, row);
}

void GridScreen::set_new_row_to_default() {
    // The new row is the last one, so row_count_ must already include it when this runs.
    const int r = row_count_;
    for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c) {
        const GridColumn& gc = column(c);
        // The bank edition uses its own default where the column has one and otherwise falls back
        // to the common one.
        const NewRowDefault& d = bank_edition && gc.bank_new_row ? *gc.bank_new_row : gc.new_row;
        switch (d.is) {
            case NewRowDefault::Is::NotApplicable: put_not_applicable(c, r); break;
            case NewRowDefault::Is::Empty:
                put_empty(c, r, gc.new_row_length > 0 ? gc.new_row_length : gc.max_length);
                if (gc.required) mark_red(c, r);
                break;
            case NewRowDefault::Is::Value:
                // The default is held as text and converted by kind: for a list "2" means the
                // second item, for a number column the value 2. A Date or Button column cannot
                // have a default of this sort, since it would reach put_number and throw.
                if (gc.kind == CellKind::Text)
                    set_cell_to_text(*grid_, c, r, gc.new_row_length > 0 ? gc.new_row_length : gc.max_length,
                                     d.value);
                else if (is_masked(gc.kind))
                    set_cell_to_picture(*grid_, c, r, mask_of(gc), d.value);
                else if (gc.kind == CellKind::List)
                    put_item(c, r, static_cast<int>(rt::val(d.value)));
                else
                    put_number(c, r, static_cast<Single>(rt::val(d.value)));
                // Comes after the value because put_item resets the background to white.
                if (d.color) grid_->set_back_color(c, r, *d.color);
                break;
        }
    }
    // Called once every column is filled, so the screen's own handling can rely on the whole row.
    new_row_added(r);
}

}  // namespace tessaly::alm
