#include "platform/forms/form.h"

#include <algorithm>
#include <functional>
#include <map>
#include <cctype>

#include "platform/forms/controls.h"
#include "platform/forms/leave_check.h"

namespace tessaly::forms {

namespace {
// Border and caption the inside area loses, twips (a sizable window at 15
// twips per pixel).
constexpr int kBorderTwips = 120;
constexpr int kCaptionTwips = 405;

unsigned long g_front_clock = 0;

// The window in front, other than `except`: the dialog shown last, else the
// main window's child in front, else the main window, else (a program
// without one) the window shown last.
Form* front_form(const Form* except, unsigned long Form::*since) {
    Form* dialog = nullptr;
    for (Form* f : app().forms())
        if (f != except && f->visible() && f->kind() == FormKind::Dialog && (!dialog || f->*since > dialog->*since))
            dialog = f;
    if (dialog) return dialog;
    if (Form* main = app().main_form(); main && main != except && main->visible()) {
        Form* child = main->active_child();
        return child && child != except ? child : main;
    }
    Form* last = nullptr;
    for (Form* f : app().forms())
        if (f != except && f->visible() && (!last || f->*since > last->*since)) last = f;
    return last;
}
}  // namespace

Form::Form(std::string name, FormKind kind) : name_(std::move(name)), kind_(kind) {
    app().register_form(this);
    if (kind_ == FormKind::MdiMain) {
        app().set_main_form(this);
        back_color_ = 0x808080;  // application workspace
    }
}

Form::~Form() {
    if (Backend* b = app().backend()) b->form_destroyed(*this);
    for (Form* f : app().forms())
        if (f->owner_ == this) f->owner_ = nullptr;
    if (Form* main = app().main_form(); main && main != this) {
        auto& z = main->z_order_;
        z.erase(std::remove(z.begin(), z.end(), this), z.end());
    }
    // Controls go before the form's bookkeeping they point into.
    active_control_ = nullptr;
    controls_.clear();
    app().unregister_form(this);
}

void Form::changed() {
    if (peer_) peer_->refresh();
}

void Form::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}
void Form::set_icon(std::string path) {
    icon_ = std::move(path);
    changed();
}
void Form::set_back_color(int bgr) {
    back_color_ = bgr & 0xFFFFFF;
    changed();
}
void Form::set_left(int v) {
    left_ = v;
    changed();
}
void Form::set_top(int v) {
    top_ = v;
    changed();
}
void Form::set_width(int v) {
    width_ = std::max(0, v);
    changed();
    if (on_resize) on_resize();
}
void Form::set_height(int v) {
    height_ = std::max(0, v);
    changed();
    if (on_resize) on_resize();
}
void Form::move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    changed();
    if (on_resize) on_resize();
}

void Form::user_resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    changed();
    if (on_resize) on_resize();
}

int Form::scale_width() const { return std::max(0, width_ - kBorderTwips); }
int Form::scale_height() const {
    int h = height_ - kCaptionTwips - kBorderTwips / 2;
    return std::max(0, h);
}

void Form::set_max_button(bool v) {
    max_button_ = v;
    if (!v && window_state_ == WindowState::Maximized) window_state_ = WindowState::Normal;
    changed();
}
void Form::set_min_button(bool v) {
    min_button_ = v;
    changed();
}
void Form::set_window_state(WindowState s) {
    // A window without a maximise button cannot be maximised.
    if (s == WindowState::Maximized && !max_button_ && kind_ != FormKind::MdiMain) return;
    window_state_ = s;
    changed();
}

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    if (on_load) on_load();
}

void Form::deactivate_others() {
    Form* main = app().main_form();
    if (!main || main == this) return;
    Form* front = main->active_child();
    if (front && front != this && front->on_deactivate) front->on_deactivate();
}

void Form::activate() {
    front_since_ = ++g_front_clock;
    if (kind_ == FormKind::MdiChild) {
        Form* main = app().main_form();
        if (main) {
            bool already_front = main->active_child() == this;
            if (already_front) return;
            deactivate_others();
            auto& z = main->z_order_;
            z.erase(std::remove(z.begin(), z.end(), this), z.end());
            z.insert(z.begin(), this);
            main->changed();  // its menu bar may change with the active child
        }
    }
    if (on_activate) on_activate();
}

void Form::take_owner() {
    owner_ = front_form(this, &Form::front_since_);
    front_since_ = ++g_front_clock;
}

void Form::show() {
    load();
    // The load handler may have unloaded the form again, or ended the program.
    if (!loaded_ || app().ended()) return;
    bool was_visible = visible_;
    if (!was_visible) take_owner();
    visible_ = true;
    if (Backend* b = app().backend()) b->form_shown(*this);
    changed();
    if (!was_visible || kind_ == FormKind::MdiChild) activate();
    if (was_visible)
        if (Backend* b = app().backend()) b->form_brought_forward(*this);
}

