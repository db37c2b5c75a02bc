// The Part 1E screen: what Add Row starts with, what each cell rule does
// with what the user types, what the method makes of the term columns, what
// a stored file loads as, and the Part's row limit and closing question.
#include "almgui/business_loans/fixed_rate_mbls.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/almgui/business_loans/part1e_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using part1e_rig::Loan;
namespace c = part1e_col;

constexpr const char* kNa = "n/a";

// The rig supplies open, the grid, the scripted user and the beep count. This fixture adds two
// ways of reading a row, by shown text and by colour, so an expectation can be written as one list
// per row.
class Part1eScreen : public part1e_rig::Part1eRig {
protected:
    // The text of a cell, or "n/a" for the dark-grey cell.
    std::string shown(int col, int row) {
        // The colour is tested before the text, so whatever text a dark-grey cell may still hold
        // does not count. A column the method does not use must be grey to compare equal to "n/a".
        if (bg(col, row) == grid::kDarkGrey) return kNa;
        return g().text(col, row);
    }
    // The scan runs left to right and ends at the risk weight, so expected lists must be in
    // ascending column order or the vector comparison fails.
    std::vector<int> cols_of(int color, int row) {
        std::vector<int> out;
        for (int col = 1; col <= c::risk_weight; ++col)
            if (bg(col, row) == color) out.push_back(col);
        return out;
    }
    // A new row whose method the user picks (1-based position).
    void new_row_with_method(int method) {
        // Opening with no loans makes the added row number 1, which the pick below and the tests
        // rely on.
        open({});
        screen->add_row();
        // The method constants count from 1 as in the stored file, while user_pick counts from 0,
        // hence the subtraction.
        g().user_pick(c::method, 1, method - 1);
    }
};

TEST_F(Part1eScreen, AddRow_RequiredCellsRedDefaultsYellowAndTheRestGreyInEitherEdition) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        // The edition is set before the screen opens, so captions, widths and the new row's
        // colours all come from the same edition.
        bank_edition = bank;
        FixedRateMbls& s = open({});
        s.add_row();
        ASSERT_EQ(s.row_count(), 1);
        EXPECT_TRUE(s.changed());
        // Both lists are in column order, as cols_of returns them. The risk weight is the last
        // column scanned, so it can be appended to either: required and red for a bank, grey for a
        // credit union.
        std::vector<int> red = {c::loan_type, c::line, c::balance, c::method, c::yield, c::first_offered};
        std::vector<int> grey = {c::per_100, c::io_term, c::balloon_term};
        (bank ? red : grey).push_back(c::risk_weight);
        EXPECT_EQ(cols_of(grid::kRed, 1), red);
        EXPECT_EQ(cols_of(grid::kYellow, 1), (std::vector<int>{c::original_term, c::rsf, c::prepayment}));
        EXPECT_EQ(cols_of(grid::kDarkGrey, 1), grey);
        // Terms read years-months, so this default is 20 years and no months.
        EXPECT_EQ(g().text(c::original_term, 1), "20-00");
        // The value is the bare figure, not the two-decimal text a cell shows, such as "0.50" for
        // a loaded factor.
        EXPECT_EQ(g().value(c::rsf, 1), "0.5");
        EXPECT_EQ(g().value(c::prepayment, 1), "0");
        // Required cells start empty as well as red. In the bank pass this list includes the risk
        // weight.
        for (int col : red) EXPECT_EQ(g().text(col, 1), "") << col;
        // Width 0 is how the column is hidden from a credit union, so its cell exists in both
        // editions.
        EXPECT_EQ(g().col_width(c::risk_weight), bank ? 8 : 0);
        EXPECT_EQ(s.section_label().caption(), bank ? "E. FIXED-RATE COMMERCIAL LOAN PORTFOLIOS"
                                                    : "E. FIXED-RATE MEMBER BUSINESS LOAN PORTFOLIOS");
        EXPECT_EQ(s.form().caption(), bank ? "BUSINESS LOANS" : "PART 1:  MEMBER BUSINESS LOANS");
        // At most 24 characters of loan type.
        g().user_enter(c::loan_type, 1, std::string(30, 'x'));
        EXPECT_EQ(g().text(c::loan_type, 1), std::string(24, 'x'));
        // The added row makes closing ask about saving. No drops the row and lets the form close,
        // which the next pass needs before it opens the other edition.
        user.answer(Answer::No);
        ASSERT_TRUE(s.close());
    }
}

// Box, colour and beep are separate expectations because the rules combine them differently: a
// term of 60-01 gives all three, a factor of 2.5 turns red and beeps without a box, and a blank
// loan type only turns red.
struct EditCase {
    const char* name;
    int col;
    std::string typed;
    const char* message;  // nullptr: no box
    bool red;
    int beeps;
    const char* text_after;  // nullptr: as typed
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const EditCase& e, std::ostream* os) { *os << e.name; }

