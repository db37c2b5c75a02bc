// The Part 6 screen as the user meets it from Enter Data: what a stored line
// shows, how an edit is corrected in place, what a change of method rebuilds,
// the keys and right clicks, and what Save and the print copy write or refuse.
#include "almgui/loan_params/fixed_rate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "almgui/core/screen_registry.h"
#include "almgui/core/screen_writers.h"
#include "almgui/loan_params/loan_param_files.h"
#include "almgui/output/input_report.h"
#include "tests/almgui/loan_params/loan_param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Frate;
namespace keys = forms::keys;

enum Col { kMethod = 3, kPer100, kOriginal, kPrepay, kOffered, kBalloon, kInterestOnly, kNonMaturing, kRiskWeight };

// Row r is line r + 1.
constexpr int row_of(int line) { return line - 1; }

class FixedRate : public test_rig::LoanParamRig {
protected:
    // Looks the screen up at each call, so it stays right after the screen was destroyed and
    // opened again. It needs an existing screen: the pointer is used without a check.
    grid::Sheet& g() { return fixed_rate_screen()->grid(); }
    // A running total, so tests keep the value from before an action and compare the difference.
    int beeps() const { return forms::app().beeps(); }
    // Picks a method by its text in the row's list, as the mouse does.
    void pick_method(int line, const std::string& method) {
        // The choice is found by its text, so the tests do not depend on the order of the list. A
        // text that is not in the list ends this helper, not the test that called it, as a failed
        // ASSERT returns from its own function.
        const auto& items = g().cell(kMethod, row_of(line)).items();
        const auto it = std::find(items.begin(), items.end(), method);
        ASSERT_NE(it, items.end()) << method;
        g().user_pick(kMethod, row_of(line), static_cast<int>(it - items.begin()));
    }
    Integer save(const char* file = "frate.dat") {
        // The status goes into the writer as well as out of it: a failed status handed in makes
        // the writer refuse. It therefore starts at 0, and the result is 0 for a written file and
        // -1 for a refusal.
        Integer status = 0;
        save_pt_6(file, status);
        return status;
    }
};

// ---- What a stored line shows --------------------------------------------------------

struct LoadCase {
    const char* name;
    Frate stored;
    int col;
    const char* shown;
};

TEST_F(FixedRate, Load_ClampsWhatTheCellsCannotShow) {
    Frate base;
    // Hands each case its own copy of the defaults with one change applied, so no case inherits a
    // field set by another.
    auto with = [&base](auto change) {
        Frate f = base;
        change(f);
        return f;
    };
    // Months past 11 are cut to 11 and not carried into the years: 59 years 13 months shows 59-11,
    // not 60-01. At 60 years the months go altogether. The two flags override the stored method in
    // what is shown, the non-rate-sensitive one first.
    const LoadCase cases[] = {
        {"method 0 is Monthly", with([](Frate& f) { f.method = 0; }), kMethod, "Monthly"},
        {"method 9 is the last method", with([](Frate& f) { f.method = 9; }), kMethod, "Interest Only Balloon"},
        {"a term of nothing is one month", with([](Frate& f) { f.orig_years = 0, f.orig_months = 0; }), kOriginal,
         "00-01"},
        {"65 years are 60", with([](Frate& f) { f.orig_years = 65; }), kOriginal, "60-00"},
        {"15 months are 11", with([](Frate& f) { f.orig_years = 10, f.orig_months = 15; }), kOriginal, "10-11"},
        {"59 years 13 months are 59-11", with([](Frate& f) { f.orig_years = 59, f.orig_months = 13; }), kOriginal,
         "59-11"},
        {"past 720 months is 60 years", with([](Frate& f) { f.orig_years = 60, f.orig_months = 5; }), kOriginal,
         "60-00"},
        {"a $ per 100 of 75 stays 75", with([](Frate& f) { f.method = 2, f.per_100 = 75; }), kPer100, "75.0"},
        {"a $ per 100 of 0 is 0.1", with([](Frate& f) { f.method = 2, f.per_100 = 0; }), kPer100, "0.1"},
        {"a balloon of nothing is one month", with([](Frate& f) { f.method = 3, f.balloon_years = 0; }), kBalloon,
         "00-01"},
        {"month 0 first offered is January", with([](Frate& f) { f.offered_month = 0, f.offered_year = 4; }),
         kOffered, "01-04"},
        {"month 14 first offered is December", with([](Frate& f) { f.offered_month = 14; }), kOffered, "12-95"},
        {"a prepayment mode past 24 is 24", with([](Frate& f) { f.prepay = 30; }), kPrepay,
         "(P -  24)     User Est."},
        {"a rate-sensitive flag over method 3", with([](Frate& f) { f.method = 3, f.rate_sensitive = 1; }), kMethod,
         "Rate Sensitive"},
        {"the non-rate-sensitive flag wins", with([](Frate& f) { f.rate_sensitive = 1, f.non_rate_sensitive = 1; }),
         kMethod, "Non-Rate Sensitive"},
    };
    // Each case on its own line (lines 2-16, which prepay by a mode).
    std::map<int, Frate> lines;
    for (size_t i = 0; i < std::size(cases); ++i) lines[2 + static_cast<int>(i)] = cases[i].stored;
    dir.write("ALM01/frate.dat", test_rig::frate_file(lines));
    open_part6();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(g().text(cases[i].col, static_cast<int>(i) + 1), cases[i].shown);
    }
}

