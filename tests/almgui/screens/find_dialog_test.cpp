// The find dialog, run from the Find button of every grid screen of the
// program's list: each host has its dialog's row, and the search, the
// highlight, the not-found message and the closing behave alike on all.
#include "almgui/holdings/find_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/screens/screen_list.h"
#include "tests/almgui/bonds/bond_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

// gtest calls this while it registers the tests, before any SetUp has run. Each screen is built
// just to read its button list, so neither its construction nor spec() may depend on the rig's
// scenario.
std::vector<std::string> hosts_with_a_find_button() {
    std::vector<std::string> out;
    for (const ScreenModule& m : screen_modules()) {
        // Modules without a grid screen factory have nothing to build and are passed over.
        if (!m.grid_screen) continue;
        const std::unique_ptr<GridScreen> screen = m.grid_screen();
        for (const GridButton& b : screen->spec().buttons)
            if (b.role == ButtonRole::Find) out.push_back(m.window);
    }
    return out;
}

// Returns a copy, so the fixture's module does not depend on the list it was found in. An unknown
// window throws, which fails the test in SetUp.
ScreenModule module_of(const std::string& window) {
    for (const ScreenModule& m : screen_modules())
        if (m.window == window) return m;
    throw std::out_of_range(window);
}

// The host screen on the bond rig's scenario with rows made by Add Row and
// their column 1 texts set as code sets them.
class FindDialogs : public test_rig::BondRig, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        BondRig::SetUp();
        // The list of installed modules is emptied first, so that the host under test is the one
        // installed here.
        clear_screen_modules();
        module = module_of(GetParam());
        install_screen_module(module);
        // A fixed screen size makes the centred position predictable: a dialog 6500 wide stands at
        // (24000 - 6500) / 2 = 8750.
        forms::screen().set_size(24000, 18000);
        host = module.grid_screen();
        // The host is built before its file is written because its spec names the file, and it is
        // opened later, in open_with(). This content gives a grid without rows.
        scenario_file(host->spec().data_file, " 0 \r\n 0 \r\n");
        // Null when the host has no row in the dialog table; the first test reports that case.
        config = find_dialog_config(GetParam());
    }
    void TearDown() override {
        // The host is released while the rig it was opened on still stands.
        host.reset();
        BondRig::TearDown();
    }

    // Adds one row per ID, in the order given, so the first ID stands in row 1. With no IDs the
    // grid stays without rows, and the highlight and active cell are still set as for row 1.
    GridScreen& open_with(const std::vector<std::string>& ids) {
        host->open();
        for (const std::string& id : ids) {
            // A new row is appended at the bottom, so max_rows() is its number in the lines below.
            host->add_row();
            g().set_text(1, g().max_rows(), id);
            // As the column's rule leaves an entered ID.
            g().set_back_color(1, g().max_rows(), grid::kWhite);
        }
        // Row 1 starts yellow with the active cell in column 2. A hit moves to column 1 of the
        // found row, so a search that did nothing can be told from one that found row 1.
        host->highlight_row(1);
        g().set_active_cell(2, 1);
        return *host;
    }
    // Asked of the host each time and not kept, because a test may replace the host.
    grid::Sheet& g() { return host->grid(); }
    // Closes the host, dropping its new rows.
    bool close_host() {
        // The question is answered with No, so the data file keeps no rows and a later host opens
        // empty again.
        if (host->changed()) user.answer_when("Do you wish to save the changes in", Answer::No);
        return host->close();
    }
    // Looks the dialog up by its host's name after the click. A hit, Cancel or the closing of the
    // host ends the dialog, so the reference is not to be used after that.
    FindDialog& press_find() {
        host->button(ButtonRole::Find).user_click();
        FindDialog* d = find_dialog_of(GetParam());
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Enters the text and presses OK.
    void search(FindDialog& d, const std::string& text) {
        d.fpText1().set_text(text);
        d.ok().user_click();
    }
    // Lists each row once, however many of its cells are yellow. Column 0 is not looked at.
    std::vector<int> yellow_rows() {
        std::vector<int> rows;
        for (int r = 1; r <= g().max_rows(); ++r)
            for (int c = 1; c <= g().max_cols(); ++c)
                if (g().back_color(c, r) == grid::kYellow) {
                    rows.push_back(r);
                    break;
                }
        return rows;
    }
    // The prefix carries its own blank: "ID " and "ABC" give "ID ABC was not found".
    std::string missed(const std::string& text) { return config->miss_prefix + text + " was not found"; }

    ScreenModule module;
    std::unique_ptr<GridScreen> host;
    const FindDialogConfig* config = nullptr;
};

