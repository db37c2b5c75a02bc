// The Part 7 screen as the user meets it from Enter Data: the variable-rate
// twin of Part 6 with its repricing columns, its own rules and messages, and
// vrate.dat with the repricing letter.
#include "almgui/loan_params/variable_rate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "almgui/core/screen_registry.h"
#include "tests/almgui/loan_params/loan_param_rig.h"

namespace tessaly::alm {
// A namespace of its own, not an anonymous one: the file shares a compiled
// unit with other tests of its folder, whose helpers have the same names.
namespace variable_rate_cases {

using dialogs::Answer;
using test_rig::Vrate;
namespace keys = forms::keys;

enum Col {
    kMethod = 3,
    kPer100,
    kOriginal,
    kPrepay,
    kOffered,
    kFixed,
    kBalloon,
    kInterestOnly,
    kBasis,
    kRepricing,
    kSeasonality,
    kNonMaturing,
    kRiskWeight
};

// Row r is line r + 26.
constexpr int vrate_row_of(int line) { return line - 26; }

class VariableRate : public test_rig::LoanParamRig {
protected:
    grid::Sheet& g() { return variable_rate_screen()->grid(); }
    int beeps() const { return forms::app().beeps(); }
    // Picks by the index of an exactly equal item, so leading blanks count. ASSERT_NE leaves only
    // this helper: when the item is missing, the failure is recorded and the calling test goes on
    // without the pick.
    void pick(int col, int line, const std::string& text) {
        const auto& items = g().cell(col, vrate_row_of(line)).items();
        const auto it = std::find(items.begin(), items.end(), text);
        ASSERT_NE(it, items.end()) << text;
        g().user_pick(col, vrate_row_of(line), static_cast<int>(it - items.begin()));
    }
    // Calls the save routine directly, because its status tells a written file (0) from a refused
    // one (-1).
    Integer save() {
        Integer status = 0;
        save_pt_7("vrate.dat", status);
        return status;
    }
    // 27 is the first line in the file; field 1 is the method, 15 the repricing letter.
    std::string field(int line, int n) { return field_of(vrate_bytes(), 27, line, n); }
    // Red is a cell still to be defined before a save, dark grey one that does not apply to the
    // line.
    bool red(int col, int line) { return g().back_color(col, vrate_row_of(line)) == grid::kRed; }
    bool not_applicable(int col, int line) { return g().back_color(col, vrate_row_of(line)) == grid::kDarkGrey; }
};

// ---- The file ----------------------------------------------------------------------

TEST_F(VariableRate, Golden_TheExampleLineAndEveryKindOfLine) {
    std::map<int, Vrate> lines;
    // Cal.-Mar with an interval of 00-03 on the screen; seasonality is 0 because it applies to
    // anniversary lines only.
    Vrate calendar;
    calendar.letter = "C";
    calendar.repricing_month = 3;
    calendar.repricing_years = 0;
    calendar.repricing_months = 3;
    calendar.seasonality = 0;
    lines[28] = calendar;
    Vrate hybrid;
    hybrid.method = 7;
    hybrid.fixed_years = 5;
    hybrid.balloon_years = 10;
    hybrid.io_years = 2;
    hybrid.io_months = 6;
    hybrid.kind = 1;
    hybrid.prepay = 8.25;
    hybrid.non_maturing = 1;
    lines[29] = hybrid;
    // The repricing term keeps its default of one year, so the zeros expected in fields 17 and 18
    // show that the save clears it.
    Vrate sensitive;
    sensitive.method = 4;
    sensitive.rate_sensitive = 1;
    sensitive.io_years = 3;
    lines[30] = sensitive;
    // A prepayment choice the screen does not know keeps its value.
    Vrate other_choice;
    other_choice.kind = 3;
    other_choice.prepay = 7.5;
    lines[31] = other_choice;
    // An "A" line's stored month is not used: it saves as 0.
    Vrate stale_month;
    stale_month.repricing_month = 5;
    lines[32] = stale_month;
    Vrate fed = stale_month;
    lines[38] = fed;
    dir.write("ALM01/vrate.dat", test_rig::vrate_file(lines));
    dir.write("ALM01/mbllines.dat", test_rig::fed_lines_file({38}));
    open_part7();
    // The fed line keeps its row at height 0, so row = line - 26 still holds for the lines below
    // it.
    EXPECT_EQ(g().row_height(vrate_row_of(38)), 0);
    // The greyed cell cannot supply the 3 and 7.50 expected in the file, so they must come from
    // the line as read.
    EXPECT_TRUE(not_applicable(kPrepay, 31));
    ASSERT_EQ(save(), 0);
    const std::string saved = vrate_bytes();
    EXPECT_EQ(saved.substr(0, saved.find('\n') + 1),
              "1    0.00    30    0    2    5.00    1    95    0    0    0    0    0    0    A    0    1    0    3    0"
              "    0    0  50.00    \r\n");
    test::expect_golden("loan_params/vrate.dat", saved);
    EXPECT_EQ(field(28, 15), "C");
    EXPECT_EQ(field(28, 16), "3");
    EXPECT_EQ(field(30, 1), "4");
    EXPECT_EQ(field(30, 20), "1");
    // The texts are joined, not added: 00 means no years and no months.
    EXPECT_EQ(field(30, 17) + field(30, 18), "00");
    EXPECT_EQ(field(31, 5), "3");
    EXPECT_EQ(field(31, 6), "7.50");
    EXPECT_EQ(field(32, 16), "0");
    EXPECT_EQ(field(38, 16), "5");  // the fed line goes back as it was read

    // Destroyed first, so that the second save starts from the file just written.
    destroy_variable_rate();
    open_part7();
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(saved, vrate_bytes());
}

// ---- A change of method ---------------------------------------------------------------

TEST_F(VariableRate, Method_BalloonToMonthlyResetsTheOriginalTerm) {
    Vrate balloon;
    balloon.method = 3;
    balloon.balloon_years = 7;
    dir.write("ALM01/vrate.dat", test_rig::vrate_file({{27, balloon}}));
    open_part7();
    // Leaving Balloon clears the original term, which stays red until entered, and greys the
    // balloon term.
    pick(kMethod, 27, "Monthly");
    EXPECT_EQ(g().text(kOriginal, 1), "00-00");
    EXPECT_TRUE(red(kOriginal, 27));
    EXPECT_TRUE(not_applicable(kBalloon, 27));
    // Monthly to Balloon keeps the original term and adds a red balloon.
    g().user_enter(kOriginal, 1, "25-00");
    pick(kMethod, 27, "Balloon");
    EXPECT_EQ(g().text(kOriginal, 1), "25-00");
    EXPECT_FALSE(red(kOriginal, 27));
    EXPECT_EQ(g().text(kBalloon, 1), "00-00");
    EXPECT_TRUE(red(kBalloon, 27));
    EXPECT_EQ(g().active_col(), kMethod);
}

TEST_F(VariableRate, Method_RateSensitiveGreysTheRowAndSavesTheOldMethodBackToMonthlyAsksForEverything) {
    Vrate balloon;
    balloon.method = 3;
    balloon.balloon_years = 7;
    dir.write("ALM01/vrate.dat", test_rig::vrate_file({{30, balloon}}));
    open_part7();
    pick(kMethod, 30, "Rate Sensitive");
    // Needs the enumerators to run without a gap from kPer100 to kSeasonality. The non-maturing
    // column lies outside the loop.
    for (int col = kPer100; col <= kSeasonality; ++col) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(not_applicable(col, 30));
    }
    ASSERT_EQ(save(), 0);
    // The screen's choice goes to the file as a flag in field 20, while field 1 keeps method 3.
    EXPECT_EQ(field(30, 1), "3");
    EXPECT_EQ(field(30, 20), "1");
    EXPECT_EQ(field(30, 17), "0");
    EXPECT_EQ(field(30, 18), "0");
    EXPECT_EQ(field(30, 11), "7");  // the balloon term as it was

