#include <QScreen>
#include "platform/qt/forms_qt.h"
#include "platform/qt/window_caption_qt.h"

#include "platform/forms/leave_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "platform/qt/app_qt.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/form_scroll.h"
#include "platform/runtime/encoding.h"

namespace tessaly::qtui {

QString qs(const std::string& bytes) { return QString::fromStdString(rt::cp1252_to_utf8(bytes)); }
std::string cp(const QString& text) { return rt::utf8_to_cp1252(text.toStdString()); }
QColor color(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
int bgr(const QColor& c) { return (c.blue() << 16) | (c.green() << 8) | c.red(); }
const QColor disabled_text_color(128, 128, 128);

namespace {

std::map<std::string, ViewFactory>& factories() {
    static std::map<std::string, ViewFactory> f;
    return f;
}

QFont qfont(const forms::Font& f) {
    QFont q(qs(f.name));
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    return q;
}

// A control kind nobody registered: an outlined box, so the screen's layout
// still shows.
class PlaceholderView : public ControlView {
public:
    PlaceholderView(forms::Control& c, QWidget* parent) : ControlView(c, new QWidget(parent)) {
        widget()->setAutoFillBackground(true);
    }
};

class FormView;
std::map<const forms::Form*, FormView*>& form_views() {
    static std::map<const forms::Form*, FormView*> v;
    return v;
}
std::map<const forms::Control*, ControlView*>& control_views() {
    static std::map<const forms::Control*, ControlView*> v;
    return v;
}

QMainWindow* g_main = nullptr;
QMdiArea* g_mdi = nullptr;

// A window just shown, with the control the program gave the focus before
// it was drawn: Qt's own choice of a first widget gives way to it.
// The reason it is handed on with: a control the window comes up in by tab
// order is entered as Tab enters it (a field's text selected, so typing
// replaces it); one the program chose is entered as the program's SetFocus
// enters it.
struct PendingFocus {
    forms::Control* control;
    Qt::FocusReason reason;
};
std::map<const forms::Form*, PendingFocus>& pending_focus() {
    static std::map<const forms::Form*, PendingFocus> p;
    return p;
}

// Builds a Qt menu tree from a menu bar, again whenever it changes. The
// rebuild waits for the event loop, so that no action is deleted inside its
// own signal.
//
// A menu opened from the keyboard (Alt and its letter) puts the bar into its
// keyboard mode, where it holds the keys: Escape closed the menu but left
// the bar with them, so the next Alt+letter went to a menu of the bar and
// digits went nowhere. Once no menu of the bar is open any more the keys go
// back to the control that had them before the bar took them.
class MenuView : public forms::Peer {
public:
    explicit MenuView(QMenuBar* bar) : bar_(bar), ctx_(std::make_unique<QObject>()) {
        QObject::connect(qApp, &QApplication::focusChanged, ctx_.get(), [this](QWidget* old, QWidget* now) {
            if (bar_ && now == bar_ && old && old != bar_ && !qobject_cast<QMenu*>(old)) had_keys_ = old;
        });
    }
    ~MenuView() override {
        if (model_ && model_->peer() == this) model_->set_peer(nullptr);
    }
    void show_bar(forms::MenuBar* m) {
        if (m == model_) return;
        if (model_ && model_->peer() == this) model_->set_peer(nullptr);
        model_ = m;
        if (model_) model_->set_peer(this);
        rebuild();
    }
    void refresh() override {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, ctx_.get(), [this] { rebuild(); });
    }
    void rebuild() {
        pending_ = false;
        if (!bar_) return;
        bar_->clear();
        if (!model_) return;
        for (const auto& m : model_->menus()) add(nullptr, *m);
    }

    QMenuBar* bar() const { return bar_.data(); }
    // A menu of this bar, at any depth.
    bool owns(const QWidget* menu) const {
        for (const QWidget* w = menu; w; w = w->parentWidget())
            if (w == bar_) return true;
        return false;
    }
    // The bar gives up the keys: its open menus close, it leaves its
    // keyboard mode, and the control that had the keys has them again.
    void hand_back_keys() {
        if (!bar_) return;
        while (QWidget* popup = QApplication::activePopupWidget()) {
            if (!owns(popup)) break;
            popup->close();
        }
        if (QApplication::focusWidget() == bar_) {
            // The bar's own way out of its keyboard mode.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar_, &escape);
        }
        QWidget* now = QApplication::focusWidget();
        if (!now || now == bar_ || !now->isVisible()) give_keys_back(had_keys_);
    }

private:
    // A menu closed: once no other menu of the bar opened in its place (the
    // arrow keys walk from menu to menu), a bar left holding the keys gives
    // them back.
    void menu_closed() {
        QTimer::singleShot(0, ctx_.get(), [this] {
            if (!bar_ || QApplication::activePopupWidget()) return;
            if (QApplication::focusWidget() == bar_) hand_back_keys();
        });
    }

    void add(QMenu* into, forms::MenuItem& item) {
        if (!item.visible()) return;
        if (item.is_separator()) {
            if (into) into->addSeparator();
            return;
        }
        forms::MenuItem* it = &item;
        if (item.has_items()) {
            QMenu* sub = into ? into->addMenu(qs(item.caption())) : bar_->addMenu(qs(item.caption()));
            sub->setEnabled(item.enabled());
            sub->setObjectName(qs(item.name()));
            // Opening a menu runs its Click first, as the old menus did.
            QObject::connect(sub, &QMenu::aboutToShow, sub, entry("menu opened", [it, sub] {
                                 commit_typed_entry();
                                 if (!commit_open_cell()) QTimer::singleShot(0, sub, &QMenu::close);
                                 else it->user_open();
                             }));
            QObject::connect(sub, &QMenu::aboutToHide, ctx_.get(), [this] { menu_closed(); });
            for (const auto& child : item.items()) add(sub, *child);
            return;
        }
        QAction* a = into ? into->addAction(qs(item.caption())) : bar_->addAction(qs(item.caption()));
        a->setObjectName(qs(item.name()));
        a->setEnabled(item.enabled());
        a->setCheckable(item.checked());
        a->setChecked(item.checked());
        QObject::connect(a, &QAction::triggered, a, entry("menu item", [it] {
                             commit_typed_entry();
                             it->user_click();
                         }));
    }

    QPointer<QMenuBar> bar_;
    // The control that had the keys when the bar took them.
    QPointer<QWidget> had_keys_;
    // Context of the pending rebuild: going with the view cancels it.
    std::unique_ptr<QObject> ctx_;
    forms::MenuBar* model_ = nullptr;
    bool pending_ = false;
};

// The menus of the main window.
MenuView* g_main_menu = nullptr;

// Tab and Shift+Tab follow the model's tab order (TabIndex), not the order
// in which the widgets were made.
bool tab_in_model(forms::Form& form, bool next) {
    if (!form.next_in_tab_order(form.active_control(), !next)) return false;
    // A field with a leave check has the entry typed into it taken first:
    // the check judges what the user typed. The field is the form's own, the
    // one the Tab came from, not Qt's focus widget, which a desktop without
    // a window manager leaves empty once a refusal's box has closed.
    if (forms::Control* c = form.active_control(); c && forms::has_leave_check(*c)) commit_typed_entry(widget_of(*c));
    forms::run_event("tab", [&] { form.user_tab(!next); });
    return true;
}

// A window whose size the user changed (its edge dragged, maximised or
// restored): the model takes the new size and runs its Resize, so a window
// that lays itself out by its size does so. A size the model itself gave the
// window (the same whole pixels) is no change.
// A size the view itself gave the window, fitted into its room, is no
// change either: the model keeps the size its program laid.
void window_resized(forms::Form& form, const QSize& size);

// True while the view hides or removes a child window: the MDI area then
// activates a child of its own choosing, and the model's choice (the owner of
// the window that went, or the one in front before it) is drawn instead.
bool g_quiet_activation = false;

// Escape in a window with a Cancel button presses it, as a click would
// (what was typed taken first); false when the window has none.
bool press_cancel(forms::Form& form) {
    for (const auto& c : form.controls()) {
        auto* b = dynamic_cast<forms::CommandButton*>(c.get());
        if (!b || !b->is_cancel() || !b->really_visible() || !b->enabled()) continue;
        forms::run_event("escape", [b] {
            commit_typed_entry();
            b->user_click();
        });
        return true;
    }
    return false;
}

// A window's client area.
class ClientWidget : public QWidget {
public:
    ClientWidget(forms::Form& f, QWidget* parent) : QWidget(parent), form_(f) {}

protected:
    bool focusNextPrevChild(bool next) override { return tab_in_model(form_, next) || QWidget::focusNextPrevChild(next); }
    // An Escape that no control of the window took (an open cell editor
    // takes its own) presses the window's Cancel button; a dialog without
    // one closes as its close box closes it.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            press_cancel(form_)) {
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    forms::Form& form_;
};

class Dialog : public QDialog {
public:
    Dialog(forms::Form& f, QWidget* parent) : QDialog(parent), form_(f) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // The model hides or unloads the window when it agrees.
        e->ignore();
        forms::run_event("window closed", [this] {
            commit_typed_entry();
            if (commit_open_cell()) form_.user_close();
        });
    }
    void reject() override {
        forms::run_event("dialog escaped", [this] {
            commit_typed_entry();
            form_.user_close();
        });
    }
    bool focusNextPrevChild(bool next) override { return tab_in_model(form_, next) || QDialog::focusNextPrevChild(next); }
    void resizeEvent(QResizeEvent* e) override {
        QDialog::resizeEvent(e);
        window_resized(form_, e->size());
    }

private:
    forms::Form& form_;
};

class SubWindow : public QMdiSubWindow {
public:
    explicit SubWindow(forms::Form& f) : form_(f) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        forms::run_event("window closed", [this] {
            commit_typed_entry();
            if (commit_open_cell()) form_.user_close();
        });
    }
    void resizeEvent(QResizeEvent* e) override {
        QMdiSubWindow::resizeEvent(e);
        window_resized(form_, e->size());
    }

private:
    forms::Form& form_;
};

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(forms::Form& f) : form_(f) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        if (forms::app().ended()) {
            e->accept();
            return;
        }
        e->ignore();
        forms::run_event("main window closed", [this] {
            commit_typed_entry();
            if (commit_open_cell() && form_.user_close()) forms::app().end_program();
        });
    }