TEST_F(FixedRate, Load_BuildsOnlyTheCellsOfTheShownMethod) {
    // The stored method is Balloon, but the flag makes the row show Rate Sensitive. Its term cells
    // must stay dark grey, so the flag and not the method decides what is built.
    Frate rate_sensitive;
    rate_sensitive.method = 3;
    rate_sensitive.rate_sensitive = 1;
    Frate balloon;
    balloon.method = 5;
    balloon.balloon_years = 7;
    balloon.io_years = 3;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{2, rate_sensitive}, {3, balloon}}));
    LoanParamScreen& s = open_part6();
    EXPECT_EQ(s.form().caption(), "PART 6:  FIXED-RATE LOAN PARAMETERS");
    for (int col = kPer100; col <= kInterestOnly; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(g().cell_type(col, 1), grid::CellType::StaticText);
        EXPECT_EQ(g().back_color(col, 1), grid::kDarkGrey);
    }
    EXPECT_EQ(g().cell_type(kPer100, 2), grid::CellType::StaticText);
    EXPECT_EQ(g().text(kBalloon, 2), "07-00");
    EXPECT_EQ(g().text(kInterestOnly, 2), "03-00");
    EXPECT_EQ(g().cell(kOriginal, 2).mask(), "99-99");
    // The labels: lines 7-16 carry the convexity asterisk.
    EXPECT_EQ(s.line_text(1), "  2    TITLE 2                 ");
    EXPECT_EQ(s.line_text(6), "  7   *TITLE 7                 ");
    EXPECT_EQ(s.line_text(15), "16   *TITLE 16                ");
    EXPECT_EQ(s.line_text(16), "17    TITLE 17                ");
    EXPECT_EQ(g().text(2, 1), "20");  // the sample statement's line 2
    EXPECT_TRUE(g().cell(2, 1).lock);
}

TEST_F(FixedRate, PrepaymentKind_FollowsTheLineWhateverTheFileSaysAndTheNextSaveWritesIt) {
    Frate rate_on_mode_line;
    rate_on_mode_line.kind = 1;
    rate_on_mode_line.prepay = 4;
    Frate mode_on_rate_line;
    mode_on_rate_line.kind = 2;
    mode_on_rate_line.prepay = 7.5;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{16, rate_on_mode_line}, {17, mode_on_rate_line}}));
    open_part6();
    EXPECT_EQ(g().cell_type(kPrepay, row_of(16)), grid::CellType::Combo);
    EXPECT_EQ(g().text(kPrepay, row_of(16)), "(P -  4)      High");
    EXPECT_EQ(g().cell_type(kPrepay, row_of(17)), grid::CellType::Float);
    EXPECT_EQ(g().text(kPrepay, row_of(17)), "7.50");
    ASSERT_EQ(save(), 0);
    // Field 5 is the kind and field 6 the value. The kinds come out swapped to suit their lines,
    // while the values 4 and 7.50 are carried over as they were.
    EXPECT_EQ(field_of(frate_bytes(), 2, 16, 5), "2");
    EXPECT_EQ(field_of(frate_bytes(), 2, 16, 6), "4.00");
    EXPECT_EQ(field_of(frate_bytes(), 2, 17, 5), "1");
    EXPECT_EQ(field_of(frate_bytes(), 2, 17, 6), "7.50");
}

// ---- Edits corrected in place ----------------------------------------------------

struct EditCase {
    const char* name;
    int line;
    int col;
    const char* typed;
    const char* corrected;
    const char* message;  // nullptr: accepted, yellow
};

