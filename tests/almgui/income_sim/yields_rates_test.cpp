// The Part 5C line-data screen as the program installs it: reached from Enter
// Data, its rows built by kind from the statement and the line data, its
// editing rules, keys, Save and closing, and the file its writers leave.
#include "almgui/income_sim/yields_rates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/shell/analysis_run.h"
#include "tests/almgui/income_sim/part5c_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::plain_records;
namespace c = part5c_col;
namespace keys = forms::keys;

// Drives the Part 5C sheet as a user would and judges it by its cells, its message boxes and the
// bytes of the saved fmvinc.dat. A test first puts its records and switch files in the scenario
// folder, because the screen takes them up when open_5c opens it, and then clicks, types and
// saves. Saved results are read in two ways: as parsed records for the values, and as raw lines
// where the column layout matters. Answers to message boxes are queued before the action that
// raises them, and the boxes are inspected afterwards in the order shown.
class Part5C : public test_rig::Part5CRig {
protected:
    // The lines of a saved fmvinc.dat.
    std::vector<std::string> saved_lines() const {
        // Cuts the file at its CR LF pairs and drops the pairs. For "a\r\nb\r\n" the start
        // position goes 0, 3, 6 and two lines come out.
        std::vector<std::string> out;
        const std::string bytes = fmvinc_bytes();
        size_t from = 0;
        for (size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
            out.push_back(bytes.substr(from, at - from));
        // After the loop the position stands just past the last CR LF. A final line without its
        // ending would not be in the result, and this comparison is what reports it. An empty file
        // passes with no lines, so a caller that needs a count checks it itself.
        EXPECT_EQ(from, bytes.size()) << "every line ends in CR LF";
        return out;
    }
    // Where the values of a record line start (1-based columns).
    static std::vector<int> value_columns(const std::string& line) {
        // A value starts at a character that is not blank and has a blank, or nothing, on its
        // left. The text " 0 12" gives columns 2 and 4. Columns count from 1 while substr counts
        // from 0, so column 44 is substr position 43.
        std::vector<int> out;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    // Saves through the Save button; the boxes it shows are answered OK.
    void save(YieldsRatesScreen& s) { ASSERT_TRUE(click_save(s)); }
    // Record numbers start at 1 and fall behind line numbers, since some lines have no record.
    // Index saved_records() with this number as it is, but saved_lines() with one less, because
    // that vector starts at 0.
    static int record(int line) { return fmvinc_record_of_line(line); }
};

// ---- Rows ------------------------------------------------------------------------------

TEST_F(Part5C, OpensWithEveryLineInItsRowUnderTheHeaders) {
    // The loop below walks the rows in order and leaves out those for which line_of_row gives 0,
    // the headers. The others must carry 1, 2, 3 and so on without a gap or a repeat.
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(s.form().caption(), "Part 5:  INCOME SIMULATION INPUTS");
    EXPECT_EQ(s.label(3).caption(), "C. YIELDS, MARKET RATES, LAGS  && RSFs");
    ASSERT_EQ(g.max_rows(), part5c_row_count);
    ASSERT_EQ(g.max_cols(), 10);
    int expected = 1;
    for (int r = 1; r <= part5c_row_count; ++r)
        if (const int line = YieldsRatesScreen::line_of_row(r)) {
            EXPECT_EQ(line, expected++) << r;
        }
    EXPECT_EQ(expected, 120);
    EXPECT_EQ(row(1), 1);
    EXPECT_EQ(row(110), part5c_last_entry_row);
    EXPECT_EQ(g.text(c::title, 2), "\nLOANS");
    EXPECT_EQ(g.text(c::title, 131), "\nNET WORTH");
    EXPECT_EQ(g.text(c::balance, row(50)), "500");
    // No offer switch on: the offering-rate column is hidden.
    EXPECT_EQ(g.col_width(c::offer), 0);
    EXPECT_EQ(g.col_width(c::kind), 0);
    // Opened with nothing to save, row 1 current.
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_FALSE(part_changed[Screen::Yields_Rates]);
    EXPECT_EQ(g.active_row(), 1);
    EXPECT_EQ(g.active_col(), c::yield);
    EXPECT_EQ(g.back_color(c::yield, 1), grid::kYellow);
}

// What each kind of line shows, loaded from plain records.
TEST_F(Part5C, RowKinds_ShowTheirCellsAndCodes) {
    dir.write("ALM01/mbllines.dat", test_rig::fed_switches_file({23, 38}));
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    using T = grid::CellType;
    // What one row must look like after loading. The title is given by its beginning alone, and
    // code is the text of the kind column, which the user does not see because its width is 0.
    struct Case {
        int line;
        const char* code;
        T yield;
        int yield_color;
        T floor;
        int floor_color;
        T lag;
        const char* title_start;
    };
    const int W = grid::kWhite, LG = grid::kLightGrey, DG = grid::kDarkGrey;
    const Case cases[] = {
        {1, "1", T::Float, grid::kYellow, T::StaticText, DG, T::StaticText, "   1 TITLE 1"},
        {3, "4", T::Float, W, T::StaticText, DG, T::Picture, "   3  TITLE 3"},
        {16, "4", T::Float, W, T::StaticText, DG, T::Picture, "  16 *TITLE 16"},
        // A fed fixed-rate loan: yield and RSFs shown, the lag still an entry.
        {23, "4", T::StaticText, LG, T::StaticText, DG, T::Picture, "  23  TITLE 23"},
        {27, "1", T::Float, W, T::Float, W, T::StaticText, "  27 *TITLE 27"},
        // A fed variable-rate loan also shows its floor locked.
        {38, "1", T::StaticText, LG, T::StaticText, LG, T::StaticText, "  38  TITLE 38"},
        {50, "1", T::StaticText, LG, T::StaticText, DG, T::StaticText, "  50  TITLE 50"},
        {72, "2", T::StaticText, DG, T::StaticText, DG, T::StaticText, "  72 **TITLE 72"},
        {81, "4", T::Float, W, T::Float, W, T::Picture, "  81 TITLE 81"},
        {98, "1", T::Float, W, T::StaticText, DG, T::StaticText, "  98  TITLE 98"},
        {105, "1", T::StaticText, LG, T::StaticText, DG, T::StaticText, " 105  TITLE 105"},
        {26, "2", T::StaticText, W, T::StaticText, W, T::StaticText, "  26 TITLE 26"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const int r = row(k.line);
        EXPECT_EQ(g.text(c::kind, r), k.code);
        EXPECT_EQ(g.cell_type(c::yield, r), k.yield);
        EXPECT_EQ(g.back_color(c::yield, r), k.yield_color);
        EXPECT_EQ(g.cell_type(c::floor, r), k.floor);
        EXPECT_EQ(g.back_color(c::floor, r), k.floor_color);
        EXPECT_EQ(g.cell_type(c::lag, r), k.lag);
        // Compares as many characters as the expected beginning has, so whatever follows the title
        // in the cell is left open.
        EXPECT_EQ(g.text(c::title, r).substr(0, std::string(k.title_start).size()), k.title_start);
    }
    // The fed lines keep their figures, locked.
    for (int line : {23, 38}) {
        EXPECT_EQ(g.text(c::yield, row(line)), "4.00");
        EXPECT_TRUE(g.locked(c::yield, row(line)));
        EXPECT_TRUE(g.locked(c::rsf_rising, row(line)));
        EXPECT_TRUE(g.locked(c::rsf_falling, row(line)));
    }
    EXPECT_FALSE(g.locked(c::lag, row(23)));
    EXPECT_EQ(g.text(c::lag, row(23)), "00-00");
    EXPECT_TRUE(g.locked(c::floor, row(38)));
    // An other-earning-assets line: its balance and a fixed 100.00 only.
    EXPECT_EQ(g.text(c::pct_of_par, row(72)), "100.00");
    EXPECT_EQ(g.text(c::balance, row(72)), "720");
    // Line 1 and the share lines: a locked 100 as % of par.
    for (int line : {1, 81}) {
        EXPECT_EQ(g.text(c::pct_of_par, row(line)), "100.00");
        EXPECT_TRUE(g.locked(c::pct_of_par, row(line)));
    }
    // RSF limits per kind.
    EXPECT_EQ(g.cell(c::rsf_rising, row(1)).max_text(), "99");
    EXPECT_EQ(g.cell(c::rsf_rising, row(3)).max_text(), "2");
    EXPECT_EQ(g.cell(c::rsf_rising, row(81)).max_text(), "99");
    EXPECT_EQ(g.cell(c::market, row(98)).max_text(), "999");
}

// Line 81 follows four lines without a record (the other assets, 79 and the
// totals between): it still shows record 63.
TEST_F(Part5C, RecordsFollowTheirLinesPastTheRowsWithoutOne) {
    alm::FmvincRecords r = plain_records();
    r[63].yield = 1.5F;
    r[62].yield = 2.5F;
    r[88].yield = 3.25F;
    write_records(r);
    YieldsRatesScreen& s = open_5c();
    EXPECT_EQ(s.grid().text(c::yield, row(81)), "1.50");
    EXPECT_EQ(s.grid().text(c::yield, row(67)), "2.50");
    EXPECT_EQ(s.grid().text(c::yield, row(110)), "3.25");
}

TEST_F(Part5C, BankEdition_HeadersAndNoMarkOnLine16) {
    restart(true);
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.text(c::title, 131), "\nEQUITY CAPITAL");
    EXPECT_EQ(g.text(c::title, 90), "\nLIABILITIES & CAPITAL");
    EXPECT_EQ(g.text(c::title, 60), " B. FIXED-RATE MORTGAGE &\n     ASSET-BACKED SECURITIES");
    EXPECT_EQ(g.text(c::title, row(16)).substr(0, 14), "  16  TITLE 16");
    EXPECT_EQ(g.text(c::title, row(15)).substr(0, 14), "  15 *TITLE 15");
}

TEST_F(Part5C, OfferSwitches_ShowTheColumnOnlyForTheirGroups) {
    dir.write("ALM01/offer.dat", test_rig::offer_file({0, 0, 0, 0, 1, 0}));
    alm::FmvincRecords r = plain_records();
    r[record(98)].offer_rate = 3.5F;
    r[record(2)].offer_rate = 6.F;
    write_records(r);
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.col_width(c::offer), 10);
    EXPECT_EQ(g.text(c::offer, row(98)), "3.50");
    EXPECT_EQ(g.cell_type(c::offer, row(98)), grid::CellType::Float);
    EXPECT_EQ(g.back_color(c::offer, row(2)), grid::kDarkGrey);
    EXPECT_EQ(g.back_color(c::offer, row(1)), grid::kDarkGrey);
    // The fixed-rate loans' switch is off: their offering rate goes as 0.00.
    type_at(s, 98, c::yield, "5");
    // The yield typed just before is what makes this possible: a freshly opened screen has its
    // Save button disabled.
    save(s);
    EXPECT_EQ(saved_records()[record(2)].offer_rate, 0.F);
    EXPECT_EQ(saved_records()[record(98)].offer_rate, 3.5F);
    // Position 14 is column 15, the blank before the second value, which starts in column 16. The
    // text shows that 0.00 is really written there and that the field is not left empty.
    EXPECT_EQ(saved_lines()[record(2) - 1].substr(14, 6), " 0.00 ");
}

// ---- The file ---------------------------------------------------------------------------

TEST_F(Part5C, Line1_IsA101CharacterRecordWithItsValuesInTheirZones) {
    alm::FmvincRecords r = plain_records();
    // The values are given in the order of the record's fields, so a change in that order changes
    // what this test stores. The yield of 1 is replaced by the typed 1.25 before saving.
    r[1] = {1, 0, 0, 1, 100, 0, 0, .5F, .5F, 0, 0};
    write_records(r);
    YieldsRatesScreen& s = open_5c();
    type_at(s, 1, c::yield, "1.25");
    save(s);
    const std::vector<std::string> lines = saved_lines();
    ASSERT_EQ(lines.size(), 88u);
    EXPECT_EQ(lines[0].size(), 101u) << lines[0];
    // Eleven values, by the column each starts in. The substr checks below use the same places
    // counted from 0: position 43 for column 44, 57 for column 58 and 61 for column 62.
    EXPECT_EQ(value_columns(lines[0]), (std::vector<int>{1, 16, 30, 32, 44, 58, 60, 62, 72, 87, 100})) << lines[0];
    EXPECT_EQ(lines[0].substr(0, 4), "1.25");
    EXPECT_EQ(lines[0].substr(43, 6), "100.00");
    EXPECT_EQ(lines[0].substr(57, 4), "0 0 ");
    EXPECT_EQ(lines[0].substr(61, 4), "0.50");
}

TEST_F(Part5C, SaveOfTheSample_WritesTheGoldenFileThatReadsBackUnchanged) {
    alm::FmvincRecords r = plain_records();
    for (int k = 1; k <= 88; ++k) {
        r[k].yield = static_cast<Single>(k) / 4;
        r[k].rsf_rising = .5F;
    }
    r[record(3)].lag_years = 2;
    r[record(3)].lag_months = 6;
    r[record(27)].floor = 1.5F;   // below the yield of 6.50
    r[record(98)].rate_mode = 1;  // a certificate with a market rate
    r[record(98)].market_rate = 4.75F;
    write_records(r);
    YieldsRatesScreen& s = open_5c();
    type_at(s, 1, c::yield, "0.3");
    // The expected record follows the typed yield, so that the loop over the records below can
    // treat record 1 like the rest. The edit also enables Save.
    r[1].yield = .3F;
    save(s);
    test::expect_golden("income_sim/fmvinc_saved.dat", fmvinc_bytes());
    const alm::FmvincRecords back = saved_records();
    for (int k = 1; k <= 88; ++k) {
        SCOPED_TRACE(k);
        const alm::FmvincRecord& x = back[k];
        const int line = fmvinc_line_of_record(k);
        EXPECT_EQ(x.yield, r[k].yield);
        EXPECT_EQ(x.rsf_rising, .5F);
        // The certificate and borrowed-funds lines give a market rate only.
        const bool market_only = (line >= 98 && line <= 101) || line >= 105;
        EXPECT_EQ(x.rate_mode, market_only ? 1 : 0);
        // The floor cells of the variable-rate loans and share lines hold
        // 0.00 as loaded: a floor of 0.00 is a floor.
        const bool floors = (line >= 27 && line <= 44) || (line >= 81 && line <= 96);
        EXPECT_EQ(x.has_floor, floors ? 1 : 0);
    }
    EXPECT_EQ(back[record(3)].lag_years, 2);
    EXPECT_EQ(back[record(3)].lag_months, 6);
    EXPECT_EQ(back[record(27)].floor, 1.5F);
    EXPECT_EQ(back[record(98)].market_rate, 4.75F);
    EXPECT_EQ(back[record(98)].pct_of_par, 100.F);
    EXPECT_EQ(saved_lines()[record(98) - 1].substr(43, 4), "100 ");
    // Mode 0 repeats the yield as the market rate.
    EXPECT_EQ(back[record(3)].market_rate, r[record(3)].yield);
}

TEST_F(Part5C, Floors_ZeroIsAFloorAndACleredCellIsNone) {
    YieldsRatesScreen& s = open_5c();
    type_at(s, 28, c::floor, "");
    save(s);
    const std::vector<std::string> lines = saved_lines();
    // With a floor, column 58 is blank and the 1 stands in column 59, with the floor itself from
    // column 71. Without one, zeros stand in columns 58 and 60. The layout thus depends on the
    // case, and the raw text is compared for both.
    EXPECT_EQ(lines[record(27) - 1].substr(57, 2), " 1");
    EXPECT_EQ(lines[record(27) - 1].substr(70, 4), "0.00");
    EXPECT_EQ(lines[record(28) - 1].substr(57, 4), "0 0 ");
    EXPECT_EQ(saved_records()[record(28)].has_floor, 0);
    EXPECT_EQ(saved_records()[record(27)].has_floor, 1);
}

TEST_F(Part5C, AnEmptiedYieldIsWrittenAsZero) {
    YieldsRatesScreen& s = open_5c();
    // A yield has no flag to say that its cell was empty, as a floor has, so an emptied cell and a
    // typed 0 come out alike.
    type_at(s, 2, c::yield, "");
    save(s);
    EXPECT_EQ(saved_lines()[record(2) - 1].substr(0, 5), "0.00 ");
}

// ---- Floors -------------------------------------------------------------------------------

TEST_F(Part5C, YieldBelowItsFloor_RemindsAndTurnsBothRedUntilMet) {
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    const int r = row(30);
    // The reminder comes up while the floor is being entered, so its answer has to be waiting
    // before type_at runs.
    user.answer(Answer::OK);
    type_at(s, 30, c::floor, "5");
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Yield must be >= to  the floor");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(g.back_color(c::yield, r), grid::kRed);
    EXPECT_EQ(g.back_color(c::floor, r), grid::kRed);
    EXPECT_EQ(g.text(c::floor, r), "5.00");  // kept as typed
    // A yield equal to the floor meets it.
    type_at(s, 30, c::yield, "5");
    // The count still stands at 1, so the second entry raised no box: 5 against 5 passes, and a
    // yield fails when it is less than its floor. The colours are then checked as not red, since
    // an accepted cell may be yellow or white depending on where the cursor is.
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(g.back_color(c::yield, r), grid::kRed);
    EXPECT_NE(g.back_color(c::floor, r), grid::kRed);
}

TEST_F(Part5C, SaveWithTwoRowsBelowTheirFloors_TwoBoxesAndTheFileKeepsItsBytes) {
    const std::string before = fmvinc_bytes();
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    // These two answers serve the reminders of the two entries. The log is then cleared and two
    // more are queued, so the boxes counted after Save come from Save alone.
    user.answer(Answer::OK).answer(Answer::OK);
    type_at(s, 30, c::floor, "5");
    type_at(s, 82, c::floor, "6");
    user.clear_log();
    user.answer(Answer::OK).answer(Answer::OK);
    g.set_back_color(c::yield, row(30), grid::kWhite);  // the reds must come from the check
    const int beeps = forms::app().beeps();
    save(s);
    ASSERT_EQ(user.boxes().size(), 2u);
    // Each box names its line: the reds may lie out of view.
    const char* const lines[] = {"row 33 (30 *TITLE 30)", "row 93 (82 TITLE 82)"};
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(user.boxes()[k].box.text, std::string("Yield must be greate than or equal to the floor.\n\nPart 5C, ") +
                                                lines[k] + ", column 2: AVERAGE YIELD/COST (%)");
        EXPECT_EQ(user.boxes()[k].shown_title, "Reminder:");
    }
    // The beep count runs on through the program, so the difference is taken: one beep for each of
    // the two boxes.
    EXPECT_EQ(forms::app().beeps() - beeps, 2);
    EXPECT_EQ(g.back_color(c::yield, row(30)), grid::kRed);
    EXPECT_EQ(g.back_color(c::floor, row(82)), grid::kRed);
    EXPECT_EQ(fmvinc_bytes(), before);
    // A refused save leaves the edits pending. If the flag or the button were reset here, the user
    // could close the screen without being asked and lose them.
    EXPECT_TRUE(part_changed[Screen::Yields_Rates]);
    EXPECT_TRUE(s.save_button().enabled());

