// Part 4, peer group data, on the key-ratio grid frame: the 65 rows of
// titles, values, units and "N/A" from keyratio.ttl and keypeer.dat, the
// file written back byte for byte, the "N" and digit keys, the walk over the
// section rows, zero-out, the quarter spin of the date, the green corner and
// the closing prompt.
#include "keygui/entry/peer_group.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

#include "keygui/core/close_forms.h"
#include "tests/keygui/shell/key_grid_rig.h"
#include "tests/keygui/shell/recording_report_loader.h"

namespace tessaly::key {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// Opens Part 4 on the shipped peer data in the rig's key folder. The screen lives in a static
// holder, so it outlasts a test unless it is destroyed, and a test must call open() before it uses
// screen() or g().
class PeerGroup : public test_rig::KeyGridRig {
protected:
    void SetUp() override {
        KeyGridRig::SetUp();
        // The bytes are kept as well as copied, so that a saved file can be compared with what was
        // loaded.
        golden = test::read_bytes(test::golden("keygui/keypeer.dat"));
        put_key_file("keypeer.dat", golden);
    }
    void TearDown() override {
        // The screen goes before the rig's own TearDown, while what the rig set up for it is still
        // there.
        PeerGroupHolder::destroy();
        KeyGridRig::TearDown();
    }
    PeerGroupScreen& open() {
        PeerGroupHolder::open();
        return screen();
    }
    PeerGroupScreen& screen() { return PeerGroupHolder::screen(); }
    grid::Sheet& g() { return screen().grid(); }
    bool changed() const { return part_changed[KeyWindow::Key_ratios]; }
    bool save_enabled() { return screen().button(KeyGridButton::Save).enabled(); }
    std::string golden;
};

TEST_F(PeerGroup, LoadsTitlesValuesUnitsAndNotAvailable) {
    open();
    EXPECT_EQ(screen().peer_group_date(), "03/05");
    EXPECT_EQ(screen().date_field().text(), "03/05");
    EXPECT_EQ(g().text(0, 0), "HISTORICAL KEY RATIOS");
    EXPECT_EQ(g().text(1, 0), "RATIO");
    EXPECT_EQ(g().text(0, 1), "<< ASSET COMPOSITION>>");
    // Column 3 marks the rows: "S" for a section title, a blank for a ratio. Its width of 0,
    // checked below, keeps it out of sight.
    EXPECT_EQ(g().text(3, 1), "S");
    EXPECT_EQ(g().text(0, 40), "GROWTH ANALYSIS & DATA\n(Last 12 mos)");
    EXPECT_EQ(g().text(0, 2), "1  Cash & Investments/Assets     ");
    EXPECT_EQ(g().text(3, 2), " ");
    struct Seen {
        int row;
        const char* value;
        const char* unit;
        grid::CellType type;
    };
    // One row of each kind: 2 has a number and a unit, 4 is "N/A" as static text without a unit,
    // 31 is blank but still a number cell, 46 has a blank for its unit and 56 has "M".
    for (const Seen& s : {Seen{2, "12.5", "%", grid::CellType::Float}, Seen{4, "N/A", "", grid::CellType::StaticText},
                          Seen{31, "", "%", grid::CellType::Float}, Seen{46, "1500", " ", grid::CellType::Float},
                          Seen{56, "3.2", "M", grid::CellType::Float}}) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(g().value(1, s.row), s.value);
        EXPECT_EQ(g().text(2, s.row), s.unit);
        EXPECT_EQ(g().cell_type(1, s.row), s.type);
        EXPECT_EQ(g().cell(1, s.row).h_align, grid::HAlign::Center);
    }
    EXPECT_EQ(g().cell(1, 2).max_text(), "100");
    EXPECT_EQ(g().cell(1, 61).max_text(), "99999");  // from the file, rows 57 and 61-64 take 99999
    EXPECT_EQ(g().col_width(3), 0);
    // Row 0 holds the headings and row 1 a section title, so the first cell that takes a value is
    // in row 2.
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_EQ(g().active_col(), 1);
    EXPECT_EQ(g().back_color(1, 2), grid::kYellow);
    EXPECT_FALSE(save_enabled());
    EXPECT_EQ(screen().button(KeyGridButton::ZeroOut).caption(), "&Zero-Out Peer Data");
    EXPECT_THROW(screen().button(KeyGridButton::Move), std::logic_error);  // no Move in Part 4
}

TEST_F(PeerGroup, SavingUnchangedGivesTheSameBytes) {
    open();
    // Up and down again gives the date it started with, yet the screen counts as changed. That
    // enables Save, so the write can be tested with unchanged data.
    screen().spin().user_spin_up();
    screen().spin().user_spin_down();
    ASSERT_TRUE(save_enabled());
    screen().button(KeyGridButton::Save).user_click();
    EXPECT_BYTES_EQ(golden, key_file("keypeer.dat"));
    EXPECT_FALSE(changed());
    EXPECT_FALSE(save_enabled());
}

