// Views of the standard controls. Each keeps the widget in step with its
// control and hands user input to the control's user_* methods, so that
// events fire by the same rules as headless.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QIcon>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <type_traits>
#include <QVBoxLayout>

#include "platform/qt/forms_qt.h"
#include "platform/runtime/errors.h"

namespace tessaly::qtui {

namespace {

// Each result carries vertical centring as well, and a value other than Right or Center falls to
// the left.
Qt::Alignment qalign(forms::Alignment a) {
    switch (a) {
        case forms::Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case forms::Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Filters live with the widget they watch.
void filter(QWidget* w, QObject* f) {
    // The widget owns the filter from here on and deletes it with itself, so callers can pass a
    // fresh object and forget it.
    f->setParent(w);
    w->installEventFilter(f);
}

// Packs Qt's modifiers into the runtime's shift mask: Shift with Ctrl gives kShiftMask |
// kCtrlMask, and other modifiers, such as the keypad's, are dropped.
int shift_state(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= forms::kShiftMask;
    if (m & Qt::ControlModifier) s |= forms::kCtrlMask;
    if (m & Qt::AltModifier) s |= forms::kAltMask;
    return s;
}

// Qt key to the runtime's key code (letters and digits are their upper-case
// character codes, as there).
int key_code(int qt_key) {
    // Qt numbers its letters, digits and function keys in unbroken runs, so the distance from the
    // first of a run carries over: Key_C is two past Key_A and gives 'A' + 2, which is 'C'.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
    // Needs the runtime's F1 to F12 codes to follow one another: F5 becomes F1 + 4.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return forms::keys::F1 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
        case Qt::Key_Backspace: return forms::keys::Back;
        case Qt::Key_Tab: return forms::keys::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return forms::keys::Return;
        case Qt::Key_Escape: return forms::keys::Escape;
        case Qt::Key_Delete: return forms::keys::Delete;
        case Qt::Key_Left: return forms::keys::Left;
        case Qt::Key_Up: return forms::keys::Up;
        case Qt::Key_Right: return forms::keys::Right;
        case Qt::Key_Down: return forms::keys::Down;
        // 0 stands for a key without a code. TextKeys then skips the KeyDown and goes on to the
        // text, and FieldKeys leaves the key to the widget.
        default: return 0;
    }
}

// Mouse moves and clicks of any widget go to the control.
class MouseFilter : public QObject {
public:
    // Either function may be empty. An empty click_ ignores the release, and an empty dbl_ lets
    // the double click go on to the widget.
    MouseFilter(forms::Control& c, std::function<void()> click, std::function<void()> dbl)
        : control_(c), click_(std::move(click)), dbl_(std::move(dbl)) {}

protected:
    // The answer comes out of the lambda through eaten. It starts as false, so an event whose
    // handling did not reach its end still goes on to the widget.
    bool eventFilter(QObject*, QEvent* e) override {
        bool eaten = false;
        forms::run_event("mouse", [&] { eaten = mouse(e); });
        return eaten;
    }

private:
    bool mouse(QEvent* e) {
        switch (e->type()) {
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                // A move has no button of its own, so the buttons held down during it are read
                // from buttons(), not button().
                int button = (m->buttons() & Qt::LeftButton ? forms::kLeftButton : 0) |
                             (m->buttons() & Qt::RightButton ? forms::kRightButton : 0);
                // The position is in pixels from the widget's own corner and is handed over in
                // twips. Without a button held, Qt sends moves only to a widget with mouse
                // tracking on.
                control_.user_mouse_move(to_twips(m->position().x()), to_twips(m->position().y()), button,
                                         shift_state(m->modifiers()));
                break;
            }
            case QEvent::MouseButtonRelease:
                // The click comes with the release of the left button, not with its press.
                if (click_ && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) click_();
                break;
            case QEvent::MouseButtonDblClick:
                if (dbl_) {
                    dbl_();
                    return true;
                }
                break;
            default: break;
        }
        // Moves and releases still reach the widget. A tool button needs its release to emit
        // clicked.
        return false;
    }

    forms::Control& control_;
    std::function<void()> click_, dbl_;
};

// Shows a caption. QLabel has no click signal, so the mouse filter supplies both the click and the
// double click.
class LabelView : public ControlView {
public:
    LabelView(forms::Label& l, QWidget* parent) : ControlView(l, new QLabel(parent)), label_(l) {
        auto* q = static_cast<QLabel*>(widget());
        // Left to itself, QLabel guesses whether a text is markup. Plain text keeps a caption with
        // angle brackets as it was written.
        q->setTextFormat(Qt::PlainText);
        filter(q, new MouseFilter(
            l, [&l] { l.user_click(); }, [&l] { l.on_dbl_click ? l.on_dbl_click() : void(); }));
    }
    void sync() override {
        auto* q = static_cast<QLabel*>(widget());
        q->setText(qs(label_.display_text()));
        q->setAlignment(qalign(label_.alignment()) | (label_.word_wrap() ? Qt::AlignTop : Qt::Alignment()));
        q->setWordWrap(label_.word_wrap());
        q->setAutoFillBackground(!label_.transparent());
        q->setFrameShape(label_.border() ? QFrame::Box : QFrame::NoFrame);
    }

private:
    forms::Label& label_;
};

// A push button shows the desktop style's focus frame whenever it has the
// focus. The styles draw it only after a Tab (a keyboard focus change);
// the focus an access key gives (two buttons share a letter, so the key
// only moves the focus) left the user unable to tell which button Space
// would press.
class FramedButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        // Fills in caption, icon, pressed and default state as the button's own painting would, so
        // the picture differs from Qt's in the focus bits alone.
        initStyleOption(&option);
        if (hasFocus()) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        p.drawControl(QStyle::CE_PushButton, option);
    }
};

