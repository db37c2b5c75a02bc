/*
 * Checks the written form of a date without converting it. The text is split at the first two
 * separators, then the year with any time of day is judged, and finally the two leading parts
 * according to the form. Parts that are not plain digits come back as -1, which the range tests
 * then refuse.
 */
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
    // The length limit counts leading zeros, so 006 fails for two digits, and it keeps the value
    // small enough for an int. Signs are refused, which leaves -1 free to mark failure.
    part = trimmed(part);
    if (part.empty() || part.size() > digits) return -1;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Takes exactly three letters, so JUNE is refused while jun passes.
bool is_month_name(std::string_view part) {
    part = trimmed(part);
    if (part.size() != 3) return false;
    static constexpr std::string_view names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (std::string_view name : names) {
        bool same = true;
        for (size_t i = 0; i < 3; ++i) {
            const char c = part[i] >= 'a' && part[i] <= 'z' ? static_cast<char>(part[i] - 'a' + 'A') : part[i];
            if (c != name[i]) same = false;
        }
        if (same) return true;
    }
    return false;
}

// What may follow the year after a blank: a time of day as spreadsheets
// export it with the date ("0:00", "12:00:00 AM").
bool is_time_of_day(std::string_view rest) {
    rest = trimmed(rest);
    if (rest.size() >= 2) {
        const std::string_view last = rest.substr(rest.size() - 2);
        if (last == "AM" || last == "PM" || last == "am" || last == "pm") rest = trimmed(rest.substr(0, rest.size() - 2));
    }
    bool colon = false;
    for (char c : rest) {
        if (c == ':') colon = true;
        else if (!((c >= '0' && c <= '9') || c == '.')) return false;
    }
    // Digits need a colon to count as a time, so 1200 is refused; nothing at all after the year is
    // fine.
    return rest.empty() || colon;
}

}  // namespace

bool in_date_form(std::string_view text, DateForm form) {
    text = trimmed(text);
    if (text.empty()) return true;
    const char separator = form == DateForm::MonthDayYear ? '/' : '-';
    const size_t a = text.find(separator);
    if (a == std::string_view::npos) return false;
    const size_t b = text.find(separator, a + 1);
    if (b == std::string_view::npos) return false;
    const std::string_view after = trimmed(text.substr(b + 1));
    const std::string_view year_part = common::year_text(after);
    const int y = number_of(year_part, 4);
    // Cutting by the year's length relies on year_part being the head of after, so that what
    // remains is the time of day.
    if (y < 0 || !is_time_of_day(after.substr(year_part.size()))) return false;
    const std::string_view first = text.substr(0, a), second = text.substr(a + 1, b - a - 1);
    if (form == DateForm::DayMonthNameYear) {
        const int day = number_of(first, 2);
        return day >= 1 && day <= 31 && is_month_name(second);
    }
    // For 2031/06/15 the first part has four digits, month becomes -1 and the text is refused.
    const int month = number_of(first, 2), day = number_of(second, 2);
    // Must come before the range test, which would refuse month 0. All three parts have to be
    // zero: 0/0/2031 still fails.
    if (month == 0 && day == 0 && y == 0) return true;
    return month >= 1 && month <= 12 && day >= 0 && day <= 31;
}

const char* date_form_name(DateForm form) {
    switch (form) {
        case DateForm::MonthDayYear: return "month/day/year";
        case DateForm::MonthDayYearDash: return "month-day-year";
        case DateForm::DayMonthNameYear: return "day-month-year";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

}  // namespace tessaly::alm::import
