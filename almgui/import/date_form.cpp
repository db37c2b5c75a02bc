#include "almgui/import/date_form.h"

#include "common/csv_text.h"

namespace tessaly::alm::import {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The part as a whole number of at most `digits` digits; -1 when it is not one.
int number_of(std::string_view part, size_t digits) {
    part = trimmed(part);
    if (part.empty() || part.size() > digits) return -1;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool is_letters(std::string_view part) {
    part = trimmed(part);
    if (part.empty()) return false;
    for (char c : part)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

}  // namespace

bool in_date_form(std::string_view text, DateForm form) {
    text = trimmed(text);
    if (text.empty()) return true;
    const char separator = form == DateForm::MonthDayYear ? '/' : '-';
    // Without its two separators the text is no date at all, and reads as
    // none (zeros), as an empty field does.
    const size_t a = text.find(separator);
    if (a == std::string_view::npos) return true;
    const size_t b = text.find(separator, a + 1);
    if (b == std::string_view::npos) return true;
    const int y = number_of(common::year_text(text.substr(b + 1)), 4);
    if (y < 0) return false;
    const std::string_view first = text.substr(0, a), second = text.substr(a + 1, b - a - 1);
    if (form == DateForm::DayMonthNameYear) {
        const int day = number_of(first, 2);
        return day >= 1 && day <= 31 && is_letters(second);
    }
    const int month = number_of(first, 2), day = number_of(second, 2);
    if (month == 0 && day == 0 && y == 0) return true;
    return month >= 1 && month <= 12 && day >= 0 && day <= 31;
}

const char* date_form_name(DateForm form) {
    switch (form) {
        case DateForm::MonthDayYear: return "month/day/year";
        case DateForm::MonthDayYearDash: return "month-day-year";
        case DateForm::DayMonthNameYear: return "day-month-year";
    }
    return "";
}

}  // namespace tessaly::alm::import
