#include "almgui/holdings/row_rules.h"

#include <gtest/gtest.h>

namespace tessaly::alm {
namespace {

const TermMessages typed{.over_60_years = "long", .zero = "zero", .months = "months"};
const TermMessages saved{.over_60_years = "long", .months = "months", .judge_in_months = true};

struct TermCase {
    const char* text;
    RuleMessage typed, saved;
};

TEST(RowRules, TermAtMostSixtyYearsWithMonthsBelowTwelve) {
    const TermCase cases[] = {
        {"60-00", std::nullopt, std::nullopt},
        {"60-01", "long", "long"},
        {"61-00", "long", "long"},
        {"00-06", std::nullopt, std::nullopt},
        // Typed, a zero term has its own message; saved, nothing judges it.
        {"00-00", "zero", std::nullopt},
        {"05-12", "months", "months"},
        {"59-12", "months", "months"},
        // 721 months: the saved term is too long, the typed one has bad months.
        {"59-13", "months", "long"},
    };
    for (const TermCase& c : cases) {
        const Term t = term_of_text(c.text);
        EXPECT_EQ(check_term(t, typed), c.typed) << c.text;
        EXPECT_EQ(check_term(t, saved), c.saved) << c.text;
    }
}

TEST(RowRules, WindowMonthsInTheYearAndTheEndNotBeforeTheBegin) {
    const WindowMessages m{.begin_month = "begin", .end_month = "end", .end_before_begin = "order"};
    const std::pair<const char*, RuleMessage> cases[] = {
        {"01-20 to 12-30", std::nullopt},
        {"06-25 to 06-25", std::nullopt},  // the same month passes
        {"00-20 to 12-30", "begin"},
        {"13-20 to 12-30", "begin"},
        {"01-20 to 00-30", "end"},
        {"07-25 to 06-25", "order"},
        // Years widen before they compare: 2069 comes after 1999, 1970 before.
        {"01-99 to 01-69", std::nullopt},
        {"01-69 to 01-70", "order"},
        // The begin month is judged first.
        {"14-25 to 13-20", "begin"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(check_window(window_of_text(text), m), message) << text;
}

TEST(RowRules, AverageLifeAtLeastATenthAndMonthsOfTheYear) {
    EXPECT_EQ(check_average_life(0.1f, "short"), std::nullopt);
    EXPECT_EQ(check_average_life(0.09f, "short"), "short");
    EXPECT_EQ(check_average_life(0, "short"), "short");
    EXPECT_EQ(check_average_life(-99, "short"), "short");
    EXPECT_EQ(month_year_of_text("07-69").key(), 20690700);
    EXPECT_EQ(month_year_of_text("07-70").key(), 19700700);
    EXPECT_EQ(check_month(12, "m"), std::nullopt);
    EXPECT_EQ(check_month(0, "m"), "m");
    EXPECT_EQ(check_month(13, "m"), "m");
}

}  // namespace
}  // namespace tessaly::alm
