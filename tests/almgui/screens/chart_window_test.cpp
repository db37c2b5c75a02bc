// The chart window as the program installs it: reached from the Present
// Results items of the real main window, drawn from the scenario's chart files
// and statement, switched to monochrome, printed on the chosen printer and
// closed by the close-all.

#include "tests/almgui/screens/chart_rig.h"

#include "almgui/output/pdf_dialogs.h"
#include "common/pdf_output.h"

namespace tessaly::alm {
namespace {

using ChartWindow = ChartRig;

TEST_F(ChartWindow, ChangeInNii_FromTheMenuIsOneLineAtTheShocksWithoutLegend) {
    scenario_file("niichg.grf", kSevenShocks);
    // If opening did not reset this, the monochrome switch would go on to treat the chart as
    // having five series.
    graph_series_count = 5;  // left over from an earlier chart
    ASSERT_TRUE(item("display_change_in_nii").user_click());

    ASSERT_NE(main->active_child(), nullptr);
    EXPECT_EQ(main->active_child(), &window());
    EXPECT_EQ(window().caption(), "ALM Graphs");
    EXPECT_TRUE(part_open[Screen::AlmGraph]);
    EXPECT_EQ(help_context_now(), 2400);

    const chart::Chart& c = chart();
    EXPECT_EQ(c.kind(), chart::Kind::Line);
    EXPECT_EQ(c.title(), "Change in Net Interest Income");
    EXPECT_EQ(c.left_title(), "% Change in Net Interest Income");
    EXPECT_EQ(c.bottom_title(), "Shock Test in Basis Points");
    EXPECT_EQ(c.background(), chart::kWhite);
    EXPECT_FALSE(c.has_legend());
    EXPECT_EQ(graph_series_count, 1) << "a later monochrome switch treats it as one series";
    ASSERT_EQ(c.series().size(), 1u);
    const chart::Series& s = c.series()[0];
    // A chart's first series takes colour 9, which the palette maps to pure blue.
    EXPECT_EQ(s.colour, 9);
    EXPECT_EQ(chart::palette(s.colour), (chart::Rgb{0, 0, 255}));
    const double xs[] = {-300, -200, -100, 0, 100, 200, 300};
    const double values[] = {-12.5, -8.25, -4, 0, 3.5, 7, 10.75};
    ASSERT_EQ(s.points.size(), 7u);
    for (size_t j = 0; j < 7; ++j) {
        EXPECT_EQ(s.points[j].x, xs[j]) << j;
        EXPECT_EQ(s.points[j].value, values[j]) << j;
        // The points are placed by their shock value on the x axis, so they carry no labels,
        // unlike the income lines.
        EXPECT_TRUE(s.points[j].label.empty()) << j;
    }
    EXPECT_GE(c.draw_count(), 1);

    // The button row and the page-shaped chart below it.
    const forms::CommandButton* buttons[] = {&window().Command1, &window().Command2, &window().Command3,
                                             &window().Command4, &window().Command5};
    const char* captions[] = {"&Close", "&Copy to Clipboard", "&Show in Monochrome", "&Print", "Print to PD&F"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i]->caption(), captions[i]);
        // The buttons stand in one row at a fixed step of 1900, from 0 for Close to 7600 for Print
        // to PDF.
        EXPECT_EQ(buttons[i]->left(), i * 1900);
        EXPECT_EQ(buttons[i]->top(), 0);
    }
    EXPECT_EQ(window().Graph1.top(), 1000);
    // The chart has the proportions of a letter page on its side: a width of 11000 would give a
    // height of 8500. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(window().Graph1.width() * 8.5 / 11, window().Graph1.height(), 2);
    EXPECT_LE(window().Graph1.left() + window().Graph1.width(), window().width());
}