TEST_F(FixedRate, Edit_TermsAndDatesAreCorrectedInPlaceAndStayRed) {
    Frate balloon;
    balloon.method = 5;
    balloon.balloon_years = 10;
    balloon.io_years = 5;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{3, balloon}}));
    const char* const limit = "The Original Term is limited to 60 years.";
    const char* const months = "The Number of months must be less than 12.";
    const char* const after = "Date First Offered must be on or before the ALM Report Date.";
    // The statement is of 06-05. That month passes, and anything later is set back to it, whether
    // by a month (07-05) or by a year (03-06). Two-digit years turn at 70: 69 counts as 2069 and
    // is too late, 70 as 1970 and passes. A term over the limit loses its months too, so 61-05
    // becomes 60-00, while a bad month alone leaves the year as typed.
    const EditCase cases[] = {
        {"61 years", 2, kOriginal, "61-05", "60-00", limit},
        {"60 years and months", 2, kOriginal, "60-03", "60-00", limit},
        {"12 months", 2, kOriginal, "05-12", "05-11", months},
        {"nothing", 2, kOriginal, "00-00", "00-01", "The Original Term must be non-zero."},
        {"a plain term", 2, kOriginal, "05-06", "05-06", nullptr},
        {"60 years exactly", 2, kOriginal, "60-00", "60-00", nullptr},
        {"a balloon of 61 years", 3, kBalloon, "61-00", "60-00",
         "The Balloon or Interest Only Term is limited to 60 years."},
        {"an interest-only term of nothing", 3, kInterestOnly, "00-00", "00-01",
         "The Balloon or Interest Only Term must be non-zero."},
        {"a month after the statement's", 2, kOffered, "07-05", "06-05", after},
        {"a year after the statement's", 2, kOffered, "03-06", "06-05", after},
        {"69 is 2069", 2, kOffered, "01-69", "06-05", after},
        {"70 is 1970", 2, kOffered, "12-70", "12-70", nullptr},
        {"the statement month", 2, kOffered, "06-05", "06-05", nullptr},
        {"the year before", 2, kOffered, "12-04", "12-04", nullptr},
        {"month 0", 2, kOffered, "00-04", "01-04", "The Date First Offered Month must be greater than 0."},
        {"month 13", 2, kOffered, "13-04", "12-04", "The Date First Offered Month must be <= 12."},
    };
    open_part6();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        user.clear_log();
        // An answer is queued for a case that expects a box, and the accepted cases check that
        // none came up.
        if (c.message) user.answer(Answer::OK);
        const int before = beeps();
        g().user_enter(c.col, row_of(c.line), c.typed);
        EXPECT_EQ(g().text(c.col, row_of(c.line)), c.corrected);
        if (c.message) {
            ASSERT_EQ(user.boxes().size(), 1u);
            EXPECT_EQ(user.boxes()[0].box.text, c.message);
            EXPECT_EQ(user.boxes()[0].box.title, "Reminder:");
            EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OK);
            EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
            EXPECT_EQ(g().back_color(c.col, row_of(c.line)), grid::kRed);
            EXPECT_EQ(beeps() - before, 1);
        } else {
            EXPECT_TRUE(user.boxes().empty());
            // Several cases use the same cell, and accepted ones come after corrected ones, so
            // yellow here also shows that a passing entry removes the red.
            EXPECT_EQ(g().back_color(c.col, row_of(c.line)), grid::kYellow);
        }
    }
    EXPECT_TRUE(fixed_rate_screen()->changed());
}

TEST_F(FixedRate, Edit_ACorrectedCellBlocksSaveUntilEnteredAgain) {
    LoanParamScreen& s = open_part6();
    const std::string before = frate_bytes();
    user.answer(Answer::OK);
    // The cell now holds 60-00, which is a legal term, but it is red because the program and not
    // the user put it there. The save below must go by the colour and not by the value.
    g().user_enter(kOriginal, 1, "61-05");
    // Tied to the wording of the refusal, so the answer goes to the box that names the red cells.
    user.answer_when("all red cells must be defined before saving.", Answer::OK);
    s.button(LoanButton::Save).user_click();
    EXPECT_EQ(frate_bytes(), before);
    EXPECT_TRUE(s.changed());
    // After the refusal the change is still pending and the button still on, so the user can
    // correct the cell and press Save again.
    EXPECT_TRUE(s.button(LoanButton::Save).enabled());
    // A term typed again that passes turns yellow, and Save writes it.
    g().user_enter(kOriginal, 1, "59-00");
    EXPECT_EQ(g().back_color(kOriginal, 1), grid::kYellow);
    s.button(LoanButton::Save).user_click();
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(LoanButton::Save).enabled());
    // Field 3 holds the years of the original term.
    EXPECT_EQ(field_of(frate_bytes(), 2, 2, 3), "59");
}