    pick(kMethod, 30, "Monthly");
    // The stored values do not return with Monthly: these five columns are red and wait for an
    // entry.
    for (int col : {kOriginal, kPrepay, kOffered, kBasis, kRepricing}) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(red(col, 30));
    }
    EXPECT_EQ(g().text(kOriginal, vrate_row_of(30)), "00-00");
    EXPECT_EQ(g().cell_type(kPrepay, vrate_row_of(30)), grid::CellType::Combo);
    EXPECT_EQ(g().text(kPrepay, vrate_row_of(30)), "");
    EXPECT_EQ(g().text(kBasis, vrate_row_of(30)), "");
    EXPECT_EQ(g().text(kRepricing, vrate_row_of(30)), "00-00");
    // No basis is chosen yet, and seasonality is open only under the anniversary one.
    EXPECT_TRUE(not_applicable(kSeasonality, 30));
    EXPECT_TRUE(not_applicable(kBalloon, 30));
}

// ---- The repricing columns -------------------------------------------------------------

TEST_F(VariableRate, RepricingBasis_ACalendarMonthAsksForAnIntervalAndSavesIt) {
    open_part7();
    const int before = beeps();
    // A calendar month swaps the typed term for an empty list, greys seasonality and moves the
    // active cell to the interval, the one thing left to choose.
    pick(kBasis, 27, "Cal.-Mar");
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_EQ(g().cell_type(kRepricing, 1), grid::CellType::Combo);
    EXPECT_EQ(g().text(kRepricing, 1), "");
    EXPECT_TRUE(red(kRepricing, 27));
    EXPECT_TRUE(not_applicable(kSeasonality, 27));
    EXPECT_EQ(g().active_col(), kRepricing);
    EXPECT_EQ(g().back_color(kBasis, 1), grid::kYellow);

    pick(kRepricing, 27, "    00-03");
    EXPECT_EQ(g().back_color(kRepricing, 1), grid::kYellow);
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(field(27, 15), "C");
    EXPECT_EQ(field(27, 16), "3");
    EXPECT_EQ(field(27, 17), "0");
    EXPECT_EQ(field(27, 18), "3");
    EXPECT_EQ(field(27, 19), "3");  // the seasonality mode as it was

    // Neither the earlier term nor the earlier seasonality returns to the screen, though the file
    // kept the latter. Unlike after a calendar month, the active cell stays on the basis.
    pick(kBasis, 27, "Anniv.");
    EXPECT_EQ(g().cell_type(kRepricing, 1), grid::CellType::Picture);
    EXPECT_EQ(g().text(kRepricing, 1), "00-00");
    EXPECT_TRUE(red(kRepricing, 27));
    EXPECT_EQ(g().cell_type(kSeasonality, 1), grid::CellType::Combo);
    EXPECT_EQ(g().text(kSeasonality, 1), "");
    EXPECT_TRUE(red(kSeasonality, 27));
    EXPECT_EQ(g().active_col(), kBasis);
}

