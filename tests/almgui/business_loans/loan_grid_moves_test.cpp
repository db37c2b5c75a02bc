// The four business-loan grids' header sorts, column-width toggles and key
// walk: what each grid keys its dates by, where Enter stops per edition,
// which headers a toggle re-titles, and that only a sort is an edit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "almgui/business_loans/fixed_rate_mbls.h"
#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "almgui/business_loans/ind_variable_rate_mbls.h"
#include "almgui/business_loans/variable_rate_mbls.h"
#include "tests/almgui/business_loans/part1e_rig.h"
#include "tests/almgui/business_loans/part1g_rig.h"
#include "tests/almgui/business_loans/part1h_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;
namespace c = part1e_col;

// Joins header lines as a header cell holds them: {"ID", "No.*"} gives "ID\nNo.*". It reads
// parts[0] unconditionally, so the list must not be empty; callers with a possibly empty list have
// to check first.
std::string lines(const std::vector<std::string>& parts) {
    std::string out = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) out += "\n" + parts[i];
    return out;
}

// ---- What differs between the four grids ------------------------------------------

struct GridCase {
    const char* name;
    // A factory, so that each use gets a new module and no screen state passes from one test or
    // edition to the next.
    std::function<ScreenModule()> module;
    // The date column that sorts by year and month instead of by its text.
    int keyed_date_col;
    // The column from which Enter leaves the row in the credit-union edition, and the one after
    // it, where the bank edition makes one more stop.
    int last_col, bank_last_col;
    // Column 1's header when narrow; empty: it never changes.
    std::vector<std::string> narrow_header;
};

// GoogleTest prints a parameter through this operator, so a failing case shows the grid's name
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const GridCase& k) { return os << k.name; }

// The wide 1G header. It has four lines, as the narrow one has, so a toggle changes the wording
// without changing the number of lines.
const std::vector<std::string> loan_id_header = {" ", " ", "Loan", "ID Number*"};

// Runs each test once for each grid, through the common GridScreen interface. Whatever differs
// between the grids has to come from GridCase; a test that names a column of one grid would be
// wrong for the others.
class LoanGrid : public part1e_rig::Part1eRig, public ::testing::WithParamInterface<GridCase> {
protected:
    void SetUp() override {
        Part1eRig::SetUp();
        // After the base set-up the module list is emptied, so that the grid under test is the
        // only module installed.
        clear_screen_modules();
        install_screen_module(GetParam().module());
        // A status of 0 means that no imported loans are waiting. Any other start could bring up a
        // reminder box that these tests do not answer.
        scenario_file("Part1G_update_status.dat", "0\r\n");
        scenario_file("Part1H_update_status.dat", "0\r\n");
        // All four data files are written, whichever grid runs: two count lines of 0 and no loan
        // records, so the screen opens without rows.
        for (const char* f : {"frmbls.dat", "vrmbls.dat", "ifrmbls.dat", "ivrmbls.dat"}) scenario_file(f, "0\r\n0\r\n");
    }
    // A test may end, or fail, with unsaved rows, and closing then asks; No is queued for that. A
    // screen the test has already closed is skipped, so no answer is left over. The screen goes
    // before the base class takes down what it runs on.
    void TearDown() override {
        if (grid_screen && grid_screen->is_open()) {
            user.answer(Answer::No);
            grid_screen->close();
        }
        grid_screen.reset();
        Part1eRig::TearDown();
    }
    // Each call replaces the screen object, so a reference from an earlier call is dead afterwards
    // and that screen must be closed first. sheet() may be used only once this has run.
    GridScreen& open_empty() {
        grid_screen = GetParam().module().grid_screen();
        grid_screen->open();
        return *grid_screen;
    }
    grid::Sheet& sheet() { return grid_screen->grid(); }
    std::unique_ptr<GridScreen> grid_screen;
};

