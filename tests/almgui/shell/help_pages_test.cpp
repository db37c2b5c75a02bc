// Palvera's help as shipped, tied to the help command's table: the context
// the command picks for each window's link topic (and for no window) is a
// page of its own in the help folder, and that page says it explains the
// window. The contexts the command works out (the step-up table's three,
// the report viewer's two, the chart window's four) are each tied the same
// way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "almgui/core/command_hooks.h"
#include "almgui/core/program_state.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/help/help.h"
#include "tests/support/help_pages.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;

const fs::path almhelp_folder = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "help";

// The windows a page says it explains.
std::set<std::string> almhelp_windows_of(const fs::path& page) { return test::help_windows_of(test::read_bytes(page)); }

void expect_page_of(const std::string& key, int context) {
    SCOPED_TRACE(key + " at context " + std::to_string(context));
    const fs::path page = help::find_topic({almhelp_folder}, help_file_name, context);
    EXPECT_EQ(page, almhelp_folder / "almhelp" / (std::to_string(context) + ".html")) << "no page of its own";
    EXPECT_EQ(almhelp_windows_of(page).count(key), 1u) << page << " does not say it explains " << key;
}

TEST(PalveraHelp, EveryWindowsContextIsAPageThatSaysItExplainsTheWindow) {
    int tied = 0;
    for (const ScreenInfo& s : screen_table) {
        if (!s.help_key || !*s.help_key || s.help_context == computed_help_context) continue;
        EXPECT_EQ(help_context_of(s.help_key), s.help_context) << s.help_key;
        expect_page_of(s.help_key, help_context_of(s.help_key));
        ++tied;
    }
    for (const WindowInfo& w : flagless_windows()) {
        if (w.help_context == computed_help_context) continue;
        EXPECT_EQ(help_context_of(w.help_key), w.help_context) << w.help_key;
        expect_page_of(w.help_key, help_context_of(w.help_key));
        ++tied;
    }
    // No window in front: the general page, which is also Date of Run's.
    EXPECT_EQ(help_context_of(""), default_help_context);
    expect_page_of("main", help_context_of(""));
    EXPECT_GT(tied, 60);
}

TEST(PalveraHelp, TheWorkedOutContextsArePagesOfTheirWindows) {
    for (const int kind : {10, 11, 12}) {
        stepup_bond_kind = static_cast<Integer>(kind);
        expect_page_of("Stepup", help_context_of("Stepup"));
    }
    stepup_bond_kind = 0;
    for (const char* report : {"almexec.rpt", "invcash.rpt"}) {
        report_file_name = report;
        expect_page_of("TextControl", help_context_of("TextControl"));
    }
    report_file_name.clear();
    for (const ChartItem& chart : chart_items()) {
        graph_help_context = chart.help_context;
        expect_page_of("AlmGraph", help_context_of("AlmGraph"));
    }
    graph_help_context = 0;
}

}  // namespace
}  // namespace tessaly::alm
