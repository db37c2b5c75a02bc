// "Update with Imported Data" on the Part 1B and Part 1D screens: the staged
// broker holdings merged into the grid by identifier, new holdings appended
// awaiting their type, rows the import lacks painted magenta, the limits, and
// the offer withdrawn by Save once merged.
#include "almgui/mbs_borrowed/mbs_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "almgui/import/invest_staging.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "tests/almgui/mbs_borrowed/part1b_rig.h"
#include "tests/almgui/mbs_borrowed/vr_mbs_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using import::StagedInvestment;
using part1b_rig::Mbs;

const char* const offer_text =
    "Imported Investment updates are available, select the \"Update with Imported Data\" button in the next screen.";
const char* const magenta_text =
    "Lines in Magenta were already in the ALM database, but not in the imported investment file.";

// A staged MBS: no CPR, no average life and no window unless given.
StagedInvestment staged(const std::string& id, float par) {
    StagedInvestment h;
    h.id = id;
    h.description = "Imported " + id;
    h.par = par;
    h.book = par - 5;
    h.maturity_month = 4, h.maturity_day = 15, h.maturity_year = 33;
    h.coupon = 4.5f;
    h.yield = 4.75f;
    h.cpr = -1;
    h.average_life = -99;
    h.dated = {3, 21};
    return h;
}

std::string staging_bytes(const std::vector<StagedInvestment>& holdings, import::InvestPart part) {
    std::string bytes;
    for (const StagedInvestment& h : holdings) bytes += import::staged_investment_line(h, part) + "\r\n";
    return bytes;
}

// ---- Part 1B -----------------------------------------------------------------------

namespace c = part1b_col;

class Part1bImport : public part1b_rig::Part1bRig {
protected:
    void stage(const std::vector<StagedInvestment>& holdings) {
        scenario_file("Part1BInvest.dat", staging_bytes(holdings, import::InvestPart::Part1B));
        scenario_file("Part1B_update_status.dat", " 1 \r\n");
    }
    FixedRateMbs& open_offered(const std::vector<Mbs>& rows) {
        user.answer_when(offer_text, Answer::OK);
        FixedRateMbs& s = open(rows);
        user.clear_log();
        return s;
    }
    forms::CommandButton& update() { return screen->button(ButtonRole::Update); }
    bool grey(int col, int row) { return bg(col, row) == grid::kDarkGrey; }
};

TEST_F(Part1bImport, Merge_PaddedAnyCaseIdsTakeTheValuesTheirTypeHasAColumnFor) {
    std::vector<Mbs> rows = part1b_rig::every_class();
    rows[0].id = "000012345";  // Passthrough: CPR only
    rows[2].id = "BAL000003";  // Balloon: CPR and origination
    rows[4].id = "ABC";        // Sequential: average life and window
    StagedInvestment pt = staged("12345", 700);
    pt.cpr = 7.5f, pt.average_life = 3, pt.window_start = {2, 7}, pt.window_end = {8, 9};
    StagedInvestment balloon = staged("bal000003", 300);  // no CPR in the import
    balloon.dated = {7, 6};
    StagedInvestment seq = staged("abc", 260);
    seq.cpr = 9, seq.average_life = 4.5f, seq.window_start = {2, 7}, seq.window_end = {8, 9};
    stage({pt, balloon, seq});
    FixedRateMbs& s = open_offered(rows);
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(update().user_click());

    EXPECT_EQ(s.row_count(), 6);
    // The shared values on every matched row; what identifies the holding
    // and what the import does not carry are kept.
    for (int r : {1, 3, 5}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g().text(c::maturity, r), "04-15-33");
        EXPECT_EQ(g().value(c::coupon, r), "4.5");
        EXPECT_EQ(g().value(c::yield, r), "4.75");
    }
    EXPECT_EQ(g().value(c::par, 1), "700");
    EXPECT_EQ(g().value(c::book, 1), "695");
    EXPECT_EQ(g().text(c::id, 1), part1b_rig::pad("000012345", 12));
    EXPECT_EQ(g().text(c::issuer, 1), part1b_rig::pad("Pool Issuer", 25));
    EXPECT_EQ(g().text(c::type, 1), "Passthrough");
    EXPECT_EQ(g().text(c::term, 1), "30-00");
    EXPECT_EQ(g().value(c::cpr, 1), "7.5");
    EXPECT_TRUE(grey(c::average_life, 1) && grey(c::window, 1) && grey(c::origination, 1));
    // No CPR staged: the Balloon keeps its own.
    EXPECT_EQ(g().value(c::cpr, 3), "10");
    EXPECT_EQ(g().text(c::origination, 3), "07-06");
    EXPECT_EQ(g().value(c::average_life, 5), "4.5");
    EXPECT_EQ(g().text(c::window, 5), "02-07 to 08-09");
    EXPECT_TRUE(grey(c::cpr, 5) && grey(c::origination, 5));

    // The SBA pool, the DUS bond and the CMO-PT were not imported.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, magenta_text);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    for (int r : {2, 4, 6}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(bg(c::id, r), grid::kMagenta);
        EXPECT_EQ(bg(c::par, r), grid::kMagenta);
        EXPECT_EQ(bg(c::average_life, r), grid::kDarkGrey);
    }
    EXPECT_EQ(bg(c::id, 1), grid::kYellow);  // row 1 current
    EXPECT_EQ(bg(c::id, 3), grid::kWhite);
    EXPECT_EQ(g().active_row(), 1);

    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
    EXPECT_FALSE(update().enabled());
    EXPECT_FALSE(import_pending[2]);
}

