/*
 * Warns before a run about Part 5C rates at or below zero and about index rates the holdings refer
 * to. A table drives the Part 5C check: each row gives a line range, an offer switch and a
 * condition, and a row that finds lines gets its own box. The two index checks share one text
 * builder, and each has a flag that keeps it from asking again. Texts go through the shared
 * message_lines array, and a No to a box sets passed and stop for the caller, who must give both
 * their starting values.
 */
#include "almgui/shell/rate_checks.h"

#include <array>
#include <string>
#include <vector>

#include "almgui/shell/cross_checks.h"
#include "almgui/statement/line_data.h"

namespace tessaly::alm {
namespace {

// The offer switches, in the order of offer.dat.
enum Switch { fixed_loans = 1, variable_loans, fixed_investments, variable_investments, member_cds, borrowed };
// MarketOrOffer is the Market condition widened by the offer rate; Yield looks at the yield alone.
enum class Test { Market, MarketOrOffer, Yield };
enum class When { Off, On, Always };

struct RateTest {
    // Both ends belong to the range.
    int first_line, last_line;
    Switch offer;
    When when;
    Test test;
    const char* group_header;
};

// In the order the warnings come; each market test has its twin for the
// other setting of the group's offer switch.
constexpr std::array<RateTest, 15> rate_tests = {{
    {2, 25, fixed_loans, When::Off, Test::Market, "for the following Fixed-Rate Loan lines:"},
    {2, 25, fixed_loans, When::On, Test::MarketOrOffer, "for the following Fixed-Rate lines:"},
    {2, 25, fixed_loans, When::Always, Test::Yield, "for the following Fixed-Rate Loan lines:"},
    {27, 44, variable_loans, When::Off, Test::Market, "for the following Variable-Rate Loan lines:"},
    {27, 44, variable_loans, When::On, Test::MarketOrOffer, "for the following Variable-Rate lines:"},
    {27, 44, variable_loans, When::Always, Test::Yield, "for the following Variable-Rate Loan lines:"},
    {48, 57, fixed_investments, When::Off, Test::Market, "for the following investment lines:"},
    {48, 57, fixed_investments, When::On, Test::MarketOrOffer, "for the following investment lines:"},
    {59, 67, variable_investments, When::Off, Test::Market, "for the following investment lines:"},
    {59, 67, variable_investments, When::On, Test::MarketOrOffer, "for the following investment lines:"},
    {105, 110, borrowed, When::Off, Test::Market, "for the following Borrowed Funds lines:"},
    {105, 110, borrowed, When::On, Test::MarketOrOffer, "for the followingBorrowed Funds lines:"},
    {98, 103, member_cds, When::Off, Test::Market, "for the following Member CD lines:"},
    {98, 103, member_cds, When::On, Test::MarketOrOffer, "for the following Member CD lines:"},
    {98, 103, member_cds, When::Always, Test::Yield, "for the following Member CD lines:"},
}};

bool runs(const RateTest& t) {
    switch (t.when) {
    case When::Off: return !offer_switch[t.offer];
    case When::On: return offer_switch[t.offer];
    case When::Always: return true;
    }
    return false;
}

// True when the line belongs in the warning of this test.
bool listed(const RateTest& t, int line) {
    const int record = fmvinc_record_of_line(line);
    // Record 0 means the line has no Part 5C record, and testing it first keeps the part5c arrays
    // from being read for such a line. A line without a positive amount, or with a rate mode other
    // than 1, is never listed.
    if (record == 0 || finance_amount[line] <= 0 || part5c_rate_mode[record] != 1) return false;
    switch (t.test) {
    case Test::Market: return part5c_market_rate[record] <= 0;
    // Negative rates count as well as zero. A market rate of 5.0 with an offer rate of 0 is listed
    // here but not under Market.
    case Test::MarketOrOffer: return part5c_market_rate[record] <= 0 || part5c_offer_rate[record] <= 0;
    case Test::Yield: return part5c_yield[record] <= 0;
    }
    return false;
}

// The names of the ten index flags, in flag order.
std::array<std::string, 11> index_names() {
    // The empty slot 0 lets flag i and name i share the index 1 to 10. The last two names are
    // taken from globals at each call, so read_other_index_names must have run first.
    return {"",
            "Prime",
            "1mo Libor",
            "3mo Libor",
            "6mo Libor",
            "1 year Libor",
            "1 year Treasury",
            "3 year Treasury",
            "5 year Treasury",
            other_index_name_1,
            other_index_name_2};
}

bool any_index_referenced() {
    for (int i = 1; i <= 10; ++i)
        if (index_rate_referenced[static_cast<size_t>(i)]) return true;
    return false;
}

// The lines of either index message; `zero_only` keeps the indexes at zero.
// Returns how many indexes it names; message_lines holds count lines.
int index_message(const char* second_line, bool zero_only, int& count) {
    const auto names = index_names();
    std::vector<std::string> lines = {"The following index rates have been referenced by bonds in Part 1C,",
                                      second_line, " "};
    int named = 0;
    for (size_t i = 1; i <= 10; ++i) {
        // If indexes 1 and 4 are referenced and only 4 is at zero, zero_only names just "6mo
        // Libor" and the result is 1.
        if (!index_rate_referenced[i] || (zero_only && !index_rate_zero[i])) continue;
        lines.push_back(names[i]);
        ++named;
    }
    lines.push_back(" ");
    lines.push_back("Be sure to update these rates in Part 5A and/or 5D.");
    count = 0;
    // Filling starts at slot 1. Two names give 3 + 2 + 2 = 7 lines, and all ten give 15, the most
    // this can write.
    for (const std::string& l : lines) message_lines[static_cast<size_t>(++count)] = l;
    return named;
}

// Leaves both flags as they were on any answer but No.
void terminate_on_no(bool no, bool& passed, bool& stop) {
    if (!no) return;
    passed = false;
    stop = true;
    show_analysis_terminated();
}

}  // namespace

void check_pt_5c(bool& passed, bool& stop) {
    for (const RateTest& t : rate_tests) {
        if (!runs(t)) continue;
        std::string lines;
        for (int line = t.first_line; line <= t.last_line; ++line)
            if (listed(t, line)) lines += finance_line_label[line] + " " + finance_title[line] + "\n";
        if (lines.empty()) continue;
        std::string text = t.test == Test::Yield ? "The Yield is 0.0% in Part 5C"
                                                 : "The Current Market Rate is 0.0% in Part 5C";
        if (t.test == Test::MarketOrOffer) text += "\nor the Offer/Reinvestment Rate is 0% in Part 5C";
        text += std::string("\n") + t.group_header + "\n\n" + lines;
        // The whole text, line breaks included, sits in slot 1, which is why the box is asked for
        // a single message line.
        message_lines[1] = text;
        terminate_on_no(show_run_warning(1), passed, stop);
        // After a No the remaining rows are not tested.
        if (stop) return;
    }
}

void check_index_reminder(bool& passed, bool& stop) {
    read_other_index_names();
    if (!any_index_referenced() || index_reminder_shown) return;
    int count = 0;
    index_message("Part 1D or Part 2:", false, count);
    terminate_on_no(show_run_reminder(count), passed, stop);
    // Set after a No too, so the next run does not repeat the reminder.
    index_reminder_shown = true;
}

void check_zero_index_rates(bool& passed, bool& stop) {
    read_other_index_names();
    if (!any_index_referenced() || zero_index_warning_shown) return;
    int count = 0;
    if (index_message("Part 1D or Part 2 and they are set to 0.0%:", true, count) > 0)
        terminate_on_no(show_run_warning(count), passed, stop);
    // Set even when no referenced index was at zero and no box appeared.
    zero_index_warning_shown = true;
}

}  // namespace tessaly::alm
