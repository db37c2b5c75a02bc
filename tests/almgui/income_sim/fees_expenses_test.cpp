// The two Part 5B screens as the Part 5B menu item opens them: the file forms
// of feeexp.dat, feeexp2.dat and their converted copies, a figure's unit
// switched by a typed digit, the dollar limits, the keys, the layout switch
// both ways with its threshold and closing question, the save-all of both
// layouts, Exit, Print Data and the edition texts.
#include "almgui/income_sim/fees_expenses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/output/input_report.h"
#include "almgui/output/report_printing.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/shell/startup.h"
#include "platform/library/library.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// A feeexp.dat line as the program writes it: the flag, then the value in
// the next print zone.
std::string annual_line(const std::string& flag, const std::string& value) {
    // With a one-character flag the thirteen blanks put the value in column 15, as in "1
    // 250". A longer flag such as "-1" moves it one column to the right.
    return flag + std::string(13, ' ') + value + "\r\n";
}

std::string annual_file(const std::vector<std::pair<const char*, const char*>>& rows) {
    std::string out;
    for (const auto& [flag, value] : rows) out += annual_line(flag, value);
    return out;
}

// feeexp2.dat as a reader takes it: six pairs of flag and value per row.
std::string by_year_file(const std::string& row_text) {
    // The four rows are identical, so a test can work on whichever row it likes and still know
    // what was loaded there.
    std::string out;
    for (int r = 0; r < 4; ++r) out += row_text + "\r\n";
    return out;
}
// Six pairs of flag 0 and value 0. With no figure in the by-year file, ticking Yes brings the
// annualized figures over instead of showing the stored ones.
const std::string zero_row = "0 0 0 0 0 0 0 0 0 0 0 0";

// Cuts the bytes at each CR LF and leaves the pair out of the pieces. Text after the last CR LF is
// dropped, so an unterminated final line would not show up in the result, while an empty line is
// kept as an empty string.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(bytes.substr(from, at - from));
    return out;
}

// What a reader takes from a data file: every value, as numbers.
std::vector<double> values_of(const std::string& bytes) {
    // Goes through the program's own text reader, so a comparison of values does not depend on
    // print columns. Callers that pass one piece from lines_of put back the CR LF that it removed.
    auto in = rt::TextReader::from_bytes(bytes);
    std::vector<double> out;
    while (!in.eof()) out.push_back(in.input_double());
    return out;
}

// Starts each test from a scenario whose annualized layout is in force: rows 1, 2 and 4 in dollars
// (250, 120, 180), row 3 a percentage (1.25), and a by-year file without figures. Many
// expectations below rest on these numbers, so a change here has to be followed through the tests
// and the golden files.
class Part5B : public test_rig::StatementRig {
protected:
    void SetUp() override {
        StatementRig::SetUp();
        dir.write("ALM01/feeexptp.dat", "1\r\n");
        dir.write("ALM01/feeexp.dat", annual_file({{"1", "250"}, {"1", "120"}, {"0", "1.25"}, {"1", "180"}}));
        dir.write("ALM01/feeexp2.dat", by_year_file(zero_row));
    }
    void TearDown() override {
        // The screens are reached through fees_expenses_screen and not held by the fixture, so
        // they are destroyed here, before the base rig they were opened in is taken down.
        destroy_fees_expenses();
        StatementRig::TearDown();
    }
    std::string scenario(const std::string& name) const { return dir.read("ALM01/" + name); }

