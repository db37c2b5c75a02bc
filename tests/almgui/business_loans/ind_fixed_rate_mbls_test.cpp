// The Part 1G screen: what Add Row starts with, which loans load as matured
// against the statement date and the one reminder of them, what re-choosing
// a method does to a red original term, the typed rules of its own columns,
// and the offer of imported loans on opening.
#include "almgui/business_loans/ind_fixed_rate_mbls.h"

#include <gtest/gtest.h>

#include <ostream>

#include "almgui/business_loans/business_loan_writer.h"
#include "tests/almgui/business_loans/part1g_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using part1g_rig::Loan;
namespace c = part1g_col;
namespace m = part1g_method;

// The tests use this both to answer the box and to compare its whole text, so the wording must
// match the screen's exactly, quotation marks included.
const char* const import_offer =
    "Imported MBL updates are available, select the \"Update with Imported Data\" button in the next screen.";

// It adds nothing to the rig; it gives the tests their suite name and is the base of the two
// parameterized fixtures below.
class Part1gScreen : public part1g_rig::Part1gRig {};

TEST_F(Part1gScreen, AddRow_RequiredCellsRedDefaultsYellowAndTheRestGreyInEitherEdition) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        bank_edition = bank;
        IndFixedRateMbls& s = open({});
        // The row is added through the button, so the button's wiring to the screen is tested
        // along with the new row.
        s.button(ButtonRole::AddRow).user_click();
        ASSERT_EQ(s.row_count(), 1);
        EXPECT_TRUE(s.changed());
        // The order is the grid's own, left to right, because cols_of results are compared as
        // whole vectors. The risk weight joins the red list for a bank and the grey list for a
        // credit union.
        std::vector<int> red = {c::loan_id, c::line, c::balance, c::method, c::originated, c::loan_rate};
        std::vector<int> grey = {c::per_100, c::io_term, c::balloon_term};
        (bank ? red : grey).push_back(c::risk_weight);
        EXPECT_EQ(cols_of(grid::kRed, 1), red);
        EXPECT_EQ(cols_of(grid::kYellow, 1), (std::vector<int>{c::original_term, c::rsf, c::prepayment}));
        EXPECT_EQ(cols_of(grid::kDarkGrey, 1), grey);
        EXPECT_EQ(g().text(c::original_term, 1), "20-00");
        EXPECT_EQ(g().value(c::rsf, 1), "0.5");
        EXPECT_EQ(g().value(c::prepayment, 1), "0");
        for (int col : red) EXPECT_EQ(g().text(col, 1), "") << col;
        EXPECT_EQ(g().col_width(c::risk_weight), bank ? 8 : 0);
        EXPECT_EQ(s.form().caption(), bank ? "COMMERCIAL LOANS" : "PART 1:  MEMBER BUSINESS LOANS");
        EXPECT_EQ(s.section_label().caption(), bank ? "G. FIXED-RATE INDIVIDUAL COMMERCIAL LOANS"
                                                    : "G. FIXED-RATE INDIVIDUAL MEMBER BUSINESS LOANS");
        // Thirty characters are typed and the first 24 stay, the width of the stored loan id.
        g().user_enter(c::loan_id, 1, std::string(30, 'x'));
        EXPECT_EQ(g().text(c::loan_id, 1), std::string(24, 'x'));
        // Cancel keeps the screen open so that the question can be read; the No queued afterwards
        // really closes it and frees the form for the other edition.
        user.answer(Answer::Cancel);
        EXPECT_FALSE(s.close());
        // The Part's title inside the question follows the edition, so both wordings are checked.
        EXPECT_EQ(user.boxes().back().box.text,
                  std::string("Do you wish to save the changes in\n") +
                      (bank ? "PART 1G - FIXED-RATE INDIVIDUAL COMMERCIAL LOANS"
                            : "PART 1G - FIXED-RATE INDIVIDUAL MEMBER BUSINESS LOANS") +
                      "\nbefore closing the screen?");
        user.answer(Answer::No);
        ASSERT_TRUE(s.close());
    }
}

