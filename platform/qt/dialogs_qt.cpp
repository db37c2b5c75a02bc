#include "platform/qt/dialogs_qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/qt/forms_qt.h"

namespace tessaly::qtui {

namespace {
// Every box and file dialog is modal: like a modal form it takes the mouse
// from a control that captured it, or its buttons would not answer a click.
QWidget* owner() {
    forms::app().modal_opening();
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return main_window();
}

QString box_title(const std::string& title) {
    return qs(title.empty() ? dialogs::default_title() : title);
}

// The program's boxes break their lines where the text has its line feeds.
// Qt wraps any text wider than about 500 pixels as well, which left a word
// of a long first line alone on a line of its own; only a line wider than
// the screen is wrapped here.
class LineBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Qt sizes a box again from its layout whenever the layout asks (on
    // showing and later), to the width of its text and about that of its
    // caption's letters: a size set after that was undone, and a short text
    // under a long title came up 138 pixels wide, its caption cut. The room
    // the text and the caption need is given to the label as its least
    // width, so that Qt's own sizing keeps it.
    void showEvent(QShowEvent* e) override {
        const QScreen* where = screen();
        const QSize room = where ? where->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        bool unwrapped = false;
        if (label) {
            int widest = 0;
            for (const QString& line : label->text().split('\n'))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            // Qt keeps a box within the screen's width less 480 pixels (at
            // most 1000), or within a small screen's width: a longer line
            // is left for it to wrap, or the box would cut it.
            const int widest_box = room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000);
            if (widest + kLabelChrome <= widest_box) {
                unwrapped = true;
                label->setWordWrap(false);
                label->setMinimumWidth(widest);
            }
            // Never narrower than its caption (a short text under a long
            // title read "B...ly").
            if (layout()) {
                layout()->invalidate();
                layout()->activate();
                const int caption = fontMetrics().horizontalAdvance(windowTitle()) + kCaptionChrome;
                const int laid = layout()->totalMinimumSize().width();
                if (laid < caption && caption <= room.width())
                    label->setMinimumWidth(std::max(label->minimumWidth(), label->minimumSizeHint().width()) +
                                           caption - laid);
            }
        }
        QMessageBox::showEvent(e);
        // Qt turns wrapping on again for a wide text; the least width keeps
        // its lines whole either way.
        if (unwrapped) label->setWordWrap(false);
        // Never larger than the screen.
        if (width() > room.width() || height() > room.height()) setFixedSize(size().boundedTo(room));
    }

private:
    // The icon, the close button and the margins of a caption bar.
    static constexpr int kCaptionChrome = 120;
    // The icon and the margins beside a box's text.
    static constexpr int kLabelChrome = 100;
};

// A text of more lines than a box may show keeps its first lines; the rest
// goes to the head of the details area, which scrolls. Without this a long
// list of files made a box taller than the screen, its buttons beyond reach.
void fit_text_to_screen(QString& text, QString& details, const QFont& font) {
    const QScreen* where = QGuiApplication::primaryScreen();
    const int room = where ? where->availableGeometry().height() : 600;
    const int most = std::max(4, room / 2 / std::max(1, QFontMetrics(font).lineSpacing()));
    QStringList lines = text.split('\n');
    if (lines.size() <= most) return;
    const QStringList rest = lines.mid(most - 1);
    lines = lines.mid(0, most - 1);
    text = lines.join('\n');
    details = details.isEmpty() ? rest.join('\n') : rest.join('\n') + '\n' + details;
}
// A box or a file dialog gone, the keys go back to the control that had
// them when it came up (see give_keys_back).
class KeysBack {
public:
    KeysBack() : had_(QApplication::focusWidget()) {}
    ~KeysBack() { give_keys_back(had_); }
    KeysBack(const KeysBack&) = delete;
    KeysBack& operator=(const KeysBack&) = delete;

private:
    QPointer<QWidget> had_;
};

}  // namespace

std::string qt_filter(const std::string& old_filter) {
    // Pairs of description|pattern; Qt takes the description alone when it
    // already names the pattern in brackets.
    std::string out;
    size_t pos = 0;
    while (pos < old_filter.size()) {
        size_t bar = old_filter.find('|', pos);
        std::string desc = old_filter.substr(pos, bar == std::string::npos ? bar : bar - pos);
        std::string pattern;
        if (bar != std::string::npos) {
            size_t next = old_filter.find('|', bar + 1);
            pattern = old_filter.substr(bar + 1, next == std::string::npos ? next : next - bar - 1);
            pos = next == std::string::npos ? old_filter.size() : next + 1;
        } else {
            pos = old_filter.size();
        }
        for (char& c : pattern)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += desc;
        if (!pattern.empty() && desc.find('(') == std::string::npos) out += " (" + pattern + ")";
    }
    return out;
}

