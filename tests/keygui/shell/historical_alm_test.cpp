// Part 5, historical ALM results, on the key-ratio grid frame: percent cells
// that hold the file's figures / 100, histalm.dat written back byte for byte,
// the Yes/No answer of histprt.dat, the click that lands on a data cell,
// Move and Zero-Out over columns 2-17, the window placed from the display,
// the closing prompt, Print Data's copy; and the transfer of a scenario's
// +300 shock results into column 2.
#include "keygui/entry/historical_alm.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "keygui/core/close_forms.h"
#include "common/window_registry.h"
#include "keygui/core/screen_module.h"
#include "keygui/entry/hist_transfer.h"
#include "keygui/entry/peer_group.h"
#include "tests/keygui/shell/key_grid_rig.h"
#include "tests/keygui/shell/recording_report_loader.h"

namespace tessaly::key {
namespace {

using dialogs::Answer;

// Seven lines of sixteen figures in the layout of histalm.dat, line l
// quarter q holding the text f(l, q) (a figure as the runtime prints it).
template <class F>
std::string histalm_text(F f) {
    // The text goes through the runtime's own writer, so separators and line ends are the ones
    // that writer makes and tests can compare whole files byte for byte.
    test::TempDir scratch;
    rt::TextWriter out((scratch / "histalm.dat").string());
    for (int l = 1; l <= 7; ++l) {
        // f is called with the line counted from 1 and the quarter counted from 0. It supplies the
        // figure's own blanks, so " 5.2 " and "-247" stand in the file as given, followed by the
        // separator printed here.
        for (int q = 0; q < 16; ++q) out.print(f(l, q)).zone().print(" ");
        out.print(" ").end_line();
    }
    // Closed before the read, so that the text read back does not depend on what the writer still
    // holds.
    out.close();
    return scratch.read("histalm.dat");
}

class HistoricalAlm : public test_rig::KeyGridRig {
protected:
    // The holders keep their screens beyond a single test, so both are destroyed here, the
    // transfer dialog before the Part 5 screen it is tied to, and both before the rig is taken
    // down.
    void TearDown() override {
        HistTransferScreen::destroy();
        HistoricalAlmHolder::destroy();
        KeyGridRig::TearDown();
    }
    HistoricalAlmScreen& open() {
        HistoricalAlmHolder::open();
        return HistoricalAlmHolder::screen();
    }
    HistoricalAlmScreen& screen() { return HistoricalAlmHolder::screen(); }
    grid::Sheet& g() { return screen().grid(); }
    // Reads the flag shared by the key-ratio parts, not a copy kept by the screen, so it can also
    // be asked after the screen has closed.
    bool changed() const { return part_changed[KeyWindow::HistoricalALM]; }
};

TEST_F(HistoricalAlm, LoadsPercentFiguresAsFractionsUnderTheQuarterHeaders) {
    put_key_file("histalm.dat", histalm_text([](int l, int q) {
                     if (l == 1 && q == 0) return std::string(" 5.2 ");
                     if (l == 4 && q == 0) return std::string(" 12.34 ");
                     if (l == 7 && q == 0) return std::string("-247");
                     return std::string(" 1 ");
                 }));
    open();
    EXPECT_EQ(g().text(2, 1), "5.2%");
    // Compared in single precision, since 5.2 / 100 has no exact binary value and a double
    // comparison would hang on how the quotient was rounded.
    EXPECT_FLOAT_EQ(static_cast<Single>(g().number(2, 1)), 0.052f);
    EXPECT_EQ(g().text(2, 5), "12.34%");
    EXPECT_EQ(g().text(3, 2), "1.0%");
    // The basis-point row is the exception to the division by 100: -247 stays -247 and carries no
    // percent sign.
    EXPECT_EQ(g().text(2, 8), "-247");
    // histdate.dat of the shipped data: 12/31/24.
    EXPECT_EQ(g().text(2, 0), " Dec-24");
    EXPECT_EQ(g().text(3, 0), " Sep-24");
    // Each column to the right is one quarter older. Column 17 lies 15 quarters, or 45 months,
    // before December 2024, which is March 2021.
    EXPECT_EQ(g().text(17, 0), " Mar-21");
    EXPECT_EQ(g().text(1, 0), "Projected % Change in NII (+300 BPs)");
    EXPECT_EQ(g().text(1, 4), "NEV Analysis (+300 BPs)");
    EXPECT_EQ(g().text(1, 8), "BP Change from Current NEV");
    // Row 4 only divides the two groups of figures. Its cells are static text, which is how the
    // zero-out test below tells them from number cells.
    EXPECT_EQ(g().cell_type(2, 4), grid::CellType::StaticText);
    EXPECT_EQ(g().col_width(0), 0);
    EXPECT_EQ(g().col_width(1), 30);
    EXPECT_EQ(g().active_col(), 2);
    EXPECT_EQ(g().active_row(), 1);
    // The active row is highlighted across its width: the active cell is in column 2, yet column 5
    // of row 1 is yellow.
    EXPECT_EQ(g().back_color(5, 1), grid::kYellow);
    EXPECT_EQ(g().cell(2, 1).h_align, grid::HAlign::Center);
    // Filling the cells from the file must not count as an edit, or a screen that was merely
    // looked at would ask to be saved.
    EXPECT_FALSE(screen().button(KeyGridButton::Save).enabled());
    EXPECT_FALSE(changed());
    EXPECT_TRUE(screen().yes_switch().value());  // the shipped histprt.dat holds 1
    EXPECT_FALSE(screen().no_switch().value());
}

// Figures of up to six significant digits of either sign come back as they
// were read, and the answer is written as the switch stands.
TEST_F(HistoricalAlm, SaveWritesTheFileBackByteForByteAndTheAnswer) {
    // Each text has the shape the runtime prints: a blank in the sign place of a figure that is
    // not negative, no zero before a decimal point, and a blank behind. Save has to rebuild these
    // from the fractions in the cells, so 12.3456 must survive being divided by 100 and multiplied
    // again.
    const char* const figures[] = {"-3.1 ", " 5.2 ", " 7.9 ", "-.79 ", " 123456 ", "-99999.9 ", " 1234.56 ",
                                   " .001 ", "-12.3456 ", " 0 "};
    const std::string bytes = histalm_text([&](int l, int q) {
        if (l == 7) return std::to_string((q - 8) * 37);
        return std::string(figures[(l * 16 + q) % 10]);
    });
    put_key_file("histalm.dat", bytes);
    // A 2 is read as No. Save writes 0 for No, so finding 0 afterwards proves that the answer was
    // written again and not left as it stood.
    put_key_file("histprt.dat", "2\r\n");
    open();
    EXPECT_TRUE(screen().no_switch().value());
    EXPECT_FALSE(screen().yes_switch().value());
    // Going to Yes and back to No ends on the answer that was loaded, but the part still counts as
    // changed and can be saved.
    screen().yes_switch().user_click();
    EXPECT_TRUE(changed());
    screen().no_switch().user_click();
    screen().button(KeyGridButton::Save).user_click();
    EXPECT_BYTES_EQ(bytes, key_file("histalm.dat"));
    EXPECT_EQ(key_file("histprt.dat"), "0\r\n");
    EXPECT_FALSE(changed());
    EXPECT_FALSE(screen().button(KeyGridButton::Save).enabled());
}

// The user types percent units without a sign. Row 5 is used because it lies below the heading, so
// both the scaling and the shifted line number are tested on the way back to the file.
TEST_F(HistoricalAlm, ATypedPercentageIsHeldAsItsFractionAndSavedAsTyped) {
    open();
    g().user_enter(2, 5, "12.34");
    EXPECT_DOUBLE_EQ(g().number(2, 5), 0.1234);
    EXPECT_TRUE(changed());
    EXPECT_TRUE(screen().button(KeyGridButton::Save).enabled());
    screen().button(KeyGridButton::Save).user_click();
    const std::string file = key_file("histalm.dat");
    const size_t line4 = [&] {
        size_t at = 0;
        for (int i = 0; i < 3; ++i) at = file.find("\r\n", at) + 2;
        return at;
    }();
    EXPECT_EQ(file.substr(line4, 7), " 12.34 ");
}

// Print Data's copy goes to histalm.tmp; the Yes the user switched on but
// did not save stays out of the key data.
TEST_F(HistoricalAlm, PrintDataWritesTheCopyAndLeavesTheSavedAnswer) {
    // The saved answer is No, so the Yes switched on below differs from the file and would show if
    // printing saved it.
    put_key_file("histprt.dat", "0\r\n");
    const std::string saved = key_file("histalm.dat");
    open();
    screen().yes_switch().user_click();
    ASSERT_TRUE(screen().yes_switch().value());
    // Records the name of each report asked for, which lets the test check the call without a
    // report library.
    test_rig::RecordingReportLoader loader;
    library::set_loader(&loader);
    user.answer(dialogs::Answer::OK);  // no printer to choose here
    print_historical_alm_data();
    // The loader is a local object, so the library must let go of its address before the test
    // returns.
    library::set_loader(nullptr);
    EXPECT_EQ(loader.calls, std::vector<std::string>{"Kelvar.krhisrpt"});
    EXPECT_EQ(key_file("histprt.dat"), "0\r\n");
    EXPECT_EQ(key_file("histalm.dat"), saved);
    EXPECT_EQ(key_file("histalm.tmp"), saved);
    EXPECT_EQ(test::read_bytes(dir / "histalm.tmp"), saved);  // staged for the report library
    // Writing the copy is not a save: the part stays changed, and the user is still asked about it
    // on closing.
    EXPECT_TRUE(changed());
}

// A click on a heading is moved to the nearest data cell: row 4 goes on to row 5, row 0 to row 1
// and column 1 to column 2. A click on a data cell, such as column 9 of row 8, stays where it is.
TEST_F(HistoricalAlm, AClickLandsOnADataCellOfItsRow) {
    open();
    struct Click {
        int col, row;
        int to_col, to_row;
    };
    for (const Click& c : {Click{5, 4, 5, 5}, Click{1, 6, 2, 6}, Click{7, 0, 7, 1}, Click{9, 8, 9, 8}}) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        g().user_click(c.col, c.row);
        EXPECT_EQ(g().active_col(), c.to_col);
        EXPECT_EQ(g().active_row(), c.to_row);
        EXPECT_EQ(g().back_color(3, c.to_row), grid::kYellow);
        // The highlight must leave the row of the previous click. Column 3 is checked because no
        // case clicks it, so its colour can only come from the row.
        for (int r = 1; r <= 8; ++r)
            if (r != c.to_row) {
                EXPECT_NE(g().back_color(3, r), grid::kYellow) << r;
            }
    }
}

TEST_F(HistoricalAlm, MoveAndZeroOutWorkOnTheNumberCellsOfColumns2To17) {
    put_key_file("histalm.dat", histalm_text([](int l, int q) { return std::to_string(l * 100 + q); }));
    open();
    // Matched by a part of the question's text. The move goes on only after the user agrees.
    user.answer_when("move the data one quarter to the right", Answer::OK);
    screen().button(KeyGridButton::Move).user_click();
    EXPECT_TRUE(changed());
    for (int row : {1, 2, 3, 5, 6, 7}) {
        EXPECT_EQ(g().number(2, row), 0) << row;
        EXPECT_FLOAT_EQ(static_cast<Single>(g().number(3, row)), static_cast<Single>(((row < 4 ? row : row - 1) * 100) / 100.0));
        EXPECT_FLOAT_EQ(static_cast<Single>(g().number(17, row)), static_cast<Single>(((row < 4 ? row : row - 1) * 100 + 14) / 100.0));
    }
    EXPECT_EQ(g().number(2, 8), 0);
    EXPECT_EQ(g().number(17, 8), 714);
    // Row titles, the heading and the quarter headers stay where they are: only the figures move,
    // and column 2 is left at zero for the new quarter.
    EXPECT_EQ(g().text(1, 1), "Year 1");
    EXPECT_EQ(g().text(1, 4), "NEV Analysis (+300 BPs)");
    EXPECT_EQ(g().text(2, 0), " Dec-24");

    user.answer_when("zero-out all the data fields", Answer::OK);
    screen().button(KeyGridButton::ZeroOut).user_click();
    int zeros = 0;
    // Seven number rows of 16 columns make 112 cells. The stored text is compared with "0", so a
    // cell that was blanked instead of zeroed would not be counted.
    for (int row = 1; row <= 8; ++row)
        for (int col = 2; col <= 17; ++col)
            if (g().cell_type(col, row) != grid::CellType::StaticText) zeros += g().value(col, row) == "0";
    EXPECT_EQ(zeros, 112);
    EXPECT_EQ(g().text(1, 8), "BP Change from Current NEV");
    EXPECT_EQ(user.boxes().back().box.icon, dialogs::Icon::Exclamation);
}

TEST_F(HistoricalAlm, TheWindowIsPlacedFromTheDisplay) {
    // The display size is set before the screen opens, because the window takes its place from it
    // at that time.
    forms::screen().set_size(15360, 11520);
    open();
    forms::Form& f = screen().form();
    // The window leaves 300 free on each side: 300 + 14760 + 300 = 15360. The grid does the same
    // inside the window: 300 + 14160 + 300 = 14760.
    EXPECT_EQ(f.width(), 14760);
    EXPECT_EQ(f.height(), 6640);
    EXPECT_EQ(f.left(), 300);
    EXPECT_EQ(f.top(), 1000);
    EXPECT_EQ(g().width(), 14160);
    EXPECT_EQ(g().height(), 2670);
    EXPECT_EQ(g().left(), 300);
    EXPECT_EQ(g().top(), 500);
    EXPECT_EQ(g().scroll_bars(), grid::ScrollBars::Horizontal);
    const std::vector<forms::CommandButton*> row{&screen().set_date_button(), &screen().button(KeyGridButton::Move),
                                                 &screen().transfer_button(), &screen().button(KeyGridButton::ZeroOut),
                                                 &screen().button(KeyGridButton::Save),
                                                 &screen().button(KeyGridButton::Close)};
    EXPECT_EQ(row[0]->left(), 525);
    for (forms::CommandButton* b : row) EXPECT_EQ(b->top(), 3790) << b->name();
    EXPECT_EQ(row[1]->left(), 525 + 2300 + 300);
    EXPECT_EQ(screen().print_question().left(), 300);
    EXPECT_EQ(screen().yes_switch().left(), 800);
    // The No switch is placed from the actual width of the Yes switch, so the expected value is
    // worked out from that width and not written as a fixed number.
    EXPECT_EQ(screen().no_switch().left(), 800 + screen().yes_switch().width() + 500);
}

TEST_F(HistoricalAlm, ClosingChangedAsksItsOwnQuestionAndNoDiscards) {
    const std::string saved = key_file("histalm.dat");
    open();
    g().user_enter(2, 1, "9.9");
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    user.answer(Answer::No);
    screen().button(KeyGridButton::Close).user_click();
    ASSERT_FALSE(user.boxes().empty());
    EXPECT_EQ(user.boxes().back().box.text,
              "Do you wish to save the changes in\nHistorical ALM Results\nbefore closing the screen?");
    EXPECT_FALSE(part_open[KeyWindow::HistoricalALM]);
    EXPECT_EQ(key_file("histalm.dat"), saved);
}

// ---- The transfer of a scenario's shock results ---------------------------------

class HistTransfer : public HistoricalAlm {
protected:
    void SetUp() override {
        HistoricalAlm::SetUp();
        // Index 1 is the current scenario. ALM00 gets figures of 1 throughout, so a transfer that
        // took the wrong folder would put other numbers into column 2.
        write_scenarios({{"Base Scenario", "ALM00"}, {"Sample Credit Union", "ALM01"}}, 1);
        scenario("ALM00", "300,1,1,1,1,1,1,1\r\n", " 12  31 24 \r\n");
        scenario("ALM01", kResults, " 12  31 24 \r\n 1  5 25 \r\n");
        // Column 2 starts at zero throughout, so the question about overwriting does not arise
        // unless a test types something there.
        put_key_file("histalm.dat", histalm_text([](int, int) { return std::string(" 0 "); }));
    }
    // The shock comes first, then seven results in the order of rows 1, 2, 3, 5, 6, 7 and 8. The
    // first six are percentages and the last is in basis points.
    static constexpr const char* kResults = "300,4.5,2.1,-0.8,12.34,9.87,-15.2,-247\r\n";