    // The writer as the run and the save-all call it.
    Integer status = 0;
    user.answer(Answer::OK).answer(Answer::OK);
    // Called directly, the writer runs the same check and raises the same two boxes, hence the two
    // answers. It turns the status from 0 to -1, which is how a caller without the Save button
    // learns that nothing was written.
    save_pt_5c("fmvinc.dat", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(fmvinc_bytes(), before);
}

TEST_F(Part5C, YesAtTheClosingPromptWithAFailingFloor_KeepsTheScreenOpenAndCancelsTheClose) {
    YieldsRatesScreen& s = open_5c();
    user.answer(Answer::OK);
    type_at(s, 30, c::floor, "5");
    // Yes answers the closing question and OK the box of the save that Yes starts. With the
    // reminder of the entry that makes three boxes: reminder, question, refusal.
    user.answer(Answer::Yes).answer(Answer::OK);
    EXPECT_FALSE(s.close());
    EXPECT_EQ(user.boxes().back().box.text, "Yield must be greate than or equal to the floor.\n\n"
                                            "Part 5C, row 33 (30 *TITLE 30), column 2: AVERAGE YIELD/COST (%)");
    EXPECT_EQ(user.boxes()[1].box.text, part5c_closing_question);
    EXPECT_TRUE(s.is_open());
    // The flag tells a caller that is closing several screens to stop, and the Part 1 menu item
    // stays off because the screen is still open.
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(part_changed[Screen::Yields_Rates]);
    EXPECT_FALSE(item("enter_part1a").enabled());
    // No lets it go, and the menus come back.
    user.answer(Answer::No);
    EXPECT_TRUE(s.close());
    EXPECT_TRUE(item("enter_part1a").enabled());
}

// ---- Lag ----------------------------------------------------------------------------------

TEST_F(Part5C, Lag_IsLimitedToThreeYearsAndElevenMonths) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* message;  // nullptr: none, the cell yellow
    };
    const char* const years = "The Lag Term is limited to 03 years.";
    // The longest lag that passes is 03-00. Past it the whole entry is replaced, so both 04-06 and
    // 03-01 become 03-00. Too many months under the limit cost only the months: 02-15 becomes
    // 02-11. The last case must be one that passes, since its 00-06 is what the save below is
    // checked for.
    const Case cases[] = {
        {"0406", "03-00", years},
        {"0301", "03-00", years},
        {"0215", "02-11", "The Number of months must be less than 12."},
        {"0300", "03-00", nullptr},
        {"0211", "02-11", nullptr},
        {"0006", "00-06", nullptr},
    };
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        user.clear_log();
        if (k.message) user.answer(Answer::OK);
        type_at(s, 81, c::lag, k.typed);
        EXPECT_EQ(g.text(c::lag, row(81)), k.shown);
        if (k.message) {
            ASSERT_EQ(user.boxes().size(), 1u);
            EXPECT_EQ(user.boxes()[0].box.text, k.message);
            EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
            EXPECT_EQ(g.back_color(c::lag, row(81)), grid::kRed);
        } else {
            EXPECT_TRUE(user.boxes().empty());
            // The cases share one cell. 03-00 follows the corrected 02-15, so this also shows that
            // an entry that passes takes the red away again.
            EXPECT_NE(g.back_color(c::lag, row(81)), grid::kRed);
        }
    }
    save(s);
    EXPECT_EQ(saved_records()[record(81)].lag_years, 0);
    EXPECT_EQ(saved_records()[record(81)].lag_months, 6);
}