    // Enter Data > 5B, the layout feeexptp.dat names.
    FeesExpensesScreen& open_5b(const FeeLayout& expected) {
        // The checks are EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a
        // value and cannot stand in a function that returns a reference.
        EXPECT_TRUE(item("enter_part5b").user_click());
        FeesExpensesScreen* s = fees_expenses_screen(expected);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    // Relies on feeexptp.dat holding 1, as SetUp leaves it. A test that has since written 2 there
    // would get the other layout from the menu item.
    FeesExpensesScreen& annual() { return open_5b(annualized_fee_layout()); }
    FeesExpensesScreen& by_year() {
        // The layout digit has to be in the file before the menu item is clicked, because the
        // click decides by it which screen opens.
        dir.write("ALM01/feeexptp.dat", "2\r\n");
        return open_5b(by_year_fee_layout());
    }
    // Types into a cell as the user does: a click, the characters, Enter.
    static void type_into(grid::Sheet& g, int col, int row, const std::string& text) {
        // The click makes the cell current, the characters go into it and Return commits them.
        // Return also moves the current cell on, so a following step must click its own cell
        // again.
        g.user_click(col, row);
        g.user_type(text);
        g.user_press_key(keys::Return);
    }
    // An empty text has no characters to type, so it is entered in one step instead of through
    // type_into.
    static void empty_cell(grid::Sheet& g, int col, int row) { g.user_enter(col, row, ""); }
    // The posted close of the screen the switch leaves.
    static void let_events_run() { forms::app().do_events(); }
};

// Tests for "not grey" and not for white, because the cells of the current by-year row are yellow.
bool is_input(const grid::Sheet& g, int c, int r) {
    return g.cell_type(c, r) == grid::CellType::Float && g.back_color(c, r) != grid::kLightGrey;
}
// All three signs are required: not editable, empty and light grey. This is more than the opposite
// of is_input; a static cell that still showed its old figure would fail both.
bool is_grey(const grid::Sheet& g, int c, int r) {
    return g.cell_type(c, r) == grid::CellType::StaticText && g.text(c, r).empty() &&
           g.back_color(c, r) == grid::kLightGrey;
}

// ---- File forms -----------------------------------------------------------------------

TEST_F(Part5B, AnnualizedSave_FlagsValuesAndLayoutDigit) {
    FeesExpensesScreen& s = annual();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.text(0, 1), "1  Total Fee Income");
    EXPECT_EQ(g.text(0, 4), "4  Provision for Loan Losses (Anticipated Next 12 Months)");
    EXPECT_EQ(g.text(1, 1), "250");
    EXPECT_TRUE(is_grey(g, 2, 1));
    EXPECT_EQ(g.text(2, 3), "1.250");
    EXPECT_TRUE(is_grey(g, 1, 3));
    dir.write("ALM01/feeexptp.dat", "2\r\n");  // the save puts its own layout in force

    // Row 2 was loaded as 120 dollars. Typing 5 in its % cell must turn the saved line into flag 0
    // with value 5, and the 120 must be gone.
    type_into(g, 2, 2, "5");     // the grey % cell of a dollar row
    empty_cell(g, 1, 4);         // an emptied figure is 0
    // Uses all three decimals of the annualized % cell, so a save that cut the figure to two would
    // differ from the golden file.
    type_into(g, 2, 3, "0.125");
    EXPECT_EQ(g.text(1, 4), "0");
    ASSERT_TRUE(s.save_button().enabled());
    ASSERT_TRUE(s.save_button().user_click());

    const std::string bytes = scenario("feeexp.dat");
    // Checks the print columns by themselves first, so a spacing error shows up apart from a
    // difference in the golden file.
    EXPECT_EQ(lines_of(bytes)[0], "1             250");
    test::expect_golden("income_sim/feeexp_saved.dat", bytes);
    EXPECT_EQ(scenario("feeexptp.dat"), "1\r\n");
    EXPECT_FALSE(part_changed[Screen::Fees_and_expenses]);
    EXPECT_FALSE(s.save_button().enabled());
}

// In the by-year grid position p has its dollar cell in column p and its % cell in column p + 7,
// with the separator in column 7. Position 1 is year 1 without shock, position 2 is year 1, and
// position 6 is year 5, so year 5 as a percentage is column 13.
TEST_F(Part5B, ByYearSave_FlagsAndValuesInTheirColumns_AMixedRowKeepsEachUnit) {
    dir.write("ALM01/feeexp2.dat", by_year_file("1 100 1 101 1 102 1 103 1 104 1 105"));
    FeesExpensesScreen& s = by_year();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.text(0, 4), "4  Provision for Loan Losses");
    EXPECT_EQ(g.text(1, 0), "Year 1\nNo Shock");
    EXPECT_EQ(g.text(2, 0), "Year 1");
    EXPECT_EQ(g.text(13, 0), "Year 5");
    // Row 2: position 1 in dollars, positions 2 to 6 as percentages.
    for (int p = 2; p <= 6; ++p) type_into(g, p + 7, 2, "1.5");
    for (int p = 2; p <= 6; ++p) EXPECT_TRUE(is_grey(g, p, 2)) << p;
    // Column 3 is the dollar cell of position 3, which is year 2. In the saved row its value has
    // index 2 * (3 - 1) + 1 = 5, the index read back further down.
    empty_cell(g, 3, 3);
    ASSERT_TRUE(s.save_button().user_click());

    const std::string bytes = scenario("feeexp2.dat");
    test::expect_golden("income_sim/feeexp2_saved.dat", bytes);
    EXPECT_EQ(scenario("feeexptp.dat"), "2\r\n");
    const std::vector<std::string> lines = lines_of(bytes);
    ASSERT_EQ(lines.size(), 4u);
    // Columns counted from 1, hence the subtractions below. They are listed and not computed
    // because the first pair is spaced differently: its value stands 14 columns after the flag,
    // the later ones 13 columns after theirs.
    const int flag_cols[] = {1, 30, 58, 86, 114, 142};
    const int value_cols[] = {15, 43, 71, 99, 127, 155};
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p + 1);
        const std::string& l = lines[0];
        // Keeps the substr and index calls below within the line. For the last position the three
        // digits end in column 157, so the line must be longer than that.
        ASSERT_GT(l.size(), static_cast<size_t>(value_cols[p] + 2));
        EXPECT_EQ(l.substr(static_cast<size_t>(flag_cols[p] - 1), 2), "1 ");
        EXPECT_EQ(l.substr(static_cast<size_t>(value_cols[p] - 1), 3), std::to_string(100 + p));
        // The place directly before a value must be blank, so that the digits found really begin
        // the number.
        EXPECT_EQ(l[static_cast<size_t>(value_cols[p] - 2)], ' ');
        // Row 2 was switched from position 2 on, so its first flag stays 1 and the other five are
        // 0. This shows that the flag belongs to each figure and not to the row.
        EXPECT_EQ(lines[1].substr(static_cast<size_t>(flag_cols[p] - 1), 1), p == 0 ? "1" : "0");
    }
    // The emptied year-2 dollar cell of row 3 is written as 0.
    EXPECT_EQ(values_of(lines[2] + "\r\n")[5], 0);
    // The line must end in two blanks after its last value, which a comparison by values would not
    // notice.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "  ");
}