    void write_scenarios(const std::vector<std::pair<std::string, std::string>>& list, int current) {
        // The first line is the index of the current scenario and the second the highest index,
        // not the count, since the base scenario is number 0. Two scenarios with the second one
        // current give 1 and 1. A name line and a folder line follow for each.
        std::string ctl = " " + std::to_string(current) + " \r\n " + std::to_string(list.size() - 1) + " \r\n";
        for (const auto& [name, folder] : list) ctl += name + "\r\n" + folder + "\r\n";
        test::write_bytes(dir / "scenario.ctl", ctl);
    }
    void scenario(const std::string& folder, const std::string& histkey, const std::string& almdates) {
        std::filesystem::create_directories(dir / folder);
        // Empty text writes no file, but it does not remove one that is already there. A caller
        // that needs the results to be absent must delete them first.
        if (!histkey.empty()) test::write_bytes(dir / folder / "histkey.rpt", histkey);
        test::write_bytes(dir / folder / "almdates.dat", almdates);
    }
    // Goes through the button as a user would, which also marks Part 5 as changed. The reference
    // stays usable after the dialog has closed, so tests can ask whether its form is still loaded.
    TransferHistToKey& open_transfer() {
        open();
        screen().transfer_button().user_click();
        return HistTransferScreen::screen();
    }
    void pick(TransferHistToKey& t, const std::string& name) {
        // The loop does not stop at the first match, so with equal names the last one stays
        // selected. A name that is not in the list leaves the selection alone.
        for (int i = 0; i < t.scenario_list().list_count(); ++i)
            if (t.scenario_list().list(i) == name) t.scenario_list().user_select(i);
    }
    std::array<double, 7> column2() {
        std::array<double, 7> v{};
        // Leaves out heading row 4, so the seven values come in the order of the results file and
        // can be compared with them index by index.
        const int rows[] = {1, 2, 3, 5, 6, 7, 8};
        for (size_t i = 0; i < 7; ++i) v[i] = g().number(2, rows[i]);
        return v;
    }
};

TEST_F(HistTransfer, TheFiguresGoIntoColumn2DividedBy100AndThePartStaysUnsaved) {
    TransferHistToKey& t = open_transfer();
    EXPECT_TRUE(changed());  // at once, by the button
    EXPECT_EQ(t.form().caption(), "Transfer Historical ALM Data to Key Ratios");
    ASSERT_EQ(t.scenario_list().list_count(), 2);
    EXPECT_EQ(t.scenario_list().text(), "Sample Credit Union");  // the current scenario
    // 19 characters: 16 - 2/3 x 19 = 3.33, three blanks before the name.
    EXPECT_EQ(t.chosen_label().caption(), "   Sample Credit Union");
    t.transfer_button().user_click();
    // The text behind << is evaluated only if the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(user.boxes().empty()) << user.texts().front();
    const std::array<float, 7> expected{0.045f, 0.021f, -0.008f, 0.1234f, 0.0987f, -0.152f, -247.0f};
    const std::array<double, 7> got = column2();
    for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(static_cast<Single>(got[i]), expected[i]) << i;
    EXPECT_EQ(g().text(2, 3), "-0.8%");
    EXPECT_EQ(g().text(2, 5), "12.34%");
    EXPECT_FALSE(t.form().loaded());  // the dialog closes after a transfer
    EXPECT_TRUE(changed());
    EXPECT_TRUE(screen().button(KeyGridButton::Save).enabled());
    // Saved, histalm.dat holds the figures as the scenario gave them.
    screen().button(KeyGridButton::Save).user_click();
    const std::string file = key_file("histalm.dat");
    EXPECT_EQ(file.substr(0, 5), " 4.5 ");
    // The line end in front ties the figure to the start of a line, which is the newest quarter
    // and so column 2.
    EXPECT_NE(file.find("\r\n 12.34 "), std::string::npos);
    EXPECT_NE(file.find("\r\n-247 "), std::string::npos);
}

// The cases share one Part 5 screen and one dialog. Since a refused transfer must change nothing,
// each case finds column 2 still zero and the dialog still open from the case before.
TEST_F(HistTransfer, EachCheckStopsWithItsMessageAndChangesNothing) {
    struct Case {
        const char* name;
        std::string histkey;  // empty: no file
        std::string almdates;
        const char* message;
    };
    // 299.99 is refused, so the shock is not rounded to 300. The line with nothing but 400 gets
    // the shock message too, although it has no results. The date cases differ from 12/31/24 only
    // in the day or only in the year.
    const std::vector<Case> cases = {
        {"no_analysis", "", " 12  31 24 \r\n", no_analysis_message},
        {"shock_299_99", "299.99,4.5,2.1,-0.8,12.34,9.87,-15.2,-247\r\n", " 12  31 24 \r\n", shock_300_message},
        {"shock_200", "200 4.5 2.1 -0.8 12.34 9.87 -15.2 -247\r\n", " 12  31 24 \r\n", shock_300_message},
        {"shock_400", "400\r\n", " 12  31 24 \r\n", shock_300_message},
        {"day_differs", kResults, " 12  30 24 \r\n", hist_dates_message},
        {"century_differs", kResults, " 12  31 74 \r\n", hist_dates_message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first because the helper leaves an old file in place when the case has none.
        // Removing a file that is not there is no error.
        std::filesystem::remove(dir / "ALM01" / "histkey.rpt");
        scenario("ALM01", c.histkey, c.almdates);
        TransferHistToKey& t = HistTransferScreen::screen();
        if (!part_open[KeyWindow::HistoricalALM]) open();
        screen().transfer_button().user_click();
        pick(t, "Sample Credit Union");
        // Clears what earlier cases logged, so that the count of one below belongs to this
        // transfer alone.
        user.clear_log();
        user.answer(Answer::OK);
        t.transfer_button().user_click();
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, c.message);
        EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(column2(), (std::array<double, 7>{}));
        EXPECT_TRUE(t.form().loaded());  // open for another choice
    }
}

TEST_F(HistTransfer, DataInColumn2AsksBeforeItIsOverwrittenNegativesIncluded) {
    struct Case {
        const char* name;
        int row;
        const char* typed;
        Answer answer;
        bool transferred;
    };
    // The first case has only a negative percentage, which a test for values above zero would
    // miss. The second has data only in row 8, which a check of the percent rows alone would miss.
    for (const Case& c : {Case{"negative_nii_no", 2, "-0.5", Answer::No, false},
                          Case{"bp_row_alone_yes", 8, "12", Answer::Yes, true}}) {
        SCOPED_TRACE(c.name);
        put_key_file("histalm.dat", histalm_text([](int, int) { return std::string(" 0 "); }));
        // Both screens are destroyed so that the next opening reads the zeros just written and not
        // the figures of the case before.
        HistTransferScreen::destroy();
        HistoricalAlmHolder::destroy();
        TransferHistToKey& t = open_transfer();
        g().user_enter(2, c.row, c.typed);
        user.clear_log();
        user.answer_when("already exists in the first column", c.answer);
        t.transfer_button().user_click();
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, hist_overwrite_question);
        EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNo);
        EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
        // Row 8 tells the outcome in both cases: -247 arrives after Yes, and after No it keeps its
        // 0. The dialog closes only after the transfer, so No leaves it open for another choice.
        EXPECT_EQ(g().number(2, 8) == -247, c.transferred);
        EXPECT_EQ(t.form().loaded(), !c.transferred);
    }
}

