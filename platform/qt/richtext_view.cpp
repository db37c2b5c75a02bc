#include "platform/qt/richtext_view.h"

#include <algorithm>
#include <chrono>

#include <QAbstractTextDocumentLayout>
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
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/forms/event_barrier.h"
#include "platform/qt/richtext_qt_document.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/encoding.h"

namespace tessaly::qtui {

namespace {

using Clock = std::chrono::steady_clock;

// What goes in before the view shows: the first page, and a screen of lines
// past it or past the caret. Each later step, its text and the layout of
// that text together, takes about kLaterStep, so that the user's keys and
// clicks wait no longer than that; fewer, larger steps spare the round
// through the event loop and the scroll bar's update each step costs.
constexpr std::size_t kParagraphsOnShow = 150;
constexpr std::size_t kFirstPageMost = 2000;
constexpr auto kFirstStep = std::chrono::milliseconds(5);
constexpr std::chrono::duration<double> kLaterStep = std::chrono::milliseconds(40);
constexpr std::chrono::duration<double> kLeastTextTime = std::chrono::milliseconds(2);

// The paragraphs of the document's first page.
std::size_t first_page_end(const richtext::Document& doc) {
    const std::size_t most = std::min(doc.paragraph_count(), kFirstPageMost);
    for (std::size_t i = 1; i < most; ++i)
        if (doc.page_break_before(i)) return i;
    return most;
}

std::string from_qt(const QString& text) { return rt::utf8_to_cp1252(text.toUtf8().toStdString()); }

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
    build_timer_.setSingleShot(true);
    build_timer_.setInterval(0);
    connect(&build_timer_, &QTimer::timeout, this, [this] { add_more(); });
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
    build_timer_.stop();
    filler_.reset();
    const richtext::Document& doc = control_.document();
    const double zoom = control_.zoom() / 100.0;
    const ShownScale scale{zoom, logicalDpiX() / 1440.0 * zoom};
    const richtext::PageGeometry& g = doc.page;
    const int text_px =
        std::max(50, static_cast<int>((g.paper_width - g.margin_left - g.margin_right) * scale.px_per_twip));
    const int paper_px = std::max(text_px, static_cast<int>(g.paper_width * scale.px_per_twip));
    setLineWrapColumnOrWidth(wrap_width_px(doc, scale, text_px, paper_px));

    // The first page, and after an edit all up to the caret, go in at once;
    // the rest follows between the user's events (add_more).
    QTextDocument* shown = new_shown_document(doc, scale, this);
    filler_ = std::make_unique<QtDocumentFiller>(doc, scale, *shown);
    text_time_ = kLaterStep / 8;
    const std::size_t caret =
        richtext::place_of(doc, control_.selection_start() + control_.selection_length()).paragraph;
    filler_->add(std::max(first_page_end(doc), caret + kParagraphsOnShow), Clock::now() + kFirstStep);
    scroll_to_ = verticalScrollBar()->value();
    // The editor frees a document of its own making; ours we free ourselves.
    QTextDocument* old = document();
    bool ours = old && old->parent() == this;
    setDocument(shown);
    if (ours) old->deleteLater();
    keep_scroll();
    syncing_ = false;
    show_selection();
    if (filler_->done()) filler_.reset();
    else build_timer_.start();
}

void RichTextView::add_more() {
    if (!filler_) return;
    syncing_ = true;
    // Text added after the caret leaves the caret and the view where they
    // were (a cursor at the end would move along with the text added there;
    // so would a copy of it, which shares its place).
    const int anchor = textCursor().anchor(), position = textCursor().position();
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
    // The layout asks for the page in sight to be drawn again after each
    // step; it changes only when the end of the text is in sight: otherwise
    // only the scroll bar's range is told.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const bool end_in_sight = layout->blockBoundingRect(document()->lastBlock()).top() < v + viewport()->height();
    // The text goes in for text_time_, and is laid out after it: the time
    // the next step gives its text follows the share of the whole step the
    // text took in this one.
    const auto start = Clock::now();
    {
        const QSignalBlocker quiet(layout);
        filler_->add(0, start + std::chrono::duration_cast<Clock::duration>(text_time_));
    }
    emit layout->documentSizeChanged(layout->documentSize());
    const std::chrono::duration<double> took = Clock::now() - start;
    if (took.count() > 0) text_time_ = std::clamp(text_time_ * (kLaterStep / took), kLeastTextTime, kLaterStep);
    if (end_in_sight) viewport()->update();
    if (textCursor().anchor() != anchor || textCursor().position() != position) {
        QTextCursor caret(document());
        caret.setPosition(anchor);
        caret.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(caret);
        horizontalScrollBar()->setValue(h);
        verticalScrollBar()->setValue(v);
    }
    keep_scroll();
    syncing_ = false;
    if (!filler_->done()) return build_timer_.start();
    filler_.reset();
    if (selection_waits_) show_selection();
}

void RichTextView::keep_scroll() {
    if (scroll_to_ < 0) return;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(scroll_to_);
    if (bar->value() == scroll_to_ || !filler_ || filler_->done()) scroll_to_ = -1;
}

bool RichTextView::building() const { return filler_ != nullptr; }

void RichTextView::show_selection() {
    const std::size_t end_at = control_.selection_start() + control_.selection_length();
    // A selection in the part not yet shown is shown when that part is in.
    selection_waits_ = filler_ && end_at > filler_->length();
    if (selection_waits_) return;
    syncing_ = true;
    QTextCursor c(document());
    int end = static_cast<int>(end_at);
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