dialogs::Answer QtDialogs::message_box(const dialogs::Box& box) {
    using dialogs::Answer;
    using dialogs::Buttons;
    const KeysBack keys_back;
    LineBox mb(owner());
    mb.setWindowTitle(box_title(box.title));
    mb.setTextFormat(Qt::PlainText);
    QString text = qs(box.text), details = qs(box.details);
    fit_text_to_screen(text, details, mb.font());
    mb.setText(text);
    if (!details.isEmpty()) mb.setDetailedText(details);
    switch (box.icon) {
        case dialogs::Icon::None: mb.setIcon(QMessageBox::NoIcon); break;
        case dialogs::Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
        case dialogs::Icon::Question: mb.setIcon(QMessageBox::Question); break;
        case dialogs::Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
        case dialogs::Icon::Information: mb.setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButtons set;
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
    switch (box.buttons) {
        case Buttons::OK: set = QMessageBox::Ok; escape = QMessageBox::Ok; break;
        case Buttons::OKCancel: set = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
        case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case Buttons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
        case Buttons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
        case Buttons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    mb.setStandardButtons(set);
    // Each answer takes its letter, with Alt or alone, as the old boxes'
    // buttons did: C presses Cancel in a closing prompt as Y and N answer.
    const std::pair<QMessageBox::StandardButton, const char*> letters[] = {
        {QMessageBox::Yes, "&Yes"},     {QMessageBox::No, "&No"},       {QMessageBox::Cancel, "&Cancel"},
        {QMessageBox::Retry, "&Retry"}, {QMessageBox::Abort, "&Abort"}, {QMessageBox::Ignore, "&Ignore"}};
    for (const auto& [which, text] : letters)
        if (QAbstractButton* b = mb.button(which)) b->setText(QString::fromLatin1(text));
    if (escape != QMessageBox::NoButton) mb.setEscapeButton(escape);
    // The first button is the default, as the old boxes had it.
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Retry, QMessageBox::Abort})
        if (set & b) {
            mb.setDefaultButton(b);
            break;
        }
    int r = mb.exec();
    switch (r) {
        case QMessageBox::Ok: return Answer::OK;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Ignore: return Answer::Ignore;
        default: break;
    }
    // Closed with the window's close box: the box's way out.
    if (box.buttons == Buttons::YesNo) return Answer::No;
    if (box.buttons == Buttons::OK) return Answer::OK;
    if (box.buttons == Buttons::AbortRetryIgnore) return Answer::Abort;
    return Answer::Cancel;
}

std::optional<std::string> QtDialogs::input_box(const dialogs::InputRequest& r) {
    bool ok = false;
    const KeysBack keys_back;
    QString text = QInputDialog::getText(owner(), box_title(r.title), qs(r.prompt), QLineEdit::Normal,
                                         qs(r.default_text), &ok);
    if (!ok) return std::nullopt;
    return cp(text);
}

dialogs::Choice QtDialogs::open_file(const dialogs::FileRequest& r) {
    QString start = qs(r.initial_folder);
    if (!r.initial_name.empty()) start = start.isEmpty() ? qs(r.initial_name) : start + "/" + qs(r.initial_name);
    const KeysBack keys_back;
    QString f = QFileDialog::getOpenFileName(owner(), qs(r.title), start, qs(qt_filter(r.filter)));
    if (f.isEmpty()) return std::nullopt;
    return cp(f);
}

dialogs::Choice QtDialogs::save_file(const dialogs::FileRequest& r) {
    QString start = qs(r.initial_folder);
    if (!r.initial_name.empty()) start = start.isEmpty() ? qs(r.initial_name) : start + "/" + qs(r.initial_name);
    const KeysBack keys_back;
    QString f = QFileDialog::getSaveFileName(owner(), qs(r.title), start, qs(qt_filter(r.filter)));
    if (f.isEmpty()) return std::nullopt;
    return cp(f);
}

dialogs::Choice QtDialogs::choose_folder(const dialogs::FolderRequest& r) {
    const KeysBack keys_back;
    QString f = QFileDialog::getExistingDirectory(owner(), qs(r.title), qs(r.initial_folder));
    if (f.isEmpty()) return std::nullopt;
    return cp(f);
}

}  // namespace tessaly::qtui