TEST_F(HistTransfer, OfTwoEqualNamesTheHigherIndexIsTaken) {
    write_scenarios({{"Base Scenario", "ALM00"}, {"Twin", "ALM01"}, {"Twin", "ALM02"}}, 0);
    // The two twins differ in row 8: ALM01 would bring -247 and ALM02 brings 99. The current
    // scenario was 0 before, so the 2 below comes from this transfer.
    scenario("ALM02", "300,1,1,1,1,1,1,99\r\n", " 12  31 24 \r\n");
    TransferHistToKey& t = open_transfer();
    pick(t, "Twin");
    t.transfer_button().user_click();
    EXPECT_EQ(g().number(2, 8), 99);
    EXPECT_EQ(current_scenario, 2);
}

// A folder name in scenario.ctl never leads the transfer out of the program
// folder, whatever it holds there.
TEST_F(HistTransfer, AFolderNameThatIsNoSubfolderIsRefused) {
    write_scenarios({{"Base Scenario", "ALM00"}, {"Outside", "../elsewhere"}}, 1);
    // The folder really exists beside the program folder, so the refusal rests on the name and not
    // on a folder that cannot be found.
    std::filesystem::create_directories(dir.path().parent_path() / "elsewhere");
    TransferHistToKey& t = open_transfer();
    user.answer(Answer::OK);
    t.transfer_button().user_click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_NE(user.boxes()[0].box.text.find("cannot be used"), std::string::npos) << user.boxes()[0].box.text;
    EXPECT_EQ(column2(), (std::array<double, 7>{}));
}

