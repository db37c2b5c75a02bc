// Part 12B as the user meets it: decay rates and average maturities that
// turn into each other under their limits, the reminders, the transfer from
// Part 12A, value.dat byte for byte, the editions and the menus it holds back.
#include "almgui/other_params/nmd_params.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace col = nmd_col;
// Row 0 holds the column headings and row 1 a group title, so the first account that takes input
// is in row 2.
constexpr int kRow = 2;  // account 1

// Screens are opened through their menu items, so a test also depends on the item being enabled.
// The casts are to references: a window of another type throws std::bad_cast instead of handing
// back a null pointer.
class NmdParams : public test_rig::ParamRig {
protected:
    // The default is the credit-union item. After restart_as(true) the caller has to pass
    // "enter_part12b_bank", since the bank edition has an item of its own.
    NmdParamsScreen& open_12b(const char* item_name = "enter_part12b") {
        return dynamic_cast<NmdParamsScreen&>(open_by_menu(item_name, "NonMaturingDepositParams"));
    }
    // The reference is to the live screen, so a test can leave unsaved figures in Part 12A and
    // then open 12B beside it.
    DecayRatesScreen& open_12a() {
        return dynamic_cast<DecayRatesScreen&>(open_by_menu("enter_part12a", "DecayRates"));
    }
};

// Both cells are expected after the entry, including the one typed into, so the formatting of the
// typed value is checked too: "32" has to come back as "32.00".
struct RateCase {
    const char* name;
    int col;
    // A maturity is typed as four digits without the hyphen, two for years and two for months:
    // "2010" is shown as 20-10.
    const char* typed;
    const char* decay;
    const char* maturity;
};

class RateAndMaturity : public NmdParams, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateAndMaturity, OneGivesTheOther) {
    const RateCase& c = GetParam();
    NmdParamsScreen& s = open_12b();
    s.grid().user_enter(c.col, kRow, c.typed);
    // The pairs follow 100 / rate = years. 100 / 3.34 is 29.94 years, shown as 29-11, and 20-10 is
    // 20.83 years, which gives 4.80. Eleven months would give 109.09, so the rate is held to
    // 100.00.
    EXPECT_EQ(s.grid().text(col::decay, kRow), c.decay);
    EXPECT_EQ(s.grid().text(col::maturity, kRow), c.maturity);
    EXPECT_TRUE(s.changed());
    // The limits themselves are accepted without a reminder: 100.00, 30-00 by way of 3.33, and
    // 00-11.
    EXPECT_TRUE(user.boxes().empty());
}

