// The Part 1F writers: the file a valid grid becomes (basis and interval in
// their own forms), the statement lines and line data with the floor, the
// row checks with their messages, and the rebuild from file.
#include "almgui/business_loans/part1f_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "almgui/statement/line_data.h"
#include "tests/almgui/business_loans/part1f_rig.h"

namespace tessaly::alm {
// A namespace of its own, not an anonymous one: the file shares a compiled
// unit with other tests of its folder, whose helpers have the same names.
namespace part1f_writer_cases {

using dialogs::Answer;
using part1f_rig::Loan;
using test_rig::line_of;
namespace p1f = part1f_col;

// A test opens the screen from records, saves its grid through the writer and reads back the bytes
// left in the scenario. The rebuild is run after the screen is closed, from vrmbls.dat.
class Part1fWriter : public part1f_rig::Part1fRig {
protected:
    // Status 0 means the files were written, -1 that a check refused the grid.
    Integer save() {
        Integer status = 0;
        save_pt_1f("vrmbls.dat", status);
        return status;
    }
    // A refusal has to leave all three files alone and a repeated save has to reproduce all three,
    // so they are compared together, byte for byte.
    struct Files {
        std::string vrmbls, finance, fmvinc;
        bool operator==(const Files&) const = default;
    };
    Files files() {
        return {scenario_bytes("vrmbls.dat"), scenario_bytes("finance.dat"), scenario_bytes("fmvinc.dat")};
    }
};

// An anniversary row, a "Cal.-Oct" row every six months, a "$ per 100" row
// and a loan type of 24 characters with commas: the golden file, and a load
// of it saves byte for byte.
TEST_F(Part1fWriter, EveryBasis_GoldenFileAndLoadThenSaveIsByteIdentical) {
    std::vector<Loan> rows(4);
    rows[0].interval[0] = 1, rows[0].interval[1] = 6;
    rows[1].basis = 2, rows[1].basis_month = 10, rows[1].interval[0] = 0, rows[1].interval[1] = 6;
    rows[1].method = part1f_method::hybrid, rows[1].fixed[0] = 5;
    rows[2].method = part1f_method::per_100, rows[2].per_100 = 1.5, rows[2].original[0] = 9;
    rows[3].type = "SBA, 7A, FLOATING, PRIME";
    rows[3].line = 44, rows[3].floor = 4.25, rows[3].yield = 7.125, rows[3].rsf = 0.5;
    open(rows);
    ASSERT_EQ(save(), 0);
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("business_loans/vrmbls_every_basis.dat", scenario_bytes("vrmbls.dat"));
    const std::string file = scenario_bytes("vrmbls.dat");
    // The fields are basis, basis month, interval years, interval months and the annual cap of 2.
    // The anniversary row has "00" for its month where the calendar row has 10, and the spacing
    // differs too, so each form is checked as a whole.
    EXPECT_NE(line_of(file, 3).find("  1 00  1   6 2 "), std::string::npos) << line_of(file, 3);
    EXPECT_NE(line_of(file, 4).find("  2  10   0   6 2 "), std::string::npos) << line_of(file, 4);
    // The 25 characters take in the blank after the name; its commas are written as plain text,
    // without quotes.
    EXPECT_EQ(line_of(file, 6).substr(0, 25), "SBA, 7A, FLOATING, PRIME ");

    const Files first = files();
    // open_existing() reads back what the writer made; open() would first replace the file with
    // the rig's own print form.
    ASSERT_TRUE(vr_screen->close());
    open_existing();
    EXPECT_EQ(g().text(p1f::basis, 2), "Cal.-Oct");
    EXPECT_EQ(g().text(p1f::interval, 2), "   00-06");
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(first.vrmbls, scenario_bytes("vrmbls.dat"));
    EXPECT_EQ(files(), first);
}

TEST_F(Part1fWriter, TwoRowsOnLine38_BalanceYieldAndFloorAndTheRebuildGivesTheSameBytes) {
    // All five lines switched to Part 1F.
    scenario_file("mbllines.dat",
                  "1 0 0\r\n0 1 0\r\n0 0 0\r\n0 0 0\r\n1 0 0\r\n1 0 0\r\n1 0 0\r\n1 0 0\r\n1 0 0\r\n");
    // Averages are weighted by balance: yield (100 x 4 + 300 x 8) / 400 = 7, floor (100 x 2 + 300
    // x 6) / 400 = 5, rsf (100 x 1 + 300 x 0.5) / 400 = 0.625. Plain averages would give 6, 4 and
    // 0.75 and fail.
    std::vector<Loan> rows(2);
    rows[0].balance = 100, rows[0].yield = 4, rows[0].floor = 2;
    rows[1].balance = 300, rows[1].yield = 8, rows[1].floor = 6, rows[1].rsf = 0.5;
    open(rows);
    ASSERT_EQ(save(), 0);
    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 38), " 400 ");
    for (int line : {37, 39, 40, 44}) EXPECT_EQ(line_of(finance, line), " 0 ") << line;
    for (int line : {41, 42, 43}) EXPECT_EQ(line_of(finance, line), " " + std::to_string(10 * line) + " ") << line;
    EXPECT_FLOAT_EQ(part5c_yield[37], 7);
    EXPECT_FLOAT_EQ(part5c_floor[37], 5);
    EXPECT_FLOAT_EQ(part5c_rsf_rising[37], 0.625f);
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    EXPECT_EQ(line_of(fmvinc, 37), " 7  1  2  3  100  0  5  .625  .625  1  6 ");
    EXPECT_EQ(line_of(fmvinc, 43), " 0  1  2  3  100  0  0  0  0  1  6 ");

