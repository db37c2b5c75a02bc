// The Part 1C screen and its lifetime cap table: the forms a row's
// investment type asks for, the cells each type applies, the flip-date sort
// that carries every row's caps, the cap table's checks and its hold on the
// Part 1C screen while it is open.
#include "almgui/bonds/variable_rate_bonds.h"

#include <gtest/gtest.h>

#include "almgui/bonds/vr_bond_tables.h"
#include "almgui/bonds/vr_life_cap.h"
#include "almgui/core/screen_writers.h"
#include "tests/almgui/bonds/vr_bond_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::num;
using test_rig::pad;
namespace p1c = part1c_col;

using test_rig::flip_bond;
using test_rig::plain;
using test_rig::VrBond;
using test_rig::vrbonds;

class Part1C : public test_rig::Part1CRig {};

// The form's length follows the rows' investment types and is settled at the end of a cell change.
// One screen is therefore taken from short to long and back, and then through a row delete, which
// does not settle it.
TEST_F(Part1C, Form_PlainTypesOpenShortAndTheFirstFancyTypeSwitchesToLongAtTheEndOfThatChange) {
    // A very large screen, so that its size does not limit the form when the short and long widths
    // are compared below.
    forms::screen().set_size(4000 * 15, 3000 * 15);
    VariableRateBonds& s = open_vr({plain("A1", 1), plain("B2", 2), plain("C3", 3)});
    EXPECT_FALSE(s.long_form());
    EXPECT_EQ(s.section_label().caption(),
              "C. VARIABLE-RATE OVERNIGHT, BONDS , CDs,  Fixed to Float  && Float to Fixed");  // "&" shown, no access key
    // In the short form the long columns still exist but have zero width, so their cells can be
    // addressed while hidden.
    for (int col = p1c::first_long; col <= p1c::last_long; ++col) EXPECT_EQ(vg().col_width(col), 0) << col;
    EXPECT_EQ(vg().row_height(0), 40);
    EXPECT_EQ(vg().text(p1c::id, 0), "\nID No.\nor\nCUSIP*");
    // The baseline has to be taken before the type changes, because the same form object is
    // resized in place.
    const int short_width = s.form().width();

    // One long type among three rows is enough to lengthen the whole form, since column widths are
    // shared by all rows.
    pick_type(1, vr_type::fixed_to_float);
    EXPECT_TRUE(s.long_form());
    EXPECT_EQ(vg().col_width(p1c::flip), 10);
    EXPECT_EQ(vg().col_width(p1c::risk_weight), 0);  // credit-union edition
    EXPECT_GT(s.form().width(), short_width);      // laid out again
    // Red marks a cell that now applies but has not been entered. The plain row was loaded with
    // none of these, so picking the type turns them all red.
    for (int col : {p1c::libor_type, p1c::flip, p1c::coupon_margin, p1c::effective_margin, p1c::callable})
        EXPECT_EQ(vbg(col, 1), grid::kRed) << col;
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_text(), "NO");
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_color(), grid::kRed);
    // The call type and first call date stay closed although the callable column applies: they
    // open only when callable is answered "Y".
    for (int col : {p1c::repricing, p1c::range_min, p1c::out_of_range_yield, p1c::call_type, p1c::first_call})
        EXPECT_TRUE(not_applicable(col, 1)) << col;
    // Coupon and yield applied already: they keep their values.
    EXPECT_EQ(vg().value(p1c::coupon, 1), "4");

    // Going back to a plain type reverses the change: the repricing cell applies again and has to
    // be entered, and the cap button gives way to a grey static cell.
    pick_type(1, vr_type::vr_bonds);
    EXPECT_FALSE(s.long_form());
    EXPECT_EQ(vbg(p1c::repricing, 1), grid::kRed);
    EXPECT_TRUE(not_applicable(p1c::cap_table, 1));

    // Deleting the only fancy row leaves the long form until the next change.
    pick_type(3, vr_type::range_bond_1);
    // The answer is queued before the delete, because the question comes up inside that call and
    // takes the next queued answer.
    user.answer(Answer::Yes);
    s.delete_row();
    EXPECT_TRUE(s.long_form());
    // Editing the ID of a plain row is enough. The types are looked at again after the change, and
    // no long type is left.
    vg().user_enter(p1c::id, 1, "A1X");
    EXPECT_FALSE(s.long_form());
}