private:
    forms::Form& form_;
};

void keys_to_record(forms::Form& form, QMdiSubWindow& sub);

class FormView : public forms::Peer {
public:
    explicit FormView(forms::Form& f) : form_(f) {
        form_views()[&f] = this;
        f.set_peer(this);
        if (f.is_mdi_main()) {
            auto* w = new MainWindow(f);
            g_main = w;
            window_ = w;
            auto* central = new QWidget;
            auto* layout = new QVBoxLayout(central);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            top_ = new QWidget;
            top_->setFixedHeight(0);
            layout->addWidget(top_);
            g_mdi = new QMdiArea;
            layout->addWidget(g_mdi, 1);
            w->setCentralWidget(central);
            client_ = central;
            menu_ = std::make_unique<MenuView>(w->menuBar());
            g_main_menu = menu_.get();
            QObject::connect(g_mdi, &QMdiArea::subWindowActivated, g_mdi, entry("window activated", [](QMdiSubWindow* sub) {
                // The user clicked another child: the model's show() makes it active.
                if (!sub || g_quiet_activation) return;
                for (auto& [form, view] : form_views())
                    if (view->window_ == sub && !form->is_modal()) {
                        forms::Form* f = const_cast<forms::Form*>(form);
                        forms::Form* main = forms::app().main_form();
                        if (main && main->active_child() != f) f->show();
                    }
            }));
        } else if (f.is_mdi_child() && g_mdi) {
            auto* sub = new SubWindow(f);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            client_ = new ClientWidget(f, nullptr);
            scroll_ = new FormScroll(client_, sub);
            sub->setWidget(scroll_);
            g_mdi->addSubWindow(sub);
            window_ = sub;
            QObject::connect(sub, &QMdiSubWindow::aboutToActivate, sub, [sub] {
                for (auto& [form, view] : form_views())
                    if (view->window_ == sub) return keys_to_record(*const_cast<forms::Form*>(form), *sub);
            });
            if (!f.menu().empty()) menu_bar_owner_ = true;
        } else {
            auto* d = new Dialog(f, g_main);
            auto* layout = new QVBoxLayout(d);
            layout->setContentsMargins(0, 0, 0, 0);
            client_ = new ClientWidget(f, nullptr);
            scroll_ = new FormScroll(client_, d);
            layout->addWidget(scroll_);
            window_ = d;
        }
        sync_controls();
        refresh();
    }