TEST_F(ChartWindow, ChangeInNi_MissingShortOrGarbledFileSaysRunAnAnalysisAndShowsNoChart) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
    };
    // Each file fails at a different step: opening it, reading all seven announced points when
    // only two are there, turning "abc" into a number, accepting -4 as a count, and finding any
    // count at all.
    const Case cases[] = {
        {"no file", nullptr},
        {"fewer points than announced", "7\r\n-300,-1\r\n-200,-0.5\r\n"},
        {"a letter for a number", "2\r\n-100,abc\r\n100,2\r\n"},
        {"a count that is not one", "-4\r\n"},
        {"empty", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Takes away the previous case's file, so that "no file" holds wherever it stands in the
        // table.
        std::filesystem::remove(dir / "ALM01" / "nichg.grf");
        if (k.bytes) scenario_file("nichg.grf", k.bytes);
        // The count of one box below applies to this case alone.
        user.clear_log();
        user.answer_when(common::no_chart_data_message("nichg.grf"), dialogs::Answer::OK);
        ASSERT_TRUE(item("display_change_in_ni").user_click());
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
        EXPECT_NE(user.boxes()[0].box.text.find("Run an analysis first."), std::string::npos);
        // A failed load must leave no trace: no loaded window, no open flag and no active child
        // that would block or confuse the next opening.
        EXPECT_FALSE(window().loaded());
        EXPECT_FALSE(part_open[Screen::AlmGraph]);
        EXPECT_EQ(main->active_child(), nullptr);
    }
    // Once the run has written it, the same item draws it.
    scenario_file("nichg.grf", kSevenShocks);
    // No answer is scripted for this opening, as a good file must raise no message.
    user.clear_log();
    ASSERT_TRUE(item("display_change_in_ni").user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_TRUE(window().loaded());
    EXPECT_EQ(chart().title(), "Change in Net Income");
    EXPECT_EQ(chart().series().at(0).points.size(), 7u);
}

TEST_F(ChartWindow, IncomeLines_TakeTheirOwnRecordsAndTheFirstYearsOfEach) {
    scenario_file("income.grf", income_grf());
    struct Case {
        Integer mode;
        size_t points;
    };
    // Both modes read the same file and differ in how much of each record they take: mode 5 takes
    // the first four points and mode 6 all six.
    for (const Case& k : {Case{5, 4}, Case{6, 6}}) {
        SCOPED_TRACE(k.mode);
        // Records that are not next to each other show that a series is looked up by its record
        // number and not by its place in the request.
        request_income(k.mode, {2, 5});
        ASSERT_TRUE(show_window("AlmGraph"));
        const chart::Chart& c = chart();
        EXPECT_EQ(c.kind(), chart::Kind::Line);
        EXPECT_EQ(c.left_title(), "Income ($000s)");
        EXPECT_EQ(c.bottom_title(), "Rate shock of +200 basis points\n* = Shocked Income");
        ASSERT_EQ(c.series().size(), 2u);
        const Integer records[] = {2, 5};
        const int colours[] = {9, 10};
        const char* labels[] = {"Year 1", "Year 1*", "Year 2*", "Year 3*", "Year 4*", "Year 5*"};
        for (size_t i = 0; i < 2; ++i) {
            const chart::Series& s = c.series()[i];
            // Legends are indexed by record number, so the second series takes entry 5, while its
            // colour follows its place in the chart.
            EXPECT_EQ(s.legend, graph_series_legend[static_cast<size_t>(records[i])]);
            EXPECT_EQ(s.colour, colours[i]);
            ASSERT_EQ(s.points.size(), k.points);
            for (size_t j = 0; j < k.points; ++j) {
                EXPECT_EQ(s.points[j].label, labels[j]);
                // The x values are just the point's position, counted from 0; the year is in the
                // label.
                EXPECT_EQ(s.points[j].x, static_cast<double>(j));
                EXPECT_EQ(s.points[j].value, records[i] * 100 + static_cast<int>(j) + 1);
            }
        }
        // Without closing, the second mode would find the window open and still see the first
        // chart.
        window().Command1.user_click();
        EXPECT_FALSE(part_open[Screen::AlmGraph]);
    }
}

TEST_F(ChartWindow, StatementPie_TakesTheTickedLinesBalancesFromTheReloadedStatement) {
    std::string finance;
    for (int line = 1; line <= 119; ++line) finance += " " + std::to_string(line * 10) + " \r\n";
    scenario_file("finance.dat", finance);
    // Balances that cannot come from the file: if the statement were not read again, the slices
    // would show -1.
    finance_amount.fill(-1);  // the window reloads the statement
    graph_mode = 7;
    graph_title = "Financial Statement Graphs";
    graph_series_count = 2;
    // graph_series is used from index 1, and each entry names a statement line. That line number,
    // not the slice's position, then picks the legend.
    graph_series[1] = 80;
    graph_series[2] = 119;
    graph_series_legend[80] = "TOTAL ASSETS    ";
    graph_series_legend[119] = "TOTAL LIAB & CAP";
    ASSERT_TRUE(show_window("AlmGraph"));
    const chart::Chart& c = chart();
    EXPECT_EQ(c.kind(), chart::Kind::Pie);
    EXPECT_TRUE(c.percent_labels());
    ASSERT_EQ(c.series().size(), 2u);
    EXPECT_EQ(c.series()[0].legend, "TOTAL ASSETS    ");
    EXPECT_EQ(c.series()[0].points.at(0).value, 800);
    EXPECT_EQ(c.series()[0].colour, 9);
    EXPECT_EQ(c.series()[1].legend, "TOTAL LIAB & CAP");
    EXPECT_EQ(c.series()[1].points.at(0).value, 1190);
    EXPECT_EQ(c.series()[1].colour, 10);
    window().unload();

    // No statement: a message, no chart.
    std::filesystem::remove(dir / "ALM01" / "finance.dat");
    user.answer_when(common::no_statement_message, dialogs::Answer::OK);
    // The result is left unchecked; what counts is that the message came and the window is not
    // loaded.
    show_window("AlmGraph");
    EXPECT_FALSE(window().loaded());
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(ChartWindow, Monochrome_GivesMarkersAndPatternsAndColourComesBack) {
    scenario_file("income.grf", income_grf());
    // Three series, so markers and colours that go up by one each can be told apart.
    request_income(5, {1, 3, 6});
    ASSERT_TRUE(show_window("AlmGraph"));
    common::AlmGraph& w = window();
    // Kept to show that the switch redraws the chart exactly once.
    const int draws = chart().draw_count();

    ASSERT_TRUE(w.Command3.user_click());
    EXPECT_EQ(w.Command3.caption(), "&Show in Color");
    EXPECT_TRUE(chart().monochrome());
    for (int i = 1; i <= 3; ++i) {
        const chart::Series& s = chart().series()[static_cast<size_t>(i - 1)];
        // Markers follow the series position and wrap at 13: series 1 to 3 get markers 1 to 3, and
        // a thirteenth would get 0.
        EXPECT_EQ(s.marker, i % 13) << i;
        // In monochrome the lines share pattern 1 and differ only by their markers.
        EXPECT_EQ(s.pattern, 1) << i;
    }
    EXPECT_EQ(chart().draw_count(), draws + 1);

    ASSERT_TRUE(w.Command3.user_click());
    EXPECT_EQ(w.Command3.caption(), "&Show in Monochrome");
    EXPECT_FALSE(chart().monochrome());
    const int colours[] = {9, 10, 11};
    for (int i = 1; i <= 3; ++i) {
        const chart::Series& s = chart().series()[static_cast<size_t>(i - 1)];
        EXPECT_EQ(s.colour, colours[i - 1]) << i;
        // Lines go back to pattern 3 in colour, whereas the pie below goes back to 0.
        EXPECT_EQ(s.pattern, 3) << i;
        EXPECT_EQ(s.marker, i % 13) << "markers of the switch stay";
    }
    w.unload();

    // A pie gets fill patterns, and solid fills back.
    std::string finance;
    for (int line = 1; line <= 119; ++line) finance += " 5 \r\n";
    scenario_file("finance.dat", finance);
    graph_mode = 7;
    // graph_series_count and graph_series must be set again, since the income request above left
    // three series in them.
    graph_series_count = 2;
    graph_series[1] = 1;
    graph_series[2] = 2;
    ASSERT_TRUE(show_window("AlmGraph"));
    EXPECT_FALSE(chart().monochrome()) << "each opening starts in colour";
    EXPECT_EQ(w.Command3.caption(), "&Show in Monochrome");
    w.Command3.user_click();
    // Slices are told apart by pattern, numbered from 1 by position, where the lines were told
    // apart by marker.
    EXPECT_EQ(chart().series()[0].pattern, 1);
    EXPECT_EQ(chart().series()[1].pattern, 2);
    // -1 means that no marker was set; the switch gives markers to lines only.
    EXPECT_EQ(chart().series()[1].marker, -1);
    w.Command3.user_click();
    EXPECT_EQ(chart().series()[0].pattern, 0);
    EXPECT_EQ(chart().series()[1].colour, 10);
}

TEST_F(ChartWindow, Print_GoesToTheChosenPrinterAndLeavesCurrentAndDefaultAlone) {
    scenario_file("niichg.grf", kSevenShocks);
    ASSERT_TRUE(item("display_change_in_nii").user_click());
    // Current and default both start on the printer that is not chosen below, so a print that
    // changed either of them would show.
    print::printers().set_current("Office Laser");
    print::printers().set_default("Office Laser");

    // An empty choice stands for cancelling the printer dialog.
    choose_printer(std::nullopt);
    window().Command4.user_click();
    EXPECT_EQ(laser->jobs_sent() + inkjet->jobs_sent(), 0) << "cancelled: nothing printed";

    window().Command3.user_click();  // monochrome prints monochrome
    choose_printer("Desk Inkjet");
    window().Command4.user_click();
    EXPECT_EQ(inkjet->jobs_sent(), 1);
    EXPECT_EQ(inkjet->pages_sent(), 1);
    EXPECT_EQ(laser->jobs_sent(), 0);
    // The renderer records the state it was asked to print in, which shows that the switch reaches
    // the paper and not just the screen.
    EXPECT_TRUE(renderer.monochrome_seen);
    // Printing on another printer must not move the program's current printer or the default, on
    // which later printing depends.
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(print::printers().default_name(), "Office Laser");
    EXPECT_TRUE(user.boxes().empty());

    // A printer that refuses the job is said so, and nothing changes either.
    inkjet->set_refuse_jobs(true);
    choose_printer("Desk Inkjet");
    user.answer_when("Unable to access printer", dialogs::Answer::OK);
    window().Command4.user_click();
    EXPECT_EQ(user.boxes().size(), 1u);
    // Still the one job sent before the refusal; the refused job is not counted.
    EXPECT_EQ(inkjet->jobs_sent(), 1);
    EXPECT_EQ(print::printers().default_name(), "Office Laser");

    window().Command2.user_click();
    EXPECT_EQ(renderer.copies, 1);
}

TEST_F(ChartWindow, OpenWindowKeepsItsChartUntilClosedAndTheCloseAllClosesIt) {
    scenario_file("niichg.grf", kSevenShocks);
    // Two points against the seven of the other file, so the number of points also tells which
    // file was drawn.
    scenario_file("nichg.grf", "2\r\n-100,-1\r\n100,1\r\n");
    ASSERT_TRUE(item("display_change_in_nii").user_click());
    const int draws = chart().draw_count();
    // The click itself succeeds although the chart stays; the item only activates the window that
    // is open.
    ASSERT_TRUE(item("display_change_in_ni").user_click());
    EXPECT_EQ(chart().title(), "Change in Net Interest Income") << "only brought to the front";
    EXPECT_EQ(chart().draw_count(), draws);

    unload_input_forms();
    // The chart window has nothing to ask about, so it must not stop the close-all.
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(window().loaded());
    EXPECT_FALSE(part_open[Screen::AlmGraph]);

    // The same item that changed nothing above now reads its own file, because the window has to
    // load again.
    ASSERT_TRUE(item("display_change_in_ni").user_click());
    EXPECT_EQ(chart().title(), "Change in Net Income");
    EXPECT_EQ(chart().series().at(0).points.size(), 2u);
}

// The program hands the chart window its PDF dialog: Print to PDF opens the
// graph's file-name dialog, and the dialog closes with its chart.
TEST_F(ChartWindow, PrintToPdf_OpensTheGraphsFileDialogWhichClosesWithTheChart) {
    scenario_file("niichg.grf", kSevenShocks);
    ASSERT_TRUE(item("display_change_in_nii").user_click());
    // Showing the chart alone must not open the dialog.
    ASSERT_FALSE(graph_to_pdf_dialog().loaded());

    EXPECT_TRUE(window().Command5.user_click());
    EXPECT_TRUE(graph_to_pdf_dialog().loaded());
    EXPECT_TRUE(graph_to_pdf_dialog().visible());

    // Only the chart is told to close with the others; the dialog belongs to it and has to go at
    // the same time.
    unload_input_forms();
    EXPECT_FALSE(window().loaded());
    EXPECT_FALSE(graph_to_pdf_dialog().loaded()) << "the dialog outlived its chart";
}

// The key-ratio kinds the window carries for the key-ratio program.
TEST_F(ChartWindow, KeyRatioLines_ReadWholeRecordsAndTheCaptionSaysKeyRatios) {
    // data_location is set to "key" below, and the chart files are then read from this folder
    // instead of the scenario's.
    std::filesystem::create_directory(dir / "keydata");
    std::string file;
    for (int r = 1; r <= 3; ++r) {
        // Sixteen values a record, broken after every fifth, so a record covers four lines of 5,
        // 5, 5 and 1. Period p of record r is r * 100 + p. A reader that took a line for a record
        // would go wrong from the second record on.
        for (int p = 1; p <= 16; ++p) file += std::to_string(r * 100 + p) + (p % 5 == 0 ? "\r\n" : ",");
        file += "\r\n";
    }
    dir.write("keydata/krline.grf", file);
    data_location = "key";
    graph_mode = 9;
    graph_file_name = "krline.grf";
    graph_period_count = 16;
    // Both ends count: periods 3 to 10 are eight points.
    graph_begin_period = 3;
    graph_end_period = 10;
    graph_series_count = 2;
    graph_series[1] = 2;
    graph_series[2] = 3;
    for (int p = 1; p <= 16; ++p) graph_x_labels[static_cast<size_t>(p)] = "Q" + std::to_string(p);
    ASSERT_TRUE(show_window("AlmGraph"));
    EXPECT_EQ(window().caption(), "Key Ratios Graphs");
    ASSERT_EQ(chart().series().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const chart::Series& s = chart().series()[i];
        ASSERT_EQ(s.points.size(), 8u);
        // For the first series, record 2, this runs from 203 to 210; for the second, record 3,
        // from 303 to 310.
        EXPECT_EQ(s.points.front().value, (i + 2) * 100 + 3);
        EXPECT_EQ(s.points.back().value, (i + 2) * 100 + 10);
        // Labels are indexed by period, so the first point shown is Q3 and not Q1.
        EXPECT_EQ(s.points.front().label, "Q3");
    }
    window().unload();

    dir.write("keydata/krpie.grf", file);
    graph_mode = 8;
    graph_file_name = "krpie.grf";
    // The last period stands alone on the fourth line of its record, so 116 and 316 come out only
    // if the whole record is read across its line breaks.
    graph_pie_period = 16;
    // The count of 2 set for the lines still holds; only the records change, to 1 and 3, so the
    // pie has to skip record 2.
    graph_series[1] = 1;
    graph_series[2] = 3;
    ASSERT_TRUE(show_window("AlmGraph"));
    EXPECT_EQ(chart().kind(), chart::Kind::Pie);
    EXPECT_EQ(chart().series().at(0).points.at(0).value, 116);
    EXPECT_EQ(chart().series().at(1).points.at(0).value, 316);
}

}  // namespace
}  // namespace tessaly::alm
