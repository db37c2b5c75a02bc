/*
 * Checks how the fixed-rate bond screen takes in staged investment data: the offer on opening, the
 * merge behind the Update button and the status left by Save. A test puts a staging file and a
 * status file into the scenario, opens the screen on known bonds and clicks Update, then reads
 * cells, colours and boxes back. The order matters: the files must be in place and the reminder's
 * answer registered before the screen opens, because the offer is made while it opens.
 */
#include "almgui/bonds/part1a_import.h"

#include <gtest/gtest.h>

#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/import/invest_staging.h"
#include "tests/almgui/bonds/bond_rig.h"
#include "tests/almgui/bonds/statement_fixture.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Bond;
using test_rig::three_bonds;
namespace c = part1a_col;

const char* const offer_text =
    "Imported Investment updates are available, select the \"Update with Imported Data\" button in the next screen.";
const char* const magenta_text =
    "Lines in Magenta were already in the ALM database, but not in the imported investment file.";

import::StagedInvestment staged(const std::string& id, float par, float coupon) {
    import::StagedInvestment h;
    h.id = id;
    h.description = "Imported " + id;
    h.par = par;
    // Book and yield are derived from the arguments, so that swapped fields show in the grid: par
    // 700 and coupon 6 give book 690 and yield 6.25.
    h.book = par - 10;
    h.maturity_month = 9, h.maturity_day = 15, h.maturity_year = 12;
    h.coupon = coupon;
    h.yield = coupon + 0.25f;
    return h;
}

class Part1aImport : public test_rig::BondRig {
protected:
    // Writes the records as lines ended by CR LF, then sets the status to 1, the value that brings
    // the offer up. An empty list gives an empty data file, still with status 1.
    void stage(const std::vector<import::StagedInvestment>& holdings) {
        std::string bytes;
        for (const auto& h : holdings) bytes += import::staged_investment_line(h, import::InvestPart::Part1A) + "\r\n";
        scenario_file("Part1AInvest.dat", bytes);
        scenario_file("Part1A_update_status.dat", " 1 \r\n");
    }
    // Opens on the bonds with the offer, answering its reminder.
    FixedRateBonds& open_offered(const std::vector<Bond>& bonds) {
        user.answer_when(offer_text, Answer::OK);
        return open(bonds);
    }
    forms::CommandButton& update() { return screen->button(ButtonRole::Update); }
};

// The rig's bonds with the first one's ID as a broker writes it, zero-padded.
std::vector<Bond> padded_bonds() {
    std::vector<Bond> bonds = three_bonds();
    bonds[0].id = "000000123";
    return bonds;
}

TEST_F(Part1aImport, Offer_OnlyWhenTheStatusFileSaysOne) {
    // 0 and 2 both leave the offer out, so it depends on the value 1 and not on any non-zero
    // status.
    for (const char* status : {" 0 \r\n", "2\r\n"}) {
        SCOPED_TRACE(status);
        scenario_file("Part1A_update_status.dat", status);
        open(three_bonds());
        EXPECT_TRUE(user.boxes().empty());
        EXPECT_FALSE(update().enabled());
        EXPECT_FALSE(import_pending[1]);
    }
    // With no holdings staged the offer still comes: it follows the status file, not the number of
    // records.
    stage({});
    open_offered(three_bonds());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, offer_text);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_TRUE(update().enabled());
    EXPECT_TRUE(import_pending[1]);
}

