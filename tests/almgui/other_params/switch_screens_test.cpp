// The other parameters' switch screens (10C, distressed investments, loan
// convexity, offer rates) as the user reaches them through the menus: the
// file forms, the offer-rate seeding of fmvinc.dat, the labels by edition,
// help, the menus held back and Print Data.
#include "almgui/other_params/switch_screens.h"

#include <gtest/gtest.h>

#include <set>

#include "almgui/statement/line_data.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "tests/almgui/other_params/switch_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::SwitchGrids;
using test_rig::lines_with;

// ---- 10C ----------------------------------------------------------------------------------------

TEST_F(SwitchGrids, Allocation_TheFileHoldsThreeFlagsAndABlankALine) {
    SwitchGridScreen& s = open_10c();
    EXPECT_EQ(s.grid().text(0, 5), "86 TITLE 86" + std::string(24 - 8, ' ')) << "line 85 is not listed";
    // The columns of a row exclude each other here: a click ticks its own column and clears the
    // other, so row 1 is saved as 0 0 1.
    s.grid().user_click(3, 1);  // line 81: non-rate sensitive
    s.grid().user_click(2, 9);  // line 90: quarterly
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("alloc.dat"),
              "0   0   1    \r\n1   0   0    \r\n1   0   0    \r\n1   0   0    \r\n1   0   0    \r\n"
              "1   0   0    \r\n1   0   0    \r\n1   0   0    \r\n0   1   0    \r\n");
    EXPECT_FALSE(s.changed());
}

TEST_F(SwitchGrids, Allocation_TheBankEditionChangesTheHeadingTheNotesFourthLineAndThePromptTitleOnly) {
    struct Shown {
        std::string heading, note, prompt, caption;
        std::vector<std::string> headers, titles;
        std::string file;
    };
    // Runs one edition from a fresh start and copies out all that is compared, since the second
    // call restarts the program and opens a screen of its own.
    const auto shown = [this](bool bank) {
        restart_as(bank);
        SwitchGridScreen& s = open_10c();
        Shown out{s.heading()->display_text(), s.note().caption(), s.closing_question(), s.form().caption(), {}, {}, {}};
        for (int c = 0; c <= 3; ++c) out.headers.push_back(s.grid().text(c, 0));
        for (int r = 1; r <= 9; ++r) out.titles.push_back(s.grid().text(0, r));
        // The same click in both editions, so that the two files compared at the end hold a choice
        // the user made and not just the opening state.
        s.grid().user_click(2, 2);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns Shown.
        EXPECT_TRUE(s.save_button().user_click());
        out.file = scenario("alloc.dat");
        return out;
    };
    const Shown cu = shown(false), bank = shown(true);
    EXPECT_EQ(cu.heading, "C. ALLOCATION OF SHARE DRAFTS & SHARES");
    EXPECT_EQ(bank.heading, "C. ALLOCATION OF CHECKING & SAVINGS, Lines 81-84 and 86-90:");
    // The line feeds on both sides make sure that the part's title stands on a line of its own in
    // the prompt.
    EXPECT_NE(cu.prompt.find("\nPart 10C - ALLOCATION OF SHARE DRAFTS AND SHARES\n"), std::string::npos);
    EXPECT_NE(bank.prompt.find("\nPart 10C - ALLOCATION OF CHECKING AND SAVINGS\n"), std::string::npos);
    // Collects the lines that end in a line feed; text after the last one is dropped. "a\nb\nc"
    // gives "a" and "b".
    const auto note_lines = [](const std::string& note) {
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t lf; (lf = note.find('\n', from)) != std::string::npos; from = lf + 1)
            lines.push_back(note.substr(from, lf - from));
        return lines;
    };
    const auto cu_lines = note_lines(cu.note), bank_lines = note_lines(bank.note);
    // Both counts are asserted first because the loop below indexes six lines of each note.
    ASSERT_EQ(cu_lines.size(), 6u);
    ASSERT_EQ(bank_lines.size(), 6u);
    // The index counts from 0, so k = 3 is the fourth line. There the two notes must differ, and
    // at the other five they must agree.
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(cu_lines[k] == bank_lines[k], k != 3) << "note line " << k + 1;
    EXPECT_EQ(bank_lines[3], "and NEV Analysis (assuming the Non-Maturity Deposit Model in Part 12B is activated).");
    EXPECT_EQ(cu.caption, "Part 10:  OTHER PARAMETERS");
    EXPECT_EQ(cu.caption, bank.caption);
    EXPECT_EQ(cu.headers, bank.headers);
    EXPECT_EQ(cu.headers[1], "Rate-Sensitive\nMonthly");
    EXPECT_EQ(cu.titles, bank.titles);
    EXPECT_EQ(cu.file, bank.file);
}

