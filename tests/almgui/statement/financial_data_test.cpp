// The Part 4 statement screen as the program installs it: reached from Enter
// Data, recomputing after every entry, saving exact figures, moving about its
// two grids and holding back the screens that feed its lines.
#include "almgui/statement/financial_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/core/screen_registry.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/statement_lines.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

using test::golden;
using test::read_bytes;
using test_rig::Amounts;
using Row = FinancialStatementScreen;

namespace keys = forms::keys;

class Part4Screen : public test_rig::StatementRig {
protected:
    // The amounts of the screen, lines 1..119.
    Amounts shown(FinancialStatementScreen& s) {
        // Element 0 belongs to no line and stays zero, so two of these snapshots can be compared
        // whole with ==.
        Amounts a{};
        for (int line = 1; line <= 119; ++line) a[line] = s.amount(line);
        return a;
    }
    // The line of the active row of a grid.
    static int active_line(FinancialStatementScreen& s, bool liability) {
        // Gives 0 when the active row is a caption or a footnote, since line_of_row has no line
        // for those rows.
        grid::Sheet& g = liability ? s.liability_grid() : s.asset_grid();
        return Row::line_of_row(liability, g.active_row());
    }
    // Makes a line current by clicking its amount cell. The line must be an input line: a click on
    // a locked one lands elsewhere and fails the check. A failed ASSERT here leaves this helper
    // alone, and the calling test carries on with the failure recorded.
    void put_on_line(FinancialStatementScreen& s, int line) {
        s.grid_of_line(line).user_click(1, Row::row_of_line(line));
        ASSERT_EQ(active_line(s, line >= 81), line);
    }
};

// ---- Rows ---------------------------------------------------------------------------

TEST_F(Part4Screen, RowsFollowTheStatement_LinesInOrderBetweenTheirCaptions) {
    FinancialStatementScreen& s = open_part4();
    EXPECT_EQ(s.form().caption(), "PART 4:  FINANCIAL STATEMENT (000s)");
    ASSERT_EQ(s.asset_grid().max_rows(), 91);
    ASSERT_EQ(s.liability_grid().max_rows(), 46);
    // Every line once, in order, on its own grid.
    int expected = 1;
    // The count runs on from the asset grid into the liability grid. A line that is missing,
    // repeated or out of order breaks the match at its row, and the count must finish at 120, one
    // past the last line.
    for (bool liability : {false, true})
        for (int row = 1; row <= (liability ? 46 : 91); ++row)
            if (int line = Row::line_of_row(liability, row)) {
                EXPECT_EQ(line, expected++) << row;
            }
    EXPECT_EQ(expected, 120);

    const struct {
        int line;
        const char* label;
    } labels[] = {{1, "   1  TITLE 1"}, {7, "   7 *TITLE 7"}, {72, "  72 **TITLE 72"}, {98, "  98  TITLE 98"}};
    // The comparison covers just the length of the expected label, so whatever follows it in the
    // cell, such as padding, does not matter.
    for (const auto& l : labels)
        EXPECT_EQ(s.grid_of_line(l.line).text(0, Row::row_of_line(l.line)).substr(0, std::string(l.label).size()),
                  l.label);
    // The grid's text takes the column first and then the row. Row 0 is the heading row, above the
    // rows counted by max_rows.
    EXPECT_EQ(s.asset_grid().text(0, 2), "\nLOANS");
    EXPECT_EQ(s.asset_grid().text(0, 91), "**  Other Earning Assets");
    EXPECT_EQ(s.asset_grid().text(1, 91), " ");
    EXPECT_EQ(s.asset_grid().text(0, 0), "ASSETS");
    EXPECT_EQ(s.asset_grid().text(1, 0), "Amount");
}

