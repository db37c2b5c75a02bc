// The Part 1E screen as the program reaches it: its Enter Data item of each
// edition opens it on the scenario's file, Help gives its own topic, Save
// goes through the writer its module installs, and while it is open it holds
// back Date of Run, Parts 4 and 5C and, in the credit-union edition, the
// loan-line switches.
#include <gtest/gtest.h>

#include <memory>

#include "almgui/business_loans/fixed_rate_mbls.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "tests/almgui/business_loans/part1e_rig.h"

namespace tessaly::alm {
namespace {

class Part1eFromTheMenu : public part1e_rig::Part1eRig, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Part1eRig::SetUp();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        bank_edition = GetParam();
        scenario_file("frmbls.dat", part1e_rig::frmbls(std::vector<part1e_rig::Loan>(2)));
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        if (FixedRateMbls* s = part1e_screen(); s && s->is_open()) s->close();
        main.reset();
        help::stand_in().clear();
        Part1eRig::TearDown();
    }
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }

    std::unique_ptr<forms::Form> main;
};

TEST_P(Part1eFromTheMenu, TheEditionsEnterDataItemOpensTheScreenThatHoldsBackItsMenus) {
    const bool bank = GetParam();
    const char* name = bank ? "enter_part1e_bank" : "enter_part1e";
    EXPECT_TRUE(item(name).really_visible());
    EXPECT_EQ(item(name).caption(), bank ? "1E - Fixed-Rate Commercial Loans" : "1E - Fixed-Rate MBL Portfolios");
    std::vector<const char*> held = {"enter_date_of_run", "enter_part4", "enter_part5c"};
    if (!bank) held.push_back("enterMBLsSwitches");
    for (const char* h : held) EXPECT_TRUE(item(h).enabled()) << h;
    ASSERT_TRUE(item(name).user_click());
    FixedRateMbls* s = part1e_screen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->is_open());
    EXPECT_EQ(main->active_child(), &s->form());
    EXPECT_EQ(s->row_count(), 2);
    for (const char* h : held) EXPECT_FALSE(item(h).enabled()) << h;
    if (bank) {
        EXPECT_TRUE(item("enterMBLsSwitches_bank").enabled()) << "the bank's switches item is left alone";
    }
    EXPECT_EQ(item("enterMBLsSwitches").caption(), "Switches for Member Business Loans");

    EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
    ASSERT_FALSE(help::stand_in().calls().empty());
    EXPECT_EQ(help::stand_in().calls().back().context, 150);

    // Save goes through the writer the module installed, and feeds line 22.
    s->grid().user_enter(part1e_col::balance, 1, "2500");
    s->button(ButtonRole::Save).user_click();
    EXPECT_FALSE(s->changed());
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 22), " 3500 ");
    ASSERT_TRUE(s->close());
    for (const char* h : held) EXPECT_TRUE(item(h).enabled()) << h;
}

INSTANTIATE_TEST_SUITE_P(Editions, Part1eFromTheMenu, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Bank" : "CreditUnion");
                         });

}  // namespace
}  // namespace tessaly::alm