TEST_F(Part5C, Lag_AFullStopBeeps) {
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    g.user_click(c::lag, row(3));
    const int beeps = forms::app().beeps();
    g.user_type(".");
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    // The beep is not enough: the key must not open the cell for editing either, or the lag would
    // be left half entered.
    EXPECT_FALSE(g.edit_mode());
}

// ---- Market rate or % of par ------------------------------------------------------------

TEST_F(Part5C, MarketRateOrPctOfPar_TheOneTypedBlanksTheOther) {
    alm::FmvincRecords r = plain_records();
    r[record(3)].pct_of_par = 98.5F;
    write_records(r);
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    const int r3 = row(3);
    ASSERT_EQ(g.text(c::pct_of_par, r3), "98.50");
    ASSERT_EQ(g.cell_type(c::market, r3), grid::CellType::StaticText);  // mode 0: the blank partner

    type_at(s, 3, c::market, "5.5");
    // The entry turns the other cell from a number cell into static text holding one blank, so its
    // old 98.50 is gone and cannot be saved by mistake. The expected text is " " and not an empty
    // string.
    EXPECT_EQ(g.text(c::market, r3), "5.50");
    EXPECT_EQ(g.cell_type(c::pct_of_par, r3), grid::CellType::StaticText);
    EXPECT_EQ(g.text(c::pct_of_par, r3), " ");
    EXPECT_TRUE(part_changed[Screen::Yields_Rates]);

    // A digit typed into the blank starts the new % of par.
    g.user_click(c::pct_of_par, r3);
    g.user_type("9");
    // The first digit has to do two things: turn the blank back into a number cell and count as
    // the first character typed. If it were lost, 97 would come out as 7.
    EXPECT_TRUE(g.edit_mode());
    EXPECT_EQ(g.edit_text(), "9");
    g.user_type("7");
    g.user_press_key(keys::Return);
    EXPECT_EQ(g.text(c::pct_of_par, r3), "97.00");
    // The cell was built anew, so its upper limit has to be set again too.
    EXPECT_EQ(g.cell(c::pct_of_par, r3).max_text(), "999");
    EXPECT_EQ(g.text(c::market, r3), " ");
    save(s);
    EXPECT_EQ(saved_records()[record(3)].rate_mode, 0);
    EXPECT_EQ(saved_records()[record(3)].pct_of_par, 97.F);
}

