// The Part 1H screen: what Add Row starts with, what a method change makes
// of the $-per-100 and term cells, the rules of a typed term and repricing
// interval, and the matured marks of the loader.
#include "almgui/business_loans/ind_variable_rate_mbls.h"

#include <gtest/gtest.h>

#include "tests/almgui/business_loans/part1h_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using part1h_rig::Loan;
namespace c = part1h_col;

const char* const matured_text =
    "At least one MBL's original term or balloon term has matured.\n"
    "This information and the Loan Origination Date(s) must be updated if the loan was refinanced.\n"
    "Red cells appear in the MBLs that have matured.";

class Part1hScreen : public part1h_rig::Part1hRig {
protected:
    // Leaves exactly one row, row 1, on a freshly opened screen with no loans. The callers address
    // that row by number, so they must not load loans of their own first.
    void new_row() {
        open({});
        ih_screen->add_row();
    }
    // The place of the name in part1h_method_list, less one, is the item number that user_pick
    // takes. Looking it up by name keeps the tests independent of the list's order.
    int item_of(const char* method) { return list_index(method, part1h_method_list) - 1; }
};

TEST_F(Part1hScreen, AddRow_RedRequiredCellsTheDefaultsAndTheRiskWeightInTheBankEdition) {
    // The edition is set before new_row() opens the screen, so captions, column widths and
    // required cells are all those of the edition under test.
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        bank_edition = bank;
        new_row();
        // The vectors are compared element by element, so this list must stand in the order in
        // which red_cols reports the columns; the bank's risk weight therefore goes on the end.
        std::vector<int> red = {c::loan_id, c::line, c::balance, c::method, c::originated, c::loan_rate,
                                c::first_repricing, c::interval};
        if (bank) red.push_back(c::risk_weight);
        EXPECT_EQ(red_cols(1), red);
        EXPECT_EQ(g().text(c::original_term, 1), "20-00");
        EXPECT_EQ(bg(c::original_term, 1), grid::kYellow);
        EXPECT_EQ(g().value(c::rsf, 1), "1");
        EXPECT_EQ(g().value(c::annual_cap, 1), "2");
        EXPECT_EQ(g().value(c::lifetime_rate, 1), "18");
        EXPECT_EQ(g().value(c::floor, 1), "0");
        EXPECT_EQ(g().value(c::prepayment, 1), "0");
        for (int col : {c::per_100, c::fixed_term, c::io_term, c::balloon_term})
            EXPECT_EQ(shown(col, 1), "n/a") << col;
        // The risk weight column exists in both editions. The credit-union screen hides it by
        // width 0, which keeps the column numbers the same for both.
        EXPECT_EQ(g().col_width(c::risk_weight), bank ? 8 : 0);
        EXPECT_EQ(ih_screen->section_label().caption(), bank ? "H. VARIABLE-RATE INDIVIDUAL COMMERCIAL LOANS"
                                                             : "H. VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS");
        EXPECT_EQ(ih_screen->form().caption(), bank ? "COMMERCIAL LOANS" : "PART 1:  MEMBER BUSINESS LOANS");
        EXPECT_FALSE(ih_screen->button(ButtonRole::Update).enabled());
        // The added row is an unsaved change, so closing asks about it and the answer has to be
        // queued first. The assertion keeps the second pass from opening a screen that is still
        // open.
        user.answer(Answer::No);
        ASSERT_TRUE(ih_screen->close());
    }
}

