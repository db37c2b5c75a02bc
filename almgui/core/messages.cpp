/*
 * Shows failure messages and builds the wording that tells the user where a save was refused:
 * grid_cell_name or field_name gives the place, and refusal_text sets it under the screen's
 * message.
 */
#include "almgui/core/messages.h"

#include "almgui/core/program_state.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

void tell(const std::string& text) { common::tell(text, app_title); }

namespace {
// A heading of several lines and padding blanks on one line.
std::string one_line(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t';
        // Skipping a blank at the start or after another leaves at most one at the end, which the
        // loop below removes: " Book\n Value " becomes "Book Value".
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : ch;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}
}  // namespace

std::string grid_cell_name(const grid::Sheet& g, int col, int row, int title_col, const std::string& part) {
    std::string name = (part.empty() ? "Row " : part + ", row ") + std::to_string(row);
    // The title is left out when the refused cell is itself in the title column, or when it is
    // blank.
    if (title_col >= 0 && title_col != col)
        if (const std::string title = one_line(g.text(title_col, row)); !title.empty()) name += " (" + title + ")";
    name += ", column " + std::to_string(col);
    const std::string heading = one_line(g.text(col, 0));
    return heading.empty() ? name : name + ": " + heading;
}

std::string field_name(const std::string& part, const std::string& field) { return part + ", " + field; }

std::string refusal_text(const std::string& message, const std::string& where) { return message + "\n\n" + where; }

}  // namespace tessaly::alm