class ButtonView : public ControlView {
public:
    ButtonView(forms::CommandButton& b, QWidget* parent) : ControlView(b, new FramedButton(parent)), button_(b) {
        // An access key clicks without taking the focus from a field.
        QObject::connect(static_cast<QPushButton*>(widget()), &QPushButton::clicked, entry("click", [&b] {
                             // With an access key the focus can still be in the field being typed
                             // in, so no leaving has handed its entry over. It is committed first,
                             // so that the click's handlers work with what was typed.
                             commit_typed_entry();
                             b.user_click();
                         }));
    }
    void sync() override {
        auto* q = static_cast<QPushButton*>(widget());
        q->setText(qs(button_.caption()));
        // In a dialog, Enter presses the default button.
        q->setDefault(button_.is_default());
    }

private:
    forms::CommandButton& button_;
};

// Typing goes to the model key by key (KeyDown, KeyPress, then the text),
// the widget only shows the outcome.
class TextKeys : public QObject {
public:
    // pull_selection copies the widget's caret and selection into the model. It is run just before
    // typing, because the model puts the typed text where its own selection stands.
    TextKeys(forms::TextControl& t, std::function<void()> pull_selection)
        : text_(t), pull_(std::move(pull_selection)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        bool eaten = false;
        forms::run_event("key", [&] { eaten = key(static_cast<QKeyEvent*>(e)); });
        return eaten;
    }

private:
    bool key(QKeyEvent* k) {
        int code = key_code(k->key());
        // A result of 0 from user_key_down() ends the key here: nothing is typed, and the widget
        // does not see it.
        if (code && text_.user_key_down(code, shift_state(k->modifiers())) == 0) return true;
        // Shortcuts such as copy and paste are left to the widget's own handling, after the
        // KeyDown has run.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        QString typed = k->text();
        bool back = k->key() == Qt::Key_Backspace;
        bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Keys without printable text, such as the arrows, Tab and Delete, fall through to the
        // widget, which moves its caret or edits by itself.
        if (back || enter || (!typed.isEmpty() && typed[0].isPrint())) {
            pull_();
            // Backspace and Enter are passed as the characters \b and \n. Returning true
            // afterwards keeps the widget from putting the same text in a second time.
            text_.user_type(back ? std::string("\b") : enter ? std::string("\n") : cp(typed));
            return true;
        }
        return false;
    }

    forms::TextControl& text_;
    std::function<void()> pull_;
};

// A click that gives a text field the focus keeps the selection its GotFocus
// made (select-all fields), unless the user drags a selection of his own.
class ClickSelection : public QObject {
public:
    explicit ClickSelection(std::function<void()> released) : released_(std::move(released)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The filter runs before the widget handles the release, and the release still goes on to
        // it.
        if (e->type() == QEvent::MouseButtonRelease) forms::run_event("mouse", released_);
        return false;
    }

private:
    std::function<void()> released_;
};

