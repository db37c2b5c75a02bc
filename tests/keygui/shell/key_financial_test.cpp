// Part 1 financial data through its window, opened from the screen list as
// the menus open it, over the shipped keydata: the layout, the totals after
// an edit, Save and the closing prompt at an unbalanced column, the three
// transfers with their date checks and questions, and the analysis run
// taking the open screen's figures.
#include "keygui/entry/key_financial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/data_files.h"
#include "common/select_printer.h"
#include "common/window_registry.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/screen_module.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/analysis/key_analysis.h"
#include "keygui/entry/transfer_to_key.h"
#include "keygui/entry/ytd_income.h"
#include "platform/library/library.h"
#include "tests/keygui/shell/key_grid_rig.h"

namespace tessaly::key {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;
namespace fs = std::filesystem;

// Works on the shipped keydata that the rig provides. Each test opens the window through the
// registry, and the fixture destroys it again because the screens are held outside the test.
class KeyFinancial : public test_rig::KeyGridRig {
protected:
    void SetUp() override {
        KeyGridRig::SetUp();
        install_key_screen_modules({key_financial_module(), transfer_to_key_module()});
    }
    void TearDown() override {
        // The transfer screen is destroyed before the Part 1 screen it was opened from, and both
        // before the rig takes down what they stand on.
        TransferToKeyHeld::destroy();
        KeyFinancialHolder::destroy();
        KeyGridRig::TearDown();
    }
    KeyFinancialScreen& open() {
        // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(common::show_window("Key_financial"));
        return KeyFinancialHolder::screen();
    }
    // Fetches the grid from the holder on every call, so it still gives the right one after a test
    // has destroyed the screen and opened it again.
    grid::Sheet& g() { return KeyFinancialHolder::screen().grid(); }
    // keyfinc.dat of the screen's figures with column 3's total assets and
    // total liabilities as given.
    std::string keyfinc_unbalanced_in(int column, Single assets, Single liabilities) {
        // Moves one part of each side by the gap between the wanted total and the stored one. With
        // a stored total of 1200 and 1000 wanted, cash changes by -200. This works only if the
        // stored totals agree with their parts, as they do in the shipped file.
        KeyFinancialData d = read_keyfinc_file(keyfinc_file_name);
        d.value(kf_row::cash, column) += assets - d.value(kf_row::total_assets, column);
        d.value(kf_row::share_drafts, column) += liabilities - d.value(kf_row::total_liabilities, column);
        compute_key_financial_totals(d);
        // Goes to a file of its own and comes back as bytes, so keyfinc.dat changes only if the
        // test puts them there.
        write_key_financial_print_file(d, "unbalanced.dat");
        return key_file("unbalanced.dat");
    }
};

TEST_F(KeyFinancial, OpensWithItsRowsHeadersAndComputedCellsAndSavesTheShippedFileByteForByte) {
    // Read before the window opens, so a change made by opening it would show in the comparison at
    // the end.
    const std::string shipped = key_file("keyfinc.dat");
    KeyFinancialScreen& s = open();
    ASSERT_TRUE(s.is_open());
    EXPECT_EQ(s.form().caption(), "PART 1 FINANCIAL DATA  (000s)");
    // The grid is addressed column first, then row, the reverse of KeyFinancialData::value(row,
    // column). Row 0 holds the headings and column 0 the labels.
    EXPECT_EQ(g().max_rows(), 36);
    EXPECT_EQ(g().max_cols(), 16);
    EXPECT_EQ(g().text(0, 0), "A. BALANCE SHEET DATA");
    // The newest quarter stands in column 1 and each column goes one quarter back: two steps from
    // Dec-24 give Jun-24, fifteen give Mar-21.
    EXPECT_EQ(g().text(1, 0), " Dec-24");
    EXPECT_EQ(g().text(3, 0), " Jun-24");
    EXPECT_EQ(g().text(16, 0), " Mar-21");
    EXPECT_EQ(g().text(0, 2), "1  Cash");
    EXPECT_EQ(g().text(0, 3), "2a Loans");
    EXPECT_EQ(g().text(0, 10), "\n           <<LIABILITIES & NET WORTH>>");
    EXPECT_EQ(g().text(0, 36), "30 Salaries & Bens Last 12 Mo ($000s)");
    // The computed rows are static text on grey, so the user can't type into them. Row 8, checked
    // below, is an ordinary entry row.
    for (int row : {5, 9, 18, 23, 27}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(g().cell_type(1, row), grid::CellType::StaticText);
        EXPECT_EQ(g().back_color(7, row), grid::kLightGrey);
    }
    EXPECT_EQ(g().cell_type(1, 8), grid::CellType::Float);
    // Row 1 is a title, so the cursor starts on the first row that takes an entry.
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_EQ(g().back_color(4, 2), grid::kYellow);
    EXPECT_FALSE(s.button(KeyGridButton::Save).enabled());
    EXPECT_EQ(s.instructions().max_length(), 500);

    Integer status = 0;
    // Called directly, because the Save button is disabled until something changes.
    s.save_keyfinc(keyfinc_file_name, status);
    EXPECT_EQ(status, 0);
    EXPECT_BYTES_EQ(shipped, key_file("keyfinc.dat"));
}

TEST_F(KeyFinancial, AnEditRecomputesTheTotalsAndAStoredTotalShowsUntilThen) {
    KeyFinancialData stale = read_keyfinc_file(keyfinc_file_name);
    // A total that can't be the sum of column 2, to tell a stored figure from a computed one.
    stale.value(kf_row::total_assets, 2) = 1;
    write_key_financial_print_file(stale, keyfinc_file_name);
    KeyFinancialScreen& s = open();
    EXPECT_EQ(g().text(2, kf_row::total_assets), "1") << "loaded as stored";
    const double cash = g().number(1, kf_row::cash);
    const double assets = g().number(1, kf_row::total_assets);

    // The edit is in column 1, while the wrong total stands in column 2. That it goes away shows
    // that one edit recomputes every column and not just its own.
    g().user_enter(1, kf_row::cash, std::to_string(static_cast<long>(cash) + 5));

    EXPECT_EQ(g().number(1, kf_row::total_assets), assets + 5);
    EXPECT_NE(g().text(2, kf_row::total_assets), "1");
    EXPECT_TRUE(part_changed[KeyWindow::Key_financial]);
    EXPECT_TRUE(s.button(KeyGridButton::Save).enabled());
}

TEST_F(KeyFinancial, TheKeyWalkSkipsTotalsTitlesAndTheComputedLine) {
    open();
    struct Case {
        int from, key, to;
    };
    // From row 8, Down passes total assets in 9 and the title in 10. From row 4 it passes net
    // loans in 5. At the first and last entry rows the cursor stays where it is.
    for (const Case& c : {Case{8, keys::Down, 11}, Case{11, keys::Up, 8}, Case{4, keys::Down, 6}, Case{2, keys::Up, 2},
                          Case{36, keys::Down, 36}, Case{20, keys::Home, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        g().user_click(3, c.from);
        g().user_press_key(c.key);
        EXPECT_EQ(g().active_row(), c.to);
        // Column 0 is the label, which is highlighted together with the active row.
        EXPECT_EQ(g().back_color(0, c.to), grid::kYellow);
    }
}

TEST_F(KeyFinancial, SaveWithAnUnbalancedColumn_CancelKeepsTheFileAndTheClosingPromptOffersToCloseWithoutSaving) {
    KeyFinancialScreen& s = open();
    const std::string before = key_file("keyfinc.dat");
    // One more in cash makes column 3 differ by exactly 1, the "$1" the answers below wait for.
    g().user_enter(3, kf_row::cash, std::to_string(static_cast<long>(g().number(3, kf_row::cash)) + 1));

    // Jun-24 is the heading of column 3, so the screen hands its own headings to the save.
    user.answer_when("Key Ratios Financial Data  -  Jun-24", Answer::Cancel);
    s.button(KeyGridButton::Save).user_click();
    EXPECT_EQ(key_file("keyfinc.dat"), before);
    // A cancelled save must leave the window marked as changed, or the edit could later be lost
    // without a question.
    EXPECT_TRUE(s.button(KeyGridButton::Save).enabled());
    EXPECT_TRUE(part_changed[KeyWindow::Key_financial]);

    // Closing asks three things in turn: whether to save, then about the unbalanced column, and
    // after that cancel whether to close without saving. No to the last one keeps the window open.
    user.answer_when("      Key Ratio Financial Data?", Answer::Yes)
        .answer_when("The Discrepancy      = $1", Answer::Cancel)
        .answer_when(close_without_saving_question, Answer::No);
    s.button(KeyGridButton::Close).user_click();
    EXPECT_TRUE(s.is_open());
    // Closing a single window doesn't raise this flag. Only the close-all, in the next test, uses
    // it to stop.
    EXPECT_FALSE(close_cancelled);
    EXPECT_TRUE(part_changed[KeyWindow::Key_financial]);
    EXPECT_EQ(key_file("keyfinc.dat"), before);

    // The same path with Yes at the end: the window closes, the change mark is cleared and the
    // file still has its old bytes.
    user.answer_when("      Key Ratio Financial Data?", Answer::Yes)
        .answer_when("The Discrepancy      = $1", Answer::Cancel)
        .answer_when(close_without_saving_question, Answer::Yes);
    s.button(KeyGridButton::Close).user_click();
    EXPECT_FALSE(s.is_open());
    EXPECT_FALSE(part_changed[KeyWindow::Key_financial]);
    EXPECT_EQ(key_file("keyfinc.dat"), before);
    // Every queued answer was used, so no expected question was left out.
    EXPECT_EQ(user.pending_answers(), 0u);
}

TEST_F(KeyFinancial, InTheCloseAllARefusedSaveStopsItAsACancelDoes) {
    KeyFinancialScreen& s = open();
    g().user_enter(3, kf_row::cash, "1");
    // The middle answer is for the balance question and is given without naming its text. The
    // order of the three must match the order of the questions.
    user.answer_when("      Key Ratio Financial Data?", Answer::Yes)
        .answer(Answer::Cancel)
        .answer_when(close_without_saving_question, Answer::No);
    close_key_forms();
    EXPECT_TRUE(s.is_open());
    // Raised so that the close-all goes no further and the program doesn't treat its windows as
    // closed.
    EXPECT_TRUE(close_cancelled);
}

// ---- Transfer Balances ----------------------------------------------------------

class KeyFinancialTransferBalances : public KeyFinancial {
protected:
    void SetUp() override {
        KeyFinancial::SetUp();
        // The first date line, 3/31/05, is the one the scenario's own date has to match.
        put_key_file("krdates.dat", date_line(3, 31, 5) + date_line(4, 2, 5));
        // After two number lines come pairs of scenario name and folder. The second pair is the
        // usable one, and the third names a folder above the program's own.
        test::write_bytes(dir / "scenario.ctl", " 1 \r\n 2 \r\nBase Scenario\r\nALM00\r\nSample Credit Union\r\nALM01\r\n"
                                                "Elsewhere\r\n..\r\n");
        std::string finance;
        for (int line = 1; line <= 119; ++line) finance += " " + std::to_string(line * 10) + " \r\n";
        fs::create_directory(dir / "ALM01");
        test::write_bytes(dir / "ALM01" / "finance.dat", finance);
        scenario_dated(3, 31, 5);
    }
    // Writes the scenario's statement date as the first line of its date file. The ALM01 folder
    // must already exist, which is why SetUp calls this last.
    void scenario_dated(int month, int day, int yy) {
        test::write_bytes(dir / "ALM01" / "almdates.dat",
                          " " + std::to_string(month) + "  " + std::to_string(day) + " " + std::to_string(yy) + "\r\n 4  2 5\r\n");
    }
    TransferToKeyScreen& open_transfer() {
        open().transfer_button(KeyFinancialButton::TransferBalances).user_click();
        return TransferToKeyHeld::screen();
    }
    // Column 1's balance sheet emptied, so the transfer asks nothing.
    void empty_column_one() {
        // Entered cell by cell as a user would. With any figure left in column 1 the transfer
        // would ask before overwriting.
        for (int row : balance_sheet_rows()) g().user_enter(1, row, "0");
    }
};

TEST_F(KeyFinancialTransferBalances, AMatchingScenarioFillsColumnOneAndTheTotals) {
    TransferToKeyScreen& t = open_transfer();
    ASSERT_TRUE(t.is_open());
    EXPECT_TRUE(part_changed[KeyWindow::Key_financial]) << "changed as soon as the transfer screen opens";
    EXPECT_EQ(t.list().text(), "Sample Credit Union");
    // Kept to show that the transfer touches column 1 only.
    const std::string col2_cash = g().text(2, kf_row::cash);
    empty_column_one();
    // Line 1 cash, 26 + 45 loans, 46, 69, 79, 78, 85, 91, 97, 104, 111, 114, 118.

    t.transfer_button().user_click();

    // The text after << is evaluated only when the check fails, so reading the first box's text
    // does no harm while there is none.
    EXPECT_TRUE(user.boxes().empty()) << user.texts()[0];
    EXPECT_FALSE(t.is_open());
    const std::vector<std::pair<int, double>> expected{{2, 10},   {3, 710},  {4, 460},  {5, 250},  {6, 690},
                                                       {7, 790},  {8, 780},  {9, 2520}, {11, 850}, {12, 910},
                                                       {13, 970}, {14, 1040}, {15, 1110}, {16, 1140}, {17, 1180},
                                                       {18, 7200}};
    for (const auto& [row, value] : expected) EXPECT_EQ(g().number(1, row), value) << "row " << row;
    EXPECT_EQ(g().text(2, kf_row::cash), col2_cash);
}

TEST_F(KeyFinancialTransferBalances, ADayOffChangesNothing) {
    // March 30 against March 31: the same month and year are not enough.
    scenario_dated(3, 30, 5);
    TransferToKeyScreen& t = open_transfer();
    const KeyFinancialData before = KeyFinancialHolder::screen().values();
    user.answer_when("must have a quarter-end Financial Statement Date", Answer::OK);
    t.transfer_button().user_click();
    EXPECT_EQ(user.boxes().back().shown_title, "Reminder:");
    // The screen stays open after the reminder, so another scenario can be chosen.
    EXPECT_TRUE(t.is_open());
    const KeyFinancialData after = KeyFinancialHolder::screen().values();
    for (int row : keyfinc_rows()) EXPECT_EQ(after.value(row, 1), before.value(row, 1)) << row;
}

TEST_F(KeyFinancialTransferBalances, ANegativeFigureCountsAsDataAndNoKeepsIt) {
    TransferToKeyScreen& t = open_transfer();
    empty_column_one();
    // One negative figure in an otherwise empty column. A check for figures above zero would miss
    // it and overwrite it without asking.
    g().user_enter(1, kf_row::other_assets, "-5");
    user.answer_when(transfer_overwrite_question, Answer::No);
    t.transfer_button().user_click();
    EXPECT_TRUE(t.is_open());
    EXPECT_EQ(g().number(1, kf_row::other_assets), -5);
    // Still the zero entered before: after No, not even the empty rows are filled.
    EXPECT_EQ(g().number(1, kf_row::cash), 0);
}

TEST_F(KeyFinancialTransferBalances, AScenarioKeptOutsideTheProgramFolderIsRefusedAndPartOneKeepsItsFigures) {
    TransferToKeyScreen& t = open_transfer();
    const KeyFinancialData before = KeyFinancialHolder::screen().values();
    // Picked by its text, not its position. The ASSERT after the loop matters, because without the
    // selection the transfer would run on the scenario chosen by default.
    for (int i = 0; i < t.list().list_count(); ++i)
        if (t.list().list(i) == "Elsewhere") t.list().user_select(i);
    ASSERT_EQ(t.list().text(), "Elsewhere");
    user.answer(Answer::OK);
    t.transfer_button().user_click();
    // Column 1 still has its figures here, yet there is one box only: the folder is refused before
    // the question about overwriting.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find(common::subfolder_refusal("..")), std::string::npos) << user.texts()[0];
    EXPECT_TRUE(t.is_open());
    const KeyFinancialData after = KeyFinancialHolder::screen().values();
    for (int row : keyfinc_rows())
        for (int col = 1; col <= 16; ++col) EXPECT_EQ(after.value(row, col), before.value(row, col)) << row << "/" << col;
}

TEST_F(KeyFinancialTransferBalances, TheTransferScreenClosesWithPartOne) {
    TransferToKeyScreen& t = open_transfer();
    // Nothing was typed, but opening the transfer screen already marked Part 1 as changed, so
    // closing asks about saving.
    user.answer_when("      Key Ratio Financial Data?", Answer::No);
    KeyFinancialHolder::screen().button(KeyGridButton::Close).user_click();
    EXPECT_FALSE(KeyFinancialHolder::screen().is_open());
    EXPECT_FALSE(t.is_open());
}

// ---- Transfer Income and Transfer Loan/Sal -----------------------------------------

TEST_F(KeyFinancial, IncomeAndLoanTransfersCheckTheirDatesAskOverAnyColumnAndTakeTheTwelveMonthRows) {
    // The two transfers follow one course and differ in their files, rows, messages and first
    // line, so one table drives both.
    struct Case {
        const char* name;
        KeyFinancialButton button;
        const char* date_file;
        const char* data_file;
        int lines;
        int first_row, last_row, first_line;
        const char* reminder;
        const char* question;
    };
    const Case cases[] = {
        {"income", KeyFinancialButton::TransferIncome, "ytddate.dat", "ytdinc.dat", 16, income_first_row,
         income_last_row, 9, income_dates_message, income_overwrite_question},
        {"loans", KeyFinancialButton::TransferLoanSal, "lnsldate.dat", "loansal.dat", 6, loansal_first_row,
         loansal_last_row, 4, loansal_dates_message, loansal_overwrite_question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        for (int l = 1; l <= c.lines; ++l) {
            for (int col = 1; col <= 16; ++col) file += std::to_string(l * 100 + col) + " ";
            file += "\r\n";
        }
        put_key_file(c.data_file, file);
        // The date file below begins as 9/30/24, one quarter behind, and is put right later while
        // the screen is open. The transfer must therefore read the dates at each click.
        put_key_file("krdates.dat", date_line(12, 31, 24) + date_line(1, 15, 25));
        put_key_file(c.date_file, date_line(9, 30, 24));
        KeyFinancialScreen& s = open();

        // A quarter earlier: the reminder, nothing changes.
        const double before = g().number(1, c.first_row);
        user.answer_when(c.reminder, Answer::OK);
        s.transfer_button(c.button).user_click();
        EXPECT_EQ(user.boxes().back().shown_title, "Reminder:");
        EXPECT_EQ(g().number(1, c.first_row), before);
        // A refusal for the date leaves the window unchanged, unlike Transfer Balances, which
        // marks it as soon as its screen opens.
        EXPECT_FALSE(part_changed[KeyWindow::Key_financial]);

        // Data only in column 12: asked, and No keeps it.
        put_key_file(c.date_file, date_line(12, 31, 24));
        // Leaves column 12 as the only one with figures. The computed rows are passed over because
        // they take no entry.
        for (int r = c.first_row; r <= c.last_row; ++r)
            for (int col = 1; col <= 16; ++col)
                if (g().cell_type(col, r) != grid::CellType::StaticText) g().user_enter(col, r, col == 12 ? "7" : "0");
        user.answer_when(c.question, Answer::No);
        s.transfer_button(c.button).user_click();
        // The row before the last is used because row 27, the last one for income, is computed and
        // never got the 7.
        EXPECT_EQ(g().number(12, c.last_row - 1), 7);

        user.answer_when(c.question, Answer::Yes);
        s.transfer_button(c.button).user_click();
        // Row 20 must show 916 and row 34 must show 416 in column 16. The computed rows in the
        // range also show the file's own lines at this point.
        for (int r = c.first_row; r <= c.last_row; ++r)
            EXPECT_EQ(g().number(16, r), (c.first_line + r - c.first_row) * 100 + 16) << "row " << r;
        EXPECT_TRUE(s.button(KeyGridButton::Save).enabled());
        // The next case must start with a new screen that reads the files again and with an empty
        // log, or this case's boxes and changes would count in it.
        KeyFinancialHolder::destroy();
        user.clear_log();
    }
}

TEST_F(KeyFinancial, AfterTransferIncomeTheTotalsAreTheTransferredOnesUntilTheNextEdit) {
    std::string file;
    // Every value is its own line number, so no total in the file is the sum of its parts and a
    // transferred total can be told from a computed one.
    for (int l = 1; l <= 16; ++l) {
        for (int col = 1; col <= 16; ++col) file += std::to_string(l) + " ";
        file += "\r\n";
    }
    put_key_file("ytdinc.dat", file);
    KeyFinancialScreen& s = open();
    user.answer_when(income_overwrite_question, Answer::Yes);
    s.transfer_button(KeyFinancialButton::TransferIncome).user_click();
    EXPECT_EQ(g().number(1, kf_row::gross_income), 12) << "line 12 of ytdinc.dat";
    // An entry in the balance sheet also recomputes the income totals: 12 from the file becomes 9
    // + 10 + 11 = 30.
    g().user_enter(1, kf_row::cash, "5");
    EXPECT_EQ(g().number(1, kf_row::gross_income), 9 + 10 + 11);
}

TEST_F(KeyFinancial, PrintDataWritesTheGridAsShownWithoutTheBalanceQuestionAndCallsItsLibrary) {
    library::FakeLoader fake;
    fake.add("Gorlap", "kr1rpt");
    library::set_loader(&fake);
    const std::string saved = key_file("keyfinc.dat");
    open();
    g().user_enter(4, kf_row::cash, "1");  // column 4 no longer balances
    // The fake library writes no report, which is then not printed.
    user.answer_when("wrote no report temp.out", Answer::OK);

    installed_key_module(KeyWindow::Key_financial)->print_data();

    // Taken out before the first ASSERT, which could leave the test early while the loader still
    // pointed to the local object.
    library::set_loader(nullptr);
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(fake.calls()[0].entry, "kr1rpt");
    // The one box is the missing report, so column 4 raised no question about its balance.
    ASSERT_EQ(user.boxes().size(), 1u);
    const std::string copy = key_file(keyfinc_print_file_name);
    // The print copy is in two places with the same bytes: in keydata and in the program folder.
    EXPECT_EQ(test::read_bytes(dir / keyfinc_print_file_name), copy);
    EXPECT_EQ(read_keyfinc_file(keyfinc_print_file_name).value(kf_row::cash, 4), 1);
    EXPECT_EQ(copy.substr(0, 15), "1850          1") << "values from columns 1, 15, 29, ...";
    // Printing is not a save: keyfinc.dat keeps its bytes and the window stays marked as changed.
    EXPECT_EQ(key_file("keyfinc.dat"), saved);
    EXPECT_TRUE(part_changed[KeyWindow::Key_financial]);
}

// ---- The window's layout -----------------------------------------------------------------

TEST_F(KeyFinancial, ANarrowWindowTakesTheShortCaptionsAndAWideOneTheLongOnesAgain) {
    KeyFinancialScreen& s = open();
    // Narrow enough for the short captions. The buttons then start at the left edge and their
    // widths shrink in proportion to the screen's width less 120.
    s.form().set_width(6000);
    EXPECT_EQ(s.button(KeyGridButton::Close).caption(), "&OK");
    EXPECT_EQ(s.transfer_button(KeyFinancialButton::TransferLoanSal).caption(), "&XLoan");
    const double scale = 6000.0 / (forms::screen().width() - 120);
    EXPECT_EQ(s.button(KeyGridButton::Move).left(), 0);
    EXPECT_EQ(s.button(KeyGridButton::Move).width(), rt::clng(2600 * scale));
    s.form().set_width(9000);
    EXPECT_EQ(s.button(KeyGridButton::Close).caption(), "&Close");
    EXPECT_EQ(s.transfer_button(KeyFinancialButton::TransferLoanSal).caption(), "Transfer &Ln Charge-offs/Salaries");
    EXPECT_EQ(s.button(KeyGridButton::Move).left(), 100);
    // Wide layout: a margin of 100, the first button's full 2600 and a gap of 100 put the second
    // button at 2800.
    EXPECT_EQ(s.transfer_button(KeyFinancialButton::TransferBalances).left(), 100 + 2600 + 100);
    EXPECT_EQ(g().width(), 9000 - 100);
}

// ---- The analysis run over the open screen -----------------------------------------------

class KeyFinancialRun : public KeyFinancial {
protected:
    void SetUp() override {
        KeyFinancial::SetUp();
        library::set_loader(&fake);
        // Stands in for the engine library. It keeps the bytes of keyfinc.dat in the program
        // folder as they are at the moment of the call, counts the calls and writes a report for
        // the run to pick up.
        fake.add(key_engine_library, key_engine_entry, [this](std::string*) {
            ++engine_calls;
            staged_keyfinc = test::read_bytes(dir / "keyfinc.dat");
            test::write_bytes(dir / "krpage1.rpt", "report\r\n");
        });
    }
    void TearDown() override {
        // The loader is a member of this fixture, so it is taken out before the screens and the
        // rig go down.
        library::set_loader(nullptr);
        KeyFinancial::TearDown();
    }
    // Maps each path to its bytes. Comparing two such maps shows added and removed files as well
    // as changed ones.
    std::map<std::string, std::string> files_of(const fs::path& folder) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) out[e.path().string()] = test::read_bytes(e.path());
        return out;
    }
    library::FakeLoader fake;
    int engine_calls = 0;
    std::string staged_keyfinc;
};

TEST_F(KeyFinancialRun, AnOpenScreenWithAnUnbalancedColumnStopsTheRunWithOneMessage) {
    put_key_file("keyfinc.dat", keyfinc_unbalanced_in(3, 1000, 999));
    // The stored totals balance: the check goes by the screen's recomputed ones.
    KeyFinancialData stored = read_keyfinc_file(keyfinc_file_name);
    // Makes the stored totals 1000 and 1000 while the parts still give 1000 and 999. A check of
    // the stored totals alone would let the run go on.
    stored.value(kf_row::total_liabilities, 3) = 1000;
    write_key_financial_print_file(stored, keyfinc_file_name);
    open();
    // Taken after the window is open, so that only what the run itself does to the files is
    // compared.
    const auto before = files_of(dir.path());
    user.answer(Answer::OK);

    run_key_analysis();

    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "               - DATA ERROR -\n\n Key Ratios Financial Data  - Column 3\n\n"
              "Line   6, TOTAL ASSETS    = 1000\nLine 14, TOTAL LIABILITY = 999\n"
              "              The Discrepancy  = 1\n\nAnalysis Aborted");
    EXPECT_EQ(forms::app().beeps(), 1);
    EXPECT_EQ(engine_calls, 0);
    // A stopped run leaves no staged file behind, neither in keydata nor in the program folder.
    EXPECT_EQ(files_of(dir.path()), before);
    EXPECT_EQ(g().number(3, kf_row::total_liabilities), 999) << "the screen shows the recomputed total";
}

TEST_F(KeyFinancialRun, AnOpenChangedScreenReachesTheEngineButNotKeydata) {
    const std::string saved = key_file("keyfinc.dat");
    open();
    g().user_enter(1, kf_row::cash, std::to_string(static_cast<long>(g().number(1, kf_row::cash)) + 4));
    // The same 4 on the liabilities side keeps column 1 balanced. With the cash edit alone the run
    // would stop with the data error.
    g().user_enter(1, kf_row::share_drafts, std::to_string(static_cast<long>(g().number(1, kf_row::share_drafts)) + 4));

    run_key_analysis();

    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(engine_calls, 1);
    // The reader is passed by reference, so it needs an object that outlives the call. The one
    // held by the pointer lasts until the end of the whole expression.
    EXPECT_EQ(read_keyfinc(*std::make_unique<KeyFileReader>(KeyFileReader::of_bytes(staged_keyfinc, "keyfinc.dat")))
                  .value(kf_row::total_assets, 1),
              static_cast<Single>(g().number(1, kf_row::total_assets)));
    EXPECT_NE(staged_keyfinc, saved);
    // The edit reached the engine through the staged copy only. The saved file is as before, and
    // the window still counts as changed.
    EXPECT_EQ(key_file("keyfinc.dat"), saved);
    EXPECT_EQ(key_file("krpage1.rpt"), "report\r\n");
    EXPECT_TRUE(part_changed[KeyWindow::Key_financial]);
}

TEST_F(KeyFinancialRun, TheOpenChangedGrowthRatesReachTheEngineAndPartTwosEditsDoNot) {
    install_key_screen_modules({key_growth_module(), ytd_income_module()});
    std::string staged_growth, staged_ytd;
    // Registers the same entry once more, now with an engine that keeps the two files this test is
    // about. It refers to local strings, so the run must happen inside this test.
    fake.add(key_engine_library, key_engine_entry, [&](std::string*) {
        ++engine_calls;
        staged_growth = test::read_bytes(dir / "keygrwth.dat");
        staged_ytd = test::read_bytes(dir / "ytdinc.dat");
        test::write_bytes(dir / "krpage1.rpt", "report\r\n");
    });
    const std::string saved_growth = key_file("keygrwth.dat");
    const std::string saved_ytd = key_file("ytdinc.dat");
    ASSERT_TRUE(common::show_window("Key_growth"));
    key_growth_form().get<forms::EditDouble>("G_rate", 0).user_enter("7.25");
    ASSERT_TRUE(common::show_window("YTDIncome"));
    grid::Sheet& ytd = YtdIncomeHolder::screen().grid();
    ytd.user_enter(1, 3, std::to_string(static_cast<long>(ytd.number(1, 3)) + 11));
    // Both edits must really have marked their windows. Otherwise the unchanged income file below
    // would prove nothing.
    ASSERT_TRUE(part_changed[KeyWindow::Key_growth]);
    ASSERT_TRUE(part_changed[KeyWindow::YTDIncome]);

    run_key_analysis();

    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(engine_calls, 1);
    // The growth rate typed into the open window is staged for the engine although keygrwth.dat
    // was not saved.
    EXPECT_NE(staged_growth.find("7.25"), std::string::npos) << staged_growth;
    // The open income window is treated the other way round: the engine gets the file as last
    // saved, without the 11 added above.
    EXPECT_EQ(staged_ytd, saved_ytd);
    EXPECT_EQ(key_file("keygrwth.dat"), saved_growth);
    EXPECT_EQ(key_file("krpage1.rpt"), "report\r\n");
    // The fixture's own teardown destroys only Part 1 and its transfer screen, so the two windows
    // opened here are destroyed by the test.
    destroy_key_growth();
    YtdIncomeHolder::destroy();
}

}  // namespace
}  // namespace tessaly::key
