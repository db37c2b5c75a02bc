// The sheet's shape: its counts of rows and columns, their widths, heights,
// hidden rows and columns and the fixed ones (the rest of the sheet is
// sheet.cpp).
#include <algorithm>
#include <utility>

#include "platform/grid/sheet.h"

namespace tessaly::grid {

// ---- Shape ----------------------------------------------------------------

void Sheet::set_max_rows(int n) {
    // A negative count is taken as 0, which leaves the header row alone.
    if (n < 0) n = 0;
    if (n == max_rows()) return;
    // The edit is cancelled while its row still exists and active_row_ still points at it; after
    // the resize below that row would be gone.
    if (edit_mode_ && active_row_ > n) user_cancel_edit();
    cells_.resize(static_cast<size_t>(n) + 1);
    // An empty clean_ stays empty. Otherwise it must keep one entry for each row, and added rows
    // start unmarked.
    if (!clean_.empty()) clean_.resize(cells_.size(), 0);
    heights_.resize(static_cast<size_t>(n) + 1, kDefaultRowHeight);
    if (active_row_ > n) active_row_ = n;
    notify_shape();
}

void Sheet::set_max_cols(int n) {
    if (n < 0) n = 0;
    if (n == max_cols()) return;
    if (edit_mode_ && active_col_ > n) user_cancel_edit();
    // A new column count reaches into every stored row, so all the marks are dropped, whereas
    // set_max_rows() only adds or cuts some at the end.
    forget_clean_rows();
    // A row that stores cells stores all of them; an empty one stays empty.
    for (size_t r = 0; r < cells_.size(); ++r) {
        auto& row = cells_[r];
        if (row.empty()) continue;
        // Surplus cells are cut off. A row that grows goes through store_up_to() with its row
        // number, because the default of a new cell depends on where it stands.
        if (row.size() > static_cast<size_t>(n) + 1)
            row.resize(static_cast<size_t>(n) + 1);
        else
            store_up_to(row, n, static_cast<int>(r));
    }
    widths_.resize(static_cast<size_t>(n) + 1, kDefaultColWidth);
    if (active_col_ > n) active_col_ = n;
    notify_shape();
}

double Sheet::col_width(int col) const {
    return col >= 0 && col <= max_cols() ? widths_[col] : 0;
}

// -1 sets every column, column 0 included. Any other column outside the sheet is ignored without a
// notice, and a negative width counts as 0.
void Sheet::set_col_width(int col, double width) {
    if (width < 0) width = 0;
    if (col == -1) {
        std::fill(widths_.begin(), widths_.end(), width);
    } else if (col >= 0 && col <= max_cols()) {
        widths_[col] = width;
    } else {
        return;
    }
    notify_shape();
}

// A row outside the sheet has height 0, so callers need no range check of their own.
double Sheet::row_height(int row) const {
    return row >= 0 && row <= max_rows() ? heights_[row] : 0;
}

// Takes -1 for all rows and treats bad values in the same way as set_col_width().
void Sheet::set_row_height(int row, double height) {
    if (height < 0) height = 0;
    if (row == -1) {
        std::fill(heights_.begin(), heights_.end(), height);
    } else if (row >= 0 && row <= max_rows()) {
        heights_[row] = height;
    } else {
        return;
    }
    notify_shape();
}

void Sheet::set_scroll_bars(ScrollBars s) {
    if (s == scroll_bars_) return;
    scroll_bars_ = s;
    notify_shape();
}

void Sheet::set_frozen_cols(int n) {
    // Raised to 0 before the comparison, so -3 on a sheet with no frozen columns changes nothing
    // and sends no notice.
    n = std::max(n, 0);
    if (n == frozen_cols_) return;
    frozen_cols_ = n;
    notify_shape();
}

// Holds at most one text per column: a second call for the same column replaces the first.
void Sheet::set_date_reminder(int col, const std::string& text) {
    for (auto& [c, t] : date_reminders_)
        if (c == col) {
            t = text;
            return;
        }
    date_reminders_.emplace_back(col, text);
}

// Returns a reference, which is why the fallback is static. A reference to a stored text is good
// only until the list changes, as adding an entry may move the others.
const std::string& Sheet::date_reminder(int col) const {
    static const std::string fallback = kBadDateReminder;
    for (const auto& [c, t] : date_reminders_)
        if (c == col) return t;
    return fallback;
}

// Describes what the active cell accepts, and is empty when there is no valid active cell or its
// type has no rule listed here.
std::string Sheet::paste_reminder() const {
    if (!valid(active_col_, active_row_)) return {};
    const Cell& c = held(active_col_, active_row_);
    switch (c.type()) {
        case CellType::Float:
        case CellType::Integer: {
            // An Integer cell has its limits as numbers and a Float cell as text, so the latter
            // appear just as they were entered. Limits of 1 and 99 give "This cell takes a number
            // from 1 to 99."
            const std::string lo = c.type() == CellType::Integer ? std::to_string(c.int_min()) : c.min_text();
            const std::string hi = c.type() == CellType::Integer ? std::to_string(c.int_max()) : c.max_text();
            return "This cell takes a number from " + lo + " to " + hi + ".";
        }
        // The reminder belongs to the column, so all date cells in it share one text.
        case CellType::Date: return date_reminder(active_col_);
        case CellType::Picture: return "This cell takes an entry of the form " + c.mask() + ".";
        case CellType::Edit: return "This cell takes at most " + std::to_string(c.max_length()) + " characters.";
        default: return {};
    }
}

}  // namespace tessaly::grid