TEST_F(Part1gScreen, Layout_UpdateButtonAtTheGridsLeftAndTheNoteUnderAddRow) {
    forms::screen().set_size(1920 * 15, 1080 * 15);
    IndFixedRateMbls& s = open({Loan{}});
    // 22+24+9+15+6+9+9+9+9+7+6+7 units (the risk weight and the keys hidden),
    // one header of 40 and one row of 11.
    const int width = static_cast<int>(rt::clng(132 * 122.2)) + 1000;
    // 51 units come to 1162.8, rounded to 1163, so the height is 3863. The 132 units across give a
    // width of 17130.
    const int height = static_cast<int>(rt::clng(51 * 22.8)) + 2700;
    EXPECT_EQ(s.form().width(), width);
    EXPECT_EQ(s.form().height(), height);
    // Plain centring here, with no shift: (28800 - 17130) / 2 = 5835.
    EXPECT_EQ(s.form().left(), static_cast<int>(rt::clng((1920 * 15 - width) / 2.0)));
    // The order of the entries matters: the loop below derives each button's place from the widths
    // of those before it.
    const struct {
        ButtonRole role;
        const char* caption;
        int width;
    } row[] = {{ButtonRole::Update, "&Update with Imported Data", 2895}, {ButtonRole::AddRow, "&Add Row", 1400},
               {ButtonRole::Find, "&Find Loan", 1200},        {ButtonRole::DeleteRow, "&Delete Row", 1400},
               {ButtonRole::ClearAll, "&Clear All Rows", 1575}, {ButtonRole::Save, "&Save", 1200},
               {ButtonRole::Close, "&Close", 1200}};
    int left = g().left();
    for (const auto& b : row) {
        SCOPED_TRACE(b.caption);
        forms::CommandButton& button = s.button(b.role);
        EXPECT_EQ(button.caption(), b.caption);
        EXPECT_EQ(button.width(), b.width);
        EXPECT_EQ(button.left(), left);
        EXPECT_EQ(button.top(), height - 1700);
        // The next button starts 500 twips past this one's right edge. Update is 2895 wide, so Add
        // Row stands 3395 to the right of the grid's left edge.
        left += b.width + 500;
    }
    EXPECT_EQ(s.note_label().top(), height - 1700 + 600);
    // The note lines up with Add Row, the second button, and not with the grid's edge where Update
    // stands.
    EXPECT_EQ(s.note_label().left(), s.button(ButtonRole::AddRow).left());
}

// One loan is judged against one statement date. The red list names the columns expected to turn
// red, in grid order, and an empty list also means that no reminder is expected.
struct MaturityCase {
    const char* name;
    int month, year;  // the statement date's
    Loan loan;
    std::vector<int> red;  // none: not matured
};

// Lets GoogleTest name the case in its output instead of dumping the struct's bytes.
void PrintTo(const MaturityCase& k, std::ostream* os) { *os << k.name; }

// Sets only the years of the two terms; their months stay as a default Loan has them. The
// origination is month, then two-digit year.
Loan loan(int method, int om, int oy, int original_years, int balloon_years = 0) {
    Loan l;
    l.method = method;
    l.originated[0] = om, l.originated[1] = oy;
    l.original[0] = original_years;
    l.balloon[0] = balloon_years;
    return l;
}

// Maturity counts whole months and includes the month the term runs out. June 2015 to June 2025 is
// 120 months, equal to 10 years, so matured; May 2025 gives 119, so not. A balloon loan is judged
// by its balloon: January 2020 plus 5 years is reached in January 2025, though its original term
// is 20 years. A "$ per 100" loan 185 months old with a 1-year term is still not matured.
const MaturityCase maturity_cases[] = {
    {"term of 120 months after 120", 6, 25, loan(m::amortizing, 6, 15, 10), {c::originated, c::original_term}},
    {"term of 120 months after 119", 5, 25, loan(m::amortizing, 6, 15, 10), {}},
    {"balloon run out in January 2025", 1, 25, loan(m::balloon, 1, 20, 20, 5), {c::originated, c::balloon_term}},
    {"balloon run out before", 6, 25, loan(m::balloon, 1, 20, 20, 5), {c::originated, c::balloon_term}},
    {"balloon a month short", 12, 24, loan(m::balloon, 1, 20, 20, 5), {}},
    {"interest only is never matured", 6, 25, loan(m::interest_only, 1, 20, 20), {}},
    {"per 100 is never matured", 6, 25, loan(m::per_100, 1, 10, 1), {}},
    {"no method takes the original term", 6, 25, loan(0, 6, 15, 10), {c::originated, c::original_term}},
};

