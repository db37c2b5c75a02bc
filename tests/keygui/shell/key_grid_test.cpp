// The grid frame's own rules on a small screen of Part 1's kind (a header
// row of quarters, titles, input rows and grey computed text rows): the
// default key walk, Move of computed text, and a writer that refuses.
#include "keygui/entry/key_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/keygui/shell/key_grid_rig.h"

namespace tessaly::key {
namespace {

namespace keys = forms::keys;
using dialogs::Answer;
using K = KeyRowKind;

KeyGridSpec small_spec() {
    KeyGridSpec s;
    s.window = KeyWindow::Key_financial;
    s.caption = "SMALL";
    s.data_file = "small.dat";
    s.date_file = "krdates.dat";
    s.closing_question = "      Small Data?";
    const KeyRow in{K::Input, "in"};
    const KeyRow total{K::Computed, "total"};
    s.rows = {KeyRow{K::Headers, " "}, KeyRow{K::Title, "ASSETS"}, in, in, in, total, in, total,
              KeyRow{K::Title, "LIABILITIES"}, in, in, in, in, in, in};
    s.first_row = 2;
    s.buttons = {"Command2", "Command3", "Command4", "Command1"};
    return s;
}

class SmallScreen : public KeyGrid {
public:
    SmallScreen() : KeyGrid(small_spec()) {}
    bool refuse = false;
    int writes = 0;

protected:
    // A status of -1 tells the frame that nothing was saved. On success status stays as it was
    // passed in, and only accepted writes are counted.
    void write(const std::string&, Integer& status) override {
        if (refuse) {
            status = -1;
            return;
        }
        ++writes;
    }
};

class KeyGridFrame : public test_rig::KeyGridRig {
protected:
    void SetUp() override {
        KeyGridRig::SetUp();
        std::string file;
        for (int line = 1; line <= 12; ++line) {
            for (int t = 1; t <= 16; ++t) file += std::to_string(line * 100 + t) + " ";
            file += "\r\n";
        }
        put_key_file("small.dat", file);
        s = std::make_unique<SmallScreen>();
        s->open();
    }
    void TearDown() override {
        // The screen must go before the rig resets the forms it stands on.
        s.reset();
        KeyGridRig::TearDown();
    }
    grid::Sheet& g() { return s->grid(); }
    std::unique_ptr<SmallScreen> s;
};

TEST_F(KeyGridFrame, TheHeaderRowAndTheRowKindsFollowTheData) {
    EXPECT_EQ(g().text(1, 0), " Dec-24");  // the shipped krdates.dat
    // The header runs from the newest quarter to the oldest: 16 quarters back from Dec-24,
    // counting it, end at Mar-21.
    EXPECT_EQ(g().text(16, 0), " Mar-21");
    EXPECT_EQ(g().cell_type(1, 5), grid::CellType::StaticText);
    EXPECT_EQ(g().back_color(1, 5), grid::kLightGrey);
    EXPECT_EQ(g().text(1, 5), "401");  // the fourth line of the file
    EXPECT_EQ(g().cell(1, 5).h_align, grid::HAlign::Right);
    EXPECT_EQ(g().cell_type(1, 6), grid::CellType::Float);
    EXPECT_EQ(g().active_row(), 2);
    // The active cell's whole row is yellow, so column 3 shows it as well.
    EXPECT_EQ(g().back_color(3, 2), grid::kYellow);
    EXPECT_TRUE(part_open[KeyWindow::Key_financial]);
}

TEST_F(KeyGridFrame, TheDefaultWalkSkipsComputedAndTitleRows) {
    struct Case {
        int from_row, key, to_row, to_col;
    };
    const Case cases[] = {
        {4, keys::Down, 6, 3},     // over the computed row
        {6, keys::Return, 9, 3},   // over a total and a title
        {9, keys::Up, 6, 3},       // back over them
        {2, keys::Up, 2, 3},       // the first data row stays
        {13, keys::Down, 14, 3},   // near the end: the next row
        {14, keys::Down, 14, 3},   // the last row stays
        {9, keys::Home, 2, 1},
        {3, keys::End, 14, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from_row) + " key " + std::to_string(c.key));
        // The click sets column 3 and the starting row afresh, so no case depends on where the one
        // before ended. Up, Down and Return keep the column, while Home and End go to the first
        // and last data cells.
        g().user_click(3, c.from_row);
        g().user_press_key(c.key);
        EXPECT_EQ(g().active_row(), c.to_row);
        EXPECT_EQ(g().active_col(), c.to_col);
        // Only the target row is yellow.
        EXPECT_EQ(g().back_color(0, c.to_row), grid::kYellow);
        // Where the walk stays put, the starting row is the target row and is rightly still
        // yellow.
        if (c.to_row != c.from_row) {
            EXPECT_EQ(g().back_color(0, c.from_row), grid::kWhite);
        }
        EXPECT_EQ(g().back_color(1, 5), grid::kLightGrey);
    }
}

TEST_F(KeyGridFrame, AnEntryInProgressEndsBeforeTheWalkMovesOn) {
    g().user_click(2, 3);
    g().user_type("77");
    g().user_press_key(keys::Down);
    EXPECT_EQ(s->amount(2, 3), 77);
    EXPECT_EQ(g().active_row(), 4);
    EXPECT_TRUE(s->changed());
}

TEST_F(KeyGridFrame, MoveShiftsComputedTextAndPutsZeroInTheFirstColumn) {
    // The answer is queued before the click because Move asks its question while the click is
    // still being handled.
    user.answer(Answer::OK);
    s->button(KeyGridButton::Move).user_click();
    EXPECT_EQ(g().text(1, 5), "0");
    EXPECT_EQ(g().text(2, 5), "401");
    // Each column takes the figure of the one before it: 415 moves from column 15 to 16, and the
    // old 416 drops out.
    EXPECT_EQ(g().text(16, 5), "415");
    EXPECT_EQ(s->amount(2, 2), 101);
    EXPECT_EQ(g().text(0, 1), "ASSETS");
    EXPECT_EQ(g().text(1, 0), " Dec-24");
}

TEST_F(KeyGridFrame, ARefusingWriterKeepsTheChangesAndTheScreenOpen) {
    g().user_enter(1, 2, "9");
    s->refuse = true;
    s->button(KeyGridButton::Save).user_click();
    EXPECT_TRUE(s->changed());
    EXPECT_TRUE(s->button(KeyGridButton::Save).enabled());
    // Yes makes Close try to save first. The writer refuses again, so the form has to stay loaded
    // and the part stay marked open.
    user.answer(Answer::Yes);
    s->button(KeyGridButton::Close).user_click();
    EXPECT_TRUE(s->form().loaded());
    EXPECT_TRUE(part_open[KeyWindow::Key_financial]);
    EXPECT_TRUE(s->changed());
    s->refuse = false;
    s->button(KeyGridButton::Save).user_click();
    // The count is 1 because the two refused attempts, from Save and from Close, returned before
    // adding to it.
    EXPECT_EQ(s->writes, 1);
    EXPECT_FALSE(s->changed());
    // Unchanged, Save writes nothing.
    s->button(KeyGridButton::Save).user_click();
    EXPECT_EQ(s->writes, 1);
}

}  // namespace
}  // namespace tessaly::key
