// A help page names the captions, titles and buttons of its window as the
// window shows them: each window is opened from its menu item of the real
// main window over the shipped scenario, in both editions, and every bold
// phrase of the page F1 opens there must be a text of that window in one
// of them. A renamed button, or a page quoting a caption the window does
// not have, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almgui/core/command_hooks.h"
#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/help/help.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;

const fs::path source_root = fs::path(TESSALY_FIXTURES).parent_path().parent_path();

// Compared without blanks and line breaks (a grid title breaks where the
// page runs on).
std::string squeezed(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// A caption as it shows: "&&" as "&", a single "&" marks the access key.
std::string shown_caption(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return squeezed(out);
}

std::string unescaped(std::string html) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&#x27;", "'"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, text] : entities)
        for (size_t at = html.find(entity); at != std::string::npos; at = html.find(entity, at + 1))
            html.replace(at, std::string(entity).size(), text);
    return html;
}

// The bold phrases of a page, as the window would show them.
std::vector<std::string> bold_phrases(const fs::path& page) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string html = s.str();
    std::vector<std::string> out;
    for (size_t at = html.find("<b>"); at != std::string::npos; at = html.find("<b>", at + 3)) {
        const size_t end = html.find("</b>", at);
        if (end == std::string::npos) break;
        out.push_back(squeezed(unescaped(html.substr(at + 3, end - at - 3))));
    }
    return out;
}

// Every text the window shows: its caption, the captions and texts of its
// controls, and the column and row titles of its grids.
void collect_texts(const forms::Form& f, std::vector<std::string>& out) {
    out.push_back(squeezed(f.caption()));
    for (const auto& c : f.controls()) {
        if (const auto* l = dynamic_cast<const forms::Label*>(c.get())) out.push_back(shown_caption(l->caption()));
        if (const auto* b = dynamic_cast<const forms::CommandButton*>(c.get())) out.push_back(shown_caption(b->caption()));
        if (const auto* b = dynamic_cast<const forms::ThreeDButton*>(c.get())) out.push_back(shown_caption(b->caption()));
        if (const auto* b = dynamic_cast<const forms::CheckBox*>(c.get())) out.push_back(shown_caption(b->caption()));
        if (const auto* b = dynamic_cast<const forms::OptionButton*>(c.get())) out.push_back(shown_caption(b->caption()));
        if (const auto* b = dynamic_cast<const forms::EditBoolean*>(c.get())) {
            out.push_back(shown_caption(b->caption()));
            out.push_back(shown_caption(b->text_true()));
            out.push_back(shown_caption(b->text_false()));
        }
        if (const auto* b = dynamic_cast<const forms::Frame*>(c.get())) out.push_back(shown_caption(b->caption()));
        if (const auto* t = dynamic_cast<const forms::TextControl*>(c.get())) out.push_back(squeezed(t->text()));
        if (const auto* g = dynamic_cast<const grid::Sheet*>(c.get())) {
            for (int col = 0; col <= g->max_cols(); ++col) out.push_back(squeezed(g->text(col, 0)));
            for (int row = 1; row <= g->max_rows(); ++row) out.push_back(squeezed(g->text(0, row)));
        }
    }
}

struct Opening {
    const char* label;
    // The menu item in the credit-union edition, and in the bank edition.
    const char* item;
    const char* bank_item;
    // What the user does in the window the item opened to reach the window
    // whose page is checked (none: that window itself).
    std::function<void(forms::Form&)> then;
};

void tick(forms::Form& f, const char* name) {
    for (const auto& c : f.controls())
        if (auto* b = dynamic_cast<forms::EditBoolean*>(c.get()); b && b->name() == name) {
            EXPECT_TRUE(b->user_click());
            return;
        }
    ADD_FAILURE() << "no box " << name << " in " << f.caption();
}

