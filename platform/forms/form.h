#pragma once
// A window: the multiple-document main window, a child window inside it, or
// a dialog (modeless or modal). Owns its controls and its own menu bar.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/menu.h"

namespace tessaly::forms {

enum class FormKind { MdiMain, MdiChild, Dialog };

// Why a form is being unloaded (the runtime's QueryUnload modes).
enum class UnloadMode { ControlMenu = 0, Code = 1, AppWindows = 2, TaskManager = 3, MdiForm = 4 };

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class Form {
public:
    Form(std::string name, FormKind kind);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    FormKind kind() const { return kind_; }
    bool is_mdi_child() const { return kind_ == FormKind::MdiChild; }
    bool is_mdi_main() const { return kind_ == FormKind::MdiMain; }

    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    int back_color() const { return back_color_; }
    void set_back_color(int bgr);
    // The help key of the window (the runtime's LinkTopic).
    const std::string& link_topic() const { return link_topic_; }
    void set_link_topic(std::string t) { link_topic_ = std::move(t); }
    // The window's icon (the runtime's Icon): a picture file the drawing
    // layer reads. Child windows and dialogs without one show their main
    // window's.
    const std::string& icon() const { return icon_; }
    void set_icon(std::string path);

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void set_left(int v);
    void set_top(int v);
    void set_width(int v);
    void set_height(int v);
    void move(int left, int top, int width, int height);
    // The user dragged the window's edge to this size (twips): Resize runs, as
    // for a size set by code, so the window lays itself out again.
    void user_resize(int width, int height);
    // The inside area below caption and menu, twips.
    int scale_width() const;
    int scale_height() const;

    bool max_button() const { return max_button_; }
    void set_max_button(bool v);
    bool min_button() const { return min_button_; }
    void set_min_button(bool v);
    WindowState window_state() const { return window_state_; }
    void set_window_state(WindowState s);

    // Load: runs on_load once until the next unload. show() and show_modal()
    // load first.
    void load();
    bool loaded() const { return loaded_; }
    // Show modelessly; a second show brings the window to the front and
    // makes it the active child.
    void show();
    // Show modally: returns when the form is hidden or unloaded.
    void show_modal();
    bool is_modal() const { return modal_; }
    void hide();
    bool visible() const { return visible_; }
    // The window that opened this one: the one in front when it was shown
    // (the newest dialog, else the main window's child in front, else the
    // main window). When this window hides while in front, its owner comes
    // back to the front rather than whichever window was opened first.
    Form* owner() const { return owner_; }

    // Unload: QueryUnload, then Unload; either may cancel. True when the form
    // is unloaded afterwards (also when it was not loaded).
    bool unload(UnloadMode mode = UnloadMode::Code);
    // The user closes the window with its close box.
    bool user_close() { return unload(UnloadMode::ControlMenu); }

    // Events.
    std::function<void()> on_load;
    std::function<void()> on_activate;
    std::function<void()> on_deactivate;
    std::function<void()> on_resize;
    std::function<void(bool& cancel, UnloadMode mode)> on_query_unload;
    std::function<void(bool& cancel)> on_unload;
    std::function<void(int button, int shift, double x, double y)> on_mouse_move;

    // The form's own menu bar; when it has menus and the form is the active
    // child, it replaces the main window's.
    MenuBar& menu() { return menu_; }
    const MenuBar& menu() const { return menu_; }

    // Controls. Names are unique per index; an index >= 0 makes an array.
    template <class T, class... Args>
    T& add(std::string name, Args&&... args) {
        static_assert(std::is_base_of_v<Control, T>);
        auto c = std::make_unique<T>(*this, std::move(name), -1, std::forward<Args>(args)...);
        return static_cast<T&>(adopt(std::move(c)));
    }
    template <class T, class... Args>
    T& add_indexed(std::string name, int index, Args&&... args) {
        static_assert(std::is_base_of_v<Control, T>);
        auto c = std::make_unique<T>(*this, std::move(name), index, std::forward<Args>(args)...);
        return static_cast<T&>(adopt(std::move(c)));
    }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control* find(const std::string& name, int index = -1) const;
    // Typed lookup that throws std::out_of_range when missing or of another kind.
    template <class T>
    T& get(const std::string& name, int index = -1) const {
        T* c = dynamic_cast<T*>(find(name, index));
        if (!c) throw std::out_of_range("no control " + name + " on " + name_);
        return *c;
    }
    // Every element of a control array, by rising index.
    template <class T>
    std::vector<T*> array(const std::string& name) const {
        std::vector<T*> out;
        for (Control* c : array_elements(name))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // The control with the focus on this form (ActiveControl).
    Control* active_control() const { return active_control_; }
    // Tab order: the next (or previous) control that can take the focus.
    Control* next_in_tab_order(Control* from, bool backwards = false) const;
    // The user presses Tab.
    void user_tab(bool backwards = false);
    // The user presses Alt and a key. When one visible, enabled control's
    // caption marks that key ("&Open"), it acts: a button is pressed, a check
    // box or option button clicked, a label or frame passes the focus to the
    // next control in tab order after it. When several controls mark it, the
    // key is ambiguous, as the desktop treats it: the focus moves on to the
    // next of them in tab order (from the one that has it) and nothing is
    // pressed, so that "&Clear All Rows" never answers for "&Close". False
    // when no control of this window has the key, so that the main window's
    // menu may take it.
    bool user_access_key(char key);
    bool has_access_key(char key) const { return !access_key_controls(key).empty(); }

    // The main window's active child (MDI main only).
    Form* active_child() const;
    // Children of the MDI main that are shown, front first.
    std::vector<Form*> shown_children() const;
    // The menu bar on show: the active child's own when it has one.
    MenuBar& effective_menu();

    Peer* peer() const { return peer_; }
    void set_peer(Peer* p) { peer_ = p; }

    // Internal: focus bookkeeping from Control::set_focus.
    bool move_focus(Control* to);
    void control_removed(Control* c);
    void changed();

private:
    // The controls that mark the key, in tab order.
    std::vector<Control*> access_key_controls(char key) const;
    Control& adopt(std::unique_ptr<Control> c);
    std::vector<Control*> array_elements(const std::string& name) const;
    void activate();
    void deactivate_others();
    void take_owner();
    // Brings the owner forward once this window, in front, has gone.
    void owner_to_front(bool was_front);

    std::string name_;
    FormKind kind_;
    std::string caption_;
    int back_color_ = kButtonFace;
    std::string link_topic_;
    std::string icon_;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    bool max_button_ = true;
    bool min_button_ = true;
    WindowState window_state_ = WindowState::Normal;
    bool loaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool unloading_ = false;
    Form* owner_ = nullptr;
    // When the form last came to the front: the newest dialog is the front one.
    unsigned long front_since_ = 0;
    MenuBar menu_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* active_control_ = nullptr;
    Peer* peer_ = nullptr;
    // MDI main: shown children, most recently activated first.
    std::vector<Form*> z_order_;
    friend class Application;
};

}  // namespace tessaly::forms
