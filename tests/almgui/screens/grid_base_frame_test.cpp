// The grid base, run over every grid screen of the program's list, whatever
// its family (the holdings grids and the statement grids): it opens on its
// files with Save grey and nothing changed, the highlight never stays on a
// row the user left, a typed cell is an edit, and the closing question keeps
// or lets go of the screen as its answer says. The holdings grids open with
// no rows here; their own frame suite types into them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "almgui/core/grid_base.h"
#include "almgui/core/screen_module.h"
#include "almgui/screens/screen_list.h"
#include "almgui/statement/screen_rules.h"
#include "tests/almgui/bonds/bond_rig.h"
#include "tests/almgui/shell/analysis_rig.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

std::vector<std::string> grid_windows() {
    std::vector<std::string> out;
    for (const ScreenModule& m : screen_modules())
        if (m.grid) out.push_back(m.window);
    return out;
}

ScreenModule base_module_of(const std::string& window) {
    for (const ScreenModule& m : screen_modules())
        if (m.window == window) return m;
    throw std::out_of_range(window);
}

struct Cell {
    grid::Sheet* sheet = nullptr;
    int col = 0, row = 0;
};

// A scenario every grid screen opens on: the bond rig's statement date and
// titles, a balanced statement, no loan lines fed, and data files of no rows.
class GridBaseFrame : public test_rig::BondRig, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        BondRig::SetUp();
        clear_screen_modules();
        module = base_module_of(GetParam());
        install_screen_module(module);
        scenario_file("finance.dat", tessaly::test_rig::finance_file(tessaly::test_rig::sample_amounts()));
        scenario_file("mbllines.dat", tessaly::test_rig::switches_file(false));
        // The line data and offer switches of Part 5C.
        for (const char* name : {"fmvinc.dat", "offer.dat"}) scenario_file(name, testing::valid_scenario().at(name));
        // Part 5B's two layouts.
        for (const char* name : {"feeexptp.dat", "feeexp.dat", "feeexp2.dat"})
            scenario_file(name, testing::valid_scenario().at(name));
        // The two tables of Part 5A's buttons.
        scenario_file("yldcurve.dat", "12\r\n60\r\n0  0  0  \r\n0  0  0  \r\n0  0  0  \r\n0  0  0  \r\n");
        scenario_file("frmbsyld.dat", "-300  -200  -100  100  200  300  \r\n0  0  0  0  0  0  \r\n"
                                      "0  0  0  0  0  0  \r\n0  0  0  0  0  0  \r\n");
        for (const char* holdings : {"frbonds.dat", "vrbonds.dat", "frmbs.dat", "vrmbs.dat", "borrow.dat", "frmbls.dat", "vrmbls.dat",
                                     "ifrmbls.dat", "ivrmbls.dat"})
            scenario_file(holdings, " 0 \r\n 0 \r\n");
        // The loan-parameter grids: one record of zeros per line.
        std::string frate;
        for (int line = 2; line <= 25; ++line) {
            for (int field = 1; field <= 16; ++field) frate += "0 ";
            frate += "\r\n";
        }
        scenario_file("frate.dat", frate);
        std::string vrate;
        for (int line = 27; line <= 44; ++line) {
            for (int field = 1; field <= 14; ++field) vrate += "0 ";
            vrate += "A ";
            for (int field = 16; field <= 23; ++field) vrate += "0 ";
            vrate += "\r\n";
        }
        scenario_file("vrate.dat", vrate);
        std::string modes;
        for (int mode = 1; mode <= 24; ++mode) modes += "0 0 0 0 0 0 0 0 0 0 0 0\r\n";
        scenario_file("prepay.dat", modes);
        scenario_file("season.dat", modes);
        // The parameter screens' files as a new scenario has them: every value 0.
        // (offer.dat is the valid one above.)
        for (const auto& [file, lines] : {std::pair{"almpolcy.dat", 32}, {"taxrates.dat", 2}, {"riskwgt.dat", 9}, {"stress.dat", 55},
                                          {"alloc.dat", 27}, {"fmvinvln.dat", 38}, {"convswch.dat", 9},
                                          {"valuaton.dat", 6}, {"adjust.dat", 8}}) {
            std::string zeros;
            for (int i = 0; i < lines; ++i) zeros += "0\r\n";
            scenario_file(file, zeros);
        }
        // Numbers read by blanks: decay.dat's fourteen accounts of 362, value.dat's
        // switch and fourteen accounts of five (fmvinc.dat is the valid one above).
        for (const auto& [file, count] : {std::pair{"decay.dat", 14 * 362}, {"value.dat", 71}}) {
            std::string zeros;
            for (int i = 0; i < count; ++i) zeros += " 0 \r\n";
            scenario_file(file, zeros);
        }
        scenario_file("nmddate.dat", " 12            31            05\r\n");
        // armcap.dat's 18 blocks: the count, ten caps, ten rates, ten shares.
        std::string caps;
        const std::string ten_zeros = " 0  0  0  0  0  0  0  0  0  0 \r\n";
        for (int block = 0; block < 18; ++block) caps += " 10 \r\n" + ten_zeros + ten_zeros + ten_zeros;
        scenario_file("armcap.dat", caps);
        frame = module.grid();
    }
    void TearDown() override {
        frame.reset();
        BondRig::TearDown();
    }

    GridBase& opened() {
        frame->open();
        EXPECT_TRUE(frame->is_open());
        return *frame;
    }
    // A cell a figure is typed into: no list or check box, no static text.
    static bool typed_into(grid::CellType t) {
        return t != grid::CellType::StaticText && t != grid::CellType::Combo && t != grid::CellType::CheckBox;
    }
    // The first cell the user can type into, sheet by sheet; none on an
    // empty holdings grid.
    Cell first_input_cell() {
        for (grid::Sheet* g : frame->sheets())
            for (int r = 1; r <= g->max_rows(); ++r)
                for (int c = 1; c <= g->max_cols(); ++c)
                    if (typed_into(g->cell_type(c, r)) && !g->cell(c, r).lock && g->col_width(c) > 0)
                        return {g, c, r};
        return {};
    }
    // Yellow cells of a sheet outside row `row`.
    static int yellow_outside(const grid::Sheet& g, int row) {
        int n = 0;
        for (int r = 1; r <= g.max_rows(); ++r)
            for (int c = 0; c <= g.max_cols(); ++c)
                if (r != row && g.back_color(c, r) == grid::kYellow) ++n;
        return n;
    }

    ScreenModule module;
    std::unique_ptr<GridBase> frame;
};

