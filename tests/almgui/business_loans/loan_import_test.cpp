// "Update with Imported Data" on the Part 1G and 1H screens: the staged lender loans
// merged by trimmed identifier of any case, new loans appended, the loans
// the import lacks painted magenta, what the merge refuses as a whole, the
// cells it marks red, and the offer withdrawn by the first Save or closing.
#include "almgui/business_loans/loan_import.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "almgui/business_loans/ind_variable_rate_mbls.h"
#include "almgui/business_loans/part1g_writer.h"
#include "almgui/business_loans/part1h_writer.h"
#include "almgui/import/mbl_staging.h"
#include "tests/almgui/business_loans/part1g_rig.h"
#include "tests/almgui/business_loans/part1h_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using import::StagedLoan;
using part1h_rig::Loan;
using test_rig::line_of;
namespace c = part1h_col;

const char* const offer_text =
    "Imported MBL updates are available, select the \"Update with Imported Data\" button in the next screen.";
const char* const magenta_text =
    "Lines in Magenta were already in the ALM database, but not in the imported investment file.";
const char* const interval_text =
    "At least one MBL's repricing interval is 0 or negative.\n"
    "Incorrect repricing intevals are set to 0 and marked in red.";

// A staged Balloon loan originated 01-22, repricing every 6 months from 07-22.
StagedLoan staged(const std::string& id) {
    StagedLoan l;
    l.id = id;
    l.balance = 750;
    l.method = import::mbl_method::balloon;
    l.origination_month = 1, l.origination_year = 22;
    l.original_term = {25, 0};
    l.balloon_term = {7, 6};
    l.rate = 7.25f;
    l.repricing_month = 7, l.repricing_year = 22;
    l.repricing_interval = {0, 6};
    l.annual_cap = 1.5f, l.lifetime_max = 12, l.floor = 3.5f;
    return l;
}

std::string staging_bytes(const std::vector<StagedLoan>& loans,
                          import::StagingPart part = import::StagingPart::Part1H) {
    std::string bytes;
    for (const StagedLoan& l : loans) bytes += import::staged_loan_line(l, part) + "\r\n";
    return bytes;
}

// What the merge tests of both Parts do alike, on the Part's rig.
template <class Rig, class Screen, class RowLoan, import::StagingPart Part>
class LoanImportFixture : public Rig {
protected:
    static constexpr bool fixed_rate = Part == import::StagingPart::Part1G;
    virtual Screen& screen() = 0;
    std::string staging_name() const { return fixed_rate ? "Part1GMBLS.dat" : "Part1HMBLS.dat"; }
    std::string status_name() const { return fixed_rate ? "Part1G_update_status.dat" : "Part1H_update_status.dat"; }
    void stage(const std::vector<StagedLoan>& loans) { stage_bytes(staging_bytes(loans, Part)); }
    void stage_bytes(const std::string& bytes) {
        this->scenario_file(staging_name(), bytes);
        this->scenario_file(status_name(), " 1 \r\n");
    }
    // Opened with the reminder of the waiting loans as its last box.
    Screen& open_offered(const std::vector<RowLoan>& rows) {
        this->user.answer_when(offer_text, Answer::OK);
        Screen& s = this->open(rows);
        const auto& boxes = this->user.boxes();
        EXPECT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.empty() ? "" : boxes.back().box.text, offer_text);
        EXPECT_EQ(boxes.empty() ? "" : boxes.back().shown_title, "Reminder:");
        this->user.clear_log();
        return s;
    }
    forms::CommandButton& update() { return screen().button(ButtonRole::Update); }
    std::string status_file() { return this->scenario_bytes(status_name()); }
    std::string shown(int col, int row) {
        return this->bg(col, row) == grid::kDarkGrey ? "n/a" : this->g().text(col, row);
    }
    // Every cell's text, value and colour, to show a refused merge changed nothing.
    std::vector<std::string> cells() {
        grid::Sheet& sheet = this->g();
        std::vector<std::string> out;
        for (int r = 1; r <= sheet.max_rows(); ++r)
            for (int col = 1; col <= sheet.max_cols(); ++col)
                out.push_back(sheet.text(col, r) + "|" + sheet.value(col, r) + "|" + std::to_string(this->bg(col, r)));
        return out;
    }
    // A refused merge: its one message, then nothing changed and the offer stays.
    void expect_refused(const std::string& message, const char* title) {
        const std::vector<std::string> before = cells();
        this->user.answer_when(message, Answer::OK);
        ASSERT_TRUE(update().user_click());
        ASSERT_EQ(this->user.boxes().size(), 1u);
        EXPECT_EQ(this->user.boxes()[0].shown_title, title);
        EXPECT_EQ(cells(), before);
        EXPECT_TRUE(update().enabled());
        EXPECT_FALSE(screen().changed());
        EXPECT_FALSE(screen().button(ButtonRole::Save).enabled());
    }
};

