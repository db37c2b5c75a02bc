/*
 * Keeps at most one plugged-in check per CheckId in a function-local map, built on first use.
 */
#include "almgui/core/cross_check_registry.h"

#include <map>

namespace tessaly::alm {

namespace {
std::map<CheckId, CrossCheck>& plugged() {
    static std::map<CheckId, CrossCheck> checks;
    return checks;
}
}  // namespace

void register_cross_check(CheckId id, CrossCheck check) {
    if (!check) {
        plugged().erase(id);
        return;
    }
    plugged()[id] = std::move(check);
}

CrossCheck plugged_cross_check(CheckId id) {
    auto it = plugged().find(id);
    // A copy, so a check that unplugs itself while running stays valid.
    return it == plugged().end() ? CrossCheck{} : it->second;
}

void clear_cross_checks() { plugged().clear(); }

}  // namespace tessaly::alm
