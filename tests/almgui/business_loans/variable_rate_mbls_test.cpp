// The Part 1F screen: what Add Row starts with, what the method and the
// repricing basis make of the other cells, the repricing interval's rule,
// and what a stored basis and interval load as.
#include "almgui/business_loans/variable_rate_mbls.h"

#include <gtest/gtest.h>

#include "tests/almgui/business_loans/part1f_rig.h"

namespace tessaly::alm {
// A namespace of its own, not an anonymous one: the file shares a compiled
// unit with other tests of its folder, whose helpers have the same names.
namespace variable_rate_mbls_cases {

using dialogs::Answer;
using part1f_rig::Loan;
namespace p1f = part1f_col;

// The cases drive the screen as a user would, through picks and typed text, and read the result
// back from cell text, cell type and background: red for a cell still to be entered or refused,
// yellow for one accepted, dark grey shown as "n/a".
class Part1fScreen : public part1f_rig::Part1fRig {
protected:
    std::vector<int> red_cols(int row) {
        std::vector<int> out;
        for (int col = 1; col <= p1f::risk_weight; ++col)
            if (bg(col, row) == grid::kRed) out.push_back(col);
        return out;
    }
    // Opens the screen on no loans, so the row added is row 1, which the cases then address.
    void new_row() {
        open({});
        vr_screen->add_row();
    }
    // The minus 1 turns the list's position, counted from 1, into the item number counted from 0
    // that user_pick takes.
    int item_of(const TextList& list, const char* text) { return list_index(text, list) - 1; }
};

TEST_F(Part1fScreen, AddRow_SevenRedCellsAndTheRiskWeightInTheBankEdition) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        // Set ahead of new_row, since the opening and the added row already depend on the edition.
        bank_edition = bank;
        new_row();
        std::vector<int> red = {1, 2, 3, 4, 10, 12, 13};
        if (bank) red.push_back(19);
        EXPECT_EQ(red_cols(1), red);
        EXPECT_EQ(g().text(p1f::original_term, 1), "20-00");
        EXPECT_EQ(g().value(p1f::rsf, 1), "1");
        EXPECT_EQ(g().value(p1f::annual_cap, 1), "2");
        EXPECT_EQ(g().value(p1f::lifetime_rate, 1), "18");
        EXPECT_EQ(g().value(p1f::floor, 1), "0");
        // These cells stay out of use until a method or a repricing basis is picked that needs
        // them.
        for (int col : {p1f::per_100, p1f::fixed_term, p1f::io_term, p1f::balloon_term, p1f::interval})
            EXPECT_EQ(shown(col, 1), "n/a") << col;
        EXPECT_EQ(vr_screen->section_label().caption(),
                  bank ? "F. VARIABLE-RATE COMMERCIAL LOANS" : "F. VARIABLE-RATE MEMBER BUSINESS LOAN PORTFOLIOS");
        // The answer has to be waiting before close asks; the close must succeed so that the next
        // pass opens afresh in the other edition.
        user.answer(Answer::No);
        ASSERT_TRUE(vr_screen->close());
    }
}

TEST_F(Part1fScreen, Basis_ReshapesTheIntervalWhichMustBeEnteredAgain) {
    new_row();
    const TextList& bases = business_loan_tables().part1f_repricing_basis_list;
    g().user_pick(p1f::basis, 1, item_of(bases, "Anniv."));
    EXPECT_EQ(g().cell_type(p1f::interval, 1), grid::CellType::Picture);
    EXPECT_EQ(g().text(p1f::interval, 1), "  -  ");
    EXPECT_EQ(bg(p1f::interval, 1), grid::kRed);

    // Typed digits are two for years and two for months. 3001 is 361 months and refused, while
    // 3000 is exactly 360 and passes. 0112 fails on its month part alone, although 24 months in
    // total is within the limit; 0106 passes as 18 months.
    struct Typed {
        const char* typed;
        const char* message;  // nullptr: passes
    } typed[] = {
        {"3001", "The Repricing Term must be <= 30 years."},
        {"3000", nullptr},
        {"0000", "The repricing term must be > 0."},
        {"0112", "The number of months must be < 12"},
        {"0106", nullptr},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.typed);
        if (t.message) user.answer_when(t.message, Answer::OK);
        // The log of boxes grows over the passes, so each pass compares with the count before its
        // own entry.
        const size_t boxes = user.boxes().size();
        g().user_enter(p1f::interval, 1, t.typed);
        EXPECT_EQ(user.boxes().size(), boxes + (t.message ? 1 : 0));
        EXPECT_EQ(bg(p1f::interval, 1), t.message ? grid::kRed : grid::kYellow);
    }

    // The 01-06 accepted last is dropped here, as the cell changes from typed text to a list.
    g().user_pick(p1f::basis, 1, item_of(bases, "Cal.-Jun"));
    EXPECT_EQ(g().cell_type(p1f::interval, 1), grid::CellType::Combo);
    EXPECT_EQ(g().text(p1f::interval, 1), "");
    EXPECT_EQ(bg(p1f::interval, 1), grid::kRed);
    g().user_pick(p1f::interval, 1, 2);
    EXPECT_EQ(g().text(p1f::interval, 1), "   00-06");
    EXPECT_EQ(bg(p1f::interval, 1), grid::kYellow);
    // Going from one calendar month to another keeps the list but still empties the choice. The
    // interval is picked and checked yellow first, so the red at the end can only come from the
    // change of basis.
    g().user_pick(p1f::basis, 1, item_of(bases, "Cal.-Mar"));
    g().user_pick(p1f::interval, 1, 0);
    ASSERT_EQ(bg(p1f::interval, 1), grid::kYellow);
    g().user_pick(p1f::basis, 1, item_of(bases, "Cal.-Jun"));
    EXPECT_EQ(g().text(p1f::interval, 1), "");
    EXPECT_EQ(bg(p1f::interval, 1), grid::kRed);
}

