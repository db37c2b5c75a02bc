// A refused Save says where it stopped: on the sample scenario each screen
// whose writer checks is opened as its menu item opens it, given an entry
// its rule refuses, and saved with its Save button. The refusal keeps the
// screen's own words and names the cell (row, title, column and heading) or
// the field, and the file is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/income_sim/interest_rate.h"
#include "almgui/income_sim/yield_tables.h"
#include "almgui/screens/screen_list.h"
#include "almgui/scenarios/scenario_store.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

// Named: the folder's tests are built as one unit.
namespace save_refusals_test {

// Drives a table of refused saves through one parameterized test. A RefusalCase pairs a screen and
// its data file with a lambda that spoils an entry and the exact words expected back. SetUp copies
// the shipped program into a temporary folder, puts a scripted user in place of real message boxes
// and opens the sample scenario; the test body then opens the screen, spoils it, presses Save, and
// compares the first box and the file's bytes. Program state, the window registry and the forms
// list are global, so SetUp starts by resetting and TearDown ends by doing so.
const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// One row of the table. `window` has to match both the screen module's window and the form's name,
// since the test uses it to open the screen and then to find it.
struct RefusalCase {
    const char* name;
    const char* window;
    // A bare file name, looked up in the scenario folder ALM01 of the temporary copy.
    const char* file;                             // the file the refused save leaves alone
    // Runs after the screen is open. A case may ignore the form it is given and go through the
    // screen's own accessors, as the Part 5A cases do.
    std::function<void(forms::Form&)> break_it;   // the entry the rule refuses, as the user makes it
    // Compared for equality, so line breaks, leading blanks and the spelling of the message all
    // count.
    const char* text;                             // the refusal, whole
    bool offers_draft = false;                    // a holdings screen then offers to keep a draft
};

// Takes the first grid in control order. A form without one throws, which fails the case instead
// of returning a dangling reference.
grid::Sheet& sheet(forms::Form& f) {
    for (const auto& c : f.controls())
        if (auto* g = dynamic_cast<grid::Sheet*>(c.get())) return *g;
    throw std::runtime_error(f.name() + " has no grid");
}

// Returns what the click itself reports, or false when no button is captioned "&Save", so the
// caller's assertion covers both a missing button and a click that did not go through.
bool press_save(forms::Form& f) {
    for (const auto& c : f.controls()) {
        if (auto* b = dynamic_cast<forms::CommandButton*>(c.get()); b && b->caption() == "&Save")
            return b->user_click();
        // Save may be either of two button classes, so both casts are tried on a control before
        // moving on.
        if (auto* b = dynamic_cast<forms::ThreeDButton*>(c.get()); b && b->caption() == "&Save")
            return b->user_click();
    }
    return false;
}

// Built when the suite is instantiated, before any screen exists, which is why the entries are
// lambdas. `user_enter` takes the column first, then the row: (7, 2) is reported as "Row 2, column
// 7". The cell named may differ from the one typed in: a new par in column 4 is refused at the
// book value in column 5, and a bad sum at its total.
std::vector<RefusalCase> refusal_cases() {
    return {
        {"Part1A_BookValueRedAfterANewPar", "Fixed_Rate_Bonds", "frbonds.dat",
         [](forms::Form& f) { sheet(f).user_enter(4, 1, "2500"); },
         "In PART 1A -  PARAMETERS FOR FIXED-RATE BONDS & CDs\n"
         "all red cells must be defined before an analysis can be run.\n\n"
         "Row 1, column 5: Book Value ($000s)", true},
        {"Part1G_NewRowWithoutItsId", "Ind_Fixed_Rate_MBLs", "ifrmbls.dat",
         [](forms::Form& f) {
             for (const auto& c : f.controls()) {
                 auto* b = dynamic_cast<forms::CommandButton*>(c.get());
                 if (b && b->caption() == "&Add Row") b->user_click();
             }
         },
         "In PART 1G -  PARAMETERS FOR INDIVIDUAL FIXED-RATE MEMBER BUSINESS LOANS\n"
         "all red cells must be defined before an analysis can be run.\n\n"
         "Row 1, column 1: Loan ID Number*", true},
        {"Part6_RedFirstOfferedDate", "Fixed_rate", "frate.dat",
         [](forms::Form& f) { sheet(f).user_enter(7, 2, "0125"); },
         "In PART 6 - PARAMETERS FOR FIXED-RATE LOANS\nall red cells must be defined before saving.\n\n"
         "Row 2 (3 USED AUTO LOANS), column 7: Date First Offered (mm-yy)"},
        {"Part5A_RampMonthsAbove24", "Interest_rate", "shock.dat",
         [](forms::Form&) { interest_rate_screen()->ramp_months().user_enter("30"); },
         "The maximium number of ramp months is 24.\n\nPart 5A, Ramp Months"},
        {"Part5A_FrMbsTableWithASteepeningCurve", "Interest_rate", "shock.dat",
         [](forms::Form&) {
             interest_rate_screen()->steepening().user_click();
             interest_rate_screen()->line_switch_of(56).user_click();
         },
         "The FR MBS Yield Table can only be used for Parallel Rate Shocks, not Steepening or Flattening Yield "
         "Curves.\n\nPart 5A, Yield Curve Type"},
        // Its message names the two fields in its rule.
        {"YieldCurveTable_ShortTermNotBelowMediumTerm", "YieldCurve", "yldcurve.dat",
         [](forms::Form& f) { f.get<forms::EditLong>("MaxShortTerm").user_enter("60"); },
         "In Options - Yield Curve Table\n"
         "The maximum short term months must be less than the maximum medium term months."},
        {"Part5C_YieldBelowItsFloor", "Yields_Rates", "fmvinc.dat",
         [](forms::Form& f) { sheet(f).user_enter(6, 30, "99"); },
         "Yield must be greate than or equal to the floor.\n\n"
         "Part 5C, row 30 (27 *1ST MORTGAGE ARM 1 YEAR), column 2: AVERAGE YIELD/COST (%)"},
        {"Part9_UserEstimateNotTotalling100", "Seasonality_modes", "season.dat",
         [](forms::Form& f) { sheet(f).user_enter(1, 6, "50"); },
         "               Part 9\nUser-Estimates must total 100%\n           Data not saved\n\n"
         "Row 6 (MODE(S- 5) User Estimate I), column 13: TOTAL"},
        {"Part10A_RowOver100", "Caps_on_Arms", "armcap.dat",
         [](forms::Form& f) {
             // 60 and 50 already make 110, over the limit of 100 whatever else the row holds.
             sheet(f).user_enter(2, 1, "60");
             sheet(f).user_enter(3, 1, "50");
         },
         "In PART 10A: % OF LOANS IN EACH CAP STRUCTURE:\n"
         "The sum of pcts in a row must be less than or equal to 100.\n\n"
         "Row 1 (27 1ST MORTGAGE ARM 1 YEAR), column 12: No Caps"},
        {"Part11A_ShockTestsOutOfOrder", "NEV_guidelines", "almpolcy.dat",
         [](forms::Form& f) { sheet(f).user_enter(1, 5, "-400"); },
         "In PART 11A -  ALM POLICY GUIDELINES FOR NEV,\n"
         "the USER-DEFINED SHOCK TESTS must be in ascending order\n"
         "before the data in this screen can be saved.\n\n"
         "Row 5, column 1: User-Defined Shock Tests in Basis Points"},
        {"Part3_MonthTotalBeyondTheStatement", "Member_certs", "certs.dat",
         [](forms::Form& f) {
             // Three amounts are needed: two make 1,999,999,998, still under 2,147,483,647, while
             // three make 2,999,999,997.
             for (int col = 1; col <= 3; ++col) sheet(f).user_enter(col, 1, "999999999");
         },
         "A total of Part 3 is larger than the financial statement can hold (2,147,483,647 thousand).\n"
         "Correct the amounts of the total shown in red; Part 3 was not saved.\n\n"
         "Row 1 (01 Jan-25), column 7: 104. TOT CERTS"},
    };
}

class SaveRefusals : public ::testing::TestWithParam<RefusalCase> {
protected:
    // The reset comes first because it would wipe the folder, location and title set below it, and
    // the scenario list is read only once those are in place. The scripted user is installed
    // before the scenario opens, so boxes raised on the way do not wait for a person. If the final
    // assertion fails, the test body is skipped but TearDown still runs.
    void SetUp() override {
        reset_program_state();
        clear_window_registry();
        fs::copy(shipped, folder.path(), fs::copy_options::recursive);
        program_folder = folder.path().string();
        data_location = "alm";
        app_title = edition_title(false);
        user.install();
        user.on_unexpected([](const std::string&) {});  // the reminders the edit itself brings
        read_scenario_list();
        install_screens();
        main.show();
        ASSERT_EQ(open_scenario("Sample Credit Union"), ListChange::Done);
    }
    void TearDown() override {
        // Walks a copy of the list, so that unloading a form cannot disturb the loop. The main
        // form is left to the fixture's own destruction.
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms()))
            if (!f->is_mdi_main() && f->loaded()) {
                // Queued before the unload, in case closing a screen with the spoiled entry asks a
                // question.
                user.answer(dialogs::Answer::No);
                f->unload();
            }
        destroy_yield_tables();
        destroy_interest_rate();
        clear_screen_modules();
        clear_window_registry();
        forms::app().reset();
        reset_program_state();
    }

    // Declared first and so destroyed last, after the scripted user and the main form.
    test::TempDir folder;
    dialogs::ScriptedUser user;
    forms::Form main{"main", forms::FormKind::MdiMain};
};