TEST_P(FindDialogs, FindButton_ShowsTheHostsOwnDialogAndASecondPressTheSameOneWithItsText) {
    ASSERT_NE(config, nullptr) << "a Find button with no row in find_dialog_table()";
    open_with({"ABC123"});
    FindDialog& d = press_find();
    EXPECT_EQ(d.form().name(), config->dialog);
    EXPECT_EQ(d.form().caption(), config->caption);
    EXPECT_EQ(d.Label1().caption(), config->prompt);
    EXPECT_EQ(d.fpText1().max_length(), config->entry_length);
    EXPECT_EQ(d.fpText1().text(), "");
    EXPECT_EQ(d.ok().caption(), "&OK");
    EXPECT_EQ(d.cancel().caption(), "&Cancel");
    EXPECT_EQ(d.form().width(), config->width);
    EXPECT_EQ(d.form().height(), 3000);
    EXPECT_EQ(d.form().top(), 1000);
    EXPECT_EQ(d.form().left(), (forms::screen().width() - config->width) / 2);

    d.fpText1().set_text("XYZ");
    // The same address and the kept text show that the second press neither builds a new dialog
    // nor clears the entry.
    EXPECT_EQ(&press_find(), &d);
    EXPECT_EQ(d.fpText1().text(), "XYZ");
}

TEST_P(FindDialogs, Hit_TrimmedAnyCaseTheUpperOfTwoOnlyThatRowYellowOtherColoursKept) {
    // Rows 2 and 3 both match once blanks and case are ignored. The stored ID has a blank after it
    // and the searched text has one on each side, so both must be trimmed.
    open_with({"ZZZ", "ABC123 ", "abc123"});
    g().set_back_color(2, 1, grid::kRed);  // the row current before the find
    g().set_back_color(2, 2, grid::kRed);
    g().set_back_color(3, 2, grid::kDarkGrey);
    g().set_back_color(4, 2, grid::kLightGrey);
    // The red cell does not hide the highlight, since the other cells of row 1 are still yellow.
    ASSERT_EQ(yellow_rows(), std::vector<int>{1});
    FindDialog& d = press_find();
    search(d, " abc123 ");
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(find_dialog_of(GetParam()), nullptr) << "a hit closes the dialog";
    EXPECT_EQ(yellow_rows(), std::vector<int>{2});
    // The white ID cell turns yellow while the red and grey cells of the same row keep their
    // colours.
    EXPECT_EQ(g().back_color(1, 2), grid::kYellow);
    // Taking the highlight off the row that was current must clear its yellow and leave its red
    // alone.
    EXPECT_EQ(g().back_color(2, 1), grid::kRed);
    EXPECT_EQ(g().back_color(2, 2), grid::kRed);
    EXPECT_EQ(g().back_color(3, 2), grid::kDarkGrey);
    EXPECT_EQ(g().back_color(4, 2), grid::kLightGrey);
    EXPECT_EQ(g().active_col(), 1);
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_TRUE(g().has_focus());
    // Every search starts at row 1 again.
    search(press_find(), "ABC123");
    // The search begins with row 2 active. Had it gone on from there it would have stopped at row
    // 3, which holds the same ID in lower case.
    EXPECT_EQ(g().active_row(), 2);
}