// The statement date is 06-15-24.
const EditCase edit_cases[] = {
    {"term 60 years", c::original_term, "6000", nullptr, false, 0, "60-00"},
    {"term 60 years and a month", c::original_term, "6001", "The Term must be <=  60 years.", true, 1, "60-01"},
    {"term 61 years", c::original_term, "6100", "The Term must be <=  60 years.", true, 1, "61-00"},
    {"term of nothing", c::original_term, "0000", "The Term must be > 0.", true, 1, "00-00"},
    {"term of 12 months", c::original_term, "0512", "The number of months must be < 12", true, 1, "05-12"},
    {"term of 11 months", c::original_term, "0511", nullptr, false, 0, "05-11"},
    {"balloon term of 61 years", c::balloon_term, "6100", "The Term must be <=  60 years.", true, 1, "61-00"},
    {"interest-only term of 12 months", c::io_term, "0112", "The number of months must be < 12", true, 1, "01-12"},
    {"offered the month after", c::first_offered, "0724",
     "The Origination Date must be on or before the Financial Statement Date.", true, 1, "07-24"},
    {"offered in May 2069", c::first_offered, "0569",
     "The Origination Date must be on or before the Financial Statement Date.", true, 1, "05-69"},
    {"offered in the statement month", c::first_offered, "0624", nullptr, false, 0, "06-24"},
    {"offered in May 1970", c::first_offered, "0570", nullptr, false, 0, "05-70"},
    {"offered in month 13", c::first_offered, "1323", "The number of months must be between 1 and 12", true, 1,
     "13-23"},
    {"factor above 2", c::rsf, "2.5", nullptr, true, 1, ""},
    {"factor below 0", c::rsf, "-0.1", nullptr, true, 1, ""},
    {"factor of 2", c::rsf, "2", nullptr, false, 0, "2.00"},
    {"factor emptied", c::rsf, "", nullptr, false, 0, ""},
    {"loan type of blanks", c::loan_type, "   ", nullptr, true, 0, nullptr},
    {"loan type", c::loan_type, "CRE", nullptr, false, 0, nullptr},
    {"prepayment emptied", c::prepayment, "", nullptr, false, 0, nullptr},
};

// TEST_P needs a fixture that is both a test and a parameter source, so the screen helpers are
// joined with GetParam here.
class Part1eEdit : public Part1eScreen, public ::testing::WithParamInterface<EditCase> {};

