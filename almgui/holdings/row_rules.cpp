/*
 * Turns fixed-position cell texts into numbers and judges them. Splitting never rejects anything:
 * a missing or unreadable field becomes 0, and it is left to the checks to refuse it. Each check
 * returns its first failing message, so the order of the tests decides what the user reads.
 */
#include "almgui/holdings/row_rules.h"

#include "almgui/holdings/validators.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace {

bool month_of_year(Long month) { return month >= 1 && month <= 12; }

}  // namespace

Term term_of_text(const std::string& text) {
    Term t;
    split_yy_mm(text, t.years, t.months);
    return t;
}

// The day digits stay 00, so equal months give equal keys: 12-29 gives 20291200.
Long MonthYear::key() const { return common::expand_year(year) * 10000 + month * 100; }

MonthYear month_year_of_text(const std::string& text) {
    MonthYear m;
    split_yy_mm(text, m.month, m.year);
    return m;
}

PayWindow window_of_text(const std::string& text) {
    PayWindow w;
    split_pay_window(text, w.begin_month, w.begin_year, w.end_month, w.end_year);
    return w;
}

// Judged in months, 58-13 is 709 months, within 720, and so falls through to the months message.
// Only an empty zero text switches its check off.
RuleMessage check_term(const Term& term, const TermMessages& messages) {
    const Long most_years = messages.most_years;
    const bool too_long = messages.judge_in_months
                              ? term.in_months() > most_years * 12
                              : term.years > most_years || (term.years == most_years && term.months > 0);
    if (too_long) return messages.over_60_years;
    if (!messages.zero.empty() && term.years == 0 && term.months == 0) return messages.zero;
    if (term.months >= 12) return messages.months;
    return std::nullopt;
}

RuleMessage check_window(const PayWindow& window, const WindowMessages& messages) {
    if (!month_of_year(window.begin_month)) return messages.begin_month;
    if (!month_of_year(window.end_month)) return messages.end_month;
    // Both months are known to be valid here, so the keys order correctly across a year end: 11-29
    // to 02-30 compares 20291100 with 20300200 and passes.
    if (window.end().key() < window.begin().key()) return messages.end_before_begin;
    return std::nullopt;
}

RuleMessage check_average_life(Single years, const std::string& message) {
    if (years < rt::csng(0.1)) return message;
    return std::nullopt;
}

RuleMessage check_month(Long month, const std::string& message) {
    if (!month_of_year(month)) return message;
    return std::nullopt;
}

}  // namespace tessaly::alm