TEST_F(Part5C, DarkGreyOrLockedCells_TakeNoDigit) {
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    g.user_click(c::market, row(1));  // not applicable on line 1
    g.user_type("5");
    EXPECT_FALSE(g.edit_mode());
    EXPECT_EQ(g.cell_type(c::market, row(1)), grid::CellType::StaticText);
    g.user_click(c::pct_of_par, row(72));  // the fixed 100.00
    g.user_type("5");
    EXPECT_EQ(g.text(c::pct_of_par, row(72)), "100.00");
    EXPECT_FALSE(part_changed[Screen::Yields_Rates]);
}

TEST_F(Part5C, DistressedLine_KeepsBothAndSavesMode2) {
    dir.write("ALM01/fmvinvln.dat", test_rig::distressed_file({50, 55}));
    alm::FmvincRecords r = plain_records();
    r[record(50)].yield = 3.F;    // mode 0: the market rate shown is the yield
    r[record(55)].rate_mode = 1;  // mode 1: the % of par shown is 100
    r[record(55)].market_rate = 6.F;
    // The stored 55 is there to be ignored: in mode 1 the sheet must show 100.00, so a load that
    // simply copied the field would be caught.
    r[record(55)].pct_of_par = 55.F;
    write_records(r);
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    EXPECT_TRUE(s.distressed(50));
    EXPECT_EQ(g.text(c::market, row(50)), "3.00");
    EXPECT_EQ(g.text(c::pct_of_par, row(50)), "100.00");
    EXPECT_EQ(g.text(c::market, row(55)), "6.00");
    EXPECT_EQ(g.text(c::pct_of_par, row(55)), "100.00");
    // The same records on a line that is not distressed show one cell.
    EXPECT_EQ(g.text(c::market, row(51)), " ");

    type_at(s, 50, c::market, "4.5");
    EXPECT_EQ(g.text(c::pct_of_par, row(50)), "100.00");
    type_at(s, 50, c::pct_of_par, "96");
    // Typing the % of par leaves the market rate at 4.50. On other lines the same entry would have
    // blanked it; here both figures stand, and mode 2 records that.
    EXPECT_EQ(g.text(c::market, row(50)), "4.50");
    save(s);
    const alm::FmvincRecord x = saved_records()[record(50)];
    EXPECT_EQ(x.rate_mode, 2);
    EXPECT_EQ(x.market_rate, 4.5F);
    EXPECT_EQ(x.pct_of_par, 96.F);
}