// ---- Distressed investments -----------------------------------------------------------------

TEST_F(SwitchGrids, Distressed_UseBothOnLine55IsTheOnlyDistressedLineOfTheSavedFile) {
    SwitchGridScreen& s = open_distressed();
    EXPECT_EQ(s.grid().text(0, 9), "B. FIXED-RATE MORTGAGE-BACKED SECURITIES");
    EXPECT_EQ(s.grid().text(0, 10), "55 TITLE 55" + std::string(24 - 8, ' '));
    s.grid().user_click(2, 10);
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("fmvinvln.dat"), lines_with("1   0    ", 19, 8, "0   1    "));
    const std::array<bool, 121> distressed = read_distressed_lines();
    for (int line = 0; line <= 120; ++line) EXPECT_EQ(distressed[static_cast<size_t>(line)], line == 55) << line;
}

TEST_F(SwitchGrids, Distressed_TheSharedReaderCountsBothFlagsAsDistressed) {
    // Written before the screen is opened, because the grid takes its ticks from the file. A row
    // with both flags set can come from a file but not from the clicks tested here, which leave
    // one tick.
    dir.write("ALM01/fmvinvln.dat", lines_with("1   0    ", 19, 1, "1   1    ") );
    SwitchGridScreen& s = open_distressed();
    EXPECT_EQ(ticks(s, 2), (std::vector<int>{1, 2})) << "line 48 shows both";
    const std::array<bool, 121> distressed = read_distressed_lines();
    EXPECT_TRUE(distressed[48]);
    EXPECT_FALSE(distressed[49]);
    // A click on a column that is already ticked still clears the other one, so the row is back to
    // a single choice.
    s.grid().user_click(1, 2);
    EXPECT_EQ(ticks(s, 2), std::vector<int>{1});
}

// ---- Loan convexity ---------------------------------------------------------------------------

TEST_F(SwitchGrids, Convexity_NineZerosTickColumn1_Column3OnRow6WritesTwoAsLine6) {
    SwitchGridScreen& s = open_convexity();
    // The file stores the column less one: 0 is column 1 and 2 is column 3. Unlike the other grids
    // it has one number a line and no flag for each column.
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(ticks(s, r), std::vector<int>{1}) << r;
    EXPECT_EQ(s.grid().text(0, 6), "22 TITLE 22" + std::string(24 - 8, ' '));
    // Column 1 of row 2 is ticked already. The click leaves it ticked, and Save can still be
    // pressed and writes nine zeros.
    s.grid().user_click(1, 2);
    ASSERT_TRUE(s.save_button().user_click());
    // lines_with counts from 1, so the index 0 replaces no line and all nine are alike.
    EXPECT_EQ(scenario("convswch.dat"), lines_with(" 0 ", 9, 0, ""));
    s.grid().user_click(3, 6);
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("convswch.dat"), lines_with(" 0 ", 9, 6, " 2 "));
}

// ---- Offer rates ------------------------------------------------------------------------------

// fmvinc.dat whose record n has the yield n, rate mode n mod 3 and market rate 100 + n.
std::string mixed_fmvinc() {
    // The yields run from 1 to 88 and the market rates from 101 to 188, so no value occurs twice
    // and a rate taken from the wrong record or field is seen. Record 85 has yield 85, mode 1 and
    // market rate 185.
    std::string out;
    for (int n = 1; n <= 88; ++n)
        out += " " + std::to_string(n) + "  0  " + std::to_string(n % 3) + "  " + std::to_string(100 + n) +
               "  0  0  0  .5 -.5  1  0 \r\n";
    return out;
}

class OfferRates : public SwitchGrids {
protected:
    // The base class sets up the scenario first; then its fmvinc.dat is replaced by the 88 records
    // above, before a test opens the screen.
    void SetUp() override {
        SwitchGrids::SetUp();
        dir.write("ALM01/fmvinc.dat", mixed_fmvinc());
    }
};

