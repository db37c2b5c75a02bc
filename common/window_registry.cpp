/*
 * Ties each window name to a callable in one process-wide map; registering fills it, and
 * show_window looks the name up and runs the callable, or reports a miss in a message box.
 */
#include "common/window_registry.h"

#include <map>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/form.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::common {

namespace {
std::map<std::string, WindowOpener>& openers() {
    // Built on the first call, so another file's static initializer can register a window before
    // this file's own statics are set up.
    static std::map<std::string, WindowOpener> map;
    return map;
}

const bool window_registry_reset_registered =
    rt::register_state_reset("window registry", [] { openers().clear(); });
}  // namespace

void register_window(const std::string& name, WindowOpener open) {
    if (!open) {
        openers().erase(name);
        return;
    }
    openers()[name] = std::move(open);
}

void register_form_window(const std::string& name, forms::Form& form) {
    // Only the address is captured, so the form must outlive its entry or be unregistered before
    // it is destroyed.
    forms::Form* f = &form;
    register_window(name, [f] { f->show(); });
}

void unregister_window(const std::string& name) { openers().erase(name); }
bool is_window_registered(const std::string& name) { return openers().count(name) != 0; }
void clear_window_registry() { openers().clear(); }

bool show_window(const std::string& name, const std::string& title) {
    auto it = openers().find(name);
    if (it == openers().end()) {
        dialogs::msgbox(screen_not_available_message, dialogs::Buttons::OK, dialogs::Icon::Information, title);
        return false;
    }
    // Copy: an opener may register further windows while it runs.
    WindowOpener open = it->second;
    open();
    return true;
}

}  // namespace tessaly::common
