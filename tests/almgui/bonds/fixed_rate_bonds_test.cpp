/*
 * Drives the Part 1A bond screen through its grid and buttons as a user would, from loading to
 * cell rules, keys, sorting, rows, layout, the step-up table, saving and drafts. Tests write a
 * data file, open the screen on it, act, then compare cell text and colours, the row schedules,
 * the message log and the files on disk. Answers to message boxes are scripted before the action
 * that raises them. Save tests register a writer of their own, whose status or exception decides
 * whether the edits are accepted, offered as a draft or kept as unsaved changes.
 */
#include "almgui/bonds/fixed_rate_bonds.h"

#include <gtest/gtest.h>

#include <map>

#include "almgui/bonds/stepup.h"
#include "almgui/import/update_status.h"
#include "tests/almgui/bonds/bond_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Bond;
using test_rig::three_bonds;
namespace c = part1a_col;

// Key codes as user_press_key takes them.
constexpr int kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDown = 40;

// Adds nothing to the rig; it gives these tests a suite name of their own.
class BondScreen : public test_rig::BondRig {};

// A step-up bond with one step more than a schedule can hold.
Bond forty_one_steps() {
    Bond b;
    b.callable = 1;
    b.call_type = 7;
    // The remainder by 60 keeps the year to two digits: step 41 is written with year 41. The bond
    // has to be callable with a step type, or the rig would leave its steps out of the file.
    for (int k = 1; k <= 41; ++k) b.steps.push_back({1, 1, double(k % 60), 5, 5});
    return b;
}

// ---- Loading ----------------------------------------------------------------------

TEST_F(BondScreen, MaturityOnStatementDate_LoadsBothRowsRedCellAndOneMessage) {
    std::vector<Bond> bonds = three_bonds();
    // Drops the step-up bond, leaving two plain rows.
    bonds.resize(2);
    bonds[1].mm = 12, bonds[1].dd = 31, bonds[1].yy = 5;  // the statement date
    user.answer(Answer::OK);
    FixedRateBonds& s = open(bonds);

    ASSERT_TRUE(s.is_open());
    EXPECT_EQ(bond_tables().part1a_row_count, 2);
    EXPECT_EQ(g().max_rows(), 2);
    // The reminder comes once for the load, and the row it concerns is loaded all the same.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Maturity dates must be later than the Financial Statement Date.\n"
              "Maturity dates marked in red are before the Financial Statement Date.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    // Red is expected on row 2 because its date equals the statement date: the rule asks for a
    // later date, although the message speaks of dates before it.
    EXPECT_EQ(bg(c::maturity, 2), grid::kRed);
    EXPECT_EQ(bg(c::maturity, 1), grid::kYellow);  // row 1 is current
    // Identifiers fill 12 characters, so "BBB222" comes back with six trailing blanks.
    EXPECT_EQ(g().text(c::id, 2), "BBB222      ");

    // These menu items are off while the screen is open and must come back once it has closed.
    for (const char* item : {"enter_date_of_run", "enter_part4", "enter_part5c"}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(menu.at(item));
    }
    EXPECT_TRUE(s.close());
    for (const char* item : {"enter_date_of_run", "enter_part4", "enter_part5c"}) EXPECT_TRUE(menu.at(item)) << item;
}

TEST_F(BondScreen, Load_FillsCellsFromTheRecordsAndTheSchedules) {
    FixedRateBonds& s = open(three_bonds());
    ASSERT_TRUE(s.is_open());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(g().max_cols(), 17);
    // The cell joins the line number, three blanks and the statement title padded to 24
    // characters, so the expected text is built the same way.
    EXPECT_EQ(g().text(c::line, 2), "50   " + test_rig::pad("Line title 50", 24));
    // The stored frequency 4 selects the semi-annual entry of the list.
    EXPECT_EQ(g().text(c::interest_paid, 1), "S     Semi-Annually");
    EXPECT_EQ(g().value(c::book, 1), "490");
    EXPECT_EQ(g().text(c::maturity, 1), "06-30-10");
    EXPECT_EQ(g().text(c::callable, 1), "N");
    EXPECT_EQ(bg(c::call_type, 2), grid::kDarkGrey);
    EXPECT_EQ(g().text(c::call_type, 3), "Step Up w/Qtrly Calls");
    // Put together from the stored call month 6, day 30 and year 8.
    EXPECT_EQ(g().text(c::first_call, 3), "06-30-08");
    EXPECT_EQ(g().cell(c::step_table, 3).type(), grid::CellType::Button);
    // The caption tells whether the row has a schedule: "YES" here, as two steps were loaded.
    EXPECT_EQ(g().cell(c::step_table, 3).button_text(), "YES");
    EXPECT_EQ(g().value(c::position, 3), "3");
    EXPECT_EQ(g().col_width(c::risk_weight), 0);  // credit-union edition
    EXPECT_EQ(schedule_of_row(3).count, 2);
    // Schedule entries count from 1, so index 2 is the second step, dated 06-30-08.
    EXPECT_EQ(schedule_of_row(3).year[2], 8);
    EXPECT_FLOAT_EQ(schedule_of_row(3).yield[2], 6.1f);
    // A plain bond has no step lines in the file, and its row must not pick up the schedule of
    // another.
    EXPECT_EQ(schedule_of_row(1).count, 0);
    // Filling the cells during a load must not count as editing, or closing an untouched screen
    // would ask about changes.
    EXPECT_FALSE(s.button(ButtonRole::Save).enabled());
    EXPECT_FALSE(s.changed());
}

TEST_F(BondScreen, Load_StoredValuesOutsideTheListsSelectNothingAndCallTypeAboveTwelveShowsTwelve) {
    std::vector<Bond> bonds(1);
    bonds[0].line = 60;          // not a Part 1A line
    bonds[0].interest_paid = 9;  // no such frequency
    bonds[0].callable = 1;
    bonds[0].call_type = 15;
    // Call type 15 makes the rig write step lines, so the bond has one step to match.
    bonds[0].steps = {{1, 1, 8, 5, 5}};
    FixedRateBonds& s = open(bonds);
    ASSERT_TRUE(s.is_open());
    EXPECT_EQ(g().text(c::line, 1), "");
    EXPECT_EQ(g().text(c::interest_paid, 1), "");
    EXPECT_EQ(g().text(c::call_type, 1), "User-Defined Step DOWN");
    // A step type shown as the twelfth entry takes no first call date, so that cell is closed even
    // though the bond is callable.
    EXPECT_EQ(bg(c::first_call, 1), grid::kDarkGrey);
}