// The applicability table: after a type is picked (on a new row) and after
// a row of that type is loaded, each of columns 8-24 applies or not.
TEST_F(Part1C, Applicability_EveryTypeOpensItsOwnColumnsOnANewRowAndALoadedOne) {
    // The order here is the key to the flag strings below: flag i belongs to cols[i], so a column
    // added or moved here needs the same shift in every string.
    const int cols[] = {p1c::coupon,        p1c::yield,           p1c::repricing,        p1c::libor_type,
                        p1c::flip,          p1c::range_min,       p1c::range_max,        p1c::coupon_margin,
                        p1c::effective_margin, p1c::out_of_range_coupon, p1c::out_of_range_yield, p1c::cap_table,
                        p1c::callable,      p1c::call_type,       p1c::first_call};
    // One flag per column above: 1 applies, 0 does not.
    const struct {
        int type;
        // For type 6, "110101100110100" opens coupon, yield, LIBOR type, both range limits, both
        // out-of-range rates and callable, and closes the rest, the cap table among them.
        const char* applies;
    } cases[] = {
        {1, "111000000000000"}, {2, "111000000000000"}, {3, "111000000000000"}, {4, "110110011001100"},
        {5, "110110011001100"}, {6, "110101100110100"}, {7, "000101111111100"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("type " + std::to_string(k.type));
        // Types from 4 up are loaded with a LIBOR type, margins and one cap, so that the loaded
        // row differs from the new one in being filled in. The cap reaches the file only for types
        // that carry caps.
        VrBond loaded = k.type >= 4 ? flip_bond("L1", k.type, 3, 1, 9, 1) : plain("L1", k.type);
        VariableRateBonds& s = open_vr({loaded});
        // Row 1 comes from the file and row 2 is added by hand, which exercises both ways a row
        // gets its cell types.
        s.add_row();
        pick_type(2, k.type);
        for (size_t i = 0; i < std::size(cols); ++i) {
            SCOPED_TRACE("column " + std::to_string(cols[i]));
            const bool applies = k.applies[i] == '1';
            for (int row : {1, 2}) {
                EXPECT_EQ(!not_applicable(cols[i], row), applies) << "row " << row;
                // A cell that does not apply is static, so nothing can be typed or picked there.
                EXPECT_EQ(vg().cell_type(cols[i], row) == grid::CellType::StaticText, !applies) << "row " << row;
                // Cells are closed by their static type and not by a lock, so the lock flag stays
                // off for open and closed cells alike.
                EXPECT_FALSE(vg().locked(cols[i], row));
            }
            // A new row's cells that apply are still to be entered (red).
            if (applies && cols[i] != p1c::cap_table) { EXPECT_EQ(vbg(cols[i], 2), grid::kRed); }
            // The cap column is left out of both colour checks because it is a button, with its
            // own text and colour checked below.
            if (applies && cols[i] != p1c::cap_table) { EXPECT_NE(vbg(cols[i], 1), grid::kRed); }
        }
        EXPECT_EQ(s.long_form(), k.type >= 4);
        // The cap button: "YES" on the loaded row, "NO" on red once the type is picked.
        if (type_has_caps(k.type)) {
            EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_text(), "YES");
            EXPECT_EQ(vg().cell(p1c::cap_table, 2).button_text(), "NO");
            EXPECT_EQ(vg().cell(p1c::cap_table, 2).button_color(), grid::kRed);
        }
        // The added row is an unsaved edit, so closing asks whether to save. No drops it, and the
        // next type starts from a fresh screen.
        user.answer(Answer::No);
        ASSERT_TRUE(s.close());
    }
}