// Each method's $-per-100 and term cells, after a row already held every
// other method's terms: a method change always makes them afresh.
TEST_F(Part1hScreen, Method_MakesTheCellsItUsesAfreshAndKeepsTheOriginalTerm) {
    // The expected cells after the method is picked: "n/a" where the method has no use for the
    // term, "00-00" where it needs one that is still to be entered. Balloon, for example, uses the
    // balloon term and neither of the other two.
    struct Case {
        const char* method;
        const char* per_100;
        const char *fixed, *io, *balloon;
    } cases[] = {
        {"Amortizing Term", "n/a", "n/a", "n/a", "n/a"},
        {"Balloon", "n/a", "n/a", "n/a", "00-00"},
        {"Line of Credit", "n/a", "n/a", "n/a", "n/a"},
        {"Interest Only", "n/a", "n/a", "00-00", "n/a"},
        {"Hybrid", "n/a", "00-00", "n/a", "n/a"},
        {"Hybrid Int. Only", "n/a", "00-00", "00-00", "n/a"},
        {"Hyb Int Only Balloon", "n/a", "00-00", "00-00", "00-00"},
    };
    new_row();
    // 15-06 differs from the 20-00 of a new row, so a term that was kept can be told from one that
    // was set to the default again.
    g().user_enter(c::original_term, 1, "1506");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        // The row comes from the method that uses all three terms, so each of them can hold an old
        // figure. That method itself needs another predecessor, as picking it twice would be no
        // change; it comes from "Hybrid Int. Only", which fills two of the three.
        const std::string before = k.method == std::string("Hyb Int Only Balloon") ? "Hybrid Int. Only"
                                                                                    : "Hyb Int Only Balloon";
        g().user_pick(c::method, 1, item_of(before.c_str()));
        // Puts 03-01 into each term cell in use. A figure carried over by the next pick would then
        // show as 03-01 instead of 00-00.
        for (int col : {c::fixed_term, c::io_term, c::balloon_term})
            if (bg(col, 1) != grid::kDarkGrey) g().user_enter(col, 1, "0301");
        g().user_pick(c::method, 1, item_of(k.method));
        EXPECT_EQ(shown(c::per_100, 1), k.per_100);
        EXPECT_EQ(shown(c::original_term, 1), "15-06");
        EXPECT_EQ(shown(c::fixed_term, 1), k.fixed);
        EXPECT_EQ(shown(c::io_term, 1), k.io);
        EXPECT_EQ(shown(c::balloon_term, 1), k.balloon);
        // A term made afresh is zero, which is no usable term, so its cell must be red until the
        // user enters one.
        for (int col : {c::fixed_term, c::io_term, c::balloon_term})
            if (shown(col, 1) == "00-00") {
                EXPECT_EQ(bg(col, 1), grid::kRed) << col;
            }
    }
    // "$ per 100" empties its figure to be entered; a term method afterwards
    // brings the original term back as 20-00.
    g().user_pick(c::method, 1, item_of("$ per 100"));
    EXPECT_EQ(shown(c::original_term, 1), "n/a");
    EXPECT_EQ(g().text(c::per_100, 1), "");
    EXPECT_EQ(bg(c::per_100, 1), grid::kRed);
    g().user_pick(c::method, 1, item_of("Balloon"));
    EXPECT_EQ(shown(c::original_term, 1), "20-00");
    EXPECT_EQ(bg(c::original_term, 1), grid::kYellow);
    EXPECT_EQ(shown(c::per_100, 1), "n/a");
    // The picks and the 03-01 entries pass in silence: required cells are pointed out by colour
    // alone, and a message appears only when a typed value is refused.
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(Part1hScreen, TypedTermsAndInterval_RefusedWithTheirMessagesInRedCells) {
    // The digits are typed without the hyphen: "6001" is 60 years 1 month, one month over a limit
    // that 60-00 still meets, and "0512" is 5 years 12 months. Dates are month then year: against
    // a June 2024 statement 06-24 passes and 07-24 does not, while "0569" means May 2069 and
    // "0570" May 1970.
    struct Typed {
        int col;
        const char* typed;
        const char* message;  // nullptr: passes
    } typed[] = {
        {c::original_term, "6000", nullptr},
        {c::original_term, "6001", "The Term must be <=  60 years."},
        {c::original_term, "0000", "The Term must be > 0."},
        {c::original_term, "0512", "The number of months must be < 12"},
        {c::interval, "3000", nullptr},
        {c::interval, "3001", "The Repricing Term must be <= 30 years."},
        {c::interval, "0000", "The repricing term must be > 0."},
        {c::interval, "0112", "The number of months must be < 12"},
        {c::interval, "0006", nullptr},
        {c::originated, "0624", nullptr},
        {c::originated, "0724", "The Origination Date must be on or before the Financial Statement Date."},
        {c::originated, "1323", "The number of months must be between 1 and 12"},
        {c::originated, "0569", "The Origination Date must be on or before the Financial Statement Date."},
        {c::originated, "0570", nullptr},
    };
    new_row();
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.typed);
        if (t.message) user.answer_when(t.message, Answer::OK);
        // Boxes and beeps add up over the whole table, so each entry is judged by the difference
        // it makes. The entries share one row, so a good value must also clear the red left by a
        // refused one.
        const size_t boxes = user.boxes().size();
        const int beeps_before = beeps();
        g().user_enter(t.col, 1, t.typed);
        EXPECT_EQ(user.boxes().size(), boxes + (t.message ? 1 : 0));
        EXPECT_EQ(beeps() - beeps_before, t.message ? 1 : 0);
        // An accepted cell is yellow, not white, because row 1 is the current row and carries the
        // highlight.
        EXPECT_EQ(bg(t.col, 1), t.message ? grid::kRed : grid::kYellow);
    }
    // The identifier is only coloured: blanks are red without a word.
    const size_t boxes = user.boxes().size();
    g().user_enter(c::loan_id, 1, "   ");
    EXPECT_EQ(bg(c::loan_id, 1), grid::kRed);
    g().user_enter(c::loan_id, 1, "LOAN-1");
    EXPECT_EQ(bg(c::loan_id, 1), grid::kYellow);
    EXPECT_EQ(user.boxes().size(), boxes);
    EXPECT_TRUE(ih_screen->changed());
}