// On an "IntOnlyBalloon" row, so every term column takes a term.
TEST_P(Part1eEdit, TheColumnsRuleColoursBeepsAndTells) {
    const EditCase& k = GetParam();
    new_row_with_method(part1e_method::io_balloon);
    // Adding the row and picking the method must raise no box, so the count checked after the edit
    // belongs to the edit alone.
    ASSERT_TRUE(user.boxes().empty());
    // Adding the row has already marked the Part changed. Clearing the flag and disabling Save
    // lets the last two checks prove that the typed entry sets them by itself.
    screen->button(ButtonRole::Save).set_enabled(false);
    part_changed[Screen::Fixed_Rate_MBLs] = false;
    // The answer is queued first because the box comes up while user_enter is still running.
    if (k.message) user.answer_when(k.message, Answer::OK);
    // Only the difference is compared, so beeps made while the row was set up do not matter.
    const int before = beeps();
    g().user_enter(k.col, 1, k.typed);
    EXPECT_EQ(bg(k.col, 1), k.red ? grid::kRed : grid::kYellow);
    EXPECT_EQ(beeps() - before, k.beeps);
    ASSERT_EQ(user.boxes().size(), k.message ? 1u : 0u);
    if (k.message) { EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:"); }
    // A refused term stays in its cell as formatted, 6001 as "60-01", but a refused factor is
    // wiped to an empty text. A null text_after stands for columns that keep exactly what was
    // typed.
    EXPECT_EQ(g().text(k.col, 1), k.text_after ? std::string(k.text_after) : k.typed);
    // A refused entry is an edit all the same.
    EXPECT_TRUE(screen->changed());
    EXPECT_TRUE(screen->button(ButtonRole::Save).enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1eEdit, ::testing::ValuesIn(edit_cases), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "term 60 years" becomes
    // term_60_years. Two case names that differ only in punctuation would collide. The cast is
    // needed because isalnum is undefined for a negative char.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST_F(Part1eScreen, Method_ShapesTheFigureAndTermColumns) {
    new_row_with_method(part1e_method::per_100);
    // The figure has no default: it starts empty and red, like the other required cells.
    EXPECT_EQ(bg(c::per_100, 1), grid::kRed);
    EXPECT_EQ(g().text(c::per_100, 1), "");
    for (int col : {c::original_term, c::io_term, c::balloon_term}) EXPECT_EQ(shown(col, 1), kNa) << col;

    // Back to a term method: the figure goes, the original term comes back.
    g().user_pick(c::method, 1, part1e_method::amortizing - 1);
    EXPECT_EQ(shown(c::per_100, 1), kNa);
    // The grey spell under "$ per 100" leaves the original term at its default of 20 years, yellow
    // and not red.
    EXPECT_EQ(shown(c::original_term, 1), "20-00");
    EXPECT_EQ(bg(c::original_term, 1), grid::kYellow);

    // A typed original term survives; a term the method needs starts red.
    g().user_enter(c::original_term, 1, "1506");
    g().user_pick(c::method, 1, part1e_method::balloon - 1);
    EXPECT_EQ(shown(c::original_term, 1), "15-06");
    EXPECT_EQ(shown(c::io_term, 1), kNa);
    // A needed term starts at 00-00, a value the typed rule refuses as not above 0, so red marks
    // it as still to be filled in.
    EXPECT_EQ(shown(c::balloon_term, 1), "00-00");
    EXPECT_EQ(bg(c::balloon_term, 1), grid::kRed);
    // This balloon term of 5 years is typed to be lost: the next pick puts the balloon back to a
    // red 00-00, while the original term of 15-06 is carried through each of these picks.
    g().user_enter(c::balloon_term, 1, "0500");
    g().user_pick(c::method, 1, part1e_method::io_balloon - 1);
    for (int col : {c::io_term, c::balloon_term}) {
        EXPECT_EQ(shown(col, 1), "00-00") << col;
        EXPECT_EQ(bg(col, 1), grid::kRed) << col;
    }
    g().user_pick(c::method, 1, part1e_method::line_of_credit - 1);
    for (int col : {c::per_100, c::io_term, c::balloon_term}) EXPECT_EQ(shown(col, 1), kNa) << col;
    EXPECT_EQ(shown(c::original_term, 1), "15-06");
    // The picks show missing terms by colour only; no reminder comes up at any step, even with
    // 00-00 in the row.
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(Part1eScreen, Load_TheStoredMethodDecidesWhichTermsShow) {
    // Each row differs from a default Loan only in the fields set below. In the term arrays
    // element 0 is years and element 1 months, so a balloon of 7 and 6 shows as "07-06".
    std::vector<Loan> rows(5);
    rows[0].method = 5;
    rows[0].original[0] = 10, rows[0].io[0] = 2, rows[0].balloon[0] = 7, rows[0].balloon[1] = 6;
    rows[1].method = 6;
    rows[1].per_100 = 1.25;
    rows[1].original[0] = 9;  // not shown for "$ per 100"
    // An out-of-range method still loads, and with no figure stored the per-100 cell shows "0.00"
    // instead of turning red.
    rows[2].method = 9;       // past the list: the last method
    rows[3].method = 0;       // none chosen: the original term only
    rows[3].line = 0;
    rows[4].line = 25;
    // The comma checks that a loan type holding one comes back whole and does not spill into the
    // next field.
    rows[4].type = "LINE, OF CREDIT";
    rows[4].offered[0] = 12, rows[4].offered[1] = 99;
    FixedRateMbls& s = open(rows);
    ASSERT_TRUE(s.is_open());
    EXPECT_TRUE(user.boxes().empty());
    struct Row {
        const char* method;
        const char* cols[4];  // 5 .. 8
    } want[] = {
        {"IntOnlyBalloon", {kNa, "10-00", "02-00", "07-06"}},
        {"$ per 100", {"1.25", kNa, kNa, kNa}},
        {"$ per 100", {"0.00", kNa, kNa, kNa}},
        {"", {kNa, "20-00", kNa, kNa}},
        {"Amortizing Term", {kNa, "20-00", kNa, kNa}},
    };
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g().text(c::method, r), want[r - 1].method);
        for (int col = c::per_100; col <= c::balloon_term; ++col)
            EXPECT_EQ(shown(col, r), want[r - 1].cols[col - c::per_100]) << "column " << col;
        // Both key columns are filled on loading: no sort key yet, and the position counting from
        // 1 in file order.
        EXPECT_EQ(g().number(c::sort_key, r), 0);
        EXPECT_EQ(g().number(c::position, r), r);
        // Loaded rows are never red: nothing is judged on loading.
        EXPECT_TRUE(cols_of(grid::kRed, r).empty());
    }
    // A line shows as its number, two blanks, an asterisk and the title padded to 24 characters. A
    // stored line of 0 gives an empty cell.
    EXPECT_EQ(g().text(c::line, 1), "22  *" + part1e_rig::pad("Line title 22", 24));
    EXPECT_EQ(g().text(c::line, 4), "");
    EXPECT_EQ(g().text(c::line, 5), "25  *" + part1e_rig::pad("Line title 25", 24));
    EXPECT_EQ(g().text(c::loan_type, 5), part1e_rig::pad("LINE, OF CREDIT", 24));
    EXPECT_EQ(g().text(c::first_offered, 5), "12-99");
    EXPECT_EQ(g().text(c::rsf, 1), "0.50");
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(ButtonRole::Save).enabled());

    // The chart of accounts renamed line 22: the next opening shows it.
    std::string titles = part1e_rig::finance_titles();
    // The new title is padded to the 13 characters it replaces, so everything after it in the file
    // keeps its place.
    titles.replace(titles.find("Line title 22"), 13, "Business RE  ");
    scenario_file("financex.ttl", titles);
    // No answer is queued, since loading left the screen unchanged and closing has nothing to ask.
    ASSERT_TRUE(s.close());
    open(rows);
    EXPECT_EQ(g().text(c::line, 1), "22  *" + part1e_rig::pad("Business RE", 24));
}