TEST_F(BondScreen, Load_DamagedFileIsReportedAndTheScreenStaysClosed) {
    // The cut at 80 characters falls inside the first bond's row of numbers, so reading runs out
    // midway. The other cases go just past a limit: 1001 rows against 1000, a count of -1, and 41
    // steps against 40.
    const struct {
        const char* name;
        std::string bytes;
        const char* error;  // the runtime's words in the message
    } cases[] = {
        {"short", test_rig::frbonds(three_bonds()).substr(0, 80), "Input past end of file"},
        {"row count above 1000", " 0 \r\n 1001 \r\n", "row count 1001"},
        {"negative row count", " 0 \r\n-1 \r\n", "row count -1"},
        {"step count above 40", test_rig::frbonds({forty_one_steps()}), "step count 41"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        scenario_file("frbonds.dat", k.bytes);
        // Scripted afresh for each case, since one answer serves one box.
        user.answer_when("frbonds.dat cannot be loaded", Answer::OK);
        FixedRateBonds& s = open_existing();
        ASSERT_FALSE(user.boxes().empty());
        EXPECT_NE(user.boxes().back().box.text.find(k.error), std::string::npos) << user.boxes().back().box.text;
        // A failed load must leave no trace of an open screen: not in the object, not in its form,
        // and not in the flag the rest of the program consults.
        EXPECT_FALSE(s.is_open());
        EXPECT_FALSE(s.form().loaded());
        EXPECT_FALSE(part_open[Screen::Fixed_Rate_Bonds]);
        // A zero here proves that the load message appeared and took its answer.
        EXPECT_EQ(user.pending_answers(), 0u);
    }
}

// The program keeps one screen object: opened again, it shows the file, not
// the colours and cells the last session left.
TEST_F(BondScreen, OpenedAgain_ShowsTheFileNotTheCellsOfTheLastSession) {
    FixedRateBonds& s = open(three_bonds());
    // Both edits leave marks a reload has to remove: a red cell in row 2 and opened call columns
    // in row 1.
    g().user_enter(c::issuer, 2, "   ");
    g().user_pick(c::callable, 1, 0);  // "Y": the call columns ask for entries
    ASSERT_EQ(bg(c::issuer, 2), grid::kRed);
    // Declines saving, so the file on disk still holds the original bonds.
    user.answer(Answer::No);
    ASSERT_TRUE(s.close());

    s.open();
    ASSERT_TRUE(s.is_open());
    // White, not yellow, because row 1 is the current row after opening.
    EXPECT_EQ(bg(c::issuer, 2), grid::kWhite);
    EXPECT_EQ(g().text(c::issuer, 2), test_rig::pad("Second Bank", 25));
    // The bond in the file is not callable, so the combo made in the last session must be plain
    // text again.
    EXPECT_EQ(g().cell(c::call_type, 1).type(), grid::CellType::StaticText);
    EXPECT_EQ(bg(c::call_type, 1), grid::kDarkGrey);
}

TEST_F(BondScreen, EmptyFile_OpensEmptyGridAndKeysRowButtonsDoNothing) {
    FixedRateBonds& s = open({});
    ASSERT_TRUE(s.is_open());
    EXPECT_EQ(g().max_rows(), 0);
    // Must end, not walk forever over a grid without rows.
    for (int key : {kEnter, kRight, kHome, kEnd, kDown, kLeft}) g().user_press_key(key);
    // The buttons take the click but find no row: no question is asked and the screen stays
    // unchanged.
    EXPECT_TRUE(s.button(ButtonRole::DeleteRow).user_click());
    EXPECT_TRUE(s.button(ButtonRole::ClearAll).user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(s.changed());
}

// ---- Cell rules -------------------------------------------------------------------

TEST_F(BondScreen, EditingPar_TurnsBookValueRedEvenWhenEntered) {
    FixedRateBonds& s = open(three_bonds());
    g().user_enter(c::par, 1, "600");
    EXPECT_EQ(bg(c::par, 1), grid::kYellow);
    // A new par puts the book value in doubt, so its cell asks for a fresh entry. Red wins over
    // the yellow of the current row.
    EXPECT_EQ(bg(c::book, 1), grid::kRed);
    EXPECT_EQ(g().value(c::book, 1), "490");  // the value stays, only its state changes
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
    // Entering the book value again clears the doubt, and the cell returns to the highlight.
    g().user_enter(c::book, 1, "590");
    EXPECT_EQ(bg(c::book, 1), grid::kYellow);
}

TEST_F(BondScreen, RateSensitivityFactor_OutsideMinusTwoToTwoIsEmptiedRedWithBeepOnly) {
    open(three_bonds());
    // Both limits belong to the range: 2 and -2 pass, while 2.01 and -2.01 are refused. Accepted
    // and refused entries alternate so that a red cell is also seen to recover.
    const struct {
        const char* entry;
        bool accepted;
    } cases[] = {{"2.01", false}, {"-2.01", false}, {"2", true}, {"-2", true}, {"0.5", true}, {"3", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.entry);
        // The beep counter runs on through the test, so each entry is judged by the difference.
        const int beeps = forms::app().beeps();
        g().user_enter(c::rsf, 1, k.entry);
        EXPECT_EQ(bg(c::rsf, 1), k.accepted ? grid::kYellow : grid::kRed);
        EXPECT_EQ(forms::app().beeps() - beeps, k.accepted ? 0 : 1);
        if (!k.accepted) {
            // A refused factor is removed rather than left for the user to correct.
            EXPECT_TRUE(g().cell(c::rsf, 1).is_empty());
        }
    }
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(BondScreen, EmptiedNumberCell_IsRedNotZero) {
    open(three_bonds());
    for (int col : {c::book, c::coupon, c::yield, c::rsf}) {
        SCOPED_TRACE(col);
        g().user_enter(col, 2, "");
        // Empty is kept apart from zero, so a missing number cannot pass for an entered 0.
        EXPECT_TRUE(g().cell(col, 2).is_empty());
        EXPECT_EQ(bg(col, 2), grid::kRed);
    }
}

TEST_F(BondScreen, RequiredTexts_BlankIsRed) {
    open(three_bonds());
    // Blanks alone count as no entry for a required text.
    g().user_enter(c::issuer, 1, "   ");
    EXPECT_EQ(bg(c::issuer, 1), grid::kRed);
    g().user_enter(c::issuer, 1, "New Issuer");
    EXPECT_EQ(bg(c::issuer, 1), grid::kYellow);
}

TEST_F(BondScreen, MaturityDate_OnStatementDateRefusedNextDayAccepted) {
    open(three_bonds());
    user.answer_when("The Maturity Date must be after the Financial Statement Date.", Answer::OK);
    // Taken before the entry, so the later difference counts just the beep of the refused date.
    const int beeps = forms::app().beeps();
    g().user_enter(c::maturity, 1, "12-31-05");
    EXPECT_EQ(bg(c::maturity, 1), grid::kRed);
    EXPECT_EQ(g().text(c::maturity, 1), "12-31-05");  // the user's value stays
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    // One day past 12-31-05 is enough, and the box count stays at one because an accepted date
    // says nothing.
    g().user_enter(c::maturity, 1, "01-01-06");
    EXPECT_EQ(bg(c::maturity, 1), grid::kYellow);
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(BondScreen, FirstCallDate_AfterMaturityGivesMessageEqualAccepted) {
    open(three_bonds());  // row 3 matures 06-30-10
    user.answer_when("The First Call Date must be before or the same as the Maturity Date.", Answer::OK);
    // One day after row 3's maturity of 06-30-10. The equal date entered next is accepted, so the
    // maturity day itself is within the limit.
    g().user_enter(c::first_call, 3, "07-01-10");
    EXPECT_EQ(bg(c::first_call, 3), grid::kRed);
    ASSERT_EQ(user.boxes().size(), 1u);
    g().user_enter(c::first_call, 3, "06-30-10");
    EXPECT_EQ(bg(c::first_call, 3), grid::kYellow);
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(BondScreen, CallColumns_FollowCallableAndTypeOfCall) {
    open(three_bonds());
    // Picks count from 0 while the list items and stored types count from 1, so pick 0 is the
    // first entry.
    g().user_pick(c::callable, 1, 0);  // "Y"
    EXPECT_EQ(bg(c::callable, 1), grid::kYellow);
    EXPECT_EQ(g().cell(c::call_type, 1).type(), grid::CellType::Combo);
    // The opened column starts without a choice and is red until one is made.
    EXPECT_EQ(g().text(c::call_type, 1), "");
    EXPECT_EQ(bg(c::call_type, 1), grid::kRed);
    EXPECT_EQ(g().cell(c::first_call, 1).type(), grid::CellType::Date);
    EXPECT_EQ(bg(c::first_call, 1), grid::kRed);
    EXPECT_EQ(bg(c::step_table, 1), grid::kDarkGrey);

    // Plants a schedule so the next pick can show that choosing a step type empties it.
    schedule_of_row(1).count = 3;
    g().user_pick(c::call_type, 1, 6);  // item 7, a step type
    const grid::Cell& button = g().cell(c::step_table, 1);
    EXPECT_EQ(button.type(), grid::CellType::Button);
    // The red "NO" tells the user that a schedule is still to be entered.
    EXPECT_EQ(button.button_text(), "NO");
    EXPECT_EQ(button.button_color(), grid::kRed);
    // A step type with a first call date leaves that date required, so it stays red until filled.
    EXPECT_EQ(bg(c::first_call, 1), grid::kRed);
    EXPECT_EQ(schedule_of_row(1).count, 0);

    g().user_pick(c::call_type, 1, 10);  // item 11: no first call date
    EXPECT_EQ(bg(c::first_call, 1), grid::kDarkGrey);
    EXPECT_EQ(g().cell(c::first_call, 1).type(), grid::CellType::StaticText);
    EXPECT_EQ(g().cell(c::step_table, 1).button_text(), "NO");

    // Planted again, this time to show that a plain call type leaves the row's schedule alone.
    schedule_of_row(1).count = 2;
    g().user_pick(c::call_type, 1, 2);  // item 3: a plain call removes the button, keeps the schedule
    EXPECT_EQ(bg(c::step_table, 1), grid::kDarkGrey);
    EXPECT_EQ(bg(c::first_call, 1), grid::kRed);
    EXPECT_EQ(schedule_of_row(1).count, 2);

    // Not callable closes the three dependent columns, whatever was chosen in them before.
    g().user_pick(c::callable, 1, 1);  // "N"
    for (int col : {c::call_type, c::first_call, c::step_table}) EXPECT_EQ(bg(col, 1), grid::kDarkGrey) << col;
}

// ---- Highlight and keys ----------------------------------------------------------------

TEST_F(BondScreen, Highlight_MovesWithClicksAndKeepsRedAndGreyCells) {
    open(three_bonds());
    // Sets the colour by hand so the test covers the highlight alone, without going through an
    // entry rule.
    g().set_back_color(c::coupon, 2, grid::kRed);
    // Moving to row 2 turns its white cells yellow, but red and dark grey carry meaning and must
    // survive both the arrival and the departure of the highlight.
    g().user_click(c::id, 2);
    EXPECT_EQ(bg(c::id, 2), grid::kYellow);
    EXPECT_EQ(bg(c::coupon, 2), grid::kRed);
    EXPECT_EQ(bg(c::call_type, 2), grid::kDarkGrey);
    EXPECT_EQ(bg(c::id, 1), grid::kWhite);
    g().user_click(c::id, 3);
    EXPECT_EQ(bg(c::coupon, 2), grid::kRed);
    EXPECT_EQ(bg(c::id, 2), grid::kWhite);
    // The step-table cell keeps its light grey even in the current row.
    EXPECT_EQ(bg(c::step_table, 3), grid::kLightGrey);
}

TEST_F(BondScreen, EnterWalk_SkipsStaticCellsAndWrapsAtTheLastRow) {
    open(three_bonds());
    g().user_click(c::callable, 1);
    g().user_press_key(kEnter);  // 12-14 do not apply on a plain row: on to the next row
    EXPECT_EQ(g().active_col(), 1);
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_EQ(bg(c::id, 2), grid::kYellow);
    EXPECT_EQ(bg(c::id, 1), grid::kWhite);

    // The step-up row has a button in the step-table column, so Right stops there instead of
    // skipping it.
    g().user_click(c::first_call, 3);
    g().user_press_key(kRight);
    EXPECT_EQ(g().active_col(), c::step_table);
    // The risk-weight column has no width in this edition, so the walk finds no further stop in
    // the row.
    g().user_press_key(kEnter);  // last row: back to column 1 of the same row
    EXPECT_EQ(g().active_col(), 1);
    EXPECT_EQ(g().active_row(), 3);

    g().user_press_key(kHome);
    EXPECT_EQ(std::make_pair(g().active_col(), g().active_row()), std::make_pair(1, 1));
    g().user_click(c::par, 1);
    // End goes to column 1 of the last row, not to the last column of the current one.
    g().user_press_key(kEnd);
    EXPECT_EQ(std::make_pair(g().active_col(), g().active_row()), std::make_pair(1, 3));
    g().user_press_key(38);  // Up goes to the grid, LeaveCell moves the highlight
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_EQ(bg(c::id, 2), grid::kYellow);
    EXPECT_EQ(bg(c::id, 3), grid::kWhite);
}

TEST_F(BondScreen, BankEdition_RiskWeightShowsAndEnterStopsThere) {
    // Set before opening, because the screen takes its columns and caption from the edition as it
    // opens.
    bank_edition = true;
    FixedRateBonds& s = open(three_bonds());
    EXPECT_EQ(g().col_width(c::risk_weight), 8);
    EXPECT_EQ(s.section_label().caption(), "A. FIXED-RATE BONDS");
    g().user_click(c::first_call, 3);
    g().user_press_key(kRight);
    // Enter now stops at the risk weight, where the credit-union edition would wrap to column 1.
    g().user_press_key(kEnter);
    EXPECT_EQ(g().active_col(), c::risk_weight);
    EXPECT_EQ(g().active_row(), 3);
    s.add_row();
    // In this edition the risk weight is a required number, so a new row shows it red instead of
    // closed.
    EXPECT_EQ(bg(c::risk_weight, 4), grid::kRed);
    EXPECT_EQ(g().cell(c::risk_weight, 4).type(), grid::CellType::Float);
}

// ---- Sorting and the width toggle ----------------------------------------------------------

TEST_F(BondScreen, SortByPar_StableBothWaysAndSchedulesFollowTheirRows) {
    std::vector<Bond> bonds = three_bonds();  // pars 500, 100, 500
    // Gives the first bond a schedule of its own, so the test can tell the two tied rows apart by
    // schedule as well as by identifier.
    bonds[0].callable = 1, bonds[0].call_type = 11, bonds[0].steps = {{1, 1, 7, 4, 4}};
    FixedRateBonds& s = open(bonds);
    // Copies, not references: the sort rewrites the rows, and the checks need the schedules as
    // they were.
    const StepSchedule first = schedule_of_row(1), third = schedule_of_row(3);
    ASSERT_NE(first, third);

    g().user_click(c::par, 0);  // header click: ascending
    // The par of 100 comes first. The two bonds at 500 follow in their loaded order, AAA111 before
    // CCC333.
    EXPECT_EQ(g().text(c::id, 1), "BBB222      ");
    EXPECT_EQ(g().text(c::id, 2), "AAA111      ");
    EXPECT_EQ(g().text(c::id, 3), "CCC333      ");
    // The second bond has no steps, so row 1 must now read as an empty schedule instead of keeping
    // the one that was there.
    EXPECT_EQ(schedule_of_row(1), StepSchedule{});
    EXPECT_EQ(schedule_of_row(2), first);
    EXPECT_EQ(schedule_of_row(3), third);
    // The position column is numbered again by place, so it does not travel with the bonds.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g().value(c::position, r), std::to_string(r));
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(bg(c::id, 1), grid::kYellow);
    EXPECT_EQ(bg(c::id, 2), grid::kWhite);

    g().user_right_click(c::par, 0);  // header right-click: descending, ties keep their order
    // Merely reversing the ascending order would put CCC333 first; equal pars must keep AAA111
    // ahead.
    EXPECT_EQ(g().text(c::id, 1), "AAA111      ");
    EXPECT_EQ(g().text(c::id, 2), "CCC333      ");
    EXPECT_EQ(g().text(c::id, 3), "BBB222      ");
    EXPECT_EQ(schedule_of_row(1), first);
    EXPECT_EQ(schedule_of_row(2), third);
    EXPECT_EQ(schedule_of_row(3), StepSchedule{});
}

TEST_F(BondScreen, HeaderClickOnAnEmptyGridStillCountsAsAnEdit) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right click" : "click");
        FixedRateBonds& s = open({});
        // Confirms the starting point: no rows to move and no edit yet, so the change seen below
        // comes from the header click.
        ASSERT_EQ(s.row_count(), 0);
        ASSERT_FALSE(s.changed());
        if (right)
            g().user_right_click(c::par, 0);
        else
            g().user_click(c::par, 0);
        EXPECT_TRUE(s.changed());
        EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
        // Since the click counted as an edit, closing asks about changes, and the next pass needs
        // the screen closed.
        user.answer(Answer::No);
        ASSERT_TRUE(s.close());
    }
}

TEST_F(BondScreen, RightClick_TogglesListedColumnsAndClickTypeOneDoesNothing) {
    open(three_bonds());
    // The last argument is the click type. With 1 the width stays at 16, while the plain right
    // clicks that follow switch it to 7 and back.
    g().user_right_click(c::id, 2, 1);
    EXPECT_EQ(g().col_width(c::id), 16);
    g().user_right_click(c::id, 2);
    EXPECT_EQ(g().col_width(c::id), 7);
    g().user_right_click(c::id, 2);
    EXPECT_EQ(g().col_width(c::id), 16);
    g().user_right_click(c::interest_paid, 2);
    EXPECT_EQ(g().col_width(c::interest_paid), 16);
    // Row 2 is a data row; on row 0 the same right click would sort by the column instead.
    g().user_right_click(c::par, 2);
    EXPECT_EQ(g().col_width(c::par), 8);
    EXPECT_EQ(bg(c::id, 2), grid::kYellow);
}

// ---- Rows --------------------------------------------------------------------------------

TEST_F(BondScreen, AddRow_GivesTheNewRowItsDefaultsAndAnEmptySchedule) {
    FixedRateBonds& s = open(three_bonds());
    schedule_of_row(4).count = 5;  // left over from an earlier row
    s.button(ButtonRole::AddRow).user_click();
    EXPECT_EQ(bond_tables().part1a_row_count, 4);
    EXPECT_EQ(g().max_rows(), 4);
    EXPECT_EQ(g().active_row(), 4);
    // The count left in row 4 must go, or the new bond would inherit steps nobody entered for it.
    EXPECT_EQ(schedule_of_row(4).count, 0);
    // Columns without a usable default start red, so the user sees what is still to be filled in.
    for (int col : {c::id, c::issuer, c::line, c::book, c::maturity, c::coupon, c::yield, c::interest_paid,
                    c::callable})
        EXPECT_EQ(bg(col, 4), grid::kRed) << col;
    // Par and the rate-sensitivity factor start with the valid values 0 and 1 and therefore show
    // the highlight of the current row.
    EXPECT_EQ(bg(c::par, 4), grid::kYellow);
    EXPECT_EQ(g().value(c::par, 4), "0");
    EXPECT_EQ(bg(c::rsf, 4), grid::kYellow);
    EXPECT_EQ(g().value(c::rsf, 4), "1");
    // Closed until the bond is made callable, apart from the risk weight, which this edition does
    // not use.
    for (int col : {c::call_type, c::first_call, c::step_table, c::risk_weight})
        EXPECT_EQ(bg(col, 4), grid::kDarkGrey) << col;
    // A row added by hand takes 24 characters of issuer, whereas a row loaded from the file allows
    // the full 25.
    EXPECT_EQ(g().cell(c::issuer, 4).max_length(), 24);
    EXPECT_EQ(g().cell(c::issuer, 1).max_length(), 25);
    EXPECT_EQ(g().text(c::record_flag, 4), " ");
    EXPECT_TRUE(s.changed());
}

TEST_F(BondScreen, AddRow_AtOneThousandRowsIsRefused) {
    // Default bonds are enough here, since just the number of rows matters.
    FixedRateBonds& s = open(std::vector<Bond>(1000));
    ASSERT_EQ(bond_tables().part1a_row_count, 1000);
    user.answer(Answer::OK);
    s.add_row();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Number of bonds must be <= 1000.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(bond_tables().part1a_row_count, 1000);
    EXPECT_EQ(g().max_rows(), 1000);
    // The refusal must not count as an edit.
    EXPECT_FALSE(s.changed());
}

TEST_F(BondScreen, DeleteRow_AsksAndShiftsTheSchedulesUp) {
    FixedRateBonds& s = open(three_bonds());
    // Copied before the deletion, because row 3's schedule moves up to row 2.
    const StepSchedule third = schedule_of_row(3);
    g().user_click(c::id, 2);
    user.answer_when("Do you wish to delete the highlighted row?", Answer::No);
    s.delete_row();
    EXPECT_EQ(bond_tables().part1a_row_count, 3);
    // Answering No leaves both the rows and the changed flag as they were.
    EXPECT_FALSE(s.changed());

    user.answer_when("Do you wish to delete the highlighted row?", Answer::Yes);
    s.delete_row();
    EXPECT_EQ(bond_tables().part1a_row_count, 2);
    EXPECT_EQ(g().max_rows(), 2);
    EXPECT_EQ(g().text(c::id, 2), "CCC333      ");
    EXPECT_EQ(schedule_of_row(2), third);
    // The highlight stays at the same place, which now holds the bond that moved up.
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_EQ(bg(c::id, 2), grid::kYellow);
    EXPECT_TRUE(s.changed());

    // Deleting the last row makes the new last row current.
    user.answer(Answer::Yes);
    s.delete_row();
    // Row 2 was both current and last; once it is gone the current row falls back to 1.
    EXPECT_EQ(g().active_row(), 1);
    EXPECT_EQ(bg(c::id, 1), grid::kYellow);
}

TEST_F(BondScreen, ClearAllRows_AsksThenEmptiesTheGrid) {
    FixedRateBonds& s = open(three_bonds());
    user.answer_when("Are you sure want to delete ALL entries in this screen?", Answer::No);
    s.clear_all_rows();
    EXPECT_EQ(bond_tables().part1a_row_count, 3);
    // The first question was declined and changed nothing, so the second needs an answer of its
    // own.
    user.answer(Answer::Yes);
    s.clear_all_rows();
    EXPECT_EQ(bond_tables().part1a_row_count, 0);
    EXPECT_EQ(g().max_rows(), 0);
    EXPECT_TRUE(s.changed());
    user.answer(Answer::No);  // nothing left to delete: asks nothing
    s.delete_row();
    // The answer is still waiting, which shows that deleting from an empty grid raised no
    // question.
    EXPECT_EQ(user.pending_answers(), 1u);
    user.forget_script();  // the answer no box took, on purpose
}

// ---- Layout -------------------------------------------------------------------------------

TEST_F(BondScreen, Layout_FollowsTheScreenSizeWithScrollBarsWhereNeeded) {
    forms::screen().set_size(1024 * 15, 768 * 15);
    FixedRateBonds& s = open(three_bonds());
    // Columns 161 units (19674 twips) do not fit 15360; 63 units of height do.
    EXPECT_EQ(s.form().width(), 14760);
    // The height adds up from the grid: 500 above it, 1686 of grid, 100 down to the buttons at
    // 2286, and 1850 from there to the bottom edge, 4136 in all.
    EXPECT_EQ(s.form().height(), 4136);
    // The screen is 15360 wide; a margin of 300 on either side gives the width of 14760.
    EXPECT_EQ(s.form().left(), 300);
    EXPECT_EQ(s.form().top(), 1000);
    EXPECT_EQ(g().scroll_bars(), grid::ScrollBars::Horizontal);
    // The form's 14760 less 500 on each side. The columns need 19674, hence the horizontal bar.
    EXPECT_EQ(g().width(), 13760);
    EXPECT_EQ(g().height(), 1686);
    EXPECT_EQ(g().left(), 500);
    EXPECT_EQ(g().top(), 500);
    forms::CommandButton& update = s.button(ButtonRole::Update);
    forms::CommandButton& add = s.button(ButtonRole::AddRow);
    EXPECT_EQ(update.left(), 500);
    EXPECT_EQ(update.top(), 4136 - 1850);
    EXPECT_EQ(add.left(), update.left() + update.width() + 500);
    EXPECT_EQ(s.note_label().top(), 4136 - 1850 + 800);

    // At 30000 twips the columns fit, so the form grows to their width plus the two side margins,
    // 20674, and the bar goes away.
    forms::screen().set_size(2000 * 15, 1200 * 15);
    s.B_Locate_Controls();
    EXPECT_EQ(g().scroll_bars(), grid::ScrollBars::None);
    EXPECT_EQ(s.form().width(), 19674 + 1000);
}

// ---- Step-up table hand-over ----------------------------------------------------------------

TEST_F(BondScreen, StepTableButton_HandsTheRowOverAndCommitsASchedule) {
    FixedRateBonds& s = open(three_bonds());
    // Choosing another step type empties the loaded schedule, so a later count of 2 can come just
    // from what is entered in the step-up window.
    g().user_pick(c::call_type, 3, 7);  // item 8: schedule emptied, "NO"
    ASSERT_EQ(schedule_of_row(3).count, 0);
    g().user_click(c::step_table, 3);
    ASSERT_TRUE(stepup_open);
    // The window works on one row at a time; row number, call type and identifier are handed over
    // together so that the schedule returns to the right bond.
    EXPECT_EQ(bond_tables().stepup_row, 3);
    EXPECT_EQ(stepup_bond_kind, 8);
    EXPECT_EQ(bond_tables().stepup_bond_id, "CCC333      ");
    // The bond screen is locked while the window is open, since a sort or deletion would move the
    // row that the schedule belongs to.
    EXPECT_FALSE(g().enabled());
    EXPECT_FALSE(s.button(ButtonRole::AddRow).enabled());
    EXPECT_FALSE(s.button(ButtonRole::Save).enabled());

    Stepup* w = stepup_window();
    ASSERT_NE(w, nullptr);
    // The field needs the focus first, as its count is taken when the focus leaves it.
    ASSERT_TRUE(w->number_of_stepups().set_focus());
    w->number_of_stepups().user_enter("2");
    w->grid().set_focus();  // the count takes effect as the field loses the focus
    w->grid().user_enter(1, 1, "01-01-08");
    w->grid().user_enter(1, 2, "01-01-07");  // not ascending
    // Both answers are in place before the commit: one for the date order, then No to the question
    // about incomplete data, which leaves the row's schedule empty.
    user.answer_when("Stepup dates must be in ascending order.", Answer::OK);
    user.answer_when("The Stepup Data has errors or is incomplete.", Answer::No);
    w->cmdSDF().user_click();
    EXPECT_EQ(schedule_of_row(3).count, 0);
    w->grid().user_enter(1, 2, "01-01-09");
    w->cmdSDF().user_click();
    // A valid table reaches the row at the commit button, before the window is closed with OK.
    EXPECT_EQ(schedule_of_row(3).count, 2);
    w->cmdOK().user_click();
    EXPECT_FALSE(stepup_open);
    EXPECT_TRUE(g().enabled());
    // A new schedule is an edit of the bond screen too, even though no cell was typed in.
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(schedule_of_row(3).count, 2);
    // The caption and colour follow the committed schedule, replacing the red "NO" set by the
    // change of call type.
    EXPECT_EQ(g().cell(c::step_table, 3).button_text(), "YES");
    EXPECT_EQ(g().cell(c::step_table, 3).button_color(), grid::kLightGrey);
}

TEST_F(BondScreen, StepTable_ClosesWithItsScreen) {
    FixedRateBonds& s = open(three_bonds());
    g().user_click(c::step_table, 3);
    ASSERT_TRUE(stepup_open);
    EXPECT_TRUE(s.close());
    // A step-up window left behind would point at a row of a screen that is no longer open.
    EXPECT_FALSE(stepup_open);
}

// ---- Save, draft and closing -------------------------------------------------------------------

TEST_F(BondScreen, Close_ChangedScreenAsksThreeLinesAndCancelKeepsItOpen) {
    FixedRateBonds& s = open(three_bonds());
    import::note_imported_rows_merged(import::ImportPart::P1A);  // so a close may withdraw the offer
    g().user_enter(c::issuer, 1, "Changed");
    user.answer(Answer::Cancel);
    // Passes unless the click both reports success and leaves the screen closed, so Cancel has to
    // stop at least one of the two.
    EXPECT_FALSE(s.button(ButtonRole::Close).user_click() && !s.is_open());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\nPART 1A - FIXED-RATE BONDS & CDs\nbefore closing the screen?");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.changed());
    // Cancel comes before the screen is given up, so the import offer must not have been withdrawn
    // yet.
    EXPECT_FALSE(scenario_has("Part1A_update_status.dat"));

    // The close-all stops at it as well.
    user.answer(Answer::Cancel);
    // The close-all runs into the same question, and Cancel there has to stop the whole round, not
    // just this screen.
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());

    user.answer(Answer::No);
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(part_open[Screen::Fixed_Rate_Bonds]);
    EXPECT_FALSE(s.changed());
    // Closing without saving still settles the merged import rows, so the status is written as 0.
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "0\r\n");
}

TEST_F(BondScreen, CloseAll_ClosesAnOpenScreenThroughTheRegistry) {
    FixedRateBonds& s = open(three_bonds());
    // Opens the dependent window as well, to show that the close-all takes both down without a
    // question when nothing was edited.
    g().user_click(c::step_table, 3);
    ASSERT_TRUE(stepup_open);
    unload_input_forms();
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(stepup_open);
    EXPECT_FALSE(s.is_open());
}

TEST_F(BondScreen, Close_UnchangedAsksNothingAndKeepsTheUpdateStatus) {
    FixedRateBonds& s = open(three_bonds());
    EXPECT_TRUE(s.close());
    EXPECT_TRUE(user.boxes().empty());
    // No status file appears, because nothing was imported or changed in this session.
    EXPECT_FALSE(scenario_has("Part1A_update_status.dat"));
}

TEST_F(BondScreen, Close_YesWithRefusedSaveKeepsTheScreenOpenAfterTheDraft) {
    FixedRateBonds& s = open(three_bonds());
    // A status of -1 is how the writer reports that the data has errors; the screen then offers to
    // keep it as a draft.
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string& name, Integer& status) {
        EXPECT_EQ(name, "frbonds.dat");
        status = -1;
    });
    g().user_enter(c::issuer, 1, "Changed");
    // Two answers are needed: Yes to saving the changes, then Yes to saving them in spite of the
    // errors.
    user.answer(Answer::Yes);  // save the changes
    user.answer_when("Part 1A input has errors or is incomplete.\nDo you wish to save the data anyway?",
                     Answer::Yes);
    // Storing the draft does not make the data acceptable, so the close is refused and the user
    // can go on correcting.
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(s.is_open());
    EXPECT_FALSE(s.changed());  // the draft holds the edits
    // A draft begins with 1 where a regular file begins with 0, and carries just the row count;
    // the cells are in frbonds.ss2 and the schedules in stepup.ss2.
    EXPECT_EQ(scenario_bytes("frbonds.dat"), "1\r\n 3 \r\n");
    EXPECT_TRUE(scenario_has("frbonds.ss2"));
    EXPECT_TRUE(scenario_has("stepup.ss2"));

    // The close-all stops at a refused save as at Cancel.
    g().user_enter(c::issuer, 1, "Again");
    // Yes to saving and No to the draft: nothing is stored, so the close-all must stop here.
    user.answer(Answer::Yes).answer(Answer::No);
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
}

