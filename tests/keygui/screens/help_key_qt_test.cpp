// F1 in each window of Ostrina, as a user presses it: every window of the
// program's list, opened as its menu item opens it or by the button of the
// window it is opened from, shows the help topic of its own context, and
// that context's page is shipped and says it is the page of that window.
// The page is in the words of its windows: every bold caption of it is a
// text they show, and every button and column title they show is named in
// it. Every label of every window shows whole inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "tests/support/help_pages.h"
#include "tests/support/help_words_qt.h"
#include "tests/support/ostrina_windows.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

const fs::path kf1_help_folder = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "help";

// The windows a page says it explains, each between blanks.
std::string kf1_windows_of(const fs::path& page) {
    std::string out = " ";
    for (const std::string& w : test::help_windows_of(test::read_bytes(page))) out += w + " ";
    return out;
}

class KeyHelpKey : public OstrinaWindows {
protected:
    void SetUp() override {
        start({});
        // The transfer windows list Palvera's scenarios of the same folder.
        fs::copy_file(shipped_program_folder() / "scenario.ctl", rig->folder / "scenario.ctl",
                      fs::copy_options::overwrite_existing);
        // A report of a first analysis, for the viewer.
        rig->key_file("krpage2.rpt", "A080\r\nKEY RATIOS\r\n");
    }
    // Chooses the item of the main window's menus with this text, as a
    // click on it does.
    void choose_menu_item(const QString& text) {
        std::function<bool(QMenu*)> in = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu() && in(a->menu())) return true;
                if (!a->menu() && a->text() == text) {
                    a->trigger();
                    return true;
                }
            }
            return false;
        };
        for (QAction* a : qtui::main_window()->menuBar()->actions())
            if (a->menu() && in(a->menu())) return settle();
        ADD_FAILURE() << "no menu item " << text.toStdString();
    }
    // F1 in the window as the user has it in front: in its focused control,
    // or in the window itself when no control of it has the focus. The
    // context the help command was given.
    int f1_in(QWidget* window) {
        QWidget* target = QApplication::focusWidget();
        if (!target || !window->isAncestorOf(target)) target = window;
        help::stand_in().clear();
        QTest::keyClick(target, Qt::Key_F1);
        QApplication::processEvents();
        EXPECT_EQ(help::stand_in().calls().size(), 1u) << "F1 showed no help";
        if (help::stand_in().calls().size() != 1u) return -1;
        EXPECT_EQ(help::stand_in().calls()[0].help_file, key::key_help_file);
        return help::stand_in().calls()[0].context;
    }
    // F1 in the window of `info`: its own context, whose page is shipped and
    // says it explains that window.
    void f1_shows_page_of(const key::KeyWindowInfo& info, forms::Form& f) {
        reached.insert(info.id);
        std::cout << "[ostrina] F1 in " << info.name << ": context " << info.help_context << "\n";
        QWidget* window = qtui::window_of(f);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(f1_in(window), info.help_context);
        const fs::path page = help::find_topic({kf1_help_folder}, key::key_help_file, info.help_context);
        EXPECT_EQ(page, kf1_help_folder / "keyhelp" / (std::to_string(info.help_context) + ".html"));
        EXPECT_NE(kf1_windows_of(page).find(" " + std::string(info.topic) + " "), std::string::npos)
            << page << " does not say it explains " << info.topic;
        WindowWords& words = words_of_page[page];
        collect_window_words(f, words);
        for (const std::string& label : labels_not_whole(f)) ADD_FAILURE() << label;
    }
    // Each page held to the words of the windows F1 showed it in.
    void expect_pages_in_their_windows_words() {
        for (const auto& [page, words] : words_of_page) {
            const HelpPageGaps gaps = help_page_gaps(read_bytes(page), words);
            for (const std::string& caption : gaps.unshown_bold)
                ADD_FAILURE() << page.filename() << " names \"" << caption << "\", which its windows do not show";
            for (const std::string& own : gaps.unnamed_own)
                ADD_FAILURE() << page.filename() << " never names \"" << own << "\", a button or column of its windows";
        }
    }
    std::set<key::KeyWindow> reached;
    std::map<fs::path, WindowWords> words_of_page;
};

TEST_F(KeyHelpKey, F1InEveryWindowShowsThePageOfItsOwnContext) {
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
            f1_shows_page_of(info, *f);
            rig->user.answer(dialogs::Answer::No);
            f->unload();
        });
        m.open();
        settle();
        close_stray_boxes();
        if (!modal_seen) {
            forms::Form* f = forms::app().find_form(info.name);
            if (f && f->visible()) f1_shows_page_of(info, *f);
        }
        close_all();
    }
    // The windows no menu item shows, opened by the button of the window a
    // user opens them from.
    // (The viewer too, on a report a first analysis wrote, from its menu.)
    struct Road {
        key::KeyWindow window, from;
        const char* button;  // of `from`; without one, `menu_item` of the main window
        const char* menu_item;
    };
    const Road roads[] = {
        {key::KeyWindow::TransferToKey, key::KeyWindow::Key_financial, "Command5", nullptr},      // Transfer Balances
        {key::KeyWindow::TransferHistToKey, key::KeyWindow::HistoricalALM, "Command6", nullptr},  // Transfer NII & NEV
        {key::KeyWindow::GraphToPDF, key::KeyWindow::AlmGraph, "Command5", nullptr},              // Print to PDF
        {key::KeyWindow::TextControl, key::KeyWindow::TextControl, nullptr, "Key Ratios"},
    };
    for (const Road& road : roads) {
        const key::KeyWindowInfo& info = key::key_window_info(road.window);
        SCOPED_TRACE(info.name);
        if (road.button) {
            const key::KeyScreenModule* from = key::installed_key_module(road.from);
            ASSERT_TRUE(from && from->open);
            from->open();
            settle();
            close_stray_boxes();
            forms::Form* opener = forms::app().find_form(key::key_window_info(road.from).name);
            ASSERT_TRUE(opener && opener->visible());
            QWidget* button = qtui::widget_of(opener->get<forms::CommandButton>(road.button));
            ASSERT_NE(button, nullptr);
            click(button, button->rect().center());
        } else {
            choose_menu_item(road.menu_item);
        }
        close_stray_boxes();
        forms::Form* f = forms::app().find_form(info.name);
        ASSERT_TRUE(f && f->visible()) << "the button opened no " << info.name;
        f1_shows_page_of(info, *f);
        close_all();
    }
    // Then every window of the program has had its F1.
    for (const key::KeyWindowInfo& w : key::key_window_table)
        EXPECT_TRUE(reached.count(w.id)) << "no F1 in " << w.name;
    // The general page explains the main window too: its menus.
    collect_window_words(*main, words_of_page[help::find_topic({kf1_help_folder}, key::key_help_file,
                                                               key::general_help_context)]);
    expect_pages_in_their_windows_words();
}

TEST_F(KeyHelpKey, F1InTheMainWindowWithNoneOpenShowsTheGeneralPage) {
    close_all();  // the splash too
    QWidget* main_window = qtui::window_of(*main);
    ASSERT_NE(main_window, nullptr);
    main_window->activateWindow();
    settle();
    EXPECT_EQ(f1_in(main_window), key::general_help_context);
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
