/*
 * Checks which menu items and screens are held back while others are open, without showing a
 * window: the tests set the part_open flags themselves and ask the rules for the result. One test
 * opens each listed screen alone and asks the three predicates, one plays openings and closings in
 * sequence, and one compares the items of the two editions. The flags and bank_edition are
 * program-wide state, so they are reset around each test and cleared between cases. The rule
 * behind the sequences is that closing a screen frees only those items that no other open screen
 * holds.
 */
#include "almgui/statement/screen_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace tessaly::alm {
namespace {

using S = Screen;

class ScreenRules : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override {
        // The enabler set by the sequence test refers to a map local to that test, so it must be
        // removed before anything else can call it.
        set_menu_enabler(nullptr);
        reset_program_state();
    }
};

// The flags say which predicates a screen turns false, hence the negation in the checks.
// Member_certs has only the first, so with it open no_input_form_open() is false and the other two
// stay true. A row of three false values does not mean that the screen holds nothing: OfferRate
// has one, yet in the sequences below it disables enter_part5c.
TEST_F(ScreenRules, EachScreenAloneHoldsBackThePredicatesOfItsColumns) {
    struct Case {
        Screen screen;
        bool in_no_input, in_mbl, in_4_5c;
    };
    const Case cases[] = {
        {S::Fixed_Rate_Bonds, true, false, true},       {S::Fixed_Rate_MBS, true, false, true},
        {S::Variable_Rate_Bonds, true, false, true},    {S::Variable_Rate_MBS, true, false, true},
        {S::Fixed_Rate_MBLs, true, true, true},         {S::Variable_Rate_MBLs, true, true, true},
        {S::Ind_Fixed_Rate_MBLs, true, true, true},     {S::Ind_Variable_Rate_MBLs, true, true, true},
        {S::Borrowed_Funds, true, false, true},         {S::Member_certs, true, false, false},
        {S::Financial_data, true, true, false},         {S::Interest_rate, true, false, false},
        {S::Fees_and_expenses, true, false, false},     {S::Fees_and_expenses_2, true, false, false},
        {S::Yields_Rates, true, true, false},           {S::IndexRates, true, false, false},
        {S::Fixed_rate, true, true, false},             {S::Variable_rate, true, false, false},
        {S::Prepayment_modes, true, false, false},      {S::Seasonality_modes, true, false, false},
        {S::Caps_on_Arms, true, false, false},          {S::Withdrawal_of_CERTS, true, false, false},
        {S::Allocation_of_shares, true, false, false},  {S::NEV_guidelines, true, false, false},
        {S::rsf_override, true, false, false},          {S::Market_risk, true, false, false},
        {S::DecayRates, true, false, false},            {S::NonMaturingDepositParams, true, false, true},
        {S::StressTestParameters, true, false, false},  {S::TaxRates, true, false, false},
        {S::Valuation, true, false, false},             {S::AdjustCapital, true, false, false},
        {S::RiskWgt, true, false, false},               {S::YieldCurve, true, false, false},
        {S::YieldFRMBS, true, false, false},            {S::MBLsSwitches, false, true, true},
        {S::FMVInvestSwitches, false, false, true},     {S::ALM_dates, false, false, false},
        {S::Finance_titles, false, false, false},       {S::FinanceNotes, false, false, false},
        {S::OfferRate, false, false, false},            {S::CONVEXSwitches, false, false, false},
        {S::SupTest, false, false, false},              {S::Identification, false, false, false},
    };
    // With nothing open all three must be true; otherwise a predicate that is stuck at false would
    // pass for the screens expected to hold it back.
    EXPECT_TRUE(no_input_form_open());
    EXPECT_TRUE(mbl_switches_menu_allowed());
    EXPECT_TRUE(part4_5c_menus_allowed());
    for (const auto& c : cases) {
        SCOPED_TRACE(screen_info(c.screen).name);
        // Clearing the flags first makes the screen the only one open, so a hold left by the
        // previous row cannot hide a missing one.
        part_open.clear();
        part_open[c.screen] = true;
        EXPECT_EQ(no_input_form_open(), !c.in_no_input);
        EXPECT_EQ(mbl_switches_menu_allowed(), !c.in_mbl);
        EXPECT_EQ(part4_5c_menus_allowed(), !c.in_4_5c);
    }
}