TEST_F(FixedRate, Edit_DollarsPer100OutsideItsLimitsNeverPass) {
    Frate per_100;
    per_100.method = 2;
    per_100.per_100 = 5;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{2, per_100}}));
    open_part6();
    // The cell's own limits refuse a figure outside 0.1-100 as it is typed
    // or entered, with a beep: nothing out of range ever stands in it.
    for (const char* refused : {"0.05", "120", "0"}) {
        SCOPED_TRACE(refused);
        const int before = beeps();
        g().user_enter(kPer100, 1, refused);
        EXPECT_GE(beeps() - before, 1);
        // A refused figure can leave the cell open for editing. It is closed without a commit, so
        // the value read next is the one standing in the cell and the next case starts clean.
        if (g().edit_mode()) g().user_cancel_edit();
        EXPECT_GE(g().number(kPer100, 1), 0.1);
        EXPECT_LE(g().number(kPer100, 1), 100);
        EXPECT_NE(g().back_color(kPer100, 1), grid::kRed);
    }
    // An emptied cell holds less than the minimum: red, a beep, no message.
    const int before = beeps();
    g().user_enter(kPer100, 1, "");
    // The limits stop a figure that is typed, but clearing the cell types none. The check after
    // the entry has to catch this case, and red then keeps it from being saved.
    EXPECT_EQ(g().back_color(kPer100, 1), grid::kRed);
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_TRUE(user.boxes().empty());
    g().user_enter(kPer100, 1, "0.1");
    EXPECT_EQ(g().back_color(kPer100, 1), grid::kYellow);
}

TEST_F(FixedRate, KeyPress_APointInATermOrDateCellIsRefusedWithABeep) {
    open_part6();
    for (int col : {kOriginal, kOffered}) {
        SCOPED_TRACE(col);
        g().user_click(col, 1);
        const int before = beeps();
        // The digit is taken and the point refused, so one beep is heard and the edit text stays
        // "1". The point is thus refused as a key, before the entry is committed.
        g().user_type("1.");
        EXPECT_EQ(beeps() - before, 1);
        EXPECT_EQ(g().edit_text(), "1");
        // Drops the half-typed "1", which would otherwise still be open when the next column is
        // clicked.
        g().user_cancel_edit();
    }
}

// ---- A change of method --------------------------------------------------------------

TEST_F(FixedRate, Method_BalloonToInterestOnlyBalloonResetsTheBalloonTerm) {
    // Both methods have a balloon term, so the stored 7 years could be carried over. The test pins
    // that they are not: the term has to be entered afresh for the new method.
    Frate balloon;
    balloon.method = 3;
    balloon.balloon_years = 7;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{2, balloon}}));
    open_part6();
    const int before = beeps();
    pick_method(2, "Interest Only Balloon");
    // One beep for the change as a whole, although two cells turn red.
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_EQ(g().text(kBalloon, 1), "00-00");
    EXPECT_EQ(g().back_color(kBalloon, 1), grid::kRed);
    EXPECT_EQ(g().text(kInterestOnly, 1), "00-00");
    EXPECT_EQ(g().back_color(kInterestOnly, 1), grid::kRed);
    // What applied before keeps its value and colour.
    EXPECT_EQ(g().text(kOriginal, 1), "30-00");
    EXPECT_EQ(g().back_color(kOriginal, 1), grid::kYellow);
    EXPECT_EQ(g().back_color(kMethod, 1), grid::kYellow);
    EXPECT_TRUE(fixed_rate_screen()->changed());

    pick_method(2, "Monthly");
    EXPECT_EQ(g().text(kBalloon, 1), " ");
    EXPECT_EQ(g().back_color(kBalloon, 1), grid::kDarkGrey);
    EXPECT_EQ(g().back_color(kInterestOnly, 1), grid::kDarkGrey);
    // The original term has lasted through Balloon, Interest Only Balloon and Monthly, since it
    // applies under all three.
    EXPECT_EQ(g().text(kOriginal, 1), "30-00");

    pick_method(2, "$ Per 100 =");
    EXPECT_EQ(g().cell_type(kPer100, 1), grid::CellType::Float);
    EXPECT_EQ(g().number(kPer100, 1), 0);
    // The new cell starts at 0, which lies below the 0.1 it accepts, so it is red from the start.
    // The original term does not apply under this method and goes dark grey.
    EXPECT_EQ(g().back_color(kPer100, 1), grid::kRed);
    EXPECT_EQ(g().back_color(kOriginal, 1), grid::kDarkGrey);
}

