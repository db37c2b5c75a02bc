#include "platform/qt/richtext_view.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/forms/event_barrier.h"
#include "platform/richtext/clipboard.h"
#include "platform/richtext/cp1252.h"
#include "platform/runtime/encoding.h"

namespace tessaly::qtui {

namespace {

QString to_qt(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        if (c == '\v') {
            out += QChar(QChar::LineSeparator);
            continue;
        }
        out += QChar(static_cast<char16_t>(richtext::cp1252_to_unicode(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string from_qt(const QString& text) { return rt::utf8_to_cp1252(text.toUtf8().toStdString()); }

QColor qcolor(const richtext::Color& c) { return QColor(c.red, c.green, c.blue); }

class QtClipboard : public richtext::Clipboard {
public:
    void set(const richtext::ClipData& data) override {
        auto* mime = new QMimeData;
        mime->setText(QString::fromStdString(rt::cp1252_to_utf8(data.text)));
        if (!data.rtf.empty()) mime->setData("text/rtf", QByteArray::fromStdString(data.rtf));
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    richtext::ClipData get() const override {
        richtext::ClipData data;
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (!mime) return data;
        if (mime->hasFormat("text/rtf")) data.rtf = mime->data("text/rtf").toStdString();
        else if (mime->hasFormat("application/rtf")) data.rtf = mime->data("application/rtf").toStdString();
        if (mime->hasText()) data.text = from_qt(mime->text());
        return data;
    }
};

}  // namespace

void install_richtext_clipboard() {
    static QtClipboard clip;
    richtext::set_clipboard(&clip);
}

RichTextView::RichTextView(richtext::TextControl& control, QWidget* parent)
    : QTextEdit(parent), control_(control) {
    // The control does every edit; the widget only shows it and moves the caret.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptDrops(false);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    control_.set_listener([this](richtext::TextControl::Change c) {
        if (syncing_) return;
        if (c == richtext::TextControl::Change::Selection) show_selection();
        else rebuild();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this,
            [this] { forms::run_event("selection", [this] { take_selection(); }); });
    connect(this, &QTextEdit::selectionChanged, this,
            [this] { forms::run_event("selection", [this] { take_selection(); }); });
    rebuild();
}

RichTextView::~RichTextView() { control_.set_listener(nullptr); }

void RichTextView::refresh() { rebuild(); }

void RichTextView::rebuild() {
    syncing_ = true;
    const richtext::Document& doc = control_.document();
    double scale = control_.zoom() / 100.0;
    double px_per_twip = logicalDpiX() / 1440.0 * scale;
    const richtext::PageGeometry& g = doc.page;
    const int text_px = std::max(50, static_cast<int>((g.paper_width - g.margin_left - g.margin_right) * px_per_twip));
    const int paper_px = std::max(text_px, static_cast<int>(g.paper_width * px_per_twip));

    auto* qdoc = new QTextDocument(this);
    qdoc->setUndoRedoEnabled(false);
    QTextCursor cur(qdoc);
    auto char_format = [&](const richtext::CharFormat& f) {
        QTextCharFormat cf;
        cf.setFontFamilies({QString::fromStdString(rt::cp1252_to_utf8(doc.font_name(f.font)))});
        cf.setFontPointSize(std::max(1.0, f.half_points / 2.0 * scale));
        cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        cf.setFontUnderline(f.underline);
        if (f.shade) cf.setBackground(qcolor(*f.shade));
        return cf;
    };
    for (std::size_t i = 0; i < doc.paragraph_count(); ++i) {
        QTextBlockFormat bf;
        switch (doc.align(i)) {
            case richtext::Align::Center: bf.setAlignment(Qt::AlignHCenter); break;
            case richtext::Align::Right: bf.setAlignment(Qt::AlignRight); break;
            case richtext::Align::Justify: bf.setAlignment(Qt::AlignJustify); break;
            case richtext::Align::Left: bf.setAlignment(Qt::AlignLeft); break;
        }
        QList<QTextOption::Tab> tabs;
        for (int t : doc.tabs(i)) tabs.append(QTextOption::Tab(t * px_per_twip, QTextOption::LeftTab));
        bf.setTabPositions(tabs);
        if (doc.page_break_before(i)) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (doc.shade(i)) bf.setBackground(qcolor(*doc.shade(i)));
        if (i == 0) {
            cur.setBlockFormat(bf);
            cur.setBlockCharFormat(char_format(doc.mark(i)));
        } else {
            cur.insertBlock(bf, char_format(doc.mark(i)));
        }
        doc.for_each_run(i, [&](const richtext::RunView& r) { cur.insertText(to_qt(r.text), char_format(r.format)); });
    }
    qdoc->setDefaultTextOption([&] {
        QTextOption o = qdoc->defaultTextOption();
        o.setTabStopDistance(std::max(1.0, doc.default_tab * px_per_twip));
        return o;
    }());
    // A report line is laid out for its page and printed whole, running into
    // the margin where the font is wider than its pitch (a rule of dashes in
    // the larger pitch of the line before it): the page keeps such a line
    // whole up to the paper's edge, as the printed page does, and wraps only
    // what is wider than the paper.
    qdoc->setTextWidth(-1);
    const int widest_px = static_cast<int>(std::ceil(qdoc->idealWidth() + 2 * qdoc->documentMargin())) + 1;
    setLineWrapColumnOrWidth(std::clamp(widest_px, text_px, paper_px));
    int scroll = verticalScrollBar()->value();
    // The editor frees a document of its own making; ours we free ourselves.
    QTextDocument* old = document();
    bool ours = old && old->parent() == this;
    setDocument(qdoc);
    if (ours) old->deleteLater();
    verticalScrollBar()->setValue(scroll);
    syncing_ = false;
    show_selection();
}

void RichTextView::show_selection() {
    syncing_ = true;
    QTextCursor c(document());
    int end = static_cast<int>(control_.selection_start() + control_.selection_length());
    c.setPosition(static_cast<int>(control_.selection_start()));
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
    syncing_ = false;
}

void RichTextView::take_selection() {
    if (syncing_) return;
    QTextCursor c = textCursor();
    syncing_ = true;
    control_.set_selection(static_cast<std::size_t>(c.selectionStart()),
                           static_cast<std::size_t>(c.selectionEnd() - c.selectionStart()));
    syncing_ = false;
}

void RichTextView::keyPressEvent(QKeyEvent* e) {
    bool taken = true;
    forms::run_event("key", [&] { taken = take_key(e); });
    if (!taken) QTextEdit::keyPressEvent(e);  // caret movement and selection
}

bool RichTextView::take_key(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) { control_.copy(); return true; }
    if (e->matches(QKeySequence::Cut)) { control_.cut(); return true; }
    if (e->matches(QKeySequence::Paste)) { control_.paste(); return true; }
    if (e->matches(QKeySequence::Undo)) { control_.undo(); return true; }
    if (e->matches(QKeySequence::SelectAll)) { control_.set_selection(0, 1000000); return true; }
    if (e->key() == Qt::Key_Backspace) { control_.delete_backward(); return true; }
    if (e->key() == Qt::Key_Delete) { control_.delete_forward(); return true; }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) { control_.type_text("\n"); return true; }
    QString text = e->text();
    bool printable = !text.isEmpty() && (text.at(0).isPrint() || text == "\t") &&
                     !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        control_.type_text(from_qt(text));
        return true;
    }
    return false;
}

void RichTextView::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    menu.addAction("Cut", [this] { forms::run_event("cut", [this] { control_.cut(); }); })
        ->setEnabled(!control_.read_only());
    menu.addAction("Copy", [this] { forms::run_event("copy", [this] { control_.copy(); }); });
    menu.addAction("Paste", [this] { forms::run_event("paste", [this] { control_.paste(); }); })
        ->setEnabled(!control_.read_only());
    menu.exec(e->globalPos());
}

bool RichTextView::canInsertFromMimeData(const QMimeData*) const { return false; }
void RichTextView::insertFromMimeData(const QMimeData*) {}

QDialog* show_find_dialog(richtext::TextControl& control, QWidget* parent, bool with_replace) {
    auto* dlg = new QDialog(parent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(with_replace ? "Replace" : "Find");
    auto* grid = new QGridLayout(dlg);
    auto* what = new QLineEdit(dlg);
    auto* with = new QLineEdit(dlg);
    auto* match_case = new QCheckBox("Match &case", dlg);
    auto* whole_word = new QCheckBox("Match &whole word only", dlg);
    // A label's "&" marks the access key of its field: without a buddy Qt
    // would show the ampersand itself.
    auto* what_label = new QLabel("Fi&nd what:", dlg);
    what_label->setBuddy(what);
    grid->addWidget(what_label, 0, 0);
    grid->addWidget(what, 0, 1);
    if (with_replace) {
        auto* with_label = new QLabel("Re&place with:", dlg);
        with_label->setBuddy(with);
        grid->addWidget(with_label, 1, 0);
        grid->addWidget(with, 1, 1);
    } else {
        with->hide();
    }
    grid->addWidget(match_case, 2, 0, 1, 2);
    grid->addWidget(whole_word, 3, 0, 1, 2);
    auto options = [=] {
        return richtext::FindOptions{match_case->isChecked(), whole_word->isChecked()};
    };
    auto* find = new QPushButton("&Find Next", dlg);
    find->setDefault(true);
    grid->addWidget(find, 0, 2);
    QObject::connect(find, &QPushButton::clicked, dlg,
                     [=, &control] {
                         forms::run_event("find", [&] { richtext::find_next(control, from_qt(what->text()), options()); });
                     });
    if (with_replace) {
        auto* replace = new QPushButton("&Replace", dlg);
        auto* all = new QPushButton("Replace &All", dlg);
        grid->addWidget(replace, 1, 2);
        grid->addWidget(all, 2, 2);
        QObject::connect(replace, &QPushButton::clicked, dlg, [=, &control] {
            forms::run_event("replace", [&] { control.replace(from_qt(what->text()), from_qt(with->text()), options()); });
        });
        QObject::connect(all, &QPushButton::clicked, dlg, [=, &control] {
            forms::run_event("replace all",
                             [&] { control.replace_all(from_qt(what->text()), from_qt(with->text()), options()); });
        });
    }
    auto* close = new QPushButton("Close", dlg);
    grid->addWidget(close, 3, 2);
    QObject::connect(close, &QPushButton::clicked, dlg, &QDialog::close);
    dlg->show();
    return dlg;
}

}  // namespace tessaly::qtui