struct Step {
    // True opens the screen and false closes it. The set that follows is the complete list of
    // disabled items at that point, not the change made by the step.
    bool open;
    Screen screen;
    std::set<std::string> disabled;  // after the step
};
struct Sequence {
    const char* name;
    bool bank;
    std::vector<Step> steps;
};

// Both lists are for the edition without the _bank names; the bank sequences spell out their own.
// The two share eleven items: Date of Run, 1A to 1H, Part 2 and the loan-line switches. This one
// adds two of its own and part4_holds adds three.
const std::set<std::string> part5c_holds = {"enter_date_of_run", "enter_part1a", "enter_part1b", "enter_part1c",
                                            "enter_part1d",      "enter_part1e", "enter_part1f", "enter_part1g",
                                            "enter_part1h",      "enter_part2",  "enterMBLsSwitches",
                                            "enterFMVInvestSwitches", "enterOfferingRates"};
const std::set<std::string> part4_holds = {"enter_date_of_run", "enter_investments", "enter_part1a", "enter_part1b",
                                           "enter_part1c",      "enter_part1d",      "enter_part1e", "enter_part1f",
                                           "enter_part1g",      "enter_part1h",      "enter_part2",  "enter_part3",
                                           "enter_part12b",     "enterMBLsSwitches"};

// Items held by both screens count once in the union: the 13 of Part 5C and the 14 of Part 4 share
// 11, so together they disable 16.
std::set<std::string> both(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<std::string> r = a;
    r.insert(b.begin(), b.end());
    return r;
}