TEST_F(FixedRate, Method_RateSensitiveToMonthlyOnARateLineBuildsRedEmptyCells) {
    Frate rate_sensitive;
    rate_sensitive.kind = 1;
    rate_sensitive.rate_sensitive = 1;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{20, rate_sensitive}}));
    open_part6();
    pick_method(20, "Monthly");
    const int row = row_of(20);
    EXPECT_EQ(g().text(kOriginal, row), "00-00");
    EXPECT_EQ(g().back_color(kOriginal, row), grid::kRed);
    EXPECT_EQ(g().text(kOffered, row), "00-00");
    EXPECT_EQ(g().back_color(kOffered, row), grid::kRed);
    EXPECT_EQ(g().cell_type(kPrepay, row), grid::CellType::Float);
    EXPECT_EQ(g().text(kPrepay, row), "0.00");
    EXPECT_EQ(g().back_color(kPrepay, row), grid::kRed);
    EXPECT_EQ(g().back_color(kBalloon, row), grid::kDarkGrey);
    // On a mode line the empty prepayment cell is a list with nothing chosen.
    pick_method(2, "Rate Sensitive");
    pick_method(2, "Monthly");
    EXPECT_EQ(g().cell_type(kPrepay, 1), grid::CellType::Combo);
    EXPECT_EQ(g().text(kPrepay, 1), "");
    EXPECT_EQ(g().back_color(kPrepay, 1), grid::kRed);
}

// ---- Save, the row checks and the print copy ------------------------------------------

TEST_F(FixedRate, RedCell_RefusesSaveAndThePrintCopy) {
    LoanParamScreen& s = open_part6();
    const std::string before = frate_bytes();
    pick_method(20, "Balloon");  // a red 00-00 balloon term
    user.answer(Answer::OK);
    EXPECT_EQ(save(), -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "In PART 6 - PARAMETERS FOR FIXED-RATE LOANS\nall red cells must be defined before saving.\n\n"
              "Row 19 (20 TITLE 20), column 8: Balloon Term (yy-mm)");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[0].shown_title, app_title);
    EXPECT_EQ(frate_bytes(), before);
    // Nothing was read into the line table either.
    EXPECT_EQ(s.line(19).method, 1);

    // Print Data from the screen: the refusal, no print copy, no report.
    user.clear_log();
    user.answer(Answer::OK);
    // Makes sure a print writer is registered under this name. Without one the report would not
    // ask this screen, and the refusal below would prove nothing about it.
    ASSERT_TRUE(print_writer("Fixed_rate"));
    print_input_report();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "In PART 6 - PARAMETERS FOR FIXED-RATE LOANS\nall red cells must be defined before printing.\n\n"
              "Row 19 (20 TITLE 20), column 8: Balloon Term (yy-mm)");
    // Neither the temporary copy nor the report may be left behind, as either would look like a
    // finished print.
    EXPECT_FALSE(std::filesystem::exists(dir / "ALM01/frate.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "temp.out"));
}

TEST_F(FixedRate, RowChecks_OnlyTheFirstFailingRowsBoxesThenOneBeep) {
    // The original term is the default 30 years. An interest-only term of 30 years fails against
    // it, being equal and not shorter, and also against the balloon of 7 years, so this one row
    // raises two boxes.
    Frate io_balloon;
    io_balloon.method = 5;
    io_balloon.balloon_years = 7;
    io_balloon.io_years = 30;
    Frate balloon_as_long;
    balloon_as_long.method = 3;
    balloon_as_long.orig_years = 10;
    balloon_as_long.balloon_years = 10;
    // Would fail every check, but its method is Rate Sensitive.
    Frate rate_sensitive = io_balloon;
    rate_sensitive.rate_sensitive = 1;
    rate_sensitive.offered_year = 6;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{2, rate_sensitive}, {7, io_balloon}, {9, balloon_as_long}}));
    LoanParamScreen& s = open_part6();
    const std::string before = frate_bytes();
    user.answer(Answer::OK).answer(Answer::OK);
    const int beeps_before = beeps();
    EXPECT_EQ(save(), -1);
    // Two boxes but one beep: it sounds once when the checks stop, not with each box.
    EXPECT_EQ(beeps() - beeps_before, 1);
    EXPECT_EQ(user.texts(),
              (std::vector<std::string>{
                  "Part 6: Line   7   *TITLE 7                 \n"
                  "The Original Term Must be greater than the Interest Only Term.\nData not saved.",
                  "Part 6: Line   7   *TITLE 7                 \n"
                  "The Balloon Term Must be greater than the Interest Only Term.\nData not saved."}));
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(frate_bytes(), before);

    // The print copy takes no row check.
    user.clear_log();
    Integer status = 0;
    // The same sheet that Save refused is written for printing, with the 30 interest-only years in
    // field 11. No cell is red here; a red one would stop this copy as well.
    save_pt_6_for_print("frate.tmp", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(field_of(dir.read("ALM01/frate.tmp"), 2, 7, 11), "30");

    // The first row put right, the second fails alone.
    g().user_enter(kInterestOnly, row_of(7), "05-00");
    user.clear_log();
    user.answer(Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"Part 6: Line   9   *TITLE 9                 \n"
                                                      "The Original Term Must be greater than the Balloon Term.\n"
                                                      "Data not saved."}));
    // One month short of the original 10-00 is enough to pass. Fields 9 and 10 then hold the 9
    // years and 11 months.
    g().user_enter(kBalloon, row_of(9), "09-11");
    user.clear_log();
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(field_of(frate_bytes(), 2, 9, 9), "9");
    EXPECT_EQ(field_of(frate_bytes(), 2, 9, 10), "11");
    (void)s;
}