// A one-line text field whose text, caret and selection live in the model. Typed keys go through
// TextKeys, while edits the widget makes itself come back through textEdited. The selection
// travels both ways, which is why the slots check syncing().
class LineTextView : public ControlView {
public:
    LineTextView(forms::TextControl& t, QWidget* parent) : ControlView(t, new QLineEdit(parent)), text_(t) {
        auto* q = static_cast<QLineEdit*>(widget());
        filter(q, new TextKeys(t, [this] { pull_selection(); }));
        filter(q, new ClickSelection([this, q] {
            // The flag is used up by the first release after the focus came, so later clicks place
            // the caret as usual.
            if (!keep_after_click_) return;
            keep_after_click_ = false;
            // A selection in the widget at this point was dragged by the user and wins over the
            // kept one.
            if (q->hasSelectedText()) return;
            text_.set_sel_start(kept_start_);
            text_.set_sel_length(kept_length_);
            refresh();
        }));
        // Paste and other edits that bypass the keys replace the whole text.
        QObject::connect(q, &QLineEdit::textEdited, entry("edit", [this](const QString& now) {
                             // An edit that left the text as the model has it is not reported
                             // again.
                             if (!syncing() && cp(now) != text_.text()) text_.user_replace(cp(now));
                         }));
        QObject::connect(q, &QLineEdit::selectionChanged, entry("selection", [this] {
                             // sync() changes the widget's selection too, which emits this signal.
                             // Without the check, a half-updated widget would be read back into
                             // the model.
                             if (!syncing()) pull_selection();
                         }));
    }
    void focus_in(Qt::FocusReason reason) override {
        // The base goes first, so that a selection made by the control's focus handling is already
        // in the model when it is read below.
        ControlView::focus_in(reason);
        // Only a focus gained by the mouse needs this: the press that gave it goes on to place the
        // caret and drops the selection, which the release then puts back.
        keep_after_click_ = reason == Qt::MouseFocusReason && text_.sel_length() > 0;
        kept_start_ = text_.sel_start();
        kept_length_ = text_.sel_length();
    }
    void pull_selection() {
        auto* q = static_cast<QLineEdit*>(widget());
        if (q->hasSelectedText()) {
            // Read both first: setting the start redraws the widget, which
            // drops its selection.
            const int start = q->selectionStart();
            const int length = static_cast<int>(q->selectedText().size());
            text_.set_sel_start(start);
            text_.set_sel_length(length);
        } else {
            text_.set_sel_start(q->cursorPosition());
        }
    }
    void sync() override {
        auto* q = static_cast<QLineEdit*>(widget());
        // setText() moves the caret to the end and clears the undo history, so it is called only
        // for a text that differs.
        if (cp(q->text()) != text_.text()) q->setText(qs(text_.text()));
        q->setReadOnly(text_.locked());
        q->setAlignment(qalign(text_.alignment()));
        // The view also serves "EditText", whose model is a TextControl and need not be a TextBox.
        // Password and border are set only where the model has them.
        if (auto* box = dynamic_cast<forms::TextBox*>(&text_)) {
            // The model's character only switches hiding on. What is drawn in place of the letters
            // is the mask character of Qt's style.
            q->setEchoMode(box->password_char() ? QLineEdit::Password : QLineEdit::Normal);
            q->setFrame(box->border());
        }
        // The selection is set last, since a setText() above would have moved the caret.
        if (text_.sel_length() > 0) q->setSelection(text_.sel_start(), text_.sel_length());
        else q->setCursorPosition(text_.sel_start());
    }

private:
    forms::TextControl& text_;
    // True from a mouse focus that found a selection until the next release. The two values below
    // hold that selection in the model's positions.
    bool keep_after_click_ = false;
    int kept_start_ = 0;
    int kept_length_ = 0;
};