// Joins the Part 1G fixture with the case table, as TEST_P requires.
class Part1gMaturity : public Part1gScreen, public ::testing::WithParamInterface<MaturityCase> {};

TEST_P(Part1gMaturity, LoadsRedWithOneReminderAndNoBeep) {
    const MaturityCase& k = GetParam();
    // Written before opening, because maturity is judged while the loans load.
    scenario_file("almdates.dat", part1g_rig::statement_date(k.month, k.year));
    // At the latest statement date in the table, June 2025, this loan is 63 months into 240, so
    // its row must stay free of red in every case.
    Loan fresh;  // originated in March 2020 for 20 years
    const bool matured = !k.red.empty();
    // The answer is queued only where a reminder is due, so the cases without one leave no unused
    // answer behind.
    if (matured) user.answer_when("At least one MBL", Answer::OK);
    // Two matured rows still give one reminder.
    IndFixedRateMbls& s = open({k.loan, fresh, k.loan});
    ASSERT_TRUE(s.is_open());
    // Loading stays silent even with red cells, unlike a refused typed term, which beeps.
    EXPECT_EQ(forms::app().beeps(), 0);
    ASSERT_EQ(user.boxes().size(), matured ? 1u : 0u);
    if (matured) {
        // The box is compared with the screen's constant and then with the full text, so a change
        // to the constant's wording is caught too.
        EXPECT_EQ(user.boxes()[0].box.text, std::string(matured_loans_reminder));
        EXPECT_EQ(user.boxes()[0].box.text,
                  "At least one MBL's original term or balloon term has matured.\n"
                  "This information and the Loan Origination Date(s) must be updated if the loan was refinanced.\n"
                  "Red cells appear in the MBLs that have matured.");
        EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
        EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OK);
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    }
    // The loan under test is in rows 1 and 3, on both sides of the fresh one, so marking must not
    // stop at the first matured loan.
    for (int r : {1, 3}) EXPECT_EQ(cols_of(grid::kRed, r), k.red) << "row " << r;
    EXPECT_TRUE(cols_of(grid::kRed, 2).empty());
    // The other cells as any load leaves them: row 1 highlighted, the rest white.
    if (!matured) { EXPECT_EQ(bg(c::originated, 1), grid::kYellow); }
    // Colouring cells on loading is not an edit, so closing would have nothing to save.
    EXPECT_FALSE(s.changed());
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1gMaturity, ::testing::ValuesIn(maturity_cases), [](const auto& info) {
    std::string name;
    // Characters other than letters and digits become underscores, the only other sign a test name
    // may hold, and the results must stay unique. The cast keeps isalnum defined for negative
    // chars.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST_F(Part1gScreen, Load_TheStoredMethodDecidesWhatShowsAndTheIdKeepsItsBlanks) {
    std::vector<Loan> rows(4);
    rows[0].method = m::io_balloon;
    rows[0].original[0] = 10, rows[0].io[0] = 2, rows[0].balloon[0] = 7, rows[0].balloon[1] = 6;
    rows[1].method = m::per_100, rows[1].per_100 = 1.25, rows[1].original[0] = 9;
    // An unknown method falls to the last of the list, and its figure, never stored, reads "0.00".
    rows[2].method = 9;  // past the list: "$ per 100"
    rows[3].id = "A1", rows[3].line = 25, rows[3].risk_weight = 20;
    open(rows);
    // At the June 2024 statement date these loans are 51 months old. The first loan's
    // interest-only term of 2 years is long over, yet no reminder comes: its balloon of 7 years 6
    // months, or 90 months, is still running.
    ASSERT_TRUE(user.boxes().empty());
    // Grey decides before text, so a term the method does not use reads "n/a" whatever the cell
    // may hold.
    auto shown = [&](int col, int r) { return bg(col, r) == grid::kDarkGrey ? std::string("n/a") : g().text(col, r); };
    const struct {
        const char* method;
        const char* cols[5];  // 5 .. 9
    } want[] = {
        {"Int. Only Balloon", {"n/a", "03-20", "10-00", "02-00", "07-06"}},
        {"$ per 100", {"1.25", "03-20", "n/a", "n/a", "n/a"}},
        {"$ per 100", {"0.00", "03-20", "n/a", "n/a", "n/a"}},
        {"Amortizing Term", {"n/a", "03-20", "20-00", "n/a", "n/a"}},
    };
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g().text(c::method, r), want[r - 1].method);
        // The expected columns are indexed from the per-100 figure, so entry 0 is that figure and
        // entry 4 the balloon term.
        for (int col = c::per_100; col <= c::balloon_term; ++col)
            EXPECT_EQ(shown(col, r), want[r - 1].cols[col - c::per_100]) << "column " << col;
        EXPECT_EQ(g().number(c::sort_key, r), 0);
        EXPECT_EQ(g().number(c::position, r), r);
    }
    // The id fills its 24 characters, "A1" and 22 blanks, and loading must not trim it.
    EXPECT_EQ(g().text(c::loan_id, 4), "A1" + std::string(22, ' '));
    EXPECT_EQ(g().text(c::line, 4), "25  *" + part1e_rig::pad("Line title 25", 24));
    EXPECT_EQ(g().number(c::risk_weight, 4), 20);
}