    ~FormView() override {
        form_views().erase(&form_);
        pending_focus().erase(&form_);
        if (form_.peer() == this) form_.set_peer(nullptr);
        // A dialog that stayed above this one outlives its window.
        if (window_ && window_ != g_main)
            for (auto& [form, view] : form_views())
                if (view->window_ && view->window_->parentWidget() == window_ && view->window_->isWindow())
                    view->window_->setParent(g_main, view->window_->windowFlags());
        if (window_) {
            if (window_->isVisible()) keys_back_after_dialog();
            const bool quiet = g_quiet_activation;
            g_quiet_activation = true;
            window_->hide();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window_.data()); sub && g_mdi) g_mdi->removeSubWindow(sub);
            g_quiet_activation = quiet;
            // From here on the widgets wait for their deletion: nothing of
            // theirs may reach the views or the controls any more.
            for (QWidget* w : window_->findChildren<QWidget*>()) {
                w->blockSignals(true);
                for (QObject* child : w->children()) w->removeEventFilter(child);
            }
        }
        views_.clear();
        if (g_main_menu == menu_.get()) g_main_menu = nullptr;
        menu_.reset();
        if (window_ == g_main) {
            g_main = nullptr;
            g_mdi = nullptr;
        }
        // Deleted from the event loop: the unload may run inside a handler
        // of one of this window's own widgets.
        if (window_) {
            window_->hide();
            window_->deleteLater();
        }
    }

    // Without an icon of its own a dialog shows its parent's. A child of the
    // MDI area is not told when the main window's icon changes, and would
    // draw the toolkit's logo: it is handed the main window's icon itself.
    void apply_icon() {
        if (!window_) return;
        QIcon icon = icon_path_.empty() ? QIcon() : QIcon(qs(icon_path_));
        if (icon.isNull() && form_.is_mdi_child() && g_main) icon = g_main->windowIcon();
        // Setting an empty icon would stop the window inheriting its parent's.
        if (icon.isNull() && !window_->testAttribute(Qt::WA_SetWindowIcon)) return;
        window_->setWindowIcon(icon);
    }

    void refresh() override {
        if (!window_) return;
        sync_controls();
        window_->setWindowTitle(qs(form_.caption()));
        if (!icon_applied_ || form_.icon() != icon_path_) {
            icon_path_ = form_.icon();
            icon_applied_ = true;
            apply_icon();
            if (form_.is_mdi_main())
                for (auto& [form, view] : form_views())
                    if (view != this && form->is_mdi_child() && view->icon_path_.empty()) view->apply_icon();
        }
        QPalette pal = client_->palette();
        pal.setColor(QPalette::Window, color(form_.back_color()));
        client_->setPalette(pal);
        client_->setAutoFillBackground(true);
        if (scroll_) {
            scroll_->viewport()->setPalette(pal);
            scroll_->viewport()->setAutoFillBackground(true);
        }
        Qt::WindowFlags flags = window_->windowFlags();
        flags.setFlag(Qt::WindowMaximizeButtonHint, form_.max_button());
        flags.setFlag(Qt::WindowMinimizeButtonHint, form_.min_button());
        // Without a customized set the window manager adds the buttons a
        // kind of window usually has, a maximize button on a dialog too.
        if (!form_.max_button() || !form_.min_button())
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint;
        if (flags != window_->windowFlags()) window_->setWindowFlags(flags);
        placing_ = true;
        if (form_.is_mdi_main()) {
            if (form_.window_state() == forms::WindowState::Maximized) {
                // Without a window manager (a virtual display) maximising is
                // only a request nobody carries out: size the window as well.
                if (QScreen* screen = window_->screen()) window_->setGeometry(screen->availableGeometry());
                window_->showMaximized();
            } else window_->resize(to_px(form_.width()), to_px(form_.height()));
            menu_->show_bar(&form_.effective_menu());
            layout_top();
        } else if (window_->isMaximized() || window_->isMinimized()) {
            // The user maximised (or minimised) the window: the area lays it
            // out. The model's place would shift a maximised child by its old
            // left and top and leave the area's background showing there.
        } else {
            // Wide enough for its caption to read whole.
            const int width = std::max(to_px(form_.width()), caption_width_px(window_, qs(form_.caption())));
            window_->setGeometry(to_px(form_.left()), to_px(form_.top()), width, to_px(form_.height()));
            place_in_room();
        }
        placing_ = false;
        if (form_.visible()) {
            // The control the program gave the focus before the window was
            // drawn keeps it, rather than the first widget Qt would pick.
            forms::Control* wanted = form_.active_control();
            Qt::FocusReason reason = Qt::OtherFocusReason;
            // Otherwise a window coming up takes the typing in its first
            // control by tab order, as the old forms did, not in the first
            // widget Qt would pick (a locked note above the field, say).
            if (!wanted && !window_->isVisible()) {
                wanted = form_.next_in_tab_order(nullptr, false);
                reason = Qt::TabFocusReason;
            }
            QWidget* wanted_widget = wanted ? widget_of(*wanted) : nullptr;
            auto expect_focus = [&] {
                if (wanted_widget) pending_focus()[&form_] = PendingFocus{wanted, reason};
            };
            bool shown_now = false;
            if (!window_->isVisible()) {
                if (auto* d = dynamic_cast<QDialog*>(window_.data())) {
                    if (form_.is_modal()) d->setModal(true);
                    stay_above_owner(*d);
                    if (QWidget* had = QApplication::focusWidget(); had && had->window() != d) had_keys_ = had;
                }
                expect_focus();
                window_->show();
                shown_now = true;
            }
            if (form_.is_mdi_child() && g_mdi && g_main && forms::app().main_form() &&
                forms::app().main_form()->active_child() == &form_) {
                auto* sub = static_cast<QMdiSubWindow*>(window_.data());
                if (g_mdi->activeSubWindow() != sub) {
                    expect_focus();
                    g_mdi->setActiveSubWindow(sub);
                    shown_now = true;
                }
            }
            if (shown_now && wanted_widget) wanted_widget->setFocus(reason);
        } else if (window_->isVisible()) {
            const bool quiet = g_quiet_activation;
            g_quiet_activation = true;
            window_->hide();
            g_quiet_activation = quiet;
            keys_back_after_dialog();
        }
    }

    // A dialog gone: once the program has had its say about the focus, a
    // keyboard left with no control goes back to the one that had it.
    void keys_back_after_dialog() {
        if (!qobject_cast<QDialog*>(window_.data())) return;
        QPointer<QWidget> had = had_keys_;
        had_keys_ = nullptr;
        QTimer::singleShot(0, qApp, [had] { give_keys_back(had); });
    }

    // A dialog opened from another dialog stays above that one, as every
    // dialog stays above the main window and its children.
    void stay_above_owner(QDialog& d) {
        QWidget* parent = g_main;
        if (forms::Form* owner = form_.owner(); owner && owner->kind() == forms::FormKind::Dialog)
            if (QWidget* w = window_of(*owner)) parent = w;
        if (parent && d.parentWidget() != parent) d.setParent(parent, d.windowFlags());
    }

    // The window at the model's place and size, fitted into its room: a
    // child window into the MDI area, a dialog into the screen's work area.
    // A size the user dragged is kept as it is. The model is not told of a
    // fitted size: the window's own size stays the one its program laid, and
    // the controls scroll within the fitted one.
    void place_in_room() {
        const QSize model(to_px(form_.width()), to_px(form_.height()));
        // The geometry just given from the model's, as the window takes it.
        QRect want = window_->geometry();
        if (model != user_size_) laid_ = want.size();
        if (model != user_size_) {
            const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
            want = fitted_geometry(want, room(), bar);
        }
        shown_ = want.size();
        if (scroll_) scroll_->set_laid_size(laid_);
        window_->setGeometry(want);
        if (scroll_) scroll_->fit_client();
    }
    QRect room() const {
        if (form_.is_mdi_child()) {
            // Before the main window is drawn its MDI area has no size yet.
            if (!g_main || !g_mdi || !g_main->isVisible()) return {};
            if (QLayout* l = g_main->layout()) l->activate();
            if (QWidget* c = g_main->centralWidget(); c && c->layout()) c->layout()->activate();
            return QRect(QPoint(0, 0), g_mdi->viewport()->size());
        }
        QScreen* screen = g_main ? g_main->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }

    // The size the window was given: by the view (fitted, or as the model
    // has it) or by the user's drag, which the model is told of.
    void user_resized(const QSize& size) {
        if (placing_ || size == shown_) return;
        shown_ = size;
        user_size_ = size;
        if (size.width() == to_px(form_.width()) && size.height() == to_px(form_.height())) return;
        forms::run_event("window resized", [this, size] { form_.user_resize(to_twips(size.width()), to_twips(size.height())); });
    }
    // A control of the window moved, came or went.
    void controls_changed() {
        if (scroll_) scroll_->controls_changed();
    }

    // Showing a window that is already open brings it to the front and
    // makes it the active one, on the first request. A menu that closes or a
    // click that ends hands the activation back to the window it came from a
    // moment later (the earlier child, or the screen under the dialog's
    // button), which undid the request: it is made again once that is over.
    void bring_to_front() {
        raise_now();
        const forms::Form* f = &form_;
        QTimer::singleShot(0, window_.data(), [f] {
            if (auto it = form_views().find(f); it != form_views().end()) it->second->raise_now();
        });
    }
    void raise_now() {
        if (!window_ || !window_->isVisible() || !form_.visible()) return;
        if (form_.is_mdi_child()) {
            forms::Form* main = forms::app().main_form();
            if (!g_mdi || !main || main->active_child() != &form_) return;
            auto* sub = static_cast<QMdiSubWindow*>(window_.data());
            if (sub->isMinimized()) sub->showNormal();
            if (g_mdi->activeSubWindow() != sub) g_mdi->setActiveSubWindow(sub);
            sub->raise();
            if (g_main && !g_main->isActiveWindow() && !QApplication::activeModalWidget()) g_main->activateWindow();
            return;
        }
        if (form_.is_mdi_main()) return;
        window_->raise();
        window_->activateWindow();
    }

    // Creates the views of controls added since the last time, containers
    // first so that their children have a parent widget.
    void sync_controls() {
        for (const auto& c : form_.controls()) ensure_view(*c);
    }

    QWidget* window() const { return window_; }
    QPointer<QWidget> window_;