// A text box of several lines. Model and widget count positions differently, CR LF against a
// single LF, so each position is converted on its way in either direction.
class MultiTextView : public ControlView {
public:
    MultiTextView(forms::TextBox& t, QWidget* parent) : ControlView(t, new QPlainTextEdit(parent)), text_(t) {
        auto* q = static_cast<QPlainTextEdit*>(widget());
        // The selection reaches the model here, just before a key is typed, and not while the user
        // moves the caret.
        filter(q, new TextKeys(t, [this] { pull_selection(); }));
    }
    void pull_selection() {
        auto* q = static_cast<QPlainTextEdit*>(widget());
        QTextCursor c = q->textCursor();
        // The model keeps CR LF; the widget shows LF alone.
        auto to_model = [&](int pos) {
            QString before = q->toPlainText().left(pos);
            // Adds one for each line break before the position. In "ab", break, "cd", the place
            // between c and d is 4 in the widget and has one break before it, so the model gets 5.
            return pos + static_cast<int>(before.count('\n'));
        };
        text_.set_sel_start(to_model(c.selectionStart()));
        // Both ends are converted before the subtraction, so a break inside the selection counts
        // as two: selecting all five places of the example above gives a length of 6.
        text_.set_sel_length(to_model(c.selectionEnd()) - to_model(c.selectionStart()));
    }
    void sync() override {
        auto* q = static_cast<QPlainTextEdit*>(widget());
        QString shown = qs(text_.text()).replace("\r\n", "\n");
        // setPlainText() resets caret, scrolling and undo history, so an unchanged text is left
        // alone.
        if (q->toPlainText() != shown) q->setPlainText(shown);
        q->setReadOnly(text_.locked());
        q->setFrameShape(text_.border() ? QFrame::StyledPanel : QFrame::NoFrame);
        q->setVerticalScrollBarPolicy(text_.vertical_scroll_bar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Caret: model offsets count CR LF as two.
        std::string t = text_.text();
        auto to_widget = [&](int pos) {
            // The way back: the CRs before the position are taken off, so the model's 5 becomes 4
            // again. The count stops at the end of the text, so a position past it does not read
            // beyond the string.
            int crs = static_cast<int>(std::count(t.begin(), t.begin() + std::min<size_t>(pos, t.size()), '\r'));
            return pos - crs;
        };
        QTextCursor c = q->textCursor();
        // textCursor() gives a copy. The first setPosition() moves anchor and caret together, the
        // second draws the caret away from the anchor, and the widget changes only with
        // setTextCursor().
        c.setPosition(to_widget(text_.sel_start()));
        c.setPosition(to_widget(text_.sel_start() + text_.sel_length()), QTextCursor::KeepAnchor);
        q->setTextCursor(c);
    }

private:
    forms::TextBox& text_;
};

// The keys of a number or date field reach its KeyDown; the widget keeps
// the typing. Enter completes the entry before the handlers see it, so a
// handler that moves the focus on finds the field holding what was typed.
class FieldKeys : public QObject {
public:
    FieldKeys(forms::Control& c, std::function<void()> take_entry) : control_(c), take_entry_(std::move(take_entry)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const int code = key_code(k->key());
        // Keys without a runtime code, such as punctuation, go straight to the widget without a
        // KeyDown.
        if (!code) return false;
        bool eaten = false;
        forms::run_event("key", [&] {
            // When the key is not eaten, the line edit also emits editingFinished for Enter. An
            // entry accepted here then equals the field's text and is not entered twice.
            if (code == forms::keys::Return) take_entry_();
            eaten = control_.user_key_down(code, shift_state(k->modifiers())) == 0;
        });
        return eaten;
    }

private:
    forms::Control& control_;
    std::function<void()> take_entry_;
};

// A number field refuses, as they are typed (or pasted), the keystrokes its
// field says can never become an entry it takes, with a beep.
class TypingValidator : public QValidator {
public:
    TypingValidator(std::function<bool(const std::string&)> accepts, QObject* parent)
        : QValidator(parent), accepts_(std::move(accepts)) {}
    // There is no Intermediate answer, so accepts_ has to say yes to the beginnings of an entry
    // too, or it could not be typed at all. Invalid makes the line edit drop the change. Because
    // accepted text counts as acceptable, left() can rely on hasAcceptableInput().
    State validate(QString& text, int&) const override {
        if (accepts_(cp(text))) return Acceptable;
        forms::beep();
        return Invalid;
    }

private:
    std::function<bool(const std::string&)> accepts_;
};

// Number and date fields: the entry is checked when the user leaves it. A
// refused entry stays in the field, selected, and the focus with it. A date
// field is typed over in place, part by part, behind the mask of its
// "mm/dd/yyyy" form.
template <class Field>
class EntryView : public ControlView {
public:
    // An entry can be taken from three places: Enter through FieldKeys, the focus going out
    // through LeaveFilter, and Qt's editingFinished. All end in take_entry(), and
    // taken_on_leaving_ keeps one leaving from being judged twice.
    EntryView(Field& f, QWidget* parent) : ControlView(f, new QLineEdit(parent)), field_(f) {
        auto* q = static_cast<QLineEdit*>(widget());
        q->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if constexpr (std::is_same_v<Field, forms::EditDate>)
            q->setInputMask("99/99/9999");
        else
            q->setValidator(
                new TypingValidator([this](const std::string& t) { return field_.accepts_typing(t); }, q));
        mark_typed_entry(q);
        filter(q, new FieldKeys(f, [this] { take_entry(); }));
        filter(q, new LeaveFilter([this] { left(); }, [this, q](Qt::FocusReason reason) {
                   // Qt does not send editingFinished after each leaving that left() took. A flag
                   // still set from then would swallow the next real entry, so it is cleared when
                   // the focus comes in.
                   taken_on_leaving_ = false;
                   // The screen's own keys moved the focus here: the entry
                   // is typed over, as after a Tab.
                   if (reason == Qt::OtherFocusReason) {
                       QPointer<QLineEdit> line(q);
                       // The filter runs before the line edit has handled the focus, so the
                       // selecting waits for the event loop. By then the focus may have moved on,
                       // hence the second look.
                       QTimer::singleShot(0, q, [line] {
                           if (line && line->hasFocus()) line->selectAll();
                       });
                   }
               }));
        QObject::connect(q, &QLineEdit::editingFinished, entry("entry", [this] {
                             // Qt's own signal of a leaving already taken.
                             if (taken_on_leaving_) {
                                 // One leaving is skipped and the flag is spent, so the next
                                 // editingFinished is taken again.
                                 taken_on_leaving_ = false;
                                 return;
                             }
                             take_entry();
                         }));
    }
    // A refused entry is shown in place of the field's text for as long as the model holds one,
    // selected so that the next key types over it.
    void sync() override {
        auto* q = static_cast<QLineEdit*>(widget());
        if (!field_.refused_entry().empty()) {
            q->setText(qs(field_.refused_entry()));
            q->selectAll();
        } else {
            q->setText(qs(field_.text()));
        }
    }

private:
    // Leaving: a date the mask shows incomplete gets no editingFinished from
    // Qt, nor does leaving again a refused entry left as it was; both are
    // taken here, so neither is left on screen unjudged.
    class LeaveFilter : public QObject {
    public:
        LeaveFilter(std::function<void()> f, std::function<void(Qt::FocusReason)> entered)
            : f_(std::move(f)), entered_(std::move(entered)) {}