TEST_F(Part4Screen, LockedRowsAreTheFedLinesAndTotals_InputRowsTakeTheirRange) {
    FinancialStatementScreen& s = open_part4();
    for (int line = 1; line <= 119; ++line) {
        SCOPED_TRACE(line);
        grid::Sheet& g = s.grid_of_line(line);
        const int row = Row::row_of_line(line);
        const bool input = statement_line_kind(line) == LineKind::Input;
        EXPECT_EQ(s.row_kind(line >= 81, row), input ? StatementRow::Input : StatementRow::Locked);
        // An input cell carries its limits as text. The upper one is 9999999 for every input line,
        // and the lower one is 0 unless the line may go negative.
        if (input) {
            EXPECT_EQ(g.cell(1, row).min_text(), line_may_be_negative(line) ? "-9999999" : "0");
            EXPECT_EQ(g.cell(1, row).max_text(), "9999999");
        } else {
            EXPECT_EQ(g.back_color(1, row), grid::kLightGrey);
        }
    }
    EXPECT_TRUE(is_fed_line(50));
    EXPECT_TRUE(is_fed_line(104));
    EXPECT_FALSE(is_fed_line(22));  // no switch set
    EXPECT_EQ(statement_line_kind(77), LineKind::Balancing);
}

// ---- Recompute and save ---------------------------------------------------------------

TEST_F(Part4Screen, TypingOnLine81_RaisesItsTotalsAndRebalances_SaveWritesTheGoldenFile) {
    Amounts start = test_rig::sample_amounts();
    start[81] = 0;
    start = test_rig::balanced(start);
    write_scenario(start);
    FinancialStatementScreen& s = open_part4();
    EXPECT_EQ(shown(s), start);
    EXPECT_FALSE(s.button(StatementButton::Save).enabled());

    type_on_line(s, 81, "100");
    const Amounts now = shown(s);
    EXPECT_EQ(now[81], 100);
    for (int line : {85, 119, 80}) EXPECT_EQ(now[line], start[line] + 100) << line;
    EXPECT_EQ(now[80], now[119]);
    EXPECT_EQ(now[77], start[77] + 100);
    EXPECT_EQ(now[78] - start[78], now[77] - start[77]);
    EXPECT_TRUE(part_changed[Screen::Financial_data]);
    EXPECT_TRUE(s.button(StatementButton::Save).enabled());

    ASSERT_TRUE(static_cast<forms::ThreeDButton&>(s.button(StatementButton::Save)).user_click());
    EXPECT_BYTES_EQ(read_bytes(golden("statement/part4_saved.dat")), finance_bytes());
    EXPECT_FALSE(part_changed[Screen::Financial_data]);
    EXPECT_FALSE(s.button(StatementButton::Save).enabled());

    // The save cleared the changed flag, so the screen can close here. Opening it again loads the
    // amounts from the file, which must match what was on screen before.
    ASSERT_TRUE(s.close());
    FinancialStatementScreen& again = open_part4();
    EXPECT_EQ(shown(again), now);
}

TEST_F(Part4Screen, FiguresOfTenMillionAndMore_AreShownAndSavedExactly) {
    Amounts a = test_rig::sample_amounts();
    // Both figures are above the 9999999 that an input cell accepts, so they are put into the file
    // and not typed. A 32-bit float could not carry them all: it would turn 987654321 into
    // 987654336.
    a[50] = 12345678;  // fed by Part 1A
    a[105] = 987654321;
    a = test_rig::balanced(a);
    write_scenario(a);
    FinancialStatementScreen& s = open_part4();
    EXPECT_EQ(s.asset_grid().text(1, Row::row_of_line(50)), "12345678");
    EXPECT_EQ(s.liability_grid().text(1, Row::row_of_line(119)), std::to_string(a[119]));
    // Save is disabled until something changes, so a small entry on another line is needed before
    // the button can be pressed.
    type_on_line(s, 70, "1");
    ASSERT_TRUE(static_cast<forms::ThreeDButton&>(s.button(StatementButton::Save)).user_click());
    const std::string saved = finance_bytes();
    // The line ends on both sides make the match a whole record, so padding or extra digits would
    // fail it. The search for E further down rules out exponent notation anywhere in the file.
    EXPECT_NE(saved.find("\r\n12345678\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n987654321\r\n"), std::string::npos);
    EXPECT_EQ(saved.find('E'), std::string::npos);
    read_finance_statement();
    EXPECT_EQ(finance_amount[50], 12345678);
    EXPECT_EQ(finance_amount[119], a[119]);
}