TEST_F(VariableRate, Load_ACalendarLineShowsItsIntervalAndTheSeasonalityOnlyUnderAnniversary) {
    Vrate two_months;
    two_months.letter = "C";
    two_months.repricing_month = 1;
    two_months.repricing_years = 0;
    two_months.repricing_months = 2;
    Vrate quarterly = two_months;
    quarterly.repricing_months = 3;
    dir.write("ALM01/vrate.dat", test_rig::vrate_file({{27, two_months}, {28, quarterly}}));
    LoanParamScreen& s = open_part7();
    EXPECT_EQ(s.form().caption(), "Part 7:  VARIABLE-RATE LOAN PARAMETERS");
    EXPECT_EQ(g().text(kBasis, 1), "Cal.-Jan");
    EXPECT_EQ(g().text(kRepricing, 1), "    01-00");
    EXPECT_EQ(g().text(kRepricing, 2), "    00-03");
    EXPECT_TRUE(not_applicable(kSeasonality, 27));
    EXPECT_EQ(g().text(kBasis, 3), "Anniv.");
    EXPECT_EQ(g().text(kRepricing, 3), "01-00");
    EXPECT_EQ(g().text(kSeasonality, 3), "(S -  3)      Mod Seasonality");
    EXPECT_EQ(s.line_text(1), "  27   *TITLE 27                ");
    EXPECT_EQ(s.line_text(11), "  37    TITLE 37                ");
}