    protected:
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn) entered_(static_cast<QFocusEvent*>(e)->reason());
            if (e->type() == QEvent::FocusOut) {
                const auto reason = static_cast<QFocusEvent*>(e)->reason();
                // A context menu or a switch to another window does not count as leaving.
                // QLineEdit holds back editingFinished for the same two reasons.
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                    forms::run_event("entry", f_);
            }
            return false;
        }

    private:
        std::function<void()> f_;
        std::function<void(Qt::FocusReason)> entered_;
    };

    // Runs before the line edit handles the same focus loss, and decides who takes the entry. A
    // complete, fresh one is left to editingFinished. A date such as 12/3_/2024 does not fill its
    // mask, so it is taken here, as is a refused entry that was not changed.
    void left() {
        auto* q = static_cast<QLineEdit*>(widget());
        const bool pending = !field_.refused_entry().empty() && cp(q->text()) == field_.refused_entry();
        if (!pending && q->hasAcceptableInput()) return;  // editingFinished follows
        take_entry();
        taken_on_leaving_ = true;
    }

    void take_entry() {
        // Text that sync() is just writing is not an entry of the user's.
        if (syncing()) return;
        auto* q = static_cast<QLineEdit*>(widget());
        // Behind the date mask, text() leaves out the blanks but keeps the slashes: 12/3_/2024
        // reads "12/3/2024", and an empty date reads "//".
        const std::string typed = cp(q->text());
        const bool pending = !field_.refused_entry().empty() && typed == field_.refused_entry();
        // An entry equal to the field's text is not entered, so passing through a field changes
        // nothing. A refused entry still waiting is put to the field again even when the user did
        // not touch it.
        if (typed != field_.text() || pending) {
            if (!field_.user_enter(typed)) {
                // The field keeps the focus: take it back once Qt has moved it.
                QPointer<QLineEdit> line(q);
                QTimer::singleShot(0, q, [line] {
                    if (!line) return;
                    // This reason also makes the focus filter select the whole entry, as it does
                    // when the screen moves the focus here.
                    line->setFocus(Qt::OtherFocusReason);
                    line->selectAll();
                });
            }
        }
        // Done for both outcomes: an accepted entry appears in the field's own form, a refused one
        // comes back selected.
        refresh();
    }

    Field& field_;
    // Set when left() has taken the entry. Cleared by the editingFinished that follows it or, when
    // none comes, by the next focus.
    bool taken_on_leaving_ = false;
};

