#pragma once
// Qt drawing of the forms layer: every form gets a window (the main window a
// QMainWindow with an MDI area, a child window a sub-window, a dialog a
// QDialog) and every control a widget made by the factory registered for its
// kind. The plain objects stay the truth: widgets are refreshed from them and
// user input goes back through their user_* methods.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/event_barrier.h"
#include "platform/forms/forms.h"

class QMainWindow;
class QMdiArea;
class QLineEdit;

namespace tessaly::qtui {

// A slot or handler that hands what the user did to the program: it runs
// behind the program's one event barrier (platform/forms/event_barrier.h),
// so no exception ever reaches Qt's event loop.
template <class F>
auto entry(const char* event, F f) {
    // Takes only the signal's arguments that `f` wants, as Qt counts them.
    return [event, f = std::move(f)](auto&&... args) mutable
               requires std::invocable<F&, decltype(args)...>
    { forms::run_event(event, [&] { f(args...); }); };
}

constexpr int kTwipsPerPixel = 15;
inline int to_px(int twips) { return twips / kTwipsPerPixel; }
inline int to_twips(int px) { return px * kTwipsPerPixel; }

// Program texts are Windows-1252 bytes; Qt wants Unicode.
QString qs(const std::string& cp1252);
std::string cp(const QString& text);
// The runtime's BGR integer as a colour, and back.
QColor color(int bgr);
int bgr(const QColor& c);
// The text of a disabled control (the old system's grey text).
extern const QColor disabled_text_color;

// The widget of one control, kept in step with it.
class ControlView : public forms::Peer {
public:
    ControlView(forms::Control& c, QWidget* w);
    ~ControlView() override;
    QWidget* widget() const { return widget_; }
    forms::Control& control() const { return control_; }
    // The widget the control's keys go to when they come back to it: its
    // own, or a part of it (a grid's open cell editor).
    virtual QWidget* keys_widget() const { return widget_; }
    // Model to widget: geometry, visibility, colours, then the kind's own part.
    void refresh() final;
    void focus() override;

    // The widget got the focus from the user (a click, Tab, the window
    // coming to the front): the model's focus follows, with its GotFocus.
    virtual void focus_in(Qt::FocusReason reason);
    // The widget's focus, or a part's, is the control's.
    void track_focus(QWidget* w);

protected:
    virtual void sync() {}
    // True while refresh() writes into the widget: signals seen then are ours.
    bool syncing() const { return syncing_; }

private:
    forms::Control& control_;
    QPointer<QWidget> widget_;
    bool syncing_ = false;
};

// A part of a control's widget that takes the keys itself (a grid's cell
// editor): the keys there are the control's, and the form's record of the
// control with the focus follows them in, as it follows the widget's own.
void follow_focus_of(const forms::Control& c, QWidget* part);

// Makes the view of a control kind inside `parent`. Returning nullptr means
// the kind has no widget (a timer). The grid registers "Sheet" here.
using ViewFactory = std::function<std::unique_ptr<ControlView>(forms::Control&, QWidget* parent)>;
void register_view(const std::string& kind, ViewFactory factory);

// The widget of a control or form currently on screen (nullptr when none);
// tests read the drawn state back through these.
QWidget* widget_of(const forms::Control& c);
QWidget* window_of(const forms::Form& f);
// The form whose window holds the widget (nullptr when none does).
forms::Form* form_of(const QWidget* w);
QMainWindow* main_window();
QMdiArea* mdi_area();

// A number or date field takes what the user typed when the focus leaves it.
// Closing a window, opening a menu or choosing its item, a toolbar button and
// a button's access key all leave the focus where it is: each calls this
// first, so that the typing is taken, with its Change, before it acts, as a
// click elsewhere would have taken it. Without it a figure typed and closed
// with the window's close box was dropped without a word. With `field`, the
// typing of that field is taken: the one the keys went to, which need not
// be Qt's focus widget (after a box closes on a desktop that hands the
// keyboard back to no window, Qt has none while the keys still reach it).
void commit_typed_entry(QWidget* field = nullptr);
// Marks a line edit as such a field.
void mark_typed_entry(QLineEdit* line);

// A button's access key takes the entry of an open cell editor first, as a
// click on the button does by taking the focus from it. The grid's view
// installs the commit: given the widget with the keys, it ends an edit
// open there and says false when the cell refused the entry (the editor
// then stays open on it, and the key does nothing more).
using OpenCellCommit = bool (*)(QWidget* focus);
void set_open_cell_commit(OpenCellCommit commit);
bool commit_open_cell();

// An Alt key that no control of the screen carries goes on to the menu bar:
// what was typed is taken first, as Enter takes it, so that no Escape meant
// for the menu can take it back. False lets the key go on; true keeps it
// from the menus (the cell refused the entry, which stays for correcting).
bool entry_kept_from_menus(QEvent* e);
// Ctrl+F4: the child window in front of `form` (the form itself when it is
// a child window) closes as its close box closes it, its prompt first; what
// was typed into it is taken first. False when no child window is there.
bool close_key(forms::Form* form, QEvent* e);

// After a menu, a dialog or a message box closed: when no control has the
// keys any more (a desktop may hand the keyboard back to no window), the
// control that had them gets them again, else the one the program chose in
// the window the user works in. Nothing happens while a control has them.
void give_keys_back(QWidget* had);

// Registers the views of the standard controls (install() does it).
void register_standard_views();

}  // namespace tessaly::qtui
