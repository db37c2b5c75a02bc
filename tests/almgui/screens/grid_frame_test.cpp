// The holdings grid frame, run over every grid screen of the program's list:
// what the frame does off a descriptor (new rows, each column's own rule,
// sorting, rows, the draft sheet, the closing prompt, the layout) must hold
// for each screen, not for Part 1A alone. Rows are made by Add Row and
// filled by the column kinds, so no screen's record layout is needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "almgui/holdings/grid_screen.h"
#include "almgui/core/screen_module.h"
#include "almgui/screens/screen_list.h"
#include "tests/almgui/bonds/bond_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

// A module counts as a grid screen when its grid_screen factory is set. gtest calls this while
// registering the tests, before any fixture exists, so it can rely only on screen_modules() and
// not on anything SetUp prepares.
std::vector<std::string> frame_grid_windows() {
    std::vector<std::string> out;
    for (const ScreenModule& m : screen_modules())
        if (m.grid_screen) out.push_back(m.window);
    return out;
}

// Returns a copy, and throws on an unknown window so that a wrong name ends the test in SetUp
// instead of running it on an empty module.
ScreenModule frame_module_of(const std::string& window) {
    for (const ScreenModule& m : screen_modules())
        if (m.window == window) return m;
    throw std::out_of_range(window);
}

// The kinds the entry rules treat as numbers. Hidden columns are not among them, even where they
// hold a number such as the row position, so a test that wants those too must name them.
bool is_number(CellKind k) {
    return k == CellKind::Amount || k == CellKind::Rate || k == CellKind::Percent || k == CellKind::Factor ||
           k == CellKind::Float;
}

// The scenario of the bond rig (statement date 12-31-05, statement titles)
// with the screen's data file holding no rows.
class GridFrame : public test_rig::BondRig, public ::testing::WithParamInterface<std::string> {
protected:
    // The order matters. The base rig comes first, then the registry is emptied so that only the
    // module under test is installed, and the probe must exist before the data file is written
    // because the file's name comes from its descriptor.
    void SetUp() override {
        BondRig::SetUp();
        clear_screen_modules();
        module = frame_module_of(GetParam());
        install_screen_module(module);
        probe = module.grid_screen();
        spec = probe->spec();
        scenario_file(spec.data_file, " 0 \r\n 0 \r\n");
    }
    // Both screens go before the base rig takes down the state they were opened over.
    void TearDown() override {
        frame.reset();
        probe.reset();
        BondRig::TearDown();
    }

    // The old screen is destroyed before the factory runs, since plain assignment would build the
    // new one while the old one still lived. References from an earlier call dangle afterwards.
    GridScreen& open_frame() {
        frame.reset();
        frame = module.grid_screen();
        frame->open();
        return *frame;
    }
    // An open screen with `rows` new rows.
    GridScreen& with_rows(int rows) {
        // The data file SetUp wrote has no rows, so unless a test has saved in between, the sheet
        // ends with exactly `rows` rows and the last one added is current.
        GridScreen& s = open_frame();
        for (int i = 0; i < rows; ++i) s.add_row();
        return s;
    }
    grid::Sheet& sheet() { return frame->grid(); }
    // Columns count from 1, so first_hidden_col 9 gives 8 visible columns; 0 means nothing is
    // hidden and the whole list counts.
    int visible_cols() const { return spec.first_hidden_col > 0 ? spec.first_hidden_col - 1 : int(spec.columns.size()); }
    // The first column of a kind the user can see and edit on a new row.
    int first_col(bool (*wanted)(const GridColumn&)) const {
        for (int c = 1; c <= visible_cols(); ++c) {
            const GridColumn& gc = spec.columns[size_t(c - 1)];
            // A zero-width column cannot be seen and a NotApplicable one is not editable on a new
            // row, so both are passed over. When nothing matches the result is 0, which is no
            // valid column; callers must check for it before using it.
            if (gc.width > 0 && gc.new_row.is != NewRowDefault::Is::NotApplicable && wanted(gc)) return c;
        }
        return 0;
    }
    // Registers a writer for this screen that reports status -1. Save then has to ask whether to
    // keep the data as a draft, and a Yes at the closing prompt cannot close the screen.
    void refuse_saves() {
        register_screen_writer(spec.screen, [](const std::string&, Integer& status) { status = -1; });
    }