TEST_P(FindDialogs, Miss_APrefixOrAnInnerBlankIsNoMatchTheMessageNamesTheTrimmedTextAndTheDialogStays) {
    // "ABC" is the start of row 1's ID, and "A B" would equal row 2's if inner blanks were
    // dropped. Neither may match.
    open_with({"ABC123", "AB"});
    FindDialog& d = press_find();
    for (const std::string& text : {std::string("ABC"), std::string("  A B ")}) {
        SCOPED_TRACE(text);
        user.clear_log();
        user.answer(Answer::OK);
        search(d, text);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, missed(text == "ABC" ? "ABC" : "A B"));
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
        EXPECT_EQ(find_dialog_of(GetParam()), &d);
        // The message shows the trimmed text, but the entry keeps what was typed, blanks included.
        EXPECT_EQ(d.fpText1().text(), text);
        // A miss moves neither the highlight nor the active cell from where open_with() put them.
        EXPECT_EQ(yellow_rows(), std::vector<int>{1});
        EXPECT_EQ(g().active_col(), 2);
        EXPECT_EQ(g().active_row(), 1);
    }
}

// OK is the default button: Enter typed after the ID searches as its click
// does, and after a miss the typing stays in the entry.
TEST_P(FindDialogs, EnterAfterTheID_SearchesAsOKAndAMissLeavesTheFocusInTheEntry) {
    open_with({"ABC123", "DEF"});
    FindDialog& d = press_find();
    EXPECT_TRUE(d.ok().is_default());
    d.fpText1().set_focus();
    user.answer(Answer::OK);
    d.fpText1().user_type("XYZ\n");
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, missed("XYZ"));
    EXPECT_EQ(find_dialog_of(GetParam()), &d);
    EXPECT_EQ(d.fpText1().text(), "XYZ") << "Enter is no character of the ID";
    EXPECT_TRUE(d.fpText1().has_focus());

    // The replacement takes the place of the "XYZ" left by the miss, and its closing Enter starts
    // the search. The lower case "def" finds the "DEF" of row 2.
    d.fpText1().user_replace("def\n");
    EXPECT_EQ(find_dialog_of(GetParam()), nullptr);
    EXPECT_EQ(g().active_row(), 2);
    EXPECT_TRUE(g().has_focus());
}

TEST_P(FindDialogs, EmptyEntry_FindsTheFirstBlankRowAndOnAGridWithoutRowsNamesNothing) {
    open_with({"ABC123", "  ", "DEF"});
    // The entry and row 2 both trim to an empty text, so they are equal and the blank row counts
    // as a hit.
    search(press_find(), " ");
    EXPECT_EQ(g().active_row(), 2);
    ASSERT_TRUE(close_host());

    // A fresh host is built on the same data file, which still holds no rows.
    host = module.grid_screen();
    open_with({});
    user.clear_log();
    user.answer(Answer::OK);
    search(press_find(), "");
    ASSERT_EQ(user.boxes().size(), 1u);
    // Nothing stands between the prefix and the rest, so the message has two blanks in a row, as
    // in "ID  was not found".
    EXPECT_EQ(user.boxes()[0].box.text, config->miss_prefix + " was not found");
}

TEST_P(FindDialogs, Cancel_GivesTheGridTheFocusAndChangesNothing) {
    open_with({"ABC123", "DEF"});
    FindDialog& d = press_find();
    d.fpText1().set_text("DEF");
    d.cancel().user_click();
    // The text typed before Cancel matches row 2, so the unchanged row below shows that no search
    // was run.
    EXPECT_EQ(find_dialog_of(GetParam()), nullptr);
    EXPECT_EQ(yellow_rows(), std::vector<int>{1});
    EXPECT_EQ(g().active_row(), 1);
    EXPECT_TRUE(g().has_focus());
    // Opened anew, it starts empty.
    EXPECT_EQ(press_find().fpText1().text(), "");
}

