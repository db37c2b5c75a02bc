// The help pages in the words of their windows, in the real windows
// (offscreen): every caption a page sets in bold (a button, a column title, a
// choice, a menu item) is one that a window the page says it explains shows,
// in the credit-union or the bank edition, and every button and column title
// those windows show, in either edition, is named in the page; and every
// label of every window shows whole inside it. The screens of the list are
// opened as their menu items open them (half of them in each of two suites), and the
// chart items as the Present Results menu opens them; a page names its
// windows in its help-windows meta, and is held to them when the walk met
// them all.
#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/forms/forms.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/grid_walk.h"
#include "tests/support/help_pages.h"
#include "tests/support/help_words_qt.h"
#include "tests/support/palvera_windows.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace help_words_test {

const fs::path almhelp = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "help" / "almhelp";

std::string page_text(const fs::path& page) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HelpWords : public test::PalveraWindows {
protected:
    // Every window that opens while `open` runs, boxes included, by its link
    // topic.
    void collect_windows_opened_by(const std::function<void()>& open) {
        std::set<const forms::Form*> seen;
        QTimer modal_watch;
        modal_watch.setInterval(20);
        QObject::connect(&modal_watch, &QTimer::timeout, [&] {
            for (forms::Form* f : forms::app().forms())
                if (f->visible() && f->is_modal() && !seen.count(f)) {
                    seen.insert(f);
                    settle();
                    if (!f->link_topic().empty()) test::collect_window_words(*f, words_[f->link_topic()]);
                    for (const std::string& c : test::labels_not_whole(*f)) cut_.insert(c);
                    f->hide();
                }
        });
        modal_watch.start();
        open();
        settle();
        modal_watch.stop();
        test::close_stray_boxes();
        for (forms::Form* f : forms::app().forms())
            if (!f->is_mdi_main() && f->visible() && !seen.count(f) && !f->link_topic().empty()) {
                test::collect_window_words(*f, words_[f->link_topic()]);
                for (const std::string& c : test::labels_not_whole(*f)) cut_.insert(c);
            }
        close_all();
    }

    // Each edition's windows, one after the other, on a fresh copy of the
    // program folder: every other screen of the list (a suite walks one
    // half, so that each stays short), and every chart item.
    void walk_edition(bool bank, int half) {
        start({.bank = bank, .maximized = true});
        int i = 0;
        for (const alm::ScreenModule& m : alm::screen_modules())
            if (m.open && i++ % 2 == half) collect_windows_opened_by(m.open);
        for (const alm::ChartItem& chart : alm::chart_items())
            collect_windows_opened_by([&chart] { alm::chart_item_click(chart); });
        // The general page explains the main window: its menus.
        test::collect_window_words(*main, words_["main"]);
        TearDown();
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
    }

    void check_every_page(int half) {
        walk_edition(false, half);
        walk_edition(true, half);
        ASSERT_GT(words_.size(), 25u);

        int pages = 0, captions = 0;
        for (const auto& entry : fs::directory_iterator(almhelp)) {
            if (entry.path().extension() != ".html") continue;
            const std::string text = page_text(entry.path());
            // A page is held to the windows it names when the walk met
            // them all (the file-choice box of an import it does not meet).
            test::WindowWords shown;
            bool met_all = true;
            for (const std::string& window : test::help_windows_of(text)) {
                const auto it = words_.find(window);
                if (it == words_.end()) {
                    met_all = false;
                } else {
                    shown.shown.insert(it->second.shown.begin(), it->second.shown.end());
                    shown.own.insert(it->second.own.begin(), it->second.own.end());
                }
            }
            if (!met_all || shown.shown.empty()) continue;
            ++pages;
            captions += static_cast<int>(test::help_bold_captions(text).size());
            const test::HelpPageGaps gaps = test::help_page_gaps(text, shown);
            for (const std::string& caption : gaps.unshown_bold)
                ADD_FAILURE() << entry.path().filename() << " names \"" << caption
                              << "\", which its windows do not show in either edition";
            for (const std::string& own : gaps.unnamed_own)
                ADD_FAILURE() << entry.path().filename() << " never names \"" << own
                              << "\", a button or column of its windows";
        }
        for (const std::string& c : cut_) ADD_FAILURE() << c;
        EXPECT_GT(pages, 15);
        EXPECT_GT(captions, 50);
    }

    std::map<std::string, test::WindowWords> words_;
    // The labels that do not show whole, with their windows.
    std::set<std::string> cut_;
};

TEST_F(HelpWords, EveryBoldCaptionOfAPageIsShownByTheWindowsItExplains) { check_every_page(0); }

// The other half of the screens, in a suite (a ctest test) of its own.
class HelpWordsOtherHalf : public HelpWords {};

TEST_F(HelpWordsOtherHalf, EveryBoldCaptionOfAPageIsShownByTheWindowsItExplains) { check_every_page(1); }

}  // namespace help_words_test
