/*
 * Builds the RowError texts for a CSV field that cannot be taken as a number or a date, or is out
 * of range. The three builders share quoted_field, which cuts the field out of the raw line by its
 * column number and puts it behind the caller's name for it. They return the error; throwing it is
 * left to the caller.
 */
#include "almgui/import/field_refusal.h"

#include "common/csv_text.h"

namespace tessaly::alm::import {

std::string field_as_written(std::string_view line, int column) {
    size_t at = 0;
    for (int k = 1; k < column; ++k) {
        if (at >= line.size()) return {};
        at = common::csv_field_span(line, at).next;
    }
    // Catches a line that ends just before the wanted column, which the loop has no further turn
    // to notice.
    if (at >= line.size() && column > 1) return {};
    std::string field;
    for (const char c : common::csv_field_span(line, at).whole)
        if (c != '"') field += c;
    const size_t first = field.find_first_not_of(" \t");
    // The length is last + 1 - first: in " 12 " these are 2 and 1, so 2 characters are kept.
    return first == std::string::npos ? std::string() : field.substr(first, field.find_last_not_of(" \t") + 1 - first);
}

namespace {

std::string quoted_field(std::string_view what, std::string_view line, int column) {
    return std::string(what) + " \"" + field_as_written(line, column) + "\" in column " + std::to_string(column);
}

// A date of the form, as the message shows one.
const char* example_of(DateForm form) {
    switch (form) {
        case DateForm::MonthDayYear: return "06/15/2031";
        case DateForm::MonthDayYearDash: return "06-15-2031";
        case DateForm::DayMonthNameYear: return "15-JUN-31";
    }
    return "";
}

}  // namespace

RowError not_a_number(std::string_view what, std::string_view line, int column) {
    return RowError(quoted_field(what, line, column) + " is not a number");
}

RowError not_a_date(std::string_view what, std::string_view line, int column, DateForm form) {
    return RowError(quoted_field(what, line, column) + " is not a date in the form " + date_form_name(form) +
                    ", such as " + example_of(form));
}

RowError out_of_range(std::string_view what, std::string_view line, int column, std::string_view why) {
    std::string text = quoted_field(what, line, column) + " is out of range";
    if (!why.empty()) text += " (" + std::string(why) + ")";
    return RowError(text);
}

}  // namespace tessaly::alm::import