TEST_F(Part1C, RangeBondII_SwitchedToRangeBondIGetsRedRateCellsHoldingZeroAndKeepsItsCaps) {
    VrBond b = flip_bond("R7", vr_type::range_bond_2, 0, 0, 0, 2);
    // flip_bond leaves the range limits at zero, and this type uses them, so they are filled in
    // here.
    b.range_min = 4;
    b.range_max = 6;
    open_vr({b});
    EXPECT_TRUE(not_applicable(p1c::coupon, 1));
    EXPECT_TRUE(not_applicable(p1c::yield, 1));
    EXPECT_EQ(caps_of_row(1).count, 2);

    pick_type(1, vr_type::range_bond_1);
    for (int col : {p1c::coupon, p1c::yield}) {
        EXPECT_EQ(vg().cell_type(col, 1), grid::CellType::Float);
        EXPECT_EQ(vg().cell(col, 1).decimals(), 2);
        // The newly opened cells hold 0, not blank, and the red back color is what tells the user
        // that this zero was never entered.
        EXPECT_EQ(vg().value(col, 1), "0");
        EXPECT_EQ(vbg(col, 1), grid::kRed);
        EXPECT_EQ(vg().fore_color(col, 1), grid::kBlack);  // no longer dark grey text
    }
    EXPECT_TRUE(not_applicable(p1c::cap_table, 1));
    EXPECT_EQ(caps_of_row(1).count, 2);  // in the arrays still

    // A type that carries caps starts its schedule empty.
    pick_type(1, vr_type::float_to_fixed);
    EXPECT_EQ(caps_of_row(1).count, 0);
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_text(), "NO");
}

TEST_F(Part1C, CellRules_DatesFactorsAndTheCallableChoice) {
    open_vr({flip_bond("F4", vr_type::fixed_to_float, 3, 1, 9, 1)});
    // The invalid entry below raises a message box, and this OK is waiting for it.
    user.answer(Answer::OK);
    // An empty flip date counts as invalid in a row whose type needs one, and the cell turns red
    // just as for a bad date.
    vg().user_enter(p1c::flip, 1, "");
    EXPECT_EQ(vbg(p1c::flip, 1), grid::kRed);
    EXPECT_EQ(user.texts().back(), "The Flip Date is invalid.");
    vg().user_enter(p1c::flip, 1, "04-15-09");
    EXPECT_EQ(vbg(p1c::flip, 1), grid::kYellow);

    // The beep counter runs for the whole program, so the test compares the difference and not the
    // total.
    const int beeps = forms::app().beeps();
    user.answer(Answer::OK);
    // The boundary case: a maturity equal to the statement date is refused, as it must be strictly
    // later.
    vg().user_enter(p1c::maturity, 1, "12-31-05");  // the statement date
    EXPECT_EQ(vbg(p1c::maturity, 1), grid::kRed);
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(user.texts().back(), "The Maturity Date must be after the Financial Statement Date.");

    // A refused factor is emptied and not left showing the bad number, while -2 below is accepted,
    // so negative factors are legal.
    vg().user_enter(p1c::rsf, 1, "2.01");
    EXPECT_TRUE(vg().cell(p1c::rsf, 1).is_empty());
    EXPECT_EQ(vbg(p1c::rsf, 1), grid::kRed);
    vg().user_enter(p1c::rsf, 1, "-2");
    EXPECT_EQ(vbg(p1c::rsf, 1), grid::kYellow);

    // Answering "Y" opens the two call columns, both red until they are filled.
    vg().user_pick(p1c::callable, 1, 0);  // "Y"
    EXPECT_EQ(vbg(p1c::call_type, 1), grid::kRed);
    EXPECT_EQ(vbg(p1c::first_call, 1), grid::kRed);
    vg().user_enter(p1c::first_call, 1, "02-28-08");
    EXPECT_EQ(vbg(p1c::first_call, 1), grid::kYellow);
    // Going back to "N" closes both call columns, including the first call date that had just been
    // accepted.
    vg().user_pick(p1c::callable, 1, 1);  // "N"
    EXPECT_TRUE(not_applicable(p1c::call_type, 1));
    EXPECT_TRUE(not_applicable(p1c::first_call, 1));

    // Only par is typed, yet the book cell turns red: the two amounts are checked together.
    vg().user_enter(p1c::par, 1, "900");
    EXPECT_EQ(vbg(p1c::book, 1), grid::kRed);
}

