// The key-ratio grid base through its first screen, Part 2 (YTD income):
// the quarter headers, the load and the file written back, the twelve-month
// rule, the key walk, Move and Zero-Out with their questions, Save and the
// closing prompt, and a file that cannot be read.
#include "keygui/entry/ytd_income.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/window_registry.h"
#include "keygui/core/close_forms.h"
#include "keygui/entry/loan_sal.h"
#include "common/select_printer.h"
#include "platform/library/library.h"
#include "platform/print/printers.h"
#include "tests/keygui/shell/key_grid_rig.h"

namespace tessaly::key {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// ---- Quarter headers --------------------------------------------------------------

TEST(KeyQuarterHeaders, CountBackOneQuarterPerColumnFromTheDate) {
    // Without a count sixteen headers come back, one per data column. The last lies fifteen
    // quarters before March 2005, which is June 2001.
    const std::vector<std::string> h = key_quarter_headers(3, 5);
    ASSERT_EQ(h.size(), 16u);
    const std::vector<std::string> first_five{" Mar-05", " Dec-04", " Sep-04", " Jun-04", " Mar-04"};
    EXPECT_EQ(std::vector<std::string>(h.begin(), h.begin() + 5), first_five);
    EXPECT_EQ(h[15], " Jun-01");
}

TEST(KeyQuarterHeaders, TableOfYearWindowAndMonthsThatAreNoQuarterEnd) {
    struct Case {
        Integer month, year;
        const char* first;
        const char* second;
    };
    // The quarter is the integer part of month / 4, counted from 0 for March: 3 / 4 gives 0, 5 / 4
    // gives 1 for June, and 12 / 4 gives 3 for December. October and November both give 2, so they
    // are labelled September, unlike the spin step of the date dialogs, which raises a month to
    // the next quarter end.
    const Case cases[] = {
        {12, 49, " Dec-49", " Sep-49"},  // 49 is 2049
        {3, 50, " Mar-50", " Dec-49"},   // 50 is 1950: the year before is 1949
        {3, 0, " Mar-00", " Dec-99"},    // the first quarter of 2000
        {1, 5, " Mar-05", " Dec-04"},    // integer part of month / 4
        {5, 5, " Jun-05", " Mar-05"},
        {11, 5, " Sep-05", " Jun-05"},
        {10, 5, " Sep-05", " Jun-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        const std::vector<std::string> h = key_quarter_headers(c.month, c.year, 2);
        EXPECT_EQ(h[0], c.first);
        EXPECT_EQ(h[1], c.second);
    }
}

// ---- The screen -------------------------------------------------------------------

class YtdIncome : public test_rig::KeyGridRig {
protected:
    void TearDown() override {
        // The screen is released before the rig it runs on is taken down.
        screen.reset();
        KeyGridRig::TearDown();
    }
    YtdIncomeScreen& open() {
        // The new screen is built before the assignment releases the old one. Tests that open
        // several in turn therefore reset the pointer themselves, so that two screens never
        // overlap.
        screen = std::make_unique<YtdIncomeScreen>();
        screen->open();
        return *screen;
    }
    grid::Sheet& g() { return screen->grid(); }
    // A file of 16 lines of 16 values each, line l column t holding f(l, t).
    template <class F>
    static std::string ytd_file(F f) {
        std::string out;
        for (int l = 1; l <= 16; ++l) {
            for (int t = 1; t <= 16; ++t) out += std::to_string(f(l, t)) + " ";
            out += "\r\n";
        }
        return out;
    }
    std::unique_ptr<YtdIncomeScreen> screen;
};

TEST_F(YtdIncome, TheShippedFileLoadsAndSavesByteForByte) {
    const std::string shipped = key_file("ytdinc.dat");
    YtdIncomeScreen& s = open();
    ASSERT_TRUE(s.is_open());
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(KeyGridButton::Save).enabled());
    // The save is called directly because the button is disabled on an unchanged screen. Comparing
    // bytes covers the spacing and line ends as well as the figures, including the rows the screen
    // computes for itself.
    s.save_ytdinc("ytdinc.dat");
    EXPECT_BYTES_EQ(shipped, key_file("ytdinc.dat"));
}

TEST_F(YtdIncome, LayoutHeadersAndColoursOfTheRows) {
    put_key_file("ytddate.dat", date_line(3, 31, 5));
    YtdIncomeScreen& s = open();
    EXPECT_EQ(s.form().caption(), "PART 2 YTD INCOME DATA ");
    EXPECT_EQ(g().max_rows(), 26);
    EXPECT_EQ(g().max_cols(), 16);
    EXPECT_EQ(g().text(0, 0), "Input Year-to-Date Info.");
    EXPECT_EQ(g().text(0, 7), "   Gross Income");
    EXPECT_EQ(g().text(0, 14), "Last 12 Months Data");
    for (int row : {1, 15}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(g().text(0, row), " ");
        EXPECT_EQ(g().text(1, row), " Mar-05");
        EXPECT_EQ(g().text(16, row), " Jun-01");
    }
    EXPECT_EQ(g().back_color(1, 15), grid::kLightGrey);
    // The first data row is current: its white cells are yellow.
    EXPECT_EQ(g().active_row(), 3);
    EXPECT_EQ(g().active_col(), 1);
    // The highlight reaches the title column too, while the row below stays white.
    EXPECT_EQ(g().back_color(0, 3), grid::kYellow);
    EXPECT_EQ(g().back_color(5, 3), grid::kYellow);
    EXPECT_EQ(g().back_color(5, 4), grid::kWhite);
    // Computed and twelve-month rows are locked grey number cells.
    for (int row : {7, 12, 17, 26}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(g().cell_type(1, row), grid::CellType::Float);
        EXPECT_TRUE(g().locked(1, row));
        EXPECT_EQ(g().back_color(1, row), grid::kLightGrey);
    }
    EXPECT_EQ(g().cell(1, 3).min_text(), "-99999999");
    EXPECT_EQ(g().cell(1, 3).max_text(), "999999999");
}

TEST_F(YtdIncome, AFigureTypedIsComputedThenSavedIntoTheFile) {
    YtdIncomeScreen& s = open();
    // Grid calls take the column first and the row second, so this is column 2 of row 4.
    g().user_click(2, 4);  // fee income of the second quarter
    g().user_type("700");
    g().user_press_key(keys::Return);
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(KeyGridButton::Save).enabled());
    // Enter went on down the entered rows.
    EXPECT_EQ(g().active_row(), 5);
    // Gross income in row 7 is the sum of rows 3, 4 and 5 of the same column, and is already up to
    // date before the save.
    EXPECT_EQ(s.amount(2, 7), s.amount(2, 3) + 700 + s.amount(2, 5));
    ASSERT_TRUE(s.button(KeyGridButton::Save).user_click());
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(KeyGridButton::Save).enabled());
    rt::TextReader in = common::open_data_file_in("ytdinc.dat");
    std::vector<double> v;
    for (int i = 0; i < 256; ++i) v.push_back(in.input_double());
    EXPECT_EQ(v[16 + 1], 700);                   // line 2, column 2
    EXPECT_EQ(v[3 * 16 + 1], s.amount(2, 7));    // gross income
}

