#pragma once
// The help pages in the words of their windows, for the window walks of both
// programs: what a window drawn by Qt shows in words, which of them are its
// own buttons and column titles, and what a page says in bold and in all.
// A page is held both ways: every bold caption of it is a text of its
// windows, and every button and column title of its windows is named in it.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"

namespace tessaly::test {

// One blank for every run of blanks and line ends, none at the ends. A word
// broken over two heading lines ("Matur-" and "ing", "Non-" and "Interest")
// is also kept joined, with and without its hyphen.
inline std::vector<std::string> help_shown_forms(const std::string& t) {
    std::vector<std::string> out;
    for (const int join : {0, 1, 2}) {
        std::string s;
        for (size_t i = 0; i < t.size(); ++i) {
            // A hyphen at a line's end, blanks after it or not.
            size_t end = i + 1;
            while (end < t.size() && t[end] == ' ') ++end;
            if (join && t[i] == '-' && end < t.size() && t[end] == '\n') {
                if (join == 2) s += '-';
                i = end;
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

inline std::string help_unescaped(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&#x27;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}};
    for (const auto& [from, to] : entities)
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::string(from).size(), to);
    return s;
}

// The bold captions of a page.
inline std::vector<std::string> help_bold_captions(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find("<b>"); at != std::string::npos; at = text.find("<b>", at + 3)) {
        const size_t end = text.find("</b>", at);
        if (end == std::string::npos) break;
        out.push_back(help_shown_forms(help_unescaped(text.substr(at + 3, end - at - 3))).front());
    }
    return out;
}

inline std::string help_lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A page's text as a reader reads it: without its tags and its head, each
// run of blanks one blank, in lower case (a page may name "SAVE" as Save).
inline std::string help_reading_text(const std::string& page) {
    const size_t body = page.find("<body>");
    std::string text;
    bool in_tag = false;
    for (size_t i = body == std::string::npos ? 0 : body; i < page.size(); ++i) {
        if (page[i] == '<') in_tag = true;
        if (!in_tag) text += page[i];
        if (page[i] == '>') {
            in_tag = false;
            text += ' ';
        }
    }
    return help_lower(help_shown_forms(help_unescaped(text)).front());
}

// What a window shows in words.
struct WindowWords {
    // Its caption, the texts of its buttons, labels, boxes and frames, every
    // cell and heading of its grids and lists, and its menus.
    std::set<std::string> shown;
    // The captions of its buttons and the column titles of its grids: what
    // its page must name at the least.
    std::set<std::string> own;
};

// A caption's "&&" shows as "&" and a single "&" marks the access key; a
// text drawn without access keys shows its "&" as it is.
inline void add_help_words(std::set<std::string>& words, const std::string& text) {
    for (const std::string& shown : {forms::strip_access_keys(text), text})
        for (const std::string& s : help_shown_forms(shown))
            if (!s.empty()) words.insert(s);
}

// A button or column title as the page must name it: as it shows (a
// button's without its access key), without the * of a column that widens;
// none when it shows nothing to name (a blank, an arrow, a number).
inline std::string help_own_name(const std::string& text, bool access_keys) {
    std::string s;
    for (const char c : access_keys ? forms::strip_access_keys(text) : text)
        if (c != '*') s += c;
    if (std::none_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return {};
    return s;
}

// A title the data give rather than the window: a quarter ("Dec-24") or a
// statement line of the chart of accounts ("98. CERTS 0-3 MO").
inline bool help_title_of_data(const std::string& title) {
    static const std::regex data(R"((Mar|Jun|Sep|Dec)-\d\d|^\s*\d+\.\s)");
    return std::regex_search(title, data);
}

// The column titles of the window's grids as their descriptors built them:
// row 0 of each grid the window shows, over every column that has a width.
inline void collect_column_titles(const forms::Form& f, WindowWords& words) {
    for (const auto& c : f.controls()) {
        const auto* g = dynamic_cast<const grid::Sheet*>(c.get());
        if (!g || !g->really_visible() || g->row_height(0) <= 0) continue;
        for (int col = 0; col <= g->max_cols(); ++col) {
            if (g->col_width(col) <= 0 || help_title_of_data(g->text(col, 0))) continue;
            if (const std::string name = help_own_name(g->text(col, 0), false); !name.empty()) words.own.insert(name);
        }
    }
}

inline void collect_window_words(const forms::Form& f, WindowWords& words) {
    add_help_words(words.shown, f.caption());
    collect_column_titles(f, words);
    std::vector<const forms::MenuItem*> items;
    for (const auto& m : f.menu().menus()) items.push_back(m.get());
    while (!items.empty()) {
        const forms::MenuItem* m = items.back();
        items.pop_back();
        add_help_words(words.shown, m->caption());
        for (const auto& child : m->items()) items.push_back(child.get());
    }
    QWidget* w = qtui::window_of(f);
    if (!w) return;
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        add_help_words(words.shown, b->text().toStdString());
        // A button the window shows, not a tick box or a choice.
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) || !b->isVisibleTo(w)) continue;
        if (const std::string name = help_own_name(b->text().toStdString(), true); !name.empty()) words.own.insert(name);
    }
    for (auto* l : w->findChildren<QLabel*>()) add_help_words(words.shown, l->text().toStdString());
    for (auto* e : w->findChildren<QLineEdit*>()) add_help_words(words.shown, e->text().toStdString());
    for (auto* e : w->findChildren<QPlainTextEdit*>()) add_help_words(words.shown, e->toPlainText().toStdString());
    for (auto* e : w->findChildren<QTextEdit*>()) add_help_words(words.shown, e->toPlainText().toStdString());
    for (auto* g : w->findChildren<QGroupBox*>()) add_help_words(words.shown, g->title().toStdString());
    for (auto* v : w->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        if (!m) continue;
        for (int c = 0; c < m->columnCount(); ++c)
            add_help_words(words.shown, m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        for (int r = 0; r < m->rowCount(); ++r) {
            add_help_words(words.shown, m->headerData(r, Qt::Vertical, Qt::DisplayRole).toString().toStdString());
            for (int c = 0; c < m->columnCount(); ++c)
                add_help_words(words.shown, m->data(m->index(r, c), Qt::DisplayRole).toString().toStdString());
        }
    }
}

// The labels of a window that do not show whole: one that runs past the
// edge of what holds it, or whose text needs more room than it has.
inline std::vector<std::string> labels_not_whole(const forms::Form& f) {
    std::vector<std::string> out;
    QWidget* w = qtui::window_of(f);
    if (!w) return out;
    for (auto* l : w->findChildren<QLabel*>()) {
        const QString text = l->text();
        if (text.trimmed().isEmpty() || !l->isVisibleTo(w) || !l->parentWidget()) continue;
        std::string why;
        // What the text takes across: its widest line, at most the label.
        int widest = 0;
        for (const QString& line : text.split('\n')) widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
        const int across = l->wordWrap()
                               ? l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 100000), Qt::TextWordWrap, text).width()
                               : std::min(widest, l->width());
        if (!l->wordWrap() && widest > l->width()) why = "is cut at the right";
        if (l->wordWrap() && l->heightForWidth(l->width()) > l->height()) why = "is cut at the bottom";
        if (why.empty() && l->x() + across > l->parentWidget()->width()) why = "runs past the right edge";
        if (!why.empty()) out.push_back(f.caption() + ": \"" + text.left(40).toStdString() + "\" " + why);
    }
    return out;
}

// Every bold caption of a page that its windows do not show, and every
// button or column title of its windows that the page does not name.
struct HelpPageGaps {
    std::vector<std::string> unshown_bold;
    std::vector<std::string> unnamed_own;
};

inline HelpPageGaps help_page_gaps(const std::string& page, const WindowWords& windows) {
    HelpPageGaps gaps;
    for (const std::string& caption : help_bold_captions(page))
        if (std::none_of(windows.shown.begin(), windows.shown.end(),
                         [&](const std::string& w) { return w.find(caption) != std::string::npos; }))
            gaps.unshown_bold.push_back(caption);
    const std::string reading = help_reading_text(page);
    for (const std::string& own : windows.own) {
        // A title broken over lines may be named on one, its hyphen kept or not.
        const std::vector<std::string> forms = help_shown_forms(own);
        if (std::none_of(forms.begin(), forms.end(),
                         [&](const std::string& f) { return reading.find(help_lower(f)) != std::string::npos; }))
            gaps.unnamed_own.push_back(forms.front());
    }
    return gaps;
}

}  // namespace tessaly::test