// 19.20 and 32.00 give a month less than exact arithmetic: the quotient is
// held in single precision.
INSTANTIATE_TEST_SUITE_P(
    Part12B, RateAndMaturity,
    ::testing::Values(RateCase{"Rate3_33", col::decay, "3.33", "3.33", "30-00"},
                      RateCase{"Rate3_34", col::decay, "3.34", "3.34", "29-11"},
                      RateCase{"Rate4_80", col::decay, "4.80", "4.80", "20-10"},
                      RateCase{"Rate19_20", col::decay, "19.20", "19.20", "05-02"},
                      RateCase{"Rate32", col::decay, "32", "32.00", "03-01"},
                      RateCase{"Rate100", col::decay, "100", "100.00", "01-00"},
                      RateCase{"Maturity20_10", col::maturity, "2010", "4.80", "20-10"},
                      RateCase{"Maturity00_11", col::maturity, "0011", "100.00", "00-11"}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// The last two fields are what the cells show after the correction, not what was typed.
struct ReminderCase {
    const char* name;
    const char* typed;
    const char* message;
    const char* maturity;
    const char* decay;
};

class MaturityReminders : public NmdParams, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(MaturityReminders, BeepRedTheReminderAndTheCorrectedValue) {
    const ReminderCase& c = GetParam();
    NmdParamsScreen& s = open_12b();
    // The answer is set before the entry because the box comes up while user_enter is still
    // running.
    user.answer_when(c.message, Answer::OK);
    // The beep count runs on through the program, so the test measures the difference over this
    // one entry.
    const int beeps = forms::app().beeps();
    s.grid().user_enter(col::maturity, kRow, c.typed);
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, c.message);
    EXPECT_EQ(user.boxes()[0].box.title, "Reminder:");
    // The red stays on the cell although its value has already been corrected, so the user can see
    // which entry was changed.
    EXPECT_EQ(s.grid().back_color(col::maturity, kRow), grid::kRed);
    // A value past a limit moves to the nearest one allowed: 31-00 and 30-01 become 30-00, 00-10
    // becomes 00-11, and twelve months become eleven. The rate then follows from the corrected
    // maturity: 05-11 is 5.917 years, and 100 / 5.917 is 16.90.
    EXPECT_EQ(s.grid().text(col::maturity, kRow), c.maturity);
    EXPECT_EQ(s.grid().text(col::decay, kRow), c.decay);
}

INSTANTIATE_TEST_SUITE_P(
    Part12B, MaturityReminders,
    ::testing::Values(ReminderCase{"Over30Years", "3100", "The Average Maturity must be <= 30 years.", "30-00", "3.33"},
                      ReminderCase{"ThirtyYearsAndAMonth", "3001", "The Average Maturity must be <= 30 years.", "30-00",
                                   "3.33"},
                      ReminderCase{"TenMonths", "0010", "The Average Maturity must be > 10 months", "00-11", "100.00"},
                      ReminderCase{"TwelveMonths", "0512", "The number of months must be < 12", "05-11", "16.90"}),
    [](const ::testing::TestParamInfo<ReminderCase>& info) { return std::string(info.param.name); });

TEST_F(NmdParams, APeriodInAMaturityIsRefused) {
    NmdParamsScreen& s = open_12b();
    grid::Sheet& g = s.grid();
    g.user_click(col::maturity, kRow);
    const int beeps = forms::app().beeps();
    // user_type leaves the edit open, unlike user_enter, so the refusal of the single character
    // can be seen before any value is committed.
    g.user_type("1.");
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(g.edit_text().find('.'), std::string::npos) << g.edit_text();
    // The edit is cancelled, not committed, so the unfinished "1" does not go on to the maturity
    // limits and bring up a reminder.
    g.user_cancel_edit();
}

// The transfer takes Part 12A's shown averages, unsaved, held to 0-100.
TEST_F(NmdParams, TransferTakesPart12AsUnsavedAveragesAndLeavesTheScenariosFile) {
    // Part 12A has to be open before the transfer and stay open, since its figures exist nowhere
    // but in its grid.
    DecayRatesScreen& a = open_12a();
    grid::Sheet& g = a.grid();
    // Account 1 averages 150 a year, account 2 a negative -5, as if loaded.
    g.set_value(decay_average_col, decay_account_row[1] + decay_row::annualized, "150");
    // set_value places the averages straight into their cells, which allows figures outside 0 to
    // 100 that the transfer then has to bring into range.
    g.set_value(decay_average_col, decay_account_row[2] + decay_row::annualized, "-5");
    // Account 3 typed: one quarter of 11.11, 44.44 a year.
    const int r3 = decay_account_row[3];
    // Column 3 is the latest quarter and column 4 the one before it. Of the 1000 at the end, 200
    // is new, so 800 of the earlier 900 is left: 100 / 900 is 11.11 for the quarter, and four
    // times that is 44.44.
    g.user_enter(4, r3 + decay_row::ending, "900");
    g.user_enter(3, r3 + decay_row::ending, "1000");
    g.user_enter(3, r3 + decay_row::new_balances, "200");
    ASSERT_TRUE(a.changed());
    // Read after the edits and before the transfer, so a save made by the transfer would show as a
    // difference.
    const std::string before = scenario("decay.dat");

    NmdParamsScreen& s = open_12b();
    s.grid().user_enter(col::cost, kRow, "1.25");
    user.answer_when(transfer_question, Answer::Yes);
    ASSERT_TRUE(s.transfer_button().user_click());
    const grid::Sheet& b = s.grid();
    // 150 is held to 100, and 100 / 100 gives a maturity of one year.
    EXPECT_EQ(b.text(col::decay, nmd_account_row(1)), "100.00");
    EXPECT_EQ(b.text(col::maturity, nmd_account_row(1)), "01-00");
    EXPECT_EQ(b.text(col::decay, nmd_account_row(2)), "0.00");
    // A rate of 0 has no quotient, so the maturity stands at its upper limit of 30 years.
    EXPECT_EQ(b.text(col::maturity, nmd_account_row(2)), "30-00");
    EXPECT_EQ(b.text(col::decay, nmd_account_row(3)), "44.44");
    EXPECT_EQ(b.text(col::cost, kRow), "1.25") << "the transfer leaves the costs";
    EXPECT_EQ(scenario("decay.dat"), before);
    // The transfer reads Part 12A without saving it or clearing its changed flag, so the user is
    // still asked about those edits on closing.
    EXPECT_TRUE(a.changed());
}

TEST_F(NmdParams, TransferWithPart12AClosedAndNoDecayFileSaysSoAndChangesNothing) {
    // Neither source is available: Part 12A is not opened in this test and the scenario has no
    // decay.dat. The copy written to the working folder next is a decoy that must not be used in
    // their place.
    std::filesystem::remove(dir / "ALM01" / "decay.dat");
    dir.write("decay.dat", "an older copy in the working folder\r\n");
    NmdParamsScreen& s = open_12b();
    s.grid().user_enter(col::decay, kRow, "4.8");
    // The shown text is kept, not the typed "4.8", because the grid formats what is entered.
    const std::string decay_before = s.grid().text(col::decay, kRow);
    user.answer_when(transfer_question, Answer::Yes).answer_when(transfer_without_decay_message, Answer::OK);
    ASSERT_TRUE(s.transfer_button().user_click());
    // One box is the transfer question and the other the message that there is nothing to
    // transfer.
    EXPECT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(s.grid().text(col::decay, kRow), decay_before);
    // The decoy is gone from the working folder afterwards, so no later read can pick it up by
    // mistake.
    EXPECT_FALSE(std::filesystem::exists(dir / "decay.dat")) << "an older copy is never taken";
}

TEST_F(NmdParams, TheFileHoldsTheSwitchAndFiveValuesAnAccountInPrintZones) {
    NmdParamsScreen& s = open_12b();
    EXPECT_TRUE(s.no_box().value());
    s.grid().user_enter(col::decay, kRow, "4.80");
    s.grid().user_enter(col::cost, kRow, "1.25");
    s.grid().user_enter(col::discount, kRow, "3.5");
    ASSERT_TRUE(s.yes_box().user_click());
    // One click has to move both boxes, since the file has a single switch for the pair.
    EXPECT_FALSE(s.no_box().value());
    ASSERT_TRUE(s.save_button().user_click());
    const std::string file = scenario("value.dat");
    test::expect_golden("other_params/value.dat", file);
    // The first account's line is spelled out beside the golden file: rate, years, months, cost
    // and discount, with the maturity 20-10 stored as two separate numbers. The spacing is part of
    // the format.
    const std::string example = "4.80" + std::string(13, ' ') + "20" + std::string(12, ' ') + "10" +
                                std::string(11, ' ') + "1.25" + std::string(10, ' ') + "3.50" + std::string(10, ' ');
    // The 3 covers "1\r\n", the switch set to Yes, and the 2 covers the line end after the
    // account.
    EXPECT_EQ(file.substr(0, 3 + example.size() + 2), "1\r\n" + example + "\r\n");
    size_t lines = 0;
    for (char ch : file) lines += ch == '\n';
    // One line for the switch and one for each of the 14 accounts; group title rows write nothing.
    EXPECT_EQ(lines, 15u);

    // Read back as stored: the switch, and the rate and maturity not recomputed.
    ASSERT_TRUE(s.close_button().user_click());
    // The screen was closed first, so what it shows now comes from the file and not from the old
    // grid.
    NmdParamsScreen& again = open_12b();
    EXPECT_TRUE(again.yes_box().value());
    EXPECT_EQ(again.grid().text(col::maturity, kRow), "20-10");
    EXPECT_EQ(again.grid().text(col::discount, kRow), "3.50");
}

TEST_F(NmdParams, RowsShowTheStatementAndPart5CAndTheEditionsTexts) {
    NmdParamsScreen& cu = open_12b();
    EXPECT_EQ(cu.form().caption(), "PART 12: NON-MATURITY SHARES");
    EXPECT_EQ(cu.heading().caption(), "B. NON-MATURING SHARE VALUATION PARAMETERS");
    EXPECT_EQ(cu.grid().text(col::title, 1), " \nSHARE DRAFT ACCOUNTS");
    // Line 81 holds 810 in the rig's statement; its Part 5C record is 63.
    EXPECT_EQ(cu.grid().text(col::balance, kRow), "810");
    // In the rig's data the rate is a tenth of the record number for both rows checked here, 63
    // giving 6.30 and 76 giving 7.60, so reading the wrong record shows up as a wrong rate.
    EXPECT_EQ(cu.grid().text(col::rate, kRow), "6.30");
    EXPECT_EQ(cu.grid().text(col::rsf_falling, kRow), "-0.50");
    EXPECT_EQ(cu.grid().text(col::lag, kRow), "01-03");
    // Line 96, the last account, is record 76.
    EXPECT_EQ(cu.grid().text(col::rate, 17), "7.60");
    restart_as(true);
    // The restart changes the edition, so the screen is opened again under the bank's item and the
    // earlier reference is not used any more.
    NmdParamsScreen& bank = open_12b("enter_part12b_bank");
    EXPECT_EQ(bank.form().caption(), "PART 12:  NON-MATURITY DEPOSITS");
    EXPECT_EQ(bank.heading().caption(), "B. NON-MATURING DEPOSIT VALUATION PARAMETERS");
    EXPECT_EQ(bank.grid().text(col::rate, 0), " \nInterest\nRate\n(%)");
}

// Part 5C's records are read into the screen alone: an open Part 5C screen's
// unsaved line data stay as they are.
TEST_F(NmdParams, OpeningLeavesTheProgramsPart5CDataAlone) {
    // These values differ from the file's 6.30 and 3 months. If the screen loaded its records
    // through the program's shared arrays, both would be overwritten.
    part5c_yield[63] = 9.99f;
    part5c_lag_months[63] = 7;
    NmdParamsScreen& s = open_12b();
    EXPECT_EQ(s.grid().text(col::rate, kRow), "6.30");
    EXPECT_FLOAT_EQ(part5c_yield[63], 9.99f);
    EXPECT_EQ(part5c_lag_months[63], 7);
}

TEST_F(NmdParams, KeysAndClicksStayOnTheInputColumnsAndStepOverTheGroupTitles) {
    NmdParamsScreen& s = open_12b();
    grid::Sheet& g = s.grid();
    // The screen opens with the cursor on the first input cell.
    EXPECT_EQ(g.active_row(), 2);
    EXPECT_EQ(g.active_col(), col::decay);
    g.user_click(col::decay, 5);
    g.user_press_key(forms::keys::Down);  // row 6 is a group title
    EXPECT_EQ(g.active_row(), 7);
    g.user_press_key(forms::keys::Up);
    EXPECT_EQ(g.active_row(), 5);
    // End goes to the last account and the last input column together, and Right has nowhere
    // further to go from there.
    g.user_press_key(forms::keys::End);
    EXPECT_EQ(g.active_row(), 17);
    EXPECT_EQ(g.active_col(), col::discount);
    g.user_press_key(forms::keys::Right);
    EXPECT_EQ(g.active_col(), col::discount);
    // A click outside the input cells moves to an input cell nearby: the title in row 1 leads to
    // the first account's decay rate, and the lag column leads to discount in the same row.
    g.user_click(col::title, 1);
    EXPECT_EQ(g.active_row(), 2);
    EXPECT_EQ(g.active_col(), col::decay);
    g.user_click(col::lag, 9);
    EXPECT_EQ(g.active_col(), col::discount);
}

TEST_F(NmdParams, WhileOpenItHoldsBackPart4And5C_TheyReturnWhenNothingElseDoes) {
    // Part 3 is opened further down, so it is given a file of 68 lines of six zeros to read.
    dir.write("ALM01/certs.dat", [] {
        std::string s;
        for (int i = 0; i < 68; ++i) s += "0 0 0 0 0 0 \r\n";
        return s;
    }());
    NmdParamsScreen& s = open_12b();
    for (const char* held : {"enter_date_of_run", "enter_part4", "enter_part5c"}) EXPECT_FALSE(item(held).enabled()) << held;
    ASSERT_TRUE(item("enter_part3").user_click());  // Part 3 holds back Part 4 too
    // Closing 12B lifts its own hold and no other. Part 4 stays disabled because Part 3 is still
    // open, while 5C comes back at once.
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_FALSE(item("enter_part4").enabled());
    EXPECT_TRUE(item("enter_part5c").enabled());
    // With Part 3 closed as well, no open screen holds Part 4 or Date of Run.
    ASSERT_TRUE(member_certs_screen()->close());
    EXPECT_TRUE(item("enter_part4").enabled());
    EXPECT_TRUE(item("enter_date_of_run").enabled());
}

}  // namespace
}  // namespace tessaly::alm