    ScreenModule module;
    std::unique_ptr<GridScreen> probe;  // the descriptor's owner
    GridScreenSpec spec;
    // The screen under test. It is null until open_frame() runs, and sheet() dereferences it
    // unchecked.
    std::unique_ptr<GridScreen> frame;
};

// Checks the descriptor alone, without opening a screen, so a bad column entry is reported here by
// its key and not as an odd failure in the tests that open the grid.
TEST_P(GridFrame, Descriptor_HoldsWhatTheFrameNeeds) {
    std::set<std::string> keys;
    for (size_t i = 0; i < spec.columns.size(); ++i) {
        const GridColumn& gc = spec.columns[i];
        SCOPED_TRACE(gc.key);
        EXPECT_TRUE(keys.insert(gc.key).second) << "two columns share a key";
        if (gc.kind == CellKind::Text) { EXPECT_GT(gc.max_length, 0); }
        if (gc.kind == CellKind::Picture) { EXPECT_FALSE(gc.mask.empty()); }
        if (gc.kind == CellKind::List) { EXPECT_NE(gc.items, nullptr); }
        if (gc.bounds) { EXPECT_TRUE(is_number(gc.kind)) << "bounds on a column that holds no number"; }
        // The index counts from 0 and columns from 1, hence the + 1. With first_hidden_col 9,
        // index 8 is the first entry that must have width 0.
        if (int(i) + 1 >= spec.first_hidden_col) { EXPECT_EQ(gc.width, 0) << "a hidden column shows"; }
    }
    // Fatal on purpose: the next line indexes with position_col - 1.
    ASSERT_GE(spec.position_col, spec.first_hidden_col);
    EXPECT_EQ(spec.columns.at(size_t(spec.position_col - 1)).kind, CellKind::Hidden);
    // Both editions' last input column must be a visible one, from 1 up to the column before the
    // first hidden one.
    for (int last : {spec.last_input_col, spec.bank_last_input_col}) {
        EXPECT_GE(last, 1);
        EXPECT_LT(last, spec.first_hidden_col);
    }
    EXPECT_EQ(screen_of(GetParam()), spec.screen);
    EXPECT_EQ(spec.form_name, GetParam());
    for (ButtonRole role : {ButtonRole::Close, ButtonRole::Save, ButtonRole::AddRow, ButtonRole::DeleteRow,
                            ButtonRole::ClearAll})
        EXPECT_NO_THROW(probe->button(role));
    for (const std::string* text : {&spec.part_title, &spec.draft_question, &spec.data_file, &spec.sheet_file,
                                    &spec.too_many_rows_message, &spec.clear_all_question})
        EXPECT_FALSE(text->empty());
}