TEST_F(FixedRate, RowChecks_DateFirstOfferedAgainstTheStatementAndAFailedStatusComingIn) {
    Frate later;
    // One month after the statement of 06-05. Typed into the cell it would be set back at once,
    // but loaded from the file it stands as stored, so the check at saving has to find it.
    later.offered_month = 7;
    later.offered_year = 5;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{10, later}}));
    open_part6();
    user.answer(Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"Part 6: Line 10   *TITLE 10                \n"
                                                      "Date First Offered must be on or before report date.\n"
                                                      "Data not saved."}));
    // A status failed by an earlier writer of the run stops after row 1.
    dir.write("ALM01/frate.dat", test_rig::frate_file());
    user.clear_log();
    const std::string before = frate_bytes();
    Integer status = -1;
    const int beeps_before = beeps();
    save_pt_6("frate.dat", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(beeps() - beeps_before, 1);
    EXPECT_EQ(frate_bytes(), before);
}

// ---- The file ------------------------------------------------------------------------

// Every field and format of the file, the methods kept under the sensitivity
// flags, a fed line written back as it was read.
TEST_F(FixedRate, Golden_EveryFormatAndTheKeptFields) {
    // Lines that are not set here take the rig's default contents. The ones that are set cover
    // each way a line can be written: by $ per 100, by terms, under either flag, by a rate and as
    // a fed line.
    std::map<int, Frate> lines;
    Frate per_100;
    per_100.method = 2;
    per_100.per_100 = 1.25;
    per_100.non_maturing = 1;
    per_100.risk_weight = 50;
    lines[2] = per_100;
    Frate io_balloon;
    io_balloon.method = 5;
    io_balloon.orig_years = 25;
    io_balloon.orig_months = 6;
    io_balloon.balloon_years = 7;
    io_balloon.balloon_months = 3;
    io_balloon.io_years = 2;
    io_balloon.io_months = 11;
    io_balloon.offered_month = 12;
    io_balloon.offered_year = 4;
    io_balloon.prepay = 17;
    lines[3] = io_balloon;
    Frate rate_sensitive;
    // Method 3 and the 5 balloon years are hidden by the flag on the sheet. Field 1 must still
    // come back as 3, with the flag in field 13, or the user's earlier choice would be lost by a
    // save.
    rate_sensitive.method = 3;
    rate_sensitive.rate_sensitive = 1;
    rate_sensitive.balloon_years = 5;
    lines[4] = rate_sensitive;
    Frate non_rate_sensitive;
    non_rate_sensitive.method = 4;
    non_rate_sensitive.non_rate_sensitive = 1;
    non_rate_sensitive.io_years = 3;
    lines[5] = non_rate_sensitive;
    Frate rate;
    rate.kind = 1;
    rate.prepay = 12.34;
    rate.risk_weight = 100;
    lines[18] = rate;
    // Fed and hidden: kept even where the load would clamp it.
    Frate fed;
    // On an open line these zeros would be raised: method 0 to Monthly, an empty term to 00-01,
    // month 0 to January. The fed line is neither shown nor edited, so it has to keep them.
    fed.method = 0;
    fed.per_100 = 0;
    fed.orig_years = 0;
    fed.kind = 2;
    fed.prepay = 0;
    fed.offered_month = 0;
    lines[23] = fed;
    dir.write("ALM01/frate.dat", test_rig::frate_file(lines));
    dir.write("ALM01/mbllines.dat", test_rig::fed_lines_file({23}));
    open_part6();
    // The row is there with height 0, so the row numbers of the lines after it do not shift. Its
    // cells are locked as well as hidden.
    EXPECT_EQ(g().row_height(row_of(23)), 0);
    EXPECT_TRUE(g().cell(kMethod, row_of(23)).lock);
    ASSERT_EQ(save(), 0);
    const std::string saved = frate_bytes();
    test::expect_golden("loan_params/frate.dat", saved);
    EXPECT_EQ(field_of(saved, 2, 4, 1), "3");
    EXPECT_EQ(field_of(saved, 2, 4, 13), "1");
    EXPECT_EQ(field_of(saved, 2, 5, 1), "4");
    EXPECT_EQ(field_of(saved, 2, 5, 14), "1");
    EXPECT_EQ(field_of(saved, 2, 23, 1), "0");
    EXPECT_EQ(field_of(saved, 2, 23, 7), "0");

    // What the writer wrote opens and saves again byte for byte.
    destroy_fixed_rate();
    open_part6();
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(saved, frate_bytes());
}

