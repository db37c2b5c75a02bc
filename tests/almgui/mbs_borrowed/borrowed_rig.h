/*
 * Turns a list of plain borrowings into the bytes of a holdings file and opens the Part 2 screen
 * on them, so that a test states just the fields it cares about. SetUp installs the modules and
 * writes the scenario's other files; open then writes borrow.dat and hands over to open_existing,
 * which loads what the folder holds at that moment. Files must therefore be in place, and answers
 * to boxes shown while loading must be queued, before either call.
 */
#pragma once
// A scenario folder with a statement date of 12-31-05, statement titles, a
// statement and line data that tell every line apart, the title word
// "Advance   " and a borrow.dat made from a few borrowings; the Part 2
// screen and the title dialog installed as the program installs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/core/screen_writers.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/mbs_borrowed/borr_fund_title.h"
#include "almgui/mbs_borrowed/borrowed_funds.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/holdings/holdings_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::test_rig {

// One record of borrow.dat.
struct Borrowing {
    // The defaults make a row that loads with no red cell and no reminder: the maturity is after
    // the statement date, and FR Term uses none of columns 10-16.
    std::string id = "FHLB0001";
    std::string issuer = "Home Loan Bank";
    int line = 105;
    std::string balance = "1000";
    int mm = 6, dd = 30, yy = 10;
    std::string cost = "4.25";
    int interest_paid = 2;
    std::string rsf = "1";
    int type = 2;  // FR Term
    int amort = 0;
    int cm = 0, cd = 0, cy = 0;
    std::string strike = "0.0";
    int repricing = 0;
    int amort_years = 0, amort_months = 0, balloon_years = 0, balloon_months = 0;
    double prepay = 0;
};

// Made in `folder` (a test's own: tests run side by side).
inline std::string borrow_file(const std::vector<Borrowing>& rows, const std::filesystem::path& folder) {
    const HoldingsLayout& layout = borrow_layout();
    const std::filesystem::path tmp = folder / "borrow-rig.tmp";
    {
        // The writer has a block of its own, so it is closed and gone before the file is read back
        // and removed.
        rt::TextWriter out(tmp.string());
        write_holdings_head(out, false, int(rows.size()));
        for (const Borrowing& b : rows) {
            HoldingsRecord rec;
            // The items must exist before the two helpers below index them; they find each place
            // by field name, so the order of the calls does not matter.
            rec.items.resize(layout.size());
            auto text = [&](const char* n, const std::string& t) { rec.items[holdings_field(layout, n)].text = t; };
            auto num = [&](const char* n, double v) { rec.items[holdings_field(layout, n)].number = v; };
            text("id", b.id);
            text("issuer", b.issuer);
            num("line", b.line);
            text("balance", b.balance);
            num("maturity_month", b.mm), num("maturity_day", b.dd), num("maturity_year", b.yy);
            text("cost", b.cost);
            num("interest_paid", b.interest_paid);
            text("rsf", b.rsf);
            num("loan_type", b.type);
            num("amort_frequency", b.amort);
            num("conversion_month", b.cm), num("conversion_day", b.cd), num("conversion_year", b.cy);
            text("strike", b.strike);
            num("repricing", b.repricing);
            num("balloon_amort_years", b.amort_years), num("balloon_amort_months", b.amort_months);
            num("balloon_years", b.balloon_years), num("balloon_months", b.balloon_months);
            num("prepay", b.prepay);
            write_holdings_record(out, layout, rec);
        }
        out.close();
    }
    // The file is read as bytes because the result is written out again as borrow.dat.
    std::string bytes = test::read_bytes(tmp);
    std::filesystem::remove(tmp);
    return bytes;
}

class BorrowedRig : public HoldingsRig<BorrowedFunds> {
protected:
    void SetUp() override {
        start({part2_module(), borr_fund_title_module()}, " 12 \r\n 31 \r\n 5 \r\n");
        scenario_file("finance.dat", finance_file());
        scenario_file("fmvinc.dat", fmvinc_file());
        scenario_file("borrtit.dat", "Advance   \r\n");
    }
    void TearDown() override {
        // The screen and the dialog go first, while what the base class set up for them is still
        // there.
        screen.reset();
        destroy_borr_fund_title();
        HoldingsRig::TearDown();
    }

    BorrowedFunds& open(const std::vector<Borrowing>& rows) {
        scenario_file("borrow.dat", borrow_file(rows, dir.path()));
        return open_existing();
    }
    BorrowedFunds& open_existing() {
        // The base class has a method of the same name, and without the qualifier this would call
        // itself without end.
        HoldingsRig::open_existing();
        // An ASSERT returns without a value and cannot be used in a function that returns a
        // reference, hence the EXPECT.
        EXPECT_TRUE(screen->is_open());
        return *screen;
    }
    bool not_applicable(int col, int row) {
        // Both signs are required, since colour alone does not show that the cell is closed to
        // entry.
        return g().cell_type(col, row) == grid::CellType::StaticText && bg(col, row) == grid::kDarkGrey;
    }
    // Picks loan type t (1..9) in a row, as the user does.
    void pick_type(int row, int t) { g().user_pick(part2_col::loan_type, row, t - 1); }
};

}  // namespace tessaly::alm::test_rig