TEST_F(Part5B, LoadedFlags_AnyFlagButZeroIsDollars) {
    struct Case {
        const char* flag;
        bool dollars;
    };
    for (const Case c : {Case{"1", true}, Case{"2", true}, Case{"-1", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.flag);
        // Without this the screen of the previous case would still exist; each flag has to be read
        // from the file by a newly opened screen.
        destroy_fees_expenses();
        dir.write("ALM01/feeexp.dat", annual_file({{c.flag, "7"}, {"1", "1"}, {"1", "1"}, {"1", "1"}}));
        grid::Sheet& g = annual().grid();
        EXPECT_EQ(is_input(g, 1, 1), c.dollars);
        EXPECT_EQ(is_grey(g, 2, 1), c.dollars);
        // The same 7 shows as "7" in the dollar cell and as "7.000" in the % cell, so the text
        // also proves which format was applied.
        EXPECT_EQ(g.text(c.dollars ? 1 : 2, 1), c.dollars ? "7" : "7.000");
    }
}

TEST_F(Part5B, AShortFile_TheScreenDoesNotOpenAndSaysWhy) {
    // Two rows where the screen needs four, so the reader runs out of data while loading.
    dir.write("ALM01/feeexp.dat", annual_file({{"1", "250"}, {"1", "120"}}));
    // Queued before the click because the message comes up while the click is being handled.
    user.answer_when("Part 5B cannot be opened", Answer::OK);
    ASSERT_TRUE(item("enter_part5b").user_click());
    FeesExpensesScreen* s = fees_expenses_screen(annualized_fee_layout());
    // Either no screen at all or one that is not open satisfies the test; only an open one fails
    // it.
    EXPECT_FALSE(s && s->is_open());
    EXPECT_FALSE(part_open[Screen::Fees_and_expenses]);
}

// ---- A figure's unit --------------------------------------------------------------------

TEST_F(Part5B, ADigitTypedOnTheGreyCellMakesItTheInputCell) {
    struct Case {
        const char* name;
        bool by_year;
        int col, partner;
        const char* shown;
    };
    // Column 11 is the % cell of position 4 (11 - 7), which is year 3, and column 4 is its dollar
    // partner. Both layouts start with row 2 in dollars, so the clicked % cell is grey.
    for (const Case c : {Case{"annualized %", false, 2, 1, "5.000"}, Case{"by-year % of year 3", true, 11, 4, "5.00"}}) {
        SCOPED_TRACE(c.name);
        destroy_fees_expenses();
        dir.write("ALM01/feeexp2.dat", by_year_file("1 10 1 10 1 10 1 10 1 10 1 10"));
        FeesExpensesScreen& s = c.by_year ? by_year() : annual();
        grid::Sheet& g = s.grid();
        ASSERT_TRUE(is_grey(g, c.col, 2));
        g.user_click(c.col, 2);
        g.user_type("5");
        // Checked before Return is pressed: the first digit already changes the unit, so the
        // change must be known while the figure itself is still being typed.
        EXPECT_TRUE(part_changed[s.screen_id()]) << "the switch alone is a change";
        EXPECT_TRUE(s.save_button().enabled());
        g.user_press_key(keys::Return);
        EXPECT_TRUE(is_input(g, c.col, 2));
        EXPECT_EQ(g.text(c.col, 2), c.shown);
        EXPECT_TRUE(is_grey(g, c.partner, 2));
        // A letter does not switch a grey cell.
        g.user_click(c.partner, 2);
        g.user_type("x");
        EXPECT_TRUE(is_grey(g, c.partner, 2));
        ASSERT_TRUE(s.save_button().user_click());
        const std::vector<double> v =
            values_of(lines_of(scenario(c.by_year ? "feeexp2.dat" : "feeexp.dat"))[1] + "\r\n");
        // Index of the flag within the saved row 2. For year 3 it is 2 * (4 - 1) = 6, with the
        // value at 7; an annualized line has just one pair, at 0 and 1.
        const size_t pair = c.by_year ? static_cast<size_t>(2 * (c.partner - 1)) : 0;
        EXPECT_EQ(v[pair], 0) << "flag";
        EXPECT_EQ(v[pair + 1], 5);
    }
}

// The dollar limit depends on how the cell came to be an input cell. One loaded in dollars accepts
// 999999, while one turned into dollars by typing ends at 100000, so 100001 is the first whole
// amount it refuses.
TEST_F(Part5B, DollarLimits_LoadedTakes999999_SwitchedRefuses100001) {
    FeesExpensesScreen& s = annual();
    grid::Sheet& g = s.grid();
    type_into(g, 1, 1, "999999");
    EXPECT_EQ(g.text(1, 1), "999999");
    type_into(g, 1, 3, "100001");  // row 3 holds a %: its dollar cell turns by the typing
    EXPECT_NE(g.text(1, 3), "100001");
    // A refused figure may leave the cell in edit mode. The edit is cancelled so that the next
    // attempt starts afresh and does not add its digits to the old text.
    if (g.edit_mode()) g.user_cancel_edit();
    type_into(g, 1, 3, "100000");
    EXPECT_EQ(g.text(1, 3), "100000");
}

// ---- Keys ----------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    bool by_year;
    int col, row;
    int key;
    bool editing;
    int to_col, to_row;
};