TEST_P(GridBaseFrame, Opens_OnItsFilesWithNothingChanged) {
    GridBase& s = opened();
    EXPECT_EQ(s.form().name(), GetParam());
    EXPECT_EQ(screen_of(GetParam()), s.screen_id());
    EXPECT_TRUE(part_open[s.screen_id()]);
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.sheets().empty());
    EXPECT_TRUE(user.boxes().empty());
    // A second opening only brings it to the front.
    s.open();
    EXPECT_TRUE(s.is_open());
    EXPECT_FALSE(s.changed());
}

TEST_P(GridBaseFrame, TypedCell_IsAnEditAndTheHighlightFollowsTheClick) {
    GridBase& s = opened();
    const Cell cell = first_input_cell();
    if (!cell.sheet) GTEST_SKIP() << "no row to type into";
    grid::Sheet& g = *cell.sheet;
    g.user_click(cell.col, cell.row);
    EXPECT_EQ(yellow_outside(g, g.active_row()), 0);
    g.user_enter(cell.col, cell.row, "7");
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.save_control().enabled());
    // Down to the next row: the one left keeps no yellow.
    const int before = g.active_row();
    g.user_press_key(forms::keys::Down);
    EXPECT_NE(g.active_row(), before);
    EXPECT_EQ(yellow_outside(g, g.active_row()), 0);
}

TEST_P(GridBaseFrame, Close_TheQuestionKeepsOrLetsGoAsAnswered) {
    GridBase& s = opened();
    // Nothing changed: nothing asked.
    EXPECT_TRUE(s.close());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(part_open[s.screen_id()]);

    s.open();
    s.set_changed();
    user.answer(Answer::Cancel);
    EXPECT_FALSE(s.close());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, s.closing_question());
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.changed());

    user.answer(Answer::No);
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(part_open[s.screen_id()]);
    EXPECT_FALSE(part_changed[s.screen_id()]);
}

// The menu items a screen holds back are greyed while it is open and given
// back once it closes, whatever the family: the base tells the menu rules.
TEST_P(GridBaseFrame, OpenAndClose_TheHeldBackMenusFollow) {
    std::map<std::string, bool> enabled;
    set_menu_enabler([&enabled](const std::string& item, bool on) { enabled[item] = on; });
    GridBase& s = opened();
    const std::set<std::string> held = disabled_menu_items(part_open, bank_edition);
    for (const std::string& item : governed_menu_items(bank_edition))
        EXPECT_EQ(enabled.count(item) ? enabled[item] : false, held.count(item) == 0) << item;
    enabled.clear();
    EXPECT_TRUE(s.close());
    for (const std::string& item : governed_menu_items(bank_edition)) EXPECT_TRUE(enabled[item]) << item;
    set_menu_enabler(nullptr);
}

// The close-all reaches the screen built last through the module's closer
// of the screen's own place.
TEST_P(GridBaseFrame, CloseAll_ClosesTheLiveScreenThroughItsPrompt) {
    GridBase& s = opened();
    s.set_changed();
    // The screen's own place, held by its module or, for a table that closes
    // with the screen it hangs on (the yield-curve table), by that one's.
    std::vector<ScreenModule> modules = screen_modules();
    const ScreenCloser* own = nullptr;
    for (const ScreenModule& m : modules)
        for (const auto& [slot, closer] : m.closers)
            if (slot == CloseSlot::of(s.screen_id())) own = &closer;
    ASSERT_NE(own, nullptr);
    user.answer(Answer::Cancel);
    EXPECT_EQ(own->close(), CloseResult::Cancelled);
    EXPECT_TRUE(s.is_open());
    user.answer(Answer::No);
    EXPECT_EQ(own->close(), CloseResult::Closed);
    EXPECT_FALSE(s.is_open());
}

INSTANTIATE_TEST_SUITE_P(EveryGridScreen, GridBaseFrame, ::testing::ValuesIn(grid_windows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GridBaseScreens, TheListHoldsEveryGridFamily) {
    const std::vector<std::string> windows = grid_windows();
    for (const char* w : {"Fixed_Rate_Bonds", "Fixed_Rate_MBS", "Borrowed_Funds", "Financial_data", "Finance_titles",
                          "Member_certs", "Yields_Rates"})
        EXPECT_NE(std::find(windows.begin(), windows.end(), w), windows.end()) << w;
}

}  // namespace
}  // namespace tessaly::alm