TEST_F(Part1bImport, Merge_AnIdStagedTwiceOverwritesItsRowThenAppendsOneThatAwaitsItsType) {
    Mbs pool;
    pool.id = "MBS1";
    stage({staged("MBS1", 10), staged("mbs1", 20)});
    FixedRateMbs& s = open_offered({pool});
    ASSERT_TRUE(update().user_click());
    EXPECT_TRUE(user.boxes().empty());  // every row was imported

    ASSERT_EQ(s.row_count(), 2);
    EXPECT_EQ(g().value(c::par, 1), "10");
    EXPECT_EQ(g().value(c::cpr, 1), "6");  // none staged
    EXPECT_EQ(g().text(c::id, 2), "mbs1");
    EXPECT_EQ(g().text(c::issuer, 2), "Imported mbs1");
    EXPECT_EQ(g().value(c::par, 2), "20");
    EXPECT_EQ(g().value(c::book, 2), "15");
    // The type is the user's to choose; the import's columns wait for it.
    EXPECT_EQ(g().text(c::type, 2), "");
    EXPECT_EQ(bg(c::type, 2), grid::kRed);
    EXPECT_EQ(g().value(c::cpr, 2), "10");           // none staged: the usual 10
    EXPECT_EQ(g().value(c::average_life, 2), "");    // -99: none
    EXPECT_EQ(g().text(c::origination, 2), "03-21");
    EXPECT_EQ(bg(c::window, 2), grid::kRed);         // no window staged
    EXPECT_EQ(bg(c::average_life, 2), grid::kRed);   // none staged
    EXPECT_EQ(bg(c::origination, 2), grid::kRed);    // after the statement date
    for (int col : {c::id, c::issuer, c::par, c::book, c::maturity, c::coupon, c::yield, c::cpr})
        EXPECT_EQ(bg(col, 2), grid::kWhite) << "column " << col;
    // A grid of Passthroughs alone shows no average life, window or
    // origination column; the untyped row keeps them in sight.
    for (int col : {c::cpr, c::average_life, c::window, c::origination})
        EXPECT_GT(g().col_width(col), 0) << "column " << col;

    // The type chosen rebuilds the row as for one the user added.
    g().user_pick(c::type, 2, 0);  // Passthrough
    EXPECT_EQ(bg(c::average_life, 2), grid::kDarkGrey);
    EXPECT_EQ(g().value(c::cpr, 2), "10");
}

// Two staged holdings the grid does not hold: one whole, one with a blank
// issuer, a maturity before the statement date (12-31-05), no average life,
// no window and no dated month.
std::vector<StagedInvestment> whole_and_lacking() {
    StagedInvestment whole = staged("WHOLE", 50);
    whole.cpr = 7, whole.average_life = 3, whole.window_start = {2, 7}, whole.window_end = {8, 9};
    whole.dated = {3, 5};
    StagedInvestment lacking = staged("LACKING", 40);
    lacking.description = "";
    lacking.maturity_month = 6, lacking.maturity_day = 30, lacking.maturity_year = 5;
    lacking.dated = {0, 0};
    return {whole, lacking};
}