// The sort key is the year and month without the day. MAY20 and MAY01 therefore tie and keep their
// loaded order, although the 20th comes after the 1st. Two-digit years 70 and up fall in the 1900s
// and lower ones in the 2000s, so 70 sorts as 1970 and 69 as 2069.
TEST_F(Part1C, SortByFlipDate_MonthKeysWidenTheYearKeepTiesAndCarryEachRowsCaps) {
    open_vr({flip_bond("MAY20", 4, 5, 20, 10, 1), plain("PLAIN", 1), flip_bond("MAY01", 4, 5, 1, 10, 2),
             flip_bond("Y2069", 5, 1, 1, 69, 3), flip_bond("Y1970", 4, 1, 1, 70, 4)});
    // A click on row 0, the header, sorts the rows by that column.
    vg().user_click(p1c::flip, 0);
    std::string order;
    for (int r = 1; r <= 5; ++r) {
        std::string id = vg().text(p1c::id, r);
        // IDs are shown padded with blanks to a fixed width, so the padding is cut off before
        // comparing.
        id.erase(id.find_last_not_of(' ') + 1);
        order += id + " ";
        // Each row keeps its own caps: the count was made the row's mark.
        const int caps = id == "MAY20" ? 1 : id == "MAY01" ? 2 : id == "Y2069" ? 3 : id == "Y1970" ? 4 : 0;
        // The caps live in arrays beside the grid, so a sort that moved only the cells would leave
        // these counts with the wrong rows.
        EXPECT_EQ(caps_of_row(r).count, caps) << id;
        // The position column is numbered again after the sort and does not travel with its row.
        EXPECT_EQ(vg().value(p1c::position, r), std::to_string(r));
    }
    // PLAIN has no flip date and sorts ahead of every dated row.
    EXPECT_EQ(order, "PLAIN Y1970 MAY20 MAY01 Y2069 ");
    EXPECT_TRUE(vr->changed());
}

TEST_F(Part1C, Edition_TheBankShowsRiskWeightAndANewRowStartsItAtZeroInRed) {
    // The edition has to be set before the screen opens, because the caption and the column widths
    // are checked as that opening left them.
    bank_edition = true;
    VariableRateBonds& s = open_vr({plain("A1", 1)});
    EXPECT_EQ(s.section_label().caption(), "C. VARIABLE-RATE OVERNIGHT, BONDS");
    EXPECT_EQ(vg().col_width(p1c::risk_weight), 8);
    s.add_row();
    EXPECT_EQ(vg().value(p1c::risk_weight, 2), "0");
    EXPECT_EQ(vbg(p1c::risk_weight, 2), grid::kRed);
    // The bank edition's extra column also becomes the last input column, which is the risk weight
    // here.
    EXPECT_EQ(s.last_input_col(), p1c::risk_weight);
}

TEST_F(Part1C, Import_AMatchedRangeBondIITakesTheImportedRatesInThreeDecimalCells) {
    // The bond's ID has leading zeros and the staged one is "123". The two are expected to match,
    // so the import updates this row instead of adding another.
    open_vr({flip_bond("000123", vr_type::range_bond_2, 0, 0, 0, 1)});
    // The staging file: ID, issuer, par, book, maturity, coupon, yield.
    scenario_file("Part1CInvest.dat", pad("123", 12) + " " + pad("Imported", 25) + " 250 240 7 1 12 5.125 5.25 \r\n");
    scenario_file("Part1C_update_status.dat", " 1 \r\n");
    user.answer(Answer::OK);
    // The screen is opened again now that the staging files exist, and Update is enabled on this
    // opening.
    open_vr({flip_bond("000123", vr_type::range_bond_2, 0, 0, 0, 1)});
    ASSERT_TRUE(vr->button(ButtonRole::Update).enabled());
    vr->button(ButtonRole::Update).user_click();
    EXPECT_EQ(vr->row_count(), 1);
    EXPECT_EQ(vg().value(p1c::par, 1), "250");
    // Coupon and yield are normally closed for this type. The imported rates open them with three
    // decimals, where a change of type gives two, so 5.25 reads "5.250".
    EXPECT_EQ(vg().cell(p1c::coupon, 1).decimals(), 3);
    EXPECT_EQ(vg().display_text(p1c::yield, 1), "5.250");
    // An import can be taken once: Update goes off afterwards, and the screen counts as edited
    // until it is saved.
    EXPECT_FALSE(vr->button(ButtonRole::Update).enabled());
    EXPECT_TRUE(vr->changed());
}

