// The Part 1D screen as the program reaches it: its Enter Data item of each
// edition on the real main window, with every module installed, and its
// writer through its Save button, and the rebuild of its lines once closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "almgui/core/part1_rebuild.h"
#include "almgui/mbs_borrowed/part1d_writer.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/scenarios/scenario_screens.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "tests/almgui/bonds/bond_rig.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/mbs_borrowed/vr_mbs_rig.h"

namespace tessaly::alm {
namespace {

namespace p1d = part1d_col;

// The parameter is the edition: true builds the bank's menu, false the credit union's. The fixture
// puts the real menu, modules and commands over the rig's scenario files, so that the test reaches
// the screen by clicking its item and not by creating it.
class Part1DInProgram : public test_rig::BondRig, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        BondRig::SetUp();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        bank_edition = GetParam();
        scenario_folders[0] = "ALM00";
        scenario_names[0] = "Default";
        std::filesystem::create_directory(dir / "ALM00");
        test_rig::write_vrmbs(dir / "ALM01" / "vrmbs.dat", {test_rig::arm()});
        scenario_file("index.dat", "Cost of Funds\r\nHouse Index\r\n");
        scenario_file("Part1D_update_status.dat", " 0 \r\n");
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        library::set_loader(&loader);
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        destroy_scenario_dialogs();
        // A failed ASSERT can leave the screen open with typed figures. The No is queued first, so
        // the question that close raises is answered and the figures are dropped.
        if (VariableRateMbs* s = part1d_screen(); s && s->is_open()) {
            user.answer(dialogs::Answer::No);
            s->close();
        }
        main.reset();
        library::set_loader(nullptr);
        BondRig::TearDown();
    }
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }

    std::unique_ptr<forms::Form> main;
    library::FakeLoader loader;
};

TEST_P(Part1DInProgram, EnterDataOpensTheScreenWhichSavesThroughItsWriterAndHoldsBackTheStatementMenus) {
    // These items must go dark while the screen is open and come back once it has closed.
    const char* held[] = {"enter_date_of_run", "enter_part4", "enter_part5c"};
    ASSERT_TRUE(item(bank_edition ? "enter_part1d_bank" : "enter_part1d").user_click());
    VariableRateMbs* s = part1d_screen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->is_open());
    EXPECT_EQ(main->active_child(), &s->form());
    EXPECT_EQ(s->section_label().caption(),
              bank_edition ? "D. VARIABLE-RATE MBS && ABS" : "D. VARIABLE-RATE MBS && CMOs");
    // Row 1 is the one ARM that SetUp wrote into vrmbs.dat, so this shows that the screen read the
    // scenario's file.
    EXPECT_EQ(s->grid().text(p1d::index, 1), "1 year Treasury");
    for (const char* name : held) EXPECT_FALSE(item(name).enabled()) << name;

    s->grid().user_enter(p1d::face, 1, "300");
    s->grid().user_enter(p1d::book, 1, "300");
    ASSERT_TRUE(s->button(ButtonRole::Save).user_click());
    EXPECT_FALSE(s->changed());
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 65), " 300 ");

    ASSERT_TRUE(s->close());
    for (const char* name : held) EXPECT_TRUE(item(name).enabled()) << name;
    // Closed, its lines come from the file it saved.
    scenario_file("finance.dat", test_rig::finance_file());
    rebuild_totals_pt_1d();
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 65), " 300 ");
}

// Bool() runs the body twice, with false and then true, and the lambda turns each into the
// edition's name in the test's title.
INSTANTIATE_TEST_SUITE_P(Editions, Part1DInProgram, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Bank" : "CreditUnion"; });

}  // namespace
}  // namespace tessaly::alm
