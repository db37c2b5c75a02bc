#pragma once
// A program's menu bar built from its table of rows in menu order
// (depth-first): each row names its depth (0 = a menu of the bar), its name
// and its caption. `each` is given every row with the item made for it.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/menu.h"

namespace tessaly::common {

template <class Entry, class Each>
void build_menu_tree(forms::MenuBar& bar, const std::vector<Entry>& table, Each each) {
    if (!bar.empty()) throw std::logic_error("the main menu bar is built once");
    std::vector<forms::MenuItem*> path;  // the open parent at each depth
    for (const auto& e : table) {
        auto depth = static_cast<size_t>(e.depth);
        if (depth > path.size()) throw std::logic_error("menu table skips a level at " + std::string(e.name));
        path.resize(depth);
        forms::MenuItem& item = depth == 0 ? bar.add(std::string(e.name), std::string(e.caption))
                                           : path.back()->add(std::string(e.name), std::string(e.caption));
        path.push_back(&item);
        each(e, item);
    }
}

}  // namespace tessaly::common