// ---- Edits corrected in place ------------------------------------------------------

struct VrateEditCase {
    const char* name;
    int col;
    const char* typed;
    // What the cell holds afterwards: the typed text if accepted, otherwise the value the screen
    // puts in its place.
    const char* corrected;
    const char* message;  // nullptr: accepted
};

TEST_F(VariableRate, Edit_TheRulesOfEachTermAndTheDate) {
    // The report date is June 2024, which makes 06-24 the latest date accepted and the replacement
    // for the later ones.
    dir.write("ALM01/almdates.dat", " 6  30  24 \r\n");
    // Has a fixed, a balloon and an interest-only term, so that one line takes the entries of all
    // the cases.
    Vrate hybrid;
    hybrid.method = 7;
    hybrid.fixed_years = 5;
    hybrid.balloon_years = 10;
    hybrid.io_years = 2;
    dir.write("ALM01/vrate.dat", test_rig::vrate_file({{27, hybrid}}));
    const char* const months = "The Number of months must be less than 12.";
    const char* const after = "Date First Offered must be on or before the ALM Report Date.";
    // A term over its limit drops to it (35-04 to 30-00, and 30-01 too), a zero term becomes
    // 00-01, and months from 12 up become 11 with the years kept, so 12-15 gives 12-11. Two-digit
    // years turn at 70: 69 means 2069 and is too late, 70 means 1970 and passes.
    const VrateEditCase cases[] = {
        {"repricing past 30 years", kRepricing, "35-04", "30-00", "The Repricing Term is limited to 30 years."},
        {"repricing at 30 years with a month", kRepricing, "30-01", "30-00",
         "The Repricing Term is limited to 30 years."},
        {"repricing of nothing", kRepricing, "00-00", "00-01", "The Number of months must be greater than 0."},
        {"repricing of 12 months", kRepricing, "02-12", "02-11", months},
        {"repricing that passes", kRepricing, "01-06", "01-06", nullptr},
        {"original of nothing", kOriginal, "00-00", "00-01", "The Original Term is must be non-zero."},
        {"original past 60 years", kOriginal, "61-05", "60-00", "The Original Term is limited to 60 years."},
        {"original of 15 months", kOriginal, "12-15", "12-11", months},
        {"fixed rate of nothing", kFixed, "00-00", "00-01", "The Fixed Rate Term must be non-zero."},
        {"fixed rate past 60 years", kFixed, "70-00", "60-00", "The Fixed Rate Term is limited to 60 years."},
        {"balloon past 60 years", kBalloon, "60-01", "60-00",
         "The Balloon or Interest Only Term is limited to 60 years."},
        {"interest only of nothing", kInterestOnly, "00-00", "00-01", "The Interest Only Term must be non-zero."},
        {"interest only past 60 years", kInterestOnly, "61-00", "60-00",
         "The Interest Only Term is limited to 60 years."},
        {"69 is 2069", kOffered, "12-69", "06-24", after},
        {"a month after the statement's", kOffered, "07-24", "06-24", after},
        {"month 13", kOffered, "13-20", "12-20", "The Date First Offered Month must be <= 12."},
        {"70 is 1970", kOffered, "12-70", "12-70", nullptr},
        {"before the statement", kOffered, "05-24", "05-24", nullptr},
    };
    open_part7();
    for (const VrateEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        user.clear_log();
        if (c.message) user.answer(Answer::OK);
        const int before = beeps();
        g().user_enter(c.col, 1, c.typed);
        EXPECT_EQ(g().text(c.col, 1), c.corrected);
        if (c.message) {
            ASSERT_EQ(user.boxes().size(), 1u);
            EXPECT_EQ(user.boxes()[0].box.text, c.message);
            EXPECT_EQ(user.boxes()[0].box.title, "Reminder:");
            EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
            // The cell stays red although it already holds the corrected value; only an accepted
            // entry gets the yellow of the active cell.
            EXPECT_EQ(g().back_color(c.col, 1), grid::kRed);
            EXPECT_EQ(beeps() - before, 1);
        } else {
            EXPECT_TRUE(user.boxes().empty());
            EXPECT_EQ(g().back_color(c.col, 1), grid::kYellow);
        }
    }
}