TEST_F(Part1aImport, Merge_MatchesByPaddedIdAddsTheRestAndMarksWhatTheImportLacks) {
    // "ccc333" pairs with CCC333 in row 3 despite its case, "NEW9" has no partner and becomes row
    // 4, and row 2 is left without a record.
    stage({staged("123", 700, 6), staged("ccc333", 550, 9), staged("NEW9", 80, 3)});
    FixedRateBonds& s = open_offered(padded_bonds());
    // Drops the offer from the log, so that the single box counted further down is the magenta
    // notice.
    user.clear_log();
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(update().user_click());

    // "123" is "000000123": amounts, maturity and rates from the import.
    EXPECT_EQ(g().value(c::par, 1), "700");
    EXPECT_EQ(g().value(c::book, 1), "690");
    EXPECT_EQ(g().text(c::maturity, 1), "09-15-12");
    EXPECT_EQ(g().value(c::coupon, 1), "6");
    EXPECT_EQ(g().value(c::yield, 1), "6.25");
    EXPECT_EQ(g().text(c::issuer, 1), test_rig::pad("First Bank", 25));  // the rest as it was
    // The step bond takes amounts and maturity but keeps its rates.
    EXPECT_EQ(g().value(c::par, 3), "550");
    // The import carried 9 here; 5 is the bond's own coupon.
    EXPECT_EQ(g().value(c::coupon, 3), "5");
    // The new row: the staged values on the defaults of a new row.
    ASSERT_EQ(s.row_count(), 4);
    EXPECT_EQ(g().text(c::id, 4), "NEW9");  // as staged
    EXPECT_EQ(g().text(c::issuer, 4), "Imported NEW9");
    EXPECT_EQ(g().value(c::par, 4), "80");
    EXPECT_EQ(g().back_color(c::par, 4), grid::kWhite);
    EXPECT_EQ(g().back_color(c::line, 4), grid::kRed);
    EXPECT_EQ(g().back_color(c::callable, 4), grid::kRed);
    EXPECT_EQ(g().value(c::rsf, 4), "1");
    // BBB222 was not imported: magenta, its grey cells kept.
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(g().back_color(c::id, 2), grid::kMagenta);
    EXPECT_EQ(g().back_color(c::call_type, 2), grid::kDarkGrey);
    EXPECT_EQ(g().back_color(c::id, 1), grid::kYellow);  // row 1 current
    EXPECT_EQ(g().back_color(c::id, 3), grid::kWhite);

    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
    EXPECT_FALSE(update().enabled());
    EXPECT_FALSE(import_pending[1]);

    // Save writes status 0 even though the writer refuses the new row.
    user.answer_when("all red cells must be defined", Answer::OK).answer(Answer::No);
    // The refusal is answered OK and the draft offer No, so the bonds are not stored. The status
    // must drop to 0 all the same: left at 1, it would bring the offer up again at the next
    // opening.
    s.save();
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "0\r\n");
}

TEST_F(Part1aImport, Merge_ANewRowSavesOnceTheCellsTheImportHasNoValueForAreEntered) {
    // The save at the end goes through to the statement and the line data, so both files must
    // exist beforehand.
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    // The three rig bonds are all matched, so no magenta notice is expected and no answer is
    // registered for one.
    stage({staged("AAA111", 500, 5), staged("BBB222", 300, 4), staged("CCC333", 200, 5),
           staged("New Issue 9", 80, 3)});
    FixedRateBonds& s = open_offered(three_bonds());
    ASSERT_TRUE(update().user_click());
    ASSERT_EQ(s.row_count(), 4);
    // What the import filled is taken as entered; only the row's own
    // choices are left red.
    for (int col : {c::id, c::issuer, c::par, c::book, c::maturity, c::coupon, c::yield})
        EXPECT_EQ(g().back_color(col, 4), grid::kWhite) << "column " << col;
    for (int col : {c::line, c::interest_paid, c::callable}) EXPECT_EQ(g().back_color(col, 4), grid::kRed);

    // The picks fill the three red cells. The loop after them goes over the whole row, so a red
    // cell in a column not named above shows up here and not as a refused save.
    g().user_pick(c::line, 4, 0);
    g().user_pick(c::interest_paid, 4, 0);
    g().user_pick(c::callable, 4, 1);  // "N"
    for (int col = 1; col <= g().max_cols(); ++col) EXPECT_NE(g().back_color(col, 4), grid::kRed) << "column " << col;
    s.save();
    EXPECT_FALSE(s.changed());
    const std::string saved = scenario_bytes("frbonds.dat");
    // The head is eight bytes: "0\r\n" takes three and marks a full save, " 4 \r\n" takes five and
    // holds the row count.
    EXPECT_EQ(saved.substr(0, 8), "0\r\n 4 \r\n") << saved;
    EXPECT_NE(saved.find(test_rig::pad("New Issue 9", 12) + " " + test_rig::pad("Imported New Issue 9", 25)),
              std::string::npos)
        << saved;
}

