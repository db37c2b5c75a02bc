/*
 * Turns the open flags of the screens into enabled or disabled menu items through one constant
 * table of which screen holds back which item. Installing an enabler also installs
 * apply_menu_exclusions as the follower of the open screens; each run works out the disabled set
 * from part_open and bank_edition, then hands the state of every governed item to the enabler. The
 * three yes-or-no tests read part_open too, but carry their own screen lists, so a change to the
 * table does not reach them.
 */
#include "almgui/statement/screen_rules.h"

#include <algorithm>
#include <utility>

#include "almgui/core/command_hooks.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

using S = Screen;

// Reads the live part_open, unlike disabled_menu_items, which works on the flags it is given.
bool none_open(std::initializer_list<Screen> screens) {
    return std::none_of(screens.begin(), screens.end(), [](Screen s) { return part_open[s]; });
}

// Filled at start-up, while the table that copies it is built on the first menu_exclusions() call;
// that call must not come from another file's static initializer, which could run earlier.
const std::vector<Screen> part1_screens = {S::Fixed_Rate_Bonds, S::Fixed_Rate_MBS,      S::Variable_Rate_Bonds,
                                           S::Variable_Rate_MBS, S::Fixed_Rate_MBLs,    S::Variable_Rate_MBLs,
                                           S::Ind_Fixed_Rate_MBLs, S::Ind_Variable_Rate_MBLs};

// The first list is taken by value, so extending it leaves part1_screens unchanged for the next
// row built from it.
std::vector<Screen> join(std::vector<Screen> a, std::initializer_list<Screen> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two screens exclude each other only through two entries: Financial_data holds back enter_part3,
// and Member_certs stands in the list of enter_part4. With one entry alone, one order of opening
// stays possible.
std::vector<MenuExclusion> build_table() {
    // Per item, every screen whose opening disables it.
    const std::vector<Screen> date_of_run = join(
        part1_screens,
        {S::Borrowed_Funds, S::Member_certs, S::Financial_data, S::Interest_rate, S::Fees_and_expenses,
         S::Fees_and_expenses_2, S::Yields_Rates, S::IndexRates, S::Fixed_rate, S::Variable_rate, S::Prepayment_modes,
         S::Seasonality_modes, S::Caps_on_Arms, S::Withdrawal_of_CERTS, S::Allocation_of_shares, S::NEV_guidelines,
         S::rsf_override, S::Market_risk, S::DecayRates, S::NonMaturingDepositParams, S::StressTestParameters,
         S::YieldCurve, S::YieldFRMBS, S::Finance_titles, S::MBLsSwitches, S::FMVInvestSwitches});
    // Part 4 and Part 5C hold back the investment and borrowed-funds screens.
    const std::vector<Screen> part4_and_5c = {S::Financial_data, S::Yields_Rates};
    const std::vector<Screen> part1e_1f = {S::Financial_data, S::Yields_Rates, S::MBLsSwitches};
    // Part 4 and Part 5C would put back the fed lines a 1G or 1H save wrote.
    const std::vector<Screen> part1g_1h = {S::Financial_data, S::Yields_Rates, S::MBLsSwitches};
    // The loan-line switches screen and the business-loan screens hold back
    // each other's credit-union items only; the bank edition's "Switches for
    // Commercial Loans" and its 1E-1H items stay as they are.
    const std::vector<Screen> switches_screen = {S::MBLsSwitches};
    // These four must also stand in mbl_switches: the credit-union-only list exempts screens in
    // the bank edition and holds nothing back by itself.
    const std::vector<Screen> loan_screens = {S::Fixed_Rate_MBLs, S::Variable_Rate_MBLs, S::Ind_Fixed_Rate_MBLs,
                                              S::Ind_Variable_Rate_MBLs};
    const std::vector<Screen> part4 = join(part1_screens, {S::Borrowed_Funds, S::Member_certs,
                                                           S::NonMaturingDepositParams, S::MBLsSwitches});
    const std::vector<Screen> part5c = join(part1_screens, {S::Borrowed_Funds, S::NonMaturingDepositParams,
                                                            S::MBLsSwitches, S::FMVInvestSwitches, S::OfferRate});
    const std::vector<Screen> mbl_switches = {S::Fixed_Rate_MBLs, S::Variable_Rate_MBLs, S::Ind_Fixed_Rate_MBLs,
                                              S::Ind_Variable_Rate_MBLs, S::Financial_data, S::Yields_Rates,
                                              S::Fixed_rate, S::Variable_rate};
    // With only MBLsSwitches open, the credit-union edition loses enter_date_of_run, enter_part1e
    // to enter_part1h, enter_part4, enter_part5c and enter_part6; the bank edition loses the same
    // except the four from 1e to 1h.
    return {
        {"enter_date_of_run", "enter_date_of_run", date_of_run},
        {"enter_investments", "enter_investments_bank", {S::Financial_data}},
        {"enter_part1a", "enter_part1a_bank", part4_and_5c},
        {"enter_part1b", "enter_part1b_bank", part4_and_5c},
        {"enter_part1c", "enter_part1c_bank", part4_and_5c},
        {"enter_part1d", "enter_part1d_bank", part4_and_5c},
        {"enter_part1e", "enter_part1e_bank", part1e_1f, switches_screen},
        {"enter_part1f", "enter_part1f_bank", part1e_1f, switches_screen},
        {"enter_part1g", "enter_part1g_bank", part1g_1h, switches_screen},
        {"enter_part1h", "enter_part1h_bank", part1g_1h, switches_screen},
        {"enter_part2", "enter_part2", part4_and_5c},
        {"enter_part3", "enter_part3_bank", {S::Financial_data}},
        {"enter_part4", "enter_part4", part4},
        {"enter_part5c", "enter_part5c", part5c},
        {"enter_part6", "enter_part6", {S::MBLsSwitches}},
        {"enter_part12b", "enter_part12b_bank", {S::Financial_data}},
        {"enterMBLsSwitches", "enterMBLsSwitches_bank", mbl_switches, loan_screens},
        {"enterOfferingRates", "enterOfferingRates", {S::Yields_Rates}},
        {"enterFMVInvestSwitches", "enterFMVInvestSwitches", {S::Yields_Rates}},
    };
}

MenuEnabler& enabler() {
    static MenuEnabler hook;
    return hook;
}

}  // namespace