class Part1hImport
    : public LoanImportFixture<part1h_rig::Part1hRig, IndVariableRateMbls, Loan, import::StagingPart::Part1H> {
protected:
    IndVariableRateMbls& screen() override { return *ih_screen; }
};

// The grid holds A1 (its cells of its own) and C3 with a yellow current row;
// the import holds " a1 " and B7.
TEST_F(Part1hImport, Merge_MatchedRowOverwrittenNewRowAppendedMissingRowMagenta) {
    std::vector<Loan> rows(2);
    rows[0].id = "A1", rows[0].line = 39, rows[0].rsf = 0.75, rows[0].prepayment = 4;
    rows[0].interval[0] = 2, rows[0].annual_cap = 2.5, rows[0].lifetime = 16;
    rows[1].id = "C3", rows[1].method = 8, rows[1].per_100 = 2;
    stage({staged("  a1"), staged("B7")});
    IndVariableRateMbls& s = open_offered(rows);
    EXPECT_TRUE(update().enabled());
    EXPECT_EQ(status_file(), " 1 \r\n");
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(update().user_click());

    ASSERT_EQ(s.row_count(), 3);
    // A1: the imported columns...
    EXPECT_EQ(g().value(c::balance, 1), "750");
    EXPECT_EQ(g().text(c::method, 1), "Balloon");
    EXPECT_EQ(g().text(c::originated, 1), "01-22");
    EXPECT_EQ(g().text(c::original_term, 1), "25-00");
    EXPECT_EQ(shown(c::fixed_term, 1), "n/a");
    EXPECT_EQ(shown(c::io_term, 1), "n/a");
    EXPECT_EQ(g().text(c::balloon_term, 1), "07-06");
    EXPECT_EQ(g().value(c::loan_rate, 1), "7.25");
    EXPECT_EQ(g().text(c::first_repricing, 1), "07-22");
    EXPECT_EQ(g().value(c::floor, 1), "3.5");
    // ...and its own ones.
    EXPECT_EQ(g().text(c::loan_id, 1), part1e_rig::pad("A1", 24));
    EXPECT_EQ(g().text(c::line, 1), "39  *" + part1e_rig::pad("Line title 39", 24));
    EXPECT_EQ(g().value(c::rsf, 1), "0.75");
    EXPECT_EQ(g().text(c::interval, 1), "02-00");
    EXPECT_EQ(g().value(c::annual_cap, 1), "2.5");
    EXPECT_EQ(g().value(c::lifetime_rate, 1), "16");
    EXPECT_EQ(g().value(c::prepayment, 1), "4");
    EXPECT_TRUE(red_cols(1).empty());

    // B7: appended with every imported column; only its line is to be chosen.
    EXPECT_EQ(g().text(c::loan_id, 3), part1e_rig::pad("B7", 24));
    EXPECT_EQ(g().text(c::method, 3), "Balloon");
    EXPECT_EQ(g().text(c::interval, 3), "00-06");
    EXPECT_EQ(g().value(c::annual_cap, 3), "1.5");
    EXPECT_EQ(g().value(c::lifetime_rate, 3), "12");
    EXPECT_EQ(g().value(c::rsf, 3), "1");
    EXPECT_EQ(red_cols(3), (std::vector<int>{c::line}));
    for (int col = 1; col <= c::prepayment; ++col)
        if (col != c::line && bg(col, 3) != grid::kDarkGrey) {
            EXPECT_EQ(bg(col, 3), grid::kWhite) << col;
        }

    // C3 was not imported: magenta over its white and yellow cells only.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, magenta_text);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    for (int col : {c::loan_id, c::balance, c::per_100, c::originated, c::interval, c::prepayment})
        EXPECT_EQ(bg(col, 2), grid::kMagenta) << col;
    EXPECT_EQ(bg(c::original_term, 2), grid::kDarkGrey);

    // Row 1 is the current row; the merge is an unsaved change, offered no more.
    EXPECT_EQ(bg(c::rsf, 1), grid::kYellow);
    EXPECT_EQ(g().active_row(), 1);
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
    EXPECT_FALSE(update().enabled());
    EXPECT_EQ(status_file(), " 1 \r\n");

    // The first closing prompt withdraws the offer, also when the merge is
    // not kept.
    user.answer(Answer::No);
    ASSERT_TRUE(s.close());
    EXPECT_EQ(status_file(), "0\r\n");
    ASSERT_EQ(scenario_bytes("ivrmbls.dat"), part1h_rig::ivrmbls(rows));
}

