// The rate checks before a run: the Part 5C warnings with the lines they
// list, the index-rate reminder and zero-rate warning once per opened
// scenario, and "Analysis Terminated" after a No.
#include "almgui/shell/rate_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/scenarios/open_scenario.h"
#include "almgui/statement/line_data.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

// Runs the checks that come before an analysis against rates and flags set directly in the
// program's state, and compares the boxes they raise with text built by the helpers here. A test
// fills lines or index flags, queues the answers on the scripted user, calls one check, then reads
// the logged boxes and the pair passed and stop. The answers have to be queued first, because the
// check asks for them while it runs. The index flags outlive a call, which lets a test call a
// check twice within one opened scenario.
std::string warning_box(const std::string& lines) {
    return "WARNING MESSAGE!\n\n" + lines + "\n\nDo you wish to run the analysis?";
}

// Pads the title with spaces to 24 characters: "TITLE 2" has 7 and gets 17 more. The padding
// counts, since whole box texts are compared.
std::string title_of(int line) {
    std::string t = "TITLE " + std::to_string(line);
    t.resize(24, ' ');
    return t;
}

std::string listed_line(int line) {
    char label[8];
    std::snprintf(label, sizeof label, " %3d ", line);
    return std::string(label) + " " + title_of(line) + "\n";
}

class RateChecks : public testing::AnalysisRig {
protected:
    void SetUp() override {
        AnalysisRig::SetUp();
        stage_valid_scenario();
        data_location = "temp";
        for (int line = 1; line <= 119; ++line) {
            finance_title[line] = title_of(line);
            char label[8];
            std::snprintf(label, sizeof label, " %3d ", line);
            finance_line_label[line] = label;
        }
    }
    // A line with a balance whose record says "market rate only", with the
    // rates given.
    void line(int l, Single market, Single offer, Single yield, Integer mode = 1, Long balance = 100) {
        // The balance is kept by line number, but the Part 5C rates by record number, so the line
        // has to be translated before the rates are stored. The default mode 1 and balance 100
        // make the line one that the checks look at; a test changes either to take it out.
        const int r = fmvinc_record_of_line(l);
        finance_amount[l] = balance;
        part5c_rate_mode[r] = mode;
        part5c_market_rate[r] = market;
        part5c_offer_rate[r] = offer;
        part5c_yield[r] = yield;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& b : user.boxes()) out.push_back(b.box.text);
        return out;
    }
    // The checks change this pair only when the user ends the run: a Yes leaves true and false as
    // they stand here, a No turns them into false and true.
    bool passed = true, stop = false;
};

TEST_F(RateChecks, Part5C_AFixedRateLoanLineWithoutMarketRateWarns_NoTerminates) {
    line(2, 0, 5, 5);
    line(3, 0, 5, 5, /*mode*/ 2);      // market rate and % of par: never listed
    line(4, 0, 5, 5, 1, /*balance*/ 0);  // no balance: never listed
    line(5, 0, 5, 5);
    line(48, 0, 5, 5);  // a later group, not reached after the No
    // Answers are used in the order queued: No to the warning, then OK to the box that reports the
    // end.
    user.answer(dialogs::Answer::No).answer(dialogs::Answer::OK);
    check_pt_5c(passed, stop);
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text,
              warning_box("The Current Market Rate is 0.0% in Part 5C\nfor the following Fixed-Rate Loan lines:\n\n" +
                          listed_line(2) + listed_line(5)));
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Critical);
    const auto& terminated = user.boxes()[1];
    EXPECT_EQ(terminated.box.text, "Analysis Terminated");
    EXPECT_EQ(terminated.box.buttons, dialogs::Buttons::OK);
    EXPECT_EQ(terminated.box.icon, dialogs::Icon::None);
    EXPECT_EQ(terminated.shown_title, "Palvera");
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
}