// A row is used up by the first record that matches it. Record 1 takes row 1, record 2 passes on
// to row 2 despite its lower case, and record 3 finds no free row and is added as row 4. Row 3
// gets no record and turns magenta.
TEST_F(Part1aImport, Merge_TheSameIdTwiceTakesTheNextRowThenANewOne) {
    std::vector<Bond> bonds = three_bonds();
    bonds[1].id = "AAA111";  // rows 1 and 2 share an ID
    stage({staged("AAA111", 10, 1), staged("aaa111", 20, 2), staged("AAA111", 30, 3)});
    FixedRateBonds& s = open_offered(bonds);
    user.answer_when(magenta_text, Answer::OK);
    update().user_click();
    EXPECT_EQ(g().value(c::par, 1), "10");
    EXPECT_EQ(g().value(c::par, 2), "20");
    ASSERT_EQ(s.row_count(), 4);
    EXPECT_EQ(g().value(c::par, 4), "30");
    EXPECT_EQ(g().back_color(c::id, 3), grid::kMagenta);
}

// Case is folded as the program folds it everywhere: accented letters of
// the code page too, not only A-Z.
TEST_F(Part1aImport, Merge_IgnoresTheCaseOfAccentedLetters) {
    std::vector<Bond> bonds = three_bonds();
    bonds[1].id = "\xC9TAT22";  // "ETAT22" with an acute E
    // The letter after the escape is not a hex digit, so the escape ends there and the literal
    // needs no split.
    stage({staged("AAA111", 10, 1), staged("\xE9tat22", 20, 2), staged("CCC333", 30, 3)});
    FixedRateBonds& s = open_offered(bonds);
    update().user_click();
    // Had the accented letter not been folded, the record would have become row 4 and row 2 would
    // be magenta.
    EXPECT_EQ(s.row_count(), 3);
    EXPECT_EQ(g().value(c::par, 2), "20");
    EXPECT_EQ(g().back_color(c::id, 2), grid::kWhite);
}

// An import without records is still merged, not refused: nothing matches, so the three rows are
// marked.
TEST_F(Part1aImport, Merge_EmptyStagingFileMarksEveryRow) {
    stage({});
    open_offered(three_bonds());
    user.answer_when(magenta_text, Answer::OK);
    update().user_click();
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(g().back_color(c::issuer, row), grid::kMagenta) << row;
}

TEST_F(Part1aImport, Merge_BeyondTheRowLimitLeavesTheGridAsItWas) {
    // More staged records than a grid can hold.
    std::vector<import::StagedInvestment> many(1001, staged("AAA111", 1, 1));
    stage(many);
    FixedRateBonds& s = open_offered(three_bonds());
    // One string stands for the grid, so the comparison also covers cells that no check names.
    const std::string before = g().to_ss2();
    user.answer_when("There are more than 1000 entries.", Answer::OK);
    update().user_click();
    EXPECT_EQ(user.boxes().back().shown_title, "CU/Tessaly");
    EXPECT_EQ(g().to_ss2(), before);
    EXPECT_TRUE(update().enabled());
    EXPECT_FALSE(s.changed());

    // New rows that would pass 1000: nothing merged at all, not half.
    std::vector<Bond> full(998, Bond{});
    for (size_t i = 0; i < full.size(); ++i) full[i].id = "F" + std::to_string(i);
    // F0 matches row 1, and the three new IDs would take 998 rows to 1001. The count has to be
    // settled before a cell is written, or row 1 would already hold par 5 when the refusal comes.
    stage({staged("F0", 5, 5), staged("NEW1", 1, 1), staged("NEW2", 1, 1), staged("NEW3", 1, 1)});
    FixedRateBonds& big = open_offered(full);
    const std::string full_before = g().to_ss2();
    user.answer_when("Number of bonds must be <= 1000.", Answer::OK);
    update().user_click();
    EXPECT_EQ(user.boxes().back().shown_title, "Reminder:");
    EXPECT_EQ(big.row_count(), 998);
    EXPECT_EQ(g().to_ss2(), full_before);
    EXPECT_TRUE(update().enabled());
    EXPECT_TRUE(import_pending[1]);
    // No answer is registered for a question on closing: the refused merge has left nothing to
    // save.
    EXPECT_TRUE(big.close());
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), " 1 \r\n");  // still offered
}

}  // namespace
}  // namespace tessaly::alm
