// Ostrina's chart selections, graph date dialogs and chart window, driven as
// the user drives them: the Display Graphs items of the main menu, clicks on
// the tick boxes, typing into the title, the dialogs' lists and buttons. The
// program's own screen list is installed, as the program installs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/chart_request.h"
#include "common/chart_window.h"
#include "common/graph_to_pdf.h"
#include "common/pdf_output.h"
#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/program_state.h"
#include "keygui/output/key_chart_selections.h"
#include "keygui/output/key_chart_window.h"
#include "keygui/output/key_graph_dates.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_menu.h"
#include "keygui/shell/main_window.h"
#include "platform/chart/chart.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A statement date in March of year 24 (the run date does not matter here).
const char* const kMarch24 = " 3            31           24\r\n 4            15           24\r\n";

// A chart file whose number j of record s is s * 100 + j plus a fraction,
// so that every number tells where it was read from.
std::string chart_file(int records, int periods) {
    // Writes one record per line, ended by CR LF, with the numbers in period order. Record 17
    // begins " 1701.4  1702.4 " and its sixteenth number is 1716.4. A record and period can be
    // read back from a value only while there are fewer than 100 periods, since period 100 of
    // record 1 would look like period 0 of record 2.
    std::string out;
    for (int s = 1; s <= records; ++s) {
        for (int j = 1; j <= periods; ++j) {
            char value[32];
            std::snprintf(value, sizeof value, " %d.4 ", s * 100 + j);
            out += value;
        }
        out += "\r\n";
    }
    return out;
}

std::string ratio_titles() {
    std::string ttl;
    // The columns are fixed: the number is left-aligned in three characters and the title is
    // padded to thirty, so the title fills characters 4 to 33 whether k has one digit or two. The
    // two blanks before "Ratio" belong to the title field, which is why the grid test expects them
    // trimmed.
    for (int k = 1; k <= 59; ++k) {
        char number[8];
        std::snprintf(number, sizeof number, "%-3d", k);
        std::string title = "  Ratio " + std::to_string(k);
        title.resize(30, ' ');
        ttl += std::string(number) + title + ",  12.50   ,\r\n";
    }
    return ttl;
}

// Gives each test its own temporary program folder, a scripted user and a main window with the
// real menu. The windows, the chart request and the open flags are program-wide state, so both
// SetUp and TearDown reset them; otherwise one test's ticks or open dialogs would reach the next.
class KeyCharts : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        common::reset_data_context();
        reset_program_state();
        clear_key_screen_modules();
        common::program_folder = folder.path().string();
        common::data_location = key_data_location;
        fs::create_directory(folder / "keydata");
        folder.write("keydata/krdates.dat", kMarch24);
        folder.write("keydata/keyratio.ttl", ratio_titles());
        // From here on a message box that no test announced fails the test. A test that expects a
        // box therefore calls answer_when before the click that raises it, and often checks the
        // number of boxes afterwards.
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        build_key_main_menu(main->menu());
        install_key_screens();
        main->show();
    }
    // The chart windows go first, while the main window, the program state and the folder are
    // still there, because closing a selection window writes its ticks into keydata. The folder
    // itself is a member and outlives this call.
    void TearDown() override {
        destroy_kr_graph_dialogs();
        destroy_kr_plots();
        destroy_key_chart_window();
        destroy_key_chart_workbooks();
        main.reset();
        clear_key_screen_modules();
        reset_program_state();
        common::reset_data_context();
        forms::app().reset();
    }

    // Leaves the chart files a finished run would leave: 32 records of 16 quarters for the input
    // window and 59 records of 10 quarters for the ratio window. Tests that skip this call have no
    // chart data, and their graph buttons answer with a message.
    void analyzed() {
        folder.write("keydata/krinput.grf", chart_file(32, 16));
        folder.write("keydata/krratio.grf", chart_file(59, 10));
    }
    KRInputPlots& open_input() {
        // A true click only says that the menu item ran, not that the window opened; with an
        // unreadable date it stays shut. EXPECT is used since ASSERT cannot stand in a function
        // that returns a value. The reference stays good after a close, so tests go on using it
        // when the window is opened again.
        EXPECT_TRUE(main->menu().item("DisplayInput").user_click());
        return kr_input_plots();
    }
    KRRatioPlots& open_ratios() {
        EXPECT_TRUE(main->menu().item("DisplayKeyRatios").user_click());
        return kr_ratio_plots();
    }
    // Ticks the boxes of these series numbers with a click each.
    static void tick(common::ChartSelection& w, const std::vector<int>& series) {
        // Searches the rows for each series because group headings take rows too: series 32 of the
        // input window sits on row 36. Clicks follow the order of the list given, not the order of
        // the grid.
        for (int s : series)
            for (int row = 1; row <= w.vaSpread1().max_rows(); ++row)
                if (w.series_of_row(row) == s) w.vaSpread1().user_click(1, row);
    }
    static std::vector<int> ticked(common::ChartSelection& w) {
        // Collects from the top row down, so the result ascends by series number however the boxes
        // were clicked.
        std::vector<int> out;
        for (int row = 1; row <= w.vaSpread1().max_rows(); ++row)
            if (w.ticked(row)) out.push_back(w.series_of_row(row));
        return out;
    }
    std::string saved(const char* name) const { return folder.read(std::string("keydata/") + name); }
    common::AlmGraph& chart() { return key_chart_window(); }
    std::vector<std::string> legends() {
        std::vector<std::string> out;
        for (const auto& s : chart().chart().series()) out.push_back(s.legend);
        return out;
    }

    TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

