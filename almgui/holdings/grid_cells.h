#pragma once
// The cell makers of the holdings grids: each gives one cell of a sheet its
// type, limits, alignment and value, so that a column's cells look alike
// however they were filled (loading, a new row, a rule, a dialog).
#include <initializer_list>
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/holdings/validators.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// ---- Cell makers -------------------------------------------------------------
// Each gives one cell its type, settings and value; the colour is the
// caller's unless the maker names one.
void set_cell_to_text(grid::Sheet& g, int col, int row, int max_length, const std::string& text);
// A masked cell, centred; `text` as it shows through the mask.
void set_cell_to_picture(grid::Sheet& g, int col, int row, const std::string& mask, const std::string& text);
// The same of a text made from two-digit fields (a term, a month and year,
// a payment window), which the cell keeps beside it for the cell readers
// below; a field that is not 0-99 keeps none, and the text is read then.
void set_cell_to_picture(grid::Sheet& g, int col, int row, const std::string& mask, const std::string& text,
                         std::initializer_list<Long> fields);
// Float cells; an empty optional leaves the cell empty. Values are single
// precision, as the data files hold them, so 85.1 stays 85.1 in the value text.
void set_cell_to_amount(grid::Sheet& g, int col, int row, std::optional<Single> value);   // 0 dec, 0..999999999
void set_cell_to_rate(grid::Sheet& g, int col, int row, std::optional<Single> value);     // 3 dec, 0..100
void set_cell_to_percent(grid::Sheet& g, int col, int row, std::optional<Single> value);  // 2 dec, 0..100
// 2 decimals. The -2..+2 range is judged by the screen's rule (which empties
// the cell), so the cell itself lets any number through to it.
void set_cell_to_rsf(grid::Sheet& g, int col, int row, std::optional<Single> value);
void set_cell_to_index(grid::Sheet& g, int col, int row, double value);  // 0 dec, 0..999999
// A centred float cell of the given decimals whose bounds the cell itself
// keeps (an entry outside them is refused by the grid), for the columns no
// maker above fits.
struct FloatFormat {
    int decimals = 0;
    std::string min = "0", max = "0";
};
void set_cell_to_float(grid::Sheet& g, int col, int row, const FloatFormat& format, std::optional<Single> value);
// A combo of the list; item is 1-based, and 0 or a position outside the list
// selects nothing.
void set_cell_to_list(grid::Sheet& g, int col, int row, const TextList& items, int item);
// A button cell on light grey; its button colour as given.
void set_cell_to_button(grid::Sheet& g, int col, int row, const std::string& text = "YES",
                        int button_color = grid::kLightGrey);
// Static " " in dark grey on dark grey: the cell does not apply to the row.
void set_cell_to_not_applicable(grid::Sheet& g, int col, int row);
// A date cell (mm-dd-yy, from `first` to `last` as mmddyyyy, by default
// 12-31-1959 .. 01-01-2070), white with black text; a two-digit year 0-69 is
// 20yy. A month or day that makes no date leaves the cell empty.
void set_cell_to_date(grid::Sheet& g, int col, int row, Long month, Long day, Long year_2digit,
                      const char* first = "12311959", const char* last = "01012070");

// ---- Cell readers ------------------------------------------------------------
// What a term, a month and year or a payment window cell holds: the fields
// it was filled from while its text is theirs, else its text as the user
// left it (characters 1-2 and 4-5, and 10-11 and 13-14 of a window).
Term term_of_cell(const grid::Cell& c);
MonthYear month_year_of_cell(const grid::Cell& c);
PayWindow window_of_cell(const grid::Cell& c);
// The same of a cell of the sheet (outside it: the empty text's).
Term term_of_cell(const grid::Sheet& g, int col, int row);
MonthYear month_year_of_cell(const grid::Sheet& g, int col, int row);
// The numbers of a picture cell's text by the fields it was filled from,
// else by splitting the text as `split` does; all four places, 0 where the
// text has no field.
void fields_of_cell(const grid::Cell& c, bool window, Long (&out)[4]);

}  // namespace tessaly::alm
