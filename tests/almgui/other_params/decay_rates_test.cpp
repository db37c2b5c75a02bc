// Part 12A as the user meets it: balances typed into an account block, the
// decay rates and averages they give, the carry of an ending balance, Move
// and Zero out, the quarter titles, the keys and decay.dat byte for byte.
#include "almgui/other_params/decay_rates.h"

#include <gtest/gtest.h>

#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace row = decay_row;
// The row constants are offsets within an account's block, so each is added to this title row;
// account 2 and later use decay_account_row in the same way.
constexpr int kR = 2;  // account 1's title row

class DecayRates : public test_rig::ParamRig {
protected:
    // The cast is to a reference, so a menu item that opened some other screen would throw and
    // fail the test at this point.
    DecayRatesScreen& open_12a() {
        return dynamic_cast<DecayRatesScreen&>(open_by_menu("enter_part12a", "DecayRates"));
    }
    // A quarter of account 1: its b comes from the a typed one column older.
    void type_quarter(DecayRatesScreen& s, int col, int a, int b, int c) {
        // Columns run from the latest quarter, 3, to the oldest, 62. The beginning balance is
        // never typed: b goes in as the ending balance of the column to the right, and the screen
        // carries it over. That older column is therefore filled as well, which matters to tests
        // that look at column 4.
        grid::Sheet& g = s.grid();
        g.user_enter(col + 1, kR + row::ending, std::to_string(b));
        g.user_enter(col, kR + row::ending, std::to_string(a));
        g.user_enter(col, kR + row::new_balances, std::to_string(c));
    }
    // Reads the displayed text of a cell in account 1, given its offset in the block.
    static std::string shown(DecayRatesScreen& s, int col, int r) { return s.grid().text(col, kR + r); }
};

// In the data, a is the ending balance, b the beginning one and c the new balances. The change d
// is a - b - c. When it is negative, e is the run-off as a percentage of b, and f is four times e.
// RunOff gives 1000 - 900 - 200 = -100, then 100 / 900 = 11.11 and 44.44.
struct QuarterCase {
    const char* name;
    int a, b, c;
    const char* d_shown;
    const char* e_shown;
    const char* f_shown;
    // The hidden rows keep plain numbers where the shown rows may hold words: growth of 300 is
    // shown as Positive with N/A for the rates, but is stored as 300 with rates of 0.00.
    const char* hidden_d;
    const char* hidden_e;
    const char* hidden_f;
    // Whether the quarter enters the averages. Growth does not, nor does a quarter with a
    // beginning balance of 0, which has nothing to divide by and shows 0.00.
    bool counted;
};

class OneQuarter : public DecayRates, public ::testing::WithParamInterface<QuarterCase> {};

// Only this quarter can count (the older one has no beginning balance), so
// the averages are its rates or 0.00.
TEST_P(OneQuarter, RatesMarkersAndAverages) {
    const QuarterCase& q = GetParam();
    DecayRatesScreen& s = open_12a();
    type_quarter(s, 3, q.a, q.b, q.c);
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(shown(s, 3, row::beginning), std::to_string(q.b));
    EXPECT_EQ(shown(s, 3, row::change_shown), q.d_shown);
    EXPECT_EQ(shown(s, 3, row::quarterly_shown), q.e_shown);
    EXPECT_EQ(shown(s, 3, row::annualized_shown), q.f_shown);
    EXPECT_EQ(shown(s, 3, row::change), q.hidden_d);
    EXPECT_EQ(shown(s, 3, row::quarterly), q.hidden_e);
    EXPECT_EQ(shown(s, 3, row::annualized), q.hidden_f);
    EXPECT_EQ(shown(s, decay_average_col, row::quarterly_shown), q.counted ? q.e_shown : "0.00");
    EXPECT_EQ(shown(s, decay_average_col, row::annualized_shown), q.counted ? q.f_shown : "0.00");
}

INSTANTIATE_TEST_SUITE_P(
    Part12A, OneQuarter,
    ::testing::Values(QuarterCase{"RunOff", 1000, 900, 200, "-100", "11.11", "44.44", "-100", "11.11", "44.44", true},
                      QuarterCase{"Grew", 1000, 500, 200, "Positive", "N/A", "N/A", "300", "0.00", "0.00", false},
                      QuarterCase{"NoBeginning", 500, 0, 600, "-100", "0.00", "0.00", "-100", "0.00", "0.00", false}),
    [](const ::testing::TestParamInfo<QuarterCase>& info) { return std::string(info.param.name); });

