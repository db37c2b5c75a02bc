#pragma once
// The security types of the fixed-rate (1B) and variable-rate (1D) MBS and
// CMO grids. A row's type is stored as its position in the screen's type
// list; the position's class decides which of the row's later columns apply,
// what a change of type puts into the row, what the writers check and which
// class-dependent columns the grid shows at all.
//
// The two screens' classes are independent: "CMO-PT" is class 5 in 1B and
// class 2 in 1D, and class 4 is a CMO tranche in 1B but an SBA pool in 1D.
// Class 0 is a row without type: a blank or empty type text, a position
// outside the list, or a text that is no name of the list (the 1B type maker
// writes "-" for a negative stored position).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/holdings/validators.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// The column of both grids that holds the type.
inline constexpr int mbs_type_col = 10;

// The row counts and combo lists of the 1B, 1D and Part 2 screens, which
// their writers, checks and classifiers read too: filled each time a screen
// opens, and put back to empty before every test by the state reset.
struct MbsTables {
    Integer part1b_row_count = 0;
    TextList fr_mbs_line_list;  // "55  *<title of line 55>" .. "57  *..."
    TextList fr_mbs_type_list;  // the classifiers by text look the text up in it
    Integer part1d_row_count = 0;
    TextList vr_mbs_line_list;
    TextList vr_mbs_index_list;
    TextList vr_mbs_type_list;
    Integer part2_row_count = 0;
    // The writer turns Part 2's cell texts back into positions through them.
    TextList part2_line_list;        // "105    <24-character title>" .. "110    ..."
    TextList loan_type_list;         // "VR Term" .. "SPMMA"
    TextList amort_freq_short_list;  // "Mon", "Qtrly", "Semi", "Annual"
    TextList amort_freq_list;        // "Monthly", "Quarterly", "Semi-Annually", "Annually"
    TextList part2_repricing_list;   // "D          Daily" .. "A          Annually"
};
MbsTables& mbs_tables();

// The 14 and 16 type names in their stored order.
const TextList& fr_mbs_type_names();
const TextList& vr_mbs_type_names();

// Classes 0-5 (1B) and 0-6 (1D).
Integer class_of_fr_mbs_index(Integer position);
Integer class_of_vr_mbs_index(Integer position);
Integer classify_fr_mbs_type(const std::string& text);
Integer classify_vr_mbs_type(const std::string& text);

// What the type column of rows 1..max_rows holds, read once: the classes
// present and whether some row has no type yet (an empty text, or the "-"
// of a negative stored position; a single blank is a cleared type, not a
// new row).
struct TypeClasses {
    std::array<bool, 7> of{};
    bool untyped = false;
    bool has(int cls) const { return cls >= 0 && cls < int(of.size()) && of[size_t(cls)]; }
    template <typename... C>
    bool any(C... cls) const {
        return (has(cls) || ...);
    }
};
TypeClasses fr_mbs_classes(const grid::Sheet& g);
TypeClasses vr_mbs_classes(const grid::Sheet& g);

// A row without type (see TypeClasses::untyped).
bool any_new_imports(const grid::Sheet& g);

// The presence predicates of the 1B grid.
namespace part1b {
bool any_pt_bonds(const grid::Sheet& g);     // class 1
bool any_ball_bonds(const grid::Sheet& g);   // 2
bool any_dus_bonds(const grid::Sheet& g);    // 3
bool any_cmo_bonds(const grid::Sheet& g);    // 4
bool any_cmopt_bonds(const grid::Sheet& g);  // 5
}  // namespace part1b

// The presence predicates of the 1D grid.
namespace part1d {
bool any_arms(const grid::Sheet& g);            // class 1
bool any_cmopt_bonds(const grid::Sheet& g);     // 2
bool any_inverse_cmos(const grid::Sheet& g);    // 3
bool any_sba(const grid::Sheet& g);             // 4
bool any_reg_cmos(const grid::Sheet& g);        // 5
bool any_inverse_cmopts(const grid::Sheet& g);  // 6
}  // namespace part1d

// The widths of the class-dependent columns for the classes a grid holds
// (0 = hidden): 1B columns 11-17, 1D columns 11-16, 18, 20 and 21. The
// frame's reset_form applies them; hiding keeps a column's cells.
using ColumnWidths = std::vector<std::pair<int, double>>;
ColumnWidths fr_mbs_class_widths(const grid::Sheet& g);
ColumnWidths vr_mbs_class_widths(const grid::Sheet& g);

// The refusals of a typed term, payment window and average life, worded
// alike in both grids.
extern const TermMessages mbs_typed_term;
extern const WindowMessages mbs_typed_window;
inline constexpr const char* mbs_typed_average_life = "The Average Life must be >= .1";

// The payment window "mm-yy to mm-yy" sorts by its start: yyyymm00 with the
// two-digit year widened (69 is 2069, 70 is 1970); a window without digits
// is month 0 of 2000.
Long pay_window_key(const std::string& window_text);
// A header click on the payment-window column: writes each row's key (0 for
// a dark-grey cell, which sorts first) into the hidden key column and
// returns it as the column to sort by. Any other column sorts by itself.
int pay_window_sort_col(grid::Sheet& g, int rows, int clicked_col, int window_col, int key_col);

}  // namespace tessaly::alm