// ---- Save: red cells and the line checks -------------------------------------------------

TEST_F(VariableRate, RedCell_RefusesSaveAndThePrintCopyWritesDespiteALineCheck) {
    Vrate later;
    later.offered_year = 6;  // after the statement of June 2005
    dir.write("ALM01/vrate.dat", test_rig::vrate_file({{40, later}}));
    open_part7();
    const std::string before = vrate_bytes();
    Integer status = 0;
    save_pt_7_for_print("vrate.tmp", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(field_of(dir.read("ALM01/vrate.tmp"), 27, 40, 8), "6");

    pick(kMethod, 27, "Balloon");
    user.answer(Answer::OK).answer(Answer::OK);
    EXPECT_EQ(save(), -1);
    save_pt_7_for_print("vrate.tmp", status);
    EXPECT_EQ(user.texts(),
              (std::vector<std::string>{
                  "In PART 7 - PARAMETERS FOR VARIABLE-RATE LOANS\nall red cells must be defined before saving.\n\n"
                  "Row 1 (27 *TITLE 27), column 9: Balloon Term (yy-mm)",
                  "In PART 7 - PARAMETERS FOR VARIABLE-RATE LOANS\nall red cells must be defined before printing.\n\n"
                  "Row 1 (27 *TITLE 27), column 9: Balloon Term (yy-mm)"}));
    EXPECT_EQ(vrate_bytes(), before);
}

TEST_F(VariableRate, LineChecks_AllOfTheFirstFailingLineThenOneBeep) {
    // Breaks two rules on one anniversary line, no repricing term and no seasonality mode, so one
    // save must report both.
    Vrate no_repricing;
    no_repricing.repricing_years = 0;
    no_repricing.repricing_months = 0;
    no_repricing.seasonality = 0;
    Vrate balloon_as_long;
    balloon_as_long.method = 3;
    // As long as the default original term of 30 years; the balloon has to be shorter, so equal
    // terms fail.
    balloon_as_long.balloon_years = 30;
    Vrate hybrid_as_long;  // passes: the fixed term may equal the original
    hybrid_as_long.method = 5;
    hybrid_as_long.fixed_years = 30;
    Vrate sensitive = no_repricing;  // never checked
    sensitive.non_rate_sensitive = 1;
    dir.write("ALM01/vrate.dat", test_rig::vrate_file({{27, sensitive},
                                                       {28, hybrid_as_long},
                                                       {29, no_repricing},
                                                       {30, balloon_as_long}}));
    open_part7();
    const std::string before = vrate_bytes();
    user.answer(Answer::OK).answer(Answer::OK);
    const int beeps_before = beeps();
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(beeps() - beeps_before, 1);
    const std::string line = "Part 7: Line   29   *TITLE 29                \n";
    EXPECT_EQ(user.texts(),
              (std::vector<std::string>{
                  line + "The repricing term for Anniversary Repricing must be > 0\nData not saved.",
                  line + "A Seasonality Mode must be defined for Anniversary Repricing\nData not saved."}));
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(vrate_bytes(), before);

    // Line 29 put right: line 30's balloon is as long as its term.
    g().user_enter(kRepricing, vrate_row_of(29), "01-00");
    pick(kSeasonality, 29, "(S -  2)      Low Seasonality");
    user.clear_log();
    user.answer(Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"Part 7: Line   30   *TITLE 30                \n"
                                                      "The Original Term Must be greater than the Balloon Term.\n"
                                                      "Data not saved."}));
}

TEST_F(VariableRate, CalendarLine_StoredWithTwoMonthsSavesTheYearItShows) {
    Vrate two_months;
    two_months.letter = "C";
    two_months.repricing_month = 2;
    two_months.repricing_years = 0;
    two_months.repricing_months = 2;
    dir.write("ALM01/vrate.dat", test_rig::vrate_file({{33, two_months}}));
    open_part7();
    // The list shows it as "    01-00", which is what Save reads.
    ASSERT_EQ(save(), 0);
    // Stored as 0 years and 2 months, written as 1 year and 0 months without an entry being made.
    EXPECT_EQ(field(33, 17), "1");
    EXPECT_EQ(field(33, 18), "0");
}

