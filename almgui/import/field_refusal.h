#pragma once
// The refusal of one field of a CSV row, shared by the investment and the
// lender parsers. It names the column and quotes the field as the file holds
// it: "$250,000.00" and "(1,000)" with their thousands commas, as the user
// sees them in the spreadsheet, not as the parse cleaned them ("$250000.00").
#include <string>
#include <string_view>

#include "almgui/import/date_form.h"
#include "almgui/import/import_formats.h"

namespace tessaly::alm::import {

// Field `column` (from 1) of `line` as it stands there between its
// separating commas: trimmed, its quotes left out, every other character
// (quoted commas included) kept. Empty past the end of the line.
std::string field_as_written(std::string_view line, int column);

// `what` names the field ("the par value", "the date").
RowError not_a_number(std::string_view what, std::string_view line, int column);
RowError not_a_date(std::string_view what, std::string_view line, int column, DateForm form);
// `why`, when given, is added in parentheses: the runtime's own words.
RowError out_of_range(std::string_view what, std::string_view line, int column, std::string_view why = {});

}  // namespace tessaly::alm::import