TEST_P(GridFrame, NewRow_TakesEachColumnsDefault) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank edition" : "credit-union edition");
        // Set before the screen is opened, so that the screen is built and its row added under the
        // edition being checked.
        bank_edition = bank;
        GridScreen& s = with_rows(1);
        EXPECT_EQ(s.row_count(), 1);
        EXPECT_EQ(sheet().max_rows(), 1);
        EXPECT_TRUE(s.changed());
        for (int c = 1; c <= int(spec.columns.size()); ++c) {
            const GridColumn& gc = spec.columns[size_t(c - 1)];
            SCOPED_TRACE(gc.key);
            // The bank default applies only in the bank edition and only where the column has one;
            // otherwise both editions share new_row.
            const NewRowDefault& d = bank && gc.bank_new_row ? *gc.bank_new_row : gc.new_row;
            const grid::Cell& cell = sheet().cell(c, 1);
            switch (d.is) {
                case NewRowDefault::Is::NotApplicable:
                    EXPECT_EQ(cell.type(), grid::CellType::StaticText);
                    EXPECT_EQ(cell.back_color, grid::kDarkGrey);
                    break;
                case NewRowDefault::Is::Empty:
                    // A button cell is exempt from the emptiness check, as it may carry content of
                    // its own.
                    EXPECT_TRUE(cell.is_empty() || gc.kind == CellKind::Button);
                    if (gc.required) { EXPECT_EQ(cell.back_color, grid::kRed); }
                    if (gc.kind == CellKind::Text) {
                        // A positive new_row_length overrides the column's usual limit; with 0 the
                        // limit is max_length.
                        EXPECT_EQ(cell.max_length(), gc.new_row_length > 0 ? gc.new_row_length : gc.max_length);
                    }
                    break;
                case NewRowDefault::Is::Value:
                    if (gc.kind == CellKind::Text) { EXPECT_EQ(sheet().text(c, 1), d.value); }
                    if (is_number(gc.kind) || gc.kind == CellKind::Hidden) { EXPECT_EQ(sheet().value(c, 1), d.value); }
                    EXPECT_EQ(cell.back_color, d.color.value_or(grid::kYellow));  // the new row is current
                    break;
            }
        }
        // The added row counts as a change, so close() asks. No discards it and leaves the data
        // file without rows, which is why the second edition again expects a row count of 1.
        user.answer(Answer::No);
        ASSERT_TRUE(s.close());
    }
}

// A required text left blank, an emptied number and a number outside its
// bounds turn red; a value the column takes turns yellow.
TEST_P(GridFrame, ColumnRules_JudgeEachKindOnItsOwn) {
    GridScreen& s = with_rows(1);
    for (int c = 1; c <= visible_cols(); ++c) {
        const GridColumn& gc = spec.columns[size_t(c - 1)];
        // Static text marks a cell that does not apply to the new row, so there is no entry rule
        // to try on it.
        if (gc.width <= 0 || sheet().cell_type(c, 1) == grid::CellType::StaticText) continue;
        SCOPED_TRACE(gc.key);
        if (gc.kind == CellKind::Text && gc.required) {
            sheet().user_enter(c, 1, "   ");
            EXPECT_EQ(sheet().back_color(c, 1), grid::kRed);
            sheet().user_enter(c, 1, "X");
            EXPECT_EQ(sheet().back_color(c, 1), grid::kYellow);
        } else if (is_number(gc.kind)) {
            sheet().user_enter(c, 1, "1");
            EXPECT_EQ(sheet().back_color(c, 1), grid::kYellow);
            sheet().user_enter(c, 1, "");
            EXPECT_TRUE(sheet().cell(c, 1).is_empty());
            // An empty number is an error only in a required column; an optional one may be
            // cleared and keeps the highlight.
            EXPECT_EQ(sheet().back_color(c, 1), gc.required ? grid::kRed : grid::kYellow);
            if (gc.bounds) {
                const int beeps = forms::app().beeps();
                // One past the upper bound: with a maximum of 100, entering 101 must empty the
                // cell, turn it red and beep once, even in an optional column. The beep counter is
                // cumulative, so only the difference from before the entry is compared.
                sheet().user_enter(c, 1, rt::cstr(gc.bounds->max + 1));
                EXPECT_TRUE(sheet().cell(c, 1).is_empty());
                EXPECT_EQ(sheet().back_color(c, 1), grid::kRed);
                EXPECT_EQ(forms::app().beeps() - beeps, 1);
                // The lower bound itself is a valid entry.
                sheet().user_enter(c, 1, rt::cstr(gc.bounds->min));
                EXPECT_EQ(sheet().back_color(c, 1), grid::kYellow);
            }
        } else if (gc.kind == CellKind::List) {
            sheet().user_pick(c, 1, 0);
            EXPECT_EQ(sheet().back_color(c, 1), grid::kYellow);
        }
    }
    EXPECT_TRUE(s.changed());
    // Entry errors show by colour and beep alone; no message box may interrupt the typing.
    EXPECT_TRUE(user.boxes().empty());
}