private:
    QWidget* ensure_view(forms::Control& c) {
        auto it = control_views().find(&c);
        if (it != control_views().end()) return it->second->widget();
        if (made_.count(&c)) return nullptr;  // a kind without a widget
        made_.insert({&c, true});
        QWidget* parent = client_;
        if (c.container()) {
            if (QWidget* p = ensure_view(*c.container())) parent = p;
        } else if (form_.is_mdi_main()) {
            parent = top_;
        }
        auto f = factories().find(std::string(c.kind()));
        std::unique_ptr<ControlView> v;
        if (f != factories().end()) v = f->second(c, parent);
        else v = std::make_unique<PlaceholderView>(c, parent);
        if (!v) return nullptr;
        QWidget* w = v->widget();
        w->setObjectName(qs(c.index() >= 0 ? c.name() + "(" + std::to_string(c.index()) + ")" : c.name()));
        v->refresh();
        views_.push_back(std::move(v));
        return w;
    }

    // Top-aligned picture boxes of the main window form its toolbar strip.
    void layout_top() {
        int h = 0;
        for (const auto& c : form_.controls()) {
            auto* p = dynamic_cast<forms::PictureBox*>(c.get());
            if (p && !p->container() && p->align() == forms::Align::Top && p->visible()) {
                h = std::max(h, p->height());
                if (QWidget* w = widget_of(*p)) w->setGeometry(0, 0, std::max(top_->width(), 2000), to_px(p->height()));
            }
        }
        top_->setFixedHeight(to_px(h));
    }

    forms::Form& form_;
    QWidget* client_ = nullptr;
    FormScroll* scroll_ = nullptr;
    QSize laid_, shown_, user_size_;
    bool placing_ = false;
    QWidget* top_ = nullptr;
    std::unique_ptr<MenuView> menu_;
    // The control that had the keys when this dialog came up.
    QPointer<QWidget> had_keys_;
    bool menu_bar_owner_ = false;
    std::string icon_path_;
    bool icon_applied_ = false;
    std::vector<std::unique_ptr<ControlView>> views_;
    std::map<const forms::Control*, bool> made_;
};