TEST_F(OfferRates, BorrowedFundsSeedsOnlyRecords83To88_OfferDatWaitsForSave) {
    // Loads the part5c arrays from the file. The copies below keep the state before the click,
    // against which the seeded file is compared.
    read_fmvinc();
    const auto yield = part5c_yield, offer = part5c_offer_rate, market = part5c_market_rate;
    const auto lags = part5c_lag_years;
    SwitchGridScreen& s = open_offer();
    // Row 6 is the borrowed funds. Ticking its second column changes fmvinc.dat at once, while the
    // switch itself is only held by the screen until Save.
    s.grid().user_click(2, 6);
    EXPECT_EQ(scenario("offer.dat"), lines_with("0   ", 6, 0, "")) << "offer.dat waits for Save";
    const std::string seeded = scenario("fmvinc.dat");

    // Overwrites the offer rates in memory, so that the values checked below can only come from
    // reading the file again.
    part5c_offer_rate.fill(-1);
    read_fmvinc();
    for (int rec = 1; rec <= 88; ++rec) {
        SCOPED_TRACE(rec);
        // Records below 83 keep their offer rate. From 83 on, rate mode 1 takes the market rate
        // and the other modes take the yield: record 85 (mode 1) gets 185, record 84 (mode 0) gets
        // 84 and record 86 (mode 2) gets 86.
        const rt::Single want = rec < 83 ? offer[rec] : (rec % 3 == 1 ? market[rec] : yield[rec]);
        EXPECT_EQ(part5c_offer_rate[rec], want);
        EXPECT_EQ(part5c_yield[rec], yield[rec]);
        EXPECT_EQ(part5c_market_rate[rec], market[rec]);
        EXPECT_EQ(part5c_lag_years[rec], lags[rec]);
    }
    // Writing back what was just read must give the same bytes, which shows that the seeding keeps
    // the layout of the regular writer.
    write_fmvinc();
    EXPECT_EQ(scenario("fmvinc.dat"), seeded) << "the bytes are as write_fmvinc writes them";

    // Column 1 of another section touches nothing; No at the prompt keeps the seeding.
    s.grid().user_click(1, 1);
    EXPECT_EQ(scenario("fmvinc.dat"), seeded);
    // The answer is set before the click because the prompt comes up inside it. No drops the
    // switch, but the offer rates already written to fmvinc.dat are not taken back.
    user.answer_when("Offer Rate Switches", Answer::No);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_FALSE(s.is_open());
    EXPECT_EQ(scenario("offer.dat"), lines_with("0   ", 6, 0, ""));
    EXPECT_EQ(scenario("fmvinc.dat"), seeded);
}

// The note above the grid, in both editions: inside the window's right
// border (its paragraphs wrap there, never under the border), and tall
// enough for every line it wraps into, above the grid.
TEST_F(OfferRates, TheNoteShowsWholeInsideTheWindowInBothEditions) {
    for (const bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        restart_as(bank);
        // Written again after the restart, so that the file is in place when the screen opens in
        // either edition.
        dir.write("ALM01/fmvinc.dat", mixed_fmvinc());
        SwitchGridScreen& s = open_offer();
        const forms::Label& note = s.note();
        // The three checks pull against each other: a narrower note wraps into more lines and
        // needs more height, and a taller one comes nearer to the grid.
        EXPECT_LE(note.left() + note.width(), s.form().scale_width()) << "the note runs past the right border";
        EXPECT_GE(note.height(), note.wrapped_text_height()) << "the last lines are cut";
        EXPECT_LE(note.top() + note.height(), s.grid().top()) << "the note runs under the grid";
    }
}

TEST_F(OfferRates, SaveWritesTheSecondColumnALine) {
    SwitchGridScreen& s = open_offer();
    s.grid().user_click(2, 3);
    ASSERT_TRUE(s.save_button().user_click());
    // One flag a line, set when the second column is ticked. Row 3 gives the third line, and the
    // reader below puts it at index 3, counted from 1.
    EXPECT_EQ(scenario("offer.dat"), lines_with("0   ", 6, 3, "1   "));
    read_offer_switches();
    EXPECT_TRUE(offer_switch[3]);
    EXPECT_TRUE(any_offer_switch);
}

