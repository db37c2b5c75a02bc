// Part 3 as the program installs it: buckets titled from the statement date,
// headings from the short titles, live totals, the two bulk actions, moves
// that keep to the input cells, and a save that writes certs.dat and the
// statement's certificate lines together, refusing totals the statement
// cannot hold.
#include "almgui/statement/member_certs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/core/screen_writers.h"
#include "almgui/statement/finance_statement.h"
#include "common/data_files.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

using test_rig::Amounts;
namespace keys = forms::keys;

// 68 buckets x 6 lines.
using Distribution = std::vector<std::array<std::int64_t, 6>>;

// Every amount is followed by a blank, the last one in a line too, and the lines end in CR LF. The
// tests compare certs.dat byte for byte with this text, so a change to the blanks or line ends
// here changes the file format they demand.
std::string certs_file(const Distribution& d) {
    std::string out;
    for (const auto& row : d) {
        for (std::int64_t v : row) out += std::to_string(v) + " ";
        out += "\r\n";
    }
    return out;
}

// A distribution whose column sums are the rig's lines 98-103 (10 * line):
// 5 * line in month 1, 3 * line in month 2, 2 * line in year 6 (row 61).
Distribution sample() {
    Distribution d(68, {0, 0, 0, 0, 0, 0});
    for (int c = 0; c < 6; ++c) {
        const int line = 98 + c;
        d[0][c] = 5 * line;
        d[1][c] = 3 * line;
        d[60][c] = 2 * line;
    }
    d[59][2] = 7;  // month 60, line 100 (the statement then differs by 7)
    return d;
}

// Puts a distribution beside the rig's statement before each test, so that Part 3 has both files
// to open. Mind the order of arguments in the tests: the sheet's own calls take column then row,
// while amount() takes row then column, so user_enter(6, 62, ...) and amount(62, 6) mean the same
// cell.
class Part3Screen : public test_rig::StatementRig {
protected:
    void SetUp() override {
        StatementRig::SetUp();
        write_certs(sample());
    }
    void write_certs(const Distribution& d) const { dir.write("ALM01/certs.dat", certs_file(d)); }
    std::string certs_bytes() const { return dir.read("ALM01/certs.dat"); }