// A matured loan's red original term: "Amortizing Term" takes it back as it
// stands, "Line of Credit" keeps it and its red.
TEST_F(Part1gScreen, MethodChosenAgain_AmortizingClearsTheRedOfTheTermItKeeps) {
    // Written once, ahead of the loop, since both openings are judged against the same June 2025
    // date.
    scenario_file("almdates.dat", part1g_rig::statement_date(6, 25));
    for (int method : {m::amortizing, m::line_of_credit}) {
        SCOPED_TRACE(method);
        user.answer_when("At least one MBL", Answer::OK);
        Loan matured = loan(m::line_of_credit, 12, 14, 10);  // 126 months to June 2025
        // The helper sets years only; the 6 months make the term 10-06, or 126 months, exactly the
        // loan's age, so it has just matured.
        matured.original[1] = 6;
        open({matured});
        // The red must be there before the pick, or the colour checks afterwards would show
        // nothing.
        ASSERT_EQ(bg(c::original_term, 1), grid::kRed);
        g().user_pick(c::method, 1, method - 1);
        EXPECT_EQ(g().text(c::original_term, 1), "10-06");
        EXPECT_EQ(bg(c::original_term, 1), method == m::amortizing ? grid::kYellow : grid::kRed);
        // Choosing a method settles nothing about the origination date, which stays red in both
        // passes.
        EXPECT_EQ(bg(c::originated, 1), grid::kRed);
        user.answer(Answer::No);  // where the pick changed the row
        ASSERT_TRUE(ind_screen->close());
        // Choosing "Line of Credit" again may leave the row unchanged, and then closing asks
        // nothing. The leftover No is withdrawn so that it cannot answer a box in the next pass.
        user.take_back_unused_answers();
    }
}

