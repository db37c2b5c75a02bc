// Analyze with every screen module installed, as the program plugs in the
// holdings checks: the boxes the staged holdings give, what stops the run
// and the index-rate reminder once per opened scenario.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/holdings/holdings_file.h"
#include "tests/almgui/bonds/vr_bond_rig.h"
#include "tests/almgui/holdings/holdings_rows.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

using test_rig::VrBond;

class HoldingsRun : public testing::AnalysisRig {
protected:
    void SetUp() override {
        AnalysisRig::SetUp();
        scenario("frbonds.dat", "0\r\n0\r\n");
        // A statement that balances as the run's rebuild of the closed Part 1
        // screens' lines sums it again.
        scenario("finance.dat", testing::finance_file({{2, 2408}, {80, 2408}, {98, 68}, {99, 68}, {100, 68}, {101, 68},
                                                       {102, 68}, {103, 68}, {104, 408}, {105, 2000}}));
        scenario("version.dat", "1027\r\n");
        loader.add(engine_library, engine_entry, [this](std::string*) {
            ++engine_calls;
            program("almexec.rpt", "report\r\n");
        });
        install_screens();
    }
    void TearDown() override {
        clear_screen_modules();
        AnalysisRig::TearDown();
        forms::app().reset();
    }
    std::vector<std::string> analyze() {
        user.clear_log();
        run_analysis();
        std::vector<std::string> texts;
        for (const auto& b : user.boxes()) texts.push_back(b.box.text);
        return texts;
    }
    int engine_calls = 0;
};

// Rows of no par, so that the run's rebuild of the closed screen's lines
// leaves the statement as it balances.
VrBond vr_row(const char* id, int type, int libor) {
    VrBond b;
    b.id = id;
    b.par = b.book = 0;
    b.type = type;
    b.libor = libor;
    b.mm = 6, b.dd = 30, b.yy = 30;
    b.callable = 2;
    return b;
}

TEST_F(HoldingsRun, ReferencedLiborIsRemindedOncePerOpenedScenario) {
    scenario("vrbonds.dat", test_rig::vrbonds({vr_row("FTF", 4, 2), vr_row("VRB", 3, 4)}));
    user.answer(dialogs::Answer::Yes);
    auto boxes = analyze();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "REMINDER!\n\nThe following index rates have been referenced by bonds in Part 1C,\nPart 1D or Part 2:\n"
              " \n3mo Libor\n \nBe sure to update these rates in Part 5A and/or 5D.\n\nDo you wish to run the "
              "analysis?");
    EXPECT_EQ(engine_calls, 1);

    EXPECT_TRUE(analyze().empty()) << "the same opened scenario is reminded once";
    EXPECT_EQ(engine_calls, 2);

    open_scenario_data();
    user.answer(dialogs::Answer::No);
    user.answer_when("Analysis Terminated", dialogs::Answer::OK);
    boxes = analyze();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("3mo Libor"), std::string::npos);
    EXPECT_EQ(engine_calls, 2) << "No ends the run";
}

TEST_F(HoldingsRun, ChangedCmoModelInPart1BStopsTheChecksEvenOnYes) {
    // The later checks would find a matured variable-rate bond.
    test_rig::write_holdings_rows(dir / "ALM01" / "frmbs.dat", frmbs_layout(),
                                  {{{"id", "CMO1"}, {"line", "55"}, {"maturity_month", "6"}, {"maturity_year", "30"},
                                    {"type", "2"}, {"term_years", "30"}, {"average_life", "-99"}}});
    VrBond matured = vr_row("OLD", 3, 0);
    matured.yy = 20;
    scenario("vrbonds.dat", test_rig::vrbonds({matured}));
    user.answer(dialogs::Answer::Yes);
    const auto boxes = analyze();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The CMO Models for Part 1B have changed."), std::string::npos);
    EXPECT_EQ(engine_calls, 0);
}

TEST_F(HoldingsRun, Part1DSavedWithErrorsIsOneBoxAndNoEngine) {
    scenario("vrmbs.dat", "1\r\n 4 \r\n");
    user.answer(dialogs::Answer::Yes);
    const auto boxes = analyze();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\n\nPart 1D has input errors or is incomplete.\n\nAnalysis aborted!"), std::string::npos);
    EXPECT_EQ(engine_calls, 0);
}

TEST_F(HoldingsRun, LiborBorrowingAndVariableRateMbsAreRemindedTogether) {
    // A market rate on line 105, which has no balance to warn about.
    std::string fmvinc;
    for (int r = 1; r <= 88; ++r)
        fmvinc += r == 83 ? " 5  5  1  5  0  0  0  0  0  0  0 \r\n" : " 0  0  0  0  0  0  0  0  0  0  0 \r\n";
    scenario("fmvinc.dat", fmvinc);
    test_rig::write_holdings_rows(dir / "ALM01" / "borrow.dat", borrow_layout(),
                                  {{{"id", "BF0001"}, {"line", "105"}, {"maturity_month", "6"}, {"maturity_year", "30"},
                                    {"loan_type", "4"}}});
    // An ARM on the prime rate.
    test_rig::write_holdings_rows(dir / "ALM01" / "vrmbs.dat", vrmbs_layout(),
                                  {{{"id", "ARM1"}, {"line", "64"}, {"maturity_month", "6"}, {"maturity_year", "30"},
                                    {"coupon", "5"}, {"type", "1"}, {"index", "3"}, {"amort_years", "30"},
                                    {"repricing_years", "1"}}});
    user.answer(dialogs::Answer::Yes);
    const auto boxes = analyze();
    ASSERT_EQ(boxes.size(), 1u) << boxes.back();
    EXPECT_NE(boxes[0].find(" \nPrime\n3mo Libor\n \n"), std::string::npos) << boxes[0];
    EXPECT_EQ(engine_calls, 1);
}

}  // namespace
}  // namespace tessaly::alm