TEST_F(Part4Screen, AnEmptiedAmountIsAZeroOnScreenAndInTheFile) {
    FinancialStatementScreen& s = open_part4();
    const Amounts before = shown(s);
    type_on_line(s, 86, "");
    EXPECT_EQ(s.liability_grid().text(1, Row::row_of_line(86)), "0");
    EXPECT_EQ(s.amount(91), before[91] - 860);
    ASSERT_TRUE(static_cast<forms::ThreeDButton&>(s.button(StatementButton::Save)).user_click());
    read_finance_statement();
    EXPECT_EQ(finance_amount[86], 0);
}

TEST_F(Part4Screen, ALetterOrAFigureBeyondTheRangeIsRefused) {
    FinancialStatementScreen& s = open_part4();
    // The letter is dropped as it is typed and the digits before it stay, which leaves 12.
    type_on_line(s, 70, "12a");
    EXPECT_EQ(s.amount(70), 12);
    // The eighth digit would pass the largest figure a line takes: it is
    // refused as it is typed, with a beep, and the seven before it stand.
    type_on_line(s, 71, "10000000");
    EXPECT_EQ(s.amount(71), 1000000);
    type_on_line(s, 72, "-5");
    EXPECT_EQ(s.amount(72), 5);
    type_on_line(s, 113, "-5");
    EXPECT_EQ(s.amount(113), -5);
}

TEST_F(Part4Screen, ASaveThatCannotWrite_SaysSoKeepsTheFileAndTheEdits) {
    FinancialStatementScreen& s = open_part4();
    type_on_line(s, 70, "5");
    const std::string before = finance_bytes();
    // Set after the edit and just before Save, so that the write that fails is the save's first
    // one.
    rt::fail_nth_write_for_tests(1);
    user.answer_when("The financial statement could not be saved.", dialogs::Answer::OK);
    ASSERT_TRUE(static_cast<forms::ThreeDButton&>(s.button(StatementButton::Save)).user_click());
    // A failed save leaves the old bytes in place and the screen still marked as changed, with
    // Save enabled, so the user can try again without retyping.
    EXPECT_EQ(finance_bytes(), before);
    EXPECT_TRUE(part_changed[Screen::Financial_data]);
    EXPECT_TRUE(s.button(StatementButton::Save).enabled());
}

TEST_F(Part4Screen, ATotalBeyondTheStatementsRange_IsNotSaved) {
    Amounts a = test_rig::sample_amounts();
    a[105] = 2000000000;
    a[106] = 2000000000;  // their total does not fit 32 bits
    write_scenario(a);
    const std::string before = finance_bytes();
    FinancialStatementScreen& s = open_part4();
    // The screen adds the amounts in a type wider than 32 bits and shows the true total,
    // 4000004340, although the largest 32-bit signed value is 2147483647. The limit applies when
    // saving, where the statement is refused and the file is left as it was.
    EXPECT_EQ(s.amount(111), a[105] + a[106] + 1070 + 1080 + 1090 + 1100);
    type_on_line(s, 70, "5");
    user.answer_when("of the financial statement (", dialogs::Answer::OK);
    ASSERT_TRUE(static_cast<forms::ThreeDButton&>(s.button(StatementButton::Save)).user_click());
    EXPECT_EQ(finance_bytes(), before);
    EXPECT_TRUE(part_changed[Screen::Financial_data]);
}

TEST_F(Part4Screen, SaveAllWritesTheChangedScreenThroughItsWriter) {
    FinancialStatementScreen& s = open_part4();
    type_on_line(s, 70, "5");
    // The status comes back through the argument, and 0 means that the changed screen was saved.
    // No button is pressed here: the save reaches the screen's writer from outside.
    Integer status = 0;
    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(part_changed[Screen::Financial_data]);
    read_finance_statement();
    EXPECT_EQ(finance_amount[70], 5);
}