TEST_F(BondScreen, Save_WriterAcceptsClearsChangedOnlyThen) {
    FixedRateBonds& s = open(three_bonds());
    int calls = 0;
    // Called before a writer is registered and again after, both times without edits, so the count
    // must still be 0.
    s.save();  // unchanged: the writer is not called
    register_screen_writer(Screen::Fixed_Rate_Bonds, [&](const std::string&, Integer&) { ++calls; });
    s.save();
    EXPECT_EQ(calls, 0);

    import::note_imported_rows_merged(import::ImportPart::P1A);  // so the save may withdraw the offer
    g().user_enter(c::issuer, 1, "Changed");
    s.save();
    // One edit leads to one call, and with the status left untouched the save counts as accepted.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(ButtonRole::Save).enabled());
    // An accepted save withdraws the import offer, since the merged rows are now in the data file.
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "0\r\n");

    // A writer that cannot write keeps the screen changed and offers no draft.
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer&) { throw rt::RuntimeError(rt::err::disk_full, "frbonds.dat"); });
    g().user_enter(c::issuer, 1, "Again");
    // An exception leads to a message of its own, unlike the -1 status, which leads to the draft
    // question.
    user.answer_when("frbonds.dat could not be saved", Answer::OK);
    s.save();
    // The edits exist nowhere but on the screen now, so it must stay changed and Save must stay
    // available.
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
}

