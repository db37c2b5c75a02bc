// The Part 2 screen: the columns each loan type applies, loaded and chosen;
// the edit rules of the maturity, the factor and the texts; column 10's two
// lists; the title word in column 11's header; the window's size.
#include "almgui/mbs_borrowed/borrowed_funds.h"
#include "almgui/mbs_borrowed/mbs_types.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/almgui/mbs_borrowed/borrowed_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Borrowing;
namespace p2 = part2_col;

// Both helpers read the grid back as sets of column numbers, so one comparison shows a column that
// is missing as well as one that should not be there.
class Part2Screen : public test_rig::BorrowedRig {
protected:
    // The columns of 10-16 a row shows a cell of its own in.
    std::set<int> applied(int row) {
        std::set<int> out;
        // A cell counts as applied unless it is static text and dark grey at once, so a cell
        // greyed but still editable, or locked but not greyed, shows up as a wrong column.
        for (int col = p2::first_by_type; col <= p2::last_by_type; ++col)
            if (!not_applicable(col, row)) out.insert(col);
        return out;
    }
    std::set<int> red(int row) {
        std::set<int> out;
        // The scan starts at column 1 rather than at the loan type's own columns, so a stray red
        // cell among the common columns also fails an exact comparison.
        for (int col = 1; col <= p2::position; ++col)
            if (bg(col, row) == grid::kRed) out.insert(col);
        return out;
    }
};

// The fields that belong to particular loan types keep their zero defaults here. A test that loads
// a type with columns of its own sets those values itself.
Borrowing of_type(int type) {
    Borrowing b;
    b.type = type;
    return b;
}

// The cases share one file and one opening, so each row must get its columns from its own loan
// type and not from its neighbours.
TEST_F(Part2Screen, Load_EachLoanTypeShowsItsOwnColumnsAndValues) {
    Borrowing vr = of_type(loan_type::vr_term);
    vr.repricing = 3;
    Borrowing amort = of_type(loan_type::fr_amort);
    // The frequency codes count from 1: 2 is the second entry of Mon, Qtrly, Semi, Annual, hence
    // "Qtrly" below.
    amort.amort = 2;
    Borrowing libor = of_type(loan_type::libor);
    libor.cm = 3, libor.cd = 15, libor.cy = 4;  // before the statement date: still white
    libor.strike = "2.5";
    Borrowing putable = of_type(loan_type::putable);
    putable.cm = 1, putable.cd = 2, putable.cy = 8;
    Borrowing balloon = of_type(loan_type::balloon);
    // Years and months are stored apart and shown as one two-part text: 5 and 0 give "05-00", 7
    // and 6 give "07-06".
    balloon.amort_years = 5, balloon.balloon_years = 7, balloon.balloon_months = 6;
    Borrowing spmma = of_type(loan_type::spmma);
    spmma.prepay = 3.5;
    struct Case {
        const char* name;
        Borrowing row;
        std::set<int> columns;
        std::vector<std::pair<int, std::string>> texts;
    } cases[] = {
        {"VR Term", vr, {p2::repricing}, {{p2::repricing, "M          Monthly"}}},
        {"FR Term", of_type(loan_type::fr_term), {}, {}},
        {"FR Amort, short list at width 8", amort, {p2::amort_frequency}, {{p2::amort_frequency, "Qtrly"}}},
        {"LIBOR", libor, {p2::conversion, p2::strike}, {{p2::conversion, "03-15-04"}, {p2::strike, "2.50"}}},
        {"Putable", putable, {p2::conversion}, {{p2::conversion, "01-02-08"}}},
        {"Balloon", balloon, {p2::balloon_amort_term, p2::balloon_term},
         {{p2::balloon_amort_term, "05-00"}, {p2::balloon_term, "07-06"}}},
        {"SPMMA", spmma, {p2::prepay}, {{p2::prepay, "3.50"}}},
    };
    std::vector<Borrowing> rows;
    // Rows are filed in the order of the cases, so case i is found on grid row i + 1; row 0 is the
    // header.
    for (const Case& k : cases) rows.push_back(k.row);
    open(rows);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        const int r = int(i) + 1;
        SCOPED_TRACE(k.name);
        EXPECT_EQ(applied(r), k.columns);
        // Values that come from the file are not marked for entry. This covers the LIBOR row too,
        // whose conversion date 03-15-04 lies before the statement date of 12-31-05.
        EXPECT_TRUE(red(r).empty());
        for (const auto& [col, text] : k.texts) EXPECT_EQ(g().text(col, r), text) << col;
        // Loan types count from 1 and the list from 0, so type 2 is looked up at index 1.
        EXPECT_EQ(g().text(p2::loan_type, r), mbs_tables().loan_type_list.at(size_t(k.row.type - 1)));
    }
    // The default maturity of 06-30-10 is later than the statement date, so loading gives no
    // reminder.
    EXPECT_TRUE(user.boxes().empty());
}