TEST_F(PeerGroup, TheSpinStepsTheDateByAQuarterAcrossTheYear) {
    // Only the first line, the date, is replaced: the golden text is taken from just past its
    // first line end, hence the 2. December makes the next quarter cross into 2006, from 12/05 to
    // 03/06.
    put_key_file("keypeer.dat", "12            05\r\n" + golden.substr(golden.find("\r\n") + 2));
    open();
    screen().spin().user_spin_up();
    EXPECT_EQ(screen().date_field().text(), "03/06");
    EXPECT_TRUE(save_enabled());
    screen().spin().user_spin_down();
    EXPECT_EQ(screen().date_field().text(), "12/05");
    screen().button(KeyGridButton::Save).user_click();
    // The date line is 16 characters and its line end, 18 bytes, so the record of row 2 starts at
    // offset 18; other tests read it there.
    EXPECT_EQ(key_file("keypeer.dat").substr(0, 18), "12            05\r\n");
}

TEST_F(PeerGroup, NTurnsANumberIntoNotAvailableAndADigitStartsANumberAgain) {
    open();
    g().user_click(1, 2);
    g().user_type("N");
    EXPECT_EQ(g().text(1, 2), "N/A");
    EXPECT_EQ(g().cell_type(1, 2), grid::CellType::StaticText);
    // The unit goes with the number, since "N/A" has none; it comes back when a digit starts a
    // number again.
    EXPECT_EQ(g().text(2, 2), "");
    EXPECT_TRUE(save_enabled());

    // Row 61 typed over "N/A" takes at most 9999.
    g().user_click(1, 61);
    g().user_type("n");
    ASSERT_EQ(g().text(1, 61), "N/A");
    g().user_type("7");
    EXPECT_EQ(g().cell_type(1, 61), grid::CellType::Float);
    EXPECT_TRUE(g().edit_mode());
    EXPECT_EQ(g().edit_text(), "7");
    EXPECT_EQ(g().text(2, 61), " ");
    // The limit is checked at each key: after 7 come 79, 799 and 7999, and the last two nines are
    // refused because 79999 is above 9999. As loaded from the file, the same row took up to 99999.
    g().user_type("99999");
    EXPECT_EQ(g().edit_text(), "7999");
    g().user_press_key(keys::Return);
    EXPECT_EQ(g().value(1, 61), "7999");

    // Row 2 again: a number with its unit.
    g().user_click(1, 2);
    g().user_type("5");
    EXPECT_EQ(g().text(2, 2), "%");
    g().user_press_key(keys::Return);
    screen().button(KeyGridButton::Save).user_click();
    const std::string file = key_file("keypeer.dat");
    // The unit follows the number without a gap, so row 2 is written as "5%". Row 61 has a blank
    // for its unit, hence the space after 7999 below.
    EXPECT_EQ(file.substr(18, 4), "5%\r\n");
    EXPECT_NE(file.find("\r\n7999 \r\n"), std::string::npos);
}

TEST_F(PeerGroup, SectionCellsAndUnitsNeverTurnIntoNumbers) {
    open();
    // Such a cell is static text, as "N/A" is, but it is empty; a digit must start a number only
    // on "N/A".
    g().user_click(1, 9);  // a section row: column 1 is an empty static cell
    g().user_type("7");
    EXPECT_EQ(g().cell_type(1, 9), grid::CellType::StaticText);
    EXPECT_FALSE(changed());
    g().user_click(1, 3);
    g().user_press_key(keys::Right);
    ASSERT_EQ(g().active_col(), 2);
    g().user_type("7");  // on the unit: it stays the unit
    EXPECT_EQ(g().text(2, 3), "%");
    EXPECT_EQ(g().cell_type(2, 3), grid::CellType::StaticText);
    EXPECT_EQ(g().value(1, 3), "5.53");
}

TEST_F(PeerGroup, TheWalkSkipsSectionRowsAndStopsAtTheEnds) {
    open();
    struct Walk {
        int from;
        int key;
        int to;
    };
    // Rows 9, 26 and 55 are section rows, so 8 goes down to 10, 27 up to 25 and Return leads from
    // 54 to 56. From row 2 upwards there is only a title and after 65 no row at all, so both stay.
    for (const Walk& w : {Walk{8, keys::Down, 10}, Walk{10, keys::Up, 8}, Walk{2, keys::Up, 2},
                          Walk{65, keys::Down, 65}, Walk{27, keys::Up, 25}, Walk{54, keys::Return, 56}}) {
        SCOPED_TRACE(std::to_string(w.from) + " key " + std::to_string(w.key));
        g().user_click(1, w.from);
        EXPECT_EQ(g().user_press_key(w.key), 0);
        EXPECT_EQ(g().active_row(), w.to);
        EXPECT_EQ(g().back_color(1, w.to), grid::kYellow);
    }
}