TEST_F(YtdIncome, AnEmptiedCellCountsAndIsWrittenAsZero) {
    YtdIncomeScreen& s = open();
    const Single fee = s.amount(1, 4), other = s.amount(1, 5);
    g().user_enter(1, 3, "");
    EXPECT_TRUE(g().cell(1, 3).is_empty());
    EXPECT_EQ(s.amount(1, 7), fee + other);
    s.button(KeyGridButton::Save).user_click();
    const std::string saved = key_file("ytdinc.dat");
    // The zero is padded with blanks to its column width instead of being left out, so the values
    // after it keep their places.
    EXPECT_EQ(saved.substr(0, 15), "0              ");
}

TEST_F(YtdIncome, TwelveMonthRuleOfAMarchQuarterEnd) {
    put_key_file("ytddate.dat", date_line(3, 31, 5));
    // Entered rows of line l, column t: 1000 l + t, so every quarter holds data.
    put_key_file("ytdinc.dat", ytd_file([](int l, int t) { return l * 1000 + t; }));
    YtdIncomeScreen& s = open();
    auto ytd = [&](int row, int t) { return s.amount(t, row); };
    // The last eight entries of ytd_file_rows are the twelve-month rows, each fourteen rows below
    // the year-to-date row it is derived from: row 17 comes from row 3.
    for (int i = 8; i < 16; ++i) {
        const int r = ytd_file_rows[i], src = r - 14;
        SCOPED_TRACE(r);
        // Twelve months are this year to date, plus the last full year, less the same quarter a
        // year earlier. For row 3 that is 1001 + 1002 - 1005 = 998. A December column already
        // holds a full year and is taken as it is.
        const Single col1 = ytd(src, 1) + ytd(src, 2);
        EXPECT_EQ(s.amount(1, r), static_cast<Single>(col1 - ytd(src, 5)));  // March
        EXPECT_EQ(s.amount(2, r), ytd(src, 2));                               // December
        const Single col4 = ytd(src, 4) + ytd(src, 6);
        EXPECT_EQ(s.amount(4, r), static_cast<Single>(col4 - ytd(src, 8)));  // June
        // The rule needs the column four quarters back, which does not exist beyond column 12.
        // These stay 0, the December column 14 included.
        for (int t = 13; t <= 16; ++t) EXPECT_EQ(s.amount(t, r), 0) << t;
    }
    // Gross and net income come from the entered rows, not the file.
    EXPECT_EQ(s.amount(1, 7), 1001 + 2001 + 3001);
    EXPECT_EQ(s.amount(1, 12), (1001 + 2001 + 3001) - 5001 - 6001 - 7001);
}