TEST_P(SaveRefusals, TheRefusalNamesWhereItStoppedAndTheFileStays) {
    const RefusalCase& c = GetParam();
    const fs::path file = folder.path() / "ALM01" / c.file;
    // Read before the screen opens, so a write made by opening or editing would fail the
    // comparison too, not just one made by Save.
    const std::string before = test::read_bytes(file);
    forms::Form* f = nullptr;
    for (const ScreenModule& m : screen_modules())
        if (m.window == c.window && m.open) m.open();
    f = forms::app().find_form(c.window);
    ASSERT_TRUE(f && f->loaded()) << c.window << " did not open";
    c.break_it(*f);
    // The edit may bring up reminders of its own; clearing them makes `boxes()[0]` the first box
    // raised by Save.
    user.clear_log();
    user.answer(dialogs::Answer::OK);
    // Matched by its text and declined, because accepting would keep the data as a draft.
    if (c.offers_draft) user.answer_when("Do you wish to save the data anyway?", dialogs::Answer::No);
    ASSERT_TRUE(press_save(*f));
    ASSERT_FALSE(user.boxes().empty()) << "Save refused nothing";
    EXPECT_EQ(user.boxes()[0].box.text, c.text);
    EXPECT_BYTES_EQ(before, test::read_bytes(file));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Writers, SaveRefusals, ::testing::ValuesIn(refusal_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace save_refusals_test
