#pragma once
// The program's main window with every screen module installed, on one
// scenario (ALM01) whose statement, chart of accounts and loan-line switches
// the test chooses: the Part 4 screen and the statement notes as the user
// reaches them through the menus.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "almgui/core/part1_rebuild.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/statement/chart_of_accounts.h"
#include "almgui/statement/finance_notes.h"
#include "almgui/statement/financial_data.h"
#include "almgui/statement/member_certs.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/files.h"
#include "tests/support/test_support.h"

namespace tessaly::test_rig {

using Amounts = std::array<std::int64_t, 120>;

// The totals and line 77 of a statement, computed from its other lines.
inline Amounts balanced(Amounts a) {
    auto sum = [&a](int first, int last) {
        std::int64_t t = 0;
        for (int l = first; l <= last; ++l) t += a[l];
        return t;
    };
    a[26] = sum(2, 25);
    a[45] = sum(27, 44);
    a[47] = a[26] + a[45] - a[46];
    a[58] = sum(48, 57);
    a[68] = sum(59, 67);
    a[69] = a[58] + a[68];
    a[85] = sum(81, 84);
    a[91] = sum(86, 90);
    a[97] = sum(92, 96);
    a[104] = sum(98, 103);
    a[111] = sum(105, 110);
    a[114] = sum(112, 113);
    a[118] = sum(115, 117);
    a[119] = a[85] + a[91] + a[97] + a[104] + a[111] + a[114] + a[118];
    const std::int64_t other = sum(70, 76);
    a[77] = a[119] - (a[1] + a[47] + a[69] + other + a[79]);
    a[78] = other + a[77];
    a[80] = a[119];
    return a;
}

// A balanced statement whose input and fed line n holds 10 * n.
inline Amounts sample_amounts() {
    Amounts a{};
    for (int line = 1; line <= 119; ++line) a[line] = 10 * line;
    return balanced(a);
}

// finance.dat in the print form (" 123 " per line).
inline std::string finance_file(const Amounts& a) {
    std::string out;
    for (int line = 1; line <= 119; ++line) {
        const std::int64_t v = a[line];
        out += (v < 0 ? "" : " ") + std::to_string(v) + " \r\n";
    }
    return out;
}

// financex.ttl: "TITLE nnn" and "SHORT nnn" padded to 24 and 16 characters.
inline std::string titles_file() {
    std::string out;
    char record[64];
    for (int line = 1; line <= 119; ++line) {
        std::snprintf(record, sizeof record, "%3d,%-24s,%-16s,\r\n", line, ("TITLE " + std::to_string(line)).c_str(),
                      ("SHORT " + std::to_string(line)).c_str());
        out += record;
    }
    return out;
}

// mbllines.dat with line 22 fed by Part 1E when `line22_fed`.
inline std::string switches_file(bool line22_fed) {
    std::string out;
    for (int k = 0; k < 9; ++k) out += (k == 0 && line22_fed) ? "1   0   0   \r\n" : "0   0   0   \r\n";
    return out;
}

class StatementRig : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    void TearDown() override { stop(); }

    void start(bool bank) {
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_screen_modules();
        alm::set_menu_enabler(nullptr);
        alm::bank_edition = bank;
        alm::app_title = alm::edition_title(bank);
        dialogs::set_default_title(alm::app_title);
        alm::program_folder = dir.path().string();
        alm::scenario_folders[1] = "ALM01";
        alm::scenario_names[1] = "Budget";
        alm::last_scenario_index = 1;
        alm::current_scenario = 1;
        alm::data_location = "alm";
        std::filesystem::create_directories(dir / "ALM01");
        write_scenario(sample_amounts());
        dir.write("ALM01/financex.ttl", titles_file());
        dir.write("ALM01/mbllines.dat", switches_file(false));
        // Statement dated 12/31/99, as opening the scenario reads it.
        dir.write("ALM01/almdates.dat", " 12  31  99 \r\n 12  31  99 \r\n");
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int m = 1; m <= 12; ++m) alm::month_abbrev[static_cast<size_t>(m)] = months[m - 1];
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        alm::build_main_menu(main->menu(), bank);
        alm::install_screens();
        // The statement's own lines are the subject here: the fixture's fed
        // lines stand as stored instead of being rebuilt from Part 1 holdings.
        for (alm::Part1 part : alm::part1_order) alm::set_part1_rebuild(part, nullptr);
        alm::install_main_window_commands(*main);
        // Room for the whole statement: a child larger than the MDI area is
        // fitted into it and scrolls.
        main->move(0, 0, 1600 * 15, 1200 * 15);
        main->show();
    }
    void stop() {
        rt::fail_nth_write_for_tests(0);
        alm::destroy_finance_notes();
        alm::destroy_financial_data();
        alm::destroy_finance_titles();
        alm::destroy_member_certs();
        main.reset();
        alm::clear_screen_modules();
        alm::set_menu_enabler(nullptr);
        alm::reset_program_state();
        forms::app().reset();
    }
    // Another edition: the program is started again.
    void restart(bool bank) {
        stop();
        start(bank);
    }

    void write_scenario(const Amounts& a) const { dir.write("ALM01/finance.dat", finance_file(a)); }
    std::string finance_bytes() const { return dir.read("ALM01/finance.dat"); }

    forms::MenuItem& item(const char* name) { return main->menu().item(name); }

    // Enter Data > 4 - Financial Statement, as the user picks it.
    alm::FinancialStatementScreen& open_part4() {
        EXPECT_TRUE(item("enter_part4").user_click());
        alm::FinancialStatementScreen* s = alm::financial_data_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }

    // Clicks a line's amount cell and types the figure, then Enter.
    void type_on_line(alm::FinancialStatementScreen& s, int line, const std::string& figure) {
        grid::Sheet& g = s.grid_of_line(line);
        g.user_enter(1, alm::FinancialStatementScreen::row_of_line(line), figure);
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

}  // namespace tessaly::test_rig
