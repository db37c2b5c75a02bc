// The chart of accounts as the program installs it: reached from Options,
// its 136 rows, titles held to their widths with the "*" mark kept in front,
// moves that skip headings and fixed lines, and a save that rewrites
// financex.ttl byte for byte with its warning.
#include "almgui/statement/chart_of_accounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/core/screen_writers.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/statement/finance_statement.h"
#include "common/data_files.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

using test::golden;
using test::read_bytes;
using Chart = ChartOfAccountsScreen;
namespace keys = forms::keys;

class ChartOfAccounts : public test_rig::StatementRig {
protected:
    // Options > Chart of Accounts, as the user picks it.
    Chart& open_chart() {
        // EXPECT is used here because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(item("edit_chart_of_accounts").user_click());
        Chart* s = chart_of_accounts_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    void click_save(Chart& s) {
        // The answer is set up before the click because the warning comes up while the click is
        // still being handled. The ASSERT below ends only this helper when it fails, not the test
        // that called it.
        user.answer_when("You have changed the Chart of Accounts.  Be sure to change the corresponding parameters.",
                         dialogs::Answer::OK);
        ASSERT_TRUE(static_cast<forms::ThreeDButton&>(s.save_button()).user_click());
    }
    // Raw bytes, line ends included, so the 48-byte step from one record to the next can be relied
    // on by the helper below.
    std::string chart_bytes() const { return dir.read("ALM01/financex.ttl"); }
    // Record `line` of the saved file, without its line end.
    std::string record(int line) const { return chart_bytes().substr(static_cast<size_t>(line - 1) * 48, 46); }
    // Gives 0 when the active cell stands on a heading, since headings have no line number. A
    // cursor left on a heading therefore fails a comparison with any real line.
    static int active_line(Chart& s) { return Chart::line_of_row(s.grid().active_row()); }
};

TEST_F(ChartOfAccounts, UnchangedChart_SaveRewritesAllRecordsByteForByteAndWarns) {
    // Titles above 127 ("é" and "Ê" as one byte each) and a comma inside one.
    const std::string file = read_bytes(golden("statement/financex.ttl"));
    // The file has to be in place before the chart opens. What is saved later comes from the
    // titles the chart took in, as the file itself is overwritten in between.
    dir.write("ALM01/financex.ttl", file);
    Chart& s = open_chart();
    EXPECT_EQ(s.form().caption(), "FINANCIAL  CHART OF ACCOUNTS");
    // Save is enabled from the start, without any edit, which is what allows an unchanged chart to
    // be saved here.
    EXPECT_TRUE(s.save_button().enabled());
    EXPECT_EQ(s.grid().text(1, Chart::row_of_line(2)), " PR\xCATS AUTO, NEUFS (\xE9)   ");

    dir.write("ALM01/financex.ttl", std::string(100, 'x'));  // proves it is written, not left
    click_save(s);
    EXPECT_BYTES_EQ(file, chart_bytes());
    // A single box means the save gave its warning and asked or reported nothing else.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[0].shown_title, app_title);
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_FALSE(part_changed[Screen::Finance_titles]);
}

TEST_F(ChartOfAccounts, Rows_HeadingsLinesAndFixedLinesStandWhereTheChartPutsThem) {
    Chart& s = open_chart();
    grid::Sheet& g = s.grid();
    ASSERT_EQ(g.max_rows(), 136);
    ASSERT_EQ(g.max_cols(), 2);
    EXPECT_EQ(g.text(1, 0), "Full Title");
    EXPECT_EQ(g.text(2, 0), "Short Title");
    // Counts through the lines as the rows go by. Headings give 0 and are passed over, so a line
    // that is missing, doubled or out of order breaks the comparison at its row.
    int expected = 1;
    for (int row = 1; row <= 136; ++row)
        if (const int line = Chart::line_of_row(row)) {
            EXPECT_EQ(line, expected++) << row;
        }
    // One past the last line: 119 lines on 136 rows leave 17 headings.
    EXPECT_EQ(expected, 120);

    const struct {
        int row, line;
    } places[] = {{2, 1},   {4, 2},   {28, 26},  {30, 27}, {48, 45},  {53, 48},  {61, 55},  {64, 58},
                  {66, 59}, {72, 64}, {76, 68},  {79, 70}, {86, 77},  {92, 81},  {96, 85},  {98, 86},
                  {110, 97}, {112, 98}, {118, 104}, {120, 105}, {128, 112}, {132, 115}, {135, 118}, {136, 119}};
    for (const auto& p : places) EXPECT_EQ(Chart::row_of_line(p.line), p.row) << p.line;

    int editable = 0, fixed = 0;
    for (int row = 1; row <= 136; ++row) {
        SCOPED_TRACE(row);
        const ChartRow kind = Chart::row_kind(row);
        const bool typeable = g.cell(1, row).editable() && g.cell(2, row).editable();
        EXPECT_EQ(typeable, kind == ChartRow::Editable);
        if (kind == ChartRow::Heading) {
            // A heading carries a single blank in the label column, where the other rows show the
            // label of their line.
            EXPECT_EQ(g.text(0, row), " ");
        } else {
            const int line = Chart::line_of_row(row);
            EXPECT_EQ(g.text(0, row), finance_line_label[static_cast<size_t>(line)]);
            const std::string mark = kind == ChartRow::Editable && IsAsteriskLine(line) ? "*" : " ";
            EXPECT_EQ(g.text(1, row), mark + "TITLE " + std::to_string(line) +
                                          std::string(18 - std::to_string(line).size(), ' '));
        }
        // A true comparison adds 1, so these two sums count the rows of each kind.
        editable += kind == ChartRow::Editable;
        fixed += kind == ChartRow::Fixed;
    }
    // 99 editable and 20 fixed lines make up the 119 lines, so no row that has a line was taken
    // for a heading.
    EXPECT_EQ(editable, 99);
    EXPECT_EQ(fixed, 20);
    EXPECT_EQ(g.text(1, 1), "\nASSETS");
    EXPECT_EQ(g.text(1, 65), "C. VAR-RATE O/N, BONDS & CDS");  // the one heading without a break
    EXPECT_EQ(g.text(1, 52), "\nA. FIXED-RATE BONDS & CDs");
    EXPECT_EQ(g.cell(1, 52).h_align, grid::HAlign::Left);
    EXPECT_EQ(g.cell(1, 90).h_align, grid::HAlign::Center);
    EXPECT_EQ(g.text(1, Chart::row_of_line(16)).substr(0, 1), "*");
    EXPECT_EQ(s.grid().active_row(), 4);
    EXPECT_EQ(s.grid().active_col(), 1);
}

TEST_F(ChartOfAccounts, BankEdition_HasItsOwnHeadingsAndNoMarkOnLine16) {
    // The restart has to come before the chart is opened, as the headings and marks are checked on
    // the chart opened after it.
    restart(true);
    Chart& s = open_chart();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.text(1, 60), "\nB. FIXED-RATE MORTGAGE & \nASSET-BACKED SECURITIES");
    EXPECT_EQ(g.text(1, 65), "C. VAR-RATE O/N, BONDS ");
    EXPECT_EQ(g.text(1, 91), "\nCHECKING ACCOUNTS");
    EXPECT_EQ(g.text(1, 131), "\nEQUITY CAPITAL");
    EXPECT_EQ(g.text(1, Chart::row_of_line(16)).substr(0, 1), " ");
    EXPECT_EQ(g.text(1, Chart::row_of_line(15)).substr(0, 1), "*");
}