// ---- The selection windows -----------------------------------------------------------

TEST_F(KeyCharts, TicksAreSavedOnCloseAndTickedAgainOnOpening) {
    KRInputPlots& w = open_input();
    ASSERT_TRUE(w.form().loaded());
    EXPECT_TRUE(part_open[KeyWindow::KRInputPlots]);
    // Clicked out of order, yet the window ticks 2, 5 and 17 on reopening and the saved list is
    // compared with a single fixed file.
    tick(w, {17, 2, 5});
    EXPECT_EQ(w.vaSpread1().text(1, w.vaSpread1().max_rows()), "");
    ASSERT_TRUE(w.Command4().user_click());  // Close
    EXPECT_FALSE(part_open[KeyWindow::KRInputPlots]);
    test::expect_golden("keygui/kringrf_2_5_17.ctl", saved(kr_input_selection_file));

    open_input();
    EXPECT_EQ(ticked(w), (std::vector<int>{2, 5, 17}));
    for (int row = 1; row <= w.vaSpread1().max_rows(); ++row)
        EXPECT_EQ(w.vaSpread1().text(1, row), w.ticked(row) ? "Yes" : "") << row;

    // Clearing empties the grid only. The file keeps the earlier selection until Close rewrites it
    // as a lone count of 0.
    ASSERT_TRUE(w.Command1().user_click());  // Clear Selections
    EXPECT_TRUE(ticked(w).empty());
    EXPECT_EQ(saved(kr_input_selection_file).find(" 0 "), std::string::npos) << "written before the close";
    ASSERT_TRUE(w.Command4().user_click());
    EXPECT_BYTES_EQ(" 0 \r\n", saved(kr_input_selection_file));
}