// ---- Keys, clicks and the window -------------------------------------------------------

TEST_F(FixedRate, Keys_WalkTheInputCells) {
    open_part6();
    struct KeyCase {
        const char* name;
        int from_col, from_row, key, to_col, to_row;
        bool consumed;
    };
    // On a Monthly row, Right goes from column 3 to column 5, as the $ per 100 does not apply. The
    // risk weight is hidden in this edition, which makes column 10 the last one visited. On the
    // last row, Enter past it returns to column 3 of the same row, as there is no next one.
    const KeyCase cases[] = {
        {"Enter past the last column of the last row stays in it", kNonMaturing, 24, keys::Return, kMethod, 24, true},
        {"Right skips what does not apply", kMethod, 1, keys::Right, kOriginal, 1, true},
        {"Right past the last column goes on in the next row", kNonMaturing, 3, keys::Right, kMethod, 4, true},
        {"Down stays in its column", kOriginal, 1, keys::Down, kOriginal, 2, true},
        {"Home", kOffered, 9, keys::Home, kMethod, 1, true},
        {"End", kOffered, 9, keys::End, kMethod, 24, true},
        {"Up is the grid's", kOriginal, 5, keys::Up, kOriginal, 4, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        g().user_click(c.from_col, c.from_row);
        const int seen = g().user_press_key(c.key);
        // The key comes back as 0 when the screen's own handler used it up. For Up it comes back
        // unchanged, and the move is made by the grid.
        EXPECT_EQ(seen == 0, c.consumed);
        EXPECT_EQ(g().active_col(), c.to_col);
        EXPECT_EQ(g().active_row(), c.to_row);
        EXPECT_EQ(g().back_color(kMethod, c.to_row), grid::kYellow);
    }
}

TEST_F(FixedRate, Keys_DownWithNothingEditableBelowStaysPut) {
    Frate per_100;
    per_100.method = 2;
    dir.write("ALM01/frate.dat", test_rig::frate_file({{24, per_100}}));
    dir.write("ALM01/mbllines.dat", test_rig::fed_lines_file({25}));
    open_part6();
    // Column 4 applies only on line 24; below it the fed line 25 is hidden.
    g().user_click(kPer100, row_of(24));
    // The key is used up though nothing moves. Were it passed on, the grid would make its own move
    // down.
    EXPECT_EQ(g().user_press_key(keys::Down), 0);
    EXPECT_EQ(g().active_col(), kPer100);
    EXPECT_EQ(g().active_row(), row_of(24));
    // Enter past the last column keeps to the last row shown.
    g().user_click(kNonMaturing, row_of(24));
    g().user_press_key(keys::Return);
    EXPECT_EQ(g().active_row(), row_of(24));
    EXPECT_EQ(g().active_col(), kMethod);
}

TEST_F(FixedRate, RightClick_TogglesThePrepaymentColumnFromItsCellsOnly) {
    open_part6();
    g().user_right_click(kPrepay, 5);
    EXPECT_EQ(g().col_width(kPrepay), 18);
    EXPECT_EQ(g().active_col(), kPrepay);
    EXPECT_EQ(g().active_row(), 5);
    // The second press of a double click is not another click.
    g().user_right_click(kPrepay, 5, 1);
    EXPECT_EQ(g().col_width(kPrepay), 18);
    g().user_right_click(kPrepay, 5);
    EXPECT_EQ(g().col_width(kPrepay), 9);
    // Neither the header row nor another column's cell may toggle anything. The width is compared
    // after both presses, and the original term's own column is checked too.
    g().user_right_click(kPrepay, 0);
    g().user_right_click(kOriginal, 5);
    EXPECT_EQ(g().col_width(kPrepay), 9);
    EXPECT_EQ(g().col_width(kOriginal), 9);
}

TEST_F(FixedRate, BankEdition_ShowsAndVisitsTheRiskWeight) {
    open_part6();
    EXPECT_EQ(g().col_width(kRiskWeight), 0);
    g().user_click(kNonMaturing, 1);
    g().user_press_key(keys::Right);
    // The width of 0 is not enough to keep the cursor out: the key has to pass over the hidden
    // column to the next row.
    EXPECT_EQ(g().active_row(), 2);
    // The edition changes with a restart, so the screen has to be opened again before the grid is
    // used.
    restart_bank();
    open_part6();
    EXPECT_EQ(g().col_width(kRiskWeight), 8);
    g().user_click(kNonMaturing, 1);
    g().user_press_key(keys::Right);
    EXPECT_EQ(g().active_col(), kRiskWeight);
    EXPECT_EQ(g().active_row(), 1);
    // Typed as 20 and written as 20.00 in field 16.
    g().user_enter(kRiskWeight, 1, "20");
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(field_of(frate_bytes(), 2, 2, 16), "20.00");
}

TEST_F(FixedRate, OpenAndClose_HoldBackDateOfRunAndTheLoanSwitches) {
    LoanParamScreen& s = open_part6();
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    EXPECT_FALSE(item("enterMBLsSwitches").enabled());
    EXPECT_FALSE(s.button(LoanButton::Save).enabled());
    EXPECT_EQ(g().active_col(), kMethod);
    EXPECT_EQ(g().active_row(), 1);
    g().user_click(kNonMaturing, 2);  // ticks it
    user.answer(Answer::Yes);
    s.button(LoanButton::Close).user_click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, part6_closing_question);
    EXPECT_FALSE(s.is_open());
    EXPECT_EQ(field_of(frate_bytes(), 2, 3, 15), "1");
    EXPECT_TRUE(item("enter_date_of_run").enabled());
    EXPECT_TRUE(item("enterMBLsSwitches").enabled());
}