void window_resized(forms::Form& form, const QSize& size) {
    if (!form.visible()) return;
    if (auto it = form_views().find(&form); it != form_views().end()) it->second->user_resized(size);
}

class Measurer : public forms::TextMeasurer {
public:
    int width_twips(const forms::Font& f, const std::string& text) const override {
        QFontMetrics m(qfont(f));
        return to_twips(m.horizontalAdvance(qs(text)));
    }
    int height_twips(const forms::Font& f, const std::string& text) const override {
        QFontMetrics m(qfont(f));
        int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        return to_twips(m.height() * lines);
    }
};

bool qt_picture_size(const std::string& path, int& w, int& h) {
    QImageReader r(QString::fromStdString(path));
    QSize s = r.size();
    if (!s.isValid()) return false;
    w = s.width();
    h = s.height();
    return true;
}

class Backend : public forms::Backend {
public:
    int child_room_height() const override {
        if (!g_main || !g_mdi || !g_main->isVisible()) return 0;
        if (QLayout* l = g_main->layout()) l->activate();
        if (QWidget* c = g_main->centralWidget(); c && c->layout()) c->layout()->activate();
        return to_twips(g_mdi->viewport()->height());
    }
    void form_shown(forms::Form& f) override { view(f).refresh(); }
    void form_brought_forward(forms::Form& f) override { view(f).bring_to_front(); }
    void form_hidden(forms::Form& f) override {
        if (auto it = form_views().find(&f); it != form_views().end()) it->second->refresh();
        // The child in front is the model's: the owner of the window that
        // went, or the one in front before it, not the MDI area's pick.
        if (forms::Form* main = forms::app().main_form(); main && main != &f)
            if (forms::Form* front = main->active_child())
                if (auto it = form_views().find(front); it != form_views().end()) it->second->raise_now();
        quit_loop(f);
    }
    void form_unloaded(forms::Form& f) override {
        quit_loop(f);
        auto it = form_views().find(&f);
        if (it == form_views().end()) return;
        FormView* v = it->second;
        if (f.is_mdi_main()) {
            // The program ends with its main window; nothing to draw any more.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        delete v;
    }
    void form_destroyed(forms::Form& f) override {
        quit_loop(f);
        if (auto it = form_views().find(&f); it != form_views().end()) delete it->second;
    }
    void run_modal(forms::Form& f) override {
        if (!f.visible()) return;
        QEventLoop loop;
        loops_[&f] = &loop;
        loop.exec();
        loops_.erase(&f);
    }
    void process_events() override { QCoreApplication::processEvents(); }
    void beep() override { QApplication::beep(); }
    void mouse_pointer_changed(forms::MousePointer p) override {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        switch (p) {
            case forms::MousePointer::Default: break;
            case forms::MousePointer::Hourglass: QApplication::setOverrideCursor(Qt::WaitCursor); break;
            case forms::MousePointer::Arrow: QApplication::setOverrideCursor(Qt::ArrowCursor); break;
            case forms::MousePointer::Cross: QApplication::setOverrideCursor(Qt::CrossCursor); break;
            case forms::MousePointer::IBeam: QApplication::setOverrideCursor(Qt::IBeamCursor); break;
        }
    }
    void capture_changed(forms::Control* c) override {
        if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
        if (c)
            if (QWidget* w = widget_of(*c)) w->grabMouse();
    }
    void end_program() override {
        for (auto& [f, loop] : loops_) loop->quit();
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }

private:
    FormView& view(forms::Form& f) {
        auto it = form_views().find(&f);
        if (it != form_views().end()) return *it->second;
        if (!f.is_mdi_main() && forms::app().main_form() && !g_main)
            view(*forms::app().main_form());  // children need the MDI area first
        return *new FormView(f);
    }
    void quit_loop(forms::Form& f) {
        if (auto it = loops_.find(&f); it != loops_.end()) it->second->quit();
    }
    std::map<forms::Form*, QEventLoop*> loops_;
};

// The form whose window the widget lies in; nullptr for a window that is no
// form's (a message box, a file dialog, the help viewer), even when its
// parent is one.
forms::Form* owning_form(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        for (auto& [form, view] : form_views())
            if (view->window_ == w) return const_cast<forms::Form*>(form);
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// The keys a window of the program answers before its widgets see them.
//
// Alt and a letter: the access key of the window the user works in wins over
// the main window's menu bar. A child window lives inside the main window,
// so Qt would see both the child's "&Open" and the menu's "&Options" and give
// the key to the menu; the model decides instead (an ambiguous key only moves
// the focus), and only a key that no control of the window carries goes on
// to the menus.
//
// F1: the program's help command, at the context of the window in front.
class WindowKeys : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        if (menu_key(object, e)) return true;
        auto* k = static_cast<QKeyEvent*>(e);
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget) return false;
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        // A window with no control that takes the focus gets its keys itself.
        const bool to_window = !QApplication::focusWidget() && widget->isWindow();
        if (widget != QApplication::focusWidget() && !to_window) return false;
        // A window under a modal box or dialog answers no key.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != widget->window()) return false;
        if (k->key() == Qt::Key_F1 && mods == Qt::NoModifier) return help_key(widget, e);
        if (k->key() == Qt::Key_F4 && mods == Qt::ControlModifier) return close_key(owning_form(widget), e);
        if (to_window && widget != g_main) return false;
        if (mods != Qt::AltModifier && mods != (Qt::AltModifier | Qt::ShiftModifier)) return false;
        char key = 0;
        if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) key = static_cast<char>('A' + (k->key() - Qt::Key_A));
        if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9) key = static_cast<char>('0' + (k->key() - Qt::Key_0));
        if (!key) return false;
        forms::Form* form = owning_form(widget);
        // The menu bar holding the keys (Alt alone, a menu opened from the
        // keyboard or closed with Escape) or a main window with no control
        // that has them: the keys are still those of the screen in front.
        const bool from_menus = widget == g_main || (g_main_menu && widget == g_main_menu->bar());
        if (from_menus) form = screen_in_front();
        if (!form || form->is_mdi_main() || !form->has_access_key(key)) return entry_kept_from_menus(e);
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepted, the key comes as a key press instead of a shortcut.
            e->accept();
            return true;
        }
        press_access_key(*form, key);
        return true;
    }