TEST_F(KeyCharts, SavedNumbersThatDoNotAscendOrPassTheLastSeriesTickNothingFromThere) {
    struct Case {
        const char* file;
        std::vector<int> ticked;
    };
    // The first number is the count, the rest are series numbers. In the first case 4 is ticked, 2
    // breaks the ascending order and reading stops, so 9 stays unticked although it is larger than
    // 4. In the second, 33 lies past the input window's last series, 32. Text that is no number
    // ends the list in the same way.
    const Case cases[] = {
        {" 3 \r\n 4 \r\n 2 \r\n 9 \r\n", {4}},
        {" 2 \r\n 31 \r\n 33 \r\n", {31}},
        {" 2 \r\n 6 \r\n", {6}},  // the count is above what follows
        {" 1 \r\n x \r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.write("keydata/kringrf.ctl", c.file);
        KRInputPlots& w = open_input();
        EXPECT_EQ(ticked(w), c.ticked);
        // The window must close before the next case, as the ticks are read on opening. Closing
        // also rewrites the file, so each case writes its own file anew.
        w.form().unload();
    }
}

TEST_F(KeyCharts, WindowsLayTheirGridsOutAsTheirTablesSay) {
    KRInputPlots& in = open_input();
    EXPECT_EQ(in.form().caption(), "Key Ratios Inputs Graph");
    EXPECT_EQ(in.Text1().text(), "Key Ratios Inputs Graph");
    EXPECT_EQ(in.vaSpread1().max_rows(), 36);
    // Grid positions are column first, then row. Column 0 holds the line item names, column 1 the
    // tick boxes and row 0 the column headings.
    EXPECT_EQ(in.vaSpread1().text(0, 0), "Key Ratios Input Line Item");
    EXPECT_EQ(in.vaSpread1().text(1, 0), "Plot?");
    EXPECT_EQ(in.vaSpread1().text(0, 1), "\nASSETS($000)");
    EXPECT_EQ(in.vaSpread1().text(0, 28), "\nOTHER HISTORICAL DATA");
    EXPECT_EQ(in.vaSpread1().row_height(28), 25);
    EXPECT_EQ(in.vaSpread1().text(0, 36), "Salaries & Ben Last 12 Mos($000)");
    // 36 rows less 32 series leaves four group headings. The ratio window works the same way: row
    // 10 less two headings is series 8, and row 67 less eight headings is series 59.
    EXPECT_EQ(in.series_of_row(36), 32);
    std::vector<std::string> buttons;
    for (auto* b : {&in.Command1(), &in.Command2(), &in.Command3(), &in.Command4()}) buttons.push_back(b->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Clear &Selections", "&Line Graph", "&Pie Chart", "&Close"}));
    EXPECT_EQ(in.Command1().left(), 845);
    // The left edges add up along the row of buttons: 845 + 1800 + 2 * 1400 = 5445 here, and 4845
    // for the last button of the ratio window.
    EXPECT_EQ(in.Command4().left(), 845 + 1500 + 300 + 2 * (1100 + 300));

    KRRatioPlots& r = open_ratios();
    EXPECT_EQ(r.form().caption(), "Key Ratios Historical Ratios Graph");
    EXPECT_EQ(r.Text1().text(), "Historical Key Ratios Graph");
    EXPECT_EQ(r.vaSpread1().max_rows(), 67);
    EXPECT_EQ(r.vaSpread1().text(0, 0), "Historical Key Ratios Line Item");
    // Series count tick boxes only: row 10 is the first under the second group.
    EXPECT_EQ(r.vaSpread1().text(0, 9), "\nLIABILITY COMPOSITION");
    EXPECT_EQ(r.vaSpread1().row_height(9), 30);
    EXPECT_EQ(r.series_of_row(9), 0);
    EXPECT_EQ(r.series_of_row(10), 8);
    EXPECT_EQ(r.vaSpread1().text(0, 10), "Ratio 8");  // characters 4-33, trimmed
    EXPECT_EQ(r.vaSpread1().text(0, 55), "\nPRODUCTIVITY & EFFICIENCY\nRATIOS");
    EXPECT_EQ(r.vaSpread1().text(0, 67), "Ratio 59");
    EXPECT_EQ(r.series_of_row(67), 59);
    EXPECT_EQ(r.Command2().caption(), "&Plot Data");
    EXPECT_EQ(r.Command3().caption(), "&Close");
    EXPECT_EQ(r.Command1().left(), 1445);
    EXPECT_EQ(r.Command3().left(), 1445 + 1500 + 400 + 1100 + 400);
    // Close writes the selection file even though nothing was ticked.
    ASSERT_TRUE(r.Command3().user_click());
    EXPECT_FALSE(r.form().loaded());
    EXPECT_TRUE(fs::exists(folder / "keydata" / kr_ratio_selection_file));
}

TEST_F(KeyCharts, QuarterLabelsEndAtTheStatementQuarter) {
    struct Case {
        Integer month;
        Long year;
        int count;
        const char* first;
        const char* last;
    };
    // Labels count back from the last one: 16 quarters ending in Mar-24 go back 15 steps to
    // Jun-20. A month inside a quarter falls back to the quarter end before it, so November 2049
    // ends at Sep-49; January 1950 has none in its own year and ends at Mar-50. The years 1999 and
    // 2000 check the turn from 99 to 00.
    const Case cases[] = {
        {3, 2024, 16, " Jun-20", " Mar-24"}, {3, 2024, 10, " Dec-21", " Mar-24"}, {3, 2000, 2, " Dec-99", " Mar-00"},
        {12, 1999, 1, " Dec-99", " Dec-99"}, {11, 2049, 4, " Dec-48", " Sep-49"}, {1, 1950, 2, " Dec-49", " Mar-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year) + " x" + std::to_string(c.count));
        const auto labels = key_quarter_labels(c.month, c.year, c.count);
        ASSERT_EQ(labels.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(labels.front(), c.first);
        EXPECT_EQ(labels.back(), c.last);
    }
    // The windows build theirs from krdates.dat.
    EXPECT_EQ(open_input().quarter_labels().front(), " Jun-20");
    EXPECT_EQ(open_ratios().quarter_labels().front(), " Dec-21");
    EXPECT_EQ(kr_ratio_plots().quarter_labels().back(), " Mar-24");
}

TEST_F(KeyCharts, UnreadableStatementDateKeepsTheWindowShutAndItsSavedTicks) {
    folder.write("keydata/kringrf.ctl", " 1 \r\n 7 \r\n");
    // An empty file and a month of 13 are both refused. The window must stop before it loads: once
    // loaded, its closing would save an empty grid over the selection 7.
    for (const char* dates : {"", " 13           31           24\r\n"}) {
        SCOPED_TRACE(dates);
        folder.write("keydata/krdates.dat", dates);
        user.answer_when("financial statement date cannot be read", dialogs::Answer::OK);
        EXPECT_TRUE(main->menu().item("DisplayInput").user_click());
        EXPECT_FALSE(kr_input_plots().form().loaded());
        EXPECT_FALSE(part_open[KeyWindow::KRInputPlots]);
    }
    EXPECT_BYTES_EQ(" 1 \r\n 7 \r\n", saved(kr_input_selection_file));
    // The good date file is put back so that the missing titles are the only reason left for the
    // ratio window to stay shut. That makes the third box, after one for each bad date.
    fs::remove(folder / "keydata" / "keyratio.ttl");
    folder.write("keydata/krdates.dat", kMarch24);
    user.answer_when("graph titles cannot be read", dialogs::Answer::OK);
    open_ratios();
    EXPECT_FALSE(kr_ratio_plots().form().loaded());
    EXPECT_EQ(user.boxes().size(), 3u);
}

TEST_F(KeyCharts, ThirteenTicksMakeARequestFourteenAreRefusedWithTheTicksKept) {
    analyzed();
    KRInputPlots& w = open_input();
    // Ticks the even series 2 to 26. The request's series array counts from 1, so entry 13 holds
    // 26.
    std::vector<int> thirteen;
    for (int s = 1; s <= 13; ++s) thirteen.push_back(s * 2);
    tick(w, thirteen);
    ASSERT_TRUE(w.Command2().user_click());
    ASSERT_TRUE(kr_get_line_index().loaded());
    EXPECT_EQ(common::graph_series_count, 13);
    EXPECT_EQ(common::graph_series[13], 26);
    EXPECT_EQ(common::graph_mode, common::chart_kind::key_ratio_lines);
    EXPECT_EQ(common::graph_file_name, "krinput.grf");
    EXPECT_EQ(common::graph_period_count, 16);
    // Closed here so that the check after the refusal shows that no dialog was opened, not that an
    // old one is still up.
    kr_get_line_index().unload();

    tick(w, {1});
    user.answer_when(common::graph_limit_message, dialogs::Answer::OK);
    ASSERT_TRUE(w.Command3().user_click());  // Pie Chart
    EXPECT_FALSE(kr_get_pie_index().loaded());
    EXPECT_FALSE(kr_get_line_index().loaded());
    EXPECT_EQ(ticked(w).size(), 14u);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.title, app_title);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);

    // Closed with fourteen: the top-most thirteen are kept, without a word.
    w.form().unload();
    // Series 1 joined above the others, so the cut at thirteen drops 26, the lowest in the grid.
    EXPECT_BYTES_EQ(" 13 \r\n 1 \r\n 2 \r\n 4 \r\n 6 \r\n 8 \r\n 10 \r\n 12 \r\n 14 \r\n 16 \r\n 18 \r\n 20 \r\n 22 \r\n 24 \r\n",
                    saved(kr_input_selection_file));

    open_input();
    w.Command1().user_click();
    user.answer_when(common::no_graphs_selected_message, dialogs::Answer::OK);
    ASSERT_TRUE(w.Command2().user_click());
    EXPECT_FALSE(kr_get_line_index().loaded());
}

TEST_F(KeyCharts, GraphTitleIsCutToFortyWhileTyped) {
    KRInputPlots& w = open_input();
    w.Text1().set_focus();
    EXPECT_EQ(w.Text1().sel_length(), static_cast<int>(w.Text1().text().size())) << "focus selects the whole title";
    // With 39 characters in place and the caret at the end, the typed "b" becomes the fortieth and
    // "c" is dropped.
    w.Text1().set_text(std::string(39, 'a'));
    w.Text1().set_sel_start(39);
    w.Text1().user_type("bc");
    EXPECT_EQ(w.Text1().text(), std::string(39, 'a') + "b");
}

TEST_F(KeyCharts, BeforeAnyRunAGraphButtonSaysThereIsNoChartData) {
    KRInputPlots& w = open_input();
    tick(w, {1});
    // Nothing has been run, so the button itself finds the file missing, and neither the date
    // dialog nor the chart opens.
    user.answer_when("krinput.grf is missing", dialogs::Answer::OK);
    ASSERT_TRUE(w.Command2().user_click());
    EXPECT_FALSE(kr_get_line_index().loaded());
    EXPECT_FALSE(key_chart_window_loaded());
    EXPECT_EQ(user.boxes().size(), 1u);
}

// ---- The date dialogs and the chart ----------------------------------------------------

TEST_F(KeyCharts, LineDialogChartsTheChosenQuartersOfTheChosenRecords) {
    analyzed();
    KRInputPlots& w = open_input();
    tick(w, {2, 5, 17});
    w.Text1().set_text("My inputs");
    ASSERT_TRUE(w.Command2().user_click());
    KRGetLineIndex& d = kr_get_line_index();
    ASSERT_TRUE(d.loaded());
    EXPECT_TRUE(part_open[KeyWindow::KRGetLineIndex]);
    EXPECT_EQ(d.caption(), "Define Begin and End dates for Key Ratio Line Graphs");
    ASSERT_EQ(d.List1.list_count(), 16);
    EXPECT_EQ(d.List1.list(0), " Jun-20");
    EXPECT_EQ(d.List2.list(15), " Mar-24");
    EXPECT_EQ(d.Text1.text(), " Jun-20");
    EXPECT_EQ(d.Text2.text(), " Jun-20");

    // Both lists start at the oldest quarter, and an end equal to the begin is refused just like
    // an earlier one. A line chart thus needs at least two quarters.
    user.answer_when(end_before_begin_message, dialogs::Answer::OK);
    ASSERT_TRUE(d.Command2.user_click());
    EXPECT_FALSE(key_chart_window_loaded());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.title, app_title);

    // List positions count from 0 and periods in the file from 1: position 2 is Dec-20, the third
    // number of a record, so record 5 gives 503.4.
    d.List1.user_select(2);
    d.List2.user_select(3);
    EXPECT_EQ(d.Text1.text(), " Dec-20");
    EXPECT_EQ(d.Text2.text(), " Mar-21");
    ASSERT_TRUE(d.Command2.user_click());
    ASSERT_TRUE(key_chart_window_loaded());
    EXPECT_TRUE(part_open[KeyWindow::AlmGraph]);
    EXPECT_TRUE(d.loaded()) << "the dialog stays for other quarters";
    EXPECT_EQ(chart().caption(), "Key Ratios Graphs");
    EXPECT_EQ(chart().chart().kind(), chart::Kind::Line);
    EXPECT_EQ(chart().chart().title(), "My inputs");
    EXPECT_EQ(legends(), (std::vector<std::string>{"Loans", "Investments", "Interest Income"}));
    const int records[] = {2, 5, 17};
    for (size_t k = 0; k < 3; ++k) {
        const chart::Series& s = chart().chart().series()[k];
        // Gives colours 9, 10 and 11 here. The formula repeats only after fourteen series, one
        // more than a chart may hold, so no two lines would share a colour.
        EXPECT_EQ(s.colour, static_cast<int>((k + 1 + 7) % 14 + 1));
        ASSERT_EQ(s.points.size(), 2u);
        EXPECT_FLOAT_EQ(s.points[0].value, records[k] * 100 + 3 + 0.4f);
        EXPECT_FLOAT_EQ(s.points[1].value, records[k] * 100 + 4 + 0.4f);
        EXPECT_EQ(s.points[0].label, " Dec-20");
        EXPECT_EQ(s.points[1].label, " Mar-21");
    }

    // Oldest to newest: all sixteen quarters.
    chart().unload();
    d.List1.user_select(0);
    d.List2.user_select(15);
    ASSERT_TRUE(d.Command2.user_click());
    EXPECT_EQ(chart().chart().series()[2].points.size(), 16u);
    EXPECT_FLOAT_EQ(chart().chart().series()[2].points[15].value, 1716.4f);

    ASSERT_TRUE(d.Command1.user_click());
    EXPECT_FALSE(part_open[KeyWindow::KRGetLineIndex]);

    // Print to PDF shows the chart's PDF dialog, which closes with the chart.
    const size_t boxes = user.boxes().size();
    ASSERT_TRUE(chart().Command5.user_click());
    EXPECT_EQ(user.boxes().size(), boxes);
    ASSERT_TRUE(key_graph_to_pdf().dialog().loaded());
    EXPECT_EQ(key_graph_to_pdf().dialog().caption(), "Select PDF File Name for Graph");
    chart().unload();
    EXPECT_FALSE(key_graph_to_pdf().dialog().loaded());
}

TEST_F(KeyCharts, PieDialogTakesOneQuarterAsWholeNumbers) {
    analyzed();
    KRInputPlots& w = open_input();
    tick(w, {1, 4, 8});
    ASSERT_TRUE(w.Command3().user_click());
    KRGetPieIndex& d = kr_get_pie_index();
    ASSERT_TRUE(d.loaded());
    EXPECT_EQ(d.caption(), "Date for computing Pie Chart");
    EXPECT_EQ(d.Text1.text(), " Jun-20");
    // Position 4 is the fifth quarter, so record 1 holds 105.4 there and its slice is 105. Each
    // slice is a series of its own with a single point.
    d.List1.user_select(4);
    EXPECT_EQ(d.Text1.text(), " Jun-21");
    ASSERT_TRUE(d.Command2.user_click());
    ASSERT_TRUE(key_chart_window_loaded());
    EXPECT_EQ(chart().chart().kind(), chart::Kind::Pie);
    ASSERT_EQ(chart().chart().series().size(), 3u);
    const double slices[] = {105, 405, 805};
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(chart().chart().series()[k].points.size(), 1u);
        EXPECT_EQ(chart().chart().series()[k].points[0].value, slices[k]);
    }
    EXPECT_EQ(legends(), (std::vector<std::string>{"Cash, Bank, & FRB Dep", "Net Loans", "TOTAL ASSETS"}));
}