TEST_P(FindDialogs, HostCloses_TheDialogGoesWithItAndOKWithoutAHostOnlyCloses) {
    open_with({"ABC123"});
    press_find();
    // The dialog was never answered; closing the host must take it along.
    ASSERT_TRUE(close_host());
    EXPECT_EQ(find_dialog_of(GetParam()), nullptr);

    // A dialog that outlived its host all the same searches nothing and
    // says nothing (the rig fails on any box).
    open_find_dialog(GetParam());
    FindDialog* d = find_dialog_of(GetParam());
    ASSERT_NE(d, nullptr);
    search(*d, "ABC123");
    EXPECT_EQ(find_dialog_of(GetParam()), nullptr);
    host.reset();
    open_find_dialog(GetParam());
    search(*find_dialog_of(GetParam()), "ABC123");
    EXPECT_EQ(find_dialog_of(GetParam()), nullptr);
}

TEST_P(FindDialogs, CancelledClose_KeepsTheDialogOpen) {
    open_with({"ABC123"});
    // Marks the host as changed so that closing it is sure to ask, which gives the question a
    // Cancel to receive.
    host->set_changed();
    FindDialog& d = press_find();
    user.answer_when("Do you wish to save the changes in", Answer::Cancel);
    EXPECT_FALSE(host->close());
    EXPECT_EQ(find_dialog_of(GetParam()), &d);
}

// The loan screens are not built yet; their dialogs are rows already, and
// every row says what its dialog shows.
TEST(FindDialogTable, EveryRowHoldsItsCaptionPromptLengthWidthAndMissWord) {
    struct Row {
        const char *dialog, *host, *caption, *prompt;
        int length, width;
        const char* miss;
    } rows[] = {
        {"FindFixedRateBond", "Fixed_Rate_Bonds", "Find ID or CUSIP", "Find ID or CUSIP Number:", 12, 6500, "ID "},
        {"FindFixedRateMbs", "Fixed_Rate_MBS", "Find ID or CUSIP", "Find ID or CUSIP Number:", 12, 6500, "ID "},
        {"FindVarRateBonds", "Variable_Rate_Bonds", "Find ID or CUSIP", "Find ID or CUSIP Number:", 12, 6500, "ID "},
        {"FindVarRateMbs", "Variable_Rate_MBS", "Find ID or CUSIP", "Find ID or CUSIP Number:", 12, 6500, "ID "},
        {"FindBorrowedFunds", "Borrowed_Funds", "Find ID or CUSIP", "Find ID", 12, 6500, "ID "},
        {"FindFixedRateMBLs", "Fixed_Rate_MBLs", "Find Loan Type", "Enter Loan Type:", 24, 6500, "Loan "},
        {"FindVarRateMBLs", "Variable_Rate_MBLs", "Find Loan Type", "Enter Loan Type:", 24, 6500, "Loan "},
        {"FindIndFixedRateMBLs", "Ind_Fixed_Rate_MBLs", "Find a Loan", "Enter Loan ID Number:", 24, 7500, "Loan "},
        {"FindIndVarRateMBLs", "Ind_Variable_Rate_MBLs", "Find a Loan", "Enter a Loan ID Number:", 24, 7500, "Loan "},
    };
    // The equal count makes a row added to the table without an entry here fail, which the lookups
    // below would not notice.
    EXPECT_EQ(find_dialog_table().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dialog);
        // The row is looked up by its host, as the fixture does, and the dialog's name is then
        // checked against it.
        const FindDialogConfig* c = find_dialog_config(r.host);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->dialog, r.dialog);
        EXPECT_EQ(c->caption, r.caption);
        EXPECT_EQ(c->prompt, r.prompt);
        EXPECT_EQ(c->entry_length, r.length);
        EXPECT_EQ(c->width, r.width);
        EXPECT_EQ(c->miss_prefix, r.miss);
    }
}

// The window name itself becomes the test's suffix. gtest accepts letters, digits and underscores
// there and needs each name to be unique, so a window listed twice would be refused.
INSTANTIATE_TEST_SUITE_P(EveryHost, FindDialogs, ::testing::ValuesIn(hosts_with_a_find_button()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tessaly::alm