TEST_F(BondScreen, Save_AnImportMadeWhileTheScreenIsOpenStaysOffered) {
    FixedRateBonds& s = open(three_bonds());
    scenario_file("Part1A_update_status.dat", "1\r\n");  // the import run, after the screen opened
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer&) {});
    g().user_enter(c::issuer, 1, "Changed");
    s.save();
    // The import came after the screen had loaded, so its rows are not among those saved. Setting
    // the status to 0 would lose the offer.
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "1\r\n");
    g().user_enter(c::issuer, 1, "Again");
    user.answer(Answer::No);
    EXPECT_TRUE(s.close());
    // Closing without saving must respect the newer import as well.
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "1\r\n");
}

TEST_F(BondScreen, Save_PendingImportKeepsTheUpdateStatus) {
    FixedRateBonds& s = open(three_bonds());
    scenario_file("Part1A_update_status.dat", " 1 \r\n");
    // Marks imported rows as still waiting to be merged, which keeps a save from settling the
    // offer.
    import_pending[1] = true;
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer&) {});
    g().user_enter(c::issuer, 1, "Changed");
    s.save();
    // Compared byte by byte, blanks included, so rewriting the same value in another form would be
    // noticed.
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), " 1 \r\n");
}

TEST_F(BondScreen, Draft_SavedAndReopenedShowsCellsAndSchedulesAsTheyWere) {
    FixedRateBonds& s = open(three_bonds());
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer& status) { status = -1; });
    user.answer_when("The Maturity Date must be after", Answer::OK);
    // Emptying the date gives the draft a red cell, so that colours can be checked after reopening
    // as well as values.
    g().user_enter(c::maturity, 1, "");  // now red
    s.add_row();
    user.answer(Answer::Yes);
    s.save();
    EXPECT_FALSE(s.changed());
    const std::string stepup = scenario_bytes("stepup.ss2");
    // Row 3's count line, then its first step line: the five print forms
    // start in columns 1, 16, 30, 44 and 58.
    const std::string step1 = test_rig::pad(" 6 ", 15) + test_rig::pad(" 30 ", 14) + test_rig::pad(" 7 ", 14) +
                              test_rig::pad(" 5.5 ", 14) + " 5.6 ";
    // Starting the search at the count line ties the step to its place as the first of a two-step
    // schedule. The columns matter, so the line is built with its padding.
    EXPECT_NE(stepup.find("\r\n 2 \r\n" + step1 + "\r\n"), std::string::npos) << stepup.substr(0, 400);
    EXPECT_TRUE(s.close());

    // Clears the tables in memory, so the schedules found after reopening must have come from the
    // draft files.
    reset_bond_tables();
    FixedRateBonds& again = open_existing();
    ASSERT_TRUE(again.is_open());
    EXPECT_EQ(bond_tables().part1a_row_count, 4);
    // A draft restores cell states too: the missing date of row 1 and the unfilled cells of the
    // new row 4 are red again.
    EXPECT_EQ(g().back_color(c::maturity, 1), grid::kRed);
    EXPECT_EQ(g().back_color(c::id, 4), grid::kRed);
    EXPECT_EQ(g().text(c::id, 3), "CCC333      ");
    EXPECT_EQ(schedule_of_row(3).count, 2);
    EXPECT_FLOAT_EQ(schedule_of_row(3).coupon[1], 5.5f);
    EXPECT_EQ(schedule_of_row(4).count, 0);
}