TEST_F(Part1C, Draft_KeepsEveryRowsCapsInVrlifecapAndReadsThemBack) {
    // The stub writes no file and only reports a status, so the bytes checked below come from the
    // screen's own save.
    register_screen_writer(Screen::Variable_Rate_Bonds, [](const std::string&, Integer& status) { status = -1; });
    VariableRateBonds& s = open_vr({flip_bond("F1", 4, 3, 1, 9, 2), plain("P2", 2)});
    vg().user_enter(p1c::id, 2, "P2X");
    user.answer_when("Part 1C input has errors or is incomplete.\nDo you wish to save the data anyway?",
                     Answer::Yes);
    s.save();
    // A draft leaves only the flag 1 and the row count in vrbonds.dat, with no records. The rows
    // themselves are read back from the draft files.
    EXPECT_EQ(scenario_bytes("vrbonds.dat"), "1\r\n 2 \r\n");
    const std::string caps = scenario_bytes("vrlifecap.ss2");
    EXPECT_EQ(caps.substr(0, 4), " 2 \r");
    // Each of the first four numbers, then the next print zone and a blank.
    // Print forms from columns 1, 16, 30, 44 and 58.
    EXPECT_EQ(caps.substr(5, 64), " 1              1             11            8             8.5 \r\n");
    EXPECT_EQ(caps.substr(5 + 64 * 2, 62), " 0              0             0             0             0 \r\n");
    ASSERT_TRUE(s.close());
    // The cap schedules are held in shared tables that outlive the screen. Without this reset the
    // checks below could pass on leftovers instead of on what was read from the file.
    reset_bond_tables();
    vr.reset();
    vr = std::make_unique<VariableRateBonds>();
    vr->open();
    EXPECT_EQ(vr->row_count(), 2);
    EXPECT_EQ(caps_of_row(1).count, 2);
    // Schedules count from 1, and flip_bond dates cap k in year 10 + k, so the second cap is in
    // year 12.
    EXPECT_EQ(caps_of_row(1).year[2], 12);
    EXPECT_FLOAT_EQ(caps_of_row(1).yield[1], 8.5f);
    EXPECT_TRUE(vr->long_form());
}

// ---- The lifetime cap table ---------------------------------------------------------------

class CapTable : public Part1C {
protected:
    // Opens the table as a user does, by clicking the row's cap button, which also ties the table
    // to that row.
    VRLifeCap& table(int row = 1) {
        vg().user_click(p1c::cap_table, row);
        VRLifeCap* w = cap_table_window();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Types a count and then moves the focus to the grid, as a user leaving the field would. It
    // returns void because ASSERT_TRUE can only be used in a void function.
    void set_count(VRLifeCap& t, int n) {
        ASSERT_TRUE(t.number_of_caps().set_focus());
        t.number_of_caps().user_enter(std::to_string(n));
        t.grid().set_focus();
    }
    int cbg(VRLifeCap& t, int col, int row) { return t.grid().back_color(col, row); }
};

TEST_F(CapTable, Open_NoCapsShowsFortyGreyRowsAndHoldsThePart1CRowStill) {
    open_vr({flip_bond("F1", 4, 3, 1, 9, 0)});
    VRLifeCap& t = table();
    EXPECT_TRUE(cap_table_open);
    EXPECT_EQ(t.form().caption(), "Enter Data for a Cap Table");
    EXPECT_EQ(t.lblName().caption(), "Cap Table for  ID No. or CUSIP:");
    EXPECT_EQ(t.txtLineItemName().text(), "F1          ");
    EXPECT_EQ(t.grid().col_width(0), 5);  // the row numbers show
    for (int r = 1; r <= 40; ++r)
        for (int col = 1; col <= 3; ++col) ASSERT_EQ(cbg(t, col, r), grid::kDarkGrey) << r << "," << col;

    // The table works on one Part 1C row. With the grid and the row buttons off, that row cannot
    // be sorted, deleted or replaced beneath it.
    EXPECT_FALSE(vg().enabled());
    for (ButtonRole r : {ButtonRole::Close, ButtonRole::AddRow, ButtonRole::DeleteRow, ButtonRole::ClearAll,
                         ButtonRole::Find})
        EXPECT_FALSE(vr->button(r).enabled());
    // Save stays as it was: the 1C screen can still be saved.
    set_count(t, 1);
    // A typed count marks the Part 1C screen as changed at once, before anything in the table is
    // committed.
    EXPECT_TRUE(vr->changed());
    EXPECT_TRUE(vr->button(ButtonRole::Save).enabled());
    vg().user_click(p1c::id, 1);  // a disabled grid takes no clicks
    // The active cell is still the cap button that opened the table.
    EXPECT_EQ(vg().active_col(), p1c::cap_table);
}

TEST_F(CapTable, DatesOutOfOrder_TurnRedWithABeepAndSaveRefusesThemUntilKeptAnyway) {
    open_vr({flip_bond("F1", 4, 3, 1, 9, 0)});
    VRLifeCap& t = table();
    set_count(t, 2);
    EXPECT_EQ(t.grid().display_text(2, 2), "0.000");
    t.grid().user_enter(1, 1, "03-15-20");
    const int beeps = forms::app().beeps();
    // January 2019 comes before March 2020 in the row above, so the second cell turns red. At this
    // stage there is only the beep; the message waits for Save.
    t.grid().user_enter(1, 2, "01-01-19");
    EXPECT_EQ(cbg(t, 1, 2), grid::kRed);
    EXPECT_EQ(forms::app().beeps() - beeps, 1);

    // Save shows two boxes in turn: the reminder takes OK, and the question whether to save anyway
    // takes No.
    user.answer(Answer::OK).answer(Answer::No);
    t.cmdSDF().user_click();
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text, "Cap dates must be in ascending order.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(user.boxes()[1].box.text, "Cap data has errors or is incomplete.\nDo you wish to save the data anyway?");
    // Edits go to a working copy, so a refused save leaves the committed schedule with its old
    // count of 0.
    EXPECT_EQ(caps_of_row(1).count, 0);
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_color(), grid::kRed);