TEST_F(KeyCharts, ARequestFromTheOtherWindowReplacesTheChartOnShow) {
    analyzed();
    KRInputPlots& in = open_input();
    tick(in, {1, 2});
    KRRatioPlots& r = open_ratios();  // opened last: the shared tables are its own now
    tick(r, {8, 59});
    // The request must carry the input window's own legends and quarters although the ratio window
    // was opened later; position 2 is Dec-20 here but Jun-22 among the ratio quarters.
    ASSERT_TRUE(in.Command2().user_click());
    KRGetLineIndex& d = kr_get_line_index();
    d.List1.user_select(2);
    d.List2.user_select(3);
    ASSERT_TRUE(d.Command2.user_click());
    EXPECT_EQ(legends(), (std::vector<std::string>{"Cash, Bank, & FRB Dep", "Loans"}));
    EXPECT_EQ(chart().chart().series()[0].points[0].label, " Dec-20");

    // With a chart on show, the button redraws it at once, without a click in the dialog. The
    // dialog keeps positions 2 and 3, which now mean Jun-22 and Sep-22, hence 803.4 for ratio 8.
    ASSERT_TRUE(r.Command2().user_click());  // Plot Data
    ASSERT_EQ(d.List1.list_count(), 10) << "the open dialog lists the ratio quarters";
    EXPECT_EQ(d.List1.list(0), " Dec-21");
    ASSERT_TRUE(key_chart_window_loaded());
    EXPECT_EQ(legends(), (std::vector<std::string>{"Ratio 8", "Ratio 59"}));
    const chart::Series& first = chart().chart().series()[0];
    ASSERT_EQ(first.points.size(), 2u);
    EXPECT_EQ(first.points[0].label, " Jun-22");
    EXPECT_FLOAT_EQ(first.points[0].value, 803.4f);
    EXPECT_EQ(common::graph_period_count, 10);
}

