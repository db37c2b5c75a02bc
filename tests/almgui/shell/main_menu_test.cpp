/*
 * Builds the main menu for the credit union and the bank edition and checks visibility, names,
 * captions, nesting and order. Most tests fill a fresh menu bar with build_main_menu and look
 * items up by name. The uniqueness test reads the menu table directly, since it is about the order
 * of the entries there. Both editions get the same items, and the edition only decides which of
 * them show, so items of the other edition can still be looked up. A bar may be filled once; a
 * second build on it throws.
 */
#include "almgui/shell/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace tessaly;
using alm::build_main_menu;

namespace {

// One row gives an item's expected visibility in each edition. Both flags false means that the
// item is in the menu but shown in neither edition.
struct Visibility {
    const char* name;
    bool credit_union;
    bool bank;
};

// Items whose visibility the edition decides, and a few it leaves alone.
const Visibility kVisibility[] = {
    {"enter_investments", true, false},
    {"enter_investments_bank", false, true},
    {"enter_part3", true, false},
    {"enter_part3_bank", false, true},
    {"enter_part10c", true, false},
    {"enter_part10c_bank", false, true},
    {"enter_part12", true, false},
    {"enter_part12_bank", false, true},
    {"enter_part13", true, true},
    {"enter_part14_bank", false, true},
    {"enter_part14c_bank", false, false},
    {"enter_part15", false, true},
    {"enterMBLsSwitches", true, false},
    {"enterMBLsSwitches_bank", false, true},
    {"import_mbls_data_menu", true, false},
    {"edit_part_1g_titles", true, false},
    {"edit_part_1h_titles", true, false},
    {"WebDownload", false, false},
    {"restore_ver_91t20", false, false},
    {"restore_ver_8x", false, false},
    {"restore_ver_7x", false, false},
    {"restore_ver_62", false, false},
    {"exit", true, true},
    {"analysis", true, true},
};

// The parameter is true for the bank edition and false for the credit union's.
class MainMenuEdition : public ::testing::TestWithParam<bool> {};

// The null check is an ASSERT because the next line dereferences the item.
TEST_P(MainMenuEdition, ShowsTheItemsOfItsEdition) {
    bool bank = GetParam();
    forms::MenuBar bar;
    build_main_menu(bar, bank);
    for (const auto& v : kVisibility) {
        SCOPED_TRACE(v.name);
        forms::MenuItem* item = bar.find(v.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->really_visible(), bank ? v.bank : v.credit_union);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, MainMenuEdition, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bank" : "CreditUnion"; });

// The bar is built for the credit union, yet the bank items are found as well, because they are
// hidden and not left out.
TEST(MainMenu, SevenMenusInOrderWithStoredCaptions) {
    forms::MenuBar bar;
    build_main_menu(bar, false);
    std::vector<std::string> names, captions;
    for (const auto& m : bar.menus()) {
        names.push_back(m->name());
        captions.push_back(m->caption());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"filemenu", "import_menu", "enter_data_menu", "analysis",
                                               "present_results", "options", "Help"}));
    EXPECT_EQ(captions[3], "&Analyze ") << "the trailing blank is part of the caption";
    EXPECT_FALSE(bar.item("analysis").has_items()) << "Analyze is a command, not a menu";
    // display_caption gives the text as the user sees it, with one ampersand, while caption
    // returns the stored text, where a literal ampersand is doubled.
    EXPECT_EQ(bar.item("enter_investments").display_caption(), "1 - Investments & Member Business Loans");
    EXPECT_EQ(bar.item("enter_part14_bank").caption(), "14 - Tax &&  Valuation Inputs");
    EXPECT_EQ(bar.item("enter_part1a").parent(), bar.find("enter_investments"));
    EXPECT_EQ(bar.item("enter_part1a_bank").parent(), bar.find("enter_investments_bank"));
}

TEST(MainMenu, NamesAreUniqueAndBankTwinsStandBesideTheirCreditUnionItems) {
    std::set<std::string> seen;
    std::vector<std::string> enter_data;
    bool in_enter = false;
    for (const auto& e : alm::main_menu_table()) {
        // A depth 0 entry starts a new menu, so the flag holds until the next such entry.
        // Separators have no name and are left out of the positions below.
        if (e.depth == 0) in_enter = e.name == "enter_data_menu";
        if (e.name.empty()) {
            EXPECT_EQ(e.caption, "-");
            continue;
        }
        EXPECT_TRUE(seen.insert(std::string(e.name)).second) << "duplicate " << e.name;
        if (in_enter && e.depth == 1) enter_data.emplace_back(e.name);
    }
    // Gives the zero-based place among the named depth 1 entries of the data menu, so neighbours
    // differ by exactly 1.
    auto pos = [&](const char* n) {
        return std::find(enter_data.begin(), enter_data.end(), n) - enter_data.begin();
    };
    EXPECT_EQ(pos("enter_investments_bank"), pos("enter_investments") + 1);
    EXPECT_EQ(pos("enter_part3_bank"), pos("enter_part3") + 1);
    EXPECT_EQ(pos("enter_part12"), pos("enter_part12_bank") + 1) << "the one twin that stands first";
}

// Amherst stands at index 3 and Alloya at index 4. Sorting the table by import code would swap
// them.
TEST(MainMenu, ImportItemsStandInTableOrderNotCodeOrder) {
    forms::MenuBar bar;
    build_main_menu(bar, false);
    std::vector<std::string> names;
    for (const auto& i : bar.item("import_investment_data_menu").items()) names.push_back(i->name());
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[3], "import_amherst_investments");
    EXPECT_EQ(names[4], "import_alloya_investments");
}

// user_choose follows captions as the user reads them and returns false when the path leads to a
// hidden item.
TEST(MainMenu, ExitIsReachableByTheUserAndTheBarIsBuiltOnce) {
    forms::MenuBar bar;
    build_main_menu(bar, true);
    int exits = 0;
    bar.item("exit").on_click = [&] { ++exits; };
    EXPECT_TRUE(bar.user_choose({"File", "Exit"}));
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(bar.user_choose({"Options", "Web Download"})) << "hidden in both editions";
    EXPECT_THROW(build_main_menu(bar, true), std::logic_error);
}

}  // namespace
