// The chart selections as the program installs them: opened from the Present
// Results items of the real main window over the shipped statement titles,
// ticked with the mouse, plotted into the real chart window and closed into
// the scenario's selection file.
#include "tests/almgui/screens/chart_rig.h"

#include "almgui/core/screen_registry.h"
#include "almgui/output/chart_selections.h"
#include "common/chart_request.h"

namespace tessaly::alm {
namespace {

// The statement line a row of the pie selection carries; 0 on title rows.
int statement_line_of_row(int row) {
    // The group title rows, from the top.
    const int titles[] = {1, 3, 4, 30, 52, 53, 61, 66, 72, 79, 91, 92, 98, 105, 112, 120, 128, 132};
    int line = 0;
    for (int r = 1; r <= row; ++r) {
        bool title = false;
        for (int t : titles) title = title || t == r;
        if (r == row) return title ? 0 : line + 1;
        if (!title) ++line;
    }
    // Reached only for rows below 1, where the loop never runs.
    return 0;
}

// The inverse of statement_line_of_row, found by trying the rows from the top. Pass a line from 1
// to 119: 0 would match the first title row, and a number no row carries gives -1.
int row_of_line(int line) {
    for (int row = 1; row <= finance_plot_rows; ++row)
        if (statement_line_of_row(row) == line) return row;
    return -1;
}

class ChartSelections : public ChartRig {
protected:
    void SetUp() override {
        ChartRig::SetUp();
        scenario_file("financex.ttl",
                      test::read_bytes(std::string(TESSALY_FIXTURES) + "/../../defaults/program/ALM01/financex.ttl"));
        std::string finance;
        for (int line = 1; line <= 119; ++line) finance += " " + std::to_string(line * 10) + " \r\n";
        scenario_file("finance.dat", finance);
    }
    // The selection windows are reached through free functions and are not members of the fixture,
    // so they are destroyed here, before the rig itself is taken down.
    void TearDown() override {
        destroy_finance_plots();
        destroy_income_plots();
        ChartRig::TearDown();
    }
    FinancePlots& pies() { return finance_plots(); }
    grid::Sheet& grid() { return finance_plots().vaSpread1(); }
    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void open_pies() { ASSERT_TRUE(item("display_finance_pie").user_click()); }
    // A click toggles the box, so a line named twice, or one already ticked, ends up unticked.
    void tick_lines(const std::vector<int>& lines) {
        for (int line : lines) grid().user_click(1, row_of_line(line));
    }
    // Walks the rows from the top, so the lines come out in ascending order whatever order they
    // were ticked in. Expected lists must be ascending too.
    std::vector<int> ticked_lines() {
        std::vector<int> out;
        for (int row = 1; row <= grid().max_rows(); ++row)
            if (pies().ticked(row)) out.push_back(statement_line_of_row(row));
        return out;
    }
    std::string saved(const char* file) { return dir.read("ALM01/" + std::string(file)); }
};

TEST_F(ChartSelections, Pies_ListEveryStatementLineOnceUnderItsGroupTitles) {
    open_pies();
    EXPECT_EQ(main->active_child(), &pies().form());
    EXPECT_EQ(pies().form().caption(), "Financial Statement Graphs");
    EXPECT_EQ(pies().form().back_color(), grid::kWhite);
    EXPECT_TRUE(part_open[Screen::FinancePlots]);
    EXPECT_EQ(help_context_now(), 2200);
    EXPECT_EQ(pies().Text1().text(), "Financial Statement Graphs");
    // 119 statement lines and 18 group titles.
    EXPECT_EQ(grid().max_rows(), 137);
    EXPECT_EQ(grid().max_cols(), 1);
    EXPECT_EQ(grid().text(0, 0), "Financial Statement Line Item");
    EXPECT_EQ(grid().text(1, 0), "Plot?");
    EXPECT_EQ(grid().scroll_bars(), grid::ScrollBars::Vertical);

    int lines = 0;
    for (int row = 1; row <= 137; ++row) {
        SCOPED_TRACE(row);
        const int line = statement_line_of_row(row);
        if (line == 0) {
            EXPECT_EQ(grid().cell_type(1, row), grid::CellType::StaticText);
            EXPECT_EQ(grid().text(0, row).substr(0, 1), "\n");
            EXPECT_EQ(grid().row_height(row), 25);
            // Series 0 marks a row that cannot be plotted; real lines start at 1.
            EXPECT_EQ(pies().series_of_row(row), 0);
            continue;
        }
        ++lines;
        EXPECT_EQ(grid().cell_type(1, row), grid::CellType::CheckBox);
        EXPECT_EQ(grid().value(1, row), "0");
        EXPECT_EQ(pies().series_of_row(row), line);
        EXPECT_EQ(grid().text(0, row), finance_title[static_cast<size_t>(line)]);
    }
    EXPECT_EQ(lines, 119);
    EXPECT_EQ(grid().text(0, 1), "\nASSETS");
    EXPECT_EQ(grid().text(0, 53), "\nA. FIXED-RATE BONDS & CDs");
    EXPECT_EQ(grid().text(0, 132), "\nCAPITAL");
    EXPECT_EQ(grid().text(0, 90), "  TOTAL ASSETS          ");
    EXPECT_EQ(common::graph_series_legend[80], "  TOTAL ASSETS  ");

    // Choosing the item again only brings the window to the front.
    tick_lines({5});
    // A title other than the default, together with a tick, would show it if the second opening
    // filled the window afresh.
    pies().Text1().set_text("Kept");
    open_pies();
    EXPECT_EQ(ticked_lines(), (std::vector<int>{5}));
    EXPECT_EQ(pies().Text1().text(), "Kept");
}

TEST_F(ChartSelections, Pies_TwoTickedLinesPlotAsTwoSlicesWithTheirShortTitles) {
    open_pies();
    tick_lines({80, 119});
    EXPECT_EQ(grid().text(1, row_of_line(80)), "Yes");
    // The next line down stays blank, so the tick did not spill over to a neighbour.
    EXPECT_EQ(grid().text(1, row_of_line(81)), "");
    ASSERT_TRUE(pies().Command2().user_click());

    // Plotting hands the request to the chart window through the shared variables in common; mode
    // 7 is the statement pie.
    EXPECT_EQ(common::graph_mode, 7);
    EXPECT_EQ(common::graph_axis_title, "Balance in ($000s)");
    ASSERT_TRUE(chart_window().loaded());
    EXPECT_EQ(main->active_child(), &chart_window());
    const chart::Chart& c = chart();
    EXPECT_EQ(c.kind(), chart::Kind::Pie);
    EXPECT_EQ(c.title(), "Financial Statement Graphs");
    ASSERT_EQ(c.series().size(), 2u);
    // Slices follow the order of the lines, and their legends are the short titles, not the text
    // shown in the grid.
    EXPECT_EQ(c.series()[0].legend, finance_short_title[80]);
    EXPECT_EQ(c.series()[0].points.at(0).value, 800);
    EXPECT_EQ(c.series()[1].legend, finance_short_title[119]);
    EXPECT_EQ(c.series()[1].points.at(0).value, 1190);

    // An unticked box loses its "Yes".
    grid().user_click(1, row_of_line(80));
    EXPECT_EQ(grid().value(1, row_of_line(80)), "0");
    EXPECT_EQ(grid().text(1, row_of_line(80)), "");
}

TEST_F(ChartSelections, Pies_NoTickOrMoreThanThirteenRefuseAndClosingKeepsTheTopThirteen) {
    open_pies();
    // Plot is pressed with nothing ticked, so the only box may be this refusal.
    user.answer_when(no_graphs_selected_message, dialogs::Answer::OK);
    ASSERT_TRUE(pies().Command2().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[0].box.title, app_title);
    EXPECT_FALSE(chart_window().loaded());

    // One line more than the thirteen allowed. The last, 119, is also the lowest in the grid, so
    // it is the one dropped when the selection is saved.
    const std::vector<int> fourteen = {1, 2, 3, 27, 48, 55, 59, 64, 70, 81, 86, 92, 98, 119};
    tick_lines(fourteen);
    // Drops the first refusal from the log, so the count below covers the second one alone.
    user.clear_log();
    user.answer_when(graph_limit_message, dialogs::Answer::OK);
    ASSERT_TRUE(pies().Command2().user_click());
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_FALSE(chart_window().loaded());
    EXPECT_EQ(ticked_lines(), fourteen) << "the ticks stay";

    // Closing does not refuse fourteen ticks as plotting did; it saves the first thirteen without
    // a message.
    ASSERT_TRUE(pies().Command1().user_click());
    EXPECT_FALSE(pies().form().loaded());
    EXPECT_FALSE(part_open[Screen::FinancePlots]);
    // The file holds the count and then one line number per row, each with a space on both sides
    // and a CRLF.
    std::string expected = " 13 \r\n";
    for (size_t i = 0; i < 13; ++i) expected += " " + std::to_string(fourteen[i]) + " \r\n";
    EXPECT_BYTES_EQ(saved("fingraph.ctl"), expected);

    // Reopening ticks those thirteen again; Clear Selections clears them all.
    open_pies();
    // The fourteenth tick is gone for good, because the window fills itself from the file.
    EXPECT_EQ(ticked_lines(), std::vector<int>(fourteen.begin(), fourteen.begin() + 13));
    EXPECT_EQ(grid().text(1, row_of_line(119)), "");
    EXPECT_EQ(grid().text(1, row_of_line(98)), "Yes");
    ASSERT_TRUE(pies().Command3().user_click());
    EXPECT_TRUE(ticked_lines().empty());
    EXPECT_EQ(grid().text(1, row_of_line(1)), "");
    // The cursor returns to the first box that can be ticked; row 1 is the ASSETS title.
    EXPECT_EQ(grid().active_row(), 2);
    EXPECT_EQ(grid().active_col(), 1);
    // Nothing ticked still saves: a count of 0.
    unload_input_forms();
    // The close-all saves the selection just as the Close button does, and replaces the thirteen
    // lines saved before.
    EXPECT_FALSE(pies().form().loaded());
    EXPECT_BYTES_EQ(saved("fingraph.ctl"), " 0 \r\n");
}

TEST_F(ChartSelections, Pies_RestoreTicksWhatTheFileHoldsAsFarAsItCanBeRead) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
        std::vector<int> lines;
    };
    // The count limits how many numbers are taken, so the 5 after a count of 0 is ignored. Numbers
    // have to ascend: 3 after 5 is not ticked. A letter ends the reading, which keeps 4 and loses
    // 9, and a number above 119 ticks nothing.
    const Case cases[] = {
        {"no file", nullptr, {}},
        {"empty", "", {}},
        {"a count of 0", " 0 \r\n 5 \r\n", {}},
        {"two lines", " 2 \r\n 1 \r\n 80 \r\n", {1, 80}},
        {"a smaller number after a larger one", " 2 \r\n 5 \r\n 3 \r\n", {5}},
        {"fewer numbers than counted", " 3 \r\n 4 \r\n 9 \r\n", {4, 9}},
        {"a letter among the numbers", " 3 \r\n 4 \r\nx\r\n 9 \r\n", {4}},
        {"a number past the last line", " 2 \r\n 119 \r\n 120 \r\n", {119}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Otherwise the "no file" rule would depend on what an earlier case or window left behind.
        std::filesystem::remove(dir / "ALM01" / "fingraph.ctl");
        // An empty string is not a null pointer, so the "empty" case writes a file of no bytes
        // while "no file" writes none.
        if (k.bytes) scenario_file("fingraph.ctl", k.bytes);
        user.clear_log();
        open_pies();
        // A damaged selection file is not reported; what could be read is used.
        EXPECT_TRUE(user.boxes().empty());
        EXPECT_EQ(ticked_lines(), k.lines);
        // The next case needs a new window, since opening one that is already loaded would not
        // read the file again.
        destroy_finance_plots();
    }
}

TEST_F(ChartSelections, Pies_TitleIsCutToFortyCharactersAsItIsTyped) {
    open_pies();
    pies().Text1().set_focus();
    // Taking the focus selects the whole title, 26 characters, so typing replaces it instead of
    // adding to it.
    EXPECT_EQ(pies().Text1().sel_length(), static_cast<int>(std::string("Financial Statement Graphs").size()));
    const std::string typed = "Balance sheet mix of the largest accounts!";  // 42
    // 45 characters go in and the first 40 stay, ending in "largest account".
    pies().Text1().user_replace(typed + "xyz");
    EXPECT_EQ(pies().Text1().text(), typed.substr(0, 40));
    tick_lines({80});
    ASSERT_TRUE(pies().Command2().user_click());
    EXPECT_EQ(chart().title(), typed.substr(0, 40));
}

TEST_F(ChartSelections, Income_TwoTickedLinesOverThreeYearsAndTheTicksAreKept) {
    scenario_file("income.grf", income_grf());
    ASSERT_TRUE(item("display_inc_sim_graph").user_click());
    IncomePlots& w = income_plots();
    EXPECT_EQ(main->active_child(), &w.form());
    EXPECT_EQ(w.form().caption(), "Income Simulation Line Graphs");
    EXPECT_TRUE(part_open[Screen::IncomePlots]);
    EXPECT_EQ(help_context_now(), 2300);
    EXPECT_EQ(w.Text1().text(), "Income Statement Graphs");
    EXPECT_EQ(w.vaSpread1().max_rows(), 6);
    EXPECT_EQ(w.vaSpread1().scroll_bars(), grid::ScrollBars::None);
    EXPECT_EQ(w.vaSpread1().text(0, 0), "Income Statement Line Item");
    EXPECT_EQ(w.vaSpread1().text(0, 5), "Net Interest Income (NII)");
    EXPECT_EQ(w.Command2().caption(), "Plot &3 Yrs");
    EXPECT_EQ(w.Command3().caption(), "Plot &5 Yrs");

    w.vaSpread1().user_click(1, 2);
    // This grid has no title rows, so the row number is also the record number in income.grf.
    w.vaSpread1().user_click(1, 5);
    ASSERT_TRUE(w.Command2().user_click());
    EXPECT_EQ(common::graph_mode, 5);
    ASSERT_TRUE(chart_window().loaded());
    const chart::Chart& c = chart();
    EXPECT_EQ(c.kind(), chart::Kind::Line);
    EXPECT_EQ(c.left_title(), "Income ($000s)");
    EXPECT_EQ(c.bottom_title(), "Rate shock of +200 basis points\n* = Shocked Income");
    ASSERT_EQ(c.series().size(), 2u);
    EXPECT_EQ(c.series()[0].legend, "Investment Interest Income");
    EXPECT_EQ(c.series()[1].legend, "Net Interest Income (NII)");
    // Three years make four points: the unshocked first year, then three shocked years marked with
    // a star.
    const char* labels[] = {"Year 1", "Year 1*", "Year 2*", "Year 3*"};
    for (size_t i = 0; i < 2; ++i) {
        const int record = i == 0 ? 2 : 5;
        ASSERT_EQ(c.series()[i].points.size(), 4u);
        for (size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(c.series()[i].points[j].label, labels[j]);
            // The value spells out its origin: record 5 at its fourth point is 5 * 100 + 3 + 1 =
            // 504.
            EXPECT_EQ(c.series()[i].points[j].value, record * 100 + static_cast<int>(j) + 1);
        }
    }

    ASSERT_TRUE(w.Command1().user_click());
    EXPECT_FALSE(part_open[Screen::IncomePlots]);
    // A count of 2, then the ticked rows 2 and 5, in the same layout as the pie selection's file.
    EXPECT_BYTES_EQ(saved("incgraph.ctl"), " 2 \r\n 2 \r\n 5 \r\n");
    ASSERT_TRUE(item("display_inc_sim_graph").user_click());
    // The reference taken before closing still serves, as closing unloads the window without
    // destroying the object.
    EXPECT_TRUE(w.ticked(2));
    EXPECT_TRUE(w.ticked(5));
    EXPECT_FALSE(w.ticked(1));
}

TEST_F(ChartSelections, Income_WithoutAnAnalysisOpensAndPlottingSaysRunOneThenChartsTheNewFile) {
    ASSERT_TRUE(item("display_inc_sim_graph").user_click());
    IncomePlots& w = income_plots();
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_TRUE(w.form().loaded());

    // Both the tick and the chart file are missing here; the missing tick is reported first.
    user.answer_when(no_graphs_selected_message, dialogs::Answer::OK);
    ASSERT_TRUE(w.Command3().user_click());
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_FALSE(chart_window().loaded());

    w.vaSpread1().user_click(1, 6);
    user.clear_log();
    // With a row ticked, the same button gets as far as the file and names it in the message.
    user.answer_when(common::no_chart_data_message("income.grf"), dialogs::Answer::OK);
    ASSERT_TRUE(w.Command3().user_click());
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_FALSE(chart_window().loaded());

    // The analysis has run meanwhile; a change-in-NI chart came and went.
    scenario_file("income.grf", income_grf());
    // This chart goes through the same window and shared request variables, so the next income
    // plot has to set its own mode, titles and series again.
    scenario_file("nichg.grf", kSevenShocks);
    ASSERT_TRUE(item("display_change_in_ni").user_click());
    // The window must be closed first, because an open chart window keeps the chart it has.
    ASSERT_TRUE(chart_window().unload());
    user.clear_log();
    // The tick on row 6 is still there from before the other chart, so nothing is selected again.
    ASSERT_TRUE(w.Command3().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(common::graph_mode, 6);
    const chart::Chart& c = chart();
    EXPECT_EQ(c.bottom_title(), "Rate shock of +200 basis points\n* = Shocked Income");
    ASSERT_EQ(c.series().size(), 1u);
    EXPECT_EQ(c.series()[0].legend, "Net Income(NI)");
    ASSERT_EQ(c.series()[0].points.size(), 6u);
    EXPECT_EQ(c.series()[0].points[5].label, "Year 5*");
    // Record 6 at its sixth point: 6 * 100 + 5 + 1.
    EXPECT_EQ(c.series()[0].points[5].value, 606);
}

}  // namespace
}  // namespace tessaly::alm