// An ending balance is carried one column to the left, to the next newer quarter, and no further.
// Column 3 is the newest, so its 900 has nowhere to go, and its own beginning balance stays 0
// because column 4 was never filled.
TEST_F(DecayRates, ABalanceTypedInColumn5BecomesColumn4sBeginningBalance_Column3CarriesNothing) {
    DecayRatesScreen& s = open_12a();
    s.grid().user_enter(5, kR + row::ending, "750");
    EXPECT_EQ(shown(s, 4, row::beginning), "750");
    EXPECT_EQ(shown(s, 5, row::beginning), "0");
    s.grid().user_enter(3, kR + row::ending, "900");
    EXPECT_EQ(shown(s, 3, row::beginning), "0");
    // Account 2 is untouched.
    EXPECT_EQ(s.grid().text(4, decay_account_row[2] + row::beginning), "0");
}

TEST_F(DecayRates, MoveOneQuarterShiftsEveryRowRightAndStartsTheLatestFromItsEndingBalance) {
    DecayRatesScreen& s = open_12a();
    type_quarter(s, 3, 1000, 900, 200);
    // A marker in the oldest column: after the move it must be gone, since there is no column
    // further right to receive it.
    s.grid().user_enter(62, kR + row::ending, "4242");
    // The titles are kept for comparison because Move shifts the balances under them but leaves
    // the quarter dates where they are.
    const std::string title3 = s.grid().text(3, 0), title62 = s.grid().text(62, 0);
    user.answer_when(decay_move_question, Answer::Yes);
    ASSERT_TRUE(s.button(DecayButton::Move).user_click());
    EXPECT_EQ(user.boxes().back().box.title, app_title);
    EXPECT_EQ(shown(s, 3, row::ending), "0");
    EXPECT_EQ(shown(s, 3, row::new_balances), "0");
    EXPECT_EQ(shown(s, 3, row::beginning), "1000");
    // With nothing entered yet, the new quarter looks like a complete run-off: 0 - 1000 - 0 =
    // -1000, which is 100.00 percent of 1000, and 400.00 for the year.
    EXPECT_EQ(shown(s, 3, row::quarterly_shown), "100.00");
    EXPECT_EQ(shown(s, 3, row::annualized_shown), "400.00");
    // The old latest quarter is now column 4, and still the one that counts.
    EXPECT_EQ(shown(s, 4, row::ending), "1000");
    EXPECT_EQ(shown(s, 4, row::quarterly_shown), "11.11");
    // The empty quarter's 100.00 is left out of the average. A mean of the two columns would have
    // shown about 55.56.
    EXPECT_EQ(shown(s, decay_average_col, row::quarterly_shown), "11.11");
    EXPECT_NE(shown(s, 62, row::ending), "4242");
    EXPECT_EQ(s.grid().text(3, 0), title3);
    EXPECT_EQ(s.grid().text(62, 0), title62);

    // No moves nothing.
    user.answer_when(decay_move_question, Answer::No);
    ASSERT_TRUE(s.button(DecayButton::Move).user_click());
    EXPECT_EQ(shown(s, 4, row::ending), "1000");
}

// Both typed columns are checked, as the setup also put 900 into column 4, and the averages must
// fall back to zero with them.
TEST_F(DecayRates, ZeroOutLeavesZerosEverywhere) {
    DecayRatesScreen& s = open_12a();
    type_quarter(s, 3, 1000, 900, 200);
    user.answer_when(decay_zero_question, Answer::Yes);
    ASSERT_TRUE(s.button(DecayButton::ZeroOut).user_click());
    EXPECT_EQ(shown(s, 3, row::ending), "0");
    EXPECT_EQ(shown(s, 4, row::ending), "0");
    EXPECT_EQ(shown(s, 3, row::quarterly_shown), "0.00");
    EXPECT_EQ(shown(s, decay_average_col, row::quarterly_shown), "0.00");
    EXPECT_EQ(shown(s, decay_average_col, row::annualized_shown), "0.00");
}

TEST_F(DecayRates, TheFileIsWrittenInPrintZonesAndReadBackByteForByte) {
    DecayRatesScreen& s = open_12a();
    type_quarter(s, 3, 1000, 900, 200);
    // An odd number above 16777216 cannot be held exactly in single precision and would come back
    // as 20000000, so this balance shows whether digits are lost on the way to the file and back.
    s.grid().user_enter(3, decay_account_row[14] + row::ending, "20000001");
    ASSERT_TRUE(s.save_button().user_click());
    const std::string file = scenario("decay.dat");
    test::expect_golden("other_params/decay.dat", file);
    int lines = 0;
    for (size_t start = 0; start < file.size(); ++lines) {
        const size_t end = file.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const size_t length = end - start;
        // The file has eight lines for each account. The first two of each group are left out of
        // the length check; the other six must all be equally long.
        if (lines % 8 >= 2) {
            EXPECT_EQ(length, 842u) << "line " << lines + 1;
        }
        start = end + 2;
    }
    // Fourteen accounts of eight lines each.
    EXPECT_EQ(lines, 112);

    // Reopened, the balances are there digit for digit, and a save of the
    // loaded screen gives the same bytes.
    ASSERT_TRUE(s.close_button().user_click());
    DecayRatesScreen& again = open_12a();
    EXPECT_EQ(again.grid().value(3, decay_account_row[14] + row::ending), "20000001");
    // Calls the writer directly, so the loaded screen is saved without an edit that could alter
    // the bytes.
    save_pt_12a("decay.dat");
    EXPECT_BYTES_EQ(file, scenario("decay.dat"));
}