// ---- Keys -----------------------------------------------------------------------------------

TEST_F(Part5C, Keys_HomeEndAndDownStopAtTheLastEntryRow) {
    YieldsRatesScreen& s = open_5c();
    grid::Sheet& g = s.grid();
    struct Case {
        int from_line, from_col, key, row, col;
    };
    const Case cases[] = {
        {50, c::market, keys::End, part5c_last_entry_row, c::market},
        {50, c::market, keys::Home, 1, c::yield},
        // Down skips the headers and totals, and the grey yields of 48-67.
        {25, c::yield, keys::Down, row(27), c::yield},
        {44, c::yield, keys::Down, row(81), c::yield},
        // Nothing to type into below the certificates' yields: the end.
        {103, c::yield, keys::Return, part5c_last_entry_row, c::market},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.from_line) + " key " + std::to_string(k.key));
        // The starting cell is set by a click for each case, so the cases do not depend on where
        // the one before ended.
        g.user_click(k.from_col, row(k.from_line));
        g.user_press_key(k.key);
        EXPECT_EQ(g.active_row(), k.row);
        EXPECT_EQ(g.active_col(), k.col);
        for (int r = 1; r <= part5c_row_count; ++r)
            if (r != k.row) {
                // The yellow yield marks the current row. Moving must take it off the row left
                // behind, and the loop looks at the other rows of the sheet for a leftover.
                ASSERT_NE(g.back_color(c::yield, r), grid::kYellow) << r;
            }
    }
    // Below the last entry row, an arrow starts from row 125, column 4.
    g.user_click(c::balance, row(119));
    g.user_press_key(keys::Up);
    EXPECT_EQ(g.active_row(), part5c_last_entry_row - 1);
    EXPECT_EQ(g.active_col(), c::market);
}

