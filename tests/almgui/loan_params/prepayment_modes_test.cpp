// The Part 8 screen as the user meets it from Enter Data: only the user
// estimates take the active cell, their averages follow each edit, and the
// file keeps the fixed modes exactly as read.
#include "almgui/loan_params/prepayment_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "almgui/backup/upgrade.h"
#include "platform/runtime/numbers.h"
#include "tests/almgui/loan_params/loan_param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// Drives the loan prepayment grid by simulated clicks, keys and typing, then compares its cells
// and the bytes of prepay.dat with the expected ones. Below the heading row stand four groups of a
// title row and six modes; column 0 holds titles, 1 to 12 the months and 13 the average. Tests
// that need their own prepay.dat write it before open_part8, which loads it. The last two tests
// use no screen and check the file reader and the value writer directly.
constexpr int kAverage = 13;
int prepay_row_of(int mode) { return ModeScreen::row_of_mode(mode); }

class PrepaymentModes : public test_rig::LoanParamRig {
protected:
    // Looks the screen up on every call, since some tests destroy it or restart into another
    // edition and open a new one.
    grid::Sheet& g() { return prepayment_modes_screen()->grid(); }
    std::string prepay_bytes() const { return dir.read("ALM01/prepay.dat"); }
    // The values of one line of the file, as texts.
    std::vector<std::string> line_values(int mode) const {
        // Blank-splitting also drops the carriage return at the end of the line. The values stay
        // texts so that 7 and 7.0 can be told apart.
        std::istringstream in(prepay_bytes());
        std::string line;
        for (int m = 1; m <= mode; ++m) std::getline(in, line);
        std::istringstream values(line);
        std::vector<std::string> out;
        for (std::string v; values >> v;) out.push_back(v);
        return out;
    }
};

TEST_F(PrepaymentModes, Navigation_OnlyUserEstimatesTakeTheActiveCell) {
    ModeScreen& s = open_part8();
    EXPECT_EQ(s.form().caption(), "PART 8:  PREPAYMENT MODES FOR LOANS ");
    EXPECT_EQ(g().active_row(), prepay_row_of(1));
    EXPECT_EQ(g().active_col(), 1);
    struct ClickCase {
        const char* name;
        int col, row, to_col, to_row;
    };
    // With title rows at 1, 8, 15 and 22, mode 9 is on row 11 and mode 11 on row 13. Fixed modes
    // 2-4 send the cell up to mode 1, while mode 9 sends it down.
    const ClickCase clicks[] = {
        {"a fixed mode selects the user estimate below", 3, prepay_row_of(9), 3, prepay_row_of(11)},
        {"the heading selects mode 1", 4, 0, 4, prepay_row_of(1)},
        {"modes 2-4 select mode 1", 2, prepay_row_of(3), 2, prepay_row_of(1)},
        {"a title row selects the mode below", 5, 15, 5, prepay_row_of(13)},
        {"the average column is December", kAverage, prepay_row_of(17), 12, prepay_row_of(17)},
        {"the title column is January", 0, prepay_row_of(23), 1, prepay_row_of(23)},
    };
    for (const ClickCase& c : clicks) {
        SCOPED_TRACE(c.name);
        g().user_click(c.col, c.row);
        EXPECT_EQ(g().active_col(), c.to_col);
        EXPECT_EQ(g().active_row(), c.to_row);
        EXPECT_EQ(g().back_color(0, c.to_row), grid::kYellow);
    }
    struct KeyCase {
        const char* name;
        int col, mode, key, to_col, to_row;
    };
    // Up and Down pass over titles and fixed modes: from mode 5 on row 6, Up lands on mode 1 on
    // row 2. At an edge the cell stays, and End means December of mode 24, row 28.
    const KeyCase moves[] = {
        {"Up from mode 7 skips the title", 2, 7, keys::Up, 2, prepay_row_of(6)},
        {"Up from mode 5 goes to mode 1", 2, 5, keys::Up, 2, prepay_row_of(1)},
        {"Down from mode 1 goes to mode 5", 2, 1, keys::Down, 2, prepay_row_of(5)},
        {"Down on mode 24 stays", 2, 24, keys::Down, 2, prepay_row_of(24)},
        {"End", 2, 7, keys::End, 12, 28},
        {"Home", 6, 18, keys::Home, 1, prepay_row_of(1)},
        {"Enter in January goes to February", 1, 11, keys::Return, 2, prepay_row_of(11)},
        {"Enter in December stays", 12, 11, keys::Return, 12, prepay_row_of(11)},
        {"Left in January stays", 1, 11, keys::Left, 1, prepay_row_of(11)},
    };
    for (const KeyCase& k : moves) {
        SCOPED_TRACE(k.name);
        g().user_click(k.col, prepay_row_of(k.mode));
        EXPECT_EQ(g().user_press_key(k.key), 0);
        EXPECT_EQ(g().active_col(), k.to_col);
        EXPECT_EQ(g().active_row(), k.to_row);
    }
}