    // Opens the screen through its menu item, as a user does. The checks are EXPECTs because
    // gtest's ASSERT macros return without a value and so cannot stand in a function that returns
    // a reference.
    MemberCertsScreen& open_part3() {
        EXPECT_TRUE(item("enter_part3").user_click());
        MemberCertsScreen* s = member_certs_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    // The cast gives the tests user_click(); for the enabled state they ask s.button() directly.
    forms::CommandButton& button(MemberCertsScreen& s, CertsButton b) {
        return static_cast<forms::CommandButton&>(s.button(b));
    }
    // A short title for lines 98-104 in financex.ttl.
    void set_short_title(int line, const std::string& title) {
        std::string file = dir.read("ALM01/financex.ttl");
        file.replace(static_cast<size_t>(line - 1) * 48 + 29, 16, rt::fixed_width(title, 16));
        dir.write("ALM01/financex.ttl", file);
    }
};

TEST_F(Part3Screen, StatementOf12_99_TitlesTheBucketsFromJan00AndHeadsTheColumnsWithTheShortTitles) {
    set_short_title(104, "  TOT\\CERTS     ");
    set_short_title(99, "CERTS#3-6 MO");
    MemberCertsScreen& s = open_part3();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(s.form().caption(), "PART 3:   MEMBER CERTIFICATE MATURITY DISTRIBUTION");
    // The limits leave out the headings in row 0 and column 0: 68 buckets and the total make 69
    // rows, six lines and their total make 7 columns.
    ASSERT_EQ(g.max_rows(), 69);
    ASSERT_EQ(g.max_cols(), 7);
    EXPECT_EQ(g.text(0, 1), "01   Jan-00");
    EXPECT_EQ(g.text(0, 12), "12   Dec-00");
    EXPECT_EQ(g.text(0, 13), "13   Jan-01");
    EXPECT_EQ(g.text(0, 60), "60   Dec-04");
    const char* years[] = {"   Year 6", "   Year 7 ", "   Year 8 ", "   Year 9 ",
                           "   Year 10", "   Year 11 ", "   Year 12 ", "   > 12 Yrs"};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(g.text(0, 61 + k), years[k]);
    EXPECT_EQ(g.text(0, 69), "Total");
    EXPECT_EQ(g.text(0, 0), " \nMaturity\nDate");
    EXPECT_EQ(g.text(7, 0), "104.\nTOT\nCERTS");
    EXPECT_EQ(g.text(2, 0), "99.\nCERTS/\n3-6 MO");
    EXPECT_EQ(g.text(1, 0), "98.\nSHORT\n98");  // no mark: split after the sixth character
    EXPECT_FALSE(s.button(CertsButton::Save).enabled());
    EXPECT_EQ(g.active_row(), 1);
    EXPECT_EQ(g.active_col(), 1);
    // The yellow of the active row covers the input columns only; the total in column 7 stays
    // grey.
    EXPECT_EQ(g.back_color(3, 1), grid::kYellow);
    EXPECT_EQ(g.back_color(7, 1), grid::kLightGrey);
}

TEST_F(Part3Screen, BankEdition_NamesItsCaptionAndItsQuestionWithoutMembers) {
    restart(true);
    write_certs(sample());
    EXPECT_TRUE(item("enter_part3_bank").user_click());
    MemberCertsScreen& s = *member_certs_screen();
    EXPECT_EQ(s.form().caption(), "PART 3:  CERTIFICATE MATURITY DISTRIBUTION");
    s.grid().user_enter(1, 1, "1");
    // No still lets the form close, unlike Cancel, which keeps it open in a later test.
    user.answer(dialogs::Answer::No);
    EXPECT_TRUE(s.form().user_close());
    EXPECT_EQ(user.boxes().back().box.text,
              "Do you wish to save the changes in\nPart 3 - CERTIFICATE MATURITY DISTRIBUTION\nbefore closing the screen?");
}

// The two marks differ: a backslash only breaks the line, while # also leaves a slash at the end
// of the first half. Blanks around the halves are dropped, so "CERTS 0-3 MO" without a mark is cut
// after its sixth character, the blank, and gives CERTS and 0-3 MO. An empty title still yields
// the line break.
TEST(CertsHeading, SplitsAtTheFirstMarkInCharacters2To12ElseAfterTheSixth) {
    const struct {
        const char* title;
        const char* heading;
    } cases[] = {
        {"  TOT\\CERTS     ", "TOT\nCERTS"},
        {"CERTS#3-6 MO    ", "CERTS/\n3-6 MO"},
        {"CERTS 0-3 MO    ", "CERTS\n0-3 MO"},
        {"\\ABCDEFGHIJ     ", "\\ABCDE\nFGHIJ"},          // a mark in first place does not count
        {"ABCDEFGHIJKL\\MNO", "ABCDEF\nGHIJKL\\MNO"},     // nor one after the twelfth
        {"AB\\CD#EF        ", "AB\nCD#EF"},               // the first mark wins
        {"", "\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(certs_heading_of_short_title(c.title), c.heading) << c.title;
}

TEST_F(Part3Screen, Totals_FollowEveryEntry_SaveWritesBothFilesWithTheStatementRebalanced) {
    MemberCertsScreen& s = open_part3();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(s.amount(1, 7), 5 * (98 + 99 + 100 + 101 + 102 + 103));
    EXPECT_EQ(s.amount(69, 3), 1007);
    EXPECT_EQ(s.amount(69, 7), 10 * (98 + 99 + 100 + 101 + 102 + 103) + 7);

    g.user_enter(6, 62, "2000");  // year 7, line 103
    EXPECT_EQ(s.amount(62, 7), 2000);
    EXPECT_EQ(s.amount(69, 6), 1030 + 2000);
    EXPECT_TRUE(part_changed[Screen::Member_certs]);
    g.user_enter(1, 1, "");  // an emptied cell is a zero
    EXPECT_EQ(g.text(1, 1), "0");
    EXPECT_EQ(s.amount(69, 1), 980 - 490);

    ASSERT_TRUE(button(s, CertsButton::Save).user_click());
    EXPECT_FALSE(part_changed[Screen::Member_certs]);
    EXPECT_FALSE(s.button(CertsButton::Save).enabled());
    Distribution d = sample();
    // Grid row 62 is d[61] and column 6 is index 5; the emptied cell at row 1, column 1 is
    // d[0][0].
    d[61][5] = 2000;
    d[0][0] = 0;
    EXPECT_BYTES_EQ(certs_file(d), certs_bytes());

    Amounts a = test_rig::sample_amounts();
    a[98] = 490;
    a[100] = 1007;
    a[103] = 3030;
    // The whole statement is compared, so lines that depend on the certificates must be recomputed
    // and the others must stay as they were.
    EXPECT_BYTES_EQ(test_rig::finance_file(test_rig::balanced(a)), finance_bytes());
    EXPECT_EQ(finance_amount[104], s.amount(69, 7));
}

TEST_F(Part3Screen, ZeroOutThenSave_Writes68LinesOfZerosAndZeroesLines98To104) {
    MemberCertsScreen& s = open_part3();
    // Cancel comes first, to show that the question alone changes no amount and does not mark the
    // part as changed.
    user.answer(dialogs::Answer::Cancel);
    ASSERT_TRUE(button(s, CertsButton::ZeroOut).user_click());
    EXPECT_EQ(s.amount(69, 7), 10 * 603 + 7);
    EXPECT_FALSE(part_changed[Screen::Member_certs]);

    user.answer_when("Are you sure you want to zero-out all of the data in this screen?", dialogs::Answer::OK);
    ASSERT_TRUE(button(s, CertsButton::ZeroOut).user_click());
    EXPECT_EQ(s.amount(69, 7), 0);
    EXPECT_TRUE(s.button(CertsButton::Save).enabled());
    ASSERT_TRUE(button(s, CertsButton::Save).user_click());

    std::string zeros;
    // Zeros are written out in full: an emptied distribution keeps its 68 lines of six amounts,
    // because a shorter file would be refused at the next opening.
    for (int i = 0; i < 68; ++i) zeros += "0 0 0 0 0 0 \r\n";
    EXPECT_BYTES_EQ(zeros, certs_bytes());
    Amounts a = test_rig::sample_amounts();
    for (int line = 98; line <= 103; ++line) a[line] = 0;
    a = test_rig::balanced(a);
    EXPECT_EQ(a[104], 0);
    EXPECT_BYTES_EQ(test_rig::finance_file(a), finance_bytes());
}

// The old month 1 drops out: its 5 * 603 = 3015 leaves the total, 6037 becomes 3022, and month 2
// takes its place with 3 * line. The 7 of month 60 lands in month 59. The bucket titles stay, as
// only amounts move.
TEST_F(Part3Screen, MoveDataUp_ShiftsMonths2To60_ZeroesMonth60_KeepsTheYears) {
    MemberCertsScreen& s = open_part3();
    const std::int64_t month1 = s.amount(1, 7), total = s.amount(69, 7), year6 = s.amount(61, 7);
    user.answer(dialogs::Answer::Cancel);
    ASSERT_TRUE(button(s, CertsButton::MoveUp).user_click());
    EXPECT_EQ(s.amount(1, 7), month1);

    // OK must be given twice, to the question and then to the notice about the range, which is the
    // last box shown.
    user.answer_when("Are you sure you want to move the data up one month?", dialogs::Answer::OK)
        .answer_when("Only the data from months 1 thru 60 will be moved", dialogs::Answer::OK);
    ASSERT_TRUE(button(s, CertsButton::MoveUp).user_click());
    EXPECT_EQ(user.boxes().back().box.text, "Only the data from months 1 thru 60 will be moved");
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(s.amount(1, c), 3 * (97 + c)) << c;
        EXPECT_EQ(s.amount(2, c), 0) << c;
        EXPECT_EQ(s.amount(60, c), 0) << c;
    }
    EXPECT_EQ(s.amount(59, 3), 7);
    EXPECT_EQ(s.amount(61, 7), year6);
    EXPECT_EQ(s.amount(69, 7), total - month1);
    EXPECT_EQ(s.grid().text(0, 1), "01   Jan-00");
    EXPECT_TRUE(part_changed[Screen::Member_certs]);
    EXPECT_TRUE(s.button(CertsButton::Save).enabled());
}

TEST_F(Part3Screen, TotalsBeyondTheStatementsRange_ShowRedAndRefuseTheSaveLeavingBothFiles) {
    MemberCertsScreen& s = open_part3();
    grid::Sheet& g = s.grid();
    const std::string certs = certs_bytes(), finance = finance_bytes();
    // Each entry is at the limit for a single cell, so only the sums go too far: column 2 reaches
    // 2,999,999,997 + 990 = 3,000,000,987.
    for (int row : {3, 4, 5}) g.user_enter(2, row, "999999999");
    EXPECT_EQ(s.amount(69, 2), 3 * 999999999LL + 99 * 10);  // summed in 64 bits, not wrapped
    EXPECT_EQ(g.back_color(2, 69), grid::kRed);
    // The grand total takes in column 2 and turns red with it. Column 1 and the row total of
    // 999,999,999 fit by themselves and keep their grey.
    EXPECT_EQ(g.back_color(7, 69), grid::kRed);
    EXPECT_EQ(g.back_color(1, 69), grid::kLightGrey);
    EXPECT_EQ(g.back_color(7, 3), grid::kLightGrey);

    user.answer_when("larger than the financial statement can hold", dialogs::Answer::OK);
    // A true result from user_click() does not mean that the save succeeded; the refusal shows in
    // the unchanged files and in the part still counting as changed.
    ASSERT_TRUE(button(s, CertsButton::Save).user_click());
    EXPECT_EQ(certs_bytes(), certs);
    EXPECT_EQ(finance_bytes(), finance);
    EXPECT_TRUE(part_changed[Screen::Member_certs]);

    // The run and the save-all hear of it through the status.
    Integer status = 0;
    user.answer_when("larger than the financial statement can hold", dialogs::Answer::OK);
    // The same writer serves callers other than the button, which learn of the refusal from the
    // status. The message box appears here as well, so it needs its own scripted answer.
    screen_writer(Screen::Member_certs)("certs.dat", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(certs_bytes(), certs);

    // A Yes at the closing question that cannot save keeps the screen.
    user.answer(dialogs::Answer::Yes).answer_when("larger than", dialogs::Answer::OK);
    EXPECT_FALSE(s.form().user_close());
    EXPECT_TRUE(s.is_open());

    // Replacing one large entry by 1 brings the column to 1,999,999,998 + 1 + 990 = 2,000,000,989,
    // which fits again, and the colour follows at once.
    g.user_enter(2, 5, "1");
    EXPECT_EQ(g.back_color(2, 69), grid::kLightGrey);
    ASSERT_TRUE(button(s, CertsButton::Save).user_click());
    // Reading the statement back from disk makes the next check test the file rather than amounts
    // left in memory.
    read_finance_statement();
    EXPECT_EQ(finance_amount[99], 2 * 999999999LL + 1 + 990);
}

TEST_F(Part3Screen, AStatementTotalThatWouldNotFit_IsRefusedAndNothingIsWritten) {
    Amounts a = test_rig::sample_amounts();
    a[105] = 2000000000;
    write_scenario(test_rig::balanced(a));
    const std::string finance = finance_bytes(), certs = certs_bytes();
    MemberCertsScreen& s = open_part3();
    s.grid().user_enter(1, 10, "999999999");
    user.answer_when("larger than the program can hold", dialogs::Answer::OK);
    ASSERT_TRUE(button(s, CertsButton::Save).user_click());
    EXPECT_EQ(finance_bytes(), finance);
    EXPECT_EQ(certs_bytes(), certs);
    EXPECT_TRUE(part_changed[Screen::Member_certs]);
}

TEST_F(Part3Screen, AWriteThatFailsInTheStatement_LeavesCertsDatAsWell) {
    MemberCertsScreen& s = open_part3();
    const std::string certs = certs_bytes(), finance = finance_bytes();
    s.grid().user_enter(1, 1, "1");
    // certs.dat is one write; the statement's writes follow it.
    rt::fail_nth_write_for_tests(10);
    user.answer_when("could not be saved", dialogs::Answer::OK);
    ASSERT_TRUE(button(s, CertsButton::Save).user_click());
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(certs_bytes(), certs);
    EXPECT_EQ(finance_bytes(), finance);
    EXPECT_TRUE(part_changed[Screen::Member_certs]);
    EXPECT_TRUE(s.button(CertsButton::Save).enabled());
}

TEST_F(Part3Screen, PrintCopy_WritesOnlyCertsTmp) {
    MemberCertsScreen& s = open_part3();
    const std::string certs = certs_bytes(), finance = finance_bytes();
    s.grid().user_enter(1, 1, "1");
    Integer status = 0;
    // The copy holds the amounts on the screen, the unsaved 1 included. It must not count as a
    // save, so certs.dat, the statement and the changed mark stay as they are.
    print_writer(help_key_of("Member_certs"))("certs.tmp", status);
    EXPECT_EQ(status, 0);
    Distribution d = sample();
    d[0][0] = 1;
    EXPECT_BYTES_EQ(certs_file(d), dir.read("ALM01/certs.tmp"));
    EXPECT_EQ(certs_bytes(), certs);
    EXPECT_EQ(finance_bytes(), finance);
    EXPECT_TRUE(part_changed[Screen::Member_certs]);
}

TEST_F(Part3Screen, Moves_KeepToTheInputCells) {
    const struct Case {
        const char* name;
        // Positions are row then column here, the reverse of user_click(), which takes the column
        // first. The two ways forward differ at the very end: Tab in row 68, column 6 stays put,
        // while Right goes back to column 1 of that row.
        int from_row, from_col, key, to_row, to_col;
        int shift = 0;
    } cases[] = {
        {"Tab in column 6 goes on to column 1 of the next row", 5, 6, keys::Tab, 6, 1},
        {"Tab within a row", 5, 2, keys::Tab, 5, 3},
        {"Tab in column 6 of row 68 stays", 68, 6, keys::Tab, 68, 6},
        {"Shift+Tab in column 1 goes back to column 6 of the row above", 5, 1, keys::Tab, 4, 6, forms::kShiftMask},
        {"Right in column 6 goes to column 1 of the next row", 5, 6, keys::Right, 6, 1},
        {"Right in column 6 of row 68 stays on row 68", 68, 6, keys::Right, 68, 1},
        {"Right within a row", 5, 2, keys::Right, 5, 3},
        {"Down on row 68 stays", 68, 3, keys::Down, 68, 3},
        {"Enter on row 68 stays", 68, 3, keys::Return, 68, 3},
        {"Enter goes down", 7, 4, keys::Return, 8, 4},
        {"Home", 40, 5, keys::Home, 1, 1},
        {"End", 4, 5, keys::End, 68, 1},
        {"Up is the grid's own", 40, 5, keys::Up, 39, 5},
        {"Left is the grid's own", 40, 5, keys::Left, 40, 4},
    };
    MemberCertsScreen& s = open_part3();
    grid::Sheet& g = s.grid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.user_click(c.from_col, c.from_row);
        g.user_press_key(c.key, c.shift);
        EXPECT_EQ(g.active_row(), c.to_row);
        EXPECT_EQ(g.active_col(), c.to_col);
        EXPECT_EQ(g.back_color(1, c.to_row), grid::kYellow);
        // A move within the row keeps its yellow, so the old row can only be checked for white
        // when the row has changed.
        if (c.to_row != c.from_row) {
            EXPECT_EQ(g.back_color(1, c.from_row), grid::kWhite);
        }
    }
    const struct {
        int col, row, to_row, to_col;
    } clicks[] = {{7, 69, 68, 6}, {7, 10, 10, 6}, {3, 69, 68, 3}, {0, 20, 20, 1}, {4, 0, 1, 4}};
    // A click on a heading or a total goes to the nearest input cell: column 7 becomes 6, row 69
    // becomes 68, and column 0 or row 0 becomes 1.
    for (const auto& c : clicks) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        g.user_click(c.col, c.row);
        EXPECT_EQ(g.active_row(), c.to_row);
        EXPECT_EQ(g.active_col(), c.to_col);
    }
    EXPECT_FALSE(part_changed[Screen::Member_certs]);
    g.user_press_key(keys::Return);  // Enter alone marks nothing changed
    EXPECT_FALSE(part_changed[Screen::Member_certs]);

    // An amount typed into column 6 and ended with Tab is taken on the way.
    g.user_click(6, 3);
    g.user_type("250");
    ASSERT_TRUE(g.edit_mode());
    // Tab has to finish the edit before it moves, otherwise the 250 would be lost or land in the
    // wrong cell. Row 3 was all zeros, so its total is the 250 alone.
    g.user_press_key(keys::Tab);
    EXPECT_FALSE(g.edit_mode());
    EXPECT_EQ(g.text(6, 3), "250");
    EXPECT_EQ(g.text(7, 3), "250") << "the row's total";
    EXPECT_EQ(std::make_pair(g.active_row(), g.active_col()), std::make_pair(4, 1));
}

TEST_F(Part3Screen, WhileOpen_Part4AndDateOfRunAreHeldBack_ClosingGivesThemBack) {
    MemberCertsScreen& s = open_part3();
    EXPECT_FALSE(item("enter_part4").enabled());
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    s.grid().user_enter(1, 1, "1");
    // Cancel keeps the screen open, so its hold on the menu must stay too; the items come back
    // only when the form really closes.
    user.answer(dialogs::Answer::Cancel);
    EXPECT_FALSE(s.form().user_close());
    EXPECT_EQ(user.boxes().back().box.text,
              "Do you wish to save the changes in\nPart 3 - MEMBER CERTIFICATE MATURITY DISTRIBUTION\nbefore "
              "closing the screen?");
    EXPECT_TRUE(close_cancelled);
    EXPECT_FALSE(item("enter_part4").enabled());

    user.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(s.form().user_close());
    // The first amount was 490, so the leading 1 proves that Yes saved before closing.
    EXPECT_EQ(certs_bytes().substr(0, 2), "1 ");
    EXPECT_TRUE(item("enter_part4").enabled());
    EXPECT_TRUE(item("enter_date_of_run").enabled());
}

TEST_F(Part3Screen, AnUnreadableDistribution_IsReportedAndTheScreenStaysClosed) {
    // Each text breaks one rule of the format: 408 amounts, digits only, whole numbers, none below
    // zero and none above 999,999,999, the largest a cell takes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"short", "1 2 3 \r\n"},
        {"a letter", certs_file(sample()).replace(0, 3, "49x")},
        {"a decimal", "0.5 " + certs_file(sample()).substr(2)},
        {"a negative amount", "-1 " + certs_file(sample()).substr(2)},
        {"beyond 999,999,999", "1000000000 " + certs_file(sample()).substr(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_certs(sample());
        dir.write("ALM01/certs.dat", c.bytes);
        const std::string finance = finance_bytes();
        user.answer_when("Part 3 cannot be opened", dialogs::Answer::OK);
        item("enter_part3").user_click();
        // The screen object exists even when opening fails, so is_open() and part_open tell
        // whether it is in use, not the pointer.
        ASSERT_NE(member_certs_screen(), nullptr);
        EXPECT_FALSE(member_certs_screen()->is_open());
        EXPECT_FALSE(part_open[Screen::Member_certs]);
        EXPECT_TRUE(item("enter_part4").enabled());
        // The bad file must be left exactly as found, neither repaired nor overwritten with zeros.
        EXPECT_EQ(dir.read("ALM01/certs.dat"), c.bytes);
        EXPECT_EQ(finance_bytes(), finance);
    }
}

}  // namespace
}  // namespace tessaly::alm
