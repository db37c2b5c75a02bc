#pragma once
// Base of every control: name (and index within a control array), the form
// it sits on and the container inside that form, geometry in twips,
// visibility, enabled state, tab order and focus.
//
// Events are std::function members that the screen code assigns. Property
// setters fire events the way the old runtime did (see each control); the
// user_* methods are what a user does (the Qt layer and tests call them).
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/application.h"

namespace tessaly::forms {

class Form;

// The renderer of a form, control or menu bar keeps itself in step through
// this: the model calls refresh() after any property change.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void refresh() = 0;
    // The model gives the focus to its control.
    virtual void focus() {}
};

// Colours are the runtime's BGR integers: red 255 = 0x0000FF.
constexpr int rgb(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
constexpr int kButtonFace = 0xC0C0C0;

// Key codes the screens look at (the runtime's vbKey values).
namespace keys {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int LineFeed = 10;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
}  // namespace keys

// Shift state bits of key and mouse events.
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;
// Mouse button bits.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

class Control {
public:
    // Controls are created through Form::add<T>(name[, index]).
    Control(Form& form, std::string name, int index);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // "Label", "CommandButton", "TextBox", "Sheet", ...: the Qt layer picks
    // the widget factory by this.
    virtual std::string_view kind() const = 0;

    const std::string& name() const { return name_; }
    int index() const { return index_; }  // -1 outside a control array
    Form& form() const { return form_; }

    // A frame or picture box holding this control; nullptr = the form.
    Control* container() const { return container_; }
    void set_container(Control* c);
    virtual bool is_container() const { return false; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void set_left(int v);
    void set_top(int v);
    virtual void set_width(int v);
    virtual void set_height(int v);
    void move(int left, int top);
    void move(int left, int top, int width, int height);

    bool visible() const { return visible_; }
    void set_visible(bool v);
    // Visible here and in every container up to the form.
    bool really_visible() const;
    bool enabled() const { return enabled_; }
    virtual void set_enabled(bool v);

    int tab_index() const { return tab_index_; }
    void set_tab_index(int v);
    bool tab_stop() const { return tab_stop_; }
    void set_tab_stop(bool v) { tab_stop_ = v; }

    int back_color() const { return back_color_; }
    void set_back_color(int bgr);
    int fore_color() const { return fore_color_; }
    void set_fore_color(int bgr);
    const Font& font() const { return font_; }
    void set_font(const Font& f);

    std::string tag;            // free for the program, as the old Tag
    std::string tool_tip_text;

    // Whether this kind of control can take the focus at all.
    virtual bool can_focus() const { return true; }
    // SetFocus: true when the focus moved here (visible, enabled, form shown).
    bool set_focus();
    bool has_focus() const;

    // Events shared by most controls. Key handlers may set the key to 0 to
    // swallow it, or change it (KeyPress).
    std::function<void()> on_got_focus;
    std::function<void()> on_lost_focus;
    std::function<void(int& key_code, int shift)> on_key_down;
    std::function<void(int& key_ascii)> on_key_press;
    std::function<void(int& key_code, int shift)> on_key_up;
    std::function<void(int button, int shift, double x, double y)> on_mouse_move;
    std::function<void(int button, int shift, double x, double y)> on_mouse_down;
    std::function<void(int button, int shift, double x, double y)> on_mouse_up;

    // User actions common to all controls. The key ones return the key after
    // the handlers (0 = swallowed).
    int user_key_down(int key_code, int shift = 0);
    int user_key_press(int key_ascii);
    int user_key_up(int key_code, int shift = 0);
    // Position relative to the control, twips. A captured control receives
    // moves from anywhere.
    void user_mouse_move(double x, double y, int button = 0, int shift = 0);

    Peer* peer() const { return peer_; }
    void set_peer(Peer* p) { peer_ = p; }

protected:
    // Tells the renderer to redraw from the model.
    void changed();

private:
    Form& form_;
    std::string name_;
    int index_;
    Control* container_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 1215, height_ = 495;
    bool visible_ = true;
    bool enabled_ = true;
    int tab_index_ = 0;
    bool tab_stop_ = true;
    int back_color_ = kButtonFace;
    int fore_color_ = kBlack;
    Font font_;
    Peer* peer_ = nullptr;
};

}  // namespace tessaly::forms