// ---- Keys, clicks and the menus ------------------------------------------------------------

TEST_F(VariableRate, RightClick_WidensTheModeColumnsAndTheirHeadersOnlyMoveTheActiveCell) {
    open_part7();
    g().user_right_click(kSeasonality, 4);
    EXPECT_EQ(g().col_width(kSeasonality), 24);
    g().user_right_click(kSeasonality, 4);
    EXPECT_EQ(g().col_width(kSeasonality), 9);
    g().user_right_click(kPrepay, 4);
    EXPECT_EQ(g().col_width(kPrepay), 18);
    g().user_right_click(kPrepay, 4);
    EXPECT_EQ(g().col_width(kPrepay), 9);
    g().user_right_click(kSeasonality, 0);
    EXPECT_EQ(g().col_width(kSeasonality), 9);
    EXPECT_EQ(g().active_col(), kSeasonality);
    EXPECT_EQ(g().active_row(), 0);
    // A column without a wide form ignores the right click: neither its width nor the active cell
    // changes.
    g().user_right_click(kOriginal, 4);
    EXPECT_EQ(g().col_width(kOriginal), 9);
    EXPECT_EQ(g().active_col(), kSeasonality);
}

TEST_F(VariableRate, Keys_BankEditionVisitsTheRiskWeightAndDownStopsAboveAFedLastLine) {
    dir.write("ALM01/mbllines.dat", test_rig::fed_lines_file({44}));
    open_part7();
    // Width 0 hides the risk weight outside the bank edition, so Right from the non-maturing
    // column wraps to the method on the next line.
    EXPECT_EQ(g().col_width(kRiskWeight), 0);
    g().user_click(kNonMaturing, 1);
    g().user_press_key(keys::Right);
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_EQ(g().active_col(), kMethod);
    // Line 44 is fed and hidden: nothing below line 43 takes an entry.
    g().user_click(kOriginal, vrate_row_of(43));
    EXPECT_EQ(g().user_press_key(keys::Down), 0);
    EXPECT_EQ(g().active_row(), vrate_row_of(43));

    restart_bank();
    open_part7();
    EXPECT_EQ(g().col_width(kRiskWeight), 8);
    g().user_click(kNonMaturing, 1);
    g().user_press_key(keys::Right);
    EXPECT_EQ(g().active_col(), kRiskWeight);
    EXPECT_EQ(g().active_row(), 1);
}

TEST_F(VariableRate, Closing_LeavesTheLoanSwitchesHeldBackWhilePart6IsOpen) {
    // Both loan screens hold back the same menu items, so closing one may not enable them while
    // the other is open.
    open_part6();
    LoanParamScreen& s = open_part7();
    EXPECT_FALSE(item("enterMBLsSwitches").enabled());
    s.button(LoanButton::Close).user_click();
    EXPECT_FALSE(s.is_open());
    EXPECT_FALSE(item("enterMBLsSwitches").enabled());
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    fixed_rate_screen()->button(LoanButton::Close).user_click();
    EXPECT_TRUE(item("enterMBLsSwitches").enabled());
    EXPECT_TRUE(item("enter_date_of_run").enabled());
}

TEST_F(VariableRate, Closing_YesSavesAndAFailedSaveKeepsTheScreen) {
    LoanParamScreen& s = open_part7();
    g().user_click(kNonMaturing, 2);  // ticks it
    user.answer(Answer::Yes);
    s.button(LoanButton::Close).user_click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, part7_closing_question);
    EXPECT_FALSE(s.is_open());
    EXPECT_EQ(field(28, 22), "1");

    open_part7();
    // The red balloon term makes the save behind Yes fail, and the second answer closes the box
    // that says so.
    pick(kMethod, 27, "Balloon");
    user.answer(Answer::Yes).answer(Answer::OK);
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    // s is not bound again after the first close, so open_part7 has to reopen the same screen
    // object.
    EXPECT_TRUE(s.is_open());
}

}  // namespace variable_rate_cases
}  // namespace tessaly::alm