TEST_F(ChartOfAccounts, TypedTitles_KeepTheirWidthsAndTheMarkComesBack) {
    const struct Case {
        const char* name;
        int line, col;
        std::string typed;  // empty: the cell is rubbed out
        // In column 1 this is the mark or a blank and then 24 characters, 25 in all; in column 2
        // it is 16 characters with no place for a mark.
        std::string shown;
        std::string written;  // the record's field
    } cases[] = {
        {"full title past 24 keeps 24", 2, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", " ABCDEFGHIJKLMNOPQRSTUVWX",
         "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"short full title is padded", 3, 1, "USED CARS", " USED CARS" + std::string(15, ' '),
         "USED CARS" + std::string(15, ' ')},
        {"emptied full title is 24 blanks", 4, 1, "", std::string(25, ' '), std::string(24, ' ')},
        {"removing the mark of line 7 puts it back", 7, 1, "FIRST MORTGAGES", "*FIRST MORTGAGES" + std::string(9, ' '),
         "FIRST MORTGAGES" + std::string(9, ' ')},
        {"emptied marked title keeps its mark", 8, 1, "", "*" + std::string(24, ' '), std::string(24, ' ')},
        {"a typed star on an unmarked line is title", 5, 1, "*STAR", " *STAR" + std::string(19, ' '),
         "*STAR" + std::string(19, ' ')},
        {"one leading blank is taken for the mark", 6, 1, " LEAD", " LEAD" + std::string(20, ' '),
         "LEAD" + std::string(20, ' ')},
        {"short title past 16 keeps 16", 2, 2, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"emptied short title is 16 blanks", 3, 2, "", std::string(16, ' '), std::string(16, ' ')},
        {"commas and accents are characters", 81, 1, "DRAFTS, R\xC9GULAR", " DRAFTS, R\xC9GULAR" + std::string(9, ' '),
         "DRAFTS, R\xC9GULAR" + std::string(9, ' ')},
    };
    Chart& s = open_chart();
    // All entries are made before the one save. No two cases share a cell, so none overwrites
    // another and the loop after the save can check them all in the same file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = Chart::row_of_line(c.line);
        s.grid().user_enter(c.col, row, c.typed);
        EXPECT_EQ(s.grid().text(c.col, row), c.shown);
    }
    EXPECT_TRUE(part_changed[Screen::Finance_titles]);
    click_save(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rec = record(c.line);
        // Within a record the full title takes 24 bytes from offset 4 and the short title 16 bytes
        // from offset 29, which leaves one byte between them and one after.
        EXPECT_EQ(c.col == 1 ? rec.substr(4, 24) : rec.substr(29, 16), c.written);
    }
    // The lines not typed on, and the fixed ones, are written as they were.
    const std::string before = test_rig::titles_file();
    for (int line : {1, 26, 77, 117, 119}) EXPECT_EQ(record(line), before.substr((line - 1) * 48, 46)) << line;
}

