// The balance-sheet transfer from a Palvera scenario: the figures it takes
// and where they go, what counts as data already there, the date check by
// the key-ratio year window, and the screen's list, label and refusals.
#include "keygui/entry/transfer_to_key.h"

#include <gtest/gtest.h>

#include <string>

#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/core/screen_module.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

TEST(TransferToKeyLabel, NamesAreCentredByLeadingBlanks) {
    struct Case {
        std::string name;
        size_t blanks;
    };
    // The expected counts fit two thirds of what the name lacks to 24 characters, rounded to the
    // nearest whole: two characters give 22 x 2/3 = 14.67, so 15 blanks, and nineteen give 5 x 2/3
    // = 3.33, so 3. From 24 characters on there are none.
    for (const Case& c : {Case{"A", 15}, Case{"AB", 15}, Case{"ABC", 14}, Case{"Sample Credit Union", 3},
                          Case{std::string(24, 'x'), 0}, Case{std::string(25, 'x'), 0}, Case{"", 16}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(centred_scenario_label(c.name), std::string(c.blanks, ' ') + c.name);
    }
}

TEST(TransferToKeyFigures, AnyFigureOtherThanZeroCountsAsExistingData) {
    struct Case {
        const char* name;
        int row;
        int column;
        Single value;
        bool data;
    };
    // Only entered balance-sheet figures in column 1 count, and a negative one counts as much as a
    // positive one. Totals, net loans, income and the other quarters do not, even when they hold a
    // number.
    for (const Case& c : {Case{"nothing", 2, 1, 0, false}, Case{"negative other assets", kf_row::other_assets, 1, -5, true},
                          Case{"negative net worth", kf_row::net_worth, 1, -1, true},
                          Case{"cash", kf_row::cash, 1, 3, true},
                          Case{"a stale total only", kf_row::total_assets, 1, 9, false},
                          Case{"net loans only", kf_row::net_loans, 1, 9, false},
                          Case{"income only", kf_row::interest_income, 1, 9, false},
                          Case{"another quarter", kf_row::cash, 2, 9, false}}) {
        SCOPED_TRACE(c.name);
        KeyFinancialData d;
        d.value(c.row, c.column) = c.value;
        EXPECT_EQ(balance_sheet_has_data(d), c.data);
    }
}

TEST(TransferToKeyFigures, ThirteenStatementFiguresReachColumnOneAndTheTotalsFollow) {
    std::array<Long, 120> a{};
    for (size_t line = 1; line <= 119; ++line) a[line] = static_cast<Long>(1000 + line);
    KeyFinancialData d;
    // The other columns get 7 in every row, totals included. A total that is really recomputed
    // then stands out: seven liability rows of 7 give 49.
    for (int r = 1; r <= key_financial_rows; ++r)
        for (int c = 2; c <= key_financial_columns; ++c) d.value(r, c) = 7;
    d.value(kf_row::interest_income, 1) = 50;

    take_balance_sheet(d, a);

    const std::vector<std::pair<int, double>> expected{
        {2, 1001},  {3, 1026 + 1045}, {4, 1046},  {6, 1069},  {7, 1079},  {8, 1078},  {11, 1085},
        {12, 1091}, {13, 1097},       {14, 1104}, {15, 1111}, {16, 1114}, {17, 1118}};
    for (const auto& [row, value] : expected) EXPECT_EQ(d.value(row, 1), value) << "row " << row;
    // Net loans are row 3 less row 4, 2071 - 1046 = 1025, and it is this net figure that goes into
    // total assets, giving 5252.
    EXPECT_EQ(d.value(kf_row::net_loans, 1), 1026 + 1045 - 1046);
    EXPECT_EQ(d.value(kf_row::total_assets, 1), 1001 + (1026 + 1045 - 1046) + 1069 + 1079 + 1078);
    EXPECT_EQ(d.value(kf_row::total_liabilities, 1), 1085 + 1091 + 1097 + 1104 + 1111 + 1114 + 1118);
    EXPECT_EQ(d.value(kf_row::gross_income, 1), 50) << "every total recomputed";
    // Columns 2-16 keep their inputs; only their totals are recomputed.
    EXPECT_EQ(d.value(kf_row::cash, 2), 7);
    EXPECT_EQ(d.value(kf_row::net_worth, 16), 7);
    EXPECT_EQ(d.value(kf_row::total_liabilities, 16), 49);
}

// The screen over a program folder whose scenario list holds two scenarios
// of one name, one without a name and one whose folder is the parent.
class TransferToKeyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        // The screen size is fixed because the form's left edge is worked out from it: (15360 -
        // 7410) / 2 = 3975.
        forms::screen().set_size(15360, 11520);
        common::program_folder = dir.path().string();
        common::data_location = key_data_location;
        // Each scenario is a name line followed by a folder line, numbered from 0. The second
        // Sample Credit Union is therefore number 3, with folder ALM03, and the nameless one is
        // number 2.
        dir.write("scenario.ctl",
                  " 1 \r\n 4 \r\nBase Scenario\r\nALM00\r\nSample Credit Union\r\nALM01\r\n\r\nALM02\r\n"
                  "Sample Credit Union\r\nALM03\r\nOutside\r\n..\r\n");
        dir.write("keydata/krdates.dat", " 3             31            05\r\n 1             15            25\r\n");
        dir.write("ALM01/almdates.dat", " 3  31 5 \r\n 3  31 5 \r\n");
        // ALM03 is dated one day before the key-ratio date while ALM01 matches it, so the date
        // message reveals which of the two equal names was used.
        dir.write("ALM03/almdates.dat", " 3  30 5 \r\n 3  30 5 \r\n");
        dir.write("almdates.dat", " 3  31 5 \r\n 3  31 5 \r\n");
        install_key_screen_module(transfer_to_key_module());
        user.install();
    }
    void TearDown() override {
        // The held screen goes first, while the forms application it was opened in has not yet
        // been reset.
        TransferToKeyHeld::destroy();
        forms::app().reset();
    }
    TransferToKeyScreen& open() {
        EXPECT_TRUE(common::show_window("TransferToKey"));
        return TransferToKeyHeld::screen();
    }
    test::TempDir dir;
    dialogs::ScriptedUser user;
};