TEST_F(YtdIncome, TwelveMonthRuleOfADecemberQuarterEndInSinglePrecision) {
    put_key_file("ytddate.dat", date_line(12, 31, 4));
    // Values beyond single precision's seven digits: the sums round as a
    // single-precision program's would.
    put_key_file("ytdinc.dat", ytd_file([](int, int t) {
                     return t == 12 ? 123456832 : t == 13 ? 123456840 : t == 16 ? 16 : 1000 + t;
                 }));
    YtdIncomeScreen& s = open();
    for (int t : {1, 5, 9}) EXPECT_EQ(s.amount(t, 17), s.amount(t, 3)) << t;
    const Single a = static_cast<Single>(s.grid().number(12, 3));
    const Single b = static_cast<Single>(s.grid().number(13, 3));
    const Single c = static_cast<Single>(s.grid().number(16, 3));
    // The sum is stored as a single before the subtraction, because the rounding happens at that
    // step. Folding both operations into one expression could keep extra digits and miss the
    // expected value.
    const Single sum = a + b;
    const Single expected = sum - c;
    EXPECT_EQ(s.amount(12, 17), expected);
    // This shows the chosen figures really tell the two precisions apart; with smaller numbers the
    // test would pass either way.
    EXPECT_NE(static_cast<double>(expected), s.grid().number(12, 3) + s.grid().number(13, 3) - s.grid().number(16, 3));
}

TEST_F(YtdIncome, AQuarterWithNoEnteredFigureZeroesEveryWindowHoldingIt) {
    put_key_file("ytddate.dat", date_line(3, 31, 5));
    // Column 7 has all six entered rows at 0 (its computed rows in the file
    // say otherwise, which the load ignores).
    put_key_file("ytdinc.dat", ytd_file([](int l, int t) { return (t == 7 && l != 4 && l != 8) ? 0 : 100 * l + t; }));
    YtdIncomeScreen& s = open();
    for (int t = 1; t <= 12; ++t) {
        SCOPED_TRACE(t);
        // The window of column t runs from t to t + 4, so columns 3 to 7 hold the empty quarter
        // and are zeroed. Column 1 ends at column 5 and keeps 101 + 102 - 105 = 98 in its first
        // row.
        const bool holds_7 = t <= 7 && t + 4 >= 7;
        if (holds_7) {
            for (int i = 8; i < 16; ++i) EXPECT_EQ(s.amount(t, ytd_file_rows[i]), 0);
        } else {
            EXPECT_NE(s.amount(t, 17), 0);
        }
    }
    // Column 6 is a December column whose window holds column 7: 0 too.
    EXPECT_EQ(s.amount(6, 17), 0);
}