TEST_F(Part1hImport, Offer_StaysUntilMergedThenTheFirstSaveWithdrawsIt) {
    std::vector<Loan> rows(1);
    rows[0].id = "A1";
    stage({staged("A1")});
    IndVariableRateMbls& s = open_offered(rows);
    // Saved before merging: still offered, and offered again at the next opening.
    g().user_enter(c::rsf, 1, "0.5");
    s.save();
    ASSERT_FALSE(s.changed());
    EXPECT_EQ(status_file(), " 1 \r\n");
    ASSERT_TRUE(s.close());
    IndVariableRateMbls& again = open_offered(rows);
    EXPECT_TRUE(update().enabled());

    ASSERT_TRUE(update().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(status_file(), " 1 \r\n");
    again.save();
    EXPECT_EQ(status_file(), "0\r\n");
    EXPECT_EQ(line_of(scenario_bytes("ivrmbls.dat"), 3).substr(0, 34), part1e_rig::pad("A1", 24) + "  38  750 ");
    // Closing the saved screen asks nothing and leaves the file alone.
    scenario_file("Part1H_update_status.dat", " 1 \r\n");
    ASSERT_TRUE(again.close());
    EXPECT_EQ(status_file(), " 1 \r\n");
}

TEST_F(Part1hImport, Limits_MoreThan5000RecordsOrRowsRefuseTheWholeMerge) {
    stage(std::vector<StagedLoan>(5001, staged("X")));
    open_offered({Loan{}});
    expect_refused("There are more than 5000 entries.", "CU/Tessaly");
    ASSERT_TRUE(ih_screen->close());
    user.clear_log();

    // 4999 rows of which one is imported again, and two new loans.
    std::vector<Loan> rows(4999);
    rows[0].id = "KEEP";
    stage({staged("keep"), staged("NEW-1"), staged("NEW-2")});
    open_offered(rows);
    expect_refused("Number of loans must be <= 5000.", "Reminder:");
    EXPECT_EQ(ih_screen->row_count(), 4999);

    // Add Row stops at the same limit (one opening of 5000 rows serves both).
    user.clear_log();
    ih_screen->add_row();
    EXPECT_EQ(ih_screen->row_count(), 5000);
    user.answer_when("Number of loans must be <= 5000.", Answer::OK);
    ih_screen->add_row();
    EXPECT_EQ(ih_screen->row_count(), 5000);
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(Part1hImport, DamagedStagingFile_OneMessageNamingFileAndLineAndNothingChanges) {
    std::string bytes = staging_bytes({staged("A1"), staged("B7")});
    bytes += part1e_rig::pad("SHORT", 24) + " 100  1  1  22 \r\n";
    stage_bytes(bytes);
    open_offered({Loan{}});
    const std::vector<std::string> before = cells();
    user.answer(Answer::OK);
    ASSERT_TRUE(update().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("Part1HMBLS.dat, line 3"), std::string::npos)
        << user.boxes()[0].box.text;
    EXPECT_EQ(cells(), before);
    EXPECT_TRUE(update().enabled());
    EXPECT_FALSE(ih_screen->changed());
}

// New loans with an interval that is not positive, and staged values no
// "99-99" cell can show: red cells, never a text the mask cannot hold.
TEST_F(Part1hImport, NewLoans_UnusableValuesInRedCellsAndTheIntervalReminderAfterTheMagenta) {
    struct Case {
        const char* id;
        std::function<void(StagedLoan&)> change;
        int red_col;
        const char* text;  // the red cell's text
    };
    const std::vector<Case> cases = {
        {"ZERO", [](StagedLoan& l) { l.repricing_interval = {0, 0}; }, c::interval, "00-00"},
        {"NEGATIVE", [](StagedLoan& l) { l.repricing_interval = {-1, 6}; }, c::interval, "00-00"},
        {"TERM-NEG", [](StagedLoan& l) { l.original_term = {-2, 0}; }, c::original_term, ""},
        {"TERM-60", [](StagedLoan& l) { l.original_term = {60, 0}; }, c::original_term, ""},
        {"MONTHS-12", [](StagedLoan& l) { l.balloon_term = {7, 12}; }, c::balloon_term, "07-12"},
        {"MONTH-13", [](StagedLoan& l) { l.repricing_month = 13; }, c::first_repricing, "13-22"},
        {"YEAR-100", [](StagedLoan& l) { l.origination_year = 100; }, c::originated, ""},
        {"BALANCE-NEG", [](StagedLoan& l) { l.balance = -5; }, c::balance, ""},
        {"NO-METHOD", [](StagedLoan& l) { l.method = import::mbl_method::unrecognised; }, c::method, ""},
    };
    std::vector<StagedLoan> loans;
    for (const Case& k : cases) {
        loans.push_back(staged(k.id));
        k.change(loans.back());
    }
    stage(loans);
    open_offered({Loan{}});
    user.answer_when(magenta_text, Answer::OK);
    user.answer_when(interval_text, Answer::OK);
    const int beeps_before = beeps();
    ASSERT_TRUE(update().user_click());
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text, magenta_text);
    EXPECT_EQ(user.boxes()[1].box.text, interval_text);
    EXPECT_EQ(user.boxes()[1].shown_title, "Reminder:");
    EXPECT_EQ(beeps() - beeps_before, 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        const int r = static_cast<int>(i) + 2;
        EXPECT_EQ(red_cols(r), (std::vector<int>{c::line, cases[i].red_col}));
        EXPECT_EQ(g().text(cases[i].red_col, r).find_first_not_of(" -") == std::string::npos
                      ? std::string()
                      : g().text(cases[i].red_col, r),
                  cases[i].text);
    }
    // The writer refuses them as it does any red cell.
    user.answer(Answer::OK);
    EXPECT_EQ(save_status("ivrmbls.dat"), -1);
}

// A loan without a staged method keeps the row's method, and the row's
// cells follow it: its own "$ per 100" figure and fixed-rate term stay.
TEST_F(Part1hImport, NoStagedMethod_MatchedRowKeepsItsMethodAndItsOwnFigures) {
    std::vector<Loan> rows(2);
    rows[0].id = "PER100", rows[0].method = 8, rows[0].per_100 = 2.5;
    rows[1].id = "HYBRID", rows[1].method = 5, rows[1].fixed[0] = 3;
    std::vector<StagedLoan> loans = {staged("PER100"), staged("HYBRID")};
    for (StagedLoan& l : loans) l.method = import::mbl_method::unrecognised;
    loans[1].repricing_year = 26;  // after the hybrid's fixed-rate term
    stage(loans);
    open_offered(rows);
    ASSERT_TRUE(update().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(g().text(c::method, 1), "$ per 100");
    EXPECT_EQ(g().value(c::per_100, 1), "2.5");
    for (int col : {c::original_term, c::fixed_term, c::io_term, c::balloon_term})
        EXPECT_EQ(shown(col, 1), "n/a") << col;
    EXPECT_EQ(g().value(c::balance, 1), "750");
    EXPECT_EQ(g().text(c::method, 2), "Hybrid");
    EXPECT_EQ(shown(c::per_100, 2), "n/a");
    EXPECT_EQ(shown(c::original_term, 2), "25-00");
    EXPECT_EQ(shown(c::fixed_term, 2), "03-00");
    EXPECT_EQ(shown(c::io_term, 2), "n/a");
    EXPECT_EQ(shown(c::balloon_term, 2), "n/a");
    EXPECT_TRUE(red_cols(1).empty());
    EXPECT_TRUE(red_cols(2).empty());
    // Both save as they stand.
    EXPECT_EQ(save_status("ivrmbls.dat"), 0);
}

// A hybrid balloon loan starts with a one-month fixed-rate term; two staged
// loans of one identifier update two rows of it in grid order, and a third
// becomes a new row.
TEST_F(Part1hImport, SameIdentifierTwice_UpdatesTwoRowsInOrderThenAddsOne) {
    std::vector<Loan> rows(2);
    rows[0].id = "DUP", rows[1].id = "dup ";
    std::vector<StagedLoan> loans = {staged("DUP"), staged("DUP"), staged("DUP")};
    for (size_t i = 0; i < loans.size(); ++i) loans[i].balance = 100 * static_cast<float>(i + 1);
    loans[1].method = import::mbl_method::interest_only_balloon_variable;
    loans[1].interest_only_term = {2, 0};
    stage(loans);
    open_offered(rows);
    ASSERT_TRUE(update().user_click());
    EXPECT_TRUE(user.boxes().empty());
    ASSERT_EQ(ih_screen->row_count(), 3);
    EXPECT_EQ(g().value(c::balance, 1), "100");
    EXPECT_EQ(g().value(c::balance, 2), "200");
    EXPECT_EQ(g().value(c::balance, 3), "300");
    EXPECT_EQ(g().text(c::method, 2), "Hyb Int Only Balloon");
    EXPECT_EQ(shown(c::fixed_term, 2), "00-01");
    EXPECT_EQ(shown(c::io_term, 2), "02-00");
    EXPECT_EQ(shown(c::balloon_term, 2), "07-06");
}

// ---- Part 1G --------------------------------------------------------------------

namespace g_col = part1g_col;

class Part1gImport : public LoanImportFixture<part1g_rig::Part1gRig, IndFixedRateMbls, part1g_rig::Loan,
                                               import::StagingPart::Part1G> {
protected:
    IndFixedRateMbls& screen() override { return *ind_screen; }
};

// A staged Balloon loan originated 01-22, as the fixed-rate file keeps it.
StagedLoan staged_fixed(const std::string& id) {
    StagedLoan l = staged(id);
    l.repricing_month = l.repricing_year = 0;
    l.repricing_interval = {};
    l.annual_cap = l.lifetime_max = l.floor = 0;
    return l;
}

// The grid holds C3 (the current row, with a matured term in red) and A1 of
// its own line, factor and prepayment rate; the import holds " a1 " and B7.
TEST_F(Part1gImport, Merge_MatchedRowOverwrittenNewRowAppendedMissingRowMagenta) {
    std::vector<part1g_rig::Loan> rows(2);
    rows[0].id = "C3", rows[0].originated[0] = 1, rows[0].originated[1] = 0, rows[0].original[0] = 1;
    rows[1].id = "A1", rows[1].line = 23, rows[1].method = 3, rows[1].rsf = 0.75, rows[1].prepayment = 4;
    rows[1].risk_weight = 50;
    stage({staged_fixed("  a1"), staged_fixed("B7")});
    user.answer_when(matured_loans_reminder, Answer::OK);
    IndFixedRateMbls& s = open_offered(rows);
    ASSERT_EQ(bg(g_col::original_term, 1), grid::kRed);
    EXPECT_TRUE(update().enabled());
    EXPECT_EQ(status_file(), " 1 \r\n");
    const std::string a1_risk = g().value(g_col::risk_weight, 2);
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(update().user_click());

    ASSERT_EQ(s.row_count(), 3);
    // A1 (row 2): columns 3-10 from the import...
    EXPECT_EQ(g().value(g_col::balance, 2), "750");
    EXPECT_EQ(g().text(g_col::method, 2), "Balloon");
    EXPECT_EQ(shown(g_col::per_100, 2), "n/a");
    EXPECT_EQ(g().text(g_col::originated, 2), "01-22");
    EXPECT_EQ(g().text(g_col::original_term, 2), "25-00");
    EXPECT_EQ(shown(g_col::io_term, 2), "n/a");
    EXPECT_EQ(g().text(g_col::balloon_term, 2), "07-06");
    EXPECT_EQ(g().value(g_col::loan_rate, 2), "7.25");
    // ...1, 2 and 11-13 its own.
    EXPECT_EQ(g().text(g_col::loan_id, 2), part1e_rig::pad("A1", 24));
    EXPECT_EQ(g().text(g_col::line, 2), "23  *" + part1e_rig::pad("Line title 23", 24));
    EXPECT_EQ(g().value(g_col::rsf, 2), "0.75");
    EXPECT_EQ(g().value(g_col::prepayment, 2), "4");
    EXPECT_EQ(g().value(g_col::risk_weight, 2), a1_risk);
    EXPECT_TRUE(cols_of(grid::kRed, 2).empty());

    // B7 (row 3): appended; only its line is still to be chosen.
    EXPECT_EQ(g().text(g_col::loan_id, 3), part1e_rig::pad("B7", 24));
    EXPECT_EQ(g().text(g_col::balloon_term, 3), "07-06");
    EXPECT_EQ(g().value(g_col::rsf, 3), "0.5");
    EXPECT_EQ(cols_of(grid::kRed, 3), (std::vector<int>{g_col::line}));
    for (int col = 1; col <= g_col::prepayment; ++col)
        if (col != g_col::line && bg(col, 3) != grid::kDarkGrey) {
            EXPECT_EQ(bg(col, 3), grid::kWhite) << col;
        }

    // C3 (row 1, yellow before): magenta over its white and yellow cells; its
    // red and dark grey cells keep their colours, so row 1 shows no yellow.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, magenta_text);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    for (int col : {g_col::loan_id, g_col::line, g_col::balance, g_col::method, g_col::loan_rate, g_col::prepayment})
        EXPECT_EQ(bg(col, 1), grid::kMagenta) << col;
    EXPECT_EQ(cols_of(grid::kRed, 1), (std::vector<int>{g_col::originated, g_col::original_term}));
    EXPECT_EQ(bg(g_col::per_100, 1), grid::kDarkGrey);
    EXPECT_TRUE(cols_of(grid::kYellow, 1).empty());
    EXPECT_EQ(g().active_row(), 1);
    EXPECT_EQ(g().active_col(), 1);

    // An unsaved change, offered no more; the status waits for the first
    // Save or closing prompt, and a No there withdraws the offer as well.
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
    EXPECT_FALSE(update().enabled());
    EXPECT_EQ(status_file(), " 1 \r\n");
    const std::string saved = scenario_bytes("ifrmbls.dat");
    user.answer(Answer::No);
    ASSERT_TRUE(s.close());
    EXPECT_EQ(status_file(), "0\r\n");
    EXPECT_EQ(scenario_bytes("ifrmbls.dat"), saved);
}

TEST_F(Part1gImport, Limits_MoreThan5000RecordsOrRowsRefuseTheWholeMerge) {
    stage(std::vector<StagedLoan>(5001, staged_fixed("X")));
    open_offered({part1g_rig::Loan{}});
    expect_refused("There are more than 5000 entries.", "CU/Tessaly");
    ASSERT_TRUE(ind_screen->close());
    user.clear_log();

    std::vector<part1g_rig::Loan> rows(4999);
    rows[0].id = "KEEP";
    stage({staged_fixed("keep"), staged_fixed("NEW-1"), staged_fixed("NEW-2")});
    open_offered(rows);
    expect_refused("Number of loans must be <= 5000.", "Reminder:");
    EXPECT_EQ(ind_screen->row_count(), 4999);
}

// A staged method of -1 keeps the row's "$ per 100" and its figure; a
// record cut short refuses the merge, naming the file and line.
TEST_F(Part1gImport, NoStagedMethodKeepsTheFigureAndAShortRecordChangesNothing) {
    std::vector<part1g_rig::Loan> rows(1);
    rows[0].id = "PER100", rows[0].method = 6, rows[0].per_100 = 2.5;
    StagedLoan loan = staged_fixed("PER100");
    loan.method = import::mbl_method::unrecognised;
    std::string bytes = staging_bytes({loan}, import::StagingPart::Part1G);
    stage_bytes(bytes + part1e_rig::pad("SHORT", 24) + " 100  1  1  22 \r\n");
    open_offered(rows);
    const std::vector<std::string> before = cells();
    user.answer(Answer::OK);
    ASSERT_TRUE(update().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("Part1GMBLS.dat, line 2"), std::string::npos)
        << user.boxes()[0].box.text;
    EXPECT_EQ(cells(), before);
    EXPECT_TRUE(update().enabled());
    ASSERT_TRUE(ind_screen->close());
    user.clear_log();

    stage_bytes(bytes);
    IndFixedRateMbls& s = open_offered(rows);
    ASSERT_TRUE(update().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(g().text(g_col::method, 1), "$ per 100");
    EXPECT_EQ(g().value(g_col::per_100, 1), "2.5");
    for (int col : {g_col::original_term, g_col::io_term, g_col::balloon_term})
        EXPECT_EQ(shown(col, 1), "n/a") << col;
    EXPECT_EQ(g().value(g_col::balance, 1), "750");
    // The merged loan saves, and the Save withdraws the offer.
    s.save();
    EXPECT_FALSE(s.changed());
    EXPECT_EQ(status_file(), "0\r\n");
    EXPECT_EQ(line_of(scenario_bytes("ifrmbls.dat"), 3),
              part1e_rig::pad("PER100", 24) +
                  "  22  750  6   2.5   1   22   0   0   0   0   0   0  7.25 0.5 0  0  ");
}

}  // namespace
}  // namespace tessaly::alm
