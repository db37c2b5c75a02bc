/*
 * Builds the menu tree and plays the user's part in it. A bar owns its top-level items and an item
 * owns its children, so lookups and clicks walk down, while effective visibility and enabling are
 * worked out by walking up the parents. Changes to an item are passed to the bar, which refreshes
 * its peer when one is set. Captions keep their ampersands in storage and are decoded on request.
 */
#include "platform/forms/menu.h"

#include <stdexcept>

#include "platform/forms/control.h"

namespace tessaly::forms {

// A pair yields one ampersand and is stepped over whole; a lone or trailing one is dropped. "Save
// && E&xit" gives "Save & Exit".
std::string strip_access_keys(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

MenuItem::MenuItem(MenuBar& bar, MenuItem* parent, std::string name, std::string caption)
    : bar_(bar), parent_(parent), name_(std::move(name)), caption_(std::move(caption)) {}

void MenuItem::changed() { bar_.changed(); }

void MenuItem::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}

std::string MenuItem::display_caption() const { return strip_access_keys(caption_); }

// Stopping one short of the end keeps caption[i + 1] in range, so a trailing ampersand gives 0.
// Pairs are skipped whole: "A&&B&c" gives 'c', not 'B'.
char access_key_of(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return 0;
}

char MenuItem::access_key() const { return access_key_of(caption_); }

void MenuItem::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed();
}
void MenuItem::set_enabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    changed();
}
void MenuItem::set_checked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    changed();
}

bool MenuItem::really_visible() const {
    for (const MenuItem* m = this; m; m = m->parent_)
        if (!m->visible_) return false;
    return true;
}

bool MenuItem::really_enabled() const {
    for (const MenuItem* m = this; m; m = m->parent_)
        if (!m->enabled_) return false;
    return true;
}

MenuItem& MenuItem::add(std::string name, std::string caption) {
    // Items are held by pointer, so references returned earlier stay valid when the vector grows.
    items_.push_back(std::make_unique<MenuItem>(bar_, this, std::move(name), std::move(caption)));
    changed();
    return *items_.back();
}

MenuItem& MenuItem::add_separator() { return add({}, "-"); }

MenuItem* MenuItem::find(const std::string& name) {
    for (auto& i : items_) {
        // Separators are added with an empty name, so an empty search must not match them.
        if (!name.empty() && i->name_ == name) return i.get();
        if (MenuItem* m = i->find(name)) return m;
    }
    return nullptr;
}

bool MenuItem::user_click() {
    if (is_separator() || !really_visible() || !really_enabled()) return false;
    // An item without a handler still counts as clicked, which lets user_choose pass through menus
    // that have none.
    if (on_click) on_click();
    return true;
}

MenuItem& MenuBar::add(std::string name, std::string caption) {
    menus_.push_back(std::make_unique<MenuItem>(*this, nullptr, std::move(name), std::move(caption)));
    changed();
    return *menus_.back();
}

MenuItem* MenuBar::find(const std::string& name) {
    if (name.empty()) return nullptr;
    for (auto& m : menus_) {
        if (m->name() == name) return m.get();
        if (MenuItem* i = m->find(name)) return i;
    }
    return nullptr;
}

MenuItem& MenuBar::item(const std::string& name) {
    MenuItem* m = find(name);
    if (!m) throw std::out_of_range("no menu item " + name);
    return *m;
}

bool MenuBar::user_choose(const std::vector<std::string>& path) {
    const std::vector<std::unique_ptr<MenuItem>>* level = &menus_;
    for (size_t step = 0; step < path.size(); ++step) {
        MenuItem* hit = nullptr;
        for (auto& m : *level)
            if (!m->is_separator() && m->visible() && m->display_caption() == path[step]) {
                hit = m.get();
                break;
            }
        if (!hit || !hit->user_click()) return false;
        // Children are checked after the click, since the handler may have filled the menu just
        // then.
        if (step + 1 < path.size() && !hit->has_items()) return false;
        level = &hit->items();
    }
    return !path.empty();
}

void MenuBar::changed() {
    if (peer_) peer_->refresh();
}

}  // namespace tessaly::forms