class CheckView : public ControlView {
public:
    CheckView(forms::CheckBox& c, QWidget* parent) : ControlView(c, new QCheckBox(parent)), check_(c) {
        // clicked comes from the user alone; setCheckState() in sync() does not emit it, so no
        // syncing() check is needed. Qt has already flipped the box by then, and refresh() puts
        // the model's state back on it.
        QObject::connect(static_cast<QCheckBox*>(widget()), &QCheckBox::clicked, entry("click", [this] {
                             check_.user_click();
                             refresh();
                         }));
    }
    void sync() override {
        auto* q = static_cast<QCheckBox*>(widget());
        q->setText(qs(check_.caption()));
        // The third state is open only while the model has it. Otherwise the user's clicks would
        // pass through it as well.
        q->setTristate(check_.value() == 2);
        // 1 is checked, 2 is greyed, and another value shows as unchecked.
        q->setCheckState(check_.value() == 1 ? Qt::Checked : check_.value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }

private:
    forms::CheckBox& check_;
};

// Works like CheckView, with two states: the click goes to the model, and the box then shows the
// value the model came to.
class BooleanView : public ControlView {
public:
    BooleanView(forms::EditBoolean& b, QWidget* parent) : ControlView(b, new QCheckBox(parent)), field_(b) {
        QObject::connect(static_cast<QCheckBox*>(widget()), &QCheckBox::clicked, entry("click", [this] {
                             field_.user_click();
                             refresh();
                         }));
    }
    void sync() override {
        auto* q = static_cast<QCheckBox*>(widget());
        q->setText(qs(field_.display_text()));
        q->setChecked(field_.value());
    }

private:
    forms::EditBoolean& field_;
};

class OptionView : public ControlView {
public:
    OptionView(forms::OptionButton& o, QWidget* parent) : ControlView(o, new QRadioButton(parent)), option_(o) {
        auto* q = static_cast<QRadioButton*>(widget());
        q->setAutoExclusive(false);  // the model clears the others
        // Without auto-exclusion, Qt switches a chosen button off when it is clicked again.
        // refresh() sets it back to what the model says.
        QObject::connect(q, &QRadioButton::clicked, entry("click", [this] {
                             option_.user_click();
                             refresh();
                         }));
    }
    void sync() override {
        auto* q = static_cast<QRadioButton*>(widget());
        q->setText(qs(option_.caption()));
        q->setChecked(option_.value());
    }

private:
    forms::OptionButton& option_;
};

class FrameView : public ControlView {
public:
    FrameView(forms::Frame& f, QWidget* parent) : ControlView(f, new QGroupBox(parent)), frame_(f) {}
    void sync() override {
        auto* q = static_cast<QGroupBox*>(widget());
        q->setTitle(qs(frame_.caption()));
        q->setFlat(!frame_.border());
        // The frame paints its own background, so that what lies beneath it does not show through.
        q->setAutoFillBackground(true);
    }

private:
    forms::Frame& frame_;
};

// Draws the picture box from its model at each paint and keeps no copy, so a change in the model
// needs a repaint and nothing more.
class PictureWidget : public QWidget {
public:
    PictureWidget(forms::PictureBox& p, QWidget* parent) : QWidget(parent), box_(p) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), color(box_.back_color()));
        // Drawn at its own size from the top left corner. A file that cannot be loaded gives a
        // null pixmap, which draws nothing.
        if (!box_.picture().empty()) painter.drawPixmap(0, 0, QPixmap(QString::fromStdString(box_.picture().path)));
        painter.setPen(color(box_.fore_color()));
        painter.setFont(font());
        QFontMetrics m(font());
        // The model's y is the top of the text, while drawText() wants the baseline, so the ascent
        // is added: a top at 20 with an ascent of 12 is drawn at 32.
        for (const auto& t : box_.printed())
            painter.drawText(to_px(t.x), to_px(t.y) + m.ascent(), qs(t.text));
        if (box_.border()) {
            painter.setPen(Qt::darkGray);
            // A one-pixel outline is drawn one pixel wider and higher than its rectangle. Taking
            // one off each way keeps the right and bottom edges inside the widget.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    forms::PictureBox& box_;
};

class PictureView : public ControlView {
public:
    PictureView(forms::PictureBox& p, QWidget* parent) : ControlView(p, new PictureWidget(p, parent)), box_(p) {
        // Without tracking, moves would arrive only while a button is held.
        widget()->setMouseTracking(true);
        filter(widget(), new MouseFilter(
            p, [&p] { p.user_click(); }, [&p] { p.on_dbl_click ? p.on_dbl_click() : void(); }));
    }
    void sync() override { widget()->update(); }

private:
    forms::PictureBox& box_;
};

class ThreeDView : public ControlView {
public:
    ThreeDView(forms::ThreeDButton& b, QWidget* parent) : ControlView(b, new QToolButton(parent)), button_(b) {
        auto* q = static_cast<QToolButton*>(widget());
        q->setMouseTracking(true);
        q->setAutoRaise(false);
        // The filter reports moves only, as the click comes from the button's own signal. With no
        // double click function, the second press of a quick pair reaches the button and counts as
        // a press.
        filter(q, new MouseFilter(b, nullptr, nullptr));
        // A tool button takes no focus: an open cell's entry is taken first,
        // as a click elsewhere takes it.
        QObject::connect(q, &QToolButton::clicked, entry("click", [&b] {
                             commit_typed_entry();
                             // When the open cell does not let its entry go, the click is dropped.
                             if (commit_open_cell()) b.user_click();
                         }));
    }
    void sync() override {
        auto* q = static_cast<QToolButton*>(widget());
        // The icon is loaded again only when its path changes, not at each sync.
        if (button_.picture().path != icon_path_) {
            // A vector picture is drawn afresh at every size and screen
            // scale, so it stays sharp at the button's full size.
            icon_path_ = button_.picture().path;
            q->setIcon(icon_path_.empty() ? QIcon() : QIcon(QString::fromStdString(icon_path_)));
            q->setToolButtonStyle(icon_path_.empty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        }
        // Set at each sync, since the button may have been resized while its picture stayed the
        // same.
        if (!icon_path_.empty()) q->setIconSize(widget()->size());
        q->setText(qs(button_.caption()));
    }

private:
    forms::ThreeDButton& button_;
    std::string icon_path_;
};

// A list given the keys with no row chosen makes its first row current on
// its own. That is no choice of the user's: a folder list would show a
// folder as the one to restore from that nobody clicked. The row stays
// unchosen until a click or a key moves to one.
class UnchosenListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    // True while Qt's own focus handling runs. ListView asks it, so that a row made current by
    // that handling is not reported as the user's choice.
    bool focusing() const { return focusing_; }

protected:
    void focusInEvent(QFocusEvent* event) override {
        // Has to be read before the base class runs, which may make a row current. A list that
        // already had a row keeps it.
        const bool none = !currentIndex().isValid();
        focusing_ = true;
        QListWidget::focusInEvent(event);
        focusing_ = false;
        if (none && currentIndex().isValid()) {
            // With the signals blocked, the clearing is not reported as a change of row. The view
            // does not hear of it either, so the repaint is asked for by hand.
            const QSignalBlocker quiet(selectionModel());
            selectionModel()->clearCurrentIndex();
            viewport()->update();
        }
    }

private:
    bool focusing_ = false;
};