TEST_F(OfferRates, AShortOrMissingFmvincGivesAMessageAndKeepsItsBytes) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        // The first 9 records take 39 bytes each and the later ones 40, so 800 bytes hold 20 whole
        // records and 9 bytes of the 21st. The file ends long before record 83.
        const std::string short_file = mixed_fmvinc().substr(0, 800);
        if (missing)
            std::filesystem::remove(dir / "ALM01" / "fmvinc.dat");
        else
            dir.write("ALM01/fmvinc.dat", short_file);
        SwitchGridScreen& s = open_offer();
        user.answer_when("fmvinc.dat", Answer::OK);
        s.grid().user_click(2, 1);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_NE(user.boxes()[0].box.text.find("fmvinc.dat"), std::string::npos);
        // A file that was not there must not be created by the failed seeding, and one that was
        // there must not be removed.
        EXPECT_EQ(std::filesystem::exists(dir / "ALM01" / "fmvinc.dat"), !missing);
        if (!missing) {
            EXPECT_EQ(scenario("fmvinc.dat"), short_file);
        }
        EXPECT_EQ(ticks(s, 1), std::vector<int>{2}) << "the switch itself still moves";
        // No leaves offer.dat as it was, so the second pass starts with the same switches as the
        // first.
        user.answer_when("Offer Rate Switches", Answer::No);
        ASSERT_TRUE(s.close_button().user_click());
        // The boxes are counted again in the next pass, so this pass's messages have to go.
        user.clear_log();
    }
}

TEST_F(OfferRates, TheBankCaptionNamesTheCategories) {
    EXPECT_EQ(open_offer().form().caption(), "Switches for Current Offer/Reinvestment Rates");
    restart_as(true);
    SwitchGridScreen& s = open_offer();
    EXPECT_EQ(s.form().caption(), "Switches for Offer-Rate Categories");
    EXPECT_EQ(s.grid().text(0, 5), "Member Certificates");
}

// ---- Menus, help and Print Data through the main window -----------------------------------------

struct MenuCase {
    // The last part of the test's name. Googletest allows only letters, digits and underscores in
    // it.
    const char* name;
    // For 10C this is the credit union's menu item; the test adds "_bank" for the other edition.
    const char* item;
    const char* window;
    std::set<std::string> disabled;  // of Date of Run and the 5C item
    // The help context expected for the window. The value 1030 also marks the 10C case in the test
    // body.
    int help;
};

// WithParamInterface and not TestWithParam, because the rig already brings in the googletest base
// class.
class Program : public SwitchGrids, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(Program, MenusHeldBack_HelpTopic_AndNothingToPrint) {
    const MenuCase& c = GetParam();
    for (const bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        restart_as(bank);
        // Only 10C has a menu item for each edition, so the bank run opens enter_part10c_bank and
        // the other three screens keep their names.
        const std::string item_name = std::string(c.item) + (bank && c.help == 1030 ? "_bank" : "");
        SwitchGridScreen& s = open(item_name.c_str(), c.window);
        std::set<std::string> off;
        for (const char* name : {"enter_date_of_run", "enter_part5c"})
            if (!item(name).enabled()) off.insert(name);
        // Comparing whole sets catches an item that stayed enabled as well as one that was held
        // back without need.
        EXPECT_EQ(off, c.disabled);

        // Emptied before the click, so that the last call looked at below comes from this help
        // icon and not from an earlier pass.
        help::stand_in().clear();
        ASSERT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
        ASSERT_FALSE(help::stand_in().calls().empty());
        EXPECT_EQ(help::stand_in().calls().back().context, c.help);
        help::stand_in().clear();

        if (c.help != 1030) {
            user.answer_when("Nothing to Print", Answer::OK);
            ASSERT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
            ASSERT_EQ(user.boxes().size(), 1u);
            EXPECT_EQ(user.boxes()[0].box.text, "Nothing to Print");
            user.clear_log();
        }
        ASSERT_TRUE(s.close_button().user_click());
        // Nothing was changed, so the window closes without a prompt, and closing must give back
        // the menu items it held.
        for (const char* name : {"enter_date_of_run", "enter_part5c"}) EXPECT_TRUE(item(name).enabled()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FourScreens, Program,
    ::testing::Values(MenuCase{"Allocation", "enter_part10c", "Allocation_of_shares", {"enter_date_of_run"}, 1030},
                      MenuCase{"Distressed", "enterFMVInvestSwitches", "FMVInvestSwitches",
                               {"enter_date_of_run", "enter_part5c"}, 3260},
                      MenuCase{"Offer", "enterOfferingRates", "OfferRate", {"enter_part5c"}, 3210},
                      MenuCase{"Convexity", "enterCONVEXSwitches", "CONVEXSwitches", {}, 3220}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