public:
    // An open menu of the main window's bar gets the keys while it is up;
    // an access key of the screen in front closes it and acts on the
    // screen, never on a menu.
    bool menu_key(QObject* object, QEvent* e) {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* menu = qobject_cast<QMenu*>(object);
        if (!menu || !g_main_menu || !g_main_menu->owns(menu)) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::AltModifier && mods != (Qt::AltModifier | Qt::ShiftModifier)) return false;
        char key = 0;
        if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) key = static_cast<char>('A' + (k->key() - Qt::Key_A));
        if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9) key = static_cast<char>('0' + (k->key() - Qt::Key_0));
        forms::Form* form = key ? screen_in_front() : nullptr;
        if (!form || !form->has_access_key(key)) return false;
        e->accept();
        if (e->type() == QEvent::KeyPress) press_access_key(*form, key);
        return true;
    }

private:
    static forms::Form* screen_in_front() {
        forms::Form* main = forms::app().main_form();
        forms::Form* front = main ? main->active_child() : nullptr;
        return front && front->loaded() && front->visible() ? front : nullptr;
    }
    static void press_access_key(forms::Form& form, char key) {
        // The menu bar gives the keys back first, so that the key acts where
        // the user works and they stay there after it.
        if (g_main_menu) g_main_menu->hand_back_keys();
        forms::run_event("access key", [&] {
            // A press acts on what was typed, as a click on the button would:
            // a field's typing, and an open cell editor's entry, which a
            // refusal keeps open for correcting instead of pressing.
            commit_typed_entry();
            if (!commit_open_cell()) return;
            form.user_access_key(key);
        });
    }