class ListView : public ControlView {
public:
    ListView(forms::ListControl& l, QWidget* parent) : ControlView(l, new UnchosenListWidget(parent)), list_(l) {
        auto* q = static_cast<UnchosenListWidget*>(widget());
        QObject::connect(q, &QListWidget::currentRowChanged, entry("select", [this, q](int row) {
                             // Three changes are not the user's: those sync() makes, the row Qt
                             // picks on focus, and row -1, which means that no row is left.
                             if (!syncing() && !q->focusing() && row >= 0) list_.user_select(row);
                         }));
        QObject::connect(q, &QListWidget::itemDoubleClicked, entry("double click", [this](QListWidgetItem*) {
                             // The view serves plain, folder and file lists. In a folder list a
                             // double click opens the folder in place of the ordinary double click
                             // event.
                             if (auto* dir = dynamic_cast<forms::DirListBox*>(&list_)) {
                                 // Opening a folder can fail (a drive without a
                                 // medium): the list then stays where it was, as
                                 // the screens expect; their own faults go on to
                                 // the barrier.
                                 try {
                                     dir->user_open(dir->list(dir->list_index()));
                                 } catch (const rt::RuntimeError&) {
                                 }
                                 return;
                             }
                             list_.user_dbl_click();
                         }));
    }
    void sync() override {
        auto* q = static_cast<QListWidget*>(widget());
        QStringList items;
        for (int i = 0; i < list_.list_count(); ++i) items << qs(list_.list(i));
        QStringList shown;
        for (int i = 0; i < q->count(); ++i) shown << q->item(i)->text();
        // Filling the list afresh loses its scroll position, so it is done only when the rows
        // differ from the model's.
        if (items != shown) {
            q->clear();
            q->addItems(items);
        }
        // An index of -1 leaves no row current.
        q->setCurrentRow(list_.list_index());
    }

private:
    forms::ListControl& list_;
};

// Serves combo boxes and drive lists alike. The parts about typed text apply only when the model
// is a ComboBox.
class ComboView : public ControlView {
public:
    ComboView(forms::ListControl& l, QWidget* parent) : ControlView(l, new QComboBox(parent)), list_(l) {
        auto* q = static_cast<QComboBox*>(widget());
        // activated is sent for a choice of the user's, even of the entry already shown, and not
        // when sync() sets the index.
        QObject::connect(q, QOverload<int>::of(&QComboBox::activated), entry("select", [this](int i) {
                             if (syncing()) return;
                             // Whatever the handlers did, the widget shows the model again.
                             forms::run_event("select", [&] { list_.user_select(i); });
                             refresh();
                         }));
        if (auto* combo = dynamic_cast<forms::ComboBox*>(&l)) {
            QObject::connect(q, &QComboBox::editTextChanged, entry("edit", [this, combo](const QString& t) {
                                 // Choosing an entry and sync() change the edit text too. The
                                 // check on syncing() and the comparison keep those from being
                                 // reported as typing.
                                 if (!syncing() && cp(t) != combo->text()) combo->user_edit(cp(t));
                             }));
        }
    }
    void sync() override {
        auto* q = static_cast<QComboBox*>(widget());
        auto* combo = dynamic_cast<forms::ComboBox*>(&list_);
        // Comes first, because the edit text set at the end needs the line edit that this call
        // creates.
        q->setEditable(combo && combo->style() != forms::ComboStyle::DropDownList);
        QStringList items;
        for (int i = 0; i < list_.list_count(); ++i) items << qs(list_.list(i));
        QStringList shown;
        for (int i = 0; i < q->count(); ++i) shown << q->itemText(i);
        if (items != shown) {
            q->clear();
            q->addItems(items);
        }
        // Filling an empty combo box makes Qt choose its first entry, so the model's index is set
        // after the filling.
        q->setCurrentIndex(list_.list_index());
        // Choosing an index overwrites the edit text with that entry, so the typed text goes in
        // last.
        if (combo && q->isEditable()) q->setEditText(qs(combo->text()));
    }

private:
    forms::ListControl& list_;
};