    user.answer(Answer::OK).answer(Answer::Yes);
    t.cmdSDF().user_click();
    EXPECT_EQ(caps_of_row(1).count, 2);
    EXPECT_EQ(caps_of_row(1).year[1], 20);
    // The commit clears the changed flag, which is why OK below closes without asking.
    EXPECT_FALSE(bond_tables().cap_table_changed);

    user.clear_log();
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(cap_table_open);
    EXPECT_TRUE(vg().enabled());
    // The button tells whether the schedule is complete, not whether one exists: two caps are
    // stored, but they were kept with errors, so it still says "NO" on red.
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_text(), "NO");
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_color(), grid::kRed);
}

TEST_F(CapTable, SaveInOrder_CommitsAndCloseLabelsTheButtonYes) {
    open_vr({flip_bond("F1", 4, 3, 1, 9, 0)});
    VRLifeCap& t = table();
    t.cmdSDF().user_click();  // nothing changed: nothing to check
    EXPECT_TRUE(user.boxes().empty());
    // The count goes to 1 and back, since Save checks nothing until there has been a change and
    // typing 0 over 0 would not be one.
    set_count(t, 1);
    set_count(t, 0);
    user.answer(Answer::OK).answer(Answer::No);
    t.cmdSDF().user_click();
    EXPECT_EQ(user.texts().at(0), "The number of Caps must be greater than 0.");
    // The log is cleared so that the later check for no boxes covers only the save in good order.
    user.clear_log();
    set_count(t, 2);
    t.grid().user_enter(1, 1, "12-31-99");
    t.grid().user_enter(1, 2, "01-01-05");  // 1999 before 2005
    // Column 3 is the yield cap. The other rates stay at their starting zeros, and the save below
    // still goes through without a box.
    t.grid().user_enter(3, 2, "9.5");
    t.cmdSDF().user_click();
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FLOAT_EQ(caps_of_row(1).yield[2], 9.5f);
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_text(), "YES");
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_color(), grid::kLightGrey);
    EXPECT_TRUE(vr->button(ButtonRole::Save).enabled());
}