const std::vector<Opening>& openings() {
    static const std::vector<Opening> rows = {
        {"NewScenario", "new", "new", {}},
        {"OpenScenario", "open", "open", {}},
        {"DeleteScenario", "delete", "delete", {}},
        {"Backup", "back_up", "back_up", {}},
        {"BackupGraphs", "Backup_Graphs", "Backup_Graphs", {}},
        {"Restore", "restore", "restore", {}},
        {"RestoreGraphs", "Restore_Graphs", "Restore_Graphs", {}},
        {"Download", "down_load", "down_load", {}},
        {"Part1A", "enter_part1a", "enter_part1a_bank", {}},
        {"Part1B", "enter_part1b", "enter_part1b_bank", {}},
        {"Part1C", "enter_part1c", "enter_part1c_bank", {}},
        {"Part1D", "enter_part1d", "enter_part1d_bank", {}},
        {"Part1E", "enter_part1e", "enter_part1e_bank", {}},
        {"Part1F", "enter_part1f", "enter_part1f_bank", {}},
        {"Part1G", "enter_part1g", "enter_part1g_bank", {}},
        {"Part1H", "enter_part1h", "enter_part1h_bank", {}},
        {"Part2", "enter_part2", "enter_part2", {}},
        {"Part3", "enter_part3", "enter_part3_bank", {}},
        {"Part4", "enter_part4", "enter_part4", {}},
        {"Part5A", "enter_part5a", "enter_part5a", {}},
        {"FrMbsYieldTable", "enter_part5a", "enter_part5a",
         [](forms::Form& f) { EXPECT_TRUE(f.get<forms::CommandButton>("Command4").user_click()); }},
        {"Part5B", "enter_part5b", "enter_part5b", {}},
        {"Part5BByYear", "enter_part5b", "enter_part5b", [](forms::Form& f) { tick(f, "fpBoolean1"); }},
        {"Part5C", "enter_part5c", "enter_part5c", {}},
        {"Part5D", "enter_part5d", "enter_part5d", {}},
    };
    return rows;
}

class HelpPageWords : public ::testing::Test {
protected:
    void open_program(bool bank) {
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        bank_edition = bank;
        app_title = edition_title(bank_edition);
        dialogs::set_default_title(app_title);
        folder = std::make_unique<test::TempDir>();
        fs::copy(source_root / "defaults" / "program", folder->path(), fs::copy_options::recursive);
        program_folder = folder->path().string();
        scenario_names[0] = "Base Scenario";
        scenario_folders[0] = "ALM00";
        scenario_names[1] = "Sample Credit Union";
        scenario_folders[1] = "ALM01";
        last_scenario_index = 1;
        current_scenario = 1;
        data_location = "alm";
        user = std::make_unique<dialogs::ScriptedUser>();
        user->install();
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
        open_scenario_data();
    }
    void close_program() {
        // The screens are built again for the next edition, as a start of
        // the program builds them.
        for (const ScreenInfo& info : screen_table) destroy_program_grid(info.name);
        main.reset();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        reset_program_state();
        forms::app().reset();
        user.reset();
        folder.reset();
    }
    void TearDown() override { close_program(); }

    std::unique_ptr<test::TempDir> folder;
    std::unique_ptr<dialogs::ScriptedUser> user;
    std::unique_ptr<forms::Form> main;
};

TEST_F(HelpPageWords, EveryBoldPhraseOfAWindowsPageIsATextOfThatWindow) {
    // Per page: the texts of the windows it explains, over both editions.
    std::map<fs::path, std::vector<std::string>> shown;
    std::map<fs::path, std::string> opened_by;
    for (const bool bank : {false, true}) {
        for (const Opening& o : openings()) {
            SCOPED_TRACE(std::string(o.label) + (bank ? " (bank)" : ""));
            open_program(bank);
            // The download asks first whether there is a download feature.
            user->answer(dialogs::Answer::Yes);
            ASSERT_TRUE(main->menu().item(bank ? o.bank_item : o.item).user_click());
            user->take_back_unused_answers();
            forms::Form* child = main->active_child();
            ASSERT_NE(child, nullptr);
            if (o.then) {
                o.then(*child);
                child = main->active_child();
                ASSERT_NE(child, nullptr);
            }
            const fs::path page = help::find_topic({source_root / "help"}, help_file_name, active_help_context());
            ASSERT_FALSE(page.empty()) << child->caption();
            collect_texts(*child, shown[page]);
            opened_by[page] = o.label;
            close_program();
        }
    }
    for (const auto& [page, texts] : shown) {
        SCOPED_TRACE(page.filename().string() + " of " + opened_by[page]);
        for (const std::string& phrase : bold_phrases(page)) {
            const std::string& wanted = phrase;
            const bool found = std::any_of(texts.begin(), texts.end(),
                                           [&](const std::string& t) { return t.find(wanted) != std::string::npos; });
            EXPECT_TRUE(found) << "\"" << phrase << "\" is shown nowhere in the window";
        }
    }
}

}  // namespace
}  // namespace tessaly::alm