void Form::show_modal() {
    load();
    if (!loaded_ || app().ended()) return;
    // A modal window takes the mouse from a control that captured it (a
    // toolbar button keeps it while its balloon may show), as the system
    // cancels a capture when a modal window disables its owner: otherwise
    // every click would still go to that control, never to this window.
    app().modal_opening();
    if (!visible_) take_owner();
    modal_ = true;
    visible_ = true;
    changed();
    if (Backend* b = app().backend()) b->form_shown(*this);
    if (on_activate) on_activate();
    app().run_modal(*this);
    modal_ = false;
}

void Form::hide() {
    if (!visible_) return;
    visible_ = false;
    Form* main = app().main_form();
    bool was_front = main && main != this && main->active_child() == this;
    if (main && main != this) {
        auto& z = main->z_order_;
        z.erase(std::remove(z.begin(), z.end(), this), z.end());
        if (was_front && owner_ && owner_->is_mdi_child() && owner_->visible_) {
            z.erase(std::remove(z.begin(), z.end(), owner_), z.end());
            z.insert(z.begin(), owner_);
        }
        main->changed();
    }
    if (Backend* b = app().backend()) b->form_hidden(*this);
    changed();
    if (was_front) {
        if (on_deactivate) on_deactivate();
        if (Form* next = main->active_child(); next && next->on_activate) next->on_activate();
    }
    owner_to_front(was_front);
}

void Form::owner_to_front(bool was_front) {
    // A child window's owner came forward with the z-order above. A dialog
    // closes over its owner: a child window that another took the front
    // from meanwhile comes back to it.
    if (was_front || kind_ != FormKind::Dialog || !owner_ || !owner_->visible_ || !owner_->loaded_) return;
    if (owner_->is_mdi_child()) {
        Form* main = app().main_form();
        if (!main || main->active_child() == owner_) return;
        owner_->activate();
    }
    if (Backend* b = app().backend()) b->form_brought_forward(*owner_);
}

bool Form::unload(UnloadMode mode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{unloading_};

    bool cancel = false;
    if (on_query_unload) on_query_unload(cancel, mode);
    if (cancel) return false;

    if (kind_ == FormKind::MdiMain) {
        // Closing the main window asks every child first, then unloads them.
        std::vector<Form*> children;
        for (Form* f : app().forms())
            if (f != this && f->kind_ == FormKind::MdiChild && f->loaded_) children.push_back(f);
        for (Form* c : children) {
            bool child_cancel = false;
            if (c->on_query_unload) c->on_query_unload(child_cancel, UnloadMode::MdiForm);
            if (child_cancel) return false;
        }
        for (Form* c : children) {
            bool child_cancel = false;
            if (c->on_unload) c->on_unload(child_cancel);
            if (child_cancel) return false;
            c->loaded_ = false;
            c->hide();
            c->active_control_ = nullptr;
            if (Backend* b = app().backend()) b->form_unloaded(*c);
        }
    }

    if (on_unload) on_unload(cancel);
    if (cancel) return false;
    loaded_ = false;
    hide();
    modal_ = false;
    active_control_ = nullptr;
    if (Backend* b = app().backend()) b->form_unloaded(*this);
    return true;
}

Control& Form::adopt(std::unique_ptr<Control> c) {
    controls_.push_back(std::move(c));
    changed();
    return *controls_.back();
}

Control* Form::find(const std::string& name, int index) const {
    for (const auto& c : controls_)
        if (c->name() == name && c->index() == index) return c.get();
    return nullptr;
}

std::vector<Control*> Form::array_elements(const std::string& name) const {
    std::vector<Control*> out;
    for (const auto& c : controls_)
        if (c->name() == name && c->index() >= 0) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(),
                     [](Control* a, Control* b) { return a->index() < b->index(); });
    return out;
}

bool Form::move_focus(Control* to) {
    if (to == active_control_) return true;
    Control* old = active_control_;
    // A control whose entry is not sound keeps the focus (not while the
    // form goes: its closing steps judge what it holds).
    if (old && to && loaded_ && !unloading_ && !may_leave(*old)) {
        if (old->peer()) old->peer()->focus();
        return false;
    }
    active_control_ = to;
    if (old && old->on_lost_focus) old->on_lost_focus();
    // A LostFocus handler may move the focus elsewhere; that wins.
    if (active_control_ != to) return false;
    if (to) {
        if (to->peer()) to->peer()->focus();
        if (to->on_got_focus) to->on_got_focus();
    }
    return true;
}

void Form::control_removed(Control* c) {
    if (active_control_ == c) active_control_ = nullptr;
}

namespace {

// A control that Tab stops at now.
bool takes_tab(const Control& c) { return c.can_focus() && c.tab_stop() && c.enabled() && c.really_visible(); }

// Every control by tab index; equal indexes keep the order they were made in.
std::vector<Control*> in_tab_order(const std::vector<std::unique_ptr<Control>>& controls) {
    std::vector<Control*> order;
    for (const auto& c : controls) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->tab_index() < b->tab_index(); });
    return order;
}

}  // namespace