class ScrollView : public ControlView {
public:
    ScrollView(forms::VScrollBar& s, QWidget* parent) : ControlView(s, new QScrollBar(Qt::Vertical, parent)), bar_(s) {
        QObject::connect(static_cast<QScrollBar*>(widget()), &QScrollBar::valueChanged, entry("scroll", [this](int v) {
                             // valueChanged also comes from setRange() and setValue() in sync(),
                             // and those must not reach the model as the user's dragging.
                             if (!syncing()) bar_.user_drag_to(v);
                         }));
    }
    void sync() override {
        auto* q = static_cast<QScrollBar*>(widget());
        // The model may have its min above its max, but Qt wants them in order: a min of 100 and a
        // max of 0 give the range 0 to 100.
        q->setRange(std::min(bar_.min(), bar_.max()), std::max(bar_.min(), bar_.max()));
        q->setSingleStep(bar_.small_change());
        q->setPageStep(bar_.large_change());
        // Set after the range, because Qt clips a value to the range it has: 80 against an old
        // range of 0 to 50 would become 50.
        q->setValue(bar_.value());
    }

private:
    forms::VScrollBar& bar_;
};

// Two arrow buttons stacked in a plain widget. They hold no value, and each click goes straight to
// the model.
class SpinView : public ControlView {
public:
    SpinView(forms::SpinButton& s, QWidget* parent) : ControlView(s, new QWidget(parent)) {
        auto* layout = new QVBoxLayout(widget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* up = new QToolButton;
        auto* down = new QToolButton;
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        up->setObjectName("up");
        down->setObjectName("down");
        for (auto* b : {up, down}) {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // A button held down emits clicked again and again, so the model keeps stepping.
            b->setAutoRepeat(true);
            // The buttons were made without a parent; adding them to the layout gives them to the
            // widget, which deletes them.
            layout->addWidget(b);
        }
        QObject::connect(up, &QToolButton::clicked, entry("spin", [&s] { s.user_spin_up(); }));
        QObject::connect(down, &QToolButton::clicked, entry("spin", [&s] { s.user_spin_down(); }));
    }
};

// Registers a maker for one kind of control. The cast to Model is not checked at run time, so a
// kind must be paired with a class its controls really have, either their own or a base of it.
template <class Model, class View>
void add(const char* kind) {
    register_view(kind, [](forms::Control& c, QWidget* parent) -> std::unique_ptr<ControlView> {
        return std::make_unique<View>(static_cast<Model&>(c), parent);
    });
}

}  // namespace

void register_standard_views() {
    add<forms::Label, LabelView>("Label");
    add<forms::CommandButton, ButtonView>("CommandButton");
    register_view("TextBox", [](forms::Control& c, QWidget* parent) -> std::unique_ptr<ControlView> {
        auto& t = static_cast<forms::TextBox&>(c);
        // Decided once, when the view is made: the two views use different widgets, and neither
        // turns into the other later.
        if (t.multi_line()) return std::make_unique<MultiTextView>(t, parent);
        return std::make_unique<LineTextView>(t, parent);
    });
    add<forms::TextControl, LineTextView>("EditText");
    add<forms::EditDouble, EntryView<forms::EditDouble>>("EditDouble");
    add<forms::EditLong, EntryView<forms::EditLong>>("EditLong");
    add<forms::EditDate, EntryView<forms::EditDate>>("EditDate");
    add<forms::EditBoolean, BooleanView>("EditBoolean");
    add<forms::CheckBox, CheckView>("CheckBox");
    add<forms::OptionButton, OptionView>("OptionButton");
    add<forms::Frame, FrameView>("Frame");
    add<forms::PictureBox, PictureView>("PictureBox");
    add<forms::ThreeDButton, ThreeDView>("ThreeDButton");
    // Kinds with a common base share one view, which tells them apart by a dynamic_cast where it
    // has to.
    add<forms::ListControl, ListView>("ListBox");
    add<forms::ListControl, ListView>("DirListBox");
    add<forms::ListControl, ListView>("FileListBox");
    add<forms::ListControl, ComboView>("ComboBox");
    add<forms::ListControl, ComboView>("DriveListBox");
    add<forms::VScrollBar, ScrollView>("VScrollBar");
    add<forms::SpinButton, SpinView>("SpinButton");
    // A timer has nothing to show, so its maker gives null, and whoever asks for a view has to
    // allow for that.
    register_view("Timer", [](forms::Control&, QWidget*) -> std::unique_ptr<ControlView> { return nullptr; });
}

}  // namespace tessaly::qtui