TEST_F(ChartOfAccounts, Keys_MoveToTheNextLineWithATitleOfItsOwn) {
    const struct Case {
        const char* name;
        int from_line, from_col, key, to_line;
    } cases[] = {
        {"Down on line 117 stays on 117", 117, 1, keys::Down, 117},
        {"Enter on line 117 stays on 117", 117, 1, keys::Return, 117},
        {"Up on line 2 stays on 2", 2, 1, keys::Up, 2},
        {"Down from line 25 passes the total and the heading", 25, 1, keys::Down, 27},
        {"Up from line 27 passes them back", 27, 1, keys::Up, 25},
        {"Down passes the four fixed lines 77-80", 76, 1, keys::Down, 81},
        {"Down from a short title lands in the next full title", 2, 2, keys::Down, 3},
        {"Down on line 103 goes past the total to line 105", 103, 2, keys::Return, 105},
    };
    Chart& s = open_chart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing the cursor directly makes each case independent of where the one before it
        // ended.
        s.grid().set_active_cell(c.from_col, Chart::row_of_line(c.from_line));
        EXPECT_EQ(s.grid().user_press_key(c.key), 0);  // consumed
        EXPECT_EQ(active_line(s), c.to_line);
        // A move ends in the full title even when it started from the short one.
        EXPECT_EQ(s.grid().active_col(), 1);
    }
    // Enter ends an entry in progress and moves on: the typed title stays.
    s.grid().user_click(1, Chart::row_of_line(10));
    // Typed without a star on a marked line, so the check below also shows that ending an entry
    // with Enter puts the mark back.
    s.grid().user_type("NEW");
    s.grid().user_press_key(keys::Return);
    EXPECT_EQ(active_line(s), 11);
    EXPECT_EQ(s.grid().text(1, Chart::row_of_line(10)).substr(0, 4), "*NEW");
}