// Each record has one odd value, and the exact sets show that it reddens its own cell and leaves
// the rest of the row alone.
TEST_F(Part2Screen, Load_RecordsTheScreenCannotShowAreRedToBeChosenAgain) {
    Borrowing no_line;
    no_line.line = 104;
    Borrowing first_line;
    first_line.line = 105;
    Borrowing odd_line;
    odd_line.line = 58;
    // The types run from 1 to 9, so 12 names none of them.
    Borrowing odd_type = of_type(12);
    Borrowing odd_paid;
    odd_paid.interest_paid = 9;
    open({no_line, first_line, odd_line, odd_type, odd_paid});
    EXPECT_EQ(g().text(p2::line, 1), "");
    EXPECT_TRUE(red(1).empty());  // 104 is a row on no line, as saved
    EXPECT_EQ(g().text(p2::line, 2), "105    Line title 105          ");
    EXPECT_EQ(red(3), std::set<int>{p2::line});
    EXPECT_EQ(red(4), std::set<int>{p2::loan_type});
    // Without a known loan type no column of 10-16 can apply, so the whole range is grey until a
    // type is chosen.
    EXPECT_TRUE(applied(4).empty());
    EXPECT_EQ(red(5), std::set<int>{p2::interest_paid});
}

// The reminder belongs to the loading, not to the row: two rows are too early, yet one box
// appears. A date equal to the statement date already counts as too early.
TEST_F(Part2Screen, Load_AMaturityOnOrBeforeTheStatementDateIsRedWithOneReminder) {
    Borrowing on;
    on.mm = 12, on.dd = 31, on.yy = 5;
    Borrowing before;
    before.mm = 6, before.dd = 30, before.yy = 5;
    Borrowing after;
    after.mm = 1, after.dd = 1, after.yy = 6;
    // The box comes up while the file is loading, so its answer has to be waiting before the
    // screen is opened.
    user.answer(Answer::OK);
    // The good row stands between the two bad ones, which shows that the red of one row does not
    // carry over to the next.
    open({on, after, before});
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Maturity dates must be later than the Financial Statement Date.\n"
              "Maturity dates marked in red are before the Financial Statement Date.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(bg(p2::maturity, 1), grid::kRed);
    EXPECT_NE(bg(p2::maturity, 2), grid::kRed);
    EXPECT_EQ(bg(p2::maturity, 3), grid::kRed);
}

