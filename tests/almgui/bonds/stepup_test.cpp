/*
 * Exercises the step-up table window that opens from a row of the fixed-rate bond screen. The
 * window edits a working copy in bond_tables().stepup_work; cmdSDF checks it and commits it to the
 * row's schedule, while cmdOK closes the window and asks first if edits are pending. As long as it
 * is open, the bond grid and its buttons are held disabled, and closing the bond screen has to
 * close the table first. On closing, the row's button reads YES or NO according to the committed
 * schedule.
 */
#include "almgui/bonds/stepup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/core/command_hooks.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/help/help.h"
#include "almgui/core/screen_writers.h"
#include "tests/almgui/bonds/bond_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Bond;
using test_rig::pad;
using test_rig::three_bonds;
namespace c = part1a_col;

// Row 3 of the rig's bonds is a type-7 step-up bond with steps on 06-30-07
// (5.5 %, 5.6 %) and 06-30-08 (6 %, 6.1 %).
class StepupTable : public test_rig::BondRig {
protected:
    // Opens the window as a user does, by clicking the row's table button. Row 3 is the default
    // because the rig's step-up bond sits there.
    Stepup& table(int row = 3) {
        g().user_click(c::step_table, row);
        Stepup* w = stepup_window();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    Stepup& open_table(const std::vector<Bond>& bonds, int row = 3) {
        open(bonds);
        return table(row);
    }
    // The user types the number of entries and leaves the field.
    void set_count(Stepup& t, int n) {
        // The count is typed with the focus in its field and the focus then moves to the grid, as
        // a user would leave the field.
        ASSERT_TRUE(t.number_of_stepups().set_focus());
        t.number_of_stepups().user_enter(std::to_string(n));
        t.grid().set_focus();
    }
    int bg_step(Stepup& t, int col, int row) { return t.grid().back_color(col, row); }
};

// Only the type of call changes; index 2 is grid row 3, which keeps its two steps, so the tests
// can compare how the window presents the same data.
std::vector<Bond> with_kind(int kind) {
    std::vector<Bond> bonds = three_bonds();
    bonds[2].call_type = kind;
    return bonds;
}

TEST_F(StepupTable, Open_CopiesTheRowsScheduleAndHoldsThePart1ARowStill) {
    Stepup& t = open_table(three_bonds());
    EXPECT_TRUE(stepup_open);
    EXPECT_EQ(t.txtLineItemName().text(), "CCC333      ");
    EXPECT_TRUE(t.txtLineItemName().locked());
    EXPECT_EQ(t.number_of_stepups().value(), 2);
    EXPECT_EQ(t.grid().text(1, 1), "06-30-07");
    EXPECT_EQ(t.grid().display_text(2, 2), "6.000");
    EXPECT_EQ(t.grid().display_text(3, 2), "6.100");
    // Only the two steps in use are entry cells. From row 3 on, the grid holds static text on dark
    // grey, down to the last row checked, 40.
    EXPECT_EQ(bg_step(t, 1, 1), grid::kYellow);
    EXPECT_EQ(bg_step(t, 1, 2), grid::kWhite);
    EXPECT_EQ(t.grid().cell_type(1, 3), grid::CellType::StaticText);
    EXPECT_EQ(bg_step(t, 2, 40), grid::kDarkGrey);
    EXPECT_FALSE(t.cmdSDF().enabled());
    // On opening, the working copy equals the row's schedule. Later edits go to the copy, which is
    // why they can still be dropped.
    EXPECT_EQ(bond_tables().stepup_work, schedule_of_row(3));

    // The bond grid is locked with its buttons so that the row being edited cannot be moved,
    // deleted or saved under the open window.
    EXPECT_FALSE(g().enabled());
    for (ButtonRole r : {ButtonRole::Close, ButtonRole::Save, ButtonRole::AddRow, ButtonRole::DeleteRow,
                         ButtonRole::ClearAll, ButtonRole::Find})
        EXPECT_FALSE(screen->button(r).enabled());

    // Closing without edits asks nothing and labels the button from the schedule.
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(stepup_open);
    EXPECT_TRUE(g().enabled());
    EXPECT_TRUE(screen->button(ButtonRole::Close).enabled());
    EXPECT_FALSE(screen->button(ButtonRole::Save).enabled());  // nothing changed
    EXPECT_EQ(g().cell(c::step_table, 3).button_text(), "YES");
}

TEST_F(StepupTable, CaptionsAndHeaders_FollowTheTypeOfCall) {
    // Types 7 and 11 share the step-up wording but differ in note and date heading, since 11 steps
    // on call dates. Type 12 has the headings of 11 with step-down wording.
    const struct {
        int kind;
        const char *caption, *name, *note, *date, *rate;
    } cases[] = {
        {7, "Enter Data for a Step-Up Table", "Step-Up Table for  ID No. or CUSIP:",
         "*Note: Step-Up Dates must be in ascending order.", "Step-Up\nDate\n(mm-dd-yy)", "Step-Up \nCoupon\n (%)"},
        {11, "Enter Data for a Step-Up Table", "Step-Up Table for  ID No. or CUSIP:",
         "*Note: Dates must be in ascending order.", "Call\nDate\n(mm-dd-yy)", "Step-Up \nCoupon\n (%)"},
        {12, "Enter Data for a Step-Down Table", "Step-Down Table for  ID No. or CUSIP:",
         "*Note: Dates must be in ascending order.", "Call\nDate\n(mm-dd-yy)", "Step-Down\nCoupon\n (%)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        Stepup& t = open_table(with_kind(k.kind));
        EXPECT_EQ(t.form().caption(), k.caption);
        EXPECT_EQ(t.lblName().caption(), k.name);
        EXPECT_EQ(t.note().caption(), k.note);
        EXPECT_EQ(t.grid().text(1, 0), k.date);
        EXPECT_EQ(t.grid().text(2, 0), k.rate);
        // The closing question names the Step-Up Table for every kind.
        t.cmdClear().user_click();
        // The answer is queued before the click because the question comes up while the click is
        // handled. No drops the cleared table and lets the window close for the next case.
        user.answer(Answer::No);
        EXPECT_TRUE(t.cmdOK().user_click());
        EXPECT_EQ(user.boxes().back().box.text, "Do you wish to save the changes in\nthe Step-Up Table?");
    }
}

TEST_F(StepupTable, Layout_SizesTheWindowFromItsColumnsAndTenRows) {
    // The screen size is fixed before the window opens, so the expected positions belong to a
    // known screen.
    forms::screen().set_size(1600 * 15, 1200 * 15);
    Stepup& t = open_table(three_bonds());
    EXPECT_EQ(t.form().width(), 4277 + 3000);
    EXPECT_EQ(t.form().height(), 3192 + 3800);
    EXPECT_EQ(t.form().top(), 1000);
    EXPECT_EQ(t.grid().top(), 2300);
    // Positions follow from the window size: width 4277 + 3000 = 7277 and height 3192 + 3800 =
    // 6992. The grid is then 4537 wide, cmdClear starts at 1338 in whole units, cmdOK 1700 further
    // right at 3038, and cmdSDF sits at 5992.
    EXPECT_EQ(t.grid().width(), 7277 - 2740);
    EXPECT_EQ(t.grid().scroll_bars(), grid::ScrollBars::Vertical);
    EXPECT_EQ(t.cmdOK().left(), t.cmdClear().left() + 1700);
    EXPECT_EQ(t.cmdClear().left(), (7277 - 4600) / 2);
    EXPECT_EQ(t.cmdSDF().top(), 6992 - 1000);
}

TEST_F(StepupTable, TypedDates_AcrossThePivotAscendAndAnEqualDateTurnsRedWithABeep) {
    Stepup& t = open_table(three_bonds());
    // Raises the rig's two steps to four, so that rows 3 and 4 accept dates.
    set_count(t, 4);
    t.grid().user_enter(1, 1, "12-01-99");
    t.grid().user_enter(1, 2, "06-01-05");  // 1999, then 2005
    EXPECT_EQ(bg_step(t, 1, 2), grid::kYellow);
    const int beeps = forms::app().beeps();
    // An equal date is marked with one beep but not thrown away: the working copy takes its year,
    // as the check of year[3] shows.
    t.grid().user_enter(1, 3, "06-01-05");
    EXPECT_EQ(bg_step(t, 1, 3), grid::kRed);
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(bond_tables().stepup_work.year[3], 5);

    // Row 1 re-colours nothing; row 4 re-colours rows 2 to 4 only.
    t.grid().set_back_color(1, 2, grid::kMagenta);
    // Step 1 is now later than step 2, yet the magenta marker in row 2 stays, because an entry in
    // row 1 re-checks nothing below it.
    t.grid().user_enter(1, 1, "06-01-06");
    EXPECT_EQ(bg_step(t, 1, 2), grid::kMagenta);
    const int before_row4 = forms::app().beeps();
    // This entry compares rows 2 to 4 with the row above each. Row 2 (2005 after 2006) and row 3
    // (equal) turn red, row 4 (2007) turns yellow, and the two red cells make the two beeps.
    t.grid().user_enter(1, 4, "01-01-07");
    EXPECT_EQ(bg_step(t, 1, 2), grid::kRed);  // 2006, then 2005
    EXPECT_EQ(bg_step(t, 1, 3), grid::kRed);  // equal
    EXPECT_EQ(bg_step(t, 1, 4), grid::kYellow);
    EXPECT_EQ(forms::app().beeps() - before_row4, 2);
    // A date a two-digit year cannot store is refused, with the reminder;
    // the step keeps its date, red.
    user.answer_when("Not a valid date (mm-dd-yy).", dialogs::Answer::OK);
    // The refused text does not replace the old one: the cell still shows 06-01-06 and only its
    // colour changes. Saving stays possible because of the earlier edits.
    t.grid().user_enter(1, 1, "12-31-1969");
    EXPECT_EQ(t.grid().text(1, 1), "06-01-06");
    EXPECT_EQ(bg_step(t, 1, 1), grid::kRed);
    EXPECT_TRUE(t.cmdSDF().enabled());
    EXPECT_TRUE(bond_tables().stepup_changed);
}

// The file keeps two-digit years, read back with the turning year 70: a step
// dated 1951-1969 would come back as 2051-2069.
TEST_F(StepupTable, DateCells_TakeOnlyTheYearsATwoDigitYearCanStore) {
    Stepup& t = open_table(three_bonds());
    const grid::Cell& cell = t.grid().cell(1, 1);
    std::string shown;
    // The pairs sit on both edges of the range: the last day of 1969 is refused and the next day
    // taken, the last day of 2069 is taken and the next day refused.
    for (const auto& [entry, takes] : {std::pair{"12-31-1969", false}, {"01-01-1970", true}, {"12-31-2069", true},
                                       {"01-01-2070", false}, {"06-15-1960", false}}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(cell.accepts_entry(entry, shown), takes);
    }
}

TEST_F(StepupTable, Save_DatesOutOfOrderAsksToSaveAnywayAndTheButtonThenReadsNoInRed) {
    Stepup& t = open_table(three_bonds());
    t.grid().user_enter(1, 2, "06-30-07");  // the same date as step 1
    const StepSchedule before = schedule_of_row(3);

    // OK dismisses the reminder and No declines saving anyway. The row's schedule must stay as it
    // was, but the date cell and the row's button are marked red even so.
    user.answer(Answer::OK).answer(Answer::No);
    t.cmdSDF().user_click();
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text, "Stepup dates must be in ascending order.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(user.boxes()[1].box.text,
              "The Stepup Data has errors or is incomplete.\nDo you wish to save the data anyway?");
    EXPECT_EQ(user.boxes()[1].box.buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(schedule_of_row(3), before);
    EXPECT_EQ(bg_step(t, 1, 2), grid::kRed);
    EXPECT_EQ(g().cell(c::step_table, 3).button_color(), grid::kRed);
    EXPECT_FALSE(screen->changed());

    // The same check fails again, and this time Yes commits the equal dates. Step 2 moves from
    // 2008 to 2007 in the row, the bond screen counts as changed and the table has no pending
    // edits.
    user.answer(Answer::OK).answer(Answer::Yes);
    t.cmdSDF().user_click();
    EXPECT_EQ(schedule_of_row(3).year[2], 7);
    EXPECT_TRUE(screen->changed());
    EXPECT_FALSE(bond_tables().stepup_changed);
    EXPECT_FALSE(t.cmdSDF().enabled());
    EXPECT_FALSE(screen->button(ButtonRole::Save).enabled());  // still held back

    user.clear_log();
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_TRUE(user.boxes().empty());  // committed: nothing to ask
    // Saving anyway does not make the schedule valid: the button still reads NO in red. With the
    // table closed, the bond screen's own Save is released.
    EXPECT_EQ(g().cell(c::step_table, 3).button_text(), "NO");
    EXPECT_EQ(g().cell(c::step_table, 3).button_color(), grid::kRed);
    EXPECT_TRUE(screen->button(ButtonRole::Save).enabled());
}

TEST_F(StepupTable, Save_InOrderCommitsAndTheButtonReadsYes) {
    Stepup& t = open_table(three_bonds());
    // A yield edit leaves the dates in order, so the commit goes through without a box, unlike the
    // test above.
    t.grid().user_enter(3, 2, "6.25");
    t.cmdSDF().user_click();
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FLOAT_EQ(schedule_of_row(3).yield[2], 6.25f);
    EXPECT_TRUE(screen->changed());
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_EQ(g().cell(c::step_table, 3).button_text(), "YES");
    EXPECT_EQ(g().cell(c::step_table, 3).button_color(), grid::kLightGrey);
}

TEST_F(StepupTable, FewerEntries_ZeroTheStepsBeyondAndMoreShowThemEmpty) {
    Bond b = three_bonds()[2];
    // Five steps with yearly dates, so cutting to three drops 2010 and 2011. This bond is the only
    // one in the grid, hence row 1.
    b.steps = {{1, 1, 7, 5, 5}, {1, 1, 8, 5, 5}, {1, 1, 9, 5, 5}, {1, 1, 10, 5, 5}, {1, 1, 11, 5, 5}};
    Stepup& t = open_table({b}, 1);
    set_count(t, 3);
    EXPECT_EQ(bond_tables().stepup_work.count, 3);
    EXPECT_EQ(bond_tables().stepup_work.month[4], 0);
    EXPECT_FLOAT_EQ(bond_tables().stepup_work.coupon[5], 0.0f);
    EXPECT_EQ(bg_step(t, 1, 4), grid::kDarkGrey);
    // Going back to five does not bring the dropped steps back. Their dates are empty and their
    // coupons zero, because the cut cleared them in the working copy.
    set_count(t, 5);
    EXPECT_EQ(t.grid().text(1, 4), "");
    EXPECT_EQ(t.grid().display_text(2, 5), "0.000");
    EXPECT_EQ(t.grid().cell_type(1, 5), grid::CellType::Date);
    EXPECT_EQ(schedule_of_row(1).count, 5);  // nothing committed yet
}

TEST_F(StepupTable, ClearAllRows_AsksNothingAndAnEmptyScheduleSavedAnywayReadsNo) {
    Stepup& t = open_table(three_bonds());
    t.cmdClear().user_click();
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(t.number_of_stepups().value(), 0);
    for (int row : {1, 2, 40}) EXPECT_EQ(bg_step(t, 1, row), grid::kDarkGrey) << row;

    // Clearing asked nothing, but saving does: with a count of 0 the first box is about the number
    // of steps and not about date order. Yes then stores the empty schedule in the row.
    user.answer(Answer::OK).answer(Answer::Yes);
    t.cmdSDF().user_click();
    EXPECT_EQ(user.boxes()[0].box.text, "The number of Stepups must be greater than 0.");
    EXPECT_EQ(schedule_of_row(3).count, 0);
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_EQ(g().cell(c::step_table, 3).button_text(), "NO");
    EXPECT_EQ(g().cell(c::step_table, 3).button_color(), grid::kRed);
}

TEST_F(StepupTable, Closing_AsksAndCancelOrARefusedSaveKeepsItOpen) {
    Stepup& t = open_table(three_bonds());
    // Step 1 is dated 06-30-07, so this date breaks the order and makes a save from the closing
    // question fail its check.
    t.grid().user_enter(1, 2, "06-30-06");  // before step 1

    // Cancel leaves the window open and sets close_cancelled, so that a caller closing several
    // windows can tell that it has to stop.
    user.answer(Answer::Cancel);
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\nthe Step-Up Table?");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_TRUE(stepup_open);
    EXPECT_TRUE(close_cancelled);

    // Yes with a failing check: the save-anyway question, and the window
    // stays whatever its answer.
    user.answer(Answer::Yes).answer(Answer::OK).answer(Answer::Yes);
    t.cmdOK().user_click();
    EXPECT_TRUE(stepup_open);
    EXPECT_EQ(schedule_of_row(3).month[2], 6);
    EXPECT_EQ(schedule_of_row(3).year[2], 6);
    user.clear_log();
    t.cmdOK().user_click();  // committed: no prompt now
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(stepup_open);
}

TEST_F(StepupTable, ClosingPart1A_StaysOpenWhileTheTableCannotClose) {
    Stepup& t = open_table(three_bonds());
    // A valid edit, so the table has something to ask about but no check that could fail.
    t.grid().user_enter(2, 1, "5.75");
    // The bond screen's close is passed to the open table first. Its Cancel must stop the whole
    // close and leave both windows open.
    user.answer(Answer::Cancel);
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(stepup_open);
    EXPECT_TRUE(screen->is_open());
    EXPECT_TRUE(close_cancelled);

    // Unloading the input forms goes through the same question, so a Cancel there must keep the
    // bond screen open too.
    user.answer(Answer::Cancel);
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(screen->is_open());

    // Yes commits, and the bond screen then asks for itself.
    user.answer(Answer::Yes).answer(Answer::No);
    EXPECT_TRUE(screen->close());
    EXPECT_FALSE(stepup_open);
    (void)t;
}

TEST_F(StepupTable, PrintCopy_WritesTheScheduleAsTheWindowShowsItInPrintZones) {
    Stepup& t = open_table(three_bonds());
    // The emptied yield has not been committed, so the output can only match if the writer takes
    // what the window shows and not the row's schedule.
    t.grid().user_enter(3, 2, "");  // a yield that shows no text
    const ScreenWriter print = print_writer("Stepup");
    ASSERT_TRUE(print);
    Integer status = 0;
    print("stepup.tmp", status);
    // Three head lines hold the ID, the type of call and the count, then comes one line per step.
    // Each value but the last is padded to a zone of 14. Dates print as numbers with their spaces,
    // rates as the cell's text, so the emptied yield leaves nothing after the padded coupon.
    const std::string expected = "CCC333      \r\n 7 \r\n 2 \r\n" + pad(" 6 ", 14) + pad(" 30 ", 14) +
                                 pad(" 7 ", 14) + pad("5.500", 14) + "5.600\r\n" + pad(" 6 ", 14) + pad(" 30 ", 14) +
                                 pad(" 8 ", 14) + pad("6.000", 14) + "\r\n";
    EXPECT_BYTES_EQ(expected, scenario_bytes("stepup.tmp"));

    // With no steps left, the head is written alone, with a count of 0.
    t.cmdClear().user_click();
    print("stepup.tmp", status);
    EXPECT_EQ(scenario_bytes("stepup.tmp"), "CCC333      \r\n 7 \r\n 0 \r\n");
    EXPECT_EQ(status, 0);
}


// Help in the table opens the page of the table the user sees: a step-up
// table for every step-up type of call, with call dates where the window
// heads its dates "Call", a step-down table where its caption says so.
TEST_F(StepupTable, Help_OpensThePageOfTheTableTheWindowShows) {
    const std::filesystem::path help_folder =
        std::filesystem::path(TESSALY_FIXTURES).parent_path().parent_path() / "help";
    // Runs through each type of call from 6 to 12 and compares the help title with what the window
    // itself shows, so a new caption without a matching page fails here.
    for (int kind = 6; kind <= 12; ++kind) {
        SCOPED_TRACE(kind);
        Stepup& t = open_table(with_kind(kind));
        const std::filesystem::path page = help::find_topic({help_folder}, help_file_name, help_context_of("Stepup"));
        std::ifstream in(page, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string html = text.str();
        // Seven is the length of the opening title tag, so the text starts right behind it.
        const size_t from = html.find("<title>") + 7;
        const std::string title = html.substr(from, html.find("</title>") - from);
        const bool down = t.form().caption().find("Step-Down") != std::string::npos;
        const bool calls = t.grid().text(1, 0).rfind("Call", 0) == 0;
        EXPECT_EQ(title.find("Step-Down") != std::string::npos, down) << page << ": " << title;
        // A step-down window also heads its dates with Call, but its page title does not mention
        // call dates, so that case is taken out of the expectation.
        EXPECT_EQ(title.find("Call Dates") != std::string::npos, calls && !down) << page << ": " << title;
        // Nothing was edited, so the window closes without a question and the next type of call
        // starts from a fresh screen.
        EXPECT_TRUE(t.cmdOK().user_click());
    }
}
}  // namespace
}  // namespace tessaly::alm
