#pragma once
// Menus as a named tree. Captions are stored as the program gives them: "&"
// marks the access key, "&&" shows one ampersand, "-" is a separator line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::forms {

class MenuBar;
class Peer;

class MenuItem {
public:
    MenuItem(MenuBar& bar, MenuItem* parent, std::string name, std::string caption);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& name() const { return name_; }
    MenuItem* parent() const { return parent_; }
    MenuBar& bar() const { return bar_; }

    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    bool is_separator() const { return caption_ == "-"; }
    // The caption as shown: "&&" -> "&", a single "&" removed.
    std::string display_caption() const;
    // The access key character (as written), 0 when none.
    char access_key() const;

    bool visible() const { return visible_; }
    void set_visible(bool v);
    bool enabled() const { return enabled_; }
    void set_enabled(bool v);
    bool checked() const { return checked_; }
    void set_checked(bool v);
    // Visible, and every parent visible.
    bool really_visible() const;
    // Enabled, and every parent enabled.
    bool really_enabled() const;

    // Adds a child item (making this item a menu); returns it.
    MenuItem& add(std::string name, std::string caption);
    MenuItem& add_separator();
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    bool has_items() const { return !items_.empty(); }
    // Depth-first search below this item.
    MenuItem* find(const std::string& name);

    // The Click handler. For an item with children it runs when the menu is
    // opened, before it drops down.
    std::function<void()> on_click;

    // The user chooses the item (a leaf) or opens the menu (an item with
    // children). Nothing happens when the item or a parent is hidden or
    // disabled, or for a separator; true when the handler ran.
    bool user_click();
    bool user_open() { return user_click(); }

private:
    void changed();

    MenuBar& bar_;
    MenuItem* parent_;
    std::string name_;
    std::string caption_;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

class MenuBar {
public:
    MenuBar() = default;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // A top-level menu.
    MenuItem& add(std::string name, std::string caption);
    const std::vector<std::unique_ptr<MenuItem>>& menus() const { return menus_; }
    bool empty() const { return menus_.empty(); }
    MenuItem* find(const std::string& name);
    // Like find, but throws std::out_of_range naming the item when missing.
    MenuItem& item(const std::string& name);

    // Chooses a menu item by the path of display captions the user follows
    // ("File", "Exit"): opens each menu on the way (firing their Clicks), then
    // clicks the last. False when any step is missing, hidden or disabled.
    bool user_choose(const std::vector<std::string>& display_path);

    Peer* peer() const { return peer_; }
    void set_peer(Peer* p) { peer_ = p; }
    // Called on any change of the tree or an item.
    void changed();

private:
    std::vector<std::unique_ptr<MenuItem>> menus_;
    Peer* peer_ = nullptr;
};

// "&&" -> "&", a single "&" dropped (what a label with mnemonics shows).
std::string strip_access_keys(const std::string& caption);
// The character after the first single "&" (0 when there is none).
char access_key_of(const std::string& caption);

}  // namespace tessaly::forms
