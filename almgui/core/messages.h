#pragma once
// The one way the workbench tells the user of a failure it cannot go on
// from: an OK box with the exclamation mark under the edition's title
// (common/messages.h with app_title).
#include <string>

#include "common/messages.h"

namespace tessaly::grid {
class Sheet;
}

namespace tessaly::alm {

void tell(const std::string& text);

// A grid cell as a refused save names it: "Row 3, column 5: Book Value
// ($000s)", the heading as the header row shows it on one line (the column
// number alone when the heading is blank). With a `title_col`, the row's own
// title in that column follows the row number: "Row 3 (24 Auto Loans), ...".
// With a `part`, for a message that does not say which screen it comes
// from, the Part goes first: "Part 5C, row 3 (24 Auto Loans), ...".
std::string grid_cell_name(const grid::Sheet& g, int col, int row, int title_col = -1,
                           const std::string& part = {});
// A field of a form screen as a refused save names it: "Part 5A, Ramp
// Months", by the name its labels give it.
std::string field_name(const std::string& part, const std::string& field);
// A refused save's text: the screen's own message as it stands, a blank
// line, then where the refusal stopped (one of the two names above), so
// that the user finds the cell among a hundred rows.
std::string refusal_text(const std::string& message, const std::string& where);

}  // namespace tessaly::alm