TEST_F(YtdIncome, DownAndUpWalkTheSixEnteredRows) {
    open();
    std::vector<int> down;
    for (int i = 0; i < 7; ++i) {
        g().user_press_key(keys::Down);
        down.push_back(g().active_row());
    }
    // The walk starts in row 3, jumps over the blank and computed rows 6 and 7, and stays at row
    // 10 instead of entering the twelve-month block.
    EXPECT_EQ(down, (std::vector<int>{4, 5, 8, 9, 10, 10, 10}));
    // The highlight follows: row 10 yellow, row 3 white again.
    EXPECT_EQ(g().back_color(1, 10), grid::kYellow);
    EXPECT_EQ(g().back_color(1, 3), grid::kWhite);
    g().user_press_key(keys::Up);
    g().user_press_key(keys::Up);
    g().user_press_key(keys::Up);
    EXPECT_EQ(g().active_row(), 5);
    // From the twelve-month block both lead to row 10.
    g().user_click(3, 21);
    g().user_press_key(keys::Up);
    EXPECT_EQ(g().active_row(), 10);
    g().user_click(3, 21);
    g().user_press_key(keys::Down);
    EXPECT_EQ(g().active_row(), 10);
    // End goes to the last cell of the sheet even though that row is locked, while Home returns to
    // the first entered row.
    g().user_press_key(keys::End);
    EXPECT_EQ(g().active_row(), 26);
    EXPECT_EQ(g().active_col(), 16);
    g().user_press_key(keys::Home);
    EXPECT_EQ(g().active_row(), 3);
    EXPECT_EQ(g().active_col(), 1);
}

TEST_F(YtdIncome, MoveTwiceLosesTheLastTwoColumnsWithoutRecomputing) {
    YtdIncomeScreen& s = open();
    // The arrays have 27 places so that the grid row, 1 to 26, can serve as the index.
    std::array<Single, 27> col14{}, col1{};
    for (int r = 1; r <= 26; ++r) {
        col14[static_cast<size_t>(r)] = s.amount(14, r);
        col1[static_cast<size_t>(r)] = s.amount(1, r);
    }
    user.answer_when("move the data one quarter to the right?", Answer::OK);
    user.answer_when("move the data one quarter to the right?", Answer::OK);
    s.button(KeyGridButton::Move).user_click();
    s.button(KeyGridButton::Move).user_click();
    EXPECT_TRUE(s.changed());
    for (int r : ytd_file_rows) {
        SCOPED_TRACE(r);
        EXPECT_EQ(s.amount(1, r), 0);
        EXPECT_EQ(s.amount(2, r), 0);
        // After two moves the old column 1 stands in column 3 and the old column 14 in column 16.
        // The old columns 15 and 16 are gone, and columns 1 and 2 are zero.
        EXPECT_EQ(s.amount(3, r), col1[static_cast<size_t>(r)]);
        EXPECT_EQ(s.amount(16, r), col14[static_cast<size_t>(r)]);
    }
    // The headers stay; the twelve-month values moved into columns 13-16.
    EXPECT_EQ(g().text(1, 1), " Dec-24");
    // The twelve-month rule would put 0 in column 14, so a figure here proves that the move
    // carried the values over without running the rule.
    EXPECT_NE(s.amount(14, 17), 0);
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OKCancel);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
}