struct OfferCase {
    const char* name;
    int line;
    int offer_switch;  // 0: every switch off
    Single market, offer, yield;
    std::string expected;  // the warning's lines; empty: no warning
};

// The switch picks the heading as well as the test: with it on, market and offer rate share one
// warning, with it off the market rate is tested alone. The last row has a market rate of -1 and
// is still listed, so the test takes in rates below zero and not just zero itself.
const OfferCase offer_cases[] = {
    {"OfferRateZeroSwitchOff_NotListed", 27, 0, 5, 0, 5, ""},
    {"OfferRateZeroSwitchOn_Listed", 27, 2, 5, 0, 5,
     "The Current Market Rate is 0.0% in Part 5C\nor the Offer/Reinvestment Rate is 0% in Part 5C\n"
     "for the following Variable-Rate lines:\n\n" +
         listed_line(27)},
    {"MarketZeroSwitchOn_ListedInTheOnTestOnly", 50, 3, 0, 5, 5,
     "The Current Market Rate is 0.0% in Part 5C\nor the Offer/Reinvestment Rate is 0% in Part 5C\n"
     "for the following investment lines:\n\n" +
         listed_line(50)},
    {"BorrowedFundsSwitchOn", 106, 6, 5, 0, 5,
     "The Current Market Rate is 0.0% in Part 5C\nor the Offer/Reinvestment Rate is 0% in Part 5C\n"
     "for the followingBorrowed Funds lines:\n\n" +
         listed_line(106)},
    {"MemberCertificateYieldZero", 100, 0, 5, 5, 0,
     "The Yield is 0.0% in Part 5C\nfor the following Member CD lines:\n\n" + listed_line(100)},
    {"InvestmentYieldZero_NoYieldTestForInvestments", 60, 0, 5, 5, 0, ""},
    {"NegativeMarketRate", 64, 0, -1, 5, 5,
     "The Current Market Rate is 0.0% in Part 5C\nfor the following investment lines:\n\n" + listed_line(64)},
};

class Part5COffer : public RateChecks, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Part5COffer, ListsALineOnlyUnderTheTestsThatRun) {
    const OfferCase& c = GetParam();
    // Switch 0 in a row means none, so no element is touched for it.
    if (c.offer_switch) offer_switch[c.offer_switch] = true;
    line(c.line, c.market, c.offer, c.yield);
    // An answer is queued only where a box is due, so a row with no expected text also has no
    // reply waiting.
    if (!c.expected.empty()) user.answer(dialogs::Answer::Yes);
    check_pt_5c(passed, stop);
    if (c.expected.empty()) {
        EXPECT_TRUE(user.boxes().empty());
    } else {
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, warning_box(c.expected));
    }
    EXPECT_TRUE(passed) << "a warning answered Yes leaves the result";
    EXPECT_FALSE(stop);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Switches, Part5COffer, ::testing::ValuesIn(offer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateChecks, Part5C_EachGroupWarnsOnItsOwnInTableOrder) {
    line(2, 5, 5, 0);     // fixed-rate loans: yield
    line(105, 0, 5, 5);   // borrowed funds: market
    line(98, 0, 5, 0);    // member certificates: market, then yield
    for (int i = 0; i < 4; ++i) user.answer(dialogs::Answer::Yes);
    check_pt_5c(passed, stop);
    const auto boxes = texts();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NE(boxes[0].find("The Yield is 0.0%"), std::string::npos);
    EXPECT_NE(boxes[1].find("Borrowed Funds lines:"), std::string::npos);
    EXPECT_NE(boxes[2].find("Current Market Rate"), std::string::npos);
    EXPECT_NE(boxes[2].find("Member CD"), std::string::npos);
    EXPECT_NE(boxes[3].find("The Yield is 0.0%"), std::string::npos);
    EXPECT_TRUE(passed);
}

// ---- Index rates ---------------------------------------------------------------

