// The Part 1B screen as the program reaches it: its Enter Data item of each
// edition opens it on the scenario's file, and while it is open it holds
// back Date of Run, Part 4 and Part 5C.
#include <gtest/gtest.h>

#include <memory>

#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/forms/forms.h"
#include "tests/almgui/mbs_borrowed/part1b_rig.h"

namespace tessaly::alm {
namespace {

// Runs each test once per edition; the parameter is true for the bank.
class Part1bFromTheMenu : public part1b_rig::Part1bRig, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Part1bRig::SetUp();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        // The edition is set before the menu is built, and the scenario file is written before any
        // test opens the screen on it.
        bank_edition = GetParam();
        scenario_file("frmbs.dat", part1b_rig::frmbs(part1b_rig::every_class()));
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        // The screen is closed while the main form still exists. The pointer can be set for a
        // screen that is already closed, hence the second test.
        if (FixedRateMbs* s = part1b_screen(); s && s->is_open()) s->close();
        main.reset();
        Part1bRig::TearDown();
    }
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }

    std::unique_ptr<forms::Form> main;
};

TEST_P(Part1bFromTheMenu, TheEditionsEnterDataItemOpensTheScreen) {
    const char* name = GetParam() ? "enter_part1b_bank" : "enter_part1b";
    const char* other = GetParam() ? "enter_part1b" : "enter_part1b_bank";
    // Both items exist in either edition's menu and can be looked up; they differ in whether they
    // are shown.
    EXPECT_TRUE(item(name).really_visible());
    EXPECT_FALSE(item(other).really_visible());
    const char* held[] = {"enter_date_of_run", "enter_part4", "enter_part5c"};
    ASSERT_TRUE(item(name).user_click());
    FixedRateMbs* s = part1b_screen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->is_open());
    EXPECT_EQ(main->active_child(), &s->form());
    // The rig's file has one holding for each class, which makes six rows, with CMO-PT in the
    // last.
    EXPECT_EQ(s->row_count(), 6);
    EXPECT_EQ(s->grid().text(part1b_col::type, 6), "CMO-PT");
    for (const char* h : held) EXPECT_FALSE(item(h).enabled()) << h;

    // Save goes through the writer the module installed.
    s->grid().user_enter(part1b_col::issuer, 1, "Renamed");
    s->save();
    EXPECT_FALSE(s->changed());
    // Reads the file itself, since a cleared change flag alone would not prove that the new issuer
    // reached the disk.
    EXPECT_NE(scenario_bytes("frmbs.dat").find("Renamed"), std::string::npos);
    // With the change saved, the close goes through, and the three items held back come free
    // again.
    ASSERT_TRUE(s->close());
    for (const char* h : held) EXPECT_TRUE(item(h).enabled()) << h;
}

INSTANTIATE_TEST_SUITE_P(Editions, Part1bFromTheMenu, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs, so a failure shows the edition instead of a
                             // bare index.
                             return std::string(info.param ? "Bank" : "CreditUnion");
                         });

}  // namespace
}  // namespace tessaly::alm