// ---- Menus and the program -------------------------------------------------------------------

TEST_F(Part5C, WhileOpen_HoldsBackThePart1ScreensAndTheSwitches) {
    const char* held[] = {"enter_date_of_run", "enter_part1a", "enter_part1d", "enter_part1g", "enter_part1h",
                          "enter_part2",       "enterMBLsSwitches", "enterOfferingRates"};
    // Checked before opening, so that the disabled state afterwards can only come from the open
    // screen.
    for (const char* name : held) EXPECT_TRUE(item(name).enabled()) << name;
    YieldsRatesScreen& s = open_5c();
    for (const char* name : held) EXPECT_FALSE(item(name).enabled()) << name;
    EXPECT_TRUE(item("enter_part4").enabled());
    ASSERT_TRUE(s.close());
    for (const char* name : held) EXPECT_TRUE(item(name).enabled()) << name;
}

TEST_F(Part5C, UnreadableLineData_SaysSoAndTheScreenStaysClosed) {
    // One line of three values, where a saved file has 88 lines of eleven. The read fails, and the
    // Part 1 menu must stay enabled, since no screen is there to give it back on closing.
    dir.write("ALM01/fmvinc.dat", " 1 2 3 \r\n");
    user.answer(Answer::OK);
    EXPECT_TRUE(item("enter_part5c").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("Part 5C cannot be opened"), std::string::npos);
    EXPECT_FALSE(part_open[Screen::Yields_Rates]);
    EXPECT_TRUE(item("enter_part1a").enabled());
}