// Two new rows dated 01-00 and 12-99 in the keyed column: a month key puts
// 12-99 first, where the texts would put 01-00 first.
TEST_P(LoanGrid, HeaderClickOnTheKeyedDateSortsByYearThenMonth) {
    const GridCase& k = GetParam();
    GridScreen& s = open_empty();
    s.add_row();
    s.add_row();
    sheet().user_enter(k.keyed_date_col, 1, "0100");
    sheet().user_enter(k.keyed_date_col, 2, "1299");
    ASSERT_EQ(sheet().text(k.keyed_date_col, 1), "01-00");
    sheet().user_click(k.keyed_date_col, 0);
    EXPECT_EQ(sheet().text(k.keyed_date_col, 1), "12-99");
    EXPECT_EQ(sheet().text(k.keyed_date_col, 2), "01-00");
    // The right button sorts the other way round: January 2000 comes before December 1999 again.
    sheet().user_right_click(k.keyed_date_col, 0);
    EXPECT_EQ(sheet().text(k.keyed_date_col, 1), "01-00");
}

TEST_P(LoanGrid, EnterInTheLastEntryColumnByEdition) {
    const GridCase& k = GetParam();
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        bank_edition = bank;
        GridScreen& s = open_empty();
        s.add_row();
        s.add_row();
        // Two rows are needed so that Enter has a next row to go to. On Part 1E the credit-union
        // edition goes from column 12 of row 1 to column 1 of row 2, the bank edition to column 13
        // of row 1.
        sheet().user_click(k.last_col, 1);
        EXPECT_EQ(sheet().user_press_key(keys::Return), 0);
        EXPECT_EQ(sheet().active_col(), bank ? k.bank_last_col : 1);
        EXPECT_EQ(sheet().active_row(), bank ? 1 : 2);
        user.answer(Answer::No);
        ASSERT_TRUE(s.close());
    }
}

TEST_P(LoanGrid, RightClickTogglesColumnsOneAndTwo) {
    const GridCase& k = GetParam();
    GridScreen& s = open_empty();
    s.add_row();
    s.add_row();
    // The wide header is read from the sheet because its wording differs between the grids; the
    // second toggle must bring back exactly this text.
    const std::string wide = sheet().text(1, 0);
    sheet().user_right_click(1, 2);
    EXPECT_EQ(sheet().col_width(1), 7);
    // An empty list stands for a header that stays as it is, and lines() cannot take one, so the
    // wide text is expected instead.
    EXPECT_EQ(sheet().text(1, 0), k.narrow_header.empty() ? wide : lines(k.narrow_header));
    // The clicked cell becomes the active one and its row the current one.
    EXPECT_EQ(sheet().active_row(), 2);
    EXPECT_EQ(sheet().active_col(), 1);
    sheet().user_right_click(1, 2);
    EXPECT_EQ(sheet().col_width(1), 22);
    EXPECT_EQ(sheet().text(1, 0), wide);
    sheet().user_right_click(2, 1);
    EXPECT_EQ(sheet().col_width(2), 7);
    sheet().user_right_click(2, 1);
    EXPECT_EQ(sheet().col_width(2), 24);
}