// The types are picked one after another on the same row, so each step also checks that the
// columns of the type before it have gone grey again.
TEST_F(Part2Screen, LoanTypeChange_EmptiesTheNewTypesColumnsInRedAndGreysTheRest) {
    struct Case {
        int type;
        std::set<int> red;
        // Holds just the columns that start with something other than an empty text; a column in
        // the red set but not listed here must be empty.
        std::vector<std::pair<int, std::string>> values;
    } cases[] = {
        {loan_type::vr_term, {p2::repricing}, {}},
        {loan_type::fr_term, {}, {}},
        {loan_type::fr_amort, {p2::amort_frequency}, {}},
        {loan_type::libor, {p2::conversion, p2::strike}, {{p2::strike, "0"}}},
        {loan_type::convertible, {p2::conversion}, {}},
        {loan_type::putable, {p2::conversion}, {}},
        {loan_type::callable, {p2::conversion}, {}},
        {loan_type::balloon, {p2::balloon_amort_term, p2::balloon_term}, {}},
        {loan_type::spmma, {p2::prepay}, {{p2::prepay, "0"}}},
    };
    // The row starts as SPMMA with 3.5 and the last case returns to SPMMA expecting "0", so the
    // loaded rate must not survive the changes between.
    Borrowing spmma = of_type(loan_type::spmma);
    spmma.prepay = 3.5;
    open({spmma});
    for (const Case& k : cases) {
        SCOPED_TRACE(mbs_tables().loan_type_list.at(size_t(k.type - 1)));
        pick_type(1, k.type);
        EXPECT_EQ(red(1), k.red);
        EXPECT_EQ(applied(1), k.red);  // what applies starts red
        // The loan type itself is settled by the pick, so its cell has the yellow of the current
        // row and not red.
        EXPECT_EQ(bg(p2::loan_type, 1), grid::kYellow);
        for (int col : k.red) {
            const auto value = std::find_if(k.values.begin(), k.values.end(),
                                            [&](const auto& v) { return v.first == col; });
            EXPECT_EQ(g().value(col, 1), value == k.values.end() ? "" : value->second) << col;
        }
    }
    EXPECT_TRUE(screen->changed());
    EXPECT_TRUE(screen->button(ButtonRole::Save).enabled());
    EXPECT_TRUE(user.boxes().empty());
}

// Which of the two lists a newly applied cell gets depends on how wide column 10 is at the moment
// the type is chosen.
TEST_F(Part2Screen, LoanTypeChange_AmortizationListFollowsTheColumnsWidth) {
    open({of_type(loan_type::fr_term)});
    pick_type(1, loan_type::fr_amort);
    EXPECT_EQ(g().cell(p2::amort_frequency, 1).items_joined(), "Mon\tQtrly\tSemi\tAnnual");
    g().user_right_click(p2::amort_frequency, 1);
    // Going through FR Term greys the cell first, so the second FR Amort has to fill it afresh,
    // now under the widened column.
    pick_type(1, loan_type::fr_term);
    pick_type(1, loan_type::fr_amort);
    EXPECT_EQ(g().cell(p2::amort_frequency, 1).items_joined(), "Monthly\tQuarterly\tSemi-Annually\tAnnually");
}

// Two-digit years up to 69 are tried as 20xx and 70 as 19xx, and the date must be strictly later
// than 12-31-05. All cases use one cell, so the second also shows that a good date clears the red
// of a refused one.
TEST_F(Part2Screen, EditRules_MaturityIsJudgedAgainstTheStatementDateWithTheYearWidened) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"12-31-05", false},  // the statement date itself
        {"01-01-06", true},
        {"06-30-69", true},   // 2069
        {"06-30-70", false},  // 1970
        {"", false},          // 00-00-00 is month 0 of 2000
    };
    open({Borrowing{}});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // The log is emptied for each case so that the count of one box below refers to this entry
        // alone.
        user.clear_log();
        // The beep count runs on through the test, so each case compares it with its value before
        // the entry.
        const int beeps = forms::app().beeps();
        // The box is raised from within the entry, so the answer is queued first, and just for the
        // dates that are refused.
        if (!k.accepted) user.answer(Answer::OK);
        g().user_enter(p2::maturity, 1, k.text);
        EXPECT_EQ(bg(p2::maturity, 1), k.accepted ? grid::kYellow : grid::kRed);
        EXPECT_EQ(forms::app().beeps() - beeps, k.accepted ? 0 : 1);
        if (k.accepted) {
            EXPECT_TRUE(user.boxes().empty());
        } else {
            ASSERT_EQ(user.boxes().size(), 1u);
            EXPECT_EQ(user.boxes()[0].box.text, "The Maturity Date must be after the Financial Statement Date.");
            EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
        }
    }
}

