// Part 14C: the totals with the statement's loan loss allowance, the keys
// and clicks past the locked rows, totals past 32 bits, and the eight lines
// the writer writes. Then the collection of 14B and 14C by edition.
#include "almgui/other_params/capital_adjustments.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "almgui/shell/analysis_run.h"
#include "almgui/shell/main_menu.h"
#include "platform/forms/forms.h"
#include "tests/almgui/other_params/field_screen_rig.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using dialogs::Answer;
namespace keys = forms::keys;
constexpr int kAmount = AdjustCapitalScreen::amount_col;

// The eight amounts of adjust.dat sit in rows 2 to 4, 8 to 10 and 13 to 14. Rows 5, 11 and 15 hold
// the totals, and row 7 shows the allowance taken from the statement. The sample file holds 1 to
// 8, so each expected total can be worked out by hand.
class Part14C : public test_rig::FieldScreenRig {
protected:
    void SetUp() override {
        FieldScreenRig::SetUp();
        // The base set-up comes first, as this starts the program again in the bank edition on
        // what it prepared.
        restart_in(true);
    }
    // The screen through its menu item's row, which neither edition shows.
    AdjustCapitalScreen& open_14c() {
        // The menu row is used only for the name of its window, because the hidden item cannot be
        // clicked. The checks are EXPECTs since gtest's ASSERT needs a function that returns void.
        const MainMenuEntry* row = main_menu_entry("enter_part14c_bank");
        EXPECT_NE(row, nullptr);
        EXPECT_FALSE(item("enter_part14c_bank").visible());
        EXPECT_TRUE(show_window(std::string(row->target)));
        auto* s = dynamic_cast<AdjustCapitalScreen*>(open_param_screen("AdjustCapital"));
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Read at the time of the call, so it follows the scenario in use. The cast gives whole-number
    // text to compare with the cell.
    long line46() const { return static_cast<long>(finance_amount[46]); }
};

TEST_F(Part14C, OneToEightGiveTheThreeTotalsWithTheAllowanceOfLine46) {
    AdjustCapitalScreen& s = open_14c();
    grid::Sheet& g = s.grid();
    // 1 - 2 + 3 makes 2; a plain sum would be 6.
    EXPECT_EQ(g.value(kAmount, 5), "2");
    EXPECT_EQ(g.value(kAmount, 7), std::to_string(line46()));
    // Row 11 adds 4 + 5 + 6 = 15 to the allowance, and row 15 is 7 + 8.
    EXPECT_EQ(g.value(kAmount, 11), std::to_string(line46() + 15));
    EXPECT_EQ(g.value(kAmount, 15), "15");
    for (int row : {1, 5, 6, 7, 11, 12, 15}) EXPECT_TRUE(g.locked(kAmount, row)) << row;
    EXPECT_EQ(g.back_color(kAmount, 11), grid::kLightGrey);
    EXPECT_EQ(g.active_row(), 2);
    EXPECT_FALSE(s.changed());

    // A negative amount stays negative in its total and in the file.
    g.user_enter(kAmount, 13, "-20");
    // -20 replaces the 7, and -20 + 8 = -12.
    EXPECT_EQ(g.value(kAmount, 15), "-12");
    EXPECT_TRUE(s.changed());
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("adjust.dat"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n-20\r\n8\r\n") << "eight lines, no totals";
}

struct MoveCase {
    const char* name;
    int from_row;
    int key;     // 0: a click on from_row instead
    // The row that must be active afterwards, always one that takes input.
    int lands;
};

class Part14CMoves : public Part14C, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Part14CMoves, KeysAndClicksLandOnAnInputRowInColumn2) {
    const MoveCase& c = GetParam();
    AdjustCapitalScreen& s = open_14c();
    grid::Sheet& g = s.grid();
    // The click goes to column 1 so that the move to the amount column is tested along with the
    // row.
    if (c.key == 0) {
        g.user_click(1, c.from_row);
    } else {
        g.set_active_cell(kAmount, c.from_row);
        g.user_press_key(c.key);
    }
    EXPECT_EQ(g.active_row(), c.lands);
    EXPECT_EQ(g.active_col(), kAmount);
    EXPECT_EQ(g.back_color(kAmount, c.lands), grid::kYellow) << "the highlight follows";
}

// Keys skip the locked rows: Down from 4 passes 5, 6 and 7 and lands on 8. With no input row left
// in that direction the cell stays put. A click on a locked row goes to the next input row below
// it, except on row 15, which has none below and goes back to 14.
INSTANTIATE_TEST_SUITE_P(
    Rows, Part14CMoves,
    ::testing::Values(MoveCase{"DownFrom4", 4, keys::Down, 8}, MoveCase{"EnterFrom10", 10, keys::Return, 13},
                      MoveCase{"DownFrom14Stays", 14, keys::Down, 14}, MoveCase{"UpFrom13", 13, keys::Up, 10},
                      MoveCase{"UpFrom2Stays", 2, keys::Up, 2}, MoveCase{"PageDown", 3, keys::PageDown, 14},
                      MoveCase{"PageUp", 13, keys::PageUp, 2}, MoveCase{"ClickRow15", 15, 0, 14},
                      MoveCase{"ClickRow5", 5, 0, 8}, MoveCase{"ClickRow7", 7, 0, 8},
                      MoveCase{"ClickBlockTitle12", 12, 0, 13}, MoveCase{"ClickRow1", 1, 0, 2}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(Part14C, EnterAfterTypingTakesTheAmountThenMovesDown) {
    AdjustCapitalScreen& s = open_14c();
    grid::Sheet& g = s.grid();
    g.user_click(kAmount, 14);
    g.user_type("40");
    g.user_press_key(keys::Return);
    EXPECT_EQ(g.value(kAmount, 14), "40");
    // The total already counts the new amount, 7 + 40, so Enter took the text before trying to
    // move. Row 14 is the last input row, so the cursor stays.
    EXPECT_EQ(g.value(kAmount, 15), "47");
    EXPECT_EQ(g.active_row(), 14);
}

TEST_F(Part14C, NineDigitAmountsMakeATotalBeyond32BitsShownWhole) {
    // The statement and adjust.dat must both be in place before the screen opens, since it loads
    // its amounts from them.
    test_rig::Amounts a = test_rig::sample_amounts();
    a[46] = 999999999;
    write_scenario(a);
    dir.write("ALM01/adjust.dat", "0\r\n0\r\n0\r\n999999999\r\n999999999\r\n999999999\r\n0\r\n0\r\n");
    AdjustCapitalScreen& s = open_14c();
    // Four times 999999999; 32 bits would have wrapped it.
    EXPECT_EQ(s.grid().value(kAmount, 11), "3999999996");
    // The shown text is checked as well as the value, as ten digits could be held correctly and
    // still be displayed cut.
    EXPECT_EQ(s.grid().text(kAmount, 11), "3999999996");
    s.grid().user_enter(kAmount, 2, "-999999999");
    EXPECT_EQ(s.grid().value(kAmount, 5), "-999999999");
    ASSERT_TRUE(s.save_button().user_click());
    // The allowance counts in the total but is not written: the file keeps only the eight entered
    // amounts.
    EXPECT_EQ(scenario("adjust.dat"), "-999999999\r\n0\r\n0\r\n999999999\r\n999999999\r\n999999999\r\n0\r\n0\r\n");
}

// ---- 14B and 14C in the save-all and the run, by edition ----------------------------------

struct EditionCase {
    const char* name;
    bool bank;
};

// Built on the plain rig and not on Part14C, whose set-up always chooses the bank edition.
class Part14Collection : public test_rig::FieldScreenRig, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(Part14Collection, TheBankEditionCollectsAChanged14BAnd14C_TheCreditUnionNeither) {
    const bool bank = GetParam().bank;
    restart_in(bank);
    fs::create_directory(dir / "temp");
    // Opened as the program would: no credit-union menu shows them.
    ASSERT_TRUE(show_window("Valuation"));
    ASSERT_TRUE(show_window("AdjustCapital"));
    ParamScreen* valuation = open_param_screen("Valuation");
    ParamScreen* adjust = open_param_screen("AdjustCapital");
    ASSERT_TRUE(valuation && adjust);
    valuation->grid().user_enter(2, 2, "4000");
    adjust->grid().user_enter(kAmount, 2, "11");
    // Kept from before either save, so that the last checks can tell whether the scenario's own
    // files were rewritten.
    const std::string valuation_before = scenario("valuaton.dat"), adjust_before = scenario("adjust.dat");

    Integer status = 0;
    save_changed_for_run(status);
    EXPECT_EQ(status, 0);
    // Comparing with the edition covers both cases in one line: the file must be there for a bank
    // and must be absent for a credit union.
    EXPECT_EQ(fs::exists(dir / "valuaton.dat"), bank);
    EXPECT_EQ(fs::exists(dir / "adjust.dat"), bank);
    if (bank) {
        EXPECT_EQ(dir.read("valuaton.dat"), " 1 \r\n12.5\r\n4000\r\n0.4\r\n\r\n\r\n");
        EXPECT_EQ(dir.read("adjust.dat").substr(0, 4), "11\r\n");
    }
    // Collecting for the run does not count as saving: 14B is still marked as changed in both
    // editions, which leaves work for the save-all below.
    EXPECT_TRUE(part_changed[Screen::Valuation]);

    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(scenario("valuaton.dat") != valuation_before, bank);
    EXPECT_EQ(scenario("adjust.dat") != adjust_before, bank);
    // The credit union's edits were never saved, so each screen asks on closing and needs its own
    // No.
    if (!bank) {
        user.answer(Answer::No).answer(Answer::No);
        ASSERT_TRUE(valuation->close());
        ASSERT_TRUE(adjust->close());
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, Part14Collection,
                         ::testing::Values(EditionCase{"CreditUnion", false}, EditionCase{"Bank", true}),
                         [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