// Every type of the list, picked on a new row with its gates open: a cell
// the new class brings in takes entries as its kind does, in black text,
// whatever it was before (a cell that did not apply is dark grey on dark
// grey, and a dark-grey entry on red or yellow can hardly be read).
TEST_P(GridFrame, TypeChange_EveryCellItBringsInIsEnterableInBlack) {
    if (spec.type_col == 0 || !spec.class_of_text) GTEST_SKIP() << "no class of type";
    GridScreen& s = with_rows(1);
    // A gate is another column, named by its key, that must hold one of gate_items for this column
    // to apply. Those items count from 1 and user_pick from 0, so a first item of 2 becomes pick
    // 1.
    for (const GridColumn& gc : spec.columns)
        if (!gc.gate.empty()) sheet().user_pick(s.col(gc.gate), 1, gc.gate_items.front() - 1);
    const TextList types = *spec.columns.at(size_t(spec.type_col - 1)).items;
    ASSERT_FALSE(types.empty());
    // The types are picked one after another on the same row, so each pick also meets whatever the
    // previous type left in the cells.
    for (size_t k = 0; k < types.size(); ++k) {
        SCOPED_TRACE(types[k]);
        sheet().user_pick(spec.type_col, 1, int(k));
        for (int c = 1; c <= visible_cols(); ++c) {
            const grid::Cell& cell = sheet().cell(c, 1);
            // Still dark grey means the column does not apply to this type either.
            if (cell.back_color == grid::kDarkGrey) continue;
            SCOPED_TRACE(spec.columns[size_t(c - 1)].key);
            EXPECT_NE(cell.type(), grid::CellType::StaticText);
            EXPECT_NE(cell.fore_color, grid::kDarkGrey);
        }
    }
    user.answer(Answer::No);
    EXPECT_TRUE(s.close());
}

TEST_P(GridFrame, Sort_HeaderClicksAreStableBothWaysAndRenumberThePositions) {
    GridScreen& s = with_rows(3);
    const int id = first_col([](const GridColumn& gc) { return gc.kind == CellKind::Text; });
    const int key = first_col([](const GridColumn& gc) { return is_number(gc.kind); });
    ASSERT_GT(id, 0);
    ASSERT_GT(key, 0);
    // The two equal keys, on R1 and R3, are what shows whether the sort is stable.
    const Single keys[] = {2, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        s.put_text(id, r, "R" + std::to_string(r));
        sheet().set_back_color(id, r, grid::kWhite);  // entered, so no longer red
        s.put_number(key, r, keys[r - 1]);
    }
    auto order = [&] {
        std::string o;
        for (int r = 1; r <= 3; ++r) o += sheet().text(id, r);
        return o;
    };
    // Row 0 is the header. A left click sorts upwards: key 1 (R2) comes first, then R1 and R3 in
    // their former order.
    sheet().user_click(key, 0);
    EXPECT_EQ(order(), "R2R1R3");
    // A right click sorts downwards. R1 stays ahead of R3, so merely reversing the upward order,
    // which would give R3R1R2, fails here.
    sheet().user_right_click(key, 0);
    EXPECT_EQ(order(), "R1R3R2");
    // The hidden position column must follow the new order, reading 1, 2, 3 from the top and not
    // travelling with the rows.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(sheet().value(spec.position_col, r), std::to_string(r));
    // The highlight moves to the top row after a sort, while the other rows show their own colour.
    EXPECT_EQ(sheet().active_row(), 1);
    EXPECT_EQ(sheet().back_color(id, 1), grid::kYellow);
    EXPECT_EQ(sheet().back_color(id, 2), grid::kWhite);
    EXPECT_TRUE(s.changed());
}