std::string index_lines(const std::string& second, const std::vector<std::string>& names) {
    // The lines that look blank around the names hold a single space, which the comparison needs.
    std::string out = "The following index rates have been referenced by bonds in Part 1C,\n" + second + "\n \n";
    for (const std::string& n : names) out += n + "\n";
    return out + " \nBe sure to update these rates in Part 5A and/or 5D.";
}

TEST_F(RateChecks, IndexReminder_NamesTheReferencedRatesOncePerOpenedScenario) {
    // The second name in this file, SOFR, is the one expected for rate 10, while rate 3 appears as
    // 3mo Libor, a name the file does not hold.
    program("index.dat", testing::lines_of({"Fed Funds", "SOFR", "1", "1", "1", "1", "1", "1", "1", "1", "1"}));
    index_rate_referenced[3] = true;
    index_rate_referenced[10] = true;
    // One answer is enough for both calls below, as the second must not ask.
    user.answer(dialogs::Answer::Yes);
    check_index_reminder(passed, stop);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "REMINDER!\n\n" + index_lines("Part 1D or Part 2:", {"3mo Libor", "SOFR"}) +
                  "\n\nDo you wish to run the analysis?");
    EXPECT_TRUE(index_reminder_shown);
    EXPECT_TRUE(passed);

    check_index_reminder(passed, stop);
    EXPECT_EQ(user.boxes().size(), 1u) << "shown once in an opened scenario";
}

TEST_F(RateChecks, IndexReminder_NoEndsTheRunAndStillCountsAsShown) {
    index_rate_referenced[1] = true;
    // The second answer is tied to the text of the box rather than to its place in the queue.
    user.answer(dialogs::Answer::No).answer_when("Analysis Terminated", dialogs::Answer::OK);
    check_index_reminder(passed, stop);
    EXPECT_EQ(user.boxes().size(), 2u);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
    EXPECT_TRUE(index_reminder_shown);
}

// A flag set here, with nothing referenced, would use up the single showing before there was a
// rate to name.
TEST_F(RateChecks, IndexChecks_NothingReferenced_NoBoxAndBothFlagsStayClear) {
    check_index_reminder(passed, stop);
    check_zero_index_rates(passed, stop);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(index_reminder_shown);
    EXPECT_FALSE(zero_index_warning_shown);
}

TEST_F(RateChecks, ZeroIndexRates_ListsOnlyReferencedRatesAtZero) {
    // Only rates 1 and 6 are in both sets and get listed, as Prime and 1 year Treasury. Rate 4 is
    // referenced but not zero, and rate 7 is zero but not referenced.
    index_rate_referenced[1] = index_rate_referenced[4] = index_rate_referenced[6] = true;
    index_rate_zero[1] = index_rate_zero[6] = index_rate_zero[7] = true;
    user.answer(dialogs::Answer::Yes);
    check_zero_index_rates(passed, stop);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              warning_box(index_lines("Part 1D or Part 2 and they are set to 0.0%:", {"Prime", "1 year Treasury"})));
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Critical);
    EXPECT_TRUE(passed);
}

// The flag records that the check has run with a reference, not that a box was shown, so a rate
// that becomes zero afterwards stays unreported.
TEST_F(RateChecks, ZeroIndexRates_FirstRunWithAReferenceSetsTheFlagEvenWithoutAZeroRate) {
    index_rate_referenced[2] = true;
    check_zero_index_rates(passed, stop);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_TRUE(zero_index_warning_shown);
    index_rate_zero[2] = true;  // set to zero later, scenario still open
    check_zero_index_rates(passed, stop);
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(RateChecks, ZeroIndexRates_NoTerminates) {
    index_rate_referenced[5] = index_rate_zero[5] = true;
    user.answer(dialogs::Answer::No).answer_when("Analysis Terminated", dialogs::Answer::OK);
    check_zero_index_rates(passed, stop);
    EXPECT_EQ(user.boxes().size(), 2u);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
}

}  // namespace
}  // namespace tessaly::alm