// The factor's limit counts on both sides of zero and includes the limit: 2.5 is thrown away with
// one beep, while -2 is kept.
TEST_F(Part2Screen, EditRules_FactorOutsideTwoIsEmptiedAndTextsOfBlanksAreRed) {
    open({Borrowing{}});
    const int beeps = forms::app().beeps();
    g().user_enter(p2::rsf, 1, "2.5");
    EXPECT_EQ(g().value(p2::rsf, 1), "");
    EXPECT_EQ(bg(p2::rsf, 1), grid::kRed);
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    g().user_enter(p2::rsf, 1, "-2");
    EXPECT_EQ(bg(p2::rsf, 1), grid::kYellow);
    for (int col : {p2::id, p2::issuer}) {
        g().user_enter(col, 1, "   ");
        EXPECT_EQ(bg(col, 1), grid::kRed) << col;
    }
    // An emptied cost is a missing value, not a zero.
    g().user_enter(p2::cost, 1, "");
    EXPECT_EQ(bg(p2::cost, 1), grid::kRed);
    // These rules speak through the colour and the beep; unlike a refused maturity, none of them
    // shows a box.
    EXPECT_TRUE(user.boxes().empty());
}

// The added row lands below the loaded one, as row 2. It starts with monthly interest and a factor
// of 1, and as it has no loan type yet, its columns 10-16 are grey.
TEST_F(Part2Screen, NewRow_IssuerTakes24CharactersALoadedOne25) {
    BorrowedFunds& s = open({Borrowing{}});
    s.add_row();
    EXPECT_EQ(g().cell(p2::issuer, 1).max_length(), 25);
    EXPECT_EQ(g().cell(p2::issuer, 2).max_length(), 24);
    EXPECT_EQ(g().text(p2::interest_paid, 2), "M     Monthly");
    EXPECT_EQ(g().value(p2::rsf, 2), "1");
    for (int col = p2::first_by_type; col <= p2::last_by_type; ++col) EXPECT_TRUE(not_applicable(col, 2)) << col;
}

// What is kept is the place in the list: entry 2 reads "Qtrly" in the narrow list and "Quarterly"
// in the wide one.
TEST_F(Part2Screen, WidthToggle_ColumnTenSwapsItsListAndHeaderAndKeepsThePosition) {
    Borrowing amort = of_type(loan_type::fr_amort);
    amort.amort = 2;
    open({amort, of_type(loan_type::fr_term)});
    // Both forms of the header take four lines; the narrow one breaks the word with a hyphen to
    // fit a width of 8.
    const std::string narrow_header = " \nAmort-\nization*\nFrequency";
    EXPECT_EQ(g().text(p2::amort_frequency, 0), narrow_header);
    struct Step {
        double width;
        const char* shown;
        const char* header;
    } steps[] = {
        {13, "Quarterly", "\n \nAmortization*\nFrequency"},
        {8, "Qtrly", " \nAmort-\nization*\nFrequency"},
        {13, "Quarterly", "\n \nAmortization*\nFrequency"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.width);
        // The click falls on the FR Term row, whose cell is grey, while the text is checked on the
        // FR Amort row: the toggle works on the whole column.
        g().user_right_click(p2::amort_frequency, 2);
        EXPECT_EQ(g().col_width(p2::amort_frequency), s.width);
        EXPECT_EQ(g().text(p2::amort_frequency, 1), s.shown);
        EXPECT_EQ(g().text(p2::amort_frequency, 0), s.header);
        // Swapping the list must not turn a cell that does not apply into one that can be edited.
        EXPECT_TRUE(not_applicable(p2::amort_frequency, 2));
        // The right-clicked cell is the active cell.
        EXPECT_EQ(g().active_col(), p2::amort_frequency);
        EXPECT_EQ(g().active_row(), 2);
    }
    // Columns 7 and 13 start narrow, so the first right click widens them.
    g().user_right_click(p2::interest_paid, 1);
    EXPECT_EQ(g().col_width(p2::interest_paid), 15);
    g().user_right_click(p2::repricing, 1);
    EXPECT_EQ(g().col_width(p2::repricing), 19);
    // A second right click brings the column back to its narrow width.
    g().user_right_click(p2::repricing, 1);
    EXPECT_EQ(g().col_width(p2::repricing), 8);
}

