#include "almgui/holdings/grid_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "almgui/core/messages.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"

namespace tessaly::alm {

// ---- Sorting ------------------------------------------------------------------------------------

// Only a click on the header row sorts.
void GridScreen::sort_ascending(int col, int row) {
    if (row == 0) sort(col, true);
}
void GridScreen::sort_descending(int col, int row) {
    if (row == 0) sort(col, false);
}

void GridScreen::sort(int col, bool ascending) {
    grid::Sheet& g = *grid_;
    const int n = row_count_;
    const int pos = spec_.position_col;
    if (col < 1 || col > g.max_cols() || pos < 1) return;
    // A header click counts as an edit, rows to move or not.
    set_changed();
    if (n < 1) return;
    const int key = sort_key_col(col);
    // The sheet's sort is stable, so rows alike in the key keep their order
    // without a second key, and it says where each row came from: the
    // hidden positions are only numbered again, 1 to n, once.
    const grid::Block rows{1, 1, g.max_cols(), n};
    const std::vector<int> order = g.sort_order(rows, {{key, ascending}});
    std::vector<int> old_row_of(static_cast<size_t>(n) + 1, 0);
    std::vector<int> new_row_of(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        old_row_of[static_cast<size_t>(i)] = order.empty() ? i : order[static_cast<size_t>(i - 1)] + 1;
        new_row_of[static_cast<size_t>(old_row_of[static_cast<size_t>(i)])] = i;
    }
    // Each row is given the number of the place it moves to before it
    // moves, in one pass top down while the rows still lie in memory as
    // they were read: the same pass after the move would fetch every row
    // from a place of its own. A number, not a text made and read per row.
    int from = 0;
    g.update(grid::Block{pos, 1, pos, n}, [&](grid::Cell& c) {
        const int position = new_row_of[static_cast<size_t>(++from)];
        if (c.number() != position) c.set_number(position);
    });
    if (!order.empty()) g.move_rows(rows, order);
    rows_reordered(old_row_of);
    g.set_active_cell(1, 1);
    // The highlight turns every yellow cell white first.
    highlight_row(1);
}

int GridScreen::sort_key_col(int col) {
    const int key = spec_.month_year_key_col;
    if (col != spec_.month_year_sort_col || key < 1) return col;
    grid::Sheet& g = *grid_;
    if (row_count_ < 1) return key;
    // Month in characters 1-2, year in 4-5 (the fields the cell was filled
    // from, while its text is theirs); a blank date is month 0 of 2000. The
    // key column's cells in one pass, top down, each given its key as a
    // number.
    int r = 0;
    g.update(grid::Block{key, 1, key, row_count_}, [&](grid::Cell& c) {
        ++r;
        const MonthYear date = month_year_of_cell(g, col, r);
        c.set_number(static_cast<double>(common::expand_year(date.year) * 10000 + date.month * 100));
    });
    return key;
}

// ---- Row operations ----------------------------------------------------------------------------

void GridScreen::add_row() {
    // A row without a type shows its own class columns now, as a delete or a
    // load would, not at its first entry: the window would then widen and
    // move under the user's next click.
    if (append_row() && spec_.has_class_widths()) reset_form();
}

bool GridScreen::append_row() {
    if (row_count_ >= spec_.max_rows) {
        show_reminder(spec_.too_many_rows_message);
        return false;
    }
    ++row_count_;
    grid_->set_max_rows(row_count_);
    grid_->set_row_height(row_count_, 11);
    B_Locate_Controls();
    set_new_row_to_default();
    grid_->set_active_cell(1, row_count_);
    set_changed();
    highlight_row(row_count_);
    focus_grid();
    return true;
}

void GridScreen::delete_row() {
    if (row_count_ < 1) return;
    const int row = grid_->active_row();
    if (row < 1 || row > row_count_) return;
    if (dialogs::msgbox("Do you wish to delete the highlighted row?", dialogs::Buttons::YesNo,
                        dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    grid_->delete_rows(row);
    --row_count_;
    reset_form();
    const int current = std::min<int>(row, row_count_);
    grid_->set_active_cell(1, current);
    set_changed();
    if (row_count_ > 0) {
        highlight_row(current);
        row_deleted(row);
    }
    focus_grid();
}

void GridScreen::clear_all_rows() {
    if (row_count_ < 1) return;
    if (dialogs::msgbox(spec_.clear_all_question, dialogs::Buttons::YesNo,
                        dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    grid_->delete_rows(1, grid_->max_rows());
    row_count_ = 0;
    reset_form();
    grid_->set_active_cell(1, 0);
    set_changed();
    focus_grid();
}

}  // namespace tessaly::alm