TEST_F(KeyCharts, TheDialogDrawsTheRequestItWasSentWhateverHappensSince) {
    analyzed();
    KRInputPlots& in = open_input();
    tick(in, {3});
    ASSERT_TRUE(in.Command2().user_click());
    KRRatioPlots& r = open_ratios();
    tick(r, {1, 2, 3, 4});
    r.form().unload();  // its closing writes its own ticks into the request
    KRGetLineIndex& d = kr_get_line_index();
    ASSERT_TRUE(d.loaded());
    // Only the end moves, as equal quarters would be refused. The first point is then record 3,
    // period 1, or 301.4, and not one of the four ratios ticked since.
    d.List2.user_select(1);
    ASSERT_TRUE(d.Command2.user_click());
    EXPECT_EQ(legends(), (std::vector<std::string>{"Less Loan Loss Allowance"}));
    EXPECT_FLOAT_EQ(chart().chart().series()[0].points[0].value, 301.4f);

    // The input window closes: its dialog goes with it, the chart stays.
    in.form().unload();
    EXPECT_FALSE(d.loaded());
    EXPECT_FALSE(part_open[KeyWindow::KRGetLineIndex]);
    EXPECT_TRUE(key_chart_window_loaded());
}

TEST_F(KeyCharts, AShortChartFileShowsTheNoDataMessageAndNoWindow) {
    analyzed();
    // Seven records where series 8 needs an eighth. The file exists, so the button still opens the
    // dialog; the shortage shows only when the chart is drawn.
    folder.write("keydata/krratio.grf", chart_file(7, 10));
    KRRatioPlots& r = open_ratios();
    tick(r, {8});
    ASSERT_TRUE(r.Command2().user_click());
    KRGetLineIndex& d = kr_get_line_index();
    d.List2.user_select(1);
    user.answer_when(common::no_chart_data_message("krratio.grf"), dialogs::Answer::OK);
    ASSERT_TRUE(d.Command2.user_click());
    EXPECT_FALSE(key_chart_window_loaded());
    EXPECT_FALSE(part_open[KeyWindow::AlmGraph]);
    EXPECT_EQ(user.boxes().size(), 1u);
}

