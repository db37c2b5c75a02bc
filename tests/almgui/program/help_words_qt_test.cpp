// The help pages in the words of their windows, in the real windows
// (offscreen): every caption a page sets in bold (a button, a column title, a
// choice, a menu item) is one that a window the page says it explains shows,
// in the credit-union or the bank edition. The screens of the list are opened
// as their menu items open them (half of them in each of two suites), and the
// chart items as the Present Results menu opens them; a page names its
// windows in its help-windows meta, and is held to them when the walk met
// them all.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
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
#include "tests/support/palvera_windows.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace help_words_test {

const fs::path almhelp = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "help" / "almhelp";

// One blank for every run of blanks and line ends, none at the ends. A word
// broken over two heading lines ("Matur-" and "ing", "Non-" and "Interest")
// is also kept joined, with and without its hyphen.
std::vector<std::string> shown_forms(const std::string& t) {
    std::vector<std::string> out;
    for (const int join : {0, 1, 2}) {
        std::string s;
        for (size_t i = 0; i < t.size(); ++i) {
            if (join && t[i] == '-' && i + 1 < t.size() && t[i + 1] == '\n') {
                if (join == 2) s += '-';
                ++i;
                continue;
            }
            const bool blank = t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t';
            if (blank) {
                if (!s.empty() && s.back() != ' ') s += ' ';
            } else {
                s += t[i];
            }
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

// What a window shows in words: its caption, the texts of its buttons,
// labels, boxes and frames, every cell and heading of its grids and lists,
// and its menus.
void collect_words(const forms::Form& f, std::set<std::string>& words) {
    // A caption's "&&" shows as "&" and a single "&" marks the access key;
    // a text drawn without access keys shows its "&" as it is.
    auto add = [&words](const std::string& text) {
        for (const std::string& shown : {forms::strip_access_keys(text), text})
            for (const std::string& s : shown_forms(shown))
                if (!s.empty()) words.insert(s);
    };
    add(f.caption());
    std::vector<const forms::MenuItem*> items;
    for (const auto& m : f.menu().menus()) items.push_back(m.get());
    while (!items.empty()) {
        const forms::MenuItem* m = items.back();
        items.pop_back();
        add(m->caption());
        for (const auto& child : m->items()) items.push_back(child.get());
    }
    QWidget* w = qtui::window_of(f);
    if (!w) return;
    for (auto* b : w->findChildren<QAbstractButton*>()) add(b->text().toStdString());
    for (auto* l : w->findChildren<QLabel*>()) add(l->text().toStdString());
    for (auto* e : w->findChildren<QLineEdit*>()) add(e->text().toStdString());
    for (auto* e : w->findChildren<QPlainTextEdit*>()) add(e->toPlainText().toStdString());
    for (auto* e : w->findChildren<QTextEdit*>()) add(e->toPlainText().toStdString());
    for (auto* g : w->findChildren<QGroupBox*>()) add(g->title().toStdString());
    for (auto* v : w->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        if (!m) continue;
        for (int c = 0; c < m->columnCount(); ++c)
            add(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        for (int r = 0; r < m->rowCount(); ++r) {
            add(m->headerData(r, Qt::Vertical, Qt::DisplayRole).toString().toStdString());
            for (int c = 0; c < m->columnCount(); ++c)
                add(m->data(m->index(r, c), Qt::DisplayRole).toString().toStdString());
        }
    }
}

std::string page_text(const fs::path& page) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string unescaped(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&#x27;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}};
    for (const auto& [from, to] : entities)
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::string(from).size(), to);
    return s;
}

// The bold captions of a page.
std::vector<std::string> bold_captions(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find("<b>"); at != std::string::npos; at = text.find("<b>", at + 3)) {
        const size_t end = text.find("</b>", at);
        if (end == std::string::npos) break;
        out.push_back(shown_forms(unescaped(text.substr(at + 3, end - at - 3))).front());
    }
    return out;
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
                    if (!f->link_topic().empty()) collect_words(*f, words_[f->link_topic()]);
                    f->hide();
                }
        });
        modal_watch.start();
        open();
        settle();
        modal_watch.stop();
        test::close_stray_boxes();
        for (forms::Form* f : forms::app().forms())
            if (!f->is_mdi_main() && f->visible() && !seen.count(f) && !f->link_topic().empty())
                collect_words(*f, words_[f->link_topic()]);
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
        collect_words(*main, words_["main"]);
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
            std::set<std::string> shown;
            bool met_all = true;
            for (const std::string& window : test::help_windows_of(text)) {
                const auto it = words_.find(window);
                if (it == words_.end())
                    met_all = false;
                else
                    shown.insert(it->second.begin(), it->second.end());
            }
            if (!met_all || shown.empty()) continue;
            ++pages;
            for (const std::string& caption : bold_captions(text)) {
                ++captions;
                bool found = false;
                for (const std::string& w : shown)
                    if (w.find(caption) != std::string::npos) found = true;
                EXPECT_TRUE(found) << entry.path().filename() << " names \"" << caption
                                   << "\", which its windows do not show in either edition";
            }
        }
        EXPECT_GT(pages, 15);
        EXPECT_GT(captions, 50);
    }

    std::map<std::string, std::set<std::string>> words_;
};

TEST_F(HelpWords, EveryBoldCaptionOfAPageIsShownByTheWindowsItExplains) { check_every_page(0); }

// The other half of the screens, in a suite (a ctest test) of its own.
class HelpWordsOtherHalf : public HelpWords {};

TEST_F(HelpWordsOtherHalf, EveryBoldCaptionOfAPageIsShownByTheWindowsItExplains) { check_every_page(1); }

}  // namespace help_words_test