TEST_P(GridFrame, EmptyGrid_HeaderClickIsAnEditAndRowButtonsAskNothing) {
    GridScreen& s = open_frame();
    ASSERT_TRUE(s.is_open());
    EXPECT_TRUE(s.button(ButtonRole::DeleteRow).user_click());
    EXPECT_TRUE(s.button(ButtonRole::ClearAll).user_click());
    // Checked before the header click, because that click sets the changed flag even with nothing
    // to sort.
    EXPECT_FALSE(s.changed());
    sheet().user_click(1, 0);
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(user.boxes().empty());
}

TEST_P(GridFrame, Rows_AddDeleteAndClearKeepTheCountsInStep) {
    GridScreen& s = with_rows(3);
    // The screen keeps its own row count beside the sheet's, and the two must agree after each
    // step, including a refused deletion.
    auto counts_agree = [&](int n) {
        EXPECT_EQ(s.row_count(), n);
        EXPECT_EQ(sheet().max_rows(), n);
    };
    counts_agree(3);
    EXPECT_EQ(sheet().active_row(), 3);
    // Makes row 2 current, so the deletion below takes a middle row. The old row 3 then moves up
    // into row 2 and becomes current.
    sheet().user_click(1, 2);
    user.answer_when("Do you wish to delete the highlighted row?", Answer::No);
    s.delete_row();
    counts_agree(3);
    user.answer_when("Do you wish to delete the highlighted row?", Answer::Yes);
    s.delete_row();
    counts_agree(2);
    EXPECT_EQ(sheet().active_row(), 2);
    user.answer(Answer::Yes);
    s.delete_row();  // the last row: the new last row is current
    counts_agree(1);
    EXPECT_EQ(sheet().active_row(), 1);
    user.answer_when(spec.clear_all_question, Answer::Yes);
    s.clear_all_rows();
    counts_agree(0);
    // No scripted answer is left over, so each question was really asked.
    EXPECT_EQ(user.pending_answers(), 0u);
}

TEST_P(GridFrame, Draft_ARefusedSaveKeepsTheSheetWholeAndItReopensAsSaved) {
    GridScreen& s = with_rows(2);
    refuse_saves();
    user.answer_when(spec.draft_question + "\nDo you wish to save the data anyway?", Answer::Yes);
    s.save();
    // A draft counts as saved: the changed flag is cleared and Save is disabled, although the
    // writer refused the data.
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(ButtonRole::Save).enabled());
    // SetUp's file has 0 on both lines; after the draft of two rows they read 1 and 2.
    EXPECT_EQ(scenario_bytes(spec.data_file), "1\r\n 2 \r\n");
    // Colours as they were, but for the highlight, which opening puts on row 1.
    auto cells = [&] {
        std::vector<std::string> out;
        for (int r = 1; r <= sheet().max_rows(); ++r)
            for (int c = 1; c <= sheet().max_cols(); ++c) {
                // Yellow is folded into white because the highlight is on row 2 before the save
                // and on row 1 after reopening; red and dark grey must come back unchanged.
                const int bg = sheet().back_color(c, r);
                out.push_back(sheet().text(c, r) + "|" + std::to_string(int(sheet().cell_type(c, r))) + "|" +
                              std::to_string(bg == grid::kYellow ? grid::kWhite : bg));
            }
        return out;
    };
    // Taken before closing, as the lambda reads through the current frame. After open_frame() the
    // same lambda reads the reopened sheet.
    const std::vector<std::string> saved = cells();
    // No answer is scripted here, since a saved draft leaves nothing to ask about.
    ASSERT_TRUE(s.close());

    GridScreen& again = open_frame();
    ASSERT_TRUE(again.is_open());
    EXPECT_EQ(again.row_count(), 2);
    EXPECT_EQ(cells(), saved);
    EXPECT_FALSE(again.changed());
}