TEST_F(BondScreen, Draft_AnsweredNoWritesNothing) {
    FixedRateBonds& s = open(three_bonds());
    const std::string before = scenario_bytes("frbonds.dat");
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer& status) { status = -1; });
    g().user_enter(c::issuer, 1, "Changed");
    user.answer(Answer::No);
    s.save();
    // Declining the draft leaves the edits unsaved, so the screen still counts as changed.
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(scenario_bytes("frbonds.dat"), before);
    EXPECT_FALSE(scenario_has("frbonds.ss2"));
}

TEST_F(BondScreen, Draft_MissingStepFileIsReportedNotHalfLoaded) {
    FixedRateBonds& s = open(three_bonds());
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer& status) { status = -1; });
    g().user_enter(c::issuer, 1, "Changed");
    user.answer(Answer::Yes);
    s.save();
    ASSERT_TRUE(s.close());
    // The data file now says that a draft exists, but a part of it is gone.
    std::filesystem::remove(dir / "ALM01" / "stepup.ss2");
    user.answer_when("frbonds.dat cannot be loaded", Answer::OK);
    // Opening without the schedules would show bonds that had lost their steps, so the load is
    // refused as a whole.
    EXPECT_FALSE(open_existing().is_open());
}

// The data file, the sheet and the step schedules are one unit: a write that
// fails anywhere in the draft leaves all three as the last draft left them,
// so no bond ever reopens with another bond's schedule.
TEST_F(BondScreen, Draft_AFailedWriteAnywhereKeepsAllThreeFilesOfTheLastDraft) {
    FixedRateBonds& s = open(three_bonds());
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer& status) { status = -1; });
    g().user_enter(c::issuer, 1, "Changed");
    user.answer(Answer::Yes);
    s.save();
    ASSERT_FALSE(s.changed());
    user.clear_log();
    // The three files as the first draft left them, kept for comparison with the sorted draft at
    // the end.
    const std::map<std::string, std::string> last_draft = {{"frbonds.dat", scenario_bytes("frbonds.dat")},
                                                           {"frbonds.ss2", scenario_bytes("frbonds.ss2")},
                                                           {"stepup.ss2", scenario_bytes("stepup.ss2")}};
    // Names containing "tsy" are gathered as well, so such a file left behind by a failed write
    // shows up as an extra entry and breaks the comparison.
    auto draft_files = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir / "ALM01")) {
            const std::string name = e.path().filename().string();
            if (last_draft.count(name) || name.find("tsy") != std::string::npos) files[name] = scenario_bytes(name);
        }
        return files;
    };
    // A sort moves the step-up bond to the top: its schedule moves with it.
    auto sort_and_draft = [&] {
        // Ascending, then descending by identifier: CCC333 ends in row 1 whatever the order was
        // before, and each call leaves the screen changed so that the save has work to do.
        g().user_click(c::id, 0);
        g().user_right_click(c::id, 0);
        ASSERT_TRUE(s.changed());
        s.save();
    };

    // How many writes the draft takes: the schedules come first, then the
    // sheet in one write, then the four of the data file. (Rows waiting to be
    // merged keep the update status, so no other file is written.)
    import_pending[1] = true;
    user.answer(Answer::Yes);
    // The write counter keeps running, so the draft's share is the difference around it.
    const std::int64_t before = rt::writes_counted_for_tests();
    sort_and_draft();
    const int draft_writes = static_cast<int>(rt::writes_counted_for_tests() - before);
    // The sheet takes one write and the data file four, so more than five leaves at least one for
    // the schedules.
    ASSERT_GT(draft_writes, 5);
    const std::map<std::string, std::string> sorted_draft = draft_files();
    user.clear_log();

    // Counting back from the end, the last four writes belong to the data file, the one before
    // them is the sheet, and the one before that is the last of the schedules. The chosen numbers
    // therefore break the draft in each of its three files.
    for (int failing : {1, 2, draft_writes / 2, draft_writes - 5, draft_writes - 4, draft_writes - 3,
                        draft_writes - 1, draft_writes}) {
        SCOPED_TRACE("write " + std::to_string(failing) + " of " + std::to_string(draft_writes));
        user.answer(Answer::Yes).answer_when("could not be saved", Answer::OK);
        // Armed after the answers are scripted and right before the draft, so the count starts
        // with the draft's own writes.
        rt::fail_nth_write_for_tests(failing);
        sort_and_draft();
        // Zero turns the forced failure off again before the files are read and compared.
        rt::fail_nth_write_for_tests(0);
        EXPECT_TRUE(s.changed());
        // The draft question and the failure message: one of each.
        EXPECT_EQ(user.boxes().size(), 2u);
        EXPECT_EQ(draft_files(), sorted_draft);
        user.clear_log();
    }
    // The sheet's own write failing is told with the sheet's name.
    user.answer(Answer::Yes).answer_when("frbonds.ss2 could not be saved", Answer::OK);
    // Four before the last is the sheet's single write, so the message must name frbonds.ss2
    // instead of the data file.
    rt::fail_nth_write_for_tests(draft_writes - 4);
    sort_and_draft();
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(draft_files(), sorted_draft);
    // Confirms that the sort really changed what a draft stores, compared with the first one.
    EXPECT_NE(sorted_draft, last_draft);
}

}  // namespace
}  // namespace tessaly::alm