bool no_input_form_open() {
    return none_open({S::Fixed_Rate_Bonds,    S::Fixed_Rate_MBS,       S::Variable_Rate_Bonds,
                      S::Variable_Rate_MBS,   S::Fixed_Rate_MBLs,      S::Variable_Rate_MBLs,
                      S::Ind_Fixed_Rate_MBLs, S::Ind_Variable_Rate_MBLs, S::Borrowed_Funds,
                      S::Member_certs,        S::Financial_data,       S::Interest_rate,
                      S::Fees_and_expenses,   S::Fees_and_expenses_2,  S::Yields_Rates,
                      S::IndexRates,          S::Fixed_rate,           S::Variable_rate,
                      S::Prepayment_modes,    S::Seasonality_modes,    S::Caps_on_Arms,
                      S::Withdrawal_of_CERTS, S::Allocation_of_shares, S::NEV_guidelines,
                      S::rsf_override,        S::Market_risk,          S::DecayRates,
                      S::NonMaturingDepositParams, S::StressTestParameters, S::TaxRates,
                      S::Valuation,           S::AdjustCapital,        S::RiskWgt,
                      S::YieldCurve,          S::YieldFRMBS});
}

// MBLsSwitches is in its own list, so a caller that asks before that screen's flag is cleared gets
// false.
bool mbl_switches_menu_allowed() {
    return none_open({S::Fixed_Rate_MBLs, S::Variable_Rate_MBLs, S::Ind_Fixed_Rate_MBLs, S::Ind_Variable_Rate_MBLs,
                      S::Financial_data, S::Yields_Rates, S::Fixed_rate, S::MBLsSwitches});
}

// One answer serves two menus, so it can be stricter than the table: with only FMVInvestSwitches
// open it is false, while the table disables enter_part5c and leaves enter_part4 enabled.
bool part4_5c_menus_allowed() {
    return none_open({S::Fixed_Rate_Bonds, S::Fixed_Rate_MBS, S::Variable_Rate_Bonds, S::Variable_Rate_MBS,
                      S::Fixed_Rate_MBLs, S::Variable_Rate_MBLs, S::Ind_Fixed_Rate_MBLs, S::Ind_Variable_Rate_MBLs,
                      S::Borrowed_Funds, S::NonMaturingDepositParams, S::MBLsSwitches, S::FMVInvestSwitches});
}

const std::vector<MenuExclusion>& menu_exclusions() {
    static const std::vector<MenuExclusion> table = build_table();
    return table;
}

std::vector<std::string> governed_menu_items(bool bank) {
    std::vector<std::string> items;
    for (const auto& row : menu_exclusions()) items.emplace_back(bank ? row.bank_item : row.item);
    return items;
}

std::set<std::string> disabled_menu_items(const ScreenFlags& open, bool bank) {
    std::set<std::string> disabled;
    for (const auto& row : menu_exclusions()) {
        // One open holder is enough. With Fixed_Rate_MBLs open, enterMBLsSwitches is disabled, but
        // enterMBLsSwitches_bank is not, because the row lists that screen as credit-union only.
        const bool held = std::any_of(row.held_back_by.begin(), row.held_back_by.end(), [&](Screen s) {
            if (!open[s]) return false;
            const auto& only = row.credit_union_item_only;
            return !bank || std::find(only.begin(), only.end(), s) == only.end();
        });
        if (held) disabled.insert(bank ? row.bank_item : row.item);
    }
    return disabled;
}

// An empty hook is allowed and uninstalls; the hook is stored first so that the test below sees
// the new one.
void set_menu_enabler(MenuEnabler hook) {
    enabler() = std::move(hook);
    // Without an enabler the rules have nothing to set: the screens' openings
    // and closings then reach nothing.
    set_open_screens_follower(enabler() ? std::function<void()>(apply_menu_exclusions) : nullptr);
}

// Items that are not held back are passed on as well, with true; this is what enables an item
// again once its last holder has closed.
void apply_menu_exclusions() {
    if (!enabler()) return;
    const auto disabled = disabled_menu_items(part_open, bank_edition);
    for (const auto& item : governed_menu_items(bank_edition)) enabler()(item, disabled.count(item) == 0);
}

namespace {
// The initializer is there for its side effect: a state reset then clears the hook and the
// follower together.
const bool enabler_reset_registered =
    rt::register_state_reset("menu enabler", [] { set_menu_enabler(nullptr); });
}  // namespace

}  // namespace tessaly::alm