Control* Form::next_in_tab_order(Control* from, bool backwards) const {
    std::vector<Control*> order = in_tab_order(controls_);
    std::erase_if(order, [](Control* c) { return !takes_tab(*c); });
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end()) return backwards ? order.back() : order.front();
    size_t i = static_cast<size_t>(it - order.begin());
    size_t n = order.size();
    return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

void Form::user_tab(bool backwards) {
    if (Control* next = next_in_tab_order(active_control_, backwards)) next->set_focus();
}

namespace {

// The caption of the controls that carry an access key.
const std::string* access_caption(const Control& c) {
    if (auto* b = dynamic_cast<const CommandButton*>(&c)) return &b->caption();
    if (auto* b = dynamic_cast<const ThreeDButton*>(&c)) return &b->caption();
    if (auto* b = dynamic_cast<const CheckBox*>(&c)) return &b->caption();
    if (auto* b = dynamic_cast<const OptionButton*>(&c)) return &b->caption();
    if (auto* l = dynamic_cast<const Label*>(&c)) return l->use_mnemonic() ? &l->caption() : nullptr;
    if (auto* f = dynamic_cast<const Frame*>(&c)) return &f->caption();
    return nullptr;
}

bool same_key(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

}  // namespace

std::vector<Control*> Form::access_key_controls(char key) const {
    std::vector<Control*> owners;
    if (!key || !loaded_ || !visible_) return owners;
    for (Control* c : in_tab_order(controls_)) {
        const std::string* caption = access_caption(*c);
        if (caption && same_key(access_key_of(*caption), key) && c->really_visible() && c->enabled())
            owners.push_back(c);
    }
    return owners;
}

namespace {

// Where an access key puts the focus: the control itself, or for a label or
// frame the control that follows it in tab order (nullptr when none).
Control* focus_target(Control& owner, const std::vector<Control*>& order) {
    if (!dynamic_cast<Label*>(&owner) && !dynamic_cast<Frame*>(&owner)) return owner.can_focus() ? &owner : nullptr;
    for (auto it = std::find(order.begin(), order.end(), &owner) + 1; it != order.end(); ++it)
        if (takes_tab(**it)) return *it;
    return nullptr;
}

}  // namespace

bool Form::user_access_key(char key) {
    const std::vector<Control*> owners = access_key_controls(key);
    if (owners.empty()) return false;
    const std::vector<Control*> order = in_tab_order(controls_);
    if (owners.size() > 1) {
        // Ambiguous: on from the owner that has the focus to the next one.
        size_t from = owners.size() - 1;
        for (size_t i = 0; i < owners.size(); ++i)
            if (focus_target(*owners[i], order) == active_control_) from = i;
        for (size_t step = 1; step <= owners.size(); ++step) {
            Control* next = focus_target(*owners[(from + step) % owners.size()], order);
            if (next && next->set_focus()) break;
        }
        return true;
    }
    Control& c = *owners.front();
    if (auto* b = dynamic_cast<CommandButton*>(&c)) {
        b->set_focus();
        b->user_click();
    } else if (auto* t = dynamic_cast<ThreeDButton*>(&c)) {
        t->user_click();
    } else if (auto* x = dynamic_cast<CheckBox*>(&c)) {
        x->set_focus();
        x->user_click();
    } else if (auto* o = dynamic_cast<OptionButton*>(&c)) {
        o->set_focus();
        o->user_click();
    } else if (Control* next = focus_target(c, order)) {
        next->set_focus();
    }
    return true;
}

Form* Form::active_child() const { return z_order_.empty() ? nullptr : z_order_.front(); }

std::vector<Form*> Form::shown_children() const { return z_order_; }

MenuBar& Form::effective_menu() {
    if (Form* child = active_child(); child && !child->menu().empty()) return child->menu();
    return menu_;
}

}  // namespace tessaly::forms

namespace tessaly::forms {

namespace {
// Never destroyed: controls held until the program ends leave it after
// every other static is gone.
std::map<const Control*, std::function<bool()>>& leave_checks() {
    static auto* checks = new std::map<const Control*, std::function<bool()>>;
    return *checks;
}
}  // namespace

void set_leave_check(Control& control, std::function<bool()> check) {
    if (check)
        leave_checks()[&control] = std::move(check);
    else
        leave_checks().erase(&control);
}

bool has_leave_check(const Control& control) { return leave_checks().count(&control) != 0; }

bool may_leave(Control& control) {
    const auto it = leave_checks().find(&control);
    if (it == leave_checks().end()) return true;
    // A copy: the check may show a box whose events reach this table.
    const std::function<bool()> check = it->second;
    return check();
}

void forget_leave_check(const Control* control) { leave_checks().erase(control); }

}  // namespace tessaly::forms