    const Files saved = files();
    ASSERT_TRUE(vr_screen->close());
    // Both files go back to their starting contents, so the match below has to come from the
    // rebuild.
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    rebuild_totals_pt_1f();
    EXPECT_EQ(files(), saved);

    // A draft leaves the lines as they were last rebuilt.
    scenario_file("vrmbls.dat", "1\r\n 2 \r\n");
    scenario_file("finance.dat", test_rig::finance_file());
    rebuild_totals_pt_1f();
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
}

// The name also becomes the test's name; red_col is read only when there is a message.
struct Part1fCheck {
    const char* name;
    Loan row;
    const char* message;  // nullptr: the row passes
    int red_col;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Part1fCheck.
void PrintTo(const Part1fCheck& k, std::ostream* os) { *os << k.name; }

// Starting from the valid default row, a case can fail only through the fields it changes.
Loan loan_1f_with(std::function<void(Loan&)> change) {
    Loan l;
    change(l);
    return l;
}

// The statement date is 06-15-24.
const Part1fCheck part1f_row_checks[] = {
    {"yield below the floor", loan_1f_with([](Loan& l) { l.yield = 3.999, l.floor = 4; }),
     "The Average Yield cannot be less than the floor", p1f::floor},
    {"yield at the floor", loan_1f_with([](Loan& l) { l.yield = 4, l.floor = 4; }), nullptr, 0},
    {"hybrid fixed term as long as the original", loan_1f_with([](Loan& l) { l.method = 5, l.fixed[0] = 20; }), nullptr, 0},
    {"hybrid fixed term a month longer", loan_1f_with([](Loan& l) { l.method = 5, l.fixed[0] = 20, l.fixed[1] = 1; }),
     "The Fixed Rate Term must be <= the Original Term.", p1f::fixed_term},
    {"balloon as long as the original", loan_1f_with([](Loan& l) { l.method = 2, l.balloon[0] = 20; }),
     "The Balloon Term must be < the Original Term.", p1f::balloon_term},
    {"interest only as long as the original", loan_1f_with([](Loan& l) { l.method = 4, l.io[0] = 20; }),
     "The Interest Only Term must be < the Original Term.", p1f::io_term},
    {"fixed term as long as the balloon",
     loan_1f_with([](Loan& l) { l.method = 7, l.fixed[0] = 5, l.io[0] = 2, l.balloon[0] = 5; }),
     "The Fixed Rate Term must be < the Balloon Term.", p1f::fixed_term},
    {"interest only as long as the balloon",
     loan_1f_with([](Loan& l) { l.method = 7, l.fixed[0] = 2, l.io[0] = 5, l.balloon[0] = 5; }),
     "The Interest Only Term must be < the Balloon Term.", p1f::io_term},
    {"fixed term above 60 years", loan_1f_with([](Loan& l) { l.method = 6, l.original[0] = 60, l.fixed[0] = 61; }),
     "The Fixed Rate Term must be <= 60 years.", p1f::fixed_term},
    {"offered the month after", loan_1f_with([](Loan& l) { l.offered[0] = 7, l.offered[1] = 24; }),
     "The Origination Date must be on or before the Financial Statement Date.", p1f::first_offered},
    {"per 100 meets only the date and floor checks", loan_1f_with([](Loan& l) { l.method = 8, l.original[0] = 99; }),
     nullptr, 0},
};

class Part1fRowCheck : public Part1fWriter, public ::testing::WithParamInterface<Part1fCheck> {};

// Row 1 is valid and row 2 is the case, so unchanged files also show that row 1 was not written
// before row 2 was checked.
TEST_P(Part1fRowCheck, StopsAtTheFirstFailureWritingNothing) {
    const Part1fCheck& k = GetParam();
    open({Loan{}, k.row});
    const Files before = files();
    if (k.message) user.answer_when(k.message, Answer::OK);
    const int beeps_before = beeps();
    const Integer status = save();
    if (!k.message) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(user.boxes().empty());
        EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 38), " 2000 ");
        return;
    }
    EXPECT_EQ(status, -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(bg(k.red_col, 2), grid::kRed);
    EXPECT_EQ(g().active_col(), k.red_col);
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_EQ(beeps() - beeps_before, 1);
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1fRowCheck, ::testing::ValuesIn(part1f_row_checks), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores: "yield at the floor" becomes
    // yield_at_the_floor. Names must still differ after this. The cast is needed because isalnum
    // is undefined for negative values.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace part1f_writer_cases
}  // namespace tessaly::alm