TEST_F(PrepaymentModes, Edit_TheAverageFollowsAndAKeyMarksTheScreenChanged) {
    ModeScreen& s = open_part8();
    EXPECT_EQ(g().text(kAverage, prepay_row_of(2)), "2.3");  // 2.333 every month
    EXPECT_EQ(g().text(1, prepay_row_of(2)), "2.3");
    EXPECT_EQ(g().back_color(1, prepay_row_of(2)), grid::kLightGrey);
    EXPECT_FALSE(s.changed());
    // The average divides by the full year: 12 / 12 = 1.0, with nothing added by the other eleven
    // months.
    g().user_enter(1, prepay_row_of(1), "12");
    EXPECT_EQ(g().text(1, prepay_row_of(1)), "12.0");
    EXPECT_EQ(g().text(kAverage, prepay_row_of(1)), "1.0");
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.save_button().enabled());
    for (int m = 1; m <= 12; ++m) g().user_enter(m, prepay_row_of(5), "100.0");
    EXPECT_EQ(g().text(kAverage, prepay_row_of(5)), "100.0");
    // The cell refuses more than 100, with a beep.
    const int beeps = forms::app().beeps();
    // A refused entry may leave the editor open, so it is cancelled before the cell's number is
    // read. The beeps are counted from the reading above.
    g().user_enter(1, prepay_row_of(6), "101");
    if (g().edit_mode()) g().user_cancel_edit();
    EXPECT_GE(forms::app().beeps() - beeps, 1);
    EXPECT_LE(g().number(1, prepay_row_of(6)), 100);
}

// Enter right after typing ends the entry and goes one month right, as it
// does from a cell not being edited.
TEST_F(PrepaymentModes, TypedAndEnter_TakesTheEntryAndMovesOneMonthRight) {
    open_part8();
    const int row = prepay_row_of(1);
    g().user_click(1, row);
    // Each pass types into the cell the previous Enter selected, so one wrong move would misplace
    // the later entries. December has nothing to its right and stays.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        g().user_type("8.3");
        ASSERT_TRUE(g().edit_mode());
        EXPECT_EQ(g().user_press_key(keys::Return), 0);
        EXPECT_FALSE(g().edit_mode());
        EXPECT_EQ(g().active_col(), std::min(m + 1, 12));
        EXPECT_EQ(g().active_row(), row);
    }
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(g().text(m, row), "8.3") << "month " << m;
}

TEST_F(PrepaymentModes, Save_WithoutChangesWritesNothing) {
    ModeScreen& s = open_part8();
    const std::string before = prepay_bytes();
    // Selecting a cell is not an edit, so Save has nothing to write.
    g().user_click(1, prepay_row_of(1));
    s.save_button().user_click();
    EXPECT_EQ(prepay_bytes(), before);
}

TEST_F(PrepaymentModes, Golden_FixedModesAsReadAndAnEmptiedEstimateAsZeros) {
    dir.write("ALM01/prepay.dat",
              test_rig::modes_file({{1, "1.5 2 3 4 5 6 7 8 9 10 11 12"},
                                    {3, "7 7.5 8 8 8 8 8 8 8 8 8 8"},
                                    {7, "8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333"}}));
    ModeScreen& s = open_part8();
    // Mode 7 emptied month by month: twelve zeros, and 24 lines still.
    for (int m = 1; m <= 12; ++m) g().user_enter(m, prepay_row_of(7), "");
    g().user_enter(3, prepay_row_of(23), "45.5");
    s.save_button().user_click();
    EXPECT_FALSE(s.changed());
    const std::string saved = prepay_bytes();
    test::expect_golden("loan_params/prepay.dat", saved);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 24);
    EXPECT_EQ(line_values(7), std::vector<std::string>(12, "0"));
    // The grid shows 2.3 for mode 2, but the file must keep the three decimals that were read.
    EXPECT_EQ(line_values(2), std::vector<std::string>(12, "2.333"));
    // A fixed value of one decimal keeps the form it is shown in.
    EXPECT_EQ(line_values(3)[0], "7.0");
    EXPECT_EQ(line_values(3)[1], "7.5");
    EXPECT_EQ(line_values(1)[0], "1.5");
    EXPECT_EQ(line_values(23)[2], "45.5");
    // Four blanks follow each value, the twelfth included. User estimates drop an empty decimal
    // (2, not 2.0), unlike the 7.0 of fixed mode 3.
    EXPECT_EQ(saved.substr(0, saved.find('\r')), "1.5    2    3    4    5    6    7    8    9    10    11    12    ");

    // What was written opens and saves again byte for byte.
    destroy_prepayment_modes();
    open_part8();
    // Save skips an unchanged screen, so this entry is what makes the second write happen.
    g().user_enter(1, prepay_row_of(1), "1.5");  // a key, the same figure
    // Fetched again, because s was bound before destroy_prepayment_modes.
    prepayment_modes_screen()->save_button().user_click();
    EXPECT_BYTES_EQ(saved, prepay_bytes());
}