private:
    static bool help_key(QWidget* widget, QEvent* e) {
        if (!owning_form(widget)) return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        bool ran = false;
        forms::run_event("help key", [&] { ran = forms::app().user_help_key(); });
        return ran;
    }
};

Backend* g_backend = nullptr;
WindowKeys* g_window_keys = nullptr;
Measurer* g_measurer = nullptr;
QtDialogs* g_dialogs = nullptr;
QTimer* g_pump = nullptr;
QElapsedTimer g_clock;

}  // namespace

namespace {

class FocusTracker : public QObject {
public:
    explicit FocusTracker(ControlView& view) : view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            forms::run_event("focus", [&] { view_.focus_in(static_cast<QFocusEvent*>(e)->reason()); });
        return false;
    }

private:
    ControlView& view_;
};

}  // namespace

ControlView::ControlView(forms::Control& c, QWidget* w) : control_(c), widget_(w) {
    c.set_peer(this);
    control_views()[&c] = this;
    if (w) track_focus(w);
}

void ControlView::track_focus(QWidget* w) {
    auto* tracker = new FocusTracker(*this);
    tracker->setParent(w);
    w->installEventFilter(tracker);
}

void follow_focus_of(const forms::Control& c, QWidget* part) {
    auto it = control_views().find(&c);
    if (it == control_views().end() || !part || part == it->second->widget()) return;
    // Once for each part, however often the control hands it out.
    for (QObject* child : part->children())
        if (dynamic_cast<FocusTracker*>(child)) return;
    it->second->track_focus(part);
}

void ControlView::focus_in(Qt::FocusReason reason) {
    forms::Form& form = control_.form();
    if (auto it = pending_focus().find(&form); it != pending_focus().end()) {
        const PendingFocus wanted = it->second;
        if (wanted.control != &control_ && reason != Qt::MouseFocusReason) {
            // Qt gave the new window's focus to its first widget: hand it on
            // to the program's control, without telling the model.
            if (QWidget* w = widget_of(*wanted.control)) {
                QPointer<QWidget> target(w);
                QTimer::singleShot(0, w, [target, why = wanted.reason] {
                    if (target) target->setFocus(why);
                });
                return;
            }
        }
        pending_focus().erase(it);
    }
    if (syncing_ || !control_.can_focus() || form.active_control() == &control_) return;
    if (!form.move_focus(&control_)) {
        // The control left refused to go: the focus goes back to it once Qt
        // has finished moving it here.
        forms::Control* kept = form.active_control();
        QWidget* back = kept ? widget_of(*kept) : nullptr;
        if (back) {
            QPointer<QWidget> target(back);
            QTimer::singleShot(0, back, [target] {
                if (target) target->setFocus(Qt::OtherFocusReason);
            });
        }
    }
}

ControlView::~ControlView() {
    control_views().erase(&control_);
    if (control_.peer() == this) control_.set_peer(nullptr);
}

void ControlView::refresh() {
    if (!widget_ || syncing_) return;
    syncing_ = true;
    QSignalBlocker block(widget_);
    forms::Control& c = control_;
    widget_->setGeometry(to_px(c.left()), to_px(c.top()), to_px(c.width()), to_px(c.height()));
    widget_->setEnabled(c.enabled());
    widget_->setFont(qfont(c.font()));
    widget_->setToolTip(qs(c.tool_tip_text));
    QPalette pal = widget_->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, color(c.back_color()));
        pal.setColor(group, QPalette::Base, color(c.back_color()));
        pal.setColor(group, QPalette::Button, color(c.back_color()));
    }
    // A disabled control shows its text greyed, as the old controls did; only
    // the enabled look takes the program's text colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, color(c.fore_color()));
        pal.setColor(group, QPalette::Text, color(c.fore_color()));
        pal.setColor(group, QPalette::ButtonText, color(c.fore_color()));
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, disabled_text_color);
    widget_->setPalette(pal);
    sync();
    widget_->setVisible(c.visible());
    syncing_ = false;
    if (!c.container())
        if (auto it = form_views().find(&c.form()); it != form_views().end()) it->second->controls_changed();
}

