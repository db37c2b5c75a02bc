/*
 * Holds the state that controls have in common and passes changes on to whatever draws them. The
 * setters store a value and then call changed(), which asks the attached peer to redraw. Hiding or
 * disabling the focused control also makes the form drop the focus. Input runs the other way: the
 * user_ methods hand it to the assigned handlers, and the key ones return what those left of the
 * key.
 */
#include "platform/forms/control.h"

#include "platform/forms/leave_check.h"

#include "platform/forms/form.h"

namespace tessaly::forms {

Control::Control(Form& form, std::string name, int index)
    : form_(form), name_(std::move(name)), index_(index) {}

Control::~Control() {
    forget_leave_check(this);
    // user_mouse_move follows the application's capture pointer, so a dying control must let go of
    // it here.
    if (app().capture() == this) app().release_capture();
}

void Control::changed() {
    if (peer_) peer_->refresh();
}

void Control::set_container(Control* c) {
    container_ = (c && c->is_container()) ? c : nullptr;
    changed();
}

void Control::set_left(int v) {
    left_ = v;
    changed();
}
void Control::set_top(int v) {
    top_ = v;
    changed();
}
void Control::set_width(int v) {
    width_ = v < 0 ? 0 : v;
    changed();
}
void Control::set_height(int v) {
    height_ = v < 0 ? 0 : v;
    changed();
}
void Control::move(int left, int top) {
    left_ = left;
    top_ = top;
    changed();
}
// Sets all four values with one redraw. It writes the fields directly, so overrides of set_width
// and set_height do not run.
void Control::move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    changed();
}

void Control::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    // A control that disappears gives up the focus.
    if (!v && has_focus()) form_.move_focus(nullptr);
    changed();
}

bool Control::really_visible() const {
    for (const Control* c = this; c; c = c->container())
        if (!c->visible()) return false;
    return true;
}

void Control::set_enabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    if (!v && has_focus()) form_.move_focus(nullptr);
    changed();
}

void Control::set_tab_index(int v) {
    tab_index_ = v;
    changed();
}

void Control::set_back_color(int bgr) {
    back_color_ = bgr & 0xFFFFFF;
    changed();
}
void Control::set_fore_color(int bgr) {
    fore_color_ = bgr & 0xFFFFFF;
    changed();
}
void Control::set_font(const Font& f) {
    font_ = f;
    changed();
}

bool Control::set_focus() {
    if (!can_focus() || !really_visible() || !enabled()) return false;
    if (!form_.loaded()) return false;
    return form_.move_focus(this);
}

bool Control::has_focus() const { return form_.active_control() == this; }

int Control::user_key_down(int key_code, int shift) {
    // The handler gets this local copy by reference, so what it writes is what the caller gets
    // back.
    if (on_key_down) on_key_down(key_code, shift);
    return key_code;
}

int Control::user_key_press(int key_ascii) {
    if (on_key_press) on_key_press(key_ascii);
    return key_ascii;
}

int Control::user_key_up(int key_code, int shift) {
    if (on_key_up) on_key_up(key_code, shift);
    return key_code;
}

void Control::user_mouse_move(double x, double y, int button, int shift) {
    // With this control at left 1000 and the captured one at left 400, an x of 50 reaches the
    // captured control's handler as 650.
    Control* target = app().capture() ? app().capture() : this;
    if (target != this) {
        // Re-express the position relative to the captured control when
        // both share a container (the toolbar's buttons do).
        x += left_ - target->left();
        y += top_ - target->top();
    }
    if (target->on_mouse_move) target->on_mouse_move(button, shift, x, y);
}

}  // namespace tessaly::forms