TEST_F(Part1gScreen, Method_ShapesTheFigureAndTheTerms) {
    open({});
    ind_screen->add_row();
    auto shown = [&](int col) { return bg(col, 1) == grid::kDarkGrey ? std::string("n/a") : g().text(col, 1); };
    g().user_pick(c::method, 1, m::per_100 - 1);
    // The figure is required under this method and has no default, so it appears empty and red.
    EXPECT_EQ(bg(c::per_100, 1), grid::kRed);
    EXPECT_EQ(g().text(c::per_100, 1), "");
    for (int col : {c::original_term, c::io_term, c::balloon_term}) EXPECT_EQ(shown(col), "n/a") << col;
    g().user_pick(c::method, 1, m::amortizing - 1);
    EXPECT_EQ(shown(c::per_100), "n/a");
    // Leaving "$ per 100" turns the grey original term back into the 20-year default, already
    // acceptable and so yellow.
    EXPECT_EQ(shown(c::original_term), "20-00");
    EXPECT_EQ(bg(c::original_term, 1), grid::kYellow);
    // A typed original term stays; a term the method needs starts red 00-00.
    g().user_enter(c::original_term, 1, "1506");
    g().user_pick(c::method, 1, m::balloon - 1);
    EXPECT_EQ(shown(c::original_term), "15-06");
    EXPECT_EQ(shown(c::io_term), "n/a");
    // 00-00 is a placeholder that the term rule would refuse if typed, hence the red until a real
    // term is entered.
    EXPECT_EQ(shown(c::balloon_term), "00-00");
    EXPECT_EQ(bg(c::balloon_term, 1), grid::kRed);
    g().user_enter(c::balloon_term, 1, "0500");
    g().user_pick(c::method, 1, m::io_balloon - 1);
    // The 5-year balloon typed just before is not carried over: both needed terms start again at
    // 00-00, while the original term of 15-06 survives the same pick.
    for (int col : {c::io_term, c::balloon_term}) {
        EXPECT_EQ(shown(col), "00-00") << col;
        EXPECT_EQ(bg(col, 1), grid::kRed) << col;
    }
    EXPECT_EQ(shown(c::original_term), "15-06");
    EXPECT_TRUE(user.boxes().empty());
}

// The message has three meanings: null for an accepted entry, an empty string for one refused by
// colour alone, such as a blank loan id, and a text for one that also beeps and shows that box.
struct EditCase {
    const char* name;
    int col;
    std::string typed;
    const char* message;  // nullptr: none, yellow
};

// Keeps failure output readable by printing the case name.
void PrintTo(const EditCase& e, std::ostream* os) { *os << e.name; }

// The statement date is 06-15-24.
const EditCase edit_cases[] = {
    {"term 60 years", c::original_term, "6000", nullptr},
    {"term 60 years and a month", c::original_term, "6001", "The Term must be <=  60 years."},
    {"term of nothing", c::io_term, "0000", "The Term must be > 0."},
    {"term of 12 months", c::balloon_term, "0512", "The number of months must be < 12"},
    {"originated in the statement month", c::originated, "0624", nullptr},
    {"originated the month after", c::originated, "0724",
     "The Origination Date must be on or before the Financial Statement Date."},
    {"originated in May 2069", c::originated, "0569",
     "The Origination Date must be on or before the Financial Statement Date."},
    {"originated in May 1970", c::originated, "0570", nullptr},
    {"originated in month 13", c::originated, "1323", "The number of months must be between 1 and 12"},
    {"loan id of blanks", c::loan_id, "   ", ""},
};

class Part1gEdit : public Part1gScreen, public ::testing::WithParamInterface<EditCase> {};