void ControlView::focus() {
    if (!widget_) return;
    widget_->setFocus();
    // A window not yet active hands its focus, once it is, to a first widget
    // of Qt's choosing: that gives way to the control the program chose.
    if (!widget_->hasFocus()) pending_focus()[&control_.form()] = PendingFocus{&control_, Qt::OtherFocusReason};
}

namespace {

bool takes_keys(const QWidget* w) { return w && w->isVisible() && w->isEnabled() && w->window()->isVisible(); }

// The widget that has a control's keys (a grid's open cell editor when in
// edit); none for a control without a view.
QWidget* keys_widget_of(const forms::Control* c) {
    auto it = c ? control_views().find(c) : control_views().end();
    return it == control_views().end() ? nullptr : it->second->keys_widget();
}

// The control the program means to have the keys in the window the user
// works in: the child window in front, else the main window.
QWidget* program_keys_widget() {
    forms::Form* main = forms::app().main_form();
    forms::Form* form = main ? main->active_child() : nullptr;
    if (!form || !form->visible()) form = main;
    if (!form) return nullptr;
    forms::Control* c = form->active_control();
    if (!c) c = form->next_in_tab_order(nullptr, false);
    QWidget* w = keys_widget_of(c);
    return takes_keys(w) ? w : nullptr;
}

// A child window coming to the front with the keys elsewhere (a window
// over it gone, the main window activated again) gives them to the control
// its form has them in. Left to itself the MDI area hands them to a widget
// it remembered the first time the window went to the back, and forgets
// only once it has used it: a window whose keys had since come back to it
// another way (a dialog's box closed, a click) and moved on kept that
// memory, and a later dialog sent the keys to a control they had long left
// (Find ID, after Find and the closing prompt), which took the record along.
void keys_to_record(forms::Form& form, QMdiSubWindow& sub) {
    QWidget* now = QApplication::focusWidget();
    if (now && (now == &sub || sub.isAncestorOf(now))) return;
    QWidget* w = keys_widget_of(form.active_control());
    if (!w || !w->isVisible() || !w->isEnabled() || !sub.isAncestorOf(w)) return;
    w->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

void give_keys_back(QWidget* had) {
    // An open menu or a box still up has the keys, rightly.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
    QWidget* now = QApplication::focusWidget();
    if (now && now->isVisible() && now->window()->isVisible() && !(g_main_menu && now == g_main_menu->bar())) return;
    QWidget* target = takes_keys(had) ? had : program_keys_widget();
    if (!target) return;
    QWidget* window = target->window();
    if (!window->isActiveWindow()) window->activateWindow();
    // As the window coming back to the front hands them: a field's text
    // is not selected anew.
    target->setFocus(Qt::ActiveWindowFocusReason);
}

void register_view(const std::string& kind, ViewFactory factory) { factories()[kind] = std::move(factory); }

QWidget* widget_of(const forms::Control& c) {
    auto it = control_views().find(&c);
    return it == control_views().end() ? nullptr : it->second->widget();
}

QWidget* window_of(const forms::Form& f) {
    auto it = form_views().find(&f);
    return it == form_views().end() ? nullptr : it->second->window();
}

forms::Form* form_of(const QWidget* w) {
    for (; w; w = w->parentWidget())
        for (auto& [form, view] : form_views())
            if (view->window_ == w) return const_cast<forms::Form*>(form);
    return nullptr;
}

QMainWindow* main_window() { return g_main; }
QMdiArea* mdi_area() { return g_mdi; }

void install() {
    if (g_backend) return;
    register_standard_views();
    g_backend = new Backend;
    g_measurer = new Measurer;
    g_dialogs = new QtDialogs;
    forms::app().set_backend(g_backend);
    forms::app().set_text_measurer(g_measurer);
    forms::set_picture_size_reader(&qt_picture_size);
    dialogs::set_service(g_dialogs);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = s->geometry();
        forms::screen().set_twips_per_pixel(kTwipsPerPixel, kTwipsPerPixel);
        forms::screen().set_size(to_twips(r.width()), to_twips(r.height()));
    }
    g_clock.start();
    forms::app().set_clock([] { return static_cast<std::int64_t>(g_clock.elapsed()); });
    install_focus_scrolling();
    g_window_keys = new WindowKeys;
    qApp->installEventFilter(g_window_keys);
    g_pump = new QTimer;
    g_pump->setInterval(10);
    QObject::connect(g_pump, &QTimer::timeout, entry("timer", [] {
        forms::app().run_posted();
        forms::app().run_due_timers();
    }));
    g_pump->start();
}

void uninstall() {
    if (!g_backend) return;
    while (!form_views().empty()) delete form_views().begin()->second;
    forms::app().set_backend(nullptr);
    forms::app().set_text_measurer(nullptr);
    forms::app().set_clock(nullptr);
    forms::set_picture_size_reader(nullptr);
    dialogs::set_service(nullptr);
    delete g_pump;
    g_pump = nullptr;
    if (qApp) qApp->removeEventFilter(g_window_keys);
    delete g_window_keys;
    g_window_keys = nullptr;
    delete g_backend;
    g_backend = nullptr;
    delete g_measurer;
    g_measurer = nullptr;
    delete g_dialogs;
    g_dialogs = nullptr;
}

int run() {
    if (forms::app().ended()) return 0;
    return QApplication::exec();
}

}  // namespace tessaly::qtui