TEST_F(Part5C, WithoutDistressedMarks_NoLineIsDistressed) {
    std::filesystem::remove(dir / "ALM01/fmvinvln.dat");
    YieldsRatesScreen& s = open_5c();
    EXPECT_FALSE(s.distressed(50));
    EXPECT_EQ(s.grid().text(c::market, row(50)), " ");
}

TEST_F(Part5C, SaveThenReopen_ShowsTheYield) {
    YieldsRatesScreen& s = open_5c();
    type_at(s, 5, c::yield, "7.25");
    EXPECT_EQ(s.grid().text(c::yield, row(5)), "7.25");
    save(s);
    EXPECT_FALSE(part_changed[Screen::Yields_Rates]);
    EXPECT_FALSE(s.save_button().enabled());
    // No answer is queued: after a save nothing is pending, so closing asks nothing.
    ASSERT_TRUE(s.close());
    YieldsRatesScreen& again = open_5c();
    EXPECT_EQ(again.grid().text(c::yield, row(5)), "7.25");
}

// The print copy takes the screen as it stands, floors and all, and leaves
// the scenario's file alone.
TEST_F(Part5C, PrintCopy_WritesTheGridWithoutTheCheck) {
    const std::string before = fmvinc_bytes();
    YieldsRatesScreen& s = open_5c();
    user.answer(Answer::OK);
    type_at(s, 30, c::floor, "5");
    save_pt_5c_for_print("fmvinc.tmp");
    EXPECT_EQ(fmvinc_bytes(), before);
    rt::TextReader in((dir / "ALM01/fmvinc.tmp").string());
    EXPECT_EQ(read_fmvinc_records(in)[record(30)].floor, 5.F);
    // The one box is the reminder from typing the floor. The print copy added none, although the
    // same sheet would be refused by Save.
    EXPECT_EQ(user.boxes().size(), 1u);
}

}  // namespace
}  // namespace tessaly::alm
