/*
 * Pins down the tables and globals that the screens share: the table of screens with its flags,
 * the order in which the windows close for either edition, and the title of each edition. The
 * reset test fills some of the process-wide state by hand, calls the reset and reads the same
 * items back. The close-all tests take a plain list per edition and check both who is in it and
 * who stands next to whom.
 */
#include "almgui/core/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

TEST(ScreenTable, SixtyOneScreensInDeclaredOrder) {
    ASSERT_EQ(screen_table.size(), 61u);
    std::set<std::string> names;
    int with_changed_flag = 0;
    for (size_t i = 0; i < screen_table.size(); ++i) {
        // A screen's enum value doubles as its index in the table. An entry moved or inserted on
        // one side only would make the lookup by screen return a neighbour's row.
        EXPECT_EQ(static_cast<size_t>(screen_table[i].id), i) << screen_table[i].name;
        names.insert(screen_table[i].name);
        if (screen_table[i].has_changed_flag) ++with_changed_flag;
    }
    // The set drops repeats, so 61 names left means that no two screens share one.
    EXPECT_EQ(names.size(), 61u);
    // With 61 screens and the four below lacking the flag, 57 remain, so these four are the only
    // ones without it.
    EXPECT_EQ(with_changed_flag, 57);
    for (Screen s : {Screen::About, Screen::IncomePlots, Screen::FinancePlots, Screen::AlmGraph}) {
        EXPECT_FALSE(screen_info(s).has_changed_flag) << screen_info(s).name;
    }
    EXPECT_STREQ(screen_table.front().name, "ALM_dates");
    EXPECT_STREQ(screen_table.back().name, "FMVInvestSwitches");
}

TEST(ScreenTable, CloseAllOrderFollowsTheEdition) {
    const auto cu = close_all_order(false);
    const auto bank = close_all_order(true);
    // 51 windows after the step-up dialog; each edition skips the other's Parts.
    EXPECT_EQ(cu.size(), 48u);
    EXPECT_EQ(bank.size(), 50u);
    auto has = [](const std::vector<Screen>& v, Screen s) { return std::find(v.begin(), v.end(), s) != v.end(); };
    EXPECT_TRUE(has(cu, Screen::StressTestParameters));
    EXPECT_FALSE(has(cu, Screen::TaxRates));
    EXPECT_FALSE(has(bank, Screen::StressTestParameters));
    EXPECT_TRUE(has(bank, Screen::AdjustCapital));
    // Windows the close-all leaves alone.
    for (Screen s : {Screen::SupTest, Screen::FMVInvestSwitches, Screen::BorrFundTitle, Screen::Part1GTitles,
                     Screen::Page_Number, Screen::Report_Width, Screen::About}) {
        EXPECT_FALSE(has(cu, s)) << screen_info(s).name;
    }
    EXPECT_EQ(cu.front(), Screen::Fixed_Rate_Bonds);
    EXPECT_EQ(cu.back(), Screen::OfferRate);
    // The yield-curve tables close between the two Part 5B layouts.
    auto at = [&](Screen s) { return std::find(cu.begin(), cu.end(), s) - cu.begin(); };
    EXPECT_EQ(at(Screen::YieldCurve), at(Screen::Fees_and_expenses) + 1);
    EXPECT_EQ(at(Screen::Fees_and_expenses_2), at(Screen::YieldFRMBS) + 1);
    EXPECT_EQ(at(Screen::RiskWgt), at(Screen::StressTestParameters) + 1);
    EXPECT_EQ(bank[30], Screen::TaxRates);  // right after Part 12B
}

TEST(ProgramState, ResetClearsFlagsArraysAndTheDataContext) {
    // Nonzero values go in first, as untouched defaults would pass the checks below without any
    // reset.
    part_open[Screen::Financial_data] = true;
    part_changed[Screen::Yields_Rates] = true;
    finance_amount[119] = 5;
    line_switch[37][3] = true;
    part5c_lag_months[88] = 2;
    data_location = "alm";
    scenario_folders[3] = "ALM03";
    current_scenario = 3;
    bank_edition = true;
    reset_program_state();
    EXPECT_FALSE(part_open.any());
    EXPECT_FALSE(part_changed.any());
    EXPECT_EQ(finance_amount[119], 0);
    EXPECT_FALSE(line_switch[37][3]);
    EXPECT_EQ(part5c_lag_months[88], 0);
    EXPECT_EQ(data_location, "");
    EXPECT_EQ(common::scenario_folders[3], "");
    EXPECT_EQ(current_scenario, 0);
    EXPECT_FALSE(bank_edition);
}

TEST(ProgramState, EditionTitles) {
    EXPECT_EQ(edition_title(false), "CU/Tessaly");
    EXPECT_EQ(edition_title(true), "BANK/Tessaly");
}

}  // namespace
}  // namespace tessaly::alm