TEST_F(Part4Screen, AStatementThatCannotBeRead_IsReportedAndTheScreenStaysClosed) {
    // The file ends after two amounts, far short of the 119 lines of a statement.
    dir.write("ALM01/finance.dat", " 1 \r\n 2 \r\n");
    user.answer_when("The financial statement cannot be opened:", dialogs::Answer::OK);
    ASSERT_TRUE(item("enter_part4").user_click());
    // The screen object exists after the failed opening, but it must not count as open. If it did,
    // the menu items that an open statement disables would stay disabled with no screen to close.
    ASSERT_NE(financial_data_screen(), nullptr);
    EXPECT_FALSE(financial_data_screen()->is_open());
    EXPECT_FALSE(part_open[Screen::Financial_data]);
    EXPECT_TRUE(item("enter_part1a").enabled());
}

// ---- A loan line fed by a business-loan screen ------------------------------------------

TEST_F(Part4Screen, ALineSwitchedTo1E_IsGreyLockedSkippedAndKeptByZeroOut) {
    dir.write("ALM01/mbllines.dat", test_rig::switches_file(true));
    FinancialStatementScreen& s = open_part4();
    grid::Sheet& g = s.asset_grid();
    const int row22 = Row::row_of_line(22);
    EXPECT_EQ(s.row_kind(false, row22), StatementRow::Locked);
    EXPECT_EQ(g.back_color(1, row22), grid::kLightGrey);

    // A click on it lands on the next input line; typing there leaves 22.
    type_on_line(s, 22, "999");
    EXPECT_EQ(s.amount(22), 220);

    // Stepping down from 21 and back up again shows that the locked line is skipped in both
    // directions.
    put_on_line(s, 21);
    g.user_press_key(keys::Down);
    EXPECT_EQ(active_line(s, false), 23);
    g.user_press_key(keys::Up);
    EXPECT_EQ(active_line(s, false), 21);

    user.answer_when(zero_out_assets_warning, dialogs::Answer::OK);
    ASSERT_TRUE(static_cast<forms::CommandButton&>(s.button(StatementButton::ZeroOutAssets)).user_click());
    EXPECT_EQ(s.amount(22), 220);
    EXPECT_EQ(s.amount(21), 0);
}

// ---- Zero-out ------------------------------------------------------------------------------

