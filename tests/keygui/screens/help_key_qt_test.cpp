// F1 in each window of Ostrina, as a user presses it: every window of the
// program's list, opened as its menu item opens it, shows the help topic of
// its own context, and that context's page is shipped and says it is the
// page of that window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/ostrina_windows.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

const fs::path kf1_help_folder = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "help";

// The windows a page says it explains: the content of its
// <meta name="help-windows" content="..."> (link topics, blank-separated).
std::string kf1_windows_of(const fs::path& page) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    const std::string tag = "<meta name=\"help-windows\" content=\"";
    const size_t at = text.find(tag);
    if (at == std::string::npos) return {};
    const size_t from = at + tag.size();
    const size_t to = text.find('"', from);
    return " " + text.substr(from, to - from) + " ";
}

class KeyHelpKey : public OstrinaWindows {
protected:
    void SetUp() override { start({}); }
};

TEST_F(KeyHelpKey, F1InEveryWindowShowsThePageOfItsOwnContext) {
    int windows = 0;
    // F1 in the window as the user has it in front: in its focused control,
    // or in the window itself when no control of it has the focus.
    auto f1_in = [&](const key::KeyWindowInfo& info, forms::Form& f) {
        ++windows;
        std::cout << "[ostrina] F1 in " << info.name << ": context " << info.help_context << "\n";
        QWidget* window = qtui::window_of(f);
        ASSERT_NE(window, nullptr);
        QWidget* target = QApplication::focusWidget();
        if (!target || !window->isAncestorOf(target)) target = window;
        help::stand_in().clear();
        QTest::keyClick(target, Qt::Key_F1);
        QApplication::processEvents();
        ASSERT_EQ(help::stand_in().calls().size(), 1u) << "F1 showed no help";
        EXPECT_EQ(help::stand_in().calls()[0].help_file, key::key_help_file);
        EXPECT_EQ(help::stand_in().calls()[0].context, info.help_context);
        const fs::path page = help::find_topic({kf1_help_folder}, key::key_help_file, info.help_context);
        EXPECT_EQ(page, kf1_help_folder / "keyhelp" / (std::to_string(info.help_context) + ".html"));
        EXPECT_NE(kf1_windows_of(page).find(" " + std::string(info.topic) + " "), std::string::npos)
            << page << " does not say it explains " << info.topic;
    };
    for (const key::KeyScreenModule& m : key::key_screen_modules()) {
        if (!m.open) continue;
        const key::KeyWindowInfo& info = key::key_window_info(m.window);
        SCOPED_TRACE(info.name);
        // A modal window holds the opening until it closes: F1 is pressed
        // in it while it is up, and then it is closed as a user closes it.
        bool modal_seen = false;
        QTimer::singleShot(50, [&] {
            forms::Form* f = forms::app().find_form(info.name);
            if (!QApplication::activeModalWidget() || !f || !f->visible()) return;
            modal_seen = true;
            f1_in(info, *f);
            rig->user.answer(dialogs::Answer::No);
            f->unload();
        });
        m.open();
        settle();
        close_stray_boxes();
        if (!modal_seen) {
            forms::Form* f = forms::app().find_form(info.name);
            if (f && f->visible()) f1_in(info, *f);
        }
        close_all();
    }
    EXPECT_GE(windows, 15);
}

// Every context of the window table and the main window's own: a page of
// its own that names the windows of that context, and no window it does not
// belong to.
TEST(KeyHelpPages, EachContextsPageNamesExactlyItsWindows) {
    std::map<int, std::set<std::string>> windows_of{{key::general_help_context, {"mainkr"}}};
    for (const key::KeyWindowInfo& w : key::key_window_table) windows_of[w.help_context].insert(w.topic);
    for (const auto& [context, topics] : windows_of) {
        SCOPED_TRACE(context);
        const fs::path page = kf1_help_folder / "keyhelp" / (std::to_string(context) + ".html");
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        std::istringstream named(kf1_windows_of(page));
        std::set<std::string> said;
        for (std::string t; named >> t;) said.insert(t);
        EXPECT_EQ(said, topics);
    }
}

}  // namespace
}  // namespace tessaly::test