// Clearing is an edit of the table alone: unlike a typed count or cell it
// leaves Part 1C unchanged until the cleared table is committed.
TEST_F(CapTable, ClearAll_GreysEveryCapWithoutMarkingPart1CAndHeadersAreFlat) {
    open_vr({flip_bond("F1", 4, 3, 1, 9, 1)});
    VRLifeCap& t = table();
    for (int col = 0; col <= 3; ++col) EXPECT_FALSE(t.grid().cell(col, 0).shadow) << col;
    // Asserted first, so that the checks after Clear cannot be upset by an edit made while the
    // table opened.
    ASSERT_FALSE(vr->changed());
    EXPECT_TRUE(t.cmdClear().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(t.number_of_caps().value(), 0);
    EXPECT_EQ(cbg(t, 1, 1), grid::kDarkGrey);
    EXPECT_TRUE(bond_tables().cap_table_changed);
    EXPECT_TRUE(t.cmdSDF().enabled());
    EXPECT_FALSE(vr->changed());
    // Clearing empties only the working copy. The stored cap is still there, and answering No
    // below keeps it.
    EXPECT_EQ(caps_of_row(1).count, 1);

    user.answer(Answer::No);
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_EQ(user.texts().at(0), "Do you wish to save the changes in\nthe LifeTime Cap Table?");
    EXPECT_EQ(caps_of_row(1).count, 1);
    EXPECT_FALSE(vr->changed());
}

TEST_F(CapTable, DateCells_TakeOnlyTheYearsATwoDigitYearCanStore) {
    open_vr({flip_bond("F1", 4, 3, 1, 9, 1)});
    VRLifeCap& t = table();
    const grid::Cell& cell = t.grid().cell(1, 1);
    std::string shown;
    // A stored year has two digits covering 1970 to 2069, so the cases are the last and first day
    // on either side of each end.
    for (const auto& [entry, takes] : {std::pair{"12-31-1969", false}, {"01-01-1970", true}, {"12-31-2069", true},
                                       {"01-01-2070", false}}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(cell.accepts_entry(entry, shown), takes);
    }
}

TEST_F(CapTable, CloseWithEdits_AsksAndCancelKeepsTheTableAndThe1CScreenOpen) {
    open_vr({flip_bond("F1", 4, 3, 1, 9, 1)});
    VRLifeCap& t = table();
    t.grid().user_enter(2, 1, "7.5");
    // A copy by value of the committed schedule, to compare with after every close has run.
    const CapSchedule before = caps_of_row(1);

    // The 1C screen closes its table first; a Cancel there keeps both.
    user.answer(Answer::Cancel);
    EXPECT_FALSE(vr->close());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\nthe LifeTime Cap Table?");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(cap_table_open);
    EXPECT_TRUE(vr->is_open());

    // Open Scenario closes the same way, and a Cancel stops it.
    user.clear_log();
    user.answer(Answer::Cancel);
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(cap_table_open);
    EXPECT_TRUE(vr->is_open());

    // No drops the edits, then the 1C screen asks about its own.
    user.clear_log();
    // Two questions are due: the first No is for the table and the second for Part 1C, which the
    // typed 7.5 had marked as changed.
    user.answer(Answer::No).answer(Answer::No);
    unload_input_forms();
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(cap_table_open);
    EXPECT_FALSE(vr->is_open());
    EXPECT_EQ(user.texts().at(1),
              "Do you wish to save the changes in\nPART 1C - VARIABLE-RATE OVERNIGHT, BONDS & CDs\nbefore closing "
              "the screen?");
    // The committed schedule can still be read after the screen has closed, and the dropped 7.5
    // never reached it.
    EXPECT_EQ(caps_of_row(1), before);
}

TEST_F(CapTable, LoweringTheCount_GreysAndZeroesTheCapsBeyondAndPrintCopyHoldsTheShownOnes) {
    open_vr({flip_bond("F1", 4, 3, 1, 9, 5)});
    VRLifeCap& t = table();
    set_count(t, 3);
    EXPECT_EQ(cbg(t, 1, 4), grid::kDarkGrey);
    // Caps beyond the count are zeroed in the working copy as well as greyed, so cap 4 loses its
    // year 14.
    EXPECT_EQ(bond_tables().cap_work.year[4], 0);
    set_count(t, 5);
    // Raising the count again does not bring the old caps back: the dates are blank and the rates
    // zero, as for new ones.
    EXPECT_EQ(t.grid().text(1, 4), "");
    EXPECT_EQ(t.grid().display_text(2, 5), "0.000");
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(t.grid().fore_color(col, 5), grid::kBlack) << col;

    set_count(t, 2);
    // The print copy is taken from the working table, so it shows the two caps now on screen while
    // the committed schedule still has five.
    save_vrlifecap_for_print("vrlcap.tmp");
    EXPECT_EQ(scenario_bytes("vrlcap.tmp"),
              "F1          \r\n 2 \r\n"
              " 1             1             11           8.000         8.500\r\n"
              " 1             1             12           8.000         8.500\r\n");
    user.answer(Answer::No);
    EXPECT_TRUE(t.cmdOK().user_click());
    EXPECT_EQ(caps_of_row(1).count, 5);  // No keeps the committed schedule
}

}  // namespace
}  // namespace tessaly::alm