TEST_F(Part4Screen, ZeroOutAssets_AsksFirstThenLeavesTheInvestmentsAndRebalances) {
    FinancialStatementScreen& s = open_part4();
    const Amounts before = shown(s);
    auto& zero = static_cast<forms::CommandButton&>(s.button(StatementButton::ZeroOutAssets));

    // Cancel comes first, so the same statement can be checked as untouched, and not marked as
    // changed, before OK is given to the same question.
    user.answer(dialogs::Answer::Cancel);
    ASSERT_TRUE(zero.user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    const auto& box = user.boxes()[0];
    EXPECT_EQ(box.box.text,
              "Investments may not be deleted from within the Financial Statement screen.\n"
              "Changes to the investment data must be made in Parts 1A-1D of the program.");
    EXPECT_EQ(box.shown_title, "Reminder:");
    EXPECT_EQ(box.box.buttons, dialogs::Buttons::OKCancel);
    EXPECT_EQ(box.box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(shown(s), before);
    EXPECT_FALSE(part_changed[Screen::Financial_data]);

    user.answer(dialogs::Answer::OK);
    ASSERT_TRUE(zero.user_click());
    const Amounts after = shown(s);
    for (int line = 48; line <= 69; ++line) EXPECT_EQ(after[line], before[line]) << line;
    for (int line : {1, 2, 25, 27, 46, 70, 76, 79}) EXPECT_EQ(after[line], 0) << line;
    EXPECT_EQ(after[77], after[119] - after[69]);
    EXPECT_EQ(after[80], before[80]);
    for (int line = 81; line <= 119; ++line) EXPECT_EQ(after[line], before[line]) << line;
    EXPECT_TRUE(part_changed[Screen::Financial_data]);
    EXPECT_TRUE(s.button(StatementButton::Save).enabled());
}

TEST_F(Part4Screen, ZeroOutLiabilities_LeavesCertificatesAndBorrowedFunds) {
    FinancialStatementScreen& s = open_part4();
    const Amounts before = shown(s);
    user.answer(dialogs::Answer::OK);
    ASSERT_TRUE(static_cast<forms::CommandButton&>(s.button(StatementButton::ZeroOutLiabilities)).user_click());
    EXPECT_EQ(user.boxes().at(0).box.text,
              "Member Certificates and Borrowed Funds may not be deleted from within the Financial Statement\n"
              "screen. Changes to the borrowed funds must be made in Part 2 and changes to member certificate\n"
              "data must be made through the Member Maturity screen in Part 3.");
    const Amounts after = shown(s);
    for (int line = 98; line <= 111; ++line) EXPECT_EQ(after[line], before[line]) << line;
    for (int line : {81, 85, 86, 96, 112, 113, 115, 117, 118}) EXPECT_EQ(after[line], 0) << line;
    // Once the input lines are zero, the liabilities side is just the kept certificates in total
    // 104 and the kept borrowed funds in total 111. The assets then rebalance to that smaller
    // figure.
    EXPECT_EQ(after[119], before[104] + before[111]);
    EXPECT_EQ(after[80], after[119]);
}

// ---- Moving about ------------------------------------------------------------------------

struct Move {
    const char* name;
    bool liability;
    int from_line;  // the current line before (0: the grid's first input line)
    int key;        // 0: a click on click_row
    int click_row;
    int click_col;
    int expected_line;
};

// Runs the one test below once for every entry of the moves table, with the helpers of Part4Screen
// at hand.
class Part4Moves : public Part4Screen, public ::testing::WithParamInterface<Move> {};

TEST_P(Part4Moves, LandsOnItsLine) {
    const Move& m = GetParam();
    FinancialStatementScreen& s = open_part4();
    grid::Sheet& g = m.liability ? s.liability_grid() : s.asset_grid();
    if (m.from_line) put_on_line(s, m.from_line);
    if (m.key) {
        g.set_focus();
        // A result of 0 means the screen used up the key. Otherwise the grid would make its own
        // move on top of the screen's and end one row too far.
        EXPECT_EQ(g.user_press_key(m.key), 0) << "the screen moves, not the grid";
    } else {
        g.user_click(m.click_col, m.click_row);
    }
    EXPECT_EQ(active_line(s, m.liability), m.expected_line);
    // The amount column stays current even when the click was on the label in column 0.
    EXPECT_EQ(g.active_col(), 1);
    EXPECT_EQ(g.back_color(0, g.active_row()), grid::kYellow);
    // The label of the current row turns yellow in every case, but the amount cell does so just on
    // an input row, since a locked cell keeps its grey.
    if (s.row_kind(m.liability, g.active_row()) == StatementRow::Input) {
        EXPECT_EQ(g.back_color(1, g.active_row()), grid::kYellow);
    }
}

const Move moves[] = {
    {"EndInTheAssetGrid", false, 0, keys::End, 0, 0, 79},
    {"HomeInTheAssetGrid", false, 70, keys::Home, 0, 0, 1},
    {"DownOnLine76SkipsTheTotals", false, 76, keys::Down, 0, 0, 79},
    {"EnterOnLine76SkipsTheTotals", false, 76, keys::Return, 0, 0, 79},
    {"DownOnLine79Stays", false, 79, keys::Down, 0, 0, 79},
    {"DownOnLine1SkipsTheCaptions", false, 1, keys::Down, 0, 0, 2},
    {"DownOnLine46SkipsTheLockedInvestments", false, 46, keys::Down, 0, 0, 70},
    {"UpOnLine1Stays", false, 1, keys::Up, 0, 0, 1},
    {"UpOnLine70SkipsBackToLine46", false, 70, keys::Up, 0, 0, 46},
    {"ClickOnLine80", false, 0, 0, 89, 1, 79},
    {"ClickOnAFootnote", false, 0, 0, 90, 1, 79},
    {"ClickOnALockedInvestmentLine", false, 0, 0, 53, 1, 70},
    {"ClickOnTheLabelOfLine5", false, 0, 0, 7, 0, 5},
    {"HomeInTheLiabilityGrid", true, 90, keys::Home, 0, 0, 81},
    {"EndInTheLiabilityGrid", true, 0, keys::End, 0, 0, 117},
    {"ClickOnTheCaptionAboveLine81", true, 0, 0, 1, 1, 81},
    {"DownOnLine117Stays", true, 117, keys::Down, 0, 0, 117},
    {"DownOnLine116", true, 116, keys::Down, 0, 0, 117},
    {"UpOnLine81Stays", true, 81, keys::Up, 0, 0, 81},
    {"UpOnLine86SkipsTheTotal", true, 86, keys::Up, 0, 0, 84},
    {"DownOnLine97SkipsCertificatesAndBorrowedFunds", true, 96, keys::Down, 0, 0, 112},
    {"ClickOnLine119", true, 0, 0, 46, 1, 117},
};

// The name from the table becomes part of the test's name, so it must be unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Keys, Part4Moves, ::testing::ValuesIn(moves),
                         [](const ::testing::TestParamInfo<Move>& i) { return std::string(i.param.name); });

TEST_F(Part4Screen, TheCurrentRowIsYellowOnlyWhileItsGridHasTheFocus) {
    FinancialStatementScreen& s = open_part4();
    grid::Sheet& assets = s.asset_grid();
    grid::Sheet& liabilities = s.liability_grid();
    put_on_line(s, 70);
    const int row = Row::row_of_line(70);
    // The heading cell in the corner marks the grid that has the focus: green with it, white
    // without it.
    EXPECT_EQ(assets.back_color(0, 0), grid::kGreen);
    EXPECT_EQ(assets.back_color(1, row), grid::kYellow);

    // Clicking in the other grid moves the focus there, and the asset row loses its yellow on both
    // the label and the amount.
    liabilities.user_click(1, Row::row_of_line(90));
    EXPECT_EQ(assets.back_color(0, 0), grid::kWhite);
    EXPECT_EQ(assets.back_color(1, row), grid::kWhite);
    EXPECT_EQ(assets.back_color(0, row), grid::kWhite);
    EXPECT_EQ(liabilities.back_color(0, 0), grid::kGreen);
    EXPECT_EQ(liabilities.back_color(1, Row::row_of_line(90)), grid::kYellow);
    // A locked cell keeps its grey through every move.
    for (int r = 1; r <= liabilities.max_rows(); ++r)
        if (s.row_kind(true, r) == StatementRow::Locked) {
            EXPECT_EQ(liabilities.back_color(1, r), grid::kLightGrey);
        }

    // The focus returns without a click. The asset grid has kept row 70 as its active row, so the
    // yellow comes back in the same place.
    assets.set_focus();
    EXPECT_EQ(assets.back_color(1, row), grid::kYellow);
    EXPECT_EQ(liabilities.back_color(1, Row::row_of_line(90)), grid::kWhite);
}

// ---- Closing and the menus ------------------------------------------------------------------

TEST_F(Part4Screen, OpenScreenHoldsBackTheScreensThatFeedItsLines) {
    const char* held[] = {"enter_date_of_run", "enter_part1a", "enter_part1b", "enter_part1c", "enter_part1d",
                          "enter_part1e",      "enter_part1f", "enter_investments", "enter_part2", "enter_part3",
                          "enter_part12b",     "enterMBLsSwitches"};
    // The items are checked as enabled beforehand, so finding them disabled afterwards can be put
    // down to the opening of the screen.
    for (const char* name : held) EXPECT_TRUE(item(name).enabled()) << name;
    FinancialStatementScreen& s = open_part4();
    for (const char* name : held) EXPECT_FALSE(item(name).enabled()) << name;
    ASSERT_TRUE(s.close());
    for (const char* name : held) EXPECT_TRUE(item(name).enabled()) << name;
}

TEST_F(Part4Screen, ClosingWithChanges_AsksAndCancelKeepsItOpenWithItsMenuEffects) {
    FinancialStatementScreen& s = open_part4();
    type_on_line(s, 90, "7");
    const std::string before = finance_bytes();

    // Cancel makes close return false and sets close_cancelled. The screen stays open with the
    // focus back in the grid that was being edited, and the menu items stay disabled because its
    // lines are still in use.
    user.answer(dialogs::Answer::Cancel);
    EXPECT_FALSE(s.close());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\n Part 4 - FINANCIAL STATEMENT\nbefore closing the screen?");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.liability_grid().has_focus());
    EXPECT_FALSE(item("enter_part1a").enabled());
    EXPECT_EQ(finance_bytes(), before);

    user.answer(dialogs::Answer::No);
    EXPECT_TRUE(s.close());
    EXPECT_EQ(finance_bytes(), before);
    EXPECT_FALSE(part_open[Screen::Financial_data]);
    EXPECT_TRUE(item("enter_part1a").enabled());
}

TEST_F(Part4Screen, CloseAll_CancelStopsIt_YesSavesAndCloses) {
    FinancialStatementScreen& s = open_part4();
    type_on_line(s, 90, "7");
    user.answer(dialogs::Answer::Cancel);
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());

    user.answer(dialogs::Answer::Yes);
    // The second run has to clear the flag that the cancelled one left set, as well as save and
    // close the screen.
    unload_input_forms();
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(part_open[Screen::Financial_data]);
    read_finance_statement();
    EXPECT_EQ(finance_amount[90], 7);
}

