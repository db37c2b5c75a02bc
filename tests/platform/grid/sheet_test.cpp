#include "platform/grid/sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/form.h"

namespace tessaly::grid {
namespace {

// A sheet on a loaded form with every event written into one log.
class SheetTest : public ::testing::Test {
protected:
    SheetTest() {
        form.load();
        sheet.set_max_cols(4);
        sheet.set_max_rows(5);
        sheet.on_change = [this](int c, int r) { log.push_back("Change " + at(c, r)); };
        sheet.on_click = [this](int c, int r) { log.push_back("Click " + at(c, r)); };
        sheet.on_dbl_click = [this](int c, int r) { log.push_back("DblClick " + at(c, r)); };
        sheet.on_button_clicked = [this](int c, int r, int) { log.push_back("ButtonClicked " + at(c, r)); };
        sheet.on_leave_cell = [this](int c, int r, int nc, int nr, bool& cancel) {
            log.push_back("LeaveCell " + at(c, r) + " " + at(nc, nr));
            cancel = cancel_leave;
        };
        sheet.on_right_click = [this](int type, int c, int r, int, int) {
            log.push_back("RightClick " + std::to_string(type) + " " + at(c, r));
        };
    }
    ~SheetTest() override { forms::app().reset(); }

    static std::string at(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

    forms::Form form{"Screen", forms::FormKind::Dialog};
    Sheet& sheet = form.add<Sheet>("grid1");
    std::vector<std::string> log;
    bool cancel_leave = false;
};

using Log = std::vector<std::string>;

// The user types a percentage into a percent cell and the cell holds its
// fraction; an editor opened on the cell shows the number without "%".
TEST_F(SheetTest, APercentCellTakesTheTypedPercentageAsItsFraction) {
    sheet.update(2, 2, [](Cell& c) { c.make_percent(2, "-1000000", "1000000"); });
    sheet.user_enter(2, 2, "12.34");
    EXPECT_DOUBLE_EQ(sheet.number(2, 2), 0.1234);
    EXPECT_EQ(sheet.text(2, 2), "12.34%");
    EXPECT_EQ(log.back(), "Change 2,2");
    sheet.user_double_click(2, 2);
    EXPECT_EQ(sheet.edit_text(), "12.34");
    sheet.user_end_edit("12.34");
    EXPECT_DOUBLE_EQ(sheet.number(2, 2), 0.1234);
}

TEST_F(SheetTest, HeaderRowAndColumnAreAddressableCells) {
    sheet.set_text(2, 0, "Par\nValue\n($000s)");
    sheet.set_text(0, 3, "Row three");
    sheet.set_col_width(0, 0);
    EXPECT_EQ(sheet.text(2, 0), "Par\nValue\n($000s)");
    EXPECT_EQ(sheet.text(0, 3), "Row three");
    EXPECT_TRUE(sheet.col_hidden(0));
    EXPECT_EQ(sheet.cell_type(1, 0), CellType::StaticText);
    // Headers without a text of their own show the grid's labels.
    EXPECT_EQ(sheet.display_text(1, 0), "A");
    EXPECT_EQ(sheet.display_text(0, 2), "2");
    // Outside the sheet: reads are empty, writes do nothing.
    sheet.set_text(9, 9, "lost");
    EXPECT_EQ(sheet.text(9, 9), "");
    EXPECT_THROW(sheet.cell(5, 1), std::out_of_range);
}

TEST_F(SheetTest, ShapeChangesKeepTheCellsThatRemain) {
    sheet.set_text(4, 5, "last");
    sheet.set_text(1, 1, "first");
    sheet.set_col_width(3, 22.5);
    sheet.set_row_height(5, 11);
    sheet.set_max_rows(7);
    sheet.set_max_cols(6);
    EXPECT_EQ(sheet.text(4, 5), "last");
    EXPECT_EQ(sheet.col_width(3), 22.5);
    EXPECT_EQ(sheet.col_width(6), Sheet::kDefaultColWidth);
    EXPECT_EQ(sheet.cell_type(6, 0), CellType::StaticText);  // a new header cell
    sheet.set_max_rows(4);
    sheet.set_max_rows(5);
    EXPECT_EQ(sheet.text(4, 5), "");
    EXPECT_EQ(sheet.text(1, 1), "first");
}

TEST_F(SheetTest, ColoursAreReadBackExactly) {
    const int colours[] = {kWhite, kYellow, kRed, kLightGrey, kDarkGrey, kMagenta, 0x123456};
    for (int c : colours) {
        sheet.set_back_color(2, 3, c);
        sheet.set_fore_color(2, 3, c);
        EXPECT_EQ(sheet.back_color(2, 3), c);
        EXPECT_EQ(sheet.fore_color(2, 3), c);
    }
    sheet.set_back_color(Block{1, 1, 4, 5}, kDarkGrey);
    EXPECT_EQ(sheet.back_color(4, 5), kDarkGrey);
    EXPECT_EQ(sheet.back_color(1, 0), kLightGrey);  // the header row lies outside the block
}

TEST_F(SheetTest, CodeSettingCellsFiresNothingButUserEditsFireChangeOnce) {
    sheet.update(2, 2, [](Cell& c) { c.make_float(0, "0", "999999999"); });
    sheet.set_text(2, 2, "15");
    sheet.set_value(2, 2, "16");
    sheet.set_active_cell(2, 2);
    EXPECT_EQ(log, Log{});

    sheet.user_enter(2, 2, "1500");
    EXPECT_EQ(sheet.text(2, 2), "1500");
    EXPECT_EQ(log, (Log{"Click 2,2", "Change 2,2"}));

    log.clear();
    sheet.user_enter(2, 2, "1500");  // the same text again: nothing changed
    EXPECT_EQ(log, Log{"Click 2,2"});
}

TEST_F(SheetTest, AnEntryTheCellTypeRefusesKeepsTheOldValueWithoutChange) {
    sheet.update(1, 1, [](Cell& c) { c.make_float(2, "-2", "+2"); });
    sheet.set_text(1, 1, "1");
    sheet.user_enter(1, 1, "3");
    EXPECT_EQ(sheet.text(1, 1), "1.00");
    EXPECT_EQ(log, Log{"Click 1,1"});
}

TEST_F(SheetTest, EmptyingANumberCellIsAnEditThatLeavesItEmpty) {
    sheet.update(3, 1, [](Cell& c) { c.make_float(0, "0", "999"); });
    sheet.set_text(3, 1, "12");
    sheet.user_enter(3, 1, "");
    EXPECT_TRUE(sheet.cell(3, 1).is_empty());
    EXPECT_EQ(log.back(), "Change 3,1");
}

TEST_F(SheetTest, LeaveCellCanCancelTheMoveAndThenNoClickFollows) {
    sheet.set_active_cell(1, 1);
    cancel_leave = true;
    sheet.user_click(3, 4);
    EXPECT_EQ(log, Log{"LeaveCell 1,1 3,4"});
    EXPECT_EQ(sheet.active_col(), 1);
    EXPECT_EQ(sheet.active_row(), 1);

    log.clear();
    cancel_leave = false;
    sheet.user_press_key(40);  // Down
    EXPECT_EQ(log, Log{"LeaveCell 1,1 1,2"});
    EXPECT_EQ(sheet.active_row(), 2);
}

TEST_F(SheetTest, LeavingTheGridEndsTheEditThenReportsNewColumnBelowZero) {
    sheet.set_active_cell(2, 3);
    sheet.user_type("ab");
    EXPECT_TRUE(sheet.edit_mode());
    sheet.user_leave_grid();
    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(sheet.text(2, 3), "ab");
    EXPECT_EQ(log, (Log{"Change 2,3", "LeaveCell 2,3 -1,-1"}));
}

TEST_F(SheetTest, KeyDownCanSwallowAKeyBeforeTheGridSeesIt) {
    sheet.set_active_cell(1, 1);
    sheet.on_key_down = [](int& key, int) {
        if (key == 40) key = 0;
    };
    EXPECT_EQ(sheet.user_press_key(40), 0);
    EXPECT_EQ(sheet.active_row(), 1);
    EXPECT_EQ(sheet.user_press_key(39), 39);  // Right is not swallowed
    EXPECT_EQ(sheet.active_col(), 2);

    // Enter swallowed while editing does not end the edit.
    sheet.on_key_down = [](int& key, int) {
        if (key == 13) key = 0;
    };
    sheet.user_type("x");
    sheet.user_press_key(13);
    EXPECT_TRUE(sheet.edit_mode());
}

TEST_F(SheetTest, KeyPressCanRefuseOrChangeACharacter) {
    sheet.set_active_cell(1, 1);
    sheet.on_key_press = [](int& ascii) {
        if (ascii == '.') ascii = 0;
        if (ascii == 'a') ascii = 'b';
    };
    int key_ups = 0;
    sheet.on_key_up = [&](int&, int) { ++key_ups; };
    sheet.user_type("a.c");
    EXPECT_EQ(sheet.edit_text(), "bc");
    EXPECT_EQ(key_ups, 3);
}

TEST_F(SheetTest, CharactersWithoutAKeyCodeAreTypedToo) {
    sheet.set_active_cell(1, 1);
    sheet.on_key_down = [](int& key, int) {
        if (key == 'Q') key = 0;
    };
    sheet.user_type("*#\\&(\xE9)Q!");
    EXPECT_EQ(sheet.edit_text(), "*#\\&(\xE9)!");
}

TEST_F(SheetTest, AKeyNotSwallowedReachesACellWhoseTypeTheHandlerJustChanged) {
    // A grey static cell that becomes a number cell when a digit is typed.
    sheet.update(2, 1, [](Cell& c) {
        c.make_static();
        c.set_text(" ");
        c.back_color = kLightGrey;
    });
    sheet.set_active_cell(2, 1);
    sheet.on_key_press = [this](int& ascii) {
        if (ascii >= '0' && ascii <= '9' && sheet.cell_type(2, 1) == CellType::StaticText)
            sheet.update(2, 1, [](Cell& c) {
                c.make_float(2, "0", "99");
                c.back_color = kWhite;
            });
    };
    sheet.user_type("7");
    sheet.user_press_key(13);
    EXPECT_EQ(sheet.text(2, 1), "7.00");
    EXPECT_EQ(log, Log{"Change 2,1"});
}

// A blank partner cell of a figure given in either of two forms: a digit or
// a point typed into it opens it as a number cell whose entry that character
// starts; other keys, locked cells and cells that are numbers already stay.
TEST_F(SheetTest, ANumberEntryOpensOnATypedDigitOnlyInAnUnlockedStaticCell) {
    struct Case {
        const char* name;
        std::string typed;
        bool locked;
        bool number_already;
        bool opens;
        const char* shown;  // after Enter
    };
    const Case cases[] = {
        {"digit", "7", false, false, true, "7.00"},
        {"point", ".5", false, false, true, "0.50"},
        {"letter", "x", false, false, false, " "},
        {"locked", "7", true, false, false, " "},
        {"number cell", "7", false, true, false, "7.00"},
        {"a fourth digit past the bound is refused", "1000", false, false, true, "100.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log.clear();
        sheet.update(2, 1, [&](Cell& c) {
            c = Cell();
            if (k.number_already) {
                c.make_float(2, "0", "999");
            } else {
                c.make_static();
                c.set_text(" ");
                c.lock = k.locked;
            }
            c.back_color = kLightGrey;
        });
        sheet.set_active_cell(2, 1);
        bool opened = false;
        sheet.on_key_press = [&](int& ascii) {
            opened = sheet.open_number_entry_on_key(ascii, 2, "0", "999") || opened;
        };
        sheet.user_type(k.typed.substr(0, 1));
        EXPECT_EQ(opened, k.opens);
        if (k.opens) {
            EXPECT_TRUE(sheet.edit_mode());
            EXPECT_EQ(sheet.edit_text(), k.typed.substr(0, 1));
            EXPECT_EQ(sheet.back_color(2, 1), kLightGrey) << "the look stays the caller's";
        }
        sheet.user_type(k.typed.substr(1));
        sheet.user_press_key(13);
        if (std::string(k.shown) != " ") {
            EXPECT_EQ(sheet.text(2, 1), k.shown);
        }
        EXPECT_EQ(log.empty(), std::string(k.shown) == " ");
    }
}

TEST_F(SheetTest, ButtonAndCheckBoxCellsFireButtonClickedBeforeClick) {
    sheet.update(1, 2, [](Cell& c) { c.make_button("YES", kLightGrey); });
    sheet.update(2, 2, [](Cell& c) { c.make_check_box(); });
    sheet.set_active_cell(1, 2);
    sheet.user_click(1, 2);
    EXPECT_EQ(log, (Log{"ButtonClicked 1,2", "Click 1,2"}));

    log.clear();
    sheet.user_click(2, 2);
    EXPECT_EQ(sheet.value(2, 2), "1");
    EXPECT_EQ(log, (Log{"LeaveCell 1,2 2,2", "ButtonClicked 2,2", "Change 2,2", "Click 2,2"}));

    log.clear();
    sheet.set_lock(1, 2, true);
    sheet.set_lock(2, 2, true);
    sheet.user_click(2, 2);
    sheet.user_click(1, 2);
    EXPECT_EQ(sheet.value(2, 2), "1");
    EXPECT_EQ(log, (Log{"Click 2,2", "LeaveCell 2,2 1,2", "Click 1,2"}));
}

TEST_F(SheetTest, PickingAComboItemFiresChangeOnlyWhenTheChoiceChanges) {
    sheet.update(3, 3, [](Cell& c) { c.make_combo("Y\tN"); });
    sheet.set_active_cell(3, 3);
    sheet.user_pick(3, 3, 0);
    sheet.user_pick(3, 3, 0);
    sheet.user_pick(3, 3, 5);  // no such item
    EXPECT_EQ(sheet.text(3, 3), "Y");
    EXPECT_EQ(log, (Log{"Click 3,3", "Change 3,3", "Click 3,3", "Click 3,3"}));
}

TEST_F(SheetTest, HeaderClicksAndRightClicksLeaveTheActiveCell) {
    sheet.set_active_cell(2, 2);
    sheet.user_click(3, 0);
    sheet.user_right_click(3, 0);
    sheet.user_right_click(1, 4, 1);
    EXPECT_EQ(log, (Log{"Click 3,0", "RightClick 0 3,0", "RightClick 1 1,4"}));
    EXPECT_EQ(sheet.active_col(), 2);
    EXPECT_EQ(sheet.active_row(), 2);
}

TEST_F(SheetTest, DoubleClickOpensTheEditorOnTheCellsText) {
    sheet.set_text(1, 3, "abc");
    sheet.user_double_click(1, 3);
    EXPECT_TRUE(sheet.edit_mode());
    EXPECT_EQ(sheet.edit_text(), "abc");
    sheet.user_press_key(8);  // Back
    sheet.user_type("Z");
    sheet.user_press_key(13);
    EXPECT_EQ(sheet.text(1, 3), "abZ");
    EXPECT_EQ(log, (Log{"LeaveCell 1,1 1,3", "Click 1,3", "DblClick 1,3", "Change 1,3"}));
}

TEST_F(SheetTest, EscapeDropsTheEditAndCodeCanEndItAsTheUsersEntry) {
    sheet.set_text(1, 1, "old");
    sheet.set_active_cell(1, 1);
    sheet.user_type("new");
    sheet.user_press_key(27);
    EXPECT_EQ(sheet.text(1, 1), "old");
    sheet.set_edit_mode(true);
    sheet.user_type("x");  // typing into an open editor appends
    sheet.set_edit_mode(false);
    EXPECT_EQ(sheet.text(1, 1), "oldx");
    EXPECT_EQ(log, Log{"Change 1,1"});
}

// EditChange comes with each change the user's typing makes to the open
// editor (a character, a character rubbed out, a paste), before Change; an
// editor opened or closed without typing, a refused character and text set
// by code fire none.
TEST_F(SheetTest, EditChangeFiresForTypingIntoTheEditorOnly) {
    sheet.on_edit_change = [this](int c, int r) { log.push_back("EditChange " + at(c, r)); };
    sheet.update(2, 1, [](Cell& c) { c.make_float(0, "0", "999"); });
    sheet.set_text(2, 1, "5");
    sheet.set_active_cell(2, 1);
    sheet.user_press_key(113);  // F2: open, nothing typed
    sheet.user_press_key(27);
    sheet.user_type("x");  // refused by a number cell
    sheet.set_text(2, 1, "6");
    EXPECT_EQ(log, Log{});
    sheet.user_type("12");
    sheet.user_press_key(8);  // Back
    sheet.user_paste("3");
    EXPECT_EQ(log, (Log{"EditChange 2,1", "EditChange 2,1", "EditChange 2,1", "EditChange 2,1"}));
    sheet.user_press_key(13);
    EXPECT_EQ(sheet.text(2, 1), "13");
    EXPECT_EQ(log.back(), "Change 2,1");
}

// An entry a screen's rule found wrong opens again, selected: the next
// character typed replaces it.
TEST_F(SheetTest, AnEntryReopenedSelectedIsReplacedByTheNextCharacter) {
    sheet.set_text(1, 1, "wrong");
    sheet.set_active_cell(1, 1);
    sheet.reopen_entry_selected();
    ASSERT_TRUE(sheet.edit_mode());
    EXPECT_TRUE(sheet.edit_text_selected());
    EXPECT_EQ(sheet.edit_text(), "wrong");
    sheet.user_type("r");
    EXPECT_EQ(sheet.edit_text(), "r");
}

TEST_F(SheetTest, StaticAndLockedCellsTakeNoTyping) {
    sheet.update(1, 1, [](Cell& c) {
        c.make_static();
        c.set_text("total");
    });
    sheet.set_text(2, 1, "kept");
    sheet.set_lock(2, 1, true);
    sheet.set_active_cell(1, 1);
    sheet.user_type("9");
    sheet.set_active_cell(2, 1);
    sheet.user_type("9");
    sheet.user_press_key(113);  // F2
    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(sheet.text(1, 1), "total");
    EXPECT_EQ(sheet.text(2, 1), "kept");
}

TEST_F(SheetTest, ADisabledSheetIgnoresTheUser) {
    sheet.set_enabled(false);
    sheet.user_enter(1, 1, "x");
    sheet.user_click(2, 2);
    EXPECT_EQ(sheet.text(1, 1), "");
    EXPECT_EQ(log, Log{});
}

TEST_F(SheetTest, ArrowKeysSkipHiddenColumnsAndStopAtTheEdges) {
    sheet.set_col_width(2, 0);
    sheet.set_active_cell(1, 1);
    sheet.user_press_key(39);
    EXPECT_EQ(sheet.active_col(), 3);
    sheet.user_press_key(35);  // End
    EXPECT_EQ(sheet.active_col(), 4);
    sheet.user_press_key(39);
    EXPECT_EQ(sheet.active_col(), 4);
    sheet.user_press_key(38);  // Up on row 1 stays
    EXPECT_EQ(sheet.active_row(), 1);
}

TEST_F(SheetTest, RowsInsertedAndDeletedMoveTheRowsBelow) {
    for (int r = 1; r <= 5; ++r) sheet.set_text(1, r, "r" + std::to_string(r));
    sheet.insert_rows(2, 2);
    EXPECT_EQ(sheet.max_rows(), 7);
    EXPECT_EQ(sheet.text(1, 2), "");
    EXPECT_EQ(sheet.text(1, 4), "r2");
    EXPECT_EQ(sheet.cell_type(0, 2), CellType::StaticText);
    sheet.delete_rows(2, 2);
    sheet.append_rows();
    EXPECT_EQ(sheet.max_rows(), 6);
    EXPECT_EQ(sheet.text(1, 5), "r5");

    sheet.set_active_cell(1, 6);
    sheet.delete_rows(6);
    EXPECT_EQ(sheet.active_row(), 5);
    sheet.delete_rows(1, 99);
    EXPECT_EQ(sheet.max_rows(), 0);
    EXPECT_EQ(sheet.active_row(), 0);
    sheet.delete_rows(1);  // nothing left: no effect
    EXPECT_EQ(sheet.max_rows(), 0);
    EXPECT_EQ(log, Log{});
}

// Sorting ------------------------------------------------------------------

class SheetSort : public SheetTest {
protected:
    // Column 1 the key under test, column 2 the row's name, column 3 the
    // hidden position, each row's colour in column 2.
    void rows(const std::vector<std::string>& keys, CellType type) {
        sheet.set_max_rows(static_cast<int>(keys.size()));
        for (int r = 1; r <= sheet.max_rows(); ++r) {
            sheet.update(1, r, [&](Cell& c) {
                if (type == CellType::Float) c.make_float(2, "-999", "999");
                if (type == CellType::Date) c.make_date();
                if (type == CellType::Edit) c.make_edit();
                c.set_text(keys[r - 1]);
            });
            sheet.set_text(2, r, "row" + std::to_string(r));
            sheet.set_back_color(2, r, 1000 + r);
            sheet.update(3, r, [&](Cell& c) {
                c.make_float(0, "0", "999999999");
                c.set_text(std::to_string(r));
            });
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int r = 1; r <= sheet.max_rows(); ++r) out.push_back(sheet.text(2, r));
        return out;
    }
};

// A row stores no cell until one of its cells is set: rows stored and rows
// never touched must still sort, shrink and grow as whole rows of cells.
TEST_F(SheetSort, RowsStoredAndUntouchedMoveAndReshapeAsWholeRows) {
    sheet.set_max_rows(4);
    sheet.set_text(1, 1, "c");
    sheet.set_text(1, 2, "b");
    sheet.set_back_color(4, 2, kYellow);
    sheet.set_text(0, 2, "label2");
    sheet.set_text(2, 3, "a-2");  // rows 3 and 4 have no key: they sort first
    sheet.sort_rows(Block{-1, -1, -1, -1}, {{1, true}});
    EXPECT_EQ(sheet.text(2, 1), "a-2");
    EXPECT_TRUE(sheet.cell(1, 2) == Cell());  // the untouched row 4
    EXPECT_TRUE(sheet.cell(4, 2) == Cell());
    EXPECT_EQ(sheet.text(1, 3), "b");
    EXPECT_EQ(sheet.back_color(4, 3), kYellow);
    EXPECT_EQ(sheet.text(1, 4), "c");
    EXPECT_EQ(sheet.back_color(4, 4), kWhite);
    EXPECT_EQ(sheet.text(0, 2), "label2");  // the header column stays
    EXPECT_TRUE(sheet.cell(0, 3) == Cell::header());

    // Columns cut off and added again come back as default cells.
    sheet.set_max_cols(1);
    sheet.set_max_cols(4);
    EXPECT_TRUE(sheet.cell(4, 3) == Cell());
    EXPECT_TRUE(sheet.cell(2, 1) == Cell());
    EXPECT_EQ(sheet.text(1, 3), "b");
    EXPECT_TRUE(sheet.cell(3, 0) == Cell::header());
    // A cell set far out leaves the other cells of its row as they were.
    sheet.set_max_cols(40);
    sheet.set_text(40, 4, "far");
    EXPECT_TRUE(sheet.cell(39, 4) == Cell());
    EXPECT_TRUE(sheet.cell(0, 4) == Cell::header());
    EXPECT_EQ(sheet.text(1, 4), "c");
}

// A sort moves each row's cells as a whole, but the header column keeps its
// places, also where a row that never stored a cell changes places with one
// that did.
TEST_F(SheetSort, HeaderLabelsKeepTheirPlacesWhenRowsNeverStoredMove) {
    sheet.set_max_rows(3);
    sheet.set_text(1, 1, "1");
    sheet.set_text(0, 1, "label1");
    sheet.set_back_color(0, 1, kYellow);
    sheet.set_text(1, 3, "2");  // row 2 is never touched: its empty key sorts last
    sheet.sort_rows(Block{-1, -1, -1, -1}, {{1, false}});
    EXPECT_EQ(sheet.text(1, 1), "2");
    EXPECT_EQ(sheet.text(0, 1), "label1");
    EXPECT_EQ(sheet.back_color(0, 1), kYellow);
    EXPECT_EQ(sheet.text(1, 2), "1");
    EXPECT_TRUE(sheet.cell(0, 2) == Cell::header()) << "the label stays at its place";
    EXPECT_TRUE(sheet.cell(1, 3) == Cell());
    EXPECT_TRUE(sheet.cell(0, 3) == Cell::header());
}

struct SortCase {
    const char* name;
    CellType type;
    std::vector<std::string> keys;
    bool ascending;
    std::vector<std::string> order;
};

TEST_F(SheetSort, SortsByTypeAndKeepsTiesInTheirOrder) {
    const SortCase cases[] = {
        {"numbers_by_value", CellType::Float, {"10", "9", "-1", "9"}, true, {"row3", "row2", "row4", "row1"}},
        {"ties_stable_descending", CellType::Float, {"5", "7", "5", "7"}, false, {"row2", "row4", "row1", "row3"}},
        {"dates_by_date_not_text", CellType::Date, {"12-31-69", "01-01-70", "06-15-99"}, true,
         {"row2", "row3", "row1"}},
        {"empty_first_ascending", CellType::Float, {"3", "", "1"}, true, {"row2", "row3", "row1"}},
        {"empty_last_descending", CellType::Float, {"3", "", "1"}, false, {"row1", "row3", "row2"}},
        {"text_ignores_case_ties_stable", CellType::Edit, {"beta", "Alpha", "alpha", "Beta"}, true,
         {"row2", "row3", "row1", "row4"}},
        {"one_cycle_through_every_row", CellType::Float, {"2", "3", "4", "5", "6", "7", "1"}, true,
         {"row7", "row1", "row2", "row3", "row4", "row5", "row6"}},
        {"two_swaps_and_a_row_in_place", CellType::Float, {"2", "1", "3", "5", "4"}, true,
         {"row2", "row1", "row3", "row5", "row4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows(c.keys, c.type);
        const std::vector<int> from =
            sheet.sort_rows(Block{1, 1, sheet.max_cols(), sheet.max_rows()}, {{1, c.ascending}, {3, true}});
        EXPECT_EQ(names(), c.order);
        // What the sort says of each row is where the row now there came from.
        std::vector<std::string> came;
        for (int f : from) came.push_back("row" + std::to_string(f + 1));
        EXPECT_EQ(came, c.order);
    }
}

// A sort by one key of numbers takes its own road; its order is the one the
// sort by several keys gives (the key, then the hidden position no two rows
// share, which keeps ties as they stood), on a column that mixes numbers,
// blanks, ties, dates and check boxes, both ways; and a text among them
// sorts as before.
TEST_F(SheetSort, OneKeyOfNumbersOrdersAsTheSortBySeveralKeys) {
    struct Key {
        CellType type;
        const char* text;
    };
    const std::vector<std::vector<Key>> given = {
        {{CellType::Float, "5"}, {CellType::Float, ""}, {CellType::Float, "-2"}, {CellType::Float, "5"},
         {CellType::Date, "01-02-70"}, {CellType::Float, "0"}, {CellType::CheckBox, "1"}, {CellType::Float, ""},
         {CellType::Float, "-0"}, {CellType::CheckBox, "0"}, {CellType::Float, "19700102"}, {CellType::Float, "5"}},
        {{CellType::Float, "3"}, {CellType::Edit, "b"}, {CellType::Float, ""}, {CellType::Edit, "A"},
         {CellType::Float, "3"}},
    };
    // A long column of numbers that differ in every byte of their bits, by
    // sign, size and cents, with ties and blanks among them.
    std::vector<std::string> many;
    unsigned seed = 7;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 8;
        const long cents = r % 5 == 0 ? -static_cast<long>(r % 99901) : static_cast<long>(r % 9999999901u);
        many.push_back(r % 17 == 0 ? "" : r % 13 == 0 ? "-0" : r % 11 == 0 ? "42" : std::to_string(cents / 100) + "." +
                       std::to_string(100 + std::labs(cents) % 100).substr(1));
    }
    std::vector<Key> long_table;
    for (const std::string& m : many) long_table.push_back({CellType::Float, m.c_str()});
    std::vector<std::vector<Key>> tables = given;
    tables.push_back(long_table);
    for (size_t t = 0; t < tables.size(); ++t) {
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(std::to_string(t) + (ascending ? " ascending" : " descending"));
            const auto lay = [&] {
                const std::vector<Key>& keys = tables[t];
                sheet.set_max_rows(0);
                sheet.set_max_rows(static_cast<int>(keys.size()));
                for (int r = 1; r <= sheet.max_rows(); ++r) {
                    const Key& k = keys[static_cast<size_t>(r - 1)];
                    sheet.update(1, r, [&](Cell& c) {
                        if (k.type == CellType::Float) c.make_float(2, "-999", "99999999");
                        if (k.type == CellType::Date) c.make_date();
                        if (k.type == CellType::CheckBox) c.make_check_box();
                        if (k.type == CellType::CheckBox)
                            c.set_checked(k.text[0] == '1');
                        else
                            c.set_text(k.text);
                    });
                    sheet.set_text(2, r, "row" + std::to_string(r));
                    sheet.update(3, r, [&](Cell& c) {
                        c.make_float(0, "0", "999999999");
                        c.set_text(std::to_string(r));
                    });
                }
            };
            lay();
            const Block all{1, 1, sheet.max_cols(), sheet.max_rows()};
            const std::vector<int> general = sheet.sort_rows(all, {{1, ascending}, {3, true}});
            const std::vector<std::string> expected = names();
            lay();
            EXPECT_EQ(sheet.sort_rows(all, {{1, ascending}}), general);
            EXPECT_EQ(names(), expected);
        }
    }
}

// The sort in two steps moves the rows as the sort in one does; an order
// that is not one of the block's rows, each once, moves nothing, for it
// would lose a row.
TEST_F(SheetSort, RowsMoveOnlyByAnOrderOfEachRowOnce) {
    const Block all{1, 1, sheet.max_cols(), 4};
    rows({"3", "1", "4", "2"}, CellType::Float);
    const std::vector<int> order = sheet.sort_order(all, {{1, true}});
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(names(), (std::vector<std::string>{"row1", "row2", "row3", "row4"}));
    for (const std::vector<int>& wrong : {std::vector<int>{1, 1, 0, 2}, std::vector<int>{1, 3, 0},
                                          std::vector<int>{1, 3, 0, 4}, std::vector<int>{-1, 3, 0, 2}}) {
        EXPECT_FALSE(sheet.move_rows(all, wrong));
        EXPECT_EQ(names(), (std::vector<std::string>{"row1", "row2", "row3", "row4"}));
    }
    EXPECT_TRUE(sheet.move_rows(all, order));
    EXPECT_EQ(names(), (std::vector<std::string>{"row2", "row4", "row1", "row3"}));
    EXPECT_EQ(sheet.text(1, 1), "1.00");
    EXPECT_EQ(sheet.back_color(2, 1), 1002);
}

// A pass that turns a colour into another passes over the rows the last
// pass left without it; whatever gave a cell that colour since, the next
// pass still finds it.
TEST_F(SheetSort, ARecolorPassFindsEveryCellOfItsColourWhateverHappenedSinceTheLast) {
    const auto all = [&] { return Block{0, 1, sheet.max_cols(), sheet.max_rows()}; };
    std::string file;
    const struct {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"one_cell", [&] { sheet.set_back_color(2, 3, kYellow); }},
        {"a_block", [&] { sheet.set_back_color(Block{1, 2, 2, 4}, kYellow); }},
        {"each_cell_of_a_block", [&] { sheet.update(Block{3, 1, 3, 5}, [](Cell& c) { c.back_color = kYellow; }); }},
        {"a_row_recoloured_then_every_row_sorted",
         [&] {
             sheet.recolor(Block{0, 1, sheet.max_cols(), 1}, kWhite, kYellow);
             sheet.sort_rows(Block{1, 1, sheet.max_cols(), sheet.max_rows()}, {{1, true}});
         }},
        {"a_cell_then_a_block_of_columns_sorted",
         [&] {
             sheet.set_back_color(2, 1, kYellow);
             sheet.sort_rows(Block{1, 1, 2, sheet.max_rows()}, {{1, true}});
         }},
        {"rows_inserted_and_deleted",
         [&] {
             sheet.set_back_color(2, 5, kYellow);
             sheet.insert_rows(2, 2);
             sheet.delete_rows(1);
         }},
        {"loaded_from_a_file",
         [&] {
             ASSERT_TRUE(sheet.from_ss2(file).ok());
             ASSERT_EQ(sheet.back_color(2, 2), kYellow);
         }},
        {"columns_added", [&] {
             sheet.set_max_cols(sheet.max_cols() + 1);
             sheet.set_back_color(sheet.max_cols(), 4, kYellow);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        rows({"5", "3", "1", "4", "2"}, CellType::Float);
        sheet.set_back_color(2, 2, kYellow);
        file = sheet.to_ss2();
        sheet.recolor(all(), kYellow, kWhite);
        k.between();
        sheet.recolor(all(), kYellow, kWhite);
        for (int r = 1; r <= sheet.max_rows(); ++r)
            for (int c = 0; c <= sheet.max_cols(); ++c) EXPECT_NE(sheet.back_color(c, r), kYellow) << c << "," << r;
    }
}

TEST_F(SheetSort, WholeRowsMoveWithTheirTypesAndColoursButHeadersStay) {
    rows({"2", "1"}, CellType::Float);
    sheet.set_text(0, 1, "label1");
    sheet.sort_rows(Block{-1, -1, -1, -1}, {{1, true}});
    EXPECT_EQ(names(), (std::vector<std::string>{"row2", "row1"}));
    EXPECT_EQ(sheet.back_color(2, 1), 1002);
    EXPECT_EQ(sheet.text(3, 1), "2");
    EXPECT_EQ(sheet.cell_type(3, 1), CellType::Float);
    EXPECT_EQ(sheet.text(0, 1), "label1");
    EXPECT_EQ(sheet.text(1, 0), "");
    EXPECT_EQ(log, Log{});  // sorting is code: no Change
}

TEST_F(SheetSort, ABlockSortMovesOnlyItsColumnsAndRows) {
    rows({"3", "2", "1"}, CellType::Float);
    sheet.sort_rows(Block{1, 2, 1, 3}, {{1, true}});
    EXPECT_EQ(sheet.text(1, 1), "3.00");
    EXPECT_EQ(sheet.text(1, 2), "1.00");
    EXPECT_EQ(sheet.text(1, 3), "2.00");
    EXPECT_EQ(names(), (std::vector<std::string>{"row1", "row2", "row3"}));
}


// ---- Refused entries, picture cells, paste ------------------------------------

// What the user types and what the sheet makes of it, keystroke by keystroke
// and at Enter: a refusal is always heard (a beep), never silent.
struct TypedCase {
    const char* name;
    void (*make)(Cell&);
    const char* typed;
    const char* editor;  // the editor's text after the typing
    int beeps;           // while typing
};

void coupon(Cell& c) { c.make_float(3, "0", "100"); }
void count(Cell& c) { c.make_integer(1, 40); }
void rsf(Cell& c) { c.make_float(2, "-2", "2"); }

const TypedCase typed_cases[] = {
    {"PastTheMaximumRefusedAtTheDigit", coupon, "150", "15", 1},
    {"LettersRefused", coupon, "1a2", "12", 1},
    {"AtTheMaximumTaken", coupon, "100", "100", 0},
    {"DecimalsPastTheMaximumRefused", coupon, "100.5", "100.", 1},
    {"CountPastItsBound", count, "4x5", "4", 2},  // "x" is no digit, 45 is past 40
    {"BelowTheMinimumOnTheNegativeSide", rsf, "-3", "-", 1},
    {"WithinBothBounds", rsf, "-1.5", "-1.5", 0},
};

class SheetTyping : public SheetTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(SheetTyping, KeystrokesTheCellCanNeverTakeAreRefusedWithABeep) {
    sheet.update(1, 1, GetParam().make);
    sheet.set_active_cell(1, 1);
    const int before = forms::app().beeps();
    sheet.user_type(GetParam().typed);
    EXPECT_EQ(sheet.edit_text(), GetParam().editor);
    EXPECT_EQ(forms::app().beeps() - before, GetParam().beeps);
}

INSTANTIATE_TEST_SUITE_P(Cells, SheetTyping, ::testing::ValuesIn(typed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetTest, AnEntryRefusedAtEnterStaysSelectedInTheEditorAndKeepsTheCell) {
    sheet.update(1, 1, [](Cell& c) { c.make_float(2, "1", "50"); });
    sheet.set_text(1, 1, "5");
    sheet.set_active_cell(1, 1);
    sheet.user_type("0");  // below the minimum of 1, which more digits could still reach
    const int before = forms::app().beeps();
    sheet.user_press_key(13);
    EXPECT_EQ(forms::app().beeps() - before, 1);
    ASSERT_TRUE(sheet.edit_mode()) << "the refused entry was dropped without a word";
    EXPECT_EQ(sheet.edit_text(), "0");
    EXPECT_TRUE(sheet.edit_text_selected());
    EXPECT_EQ(sheet.text(1, 1), "5.00");

    // Neither a click elsewhere nor leaving the grid drops it.
    sheet.user_click(2, 2);
    EXPECT_EQ(sheet.active_col(), 1);
    EXPECT_TRUE(sheet.edit_mode());
    EXPECT_FALSE(sheet.user_leave_grid());
    EXPECT_TRUE(sheet.edit_mode());

    // Typing replaces the selected entry.
    sheet.user_type("7");
    EXPECT_EQ(sheet.edit_text(), "7");
    sheet.user_press_key(13);
    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(sheet.text(1, 1), "7.00");
    EXPECT_EQ(log, Log{"Change 1,1"});

    // Code ending an edit still drops what the cell refuses.
    sheet.user_type("0");
    sheet.set_active_cell(2, 2);
    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(sheet.text(1, 1), "7.00");
}

// The payment window of a new row shows its whole mask; an editor opened on
// it by a click (the screens open it from Click) takes the digits typed.
TEST_F(SheetTest, PictureCellOpenedOnItsFullMaskTakesTheTypedDigits) {
    for (const char* shown : {"  -   to   -  ", "03-05 to 11-09"}) {
        SCOPED_TRACE(shown);
        sheet.update(2, 2, [&](Cell& c) {
            c.make_picture("99-99 to 99-99");
            c.set_text(shown);
        });
        sheet.set_active_cell(2, 2);
        sheet.set_edit_mode(true);
        EXPECT_TRUE(sheet.edit_text_selected());
        sheet.user_type("06071210");
        EXPECT_EQ(sheet.edit_text(), "06-07 to 12-10");
        sheet.user_press_key(13);
        EXPECT_EQ(sheet.text(2, 2), "06-07 to 12-10");
    }
    // Backspace on the opened editor rubs the whole mask out at once.
    sheet.set_edit_mode(true);
    sheet.user_press_key(8);
    EXPECT_EQ(sheet.edit_text(), "");
    EXPECT_FALSE(sheet.edit_text_selected());
}

TEST_F(SheetTest, PasteGoesInThroughTheCellsRulesOrNotAtAll) {
    dialogs::ScriptedUser user;
    user.install();
    user.answer(dialogs::Answer::OK).answer(dialogs::Answer::OK);
    sheet.update(1, 1, [](Cell& c) { c.make_float(2, "0", "100"); });
    sheet.update(2, 1, [](Cell& c) { c.make_picture("99-99"); });
    sheet.set_active_cell(1, 1);
    EXPECT_TRUE(sheet.user_paste("12.5\r\n"));  // a copied cell's line end is left out
    EXPECT_EQ(sheet.edit_text(), "12.5");
    const int before = forms::app().beeps();
    EXPECT_FALSE(sheet.user_paste("7x"));
    EXPECT_EQ(sheet.edit_text(), "12.5");
    EXPECT_EQ(forms::app().beeps() - before, 1);
    sheet.user_press_key(13);
    EXPECT_EQ(sheet.text(1, 1), "12.50");
    EXPECT_FALSE(sheet.user_paste("150")) << "past the maximum";

    sheet.user_click(2, 1);
    EXPECT_TRUE(sheet.user_paste("0607"));
    EXPECT_EQ(sheet.edit_text(), "06-07") << "the mask adds its literals";
    EXPECT_EQ(log, (Log{"Change 1,1", "LeaveCell 1,1 2,1", "Click 2,1"}));
    // Each refused paste said what the cell takes.
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text, "This cell takes a number from 0 to 100.");
    EXPECT_EQ(user.boxes()[0].box.title, "Reminder:");
    EXPECT_TRUE(user.unexpected().empty());
}

// ---- Red cells, lists, copying, dates ----------------------------------------

// A cell its rule turned red is corrected by typing the value it should
// hold, even when that is the text it already shows: the rule runs again.
TEST_F(SheetTest, CommittingARedCellRunsItsRuleAgainOnTheSameText) {
    sheet.update(1, 1, [](Cell& c) { c.make_edit(12); });
    sheet.set_text(1, 1, "12-24");
    sheet.set_back_color(1, 1, kRed);
    sheet.on_change = [this](int c, int r) {
        log.push_back("Change " + at(c, r));
        sheet.set_back_color(c, r, sheet.text(c, r) == "12-24" ? kWhite : kRed);
    };
    sheet.user_enter(1, 1, "12-24");
    EXPECT_EQ(log, (Log{"Click 1,1", "Change 1,1"}));
    EXPECT_EQ(sheet.back_color(1, 1), kWhite);

    // A white cell given its own text again fires nothing, as before.
    log.clear();
    sheet.user_enter(1, 1, "12-24");
    EXPECT_EQ(log, (Log{"Click 1,1"}));
}

TEST_F(SheetTest, ALetterTypedOnAListCellStepsThroughTheItemsStartingWithIt) {
    sheet.update(2, 1, [](Cell& c) { c.make_combo("Daily\tMonthly\tMaturity\tQuarterly"); });
    sheet.user_click(2, 1);
    log.clear();
    const struct {
        const char* typed;
        const char* shown;
    } steps[] = {{"m", "Monthly"}, {"M", "Maturity"}, {"m", "Monthly"}, {"q", "Quarterly"}, {"x", "Quarterly"}};
    const int before = forms::app().beeps();
    for (const auto& k : steps) {
        SCOPED_TRACE(k.typed);
        sheet.user_type(k.typed);
        EXPECT_EQ(sheet.text(2, 1), k.shown);
        EXPECT_FALSE(sheet.edit_mode());
    }
    EXPECT_EQ(forms::app().beeps() - before, 1) << "no item starts with x";
    EXPECT_EQ(log, (Log{"Change 2,1", "Change 2,1", "Change 2,1", "Change 2,1"}));

    // A locked list is not stepped.
    sheet.set_lock(2, 1, true);
    sheet.user_type("d");
    EXPECT_EQ(sheet.text(2, 1), "Quarterly");
}

TEST_F(SheetTest, CopyGivesTheActiveCellsTextAsItsEditorShowsIt) {
    sheet.update(1, 1, [](Cell& c) { c.make_percent(2, "0", "100"); });
    sheet.set_value(1, 1, "0.0525");
    sheet.set_active_cell(1, 1);
    EXPECT_EQ(sheet.user_copy(), "5.25") << "without the % that no paste could take back";
    sheet.user_type("7");
    EXPECT_EQ(sheet.user_copy(), "7");
    sheet.user_press_key(27);
    sheet.update(2, 2, [](Cell& c) { c.make_date(); });
    sheet.set_value(2, 2, "12242026");
    sheet.set_active_cell(2, 2);
    EXPECT_EQ(sheet.user_copy(), "12-24-26");
}

// A date the cell cannot hold ends the edit all the same: the cell keeps
// what it held, turns red, and the reminder says why; the move goes on.
TEST_F(SheetTest, ADateTheCellCannotHoldTurnsItRedWithItsReminderOnLeaving) {
    dialogs::ScriptedUser user;
    user.install();
    sheet.update(1, 1, [](Cell& c) { c.make_date("01011990", "12312030"); });
    sheet.update(2, 1, [](Cell& c) { c.make_date(); });
    sheet.set_value(1, 1, "12242026");
    sheet.set_date_reminder(2, "Enter the date as mm-dd-yy.");
    const struct {
        const char* name;
        int col;
        const char* typed;
        int key;
        const char* reminder;
    } cases[] = {
        {"no such month or day, Tab", 1, "13-45-26", 9, Sheet::kBadDateReminder},
        {"past the latest date, Enter", 1, "06-30-45", 13, Sheet::kBadDateReminder},
        {"the column's own reminder", 2, "02-30-25", 9, "Enter the date as mm-dd-yy."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        user.clear_log();
        user.answer(dialogs::Answer::OK);
        log.clear();
        sheet.set_back_color(k.col, 1, kWhite);
        const std::string held = sheet.text(k.col, 1);
        sheet.user_click(k.col, 1);
        sheet.user_type(k.typed);
        const int before = forms::app().beeps();
        sheet.user_press_key(k.key);
        EXPECT_FALSE(sheet.edit_mode());
        EXPECT_EQ(sheet.text(k.col, 1), held);
        EXPECT_EQ(sheet.back_color(k.col, 1), kRed);
        EXPECT_EQ(forms::app().beeps() - before, 1);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, k.reminder);
        EXPECT_EQ(user.boxes()[0].box.title, "Reminder:");
        if (k.key == 9) {
            EXPECT_EQ(sheet.active_col(), k.col + 1) << "Tab still moves on";
        }
    }
    EXPECT_EQ(sheet.text(1, 1), "12-24-26") << "the date held before is kept";
    // Typing the held date again is the correction: its rule runs.
    log.clear();
    sheet.user_enter(1, 1, "12-24-26");
    EXPECT_EQ(log.back(), "Change 1,1");
    EXPECT_TRUE(user.unexpected().empty());
}

TEST_F(SheetTest, CtrlHomeAndCtrlEndReachTheFirstAndLastCellsPastHiddenOnes) {
    sheet.set_col_width(4, 0);  // a hidden last column is not reached
    sheet.set_row_height(5, 0);
    sheet.set_active_cell(2, 3);
    const struct {
        int key, shift, col, row;
    } moves[] = {{35, 0, 3, 3}, {36, 0, 1, 3}, {35, forms::kCtrlMask, 3, 4}, {36, forms::kCtrlMask, 1, 1}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.key << " shift " << m.shift);
        sheet.user_press_key(m.key, m.shift);
        EXPECT_EQ(sheet.active_col(), m.col);
        EXPECT_EQ(sheet.active_row(), m.row);
    }
}

}  // namespace
}  // namespace tessaly::grid

namespace tessaly::grid {
namespace {

// Tab and Shift+Tab pass over the cells that take no entry (a static cell
// that does not apply, a locked grey one, a hidden column) to the next cell
// that does, on along the row and then from the next row; past the last
// such cell the grid hands the focus on.
TEST(SheetTab, PassesOverCellsThatTakeNoEntry) {
    forms::Form form{"Screen", forms::FormKind::Dialog};
    form.load();
    Sheet& g = form.add<Sheet>("grid1");
    g.set_max_cols(5);
    g.set_max_rows(2);
    // Row 1: 1 entry, 2 static, 3 locked, 4 entry, 5 hidden. Row 2: 1 static,
    // 2 entry, 3-5 static.
    g.update(Block{2, 1, 2, 1}, [](Cell& c) { c.make_static(); });
    g.set_lock(3, 1, true);
    g.set_col_width(5, 0);
    g.update(Block{1, 2, 1, 2}, [](Cell& c) { c.make_static(); });
    g.update(Block{3, 2, 5, 2}, [](Cell& c) { c.make_static(); });
    g.set_active_cell(1, 1);
    const struct {
        bool back;
        int col, row;
    } walk[] = {{false, 4, 1}, {false, 2, 2}, {true, 4, 1}, {true, 1, 1}};
    for (const auto& step : walk) {
        EXPECT_TRUE(g.tab_moves(step.back));
        g.user_press_key(forms::keys::Tab, step.back ? forms::kShiftMask : 0);
        EXPECT_EQ(g.active_col(), step.col);
        EXPECT_EQ(g.active_row(), step.row);
    }
    EXPECT_FALSE(g.tab_moves(true)) << "no cell before the first that takes entry";
    g.set_active_cell(2, 2);
    EXPECT_FALSE(g.tab_moves(false)) << "no cell after the last that takes entry";
    g.user_press_key(forms::keys::Tab);
    EXPECT_EQ(g.active_col(), 2);
    EXPECT_EQ(g.active_row(), 2);
    forms::app().reset();
}

}  // namespace
}  // namespace tessaly::grid