// Opening the dialog has already marked Part 5 as changed, and closing it without a transfer does
// not take that back. Part 5 therefore asks its question when it is closed, even though no figure
// is different.
TEST_F(HistTransfer, ClosingTheDialogWithoutATransferLeavesPart5ChangedAndItsPromptClosesTheDialog) {
    TransferHistToKey& t = open_transfer();
    t.close_button().user_click();
    EXPECT_FALSE(t.form().loaded());
    EXPECT_TRUE(changed());
    screen().transfer_button().user_click();
    ASSERT_TRUE(t.form().loaded());
    user.answer(Answer::No);
    screen().button(KeyGridButton::Close).user_click();
    EXPECT_FALSE(part_open[KeyWindow::HistoricalALM]);
    EXPECT_FALSE(t.form().loaded());  // a dialog tied to the screen closes with it
}

}  // namespace
}  // namespace tessaly::key

namespace tessaly::key {
namespace {

// The analysis run writes the open, changed Part 4 and Part 5 through their
// module rows into the working folder; keydata and the flags stay as they were.
TEST_F(HistoricalAlm, TheRunWritersOfPart4AndPart5WriteIntoTheWorkingFolderOnly) {
    const std::string peer = key_file("keypeer.dat"), hist = key_file("histalm.dat"), prt = key_file("histprt.dat");
    // The windows are opened and written through their registered modules, as the analysis run
    // does it, so both modules must be installed before the windows are shown.
    install_key_screen_module(peer_group_module());
    install_key_screen_module(historical_alm_module());
    ASSERT_TRUE(common::show_window("Key_ratios"));
    ASSERT_TRUE(common::show_window("HistoricalALM"));
    PeerGroupHolder::screen().grid().user_click(1, 2);
    PeerGroupHolder::screen().grid().user_type("N");
    g().user_enter(2, 1, "9.5");
    screen().no_switch().user_click();
    {
        // While this scope lasts, data files are written to the working folder. It has to end
        // before the checks below, which read keydata again through key_file.
        common::LocationScope temp("temp");
        for (KeyWindow w : {KeyWindow::Key_ratios, KeyWindow::HistoricalALM}) {
            Integer status = 0;
            const KeyScreenModule* m = installed_key_module(w);
            ASSERT_NE(m, nullptr);
            m->run_writer(w == KeyWindow::Key_ratios ? "keypeer.dat" : "histalm.dat", status);
            EXPECT_EQ(status, 0);
        }
    }
    EXPECT_EQ(test::read_bytes(dir / "keypeer.dat").substr(18, 5), "N/A\r\n");
    EXPECT_EQ(test::read_bytes(dir / "histalm.dat").substr(0, 5), " 9.5 ");
    EXPECT_EQ(key_file("keypeer.dat"), peer);
    EXPECT_EQ(key_file("histalm.dat"), hist);
    EXPECT_EQ(key_file("histprt.dat"), prt);
    // Handing the edits to the run is not a save, so both parts must still count as changed.
    EXPECT_TRUE(part_changed[KeyWindow::Key_ratios]);
    EXPECT_TRUE(part_changed[KeyWindow::HistoricalALM]);
    // The fixture's teardown covers Part 5 and its dialog but not Part 4's screen, so that one is
    // destroyed here.
    PeerGroupHolder::destroy();
}

}  // namespace
}  // namespace tessaly::key

namespace tessaly::key {
namespace {

// The program ends with the screen still held: the held screen goes after
// the frame's own registry of live grids, which must still be there.
TEST_F(HistoricalAlm, AScreenStillHeldAtProgramEndGoesWithoutAFault) {
    // The statement runs in a child process. std::exit skips the fixture's teardown but destroys
    // static objects, so the screen is still held when they go. A crash on the way would change
    // the exit code from 0.
    EXPECT_EXIT(
        {
            open();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tessaly::key