// The statement date is 06-15-24.
TEST_F(Part1hScreen, Load_MaturedLoansRedWithOneReminder) {
    std::vector<Loan> rows(5);
    rows[0].originated[0] = 6, rows[0].originated[1] = 14, rows[0].original[0] = 10;  // 120 of 120 months
    // Element 0 is grid row 1. A loan matures once the months since origination reach its term:
    // 06-14 to 06-24 is 120 months against 10-00, while this loan, one month younger, has run 119
    // and stays clear.
    rows[1].originated[0] = 7, rows[1].originated[1] = 14, rows[1].original[0] = 10;  // 119 months
    // January 2019 to June 2024 is 65 months, past a balloon term of 60. Only the term that has
    // run out turns red, together with the origination date.
    rows[2].method = 2, rows[2].originated[0] = 1, rows[2].originated[1] = 19;        // balloon after 65
    rows[2].balloon[0] = 5;
    // Originated in 1990 with a one-year term, this loan would be long matured under a term
    // method. It shows that method 8 keeps the check from applying.
    rows[3].method = 8, rows[3].per_100 = 1.5, rows[3].originated[1] = 90, rows[3].original[0] = 1;
    rows[4].line = 36, rows[4].method = 7, rows[4].fixed[0] = 3, rows[4].io[0] = 2, rows[4].balloon[0] = 10;
    user.answer_when(matured_text, Answer::OK);
    open(rows);
    // Rows 1 and 3 have both matured, yet the reminder comes once for the whole file, not once a
    // loan.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(red_cols(1), (std::vector<int>{c::originated, c::original_term}));
    EXPECT_TRUE(red_cols(2).empty());
    EXPECT_EQ(red_cols(3), (std::vector<int>{c::originated, c::balloon_term}));
    // "$ per 100" never matures; its terms do not apply.
    EXPECT_TRUE(red_cols(4).empty());
    EXPECT_EQ(g().value(c::per_100, 4), "1.5");
    EXPECT_EQ(shown(c::original_term, 4), "n/a");
    // Line 36 is a loan without a line: an empty combo, not red.
    EXPECT_EQ(g().text(c::line, 5), "");
    EXPECT_EQ(shown(c::fixed_term, 5), "03-00");
    EXPECT_EQ(shown(c::io_term, 5), "02-00");
    EXPECT_EQ(g().text(c::line, 1), "38  *" + part1e_rig::pad("Line title 38", 24));
    EXPECT_EQ(g().text(c::loan_id, 1), part1e_rig::pad("LOAN-1", 24));
    EXPECT_EQ(g().text(c::first_repricing, 1), "03-21");
    EXPECT_EQ(g().text(c::interval, 1), "01-00");
    // The loader's red cells and reminder are no edit: a screen that was only opened has nothing
    // to save.
    EXPECT_FALSE(ih_screen->changed());
}

// The records are read into the rows as the file is read: one that does not
// read, after rows already filled, stops the opening with the file and line
// named, and the next opening shows that next file alone.
TEST_F(Part1hScreen, Load_ARecordThatDoesNotReadStopsTheOpeningAfterRowsAlreadyFilled) {
    std::vector<Loan> rows(4);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].id = "LOAN-" + std::to_string(i + 1);
    std::string file = part1h_rig::ivrmbls(rows);
    // Searching from the last loan's identifier leaves the equal balances of the first three loans
    // readable, so rows are filled before the reading fails. The replacement has the same length,
    // so nothing else in the record shifts.
    const size_t last = file.rfind(part1e_rig::pad("LOAN-4", 24));
    ASSERT_NE(last, std::string::npos);
    file.replace(file.find(" 1000 ", last), 6, " 10x0 ");  // a letter in the fourth loan's balance
    scenario_file("ivrmbls.dat", file);
    user.answer_when("ivrmbls.dat cannot be loaded", Answer::OK);
    IndVariableRateMbls& s = open_existing();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("line 6"), std::string::npos) << user.boxes()[0].box.text;
    EXPECT_FALSE(s.is_open());
    EXPECT_FALSE(s.form().loaded());
    EXPECT_FALSE(part_open[Screen::Ind_Variable_Rate_MBLs]);

    std::vector<Loan> two(2);
    two[1].id = "SECOND";
    two[1].balance = 250;
    scenario_file("ivrmbls.dat", part1h_rig::ivrmbls(two));
    ih_screen->open();  // the same screen object, on the file as it is now
    ASSERT_TRUE(ih_screen->is_open());
    // Three rows had been filled before the failure. Both the grid and the shared row count must
    // now say 2, with nothing left over from them.
    EXPECT_EQ(g().max_rows(), 2);
    EXPECT_EQ(part1h_row_count, 2);
    EXPECT_EQ(g().text(c::loan_id, 2), part1e_rig::pad("SECOND", 24));
    EXPECT_EQ(g().value(c::balance, 2), "250");
}

}  // namespace
}  // namespace tessaly::alm