TEST_P(GridFrame, Close_AsksWithThePartTitle) {
    GridScreen& s = with_rows(1);
    user.answer(Answer::Cancel);
    EXPECT_FALSE(s.close());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\n" + spec.part_title + "\nbefore closing the screen?");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());

    // Yes with a refused save keeps the screen open, whatever the draft answer.
    refuse_saves();
    // The first answer accepts saving, the second goes to the draft question. A draft Yes clears
    // the changed flag, so each pass sets it again to make close() ask.
    for (Answer draft : {Answer::No, Answer::Yes}) {
        s.set_changed();
        user.answer(Answer::Yes).answer(draft);
        EXPECT_FALSE(s.close());
        EXPECT_TRUE(s.is_open());
    }
    s.set_changed();
    // No closes without saving, so the refusing writer does not matter, and the screen's global
    // open and changed flags must both be cleared.
    user.answer(Answer::No);
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(part_open[spec.screen]);
    EXPECT_FALSE(part_changed[spec.screen]);
}

TEST_P(GridFrame, Layout_TheWindowFitsTheScreenAndTheButtonsStandInOneRow) {
    // Set before the screen opens, so the first layout already works with the small size; forty
    // rows make sure the grid is too tall for it.
    forms::screen().set_size(800 * 15, 600 * 15);
    GridScreen& s = with_rows(40);
    const forms::Form& f = s.form();
    const GridLayout& lay = spec.layout;
    EXPECT_EQ(f.width(), forms::screen().width() - lay.fit.screen_width_margin);
    EXPECT_EQ(f.height(), forms::screen().height() - lay.fit.screen_height_margin);
    EXPECT_EQ(sheet().scroll_bars(), grid::ScrollBars::Both);  // neither way fits
    EXPECT_EQ(sheet().left(), (f.width() - sheet().width()) / 2);
    const forms::CommandButton* previous = nullptr;
    for (const GridButton& b : spec.buttons) {
        const forms::CommandButton& button = s.button(b.role);
        SCOPED_TRACE(b.name);
        EXPECT_EQ(button.top(), f.height() - lay.buttons_above_bottom);
        // The first button lines up with the sheet, and each later one starts 500 after the
        // previous one's right edge: left 300 and width 1200 put the next at 2000.
        EXPECT_EQ(button.left(), previous ? previous->left() + previous->width() + 500 : sheet().left());
        previous = &button;
    }
    EXPECT_EQ(s.note_label().top(), f.height() - lay.buttons_above_bottom + lay.note_below_buttons);
    EXPECT_EQ(s.note_label().left(), lay.note_under ? s.button(*lay.note_under).left() : sheet().left());
    // While scrolling, the sheet takes its size from the window: the window less the extra space,
    // plus the room for the scroll bar.
    EXPECT_EQ(sheet().height(), f.height() - lay.fit.extra_height + lay.fit.scroll_bar_room);
    EXPECT_EQ(sheet().width(), f.width() - lay.fit.extra_width + lay.fit.scroll_bar_room);

    // A screen large enough for the whole grid needs no scroll bars.
    forms::screen().set_size(4000 * 15, 3000 * 15);
    // Lays the open window out again for the new size. The window now takes its size from the
    // sheet, so the difference is exactly the extra space, with no scroll bar room.
    s.B_Locate_Controls();
    EXPECT_EQ(sheet().scroll_bars(), grid::ScrollBars::None);
    EXPECT_EQ(f.width() - sheet().width(), lay.fit.extra_width);
    EXPECT_EQ(f.height() - sheet().height(), lay.fit.extra_height);
}

// The window name doubles as the test name's suffix, so names must be unique and made only of
// characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(EveryGridScreen, GridFrame, ::testing::ValuesIn(frame_grid_windows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// With an empty list the suite above would generate no tests and so report no failure; this test
// fails instead.
TEST(GridScreens, TheListHoldsTheGridScreens) { EXPECT_FALSE(frame_grid_windows().empty()); }

}  // namespace
}  // namespace tessaly::alm