// A new row's imported cells come out as their columns' own rules judge
// them: a value they take white (yellow while the row is current), a blank,
// a missing or a refused one red.
TEST_F(Part1bImport, NewRows_ImportedCellsAreRedWhereTheirColumnsRuleRefusesThem) {
    stage(whole_and_lacking());
    Mbs held;
    held.id = "HELD";
    open_offered({held});
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(update().user_click());
    ASSERT_EQ(screen->row_count(), 3);
    const std::vector<int> imported = {c::id,  c::issuer,       c::par,    c::book,       c::maturity, c::coupon,
                                       c::yield, c::cpr, c::average_life, c::window, c::origination};
    for (int col : imported) EXPECT_EQ(bg(col, 2), grid::kWhite) << "whole, column " << col;
    const std::vector<int> refused = {c::issuer, c::maturity, c::average_life, c::window, c::origination};
    for (int col : imported) {
        const bool red = std::find(refused.begin(), refused.end(), col) != refused.end();
        EXPECT_EQ(bg(col, 3), red ? grid::kRed : grid::kWhite) << "lacking, column " << col;
    }
    // Made current, the row's taken cells turn yellow and the red stay red.
    g().user_click(c::id, 3);
    EXPECT_EQ(bg(c::coupon, 3), grid::kYellow);
    EXPECT_EQ(bg(c::maturity, 3), grid::kRed);
}

TEST_F(Part1bImport, Limits_TooManyRecordsOrTooManyNewRowsChangeNothing) {
    struct Case {
        const char* name;
        int grid_rows;
        std::vector<std::string> staged_ids;
        const char* message;
        const char* title;
    };
    std::vector<std::string> thousand_and_one;
    for (int i = 1; i <= 1001; ++i) thousand_and_one.push_back("ID" + std::to_string(i));
    const Case cases[] = {
        {"1001 staged records", 1, thousand_and_one, "There are more than 1000 entries.", "CU/Tessaly"},
        {"999 rows and two new holdings", 999, {"ID1", "NEW1", "NEW2"}, "Number of bonds must be <= 1000.",
         "Reminder:"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<Mbs> rows(static_cast<size_t>(k.grid_rows));
        for (size_t i = 0; i < rows.size(); ++i) rows[i].id = "ID" + std::to_string(i + 1);
        std::vector<StagedInvestment> holdings;
        for (const std::string& id : k.staged_ids) holdings.push_back(staged(id, 1));
        stage(holdings);
        FixedRateMbs& s = open_offered(rows);
        user.answer_when(k.message, Answer::OK);
        ASSERT_TRUE(update().user_click());

        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].shown_title, k.title);
        EXPECT_EQ(s.row_count(), k.grid_rows);
        EXPECT_EQ(g().value(c::par, 1), "1000");
        if (k.grid_rows > 1) { EXPECT_NE(bg(c::id, 2), grid::kMagenta); }
        EXPECT_FALSE(s.changed());
        EXPECT_TRUE(update().enabled());
        EXPECT_TRUE(import_pending[2]);
    }
}

TEST_F(Part1bImport, Status_WithdrawnBySaveOrCloseOnlyAfterAMerge) {
    stage({staged("MBS000001", 800)});
    FixedRateMbs& s = open_offered({Mbs{}});
    s.save();
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), " 1 \r\n");  // the offer stays

    ASSERT_TRUE(update().user_click());
    s.save();
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), "0\r\n");
    EXPECT_FALSE(s.changed());

    // Merged and closed without saving: withdrawn too, the data file kept.
    scenario_file("Part1B_update_status.dat", " 1 \r\n");
    open_offered({Mbs{}});
    const std::string as_opened = scenario_bytes("frmbs.dat");
    ASSERT_TRUE(update().user_click());
    user.answer(Answer::No);
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), "0\r\n");
    EXPECT_EQ(scenario_bytes("frmbs.dat"), as_opened);
}

// A broker's file as the import leaves it, merged, the new holding given its
// type, line and term by the user, saved.
TEST_F(Part1bImport, EndToEnd_AStagedFileMergedCompletedAndSaved) {
    scenario_file("Part1BInvest.dat", test::read_bytes(test::fixture("import/Part1BInvest_merge.dat")));
    scenario_file("Part1B_update_status.dat", " 1 \r\n");
    std::vector<Mbs> rows = part1b_rig::every_class();
    rows.resize(2);  // a Passthrough and an SBA pool
    FixedRateMbs& s = open_offered(rows);
    ASSERT_TRUE(update().user_click());
    EXPECT_TRUE(user.boxes().empty());
    ASSERT_EQ(s.row_count(), 3);

    g().user_pick(c::type, 3, 1);  // Sequential
    g().user_pick(c::line, 3, 2);  // line 57
    s.save();
    EXPECT_TRUE(user.boxes().empty()) << user.boxes()[0].box.text;
    EXPECT_FALSE(s.changed());
    test::expect_golden("mbs/frmbs_after_import.dat", scenario_bytes("frmbs.dat"));
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), "0\r\n");
}

// ---- Part 1D -----------------------------------------------------------------------

namespace d = part1d_col;