TEST_F(FixedRate, Closing_AFailedSaveAtYesKeepsTheScreenAndStopsTheCloseAll) {
    LoanParamScreen& s = open_part6();
    pick_method(2, "Balloon");
    // Yes is for the closing question, OK for the refusal that follows because the new balloon
    // term is still red.
    user.answer(Answer::Yes).answer(Answer::OK);
    unload_input_forms();
    // Set by the refused close, so the run through the open screens stops here and the user can
    // put the cell right.
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.changed());
}

// A value its two decimals round to nothing: "-0.00" read back as 0 would
// save as "0.00", so two saves of one file gave two files.
TEST(FrateFile, ASmallNegativeIsWrittenAsZeroAndTwoSavesGiveOneFile) {
    FrateFile file{};
    // In two decimals -0.002 and -0.004 come to zero and must lose their sign, while -0.006 comes
    // to -0.01 and keeps it. The values sit in two different fields, so both are covered.
    file[1].prepayment_value = -0.002f;
    file[2].per_100 = -0.004f;
    file[3].prepayment_value = -0.006f;
    const auto save = [](const FrateFile& f) {
        // Each call has a folder of its own, so the second save cannot pick up the bytes of the
        // first.
        test::TempDir dir;
        rt::TextWriter out((dir / "frate.dat").string());
        write_frate(out, f);
        // Closed before the file is read back, so that what is still in the writer's buffer is on
        // disk.
        out.close();
        return dir.read("frate.dat");
    };
    const std::string first = save(file);
    EXPECT_EQ(first.find("-0.00"), std::string::npos) << first.substr(0, 200);
    EXPECT_NE(first.find("-0.01"), std::string::npos) << "a value that rounds away from zero keeps its sign";
    rt::TextReader in = rt::TextReader::from_bytes(first, "frate.dat");
    // Reads the first file and writes it again. With "-0.00" in it, the value would come back as 0
    // and be written without the sign, and the two files would differ.
    EXPECT_BYTES_EQ(first, save(read_frate(in)));
}

}  // namespace
}  // namespace tessaly::alm