class Part5BKeys : public Part5B, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Part5BKeys, MovesTheCurrentCell) {
    const KeyCase& k = GetParam();
    // The last pair has flag 0, so position 6 is a percentage: column 6 is grey and column 13
    // takes input. The annualized cases read feeexp.dat and are not affected by this.
    dir.write("ALM01/feeexp2.dat", by_year_file("1 10 1 10 1 10 1 10 1 10 0 10"));
    FeesExpensesScreen& s = k.by_year ? by_year() : annual();
    grid::Sheet& g = s.grid();
    g.user_click(k.col, k.row);
    // Puts the cell into edit mode, so the key that follows has to commit the 7 and move on in one
    // stroke. In columns 6 and 8 of the by-year layout the digit also switches a grey cell to
    // input first.
    if (k.editing) g.user_type("7");
    g.user_press_key(k.key);
    EXPECT_FALSE(g.edit_mode());
    EXPECT_EQ(g.active_col(), k.to_col);
    EXPECT_EQ(g.active_row(), k.to_row);
    // The current row shows by its title cell.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(g.back_color(0, r), r == k.to_row ? grid::kYellow : grid::kWhite) << r;
    if (k.editing) {
        // Looks at the cell the move started from, not the one reached: the typed 7 must have been
        // kept there.
        EXPECT_EQ(g.number(k.col, k.row), 7);
    }
}