// Each sequence opens screens whose holds overlap and then closes them in some order. With 5C and
// the statement open, closing the statement frees only enter_investments, enter_part3 and
// enter_part12b, because 5C still holds the other eleven. A rule that simply enabled everything
// the closing screen had disabled would fail here.
TEST_F(ScreenRules, MenuItemsFollowTheOpenScreens) {
    const std::set<std::string> holdings = {"enter_date_of_run", "enter_part4", "enter_part5c"};
    // A business-loan screen holds the loan-line switches on top of the usual three items. This is
    // so without the bank edition only; there the same screens leave enterMBLsSwitches_bank
    // enabled.
    const std::set<std::string> loans = {"enter_date_of_run", "enter_part4", "enter_part5c", "enterMBLsSwitches"};
    const Sequence sequences[] = {
        {"certificates close while 1A is open",
         false,
         {{true, S::Fixed_Rate_Bonds, holdings},
          {true, S::Member_certs, holdings},
          {false, S::Member_certs, holdings},  // Part 4 stays held by 1A
          {false, S::Fixed_Rate_Bonds, {}}}},
        {"statement closes while 5C is open",
         false,
         {{true, S::Yields_Rates, part5c_holds},
          {true, S::Financial_data, both(part5c_holds, part4_holds)},
          {false, S::Financial_data, part5c_holds},  // 1A-1F and Part 2 stay held by 5C
          {false, S::Yields_Rates, {}}}},
        {"5C closes while the statement is open",
         false,
         {{true, S::Financial_data, part4_holds},
          {true, S::Yields_Rates, both(part5c_holds, part4_holds)},
          {false, S::Yields_Rates, part4_holds},
          {false, S::Financial_data, {}}}},
        {"12B closes while the offer-rate switches are open",
         false,
         {{true, S::OfferRate, {"enter_part5c"}},
          {true, S::NonMaturingDepositParams, {"enter_date_of_run", "enter_part4", "enter_part5c"}},
          {false, S::NonMaturingDepositParams, {"enter_part5c"}},
          {false, S::OfferRate, {}}}},
        {"an item held by two screens comes back after both",
         false,
         {{true, S::Fixed_Rate_MBLs, loans},
          {true, S::Fixed_rate, loans},
          {false, S::Fixed_Rate_MBLs, {"enter_date_of_run", "enterMBLsSwitches"}},
          {true, S::IndexRates, {"enter_date_of_run", "enterMBLsSwitches"}},
          {false, S::Fixed_rate, {"enter_date_of_run"}},  // 5D alone still holds Date of Run
          {false, S::IndexRates, {}}}},
        {"loan-line switches",
         false,
         {{true, S::MBLsSwitches,
           {"enter_date_of_run", "enter_part1e", "enter_part1f", "enter_part1g", "enter_part1h", "enter_part4",
            "enter_part5c", "enter_part6"}},
          {true, S::Finance_titles,
           {"enter_date_of_run", "enter_part1e", "enter_part1f", "enter_part1g", "enter_part1h", "enter_part4",
            "enter_part5c", "enter_part6"}},
          {false, S::MBLsSwitches, {"enter_date_of_run"}},
          {false, S::Finance_titles, {}}}},
        {"bank edition: the statement holds the bank items",
         true,
         {{true, S::Financial_data,
           {"enter_date_of_run", "enter_investments_bank", "enter_part1a_bank", "enter_part1b_bank",
            "enter_part1c_bank", "enter_part1d_bank", "enter_part1e_bank", "enter_part1f_bank", "enter_part1g_bank",
            "enter_part1h_bank", "enter_part2", "enter_part3_bank", "enter_part12b_bank", "enterMBLsSwitches_bank"}},
          {false, S::Financial_data, {}},
          // A business-loan screen leaves the bank's "Switches for Commercial Loans" alone.
          {true, S::Ind_Variable_Rate_MBLs, {"enter_date_of_run", "enter_part4", "enter_part5c"}},
          {true, S::TaxRates, {"enter_date_of_run", "enter_part4", "enter_part5c"}},
          {false, S::Ind_Variable_Rate_MBLs, {}},
          {false, S::TaxRates, {}}}},
        {"bank edition: 5C holds every Part 1 twin",
         true,
         {{true, S::Yields_Rates,
           {"enter_date_of_run", "enter_part1a_bank", "enter_part1b_bank", "enter_part1c_bank", "enter_part1d_bank",
            "enter_part1e_bank", "enter_part1f_bank", "enter_part1g_bank", "enter_part1h_bank", "enter_part2",
            "enterMBLsSwitches_bank", "enterFMVInvestSwitches", "enterOfferingRates"}},
          {false, S::Yields_Rates, {}}}},
        {"the loan-line switches stay held after 5C by Part 6, Part 7 or a 1E-1H screen",
         false,
         {{true, S::Yields_Rates, part5c_holds},
          {true, S::Fixed_rate, part5c_holds},
          {false, S::Yields_Rates, {"enter_date_of_run", "enterMBLsSwitches"}},
          {false, S::Fixed_rate, {}},
          {true, S::Yields_Rates, part5c_holds},
          {true, S::Variable_rate, part5c_holds},
          {false, S::Yields_Rates, {"enter_date_of_run", "enterMBLsSwitches"}},
          {false, S::Variable_rate, {}},
          {true, S::Yields_Rates, part5c_holds},
          {true, S::Ind_Fixed_Rate_MBLs, both(part5c_holds, {"enter_part4", "enter_part5c"})},
          {false, S::Yields_Rates, {"enter_date_of_run", "enter_part4", "enter_part5c", "enterMBLsSwitches"}},
          {false, S::Ind_Fixed_Rate_MBLs, {}}}},
        {"bank edition: loan-line switches and the business-loan screens leave each other's items alone",
         true,
         {{true, S::MBLsSwitches, {"enter_date_of_run", "enter_part4", "enter_part5c", "enter_part6"}},
          {true, S::Fixed_Rate_MBLs, {"enter_date_of_run", "enter_part4", "enter_part5c", "enter_part6"}},
          {false, S::MBLsSwitches, {"enter_date_of_run", "enter_part4", "enter_part5c"}},
          {false, S::Fixed_Rate_MBLs, {}},
          // Part 4 still holds the bank's switches item.
          {true, S::Financial_data,
           {"enter_date_of_run", "enter_investments_bank", "enter_part1a_bank", "enter_part1b_bank",
            "enter_part1c_bank", "enter_part1d_bank", "enter_part1e_bank", "enter_part1f_bank", "enter_part1g_bank",
            "enter_part1h_bank", "enter_part2", "enter_part3_bank", "enter_part12b_bank", "enterMBLsSwitches_bank"}},
          {true, S::Ind_Fixed_Rate_MBLs,
           {"enter_date_of_run", "enter_investments_bank", "enter_part1a_bank", "enter_part1b_bank",
            "enter_part1c_bank", "enter_part1d_bank", "enter_part1e_bank", "enter_part1f_bank", "enter_part1g_bank",
            "enter_part1h_bank", "enter_part2", "enter_part3_bank", "enter_part12b_bank", "enterMBLsSwitches_bank",
            "enter_part4", "enter_part5c"}},
          {false, S::Financial_data, {"enter_date_of_run", "enter_part4", "enter_part5c"}},
          {false, S::Ind_Fixed_Rate_MBLs, {}}}},
    };
    for (const auto& seq : sequences) {
        SCOPED_TRACE(seq.name);
        part_open.clear();
        // apply_menu_exclusions() takes no arguments and reads the edition from this variable, so
        // it must be set before the first step. disabled_menu_items() gets the edition passed in
        // instead, and the two must agree.
        bank_edition = seq.bank;
        std::map<std::string, bool> menu;
        // The map keeps the last state sent for each item, as a real menu would. It starts empty
        // for each sequence, and the new enabler replaces the one that refers to the previous
        // sequence's map before any step runs.
        set_menu_enabler([&menu](const std::string& item, bool enabled) { menu[item] = enabled; });
        int n = 0;
        for (const auto& step : seq.steps) {
            SCOPED_TRACE("step " + std::to_string(++n));
            part_open[step.screen] = step.open;
            apply_menu_exclusions();
            // This checks the computed set; the loop after it checks what actually reached the
            // menu. Both are needed, as a correct set helps nobody if an item that became free is
            // never switched on again: the map would then still show it as disabled.
            EXPECT_EQ(disabled_menu_items(part_open, seq.bank), step.disabled);
            std::set<std::string> shown_disabled;
            for (auto& [item, enabled] : menu) {
                if (!enabled) shown_disabled.insert(item);
            }
            EXPECT_EQ(shown_disabled, step.disabled);
            // Already after the first step the map must hold every item governed in this edition,
            // so the enabled ones have to be sent as well as the disabled ones.
            EXPECT_EQ(menu.size(), governed_menu_items(seq.bank).size());
        }
    }
}