// ---- The menu, help and workbooks ------------------------------------------------------

TEST_F(KeyCharts, WindowsCarryTheHelpOfTheirTopics) {
    analyzed();
    KRInputPlots& in = open_input();
    KRRatioPlots& r = open_ratios();
    tick(in, {1});
    // The line and pie dialogs of one window can be open side by side, which lets the loop below
    // check both.
    in.Command2().user_click();
    in.Command3().user_click();
    ASSERT_TRUE(main->menu().item("DisplayExcelGraphs").user_click());
    const std::pair<forms::Form*, int> windows[] = {
        {&in.form(), 2240},          {&r.form(), 2240}, {&kr_get_line_index(), 2240}, {&kr_get_pie_index(), 2240},
        {&key_chart_workbooks().form(), 1703},
    };
    help::stand_in().clear();
    for (const auto& [form, context] : windows) {
        SCOPED_TRACE(form->name());
        EXPECT_TRUE(form->loaded());
        EXPECT_EQ(form->link_topic(), form->name());
        form->show();  // in front: Help goes by its topic
        key_help_contents();
        ASSERT_FALSE(help::stand_in().calls().empty());
        EXPECT_EQ(help::stand_in().calls().back().context, context);
    }
}

TEST_F(KeyCharts, CustomizedExcelGraphsListsTheKrgraphsFolder) {
    fs::create_directory(folder / "krgraphs");
    folder.write("krgraphs/default.xls", "x");
    folder.write("krgraphs/mine.xls", "x");
    // A workbook in a neighbouring folder, which must not turn up in the list.
    fs::create_directory(folder / "almgraphs");
    folder.write("almgraphs/palvera.xls", "x");
    ASSERT_TRUE(main->menu().item("DisplayExcelGraphs").user_click());
    common::GetExcelGraphs& g = key_chart_workbooks();
    ASSERT_TRUE(g.form().loaded());
    std::vector<std::string> listed;
    for (int i = 0; i < g.List1().list_count(); ++i) listed.push_back(g.List1().list(i));
    EXPECT_EQ(listed, (std::vector<std::string>{"default.xls", "mine.xls"}));

    // Position 0 is default.xls. It can be selected, but the delete button refuses it and the file
    // stays.
    g.List1().user_select(0);
    user.answer_when(common::cannot_delete_default_workbook, dialogs::Answer::OK);
    ASSERT_TRUE(g.Command3().user_click());
    EXPECT_TRUE(fs::exists(folder / "krgraphs" / "default.xls"));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.title, app_title);
}

TEST_F(KeyCharts, CloseAllClosesTheChartWindowsAndSavesTheTicks) {
    analyzed();
    KRInputPlots& in = open_input();
    tick(in, {9});
    // Leaves a date dialog open on top of the selection window, so closing all has to take down
    // both and still save the tick.
    in.Command2().user_click();
    close_key_forms();
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(in.form().loaded());
    EXPECT_FALSE(kr_get_line_index().loaded());
    EXPECT_BYTES_EQ(" 1 \r\n 9 \r\n", saved(kr_input_selection_file));
}

}  // namespace
}  // namespace tessaly::key