TEST_F(YtdIncome, CancelAtMoveOrZeroOutChangesNothingNotEvenTheFlag) {
    YtdIncomeScreen& s = open();
    const Single before = s.amount(1, 3);
    user.answer_when("Are you sure you want to move the data one quarter to the right?", Answer::Cancel);
    user.answer_when("Are you sure you want to zero-out all the data fields?", Answer::Cancel);
    s.button(KeyGridButton::Move).user_click();
    s.button(KeyGridButton::ZeroOut).user_click();
    // Cancel must leave the screen unchanged in every respect, or closing it would ask about
    // changes that were not made.
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(KeyGridButton::Save).enabled());
    EXPECT_EQ(s.amount(1, 3), before);
    EXPECT_EQ(user.boxes()[1].box.icon, dialogs::Icon::Exclamation);
}

TEST_F(YtdIncome, ZeroOutZeroesEveryAmountRowAndKeepsTheTitles) {
    YtdIncomeScreen& s = open();
    user.answer(Answer::OK);
    s.button(KeyGridButton::ZeroOut).user_click();
    // All sixteen file rows are checked, so the computed and twelve-month rows are zeroed along
    // with the entered ones.
    for (int r : ytd_file_rows)
        for (int t = 1; t <= 16; ++t) ASSERT_EQ(s.amount(t, r), 0) << r << "," << t;
    EXPECT_EQ(g().text(0, 14), "Last 12 Months Data");
    EXPECT_EQ(g().text(1, 1), " Dec-24");
    EXPECT_TRUE(s.changed());
}