TEST_F(TransferToKeyWindow, ListsNamedScenariosAndPreselectsTheLastOneNamedAsTheCurrent) {
    TransferToKeyScreen& s = open();
    EXPECT_EQ(s.form().caption(), "Transfer ALM Data to Key Ratios");
    // Five scenarios are on file but the nameless one is left out, so from there on a list
    // position is no longer the scenario number: Outside is number 4 at position 3.
    ASSERT_EQ(s.list().list_count(), 4);
    EXPECT_EQ(s.list().list(0), "Base Scenario");
    EXPECT_EQ(s.list().list(2), "Sample Credit Union");
    EXPECT_EQ(s.list().list(3), "Outside");
    EXPECT_EQ(s.list().list_index(), 2);
    EXPECT_EQ(s.chosen_label().caption(), "   Sample Credit Union");
    EXPECT_EQ(s.form().width(), 7410);
    EXPECT_EQ(s.form().height(), 4120);
    EXPECT_EQ(s.form().left(), (15360 - 7410) / 2);
    EXPECT_EQ(s.form().top(), 850);
    s.list().user_select(0);
    EXPECT_EQ(s.chosen_label().caption(), std::string(7, ' ') + "Base Scenario");
}

TEST_F(TransferToKeyWindow, EitherOfTwoEqualNamesTransfersFromTheHigherIndex_DatedADayOff) {
    TransferToKeyScreen& s = open();
    // Position 1 is scenario 1, yet the choice is resolved by name and ends at the last match,
    // number 3. The current scenario is already switched when the dates are refused.
    s.list().user_select(1);
    user.answer(dialogs::Answer::OK);
    ASSERT_TRUE(s.transfer_button().user_click());
    EXPECT_EQ(common::current_scenario, 3);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, transfer_dates_message);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_TRUE(s.is_open()) << "open for another choice";
}

TEST_F(TransferToKeyWindow, AFolderOutsideTheProgramFolderIsRefused) {
    TransferToKeyScreen& s = open();
    s.list().user_select(3);
    user.answer(dialogs::Answer::OK);
    ASSERT_TRUE(s.transfer_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find(common::subfolder_refusal("..")), std::string::npos) << user.texts()[0];
    EXPECT_TRUE(s.is_open());
}

TEST_F(TransferToKeyWindow, AListThatCannotBeReadIsToldAndTheScreenStaysClosed) {
    // The file breaks off after the first name, before its folder line, so the list cannot be
    // completed.
    dir.write("scenario.ctl", " 1 \r\n 4 \r\nBase Scenario\r\n");
    user.answer(dialogs::Answer::OK);
    common::show_window("TransferToKey");
    ASSERT_EQ(user.boxes().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // words and leaves the rest of the message free.
    EXPECT_EQ(user.boxes()[0].box.text.rfind("The scenario list scenario.ctl could not be read:", 0), 0u);
    EXPECT_FALSE(TransferToKeyHeld::screen().is_open());
}

TEST_F(TransferToKeyWindow, CloseUnloadsWithoutATransfer) {
    TransferToKeyScreen& s = open();
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_FALSE(s.is_open());
    EXPECT_TRUE(user.boxes().empty());
}

}  // namespace
}  // namespace tessaly::key