TEST_F(Part1eScreen, AddRow_At1000Rows_RemindsAndAddsNothing) {
    FixedRateMbls& s = open(std::vector<Loan>(1000));
    ASSERT_EQ(s.row_count(), 1000);
    user.answer_when("Number of loans must be <= 1000.", Answer::OK);
    s.add_row();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    EXPECT_EQ(s.row_count(), 1000);
    // The grid must not have grown either: the limit is checked before a row is made, and the
    // screen stays unchanged with Save disabled.
    EXPECT_EQ(g().max_rows(), 1000);
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(ButtonRole::Save).enabled());
}

TEST_F(Part1eScreen, Close_AsksWithThePartsTitleInBothEditionsAndCancelStopsTheCloseAll) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        bank_edition = bank;
        // The first pass leaves this flag true, so without the reset the second pass would prove
        // nothing about Cancel.
        close_cancelled = false;
        FixedRateMbls& s = open({Loan{}});
        g().user_enter(c::loan_type, 1, "Renamed");
        user.answer(Answer::Cancel);
        EXPECT_FALSE(s.close());
        ASSERT_FALSE(user.boxes().empty());
        // The last box is this pass's question, whatever the list held before. All checks on the
        // reference come before the second close, which can add another box to that list.
        const auto& asked = user.boxes().back();
        // The wording is the same in both passes, so a bank also reads MEMBER BUSINESS LOANS here
        // although its form caption differs.
        EXPECT_EQ(asked.box.text,
                  "Do you wish to save the changes in\nPART 1E - FIXED-RATE MEMBER BUSINESS LOANS\n"
                  "before closing the screen?");
        EXPECT_EQ(asked.box.buttons, dialogs::Buttons::YesNoCancel);
        EXPECT_EQ(asked.box.icon, dialogs::Icon::Question);
        EXPECT_TRUE(close_cancelled);
        EXPECT_TRUE(s.is_open());
        user.answer(Answer::No);
        EXPECT_TRUE(s.close());
    }
}

TEST_F(Part1eScreen, Layout_TheWindowStandsFiftyTwipsLeftOfCentre) {
    // Sizes are in twips, 15 to a pixel, so this screen is 28800 by 16200.
    forms::screen().set_size(1920 * 15, 1080 * 15);
    FixedRateMbls& s = open({Loan{}});
    // 15 columns of 22+24+9+15+6+9+9+9+7+6+9+7 units (the risk weight and
    // the keys are hidden), one header of 40 and one row of 11.
    const int width = static_cast<int>(rt::clng(132 * 122.2)) + 1000;
    // One header of 40 and a row of 11 make 51 units: 1162.8 rounds to 1163, and 2700 more gives
    // 3863. The width is likewise 16130 plus 1000, or 17130.
    const int height = static_cast<int>(rt::clng(51 * 22.8)) + 2700;
    EXPECT_EQ(s.form().width(), width);
    EXPECT_EQ(s.form().height(), height);
    // Centring gives (28800 - 17130) / 2 = 5835, and the 50 twips to the left make it 5785.
    EXPECT_EQ(s.form().left(), static_cast<int>(rt::clng((1920 * 15 - width) / 2.0)) - 50);
    // Centring would put the top above 5400, so the cap of 1000 decides here.
    EXPECT_EQ(s.form().top(), std::min(static_cast<int>(rt::clng((1080 * 15 - 1500 - height) / 2.0)), 1000));
    EXPECT_EQ(s.button(ButtonRole::AddRow).top(), height - 1700);
    EXPECT_EQ(s.note_label().top(), height - 1700 + 600);
    EXPECT_EQ(s.note_label().left(), g().left());
    EXPECT_EQ(s.button(ButtonRole::Find).caption(), "&Find Loan Type");
}

}  // namespace
}  // namespace tessaly::alm