// Movement stops at the edges and does not wrap. Crossing the separator goes from 6 to 8 and back,
// also onto grey cells. End in the by-year layout goes to column 11 of row 4, although Right can
// reach column 13.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Part5BKeys,
    ::testing::Values(KeyCase{"AnnualDownStopsOnRow4", false, 1, 4, keys::Down, false, 1, 4},
                      KeyCase{"AnnualRightStopsOnColumn2", false, 2, 2, keys::Right, false, 2, 2},
                      KeyCase{"AnnualEnterGoesRight", false, 1, 2, keys::Return, false, 2, 2},
                      KeyCase{"AnnualEndIsRow4Column2", false, 1, 1, keys::End, false, 2, 4},
                      KeyCase{"AnnualHome", false, 2, 3, keys::Home, false, 1, 1},
                      KeyCase{"AnnualDownWhileEditing", false, 1, 1, keys::Down, true, 1, 2},
                      KeyCase{"ByYearRightSkipsTheSeparator", true, 6, 1, keys::Right, false, 8, 1},
                      KeyCase{"ByYearEnterSkipsTheSeparator", true, 6, 2, keys::Return, false, 8, 2},
                      KeyCase{"ByYearLeftSkipsTheSeparator", true, 8, 3, keys::Left, false, 6, 3},
                      KeyCase{"ByYearEnterWhileEditingInColumn6", true, 6, 1, keys::Return, true, 8, 1},
                      KeyCase{"ByYearLeftWhileEditingInColumn8", true, 8, 1, keys::Left, true, 6, 1},
                      KeyCase{"ByYearEndIsRow4Column11", true, 2, 1, keys::End, false, 11, 4},
                      KeyCase{"ByYearUpStopsOnRow1", true, 3, 1, keys::Up, false, 3, 1},
                      KeyCase{"ByYearRightStopsOnColumn13", true, 13, 2, keys::Right, false, 13, 2}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(Part5B, ByYear_AClickOnTheSeparatorSelectsColumn6AndTheRowIsYellow) {
    dir.write("ALM01/feeexp2.dat", by_year_file("1 10 1 10 1 10 1 10 1 10 0 10"));
    grid::Sheet& g = by_year().grid();
    EXPECT_EQ(g.back_color(1, 1), grid::kYellow) << "row 1 is current on opening";
    // Column 7 is the separator and can never be the current cell, so the click lands on its left
    // neighbour in the clicked row. That cell is grey here, which does not matter for being
    // current.
    g.user_click(7, 3);
    EXPECT_EQ(g.active_col(), 6);
    EXPECT_EQ(g.active_row(), 3);
    EXPECT_EQ(g.back_color(0, 3), grid::kYellow);
    EXPECT_EQ(g.back_color(1, 3), grid::kYellow);
    EXPECT_EQ(g.back_color(1, 1), grid::kWhite);
    EXPECT_EQ(g.back_color(7, 3), grid::kBlack);
    EXPECT_EQ(g.back_color(9, 3), grid::kLightGrey) << "grey stays grey";
}

// ---- The layout switch --------------------------------------------------------------------

TEST_F(Part5B, YesWhileTheByYearFileIsEmpty_ShowsTheFiguresInYear1AndClosesTheAnnualScreen) {
    FeesExpensesScreen& a = annual();
    EXPECT_TRUE(a.no_box().value());
    // The by-year screen is open as soon as the click returns, while the annualized one stays open
    // until the events run. Between the two steps both exist.
    ASSERT_TRUE(a.yes_box().user_click());
    FeesExpensesScreen* b = fees_expenses_screen(by_year_fee_layout());
    ASSERT_TRUE(b && b->is_open());
    grid::Sheet& g = b->grid();
    EXPECT_EQ(g.text(1, 1), "250");
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(g.text(c, 1), "0") << c;
    for (int c = 8; c <= 13; ++c) EXPECT_TRUE(is_grey(g, c, 1)) << c;
    EXPECT_EQ(g.text(8, 3), "1.25") << "a % row carries its unit";
    for (int c = 1; c <= 6; ++c) EXPECT_TRUE(is_grey(g, c, 3)) << c;
    EXPECT_TRUE(b->save_button().enabled());
    // Figures taken over are unsaved data of the by-year screen, so it counts as changed though
    // nothing was typed into it.
    EXPECT_TRUE(part_changed[Screen::Fees_and_expenses_2]);
    EXPECT_TRUE(b->yes_box().value());
    EXPECT_FALSE(b->no_box().value());
    // Nothing is written by the switch itself.
    EXPECT_EQ(scenario("feeexptp.dat"), "1\r\n");
    EXPECT_EQ(scenario("feeexp2.dat"), by_year_file(zero_row));

    let_events_run();  // unchanged: it closes without a question
    EXPECT_FALSE(a.is_open());
    EXPECT_TRUE(b->is_open());
}

// An annualized three-decimal percentage taken over into a two-decimal cell
// of the by-year layout rounds as that cell rounds, half away from zero: the
// screen shows 0.13 and its Save writes 0.13.
TEST_F(Part5B, ASwitchedThreeDecimalPercentageRoundsHalfAwayFromZero) {
    dir.write("ALM01/feeexp.dat", annual_file({{"1", "250"}, {"1", "120"}, {"0", ".125"}, {"1", "180"}}));
    FeesExpensesScreen& a = annual();
    EXPECT_EQ(a.grid().text(2, 3), "0.125");
    ASSERT_TRUE(a.yes_box().user_click());
    FeesExpensesScreen* b = fees_expenses_screen(by_year_fee_layout());
    ASSERT_TRUE(b && b->is_open());
    // 0.125 has an exact binary form, so this is a true tie: away from zero gives 0.13, where
    // rounding half to even would give 0.12.
    EXPECT_EQ(b->grid().text(8, 3), "0.13");
    ASSERT_TRUE(b->save_button().user_click());
    const std::vector<double> saved = values_of(scenario("feeexp2.dat"));
    // Four rows of six pairs make 48 numbers. Row 3 begins at 2 * 12 = 24, with the flag of
    // position 1 there and its value at 25.
    ASSERT_EQ(saved.size(), 48u);
    EXPECT_EQ(saved[24], 0);
    EXPECT_DOUBLE_EQ(saved[25], 0.13);
    let_events_run();
}

TEST_F(Part5B, ConvertedCopies_ReadBackAsTheOtherLayout) {
    FeesExpensesScreen& a = annual();
    ASSERT_TRUE(a.yes_box().user_click());
    const std::string to_by_year = scenario("feeexp2.tmp");
    test::expect_golden("income_sim/feeexp2_converted.tmp", to_by_year);
    // The annual figure goes into position 1 only. The other five values are 0 but carry the row's
    // flag, so the whole row keeps its unit.
    const std::vector<double> dollar_row = {1, 250, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    const std::vector<double> pct_row = {0, 1.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(values_of(lines_of(to_by_year)[0] + "\r\n"), dollar_row);
    EXPECT_EQ(values_of(lines_of(to_by_year)[2] + "\r\n"), pct_row);
    let_events_run();

    // Back: feeexp.dat holds figures, so it is shown as stored; once empty,
    // the by-year screen's year-1 figures come over.
    dir.write("ALM01/feeexp.dat", annual_file({{"1", "0"}, {"0", "0.4"}, {"1", "0"}, {"1", "0"}}));
    FeesExpensesScreen* b = fees_expenses_screen(by_year_fee_layout());
    ASSERT_TRUE(b);
    type_into(b->grid(), 1, 1, "300");
    type_into(b->grid(), 9, 2, "2.5");  // year 1 of row 2 as a %, dropped by the copy
    // The by-year screen has unsaved changes, so its close will ask; No lets it go without saving.
    user.answer_when("PART 5B", Answer::No);
    ASSERT_TRUE(b->no_box().user_click());
    const std::string to_annual = scenario("feeexp.tmp");
    test::expect_golden("income_sim/feeexp_converted.tmp", to_annual);
    // Each row is taken from position 1 alone: 300 as just typed, then 120, 1.25 and 180 as they
    // came over. The 2.5 sat in position 2 and therefore does not appear.
    EXPECT_EQ(values_of(to_annual), (std::vector<double>{1, 300, 1, 120, 0, 1.25, 1, 180}));
    FeesExpensesScreen* again = fees_expenses_screen(annualized_fee_layout());
    ASSERT_TRUE(again && again->is_open());
    EXPECT_EQ(again->grid().text(1, 1), "300");
    EXPECT_TRUE(again->save_button().enabled());
    let_events_run();
    EXPECT_FALSE(b->is_open());
}

struct ThresholdCase {
    const char* name;
    const char* stored_value;
    bool converted;
};

class Part5BThreshold : public Part5B, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(Part5BThreshold, AStoredFigureFromHalfUpShowsTheStoredFile) {
    const ThresholdCase& c = GetParam();
    // The tested value sits in position 2; positions 3 and 4 hold 0.4 as a percentage and as
    // dollars. With 0.4 tested, the figures of one row add up to 1.2 and the file still counts as
    // empty, so each figure is compared with the half by itself, not their sum.
    dir.write("ALM01/feeexp2.dat",
              by_year_file(std::string("1 0 1 ") + c.stored_value + " 0 0.4 1 0.4 1 0 1 0"));
    FeesExpensesScreen& a = annual();
    ASSERT_TRUE(a.yes_box().user_click());
    grid::Sheet& g = fees_expenses_screen(by_year_fee_layout())->grid();
    // Position 1 is 0 in the stored file and 250 in the converted copy, so this cell tells which
    // of the two was shown.
    EXPECT_EQ(g.text(1, 1), c.converted ? "250" : "0");
    EXPECT_EQ(part5b2_load_tmp, c.converted);
}

INSTANTIATE_TEST_SUITE_P(Values, Part5BThreshold,
                         ::testing::Values(ThresholdCase{"Half", "0.5", false}, ThresholdCase{"OneAndAHalf", "1.5", false},
                                           ThresholdCase{"BelowHalf", "0.4", true},
                                           ThresholdCase{"Zero", "0", true}),
                         [](const ::testing::TestParamInfo<ThresholdCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Part5B, TheScreenLeftAsksFirst_YesSavesItsLayout) {
    FeesExpensesScreen& a = annual();
    // The edit makes the annualized screen changed, without which it would close with no question.
    type_into(a.grid(), 1, 2, "444");
    ASSERT_TRUE(a.yes_box().user_click());
    user.answer_when("PART 5B - FEE & OTHER INCOME, OPERATING EXPENSES & LOAN LOSS PROVISION", Answer::Yes);
    let_events_run();
    EXPECT_FALSE(a.is_open());
    EXPECT_EQ(lines_of(scenario("feeexp.dat"))[1], "1             444");
    // The save made while closing puts layout 1 in force, although the by-year screen is the one
    // that stays open.
    EXPECT_EQ(scenario("feeexptp.dat"), "1\r\n");
    // The by-year screen keeps its own changes, still to be saved.
    EXPECT_TRUE(part_changed[Screen::Fees_and_expenses_2]);
}

TEST_F(Part5B, CancelAtTheScreenLeft_BothStayOpen_TheSaveAllEndsOnLayout2) {
    FeesExpensesScreen& a = annual();
    type_into(a.grid(), 1, 2, "444");
    ASSERT_TRUE(a.yes_box().user_click());
    user.answer_when("PART 5B", Answer::Cancel);
    let_events_run();
    FeesExpensesScreen* b = fees_expenses_screen(by_year_fee_layout());
    ASSERT_TRUE(b);
    EXPECT_TRUE(a.is_open());
    EXPECT_TRUE(b->is_open());
    EXPECT_TRUE(part_changed[Screen::Fees_and_expenses]);

    // Starts at a value other than 0, so that the check below proves the call set it.
    Integer status = 7;
    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines_of(scenario("feeexp.dat"))[1], "1             444");
    EXPECT_EQ(values_of(scenario("feeexp2.dat"))[1], 250);
    // The by-year writer runs second: its layout is the one in force.
    EXPECT_EQ(scenario("feeexptp.dat"), "2\r\n");
    EXPECT_FALSE(part_changed[Screen::Fees_and_expenses]);
    EXPECT_FALSE(part_changed[Screen::Fees_and_expenses_2]);
}

TEST_F(Part5B, AScreenACancelLeftOpen_ShowsItsOwnAnswerWhenSwitchedBackTo) {
    FeesExpensesScreen& a = annual();
    type_into(a.grid(), 1, 2, "444");
    ASSERT_TRUE(a.yes_box().user_click());
    user.answer_when("PART 5B", Answer::Cancel);
    let_events_run();
    ASSERT_TRUE(a.is_open());
    FeesExpensesScreen* b = fees_expenses_screen(by_year_fee_layout());
    ASSERT_TRUE(b && b->is_open());
    // This answer is for the by-year screen, which is being left this time and counts as changed
    // because of the figures it took over.
    user.answer_when("PART 5B", Answer::No);
    ASSERT_TRUE(b->no_box().user_click());
    // The first switch had ticked Yes on this screen. Coming back, it must show No again, the
    // answer that fits its own layout.
    EXPECT_FALSE(a.yes_box().value());
    EXPECT_TRUE(a.no_box().value());
    EXPECT_EQ(a.grid().text(1, 2), "444") << "its own edits, not the by-year figures";
    let_events_run();
    EXPECT_FALSE(b->is_open());
    EXPECT_TRUE(a.is_open());
}

// ---- The Part 5B item and Exit ---------------------------------------------------------------

TEST_F(Part5B, ByYearOpenAndChanged_TheItemBringsItForward_ExitAsksItsQuestion) {
    FeesExpensesScreen& b = by_year();
    type_into(b.grid(), 1, 1, "5");
    ASSERT_TRUE(part_changed[Screen::Fees_and_expenses_2]);
    ASSERT_TRUE(item("enter_part5b").user_click());
    // The item must only bring the open screen forward. Loading the file again would drop the
    // typed 5 together with its changed mark.
    EXPECT_TRUE(part_changed[Screen::Fees_and_expenses_2]);
    EXPECT_TRUE(b.save_button().enabled());
    EXPECT_EQ(main->active_child(), &b.form());
    EXPECT_FALSE(part_open[Screen::Fees_and_expenses]);

    user.answer_when("PART 5B - FEE & OTHER INCOME, OPERATING EXPENSES & LOAN LOSS PROVISION", Answer::Cancel);
    exit_program();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(b.is_open());
    // Exactly one question: the annualized screen is not open and must not ask as well.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, part5b_closing_question);
}

// ---- Print Data and a failed save -------------------------------------------------------------

class Part5BPrint : public Part5B {
protected:
    void SetUp() override {
        Part5B::SetUp();
        print::RecordingPrinter::Options o;
        o.skip_blank_text = true;
        printer = std::make_shared<print::RecordingPrinter>("Desk Inkjet", o);
        print::printers().reset({printer});
        set_printer_chooser(&chooser);
        library::set_loader(&formatter);
        dir.write("pageno.ctl", " 0 \r\n");
        dir.write("shading.ctl", " 0 \r\n");
        dir.write("rptprntr.ctl", " 0 \r\n");
    }
    // The chooser and the loader are members of this fixture, registered by address in places that
    // outlive it. They are unregistered before the fixture goes, and the base teardown comes last.
    void TearDown() override {
        library::set_loader(nullptr);
        set_printer_chooser(nullptr);
        print::printers().clear();
        Part5B::TearDown();
    }
    std::shared_ptr<print::RecordingPrinter> printer;
    ScriptedPrinterChooser chooser{std::string("Desk Inkjet")};
    library::FakeLoader formatter;
};

TEST_F(Part5BPrint, EitherLayoutPrintsItsCopyAndLeavesTheLayoutFileAlone) {
    struct Case {
        bool by_year;
        const char* entry;
        const char* copy;
        const char* layout_before;
    };
    // layout_before is the opposite of the layout printed, so a print that wrote its own digit
    // would be noticed. The annualized case has to come first: it opens by the 1 from SetUp and
    // leaves 2 behind.
    for (const Case c : {Case{false, "fees_and_expenses_input_rpt", "feeexp.tmp", "2\r\n"},
                         Case{true, "fees_and_expenses_2_rpt", "feeexp2.tmp", "1\r\n"}}) {
        SCOPED_TRACE(c.entry);
        destroy_fees_expenses();
        if (c.by_year) dir.write("ALM01/feeexptp.dat", "2\r\n");
        FeesExpensesScreen& s = c.by_year ? by_year() : annual();
        dir.write("ALM01/feeexptp.dat", c.layout_before);
        type_into(s.grid(), 1, 1, "321");
        std::string copy;
        // Runs in place of the report formatter during the print click. It keeps the data copy as
        // it was at that moment and writes the temp.out that is then printed.
        formatter.add(formatter_library, c.entry, [&](std::string*) {
            // The print copy is read from the program directory, not from ALM01, where the
            // converted copies of the layout switch are found.
            copy = dir.read(c.copy);
            dir.write("temp.out", "\\W80 \r\n" + copy);
        });
        // The printer is shared by both cases, so the jobs are counted from here and not from
        // zero.
        const int jobs_before = printer->jobs_sent();
        ASSERT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
        EXPECT_TRUE(user.boxes().empty()) << user.texts()[0];
        // Index 1 is the value of the first pair in either layout. The typed 321 was never saved,
        // so the copy must come from the screen and not from the data file.
        EXPECT_EQ(values_of(copy)[1], 321);
        EXPECT_EQ(printer->jobs_sent(), jobs_before + 1);
        EXPECT_EQ(scenario("feeexptp.dat"), c.layout_before);
        EXPECT_TRUE(part_changed[s.screen_id()]);
    }
}

TEST_F(Part5B, AFailedWriteOfTheDataFile_LeavesBothFilesAndTheChanges) {
    FeesExpensesScreen& s = annual();
    // Differs from the digit this screen would save, so a layout file written in spite of the
    // failure would show.
    dir.write("ALM01/feeexptp.dat", "2\r\n");
    const std::string before = scenario("feeexp.dat");
    type_into(s.grid(), 1, 1, "999");
    // Failing the second write and not the first means some data has already gone out. The old
    // file must still be complete, so a partly written one may not replace it.
    rt::fail_nth_write_for_tests(2);  // within feeexp.dat, the first file of the unit
    user.answer_when("could not be saved", Answer::OK);
    ASSERT_TRUE(s.save_button().user_click());
    // Turns the failure off again, as the setting is not tied to this fixture and would reach
    // later writes.
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(scenario("feeexp.dat"), before);
    EXPECT_EQ(scenario("feeexptp.dat"), "2\r\n");
    EXPECT_TRUE(part_changed[Screen::Fees_and_expenses]);
    EXPECT_TRUE(s.save_button().enabled());
}

// ---- Editions ----------------------------------------------------------------------------------

TEST_F(Part5B, EditionTexts) {
    struct Case {
        bool bank;
        bool by_year;
        const char* instruction_start;
        const char* net_of;
    };
    // The two layouts differ in the note by one blank: the annualized text has two after "of", the
    // by-year text one. The instruction depends on the edition alone.
    const Case cases[] = {
        {false, false, "Enter either a total annual dollar amount rounded to the thousands", "** Net of  Provision for Loan Losses"},
        {false, true, "Enter either a total annual dollar amount rounded to the thousands", "** Net of Provision for Loan Losses"},
        {true, false, "* Enter either the combined annual dollar amount of income in (000s)", "** Net of  Provision for Loan Losses"},
        {true, true, "* Enter either the combined annual dollar amount of income in (000s)", "** Net of Provision for Loan Losses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bank ? "bank " : "credit union ") + (c.by_year ? "by year" : "annualized"));
        destroy_fees_expenses();
        // The edition is chosen at startup, so the program is restarted for each case. The old
        // screens are destroyed before that, and the layout digit is written afterwards, ahead of
        // opening.
        restart(c.bank);
        dir.write("ALM01/feeexptp.dat", c.by_year ? "2\r\n" : "1\r\n");
        FeesExpensesScreen& s = open_5b(c.by_year ? by_year_fee_layout() : annualized_fee_layout());
        // rfind with position 0 can only match at the very start, so this compares the beginning
        // of the caption and leaves the rest open.
        EXPECT_EQ(s.instruction().caption().rfind(c.instruction_start, 0), 0u) << s.instruction().caption();
        EXPECT_EQ(s.net_of_note().caption(), c.net_of);
        EXPECT_EQ(s.question().caption(),
                  "Do you wish to use different numbers for years 1-5 on the Income Simulation Reports?");
    }
}

}  // namespace
}  // namespace tessaly::alm