// The editions govern equally many items, but these four go by another name in the bank edition,
// the same one with _bank added. Others, such as enter_part2 and enter_date_of_run, keep one name
// in both, as the sequences above show. Sending an item under the other edition's name would leave
// the real one untouched.
TEST_F(ScreenRules, EveryEditionGovernsItsOwnItems) {
    const auto cu = governed_menu_items(false);
    const auto bank = governed_menu_items(true);
    ASSERT_EQ(cu.size(), bank.size());
    for (const std::string item : {"enter_part3", "enter_investments", "enterMBLsSwitches", "enter_part12b"}) {
        EXPECT_NE(std::find(cu.begin(), cu.end(), item), cu.end()) << item;
        EXPECT_EQ(std::find(bank.begin(), bank.end(), item), bank.end()) << item;
        EXPECT_NE(std::find(bank.begin(), bank.end(), item == "enter_investments" ? "enter_investments_bank"
                                                                                 : item + "_bank"),
                  bank.end())
            << item;
    }
    // Without an enabler nothing happens (and nothing breaks).
    part_open[S::Financial_data] = true;
    // The statement is open at this point, so there are items to disable and the call does have
    // something to send. TearDown removes the enabler after each test, so none is left over from
    // the sequences.
    EXPECT_NO_THROW(apply_menu_exclusions());
}

}  // namespace
}  // namespace tessaly::alm