TEST_F(YtdIncome, ClosingChangedAsksItsTitleLine) {
    struct Case {
        Answer answer;
        bool stays_open;
        bool written;
    };
    for (const Case c : {Case{Answer::Cancel, true, false}, Case{Answer::No, false, false},
                         Case{Answer::Yes, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The file is filled with ones again for each answer, so its first value tells what
        // happened: 42 was written by Yes, 1 means the file was left alone.
        put_key_file("ytdinc.dat", ytd_file([](int, int) { return 1; }));
        YtdIncomeScreen& s = open();
        g().user_enter(1, 3, "42");
        close_cancelled = false;
        user.clear_log();
        user.answer(c.answer);
        s.button(KeyGridButton::Close).user_click();
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\n      YTD Income Data?");
        EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
        EXPECT_EQ(s.form().loaded(), c.stays_open);
        EXPECT_EQ(part_open[KeyWindow::YTDIncome], c.stays_open);
        // Only Cancel keeps the screen open, and it also raises the shared flag that stops a wider
        // close.
        EXPECT_EQ(close_cancelled, c.stays_open);
        rt::TextReader in = common::open_data_file_in("ytdinc.dat");
        EXPECT_EQ(in.input_double(), c.written ? 42 : 1);
        // After Cancel this screen is still loaded, so it is released before the next pass builds
        // another.
        screen.reset();
    }
}

TEST_F(YtdIncome, AMissingOrShortFileIsToldAndTheScreenDoesNotOpen) {
    struct Case {
        const char* file;
        std::string bytes;  // empty: the file is removed
    };
    const Case cases[] = {
        {"ytdinc.dat", ""},
        {"ytdinc.dat", "1 2 3\r\n"},
        {"ytddate.dat", ""},
        {"ytddate.dat", " 12 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " [" + c.bytes + "]");
        // Both files are put back first, so each case has exactly one bad file and the message can
        // be checked for that file's name.
        for (const char* name : {"ytdinc.dat", "ytddate.dat"})
            put_key_file(name, test::read_bytes(test_rig::shipped_keydata / name));
        if (c.bytes.empty())
            remove_key_file(c.file);
        else
            put_key_file(c.file, c.bytes);
        user.answer(Answer::OK);
        YtdIncomeScreen& s = open();
        EXPECT_FALSE(s.form().loaded());
        EXPECT_FALSE(part_open[KeyWindow::YTDIncome]);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_NE(user.boxes()[0].box.text.find(c.file), std::string::npos) << user.boxes()[0].box.text;
        EXPECT_NE(user.boxes()[0].box.text.find("PART 2 YTD INCOME DATA"), std::string::npos);
        screen.reset();
        user.clear_log();
    }
}

TEST_F(YtdIncome, TheModuleOpensTheScreenAndTheCloseAllAsksIt) {
    install_key_screen_module(ytd_income_module());
    ASSERT_TRUE(common::show_window("YTDIncome"));
    YtdIncomeScreen* s = YtdIncomeHolder::open_screen();
    ASSERT_NE(s, nullptr);
    s->grid().user_enter(1, 3, "5");
    // One answer is enough, since this screen holds the only pending change.
    user.answer(Answer::Cancel);
    close_key_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(part_open[KeyWindow::YTDIncome]);
    // This screen lives in the module's holder, not in the fixture's pointer, so the fixture's
    // teardown would leave it behind.
    YtdIncomeHolder::destroy();
}

}  // namespace
}  // namespace tessaly::key

namespace tessaly::key {
namespace {

using RecordingLoader = test_rig::RecordingReportLoader;

// Runs Print Data with a recording loader in place of the report libraries, so the files handed
// over and the library called can be checked without a real report being made.
class PrintDataRows : public test_rig::KeyGridRig {
protected:
    void SetUp() override {
        KeyGridRig::SetUp();
        library::set_loader(&loader);
    }
    void TearDown() override {
        // The global loader points at a member of this fixture and has to be taken out before the
        // fixture is destroyed.
        library::set_loader(nullptr);
        KeyGridRig::TearDown();
    }
    RecordingLoader loader;
};

TEST_F(PrintDataRows, EachScreenWritesItsPrintCopyAndCallsItsLibrary) {
    struct Case {
        KeyScreenModule module;
        const char* window;
        const char* date_file;
        const char* print_copy;
        const char* call;
        std::function<void()> destroy;
    };
    const Case cases[] = {
        {ytd_income_module(), "YTDIncome", "ytddate.dat", "ytdinc.tmp", "Fennick.Fennick", [] { YtdIncomeHolder::destroy(); }},
        {loan_sal_module(), "LoanSal", "lnsldate.dat", "loansal.tmp", "Jostab.Jostab", [] { LoanSalHolder::destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        install_key_screen_module(c.module);
        ASSERT_TRUE(common::show_window(c.window));
        // An edit not saved is in the print copy; the screen stays changed.
        const KeyScreenModule* m = installed_key_module(*key_window_of(c.window));
        ASSERT_NE(m, nullptr);
        // The data file is noted before printing, because Print Data must write to its own copy
        // and leave the saved figures alone.
        const std::string saved = key_file(std::string(c.window) == "YTDIncome" ? "ytdinc.dat" : "loansal.dat");
        test::write_bytes(dir / "rptprntr.ctl", " 0 \r\n");
        print::printers().clear();
        user.answer(Answer::OK);  // no printer to choose here
        m->print_data();
        EXPECT_EQ(loader.calls.back(), c.call);
        // temp.out went on to the printing, which found no printer to offer.
        ASSERT_FALSE(user.boxes().empty());
        EXPECT_NE(user.boxes().back().box.text.find(common::no_printer_message), std::string::npos)
            << user.boxes().back().box.text;
        user.clear_log();
        // The print copy is expected both in the key data folder and in the program folder, and
        // the date file is copied beside the latter byte for byte.
        EXPECT_TRUE(std::filesystem::exists(dir / "keydata" / c.print_copy));
        EXPECT_TRUE(std::filesystem::exists(dir / c.print_copy));
        EXPECT_EQ(test::read_bytes(dir / c.date_file), key_file(c.date_file));
        EXPECT_EQ(key_file(std::string(c.window) == "YTDIncome" ? "ytdinc.dat" : "loansal.dat"), saved);
        c.destroy();
    }
    // Two screens and two calls in all: neither screen calls its library twice.
    EXPECT_EQ(loader.calls.size(), 2u);
}

}  // namespace
}  // namespace tessaly::key