TEST_F(PrepaymentModes, FixedModes_AverageAsTheUpgradeComputesIt) {
    // The shipped sample scenario's modes.
    dir.write("ALM01/prepay.dat",
              test::read_bytes(std::string(TESSALY_FIXTURES) + "/../../defaults/program/ALM01/prepay.dat"));
    open_part8();
    // The expected text is calculated by prepay_mode_average instead of being written down, so the
    // grid and the upgrade must agree to one decimal.
    for (int mode = 8; mode <= 10; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(g().text(kAverage, prepay_row_of(mode)), rt::format(prepay_mode_average(static_cast<Integer>(mode)), "##0.0"));
    }
}

TEST_F(PrepaymentModes, Editions_GroupTitles) {
    open_part8();
    EXPECT_EQ(g().text(0, 1), "AUTO LOANS");
    EXPECT_EQ(g().text(0, 8), "1st & 2nd MORTGAGE LOANS ");
    EXPECT_EQ(g().text(0, 15), "OTHER LOANS");
    EXPECT_EQ(g().text(0, 22), "OTHER LOANS");
    EXPECT_EQ(g().text(0, prepay_row_of(21)), "MODE(P-21) High Prepay");
    restart_bank();
    open_part8();
    EXPECT_EQ(g().text(0, 8), "1st MORT, PASSTHROUGHS, \nARMs, ASSET-BACKED");
    EXPECT_EQ(g().text(0, 15), "2nd MORTGAGE LOANS, INSTALLMENT");
    EXPECT_EQ(g().text(0, 22), "\nCOMMERCIAL LOANS\n ");
}

TEST_F(PrepaymentModes, Closing_AsksAndYesSaves) {
    ModeScreen& s = open_part8();
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    g().user_enter(2, prepay_row_of(1), "5");
    // Queued before the click, because the question is raised and answered within it.
    user.answer(Answer::Yes);
    s.close_button().user_click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, part8_closing_question);
    EXPECT_FALSE(s.is_open());
    EXPECT_EQ(line_values(1)[1], "5");
    EXPECT_TRUE(item("enter_date_of_run").enabled());
}

}  // namespace
}  // namespace tessaly::alm

namespace tessaly::alm {
namespace {

// The file's values are parted by any run of blanks, commas or line ends;
// the line layout itself is not relied on.
TEST(ModeFile, RunsOfCommasAndBlanksPartTheValuesAndAShortFileIsRefused) {
    std::string text;
    // A line end follows every third value and a doubled comma the others, so neither a
    // twelve-value line nor an empty value between commas may be assumed.
    for (int i = 0; i < mode_count * mode_months; ++i) text += std::to_string(i % 50) + (i % 3 ? ",, " : " ,\r\n");
    rt::TextReader in = rt::TextReader::from_bytes(text, "prepay.dat");
    const ModeValues values = read_mode_file(in);
    EXPECT_EQ(values[1][0], 0.0f);
    EXPECT_EQ(values[1][1], 1.0f);
    // Modes count from 1, months from 0. The last of 24 x 12 values is number 287, and 287 % 50 =
    // 37.
    EXPECT_EQ(values[24][11], static_cast<Single>((mode_count * mode_months - 1) % 50));

    rt::TextReader short_in = rt::TextReader::from_bytes(text.substr(0, text.size() / 2), "prepay.dat");
    // Caught by hand rather than with EXPECT_THROW, so that the error number and the file name in
    // the message can both be checked.
    try {
        read_mode_file(short_in);
        ADD_FAILURE() << "a file of half its values was read";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::input_past_end);
        EXPECT_NE(std::string(e.what()).find("prepay.dat"), std::string::npos) << e.what();
    }
}


// A value stored with more digits than the seven of the print form comes
// back from a save as the same value, and a second save writes the same text.
TEST(ModeFile, ValueOfMoreThanSevenDigitsIsWrittenBackAsTheSameValue) {
    // An empty text means that only the round trip is checked. -16777217 is one past 2 to the
    // 24th, so single precision holds -16777216, eight digits long.
    const std::vector<std::pair<Single, std::string>> cases = {
        {7.5f, "7.5"}, {12.25f, "12.25"}, {0.05f, "0.05"},
        {311111111111113.0f, ""}, {1.2345678f, ""}, {-16777217.0f, ""}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(rt::cstr(static_cast<double>(value)));
        const std::string text = mode_value_text(value);
        if (!expected.empty()) {
            EXPECT_EQ(text, expected);
        }
        // Narrowed back to single precision first, since that is the type whose value has to
        // survive the save.
        EXPECT_EQ(static_cast<Single>(rt::val(text)), value) << text;
        EXPECT_EQ(mode_value_text(static_cast<Single>(rt::val(text))), text);
    }
}

}  // namespace
}  // namespace tessaly::alm
