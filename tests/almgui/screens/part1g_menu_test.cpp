// The Part 1G screen as the program reaches it: its Enter Data item of each
// edition opens it on the scenario's file, with the reminder of waiting
// imported loans and Update with Imported Data at the grid's left; Help
// gives its own topic; a loan typed and saved feeds line 22; and while it is
// open it holds back Date of Run, Parts 4 and 5C and, in the credit-union
// edition, the loan-line switches.
#include <gtest/gtest.h>

#include <memory>

#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "tests/almgui/business_loans/part1g_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace c = part1g_col;

class Part1gFromTheMenu : public part1g_rig::Part1gRig, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Part1gRig::SetUp();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        bank_edition = GetParam();
        scenario_file("ifrmbls.dat", part1g_rig::ifrmbls(std::vector<part1g_rig::Loan>(1)));
        scenario_file("Part1G_update_status.dat", "1\r\n");
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        if (IndFixedRateMbls* s = part1g_screen(); s && s->is_open()) s->close();
        main.reset();
        help::stand_in().clear();
        Part1gRig::TearDown();
    }
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }

    std::unique_ptr<forms::Form> main;
};

TEST_P(Part1gFromTheMenu, EnterDataOpensItWithTheImportOfferAndASavedLoanFeedsLine22) {
    const bool bank = GetParam();
    const char* name = bank ? "enter_part1g_bank" : "enter_part1g";
    EXPECT_TRUE(item(name).really_visible());
    EXPECT_EQ(item(name).caption(),
              bank ? "1G - Fixed-Rate Individual Commercial Loans" : "1G - Fixed-Rate Individual MBLs");
    std::vector<const char*> held = {"enter_date_of_run", "enter_part4", "enter_part5c"};
    if (!bank) held.push_back("enterMBLsSwitches");
    user.answer_when("Imported MBL updates are available", Answer::OK);
    ASSERT_TRUE(item(name).user_click());
    IndFixedRateMbls* s = part1g_screen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->is_open());
    EXPECT_EQ(main->active_child(), &s->form());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(s->button(ButtonRole::Update).enabled());
    EXPECT_EQ(s->button(ButtonRole::Update).left(), s->grid().left());
    EXPECT_EQ(s->row_count(), 1);
    for (const char* h : held) EXPECT_FALSE(item(h).enabled()) << h;

    EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
    ASSERT_FALSE(help::stand_in().calls().empty());
    EXPECT_EQ(help::stand_in().calls().back().context, 170);

    // A loan typed into a new row and saved through the module's writer.
    s->button(ButtonRole::AddRow).user_click();
    grid::Sheet& g = s->grid();
    g.user_enter(c::loan_id, 2, "NEW-7");
    g.user_pick(c::line, 2, 0);
    g.user_enter(c::balance, 2, "2500");
    g.user_pick(c::method, 2, part1g_method::amortizing - 1);
    g.user_enter(c::originated, 2, "0123");
    g.user_enter(c::loan_rate, 2, "7.25");
    if (bank) g.user_enter(c::risk_weight, 2, "100");
    s->button(ButtonRole::Save).user_click();
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_FALSE(s->changed());
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 22), " 3500 ");
    EXPECT_EQ(scenario_bytes("Part1G_update_status.dat"), "1\r\n");  // nothing merged
    ASSERT_TRUE(s->close());
    for (const char* h : held) EXPECT_TRUE(item(h).enabled()) << h;
}

INSTANTIATE_TEST_SUITE_P(Editions, Part1gFromTheMenu, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Bank" : "CreditUnion");
                         });

}  // namespace
}  // namespace tessaly::alm