class Part1dImport : public test_rig::VrMbsRig {
protected:
    void stage(const std::vector<StagedInvestment>& holdings) {
        scenario_file("Part1DInvest.dat", staging_bytes(holdings, import::InvestPart::Part1D));
        scenario_file("Part1D_update_status.dat", " 1 \r\n");
    }
    VariableRateMbs& open_offered(const std::vector<test_rig::VrMbs>& rows) {
        user.answer_when(offer_text, Answer::OK);
        VariableRateMbs& s = open(rows);
        user.clear_log();
        return s;
    }
    forms::CommandButton& update() { return screen->button(ButtonRole::Update); }
};

TEST_F(Part1dImport, Merge_TakesTheResetMonthForTheOriginationAndANewRowWantsTypeFloorAndCap) {
    StagedInvestment arm = staged("arm1", 90);
    arm.cpr = 12, arm.average_life = 3, arm.window_start = {1, 6}, arm.window_end = {12, 10};
    arm.dated = {9, 7};
    arm.spare = 4.5f;  // read past
    StagedInvestment seq = staged("0seq1", 60);
    seq.average_life = 6.5f, seq.window_start = {2, 8}, seq.window_end = {5, 12};
    StagedInvestment fresh = staged("NEW1", 40);
    stage({arm, seq, fresh});
    VariableRateMbs& s = open_offered({test_rig::arm("ARM1"), test_rig::sequential("SEQ1"), test_rig::sba("SBA1")});
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(update().user_click());

    ASSERT_EQ(s.row_count(), 4);
    // The ARM takes CPR and reset; it has no average life or window.
    EXPECT_EQ(g().value(d::face, 1), "90");
    EXPECT_EQ(g().value(d::cpr, 1), "12");
    EXPECT_EQ(g().text(d::reset, 1), "09-07");
    EXPECT_EQ(bg(d::average_life, 1), grid::kDarkGrey);
    EXPECT_EQ(bg(d::window, 1), grid::kDarkGrey);
    EXPECT_EQ(g().value(d::floor, 1), "3");  // not the import's
    // "0seq1" is "SEQ1" padded; no CPR staged, and a sequential has none.
    EXPECT_EQ(g().value(d::average_life, 2), "6.5");
    EXPECT_EQ(g().text(d::window, 2), "02-08 to 05-12");
    EXPECT_EQ(bg(d::cpr, 2), grid::kDarkGrey);
    EXPECT_EQ(bg(d::id, 3), grid::kMagenta);  // the SBA pool was not imported
    ASSERT_EQ(user.boxes().size(), 1u);

    // The new holding: no type, floor and lifetime cap to be entered.
    EXPECT_EQ(g().text(d::type, 4), "");
    EXPECT_EQ(g().text(d::floor, 4), "");
    EXPECT_EQ(g().text(d::lifetime_cap, 4), "");
    for (int col : {d::type, d::floor, d::lifetime_cap, d::window})
        EXPECT_EQ(bg(col, 4), grid::kRed) << "column " << col;
    EXPECT_EQ(g().value(d::cpr, 4), "10");
    EXPECT_EQ(g().text(d::reset, 4), "03-21");
    for (int col : {d::cpr, d::average_life, d::window, d::reset, d::lifetime_cap})
        EXPECT_GT(g().col_width(col), 0) << "column " << col;
    EXPECT_FALSE(update().enabled());
    EXPECT_FALSE(import_pending[4]);

    // Save refuses the red row but withdraws the offer, as the merge is done.
    user.answer_when("all red cells must be defined", Answer::OK).answer(Answer::No);
    s.save();
    EXPECT_EQ(scenario_bytes("Part1D_update_status.dat"), "0\r\n");
}

TEST_F(Part1dImport, NewRows_ImportedCellsAreRedWhereTheirColumnsRuleRefusesThem) {
    stage(whole_and_lacking());
    VariableRateMbs& s = open_offered({test_rig::arm("HELD")});
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(update().user_click());
    ASSERT_EQ(s.row_count(), 3);
    const std::vector<int> imported = {d::id,  d::issuer,       d::face,   d::book,     d::maturity, d::coupon,
                                       d::yield, d::cpr, d::average_life, d::window, d::reset};
    for (int col : imported) EXPECT_EQ(bg(col, 2), grid::kWhite) << "whole, column " << col;
    const std::vector<int> refused = {d::issuer, d::maturity, d::average_life, d::window, d::reset};
    for (int col : imported) {
        const bool red = std::find(refused.begin(), refused.end(), col) != refused.end();
        EXPECT_EQ(bg(col, 3), red ? grid::kRed : grid::kWhite) << "lacking, column " << col;
    }
}

}  // namespace
}  // namespace tessaly::alm
