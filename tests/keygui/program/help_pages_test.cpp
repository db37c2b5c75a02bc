// Ostrina's help as shipped: every help context of its window table has a
// page of its own, so Help on any window shows that window's topic rather
// than the general page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "keygui/core/program_state.h"
#include "keygui/shell/main_window.h"
#include "platform/help/help.h"

namespace {

namespace fs = std::filesystem;
using namespace tessaly;

const fs::path help_folder = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "help";

// Gives an empty string for a page that cannot be read or has no title element in lower case, so
// the caller needs one check for both. The 7 is the length of the opening tag.
std::string title_of(const fs::path& page) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    const size_t from = text.find("<title>");
    const size_t to = text.find("</title>");
    if (from == std::string::npos || to == std::string::npos || to < from) return {};
    return text.substr(from + 7, to - from - 7);
}

TEST(OstrinaHelp, EveryContextOfTheWindowTableHasAPageOfItsOwn) {
    // Keyed by context, so windows sharing one are checked once, under the first name entered; the
    // general context stays with the main window.
    std::map<int, std::string> contexts{{key::general_help_context, "the main window"}};
    for (const key::KeyWindowInfo& w : key::key_window_table) contexts.emplace(w.help_context, w.name);
    std::map<std::string, int> titles;
    for (const auto& [context, window] : contexts) {
        SCOPED_TRACE(window);
        const fs::path page = help::find_topic({help_folder}, key::key_help_file, context);
        EXPECT_EQ(page, help_folder / "keyhelp" / (std::to_string(context) + ".html"));
        const std::string title = title_of(page);
        EXPECT_FALSE(title.empty());
        // Titles stand for the pages: emplace refuses a title already present and returns the
        // earlier entry, whose context the message names.
        const auto [at, fresh] = titles.emplace(title, context);
        EXPECT_TRUE(fresh) << "context " << context << " repeats the page of " << at->second;
    }
    // Guards against a shrunken table, with which the loop would pass after checking few pages.
    EXPECT_GE(contexts.size(), 17u);
}

}  // namespace