TEST_F(Part4Screen, YesWithASaveThatCannotWrite_KeepsTheScreenOpenAndStopsTheCloseAll) {
    FinancialStatementScreen& s = open_part4();
    type_on_line(s, 90, "7");
    rt::fail_nth_write_for_tests(1);
    user.answer(dialogs::Answer::Yes);
    // Two boxes appear in turn: the question about saving, answered Yes, and then the message that
    // the save failed.
    user.answer_when("could not be saved", dialogs::Answer::OK);
    unload_input_forms();
    // A save that fails while closing counts as a cancel. Going on with the close would lose the
    // entry, which is then neither in the file nor on a screen.
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(part_changed[Screen::Financial_data]);
}

TEST_F(Part4Screen, EditNotesOpensTheStatementNotes) {
    FinancialStatementScreen& s = open_part4();
    ASSERT_TRUE(static_cast<forms::CommandButton&>(s.button(StatementButton::EditNotes)).user_click());
    EXPECT_TRUE(part_open[Screen::FinanceNotes]);
    EXPECT_EQ(main->active_child(), &finance_notes_form());
}

// ---- Editions -------------------------------------------------------------------------------

TEST_F(Part4Screen, EachEditionShowsItsOwnCaptionsAndNote) {
    struct Edition {
        bool bank;
        const char* liabilities;
        const char* checking;
        const char* savings;
        const char* capital;
        const char* fixed_bonds;
        const char* note;
    };
    const Edition editions[] = {
        {false, "LIABILITIES & NET WORTH", "SHARE DRAFT ACCOUNTS", "SHARE ACCOUNTS", "NET WORTH",
         "  A. FIXED-RATE BONDS & CDs",
         "NOTE: Investments, Member Certificates, and Borrowed Funds are imported from\n"
         "           Parts 1A-1D, Part 2 and Part 3."},
        {true, "LIABILITIES & CAPITAL", "CHECKING ACCOUNTS", "SAVINGS ACCOUNTS", "CAPITAL", "  A. FIXED-RATE BONDS",
         "NOTE: Investments, Certificates, and Borrowed Funds are imported from\n"
         "           Parts 1A-1D, Part 2 and Part 3."},
    };
    for (const Edition& e : editions) {
        SCOPED_TRACE(e.bank ? "bank" : "credit union");
        // The program is started again for each edition, and the screen is opened afresh, before
        // its captions are read.
        restart(e.bank);
        FinancialStatementScreen& s = open_part4();
        EXPECT_EQ(s.liability_grid().text(0, 0), e.liabilities);
        EXPECT_EQ(s.liability_grid().text(0, 1), e.checking);
        EXPECT_EQ(s.liability_grid().text(0, 7), e.savings);
        EXPECT_EQ(s.liability_grid().text(0, 41), e.capital);
        EXPECT_EQ(s.asset_grid().text(0, 52), e.fixed_bonds);
        EXPECT_EQ(s.note().caption(), e.note);
        // Line 16 carries the convexity mark in the credit-union edition only.
        EXPECT_EQ(s.asset_grid().text(0, Row::row_of_line(16)).substr(5, 1), e.bank ? " " : "*");
    }
}

}  // namespace
}  // namespace tessaly::alm