// The lambda makes the grid's name the last part of the test name, as in
// FourGrids/LoanGrid.EnterInTheLastEntryColumnByEdition/Part1H. GoogleTest requires these names to
// be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    FourGrids, LoanGrid,
    ::testing::Values(GridCase{"Part1E", part1e_module, part1e_col::first_offered, 12, 13, {}},
                      GridCase{"Part1F", part1f_module, part1f_col::first_offered, 18, 19, {}},
                      GridCase{"Part1G", part1g_module, part1g_col::originated, 12, 13, {" ", "Loan", "ID", "No.*"}},
                      GridCase{"Part1H", part1h_module, part1h_col::originated, 18, 19,
                               {" ", " ", "Loan", "ID No.*"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Part 1E sorts ----------------------------------------------------------------

class Part1eSort : public part1e_rig::Part1eRig {
protected:
    // Reads the row order back through the loan types, which serve as row labels. The cells are
    // padded with blanks, so these are cut off; for an all-blank cell the search gives npos, npos
    // + 1 is 0, and the label is empty.
    std::vector<std::string> types() {
        std::vector<std::string> out;
        for (int r = 1; r <= g().max_rows(); ++r) {
            std::string t = g().text(c::loan_type, r);
            out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
        }
        return out;
    }
    using Order = std::vector<std::string>;
};

TEST_F(Part1eSort, EqualBalancesKeepTheirOrderBothWays) {
    std::vector<part1e_rig::Loan> rows(4);
    const char* names[] = {"A", "B", "C", "D"};
    const double balances[] = {100, 50, 100, 50};
    for (int i = 0; i < 4; ++i) rows[i].type = names[i], rows[i].balance = balances[i];
    FixedRateMbls& s = open(rows);
    g().user_click(c::balance, 0);
    // The 50s come first with B still before D, then the 100s with A before C.
    EXPECT_EQ(types(), (Order{"B", "D", "A", "C"}));
    g().user_right_click(c::balance, 0);
    // A descending sort is not the ascending one reversed, which would give C, A, D, B. Rows of
    // equal balance keep the order they had before the click.
    EXPECT_EQ(types(), (Order{"A", "C", "B", "D"}));
    EXPECT_TRUE(s.changed());
}

// Two-digit years 70-99 are 1970-1999 and 00-69 2000-2069; a blank date is
// month 0 of 2000.
TEST_F(Part1eSort, DateFirstOfferedSortsByTheWidenedYear) {
    struct Row {
        const char* type;
        int month, year;
    };
    const Row dates[] = {{"DEC-69", 12, 69}, {"JAN-00", 1, 0}, {"BLANK", 0, 0}, {"DEC-99", 12, 99}, {"JAN-70", 1, 70}};
    std::vector<part1e_rig::Loan> rows;
    for (const Row& d : dates) {
        rows.emplace_back();
        rows.back().type = d.type, rows.back().offered[0] = d.month, rows.back().offered[1] = d.year;
    }
    open(rows);
    g().user_click(c::first_offered, 0);
    // The years widen to 1970, 1999, 2000, 2000 and 2069. The blank date, month 0 of 2000, falls
    // between December 1999 and January 2000.
    EXPECT_EQ(types(), (Order{"JAN-70", "DEC-99", "BLANK", "JAN-00", "DEC-69"}));
}

// Every cell goes with its row (the hidden risk weight of the credit-union
// edition, the grey and red cells); then row 1 is current with the cursor in
// column 1, and the sort is an edit even when no row moved.
TEST_F(Part1eSort, WholeRowsMoveAndRowOneIsCurrentAfterwards) {
    std::vector<part1e_rig::Loan> rows(3);
    // The types run backwards, so the sort swaps rows 1 and 3. Method, terms and risk weight
    // differ from row to row, so a cell left behind would show.
    rows[0].type = "Z-PER100", rows[0].method = 6, rows[0].per_100 = 2, rows[0].risk_weight = 20;
    rows[1].type = "M-LINE", rows[1].line = 99, rows[1].risk_weight = 50;
    rows[2].type = "A-BALLOON", rows[2].method = 2, rows[2].balloon[0] = 5, rows[2].risk_weight = 100;
    FixedRateMbls& s = open(rows);
    // Makes row 2 current, so that finding row 1 current afterwards is the work of the sort.
    g().user_click(c::balance, 2);
    // One string for a whole row: text, value and colour of each cell. Yellow is counted as white
    // because the highlight belongs to the current position and does not travel with the row's
    // data.
    auto row_of = [&](int r) {
        std::string out;
        for (int col = 1; col <= c::risk_weight; ++col)
            out += g().text(col, r) + "|" + g().value(col, r) + "|" +
                   std::to_string(bg(col, r) == grid::kYellow ? grid::kWhite : bg(col, r)) + ";";
        return out;
    };
    const std::vector<std::string> before = {row_of(1), row_of(2), row_of(3)};
    g().user_click(c::loan_type, 0);
    ASSERT_EQ(types(), (Order{"A-BALLOON", "M-LINE", "Z-PER100"}));
    EXPECT_EQ(row_of(1), before[2]);
    EXPECT_EQ(row_of(2), before[1]);
    EXPECT_EQ(row_of(3), before[0]);
    EXPECT_EQ(g().value(c::risk_weight, 1), "100");
    EXPECT_EQ(bg(c::io_term, 3), grid::kDarkGrey);
    EXPECT_EQ(g().active_row(), 1);
    EXPECT_EQ(g().active_col(), 1);
    EXPECT_EQ(bg(c::balance, 1), grid::kYellow);
    EXPECT_EQ(bg(c::balance, 2), grid::kWhite);

    // Sorted already: nothing moves, and Save is enabled all the same.
    s.save();
    // Save has to clear the mark of the first sort; otherwise the check after the second one would
    // pass whatever that sort did.
    ASSERT_FALSE(s.changed());
    g().user_click(c::loan_type, 0);
    EXPECT_EQ(types(), (Order{"A-BALLOON", "M-LINE", "Z-PER100"}));
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
}

// The first repricing date of 1H has no key: it sorts by its text, month first.
class Part1hSort : public part1h_rig::Part1hRig {};

// By date February 2019 comes before January 2025, and the rows are loaded that way. By text
// "01-25" is less than "02-19", so the click has to swap them.
TEST_F(Part1hSort, FirstRepricingDateSortsByItsText) {
    std::vector<part1h_rig::Loan> rows(2);
    rows[0].id = "FEB-19", rows[0].repricing[0] = 2, rows[0].repricing[1] = 19;
    rows[1].id = "JAN-25", rows[1].repricing[0] = 1, rows[1].repricing[1] = 25;
    open(rows);
    g().user_click(part1h_col::first_repricing, 0);
    EXPECT_EQ(g().text(part1h_col::first_repricing, 1), "01-25");
    EXPECT_EQ(g().text(part1h_col::first_repricing, 2), "02-19");
}

// ---- Part 1E keys -----------------------------------------------------------------

class Part1eKeys : public part1e_rig::Part1eRig {
protected:
    // Column first, then row, as in the grid's own calls and in the from and to pairs below.
    std::pair<int, int> at() { return {g().active_col(), g().active_row()}; }
};

TEST_F(Part1eKeys, EnterAndRightSkipGreyCellsAndWrapWithinTheLastRow) {
    std::vector<part1e_rig::Loan> rows(2);
    rows[1].method = 6, rows[1].per_100 = 2;  // "$ per 100": no terms
    open(rows);
    struct Case {
        const char* name;
        int key;
        std::pair<int, int> from, to;
    };
    const Case cases[] = {
        {"amortizing: original term to yield", keys::Return, {c::original_term, 1}, {c::yield, 1}},
        {"$ per 100: figure to yield", keys::Right, {c::per_100, 2}, {c::yield, 2}},
        {"last column to the next row", keys::Return, {c::prepayment, 1}, {c::loan_type, 2}},
        {"last row wraps to its own column 1", keys::Right, {c::prepayment, 2}, {c::loan_type, 2}},
        {"Home", keys::Home, {c::yield, 2}, {1, 1}},
        {"End", keys::End, {c::yield, 1}, {1, 2}},
    };
    // Each case starts with its own click, so none depends on where the last key left the cursor.
    // In row 1 the terms after the original term are grey, hence the jump straight to the yield.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g().user_click(k.from.first, k.from.second);
        EXPECT_EQ(g().user_press_key(k.key), 0);
        EXPECT_EQ(at(), k.to);
        EXPECT_EQ(bg(c::balance, k.to.second), grid::kYellow);
        // With two rows, 3 minus the row number is the other row: 1 gives 2 and 2 gives 1. It must
        // have lost the highlight.
        EXPECT_EQ(bg(c::balance, 3 - k.to.second), grid::kWhite);
    }
    // Shift acts as the plain key; Down is the grid's, and the highlight follows.
    g().user_click(c::yield, 1);
    // The second argument holds the Shift key down.
    EXPECT_EQ(g().user_press_key(keys::Home, 1), 0);
    EXPECT_EQ(at(), (std::pair{1, 1}));
    g().user_press_key(keys::Down);
    EXPECT_EQ(at(), (std::pair{1, 2}));
    EXPECT_EQ(bg(c::balance, 2), grid::kYellow);
    EXPECT_FALSE(screen->changed());
}

TEST_F(Part1eKeys, FullStopInATermCellBeepsAndEntersNothing) {
    open({part1e_rig::Loan{}});
    g().user_click(c::original_term, 1);
    const int before = beeps();
    g().user_type(".");
    // The stop is turned away before editing begins, so the cell does not open and its 20-00 stays
    // whole.
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_FALSE(g().edit_mode());
    EXPECT_EQ(g().text(c::original_term, 1), "20-00");
    // A number cell takes it.
    g().user_click(c::yield, 1);
    g().user_type(".5");
    // The count still runs from the same start: 1 here means that the second stop added no beep.
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_TRUE(g().edit_mode());
    // Return ends the edit and stores the figure, so ".5" becomes the value 0.5.
    g().user_press_key(keys::Return);
    EXPECT_EQ(g().value(c::yield, 1), "0.5");
}

TEST_F(Part1eKeys, KeysOnAGridWithoutRowsEndAtOnce) {
    FixedRateMbls& s = open({part1e_rig::Loan{}, part1e_rig::Loan{}});
    // Clearing the rows asks for confirmation, so the Yes must be waiting before the call.
    user.answer(Answer::Yes);
    s.clear_all_rows();
    ASSERT_EQ(g().max_rows(), 0);
    // With no rows there is no cell for the cursor to go to, and row 0 is the header. Each key has
    // to return without looking for a row.
    for (int key : {keys::Return, keys::Right, keys::Home, keys::End}) EXPECT_EQ(g().user_press_key(key), 0) << key;
}

// ---- Part 1G headers -----------------------------------------------------------------

class Part1gToggle : public part1g_rig::Part1gRig {};

TEST_F(Part1gToggle, NarrowLoanIdHasItsOwnHeaderAndNoToggleIsAnEdit) {
    open({part1g_rig::Loan{}, part1g_rig::Loan{}});
    g().user_right_click(1, 1);
    EXPECT_EQ(g().text(1, 0), lines({" ", "Loan", "ID", "No.*"}));
    // A column of 10 (as a kept sheet may restore it) counts as narrow.
    g().set_col_width(1, 10);
    g().user_right_click(1, 1);
    EXPECT_EQ(g().col_width(1), 22);
    EXPECT_EQ(g().text(1, 0), lines(loan_id_header));
    g().user_right_click(2, 2);
    EXPECT_EQ(g().col_width(2), 7);
    // A right click on column 3 moves the highlight only: the cursor stays.
    g().user_click(part1g_col::loan_rate, 1);
    g().user_right_click(part1g_col::balance, 2);
    // Only columns 1 and 2 have a narrow form, so the width of 9 stays.
    EXPECT_EQ(g().col_width(part1g_col::balance), 9);
    EXPECT_EQ(g().active_col(), part1g_col::loan_rate);
    EXPECT_EQ(g().active_row(), 1);
    EXPECT_EQ(bg(part1g_col::balance, 2), grid::kYellow);
    EXPECT_EQ(bg(part1g_col::balance, 1), grid::kWhite);
    // The rows came from the file instead of Add Row, so nothing else has marked the screen as
    // changed and the check speaks for the toggles and the highlight alone.
    EXPECT_FALSE(ind_screen->changed());
    EXPECT_FALSE(ind_screen->button(ButtonRole::Save).enabled());
}

}  // namespace
}  // namespace tessaly::alm