// Each edition has its own menu item, so the bank screen is opened by another name after the
// restart, and the first screen's reference is not used from there on.
TEST_F(DecayRates, CaptionsHeadersAndGroupTitlesFollowTheEdition) {
    DecayRatesScreen& cu = open_12a();
    EXPECT_EQ(cu.form().caption(), "PART 12: NON-MATURITY SHARES");
    EXPECT_EQ(cu.grid().text(1, 0), " \n \nNMS\nAccounts");
    EXPECT_EQ(cu.grid().text(1, 1), " \nSHARE DRAFT ACCOUNTS");
    EXPECT_EQ(cu.grid().text(3, 0), "Latest\nQuarter\nEnd\n Dec-05");
    // Only the latest quarter carries words above its date. The others have blank lines there,
    // which keeps every date on the fourth line of the heading.
    EXPECT_EQ(cu.grid().text(4, 0), " \n \n \n Sep-05");
    EXPECT_EQ(cu.grid().text(62, 0), " \n \n \n Mar-91");
    EXPECT_EQ(cu.grid().text(1, kR), "  81  TITLE 81                ");
    restart_as(true);
    DecayRatesScreen& bank = dynamic_cast<DecayRatesScreen&>(open_by_menu("enter_part12a_bank", "DecayRates"));
    EXPECT_EQ(bank.form().caption(), "PART 12:  NON-MATURITY DEPOSITS");
    EXPECT_EQ(bank.grid().text(1, 0), " \n \nNMD\nAccounts");
    EXPECT_EQ(bank.grid().text(1, 46), " \nSAVINGS ACCOUNTS");
}

struct TitleCase {
    int month, year;
    const char* first;
    const char* second;
};

// A month that does not end a quarter goes back to the last one that did: May 06 gives Mar-06, and
// February 06 crosses into the year before as Dec-05. Years have two digits, so January of year 0
// must wrap to Dec-99.
TEST(QuarterTitles, LatestQuarterEndOnOrBeforeTheMonthCountedBack) {
    for (const TitleCase& c : {TitleCase{12, 5, " Dec-05", " Sep-05"}, TitleCase{5, 6, " Mar-06", " Dec-05"},
                               TitleCase{2, 6, " Dec-05", " Sep-05"}, TitleCase{1, 0, " Dec-99", " Sep-99"},
                               TitleCase{6, 69, " Jun-69", " Mar-69"}, TitleCase{9, 70, " Sep-70", " Jun-70"}}) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        const auto titles = calc_header_dates(c.month, c.year);
        EXPECT_EQ(titles[0], c.first);
        EXPECT_EQ(titles[1], c.second);
    }
    // The sixtieth title lies 59 quarters, or 14 years and 9 months, before Dec-05. It is the one
    // shown over column 62.
    EXPECT_EQ(calc_header_dates(12, 5)[59], " Mar-91");
}

// Down stops only at cells the user may fill, so it skips the carried beginning balance, the
// calculated rows and the titles. The yellow row follows the active cell, and the row left behind
// turns white again.
TEST_F(DecayRates, KeysWalkTheEntryCellsUpToRow150) {
    DecayRatesScreen& s = open_12a();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.active_row(), 3);
    EXPECT_EQ(g.active_col(), 3);
    g.user_press_key(forms::keys::Down);  // past b: to c
    EXPECT_EQ(g.active_row(), kR + row::new_balances);
    g.user_press_key(forms::keys::Down);  // past the rest of the block and the next title: account 2's a
    EXPECT_EQ(g.active_row(), decay_account_row[2] + row::ending);
    EXPECT_EQ(g.back_color(3, g.active_row()), grid::kYellow);
    EXPECT_EQ(g.back_color(3, 3), grid::kWhite);
    g.user_press_key(forms::keys::End);
    EXPECT_EQ(g.active_row(), 150);
    EXPECT_EQ(g.active_col(), 3);
    // At the bottom the row holds but the column changes to 2, so the key is not simply ignored.
    g.user_press_key(forms::keys::Down);  // nothing reachable below
    EXPECT_EQ(g.active_row(), 150);
    EXPECT_EQ(g.active_col(), 2);
    g.user_press_key(forms::keys::Home);
    EXPECT_EQ(g.active_row(), 3);
    EXPECT_EQ(g.active_col(), 3);
    g.user_press_key(forms::keys::Right);
    EXPECT_EQ(g.active_col(), 4);
}

}  // namespace
}  // namespace tessaly::alm