// On an "Int. Only Balloon" row, so every term column takes a term.
TEST_P(Part1gEdit, TheColumnsRuleColoursBeepsAndTells) {
    const EditCase& k = GetParam();
    // March 2020 with a 10-year balloon is 51 of 120 months old in June 2024, so opening gives no
    // maturity reminder and no red. Any box or beep counted below therefore comes from the typed
    // entry.
    Loan l = loan(m::io_balloon, 3, 20, 20, 10);
    l.io[0] = 5;
    open({l});
    const bool refused = k.message != nullptr;
    // The first character is read only once the pointer is known not to be null; an empty message
    // means refused without telling.
    const bool told = refused && *k.message;
    if (told) user.answer_when(k.message, Answer::OK);
    g().user_enter(k.col, 1, k.typed);
    EXPECT_EQ(bg(k.col, 1), refused ? grid::kRed : grid::kYellow);
    // The sound goes with the box, not with the colour: a blank loan id turns red in silence.
    EXPECT_EQ(forms::app().beeps(), told ? 1 : 0);
    ASSERT_EQ(user.boxes().size(), told ? 1u : 0u);
    if (told) { EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:"); }
    // Accepted or refused, the entry counts as a change and enables Save.
    EXPECT_TRUE(ind_screen->changed());
    EXPECT_TRUE(ind_screen->button(ButtonRole::Save).enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1gEdit, ::testing::ValuesIn(edit_cases), [](const auto& info) {
    std::string name;
    // The case name is turned into a legal test name, "term of nothing" into term_of_nothing, so
    // each case can be run on its own with a filter.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Imported loans waiting: the reminder before the screen counts as open,
// after the one of matured loans; Update enabled. Save before any merge and
// closing unchanged leave the offer standing.
TEST_F(Part1gScreen, ImportedLoansWaiting_RemindOnOpeningAndStayOfferedUntilMerged) {
    // The "1" marks imported loans as waiting and must be in place before the screen opens; the
    // "0" written further down withdraws the offer.
    scenario_file("Part1G_update_status.dat", "1\r\n");
    scenario_file("almdates.dat", part1g_rig::statement_date(6, 25));
    user.answer_when("At least one MBL", Answer::OK).answer_when(import_offer, Answer::OK);
    // The first loan is exactly 120 months into a 10-year term, so both reminders are due and
    // their order can be checked.
    IndFixedRateMbls& s = open({loan(m::amortizing, 6, 15, 10), Loan{}});
    ASSERT_TRUE(s.is_open());
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[1].box.text, import_offer);
    EXPECT_EQ(user.boxes()[1].shown_title, "Reminder:");
    EXPECT_EQ(user.boxes()[1].box.buttons, dialogs::Buttons::OK);
    EXPECT_EQ(user.boxes()[1].box.icon, dialogs::Icon::None);
    EXPECT_TRUE(s.button(ButtonRole::Update).enabled());
    // The pending flag is kept per import part and must be set along with the Update button.
    EXPECT_TRUE(import_pending[static_cast<size_t>(import::ImportPart::P1G)]);

    // Save (refused by the red cells, the draft declined) before any merge.
    user.answer(Answer::OK);
    s.button(ButtonRole::Save).user_click();
    EXPECT_EQ(scenario_bytes("Part1G_update_status.dat"), "1\r\n");
    // The refused save leaves nothing to ask about, as this screen was never edited, so it closes
    // without a queued answer.
    ASSERT_TRUE(s.close());
    EXPECT_EQ(scenario_bytes("Part1G_update_status.dat"), "1\r\n");

    // Closing unchanged leaves it too; nothing waiting disables Update.
    open({Loan{}});
    ASSERT_TRUE(ind_screen->close());
    EXPECT_EQ(scenario_bytes("Part1G_update_status.dat"), "1\r\n");
    scenario_file("Part1G_update_status.dat", "0\r\n");
    // The list still holds the earlier boxes, so the check is that this opening adds none.
    const size_t shown = user.boxes().size();
    open({Loan{}});
    EXPECT_EQ(user.boxes().size(), shown);
    EXPECT_FALSE(ind_screen->button(ButtonRole::Update).enabled());
    // The flag was true in the first opening, so opening with nothing waiting must clear it and
    // not merely leave it alone.
    EXPECT_FALSE(import_pending[static_cast<size_t>(import::ImportPart::P1G)]);
}

TEST_F(Part1gScreen, AddRow_At5000Rows_RemindsAndAddsNothing) {
    // The screen is filled exactly to its limit, so the very next row is the first one refused.
    IndFixedRateMbls& s = open(std::vector<Loan>(5000));
    ASSERT_EQ(s.row_count(), 5000);
    user.answer_when("Number of loans must be <= 5000.", Answer::OK);
    s.add_row();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(s.row_count(), 5000);
    // A refused row is no edit, so the screen could still be closed without a question.
    EXPECT_FALSE(s.changed());
}

}  // namespace
}  // namespace tessaly::alm