// Picks run from a method using all three extra terms, to one using none, to one without an
// original term, and back.
TEST_F(Part1fScreen, Method_ResetsTheTermsItUsesAndKeepsTheOriginal) {
    new_row();
    const TextList& methods = business_loan_tables().part1f_method_list;
    g().user_enter(p1f::original_term, 1, "1506");
    g().user_pick(p1f::method, 1, item_of(methods, "Hyb Int Only Balloon"));
    for (int col : {p1f::fixed_term, p1f::io_term, p1f::balloon_term}) {
        EXPECT_EQ(shown(col, 1), "00-00") << col;
        EXPECT_EQ(bg(col, 1), grid::kRed) << col;
    }
    g().user_pick(p1f::method, 1, item_of(methods, "Amortizing Term"));
    for (int col : {p1f::fixed_term, p1f::io_term, p1f::balloon_term}) EXPECT_EQ(shown(col, 1), "n/a") << col;
    EXPECT_EQ(shown(p1f::original_term, 1), "15-06");

    g().user_pick(p1f::method, 1, item_of(methods, "$ per 100"));
    EXPECT_EQ(shown(p1f::original_term, 1), "n/a");
    EXPECT_EQ(bg(p1f::per_100, 1), grid::kRed);
    g().user_pick(p1f::method, 1, item_of(methods, "Hybrid"));
    // The 15-06 typed earlier outlived the change to an amortizing method, but not "$ per 100",
    // which greys the original term; the next method starts it again at the 20-00 of a new row.
    EXPECT_EQ(shown(p1f::original_term, 1), "20-00");
    EXPECT_EQ(shown(p1f::per_100, 1), "n/a");
    EXPECT_EQ(shown(p1f::fixed_term, 1), "00-00");
    EXPECT_EQ(shown(p1f::io_term, 1), "n/a");
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(Part1fScreen, Load_TheStoredBasisAndIntervalShowAsTheirItems) {
    std::vector<Loan> rows(4);
    // Twelve months stored as 0 and 12 show as 01-00. The 0 and 2 of the next row show as 01-00
    // too, while 0 and 3 keep their own item.
    rows[0].basis = 2, rows[0].basis_month = 12, rows[0].interval[0] = 0, rows[0].interval[1] = 12;
    rows[1].basis = 2, rows[1].basis_month = 3, rows[1].interval[0] = 0, rows[1].interval[1] = 2;
    rows[2].basis = 2, rows[2].basis_month = 1, rows[2].interval[0] = 0, rows[2].interval[1] = 3;
    rows[3].interval[0] = 1, rows[3].interval[1] = 6;  // anniversary
    rows[3].line = 44;
    open(rows);
    EXPECT_TRUE(user.boxes().empty());
    const char* basis[] = {"Cal.-Dec", "Cal.-Mar", "Cal.-Jan", "Anniv."};
    // The list items of the calendar bases begin with three blanks; the typed interval of the
    // anniversary row has none.
    const char* interval[] = {"   01-00", "   01-00", "   00-03", "01-06"};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g().text(p1f::basis, r), basis[r - 1]);
        EXPECT_EQ(g().text(p1f::interval, r), interval[r - 1]);
        EXPECT_EQ(g().number(p1f::position, r), r);
    }
    EXPECT_EQ(g().text(p1f::line, 4), "44  *" + part1e_rig::pad("Line title 44", 24));
    EXPECT_EQ(g().text(p1f::line, 1), "38  *" + part1e_rig::pad("Line title 38", 24));
}

}  // namespace variable_rate_mbls_cases
}  // namespace tessaly::alm
