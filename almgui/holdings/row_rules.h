#pragma once
// The row rules the holdings grids share: a term of years and months, a CMO
// payment window and an average life. A screen judges a typed cell with
// them and a writer the saved row; each rule takes the messages of the grid
// it judges, since the grids word the same rule differently, and returns
// the message of the first check that fails (none: the value passes).
//
// They read and show nothing: the caller turns a message into its refusal.
#include <optional>
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// A term of years and months, "yy-mm" (characters 1-2 and 4-5).
struct Term {
    Long years = 0;
    Long months = 0;
    Long in_months() const { return years * 12 + months; }
};
Term term_of_text(const std::string& text);

// A month and two-digit year, "mm-yy" (characters 1-2 and 4-5).
struct MonthYear {
    Long month = 0, year = 0;
    // yyyymm00, the year widened (0-69 -> 20yy).
    Long key() const;
};
MonthYear month_year_of_text(const std::string& text);

// A payment window "mm-yy to mm-yy" (characters 1-2, 4-5, 10-11, 13-14).
struct PayWindow {
    Long begin_month = 0, begin_year = 0, end_month = 0, end_year = 0;
    MonthYear begin() const { return {begin_month, begin_year}; }
    MonthYear end() const { return {end_month, end_year}; }
};
PayWindow window_of_text(const std::string& text);

using RuleMessage = std::optional<std::string>;

// At most 60 years, then (when `zero` has a text) more than nothing, then
// months below 12. A typed term judges years and months as they stand
// (60-00 passes, 60-01 and 61-00 do not, 59-13 is the months' fault); a
// saved one judges the term in months, so 59-13 is 721 months, too long.
struct TermMessages {
    std::string over_60_years{};
    std::string zero{};  // empty: a term of 0 passes
    std::string months{};
    bool judge_in_months = false;
    // The longest term `over_60_years` refuses beyond (a repricing interval: 30).
    Long most_years = 60;
};
RuleMessage check_term(const Term& term, const TermMessages& messages);

// Begin month 1-12, end month 1-12, the end on or after the begin (the same
// month passes).
struct WindowMessages {
    std::string begin_month{};
    std::string end_month{};
    std::string end_before_begin{};
};
RuleMessage check_window(const PayWindow& window, const WindowMessages& messages);

// At least .1, compared in single precision (.1 itself passes).
RuleMessage check_average_life(Single years, const std::string& message);

// A month 1-12.
RuleMessage check_month(Long month, const std::string& message);

}  // namespace tessaly::alm