TEST_F(PeerGroup, AClickOnATitleActivatesTheValueOfItsRow) {
    open();
    // The title column takes no entry, so the click lands in column 1 of the same row.
    g().user_click(0, 20);
    EXPECT_EQ(g().active_col(), 1);
    EXPECT_EQ(g().active_row(), 20);
    EXPECT_EQ(g().back_color(0, 20), grid::kYellow);
    // Row 2 was active on opening; its highlight has to go when row 20 becomes active.
    EXPECT_NE(g().back_color(0, 2), grid::kYellow);
}

TEST_F(PeerGroup, ZeroOutAsksThenZeroesTheNumbersAndKeepsNotAvailableAndUnits) {
    open();
    // Cancel comes first and must leave both the values and the changed flag alone.
    user.answer_when("zero-out all the Historical Ratios?", Answer::Cancel);
    screen().button(KeyGridButton::ZeroOut).user_click();
    EXPECT_EQ(g().value(1, 2), "12.5");
    EXPECT_FALSE(changed());
    user.answer_when("zero-out all the Historical Ratios?", Answer::OK);
    screen().button(KeyGridButton::ZeroOut).user_click();
    EXPECT_EQ(user.boxes().back().box.text, "Are you sure you want to zero-out all the Historical Ratios?");
    EXPECT_EQ(user.boxes().back().box.icon, dialogs::Icon::Exclamation);
    EXPECT_TRUE(changed());
    EXPECT_EQ(g().value(1, 2), "0");
    // Row 31 was blank but is a number cell, so it becomes 0 too; "N/A" in row 4 is text and
    // stays.
    EXPECT_EQ(g().value(1, 31), "0");
    EXPECT_EQ(g().text(1, 4), "N/A");
    EXPECT_EQ(g().text(2, 2), "%");
    EXPECT_EQ(g().text(2, 56), "M");
    EXPECT_EQ(g().text(0, 9), "<< LIABILITY  & NET WORTH COMPOSITION>>");
}

TEST_F(PeerGroup, TheCornerIsGreenWhileTheGridHasTheFocus) {
    open();
    g().set_focus();
    EXPECT_EQ(g().back_color(0, 0), grid::kGreen);
    screen().button(KeyGridButton::Save).set_enabled(true);
    screen().button(KeyGridButton::Close).set_focus();
    EXPECT_EQ(g().back_color(0, 0), grid::kWhite);
    // When the focus leaves, the yellow of the active row goes as well as the green corner, so
    // every row of the value column is checked.
    for (int r = 0; r <= peer_last_row; ++r) EXPECT_NE(g().back_color(1, r), grid::kYellow) << r;
}

TEST_F(PeerGroup, ClosingChangedAsksAndYesWritesTheFile) {
    open();
    g().user_click(1, 2);
    g().user_type("N");
    user.answer(Answer::Yes);
    screen().button(KeyGridButton::Close).user_click();
    EXPECT_EQ(user.boxes().back().box.text, "Do you wish to save the changes in\n      Key Ratio Peer Group Data?");
    EXPECT_FALSE(part_open[KeyWindow::Key_ratios]);
    // "N/A" is written with no unit after it, so the record is five bytes with its line end.
    EXPECT_EQ(key_file("keypeer.dat").substr(18, 5), "N/A\r\n");
}

TEST_F(PeerGroup, PrintDataWritesTheCopyAndLeavesTheDataFile) {
    open();
    g().user_click(1, 2);
    g().user_type("N");
    test_rig::RecordingReportLoader loader;
    // The loader is a local object, so the global pointer to it is cleared before the test ends.
    library::set_loader(&loader);
    user.answer(dialogs::Answer::OK);  // no printer to choose here
    print_peer_group_data();
    library::set_loader(nullptr);
    EXPECT_EQ(loader.calls, std::vector<std::string>{"Istrel.kr3rpt"});
    // The unsaved "N/A" goes only into keypeer.tmp, from which the report can show what is on the
    // screen; the data file keeps its old bytes.
    EXPECT_EQ(key_file("keypeer.dat"), golden);
    EXPECT_EQ(key_file("keypeer.tmp").substr(18, 5), "N/A\r\n");
    EXPECT_EQ(test::read_bytes(dir / "keypeer.tmp"), key_file("keypeer.tmp"));
    // Printing does not count as saving, so the closing question would still be due.
    EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace tessaly::key