TEST_F(Part2Screen, Header_TheTitleWordIsReadAtEachOpening) {
    open({Borrowing{}});
    EXPECT_EQ(g().text(p2::conversion, 0), "First\nAdvance   \nDate\n(mm-dd-yy)");
    EXPECT_EQ(g().text(p2::id, 0), " \n \n \nID*");
    // Short headers are filled with lines at the top, so their words end on the fourth, bottom
    // line.
    EXPECT_EQ(g().text(p2::repricing, 0), " \n\nRepricing\nFreq.*");
    // The word is read while opening, so the screen must be closed before a changed file can show.
    ASSERT_TRUE(screen->close());
    // A file with one empty line and a file with no bytes at all both give an empty word, and the
    // header keeps its empty second line.
    for (const char* bytes : {"\r\n", ""}) {
        SCOPED_TRACE(bytes);
        scenario_file("borrtit.dat", bytes);
        open_existing();
        EXPECT_EQ(g().text(p2::conversion, 0), "First\n\nDate\n(mm-dd-yy)");
        ASSERT_TRUE(screen->close());
    }
    // A missing file is treated like an empty word and does not stop the screen from opening.
    std::filesystem::remove(dir / "ALM01" / "borrtit.dat");
    open_existing();
    EXPECT_EQ(g().text(p2::conversion, 0), "First\n\nDate\n(mm-dd-yy)");
}

// The first half has room to spare on the screen, so the window follows the grid; the second makes
// the screen slightly too narrow.
TEST_F(Part2Screen, Layout_TheWindowIsTheGridsSizeWithinTheScreen) {
    forms::screen().set_size(4000 * 15, 3000 * 15);
    open(std::vector<Borrowing>(10));
    // 169 width units and 150 height units (a header of 40, ten rows of 11).
    EXPECT_EQ(screen->form().width(), 21535);
    EXPECT_EQ(screen->form().height(), 5920);
    EXPECT_EQ(g().scroll_bars(), grid::ScrollBars::None);
    EXPECT_EQ(g().width(), 21535 - 900);
    EXPECT_EQ(g().height(), 5920 - 2500);
    EXPECT_EQ(g().top(), 500);
    EXPECT_EQ(screen->button(ButtonRole::AddRow).top(), 5920 - 1750);
    EXPECT_EQ(screen->note_label().top(), 5920 - 1750 + 600);

    // On a screen narrower than 21735 twips the window keeps 200 of it free.
    forms::screen().set_size(21600, 3000 * 15);
    // The window needs 21535 twips, and with the 200 kept free that is 21735, more than the 21600
    // there are; the width is therefore cut to 21600 - 200 = 21400.
    screen->B_Locate_Controls();
    EXPECT_EQ(screen->form().width(), 21400);
    EXPECT_EQ(g().scroll_bars(), grid::ScrollBars::Horizontal);
    EXPECT_EQ(g().width(), 21400 - 900);
    // With the horizontal scroll bar the grid gives up 2270 instead of 2500, so it is 230 twips
    // taller than before while the window's height stays the same.
    EXPECT_EQ(g().height(), 5920 - 2270);
}

}  // namespace
}  // namespace tessaly::alm