TEST_F(ChartOfAccounts, Clicks_OnHeadingsAndFixedLinesActivateTheNextLineBelow) {
    const struct Case {
        const char* name;
        int col, row, to_line, to_col;
    } cases[] = {
        {"heading above line 2", 1, 3, 2, 1},
        {"fixed line 26", 2, 28, 27, 2},
        {"ASSETS heading and line 1", 1, 1, 2, 1},
        {"line 118", 1, 135, 117, 1},
        {"line 119", 2, 136, 117, 2},
        {"row heading of line 40", 0, 43, 40, 1},
        {"an editable line itself", 2, 92, 81, 2},
    };
    Chart& s = open_chart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.grid().user_click(c.col, c.row);
        EXPECT_EQ(active_line(s), c.to_line);
        EXPECT_EQ(s.grid().active_col(), c.to_col);
    }
}

TEST_F(ChartOfAccounts, Closing_AsksCancelKeepsItOpenYesSavesAndWarns_DateOfRunComesBack) {
    Chart& s = open_chart();
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    s.grid().user_enter(1, Chart::row_of_line(2), "AUTO");

    // The reply must be waiting before the close, which asks its question before it returns.
    user.answer(dialogs::Answer::Cancel);
    EXPECT_FALSE(s.form().user_close());
    EXPECT_EQ(user.boxes().back().box.text, "Do you wish to save the changes in\nThe Financial Chart of Accounts");
    EXPECT_EQ(user.boxes().back().box.icon, dialogs::Icon::Question);
    // The refused close is also left in this flag, and the file checked below is still the one
    // from before the edit.
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
    EXPECT_EQ(dir.read("ALM01/financex.ttl"), test_rig::titles_file());

    // Yes brings up two boxes in turn, the question and then the warning that belongs to a save,
    // so both need an answer.
    user.answer(dialogs::Answer::Yes);
    user.answer_when("You have changed the Chart of Accounts", dialogs::Answer::OK);
    EXPECT_TRUE(s.form().user_close());
    EXPECT_EQ(record(2).substr(4, 24), "AUTO" + std::string(20, ' '));
    EXPECT_FALSE(part_open[Screen::Finance_titles]);
    EXPECT_TRUE(item("enter_date_of_run").enabled());
}

TEST_F(ChartOfAccounts, AFailedWrite_KeepsTheOldFileAndTheEditsWithoutTheWarning) {
    Chart& s = open_chart();
    s.grid().user_enter(1, Chart::row_of_line(2), "AUTO");
    // Makes the first write from here on fail; it is set back to 0 below so that no later write is
    // hit.
    rt::fail_nth_write_for_tests(1);
    user.answer_when("could not be saved", dialogs::Answer::OK);
    ASSERT_TRUE(static_cast<forms::ThreeDButton&>(s.save_button()).user_click());
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(chart_bytes(), test_rig::titles_file());
    // With the changed flag and the Save button both still on, the user can try the save again.
    EXPECT_TRUE(part_changed[Screen::Finance_titles]);
    EXPECT_TRUE(s.save_button().enabled());
    // The one box is the failure message, which proves that the warning about changed parameters
    // did not follow it.
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(ChartOfAccounts, SaveAll_WritesTheOpenChangedChartIntoTheScenarioAndWarns) {
    Chart& s = open_chart();
    // The doubled backslash is one character in the title, which makes 9 characters, padded with 7
    // blanks to 16 in the record.
    s.grid().user_enter(2, Chart::row_of_line(98), "CD\\0-3 MO");
    user.answer_when("You have changed the Chart of Accounts", dialogs::Answer::OK);
    Integer status = 0;
    {
        // The block ends the temporary location before the checks, which read the record from the
        // scenario folder.
        common::LocationScope temp("temp");  // the chart still goes to the scenario
        save_all_changed(status);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(record(98).substr(29, 16), "CD\\0-3 MO       ");
    EXPECT_FALSE(part_changed[Screen::Finance_titles]);
}

}  // namespace
}  // namespace tessaly::alm
