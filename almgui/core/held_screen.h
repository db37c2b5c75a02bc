#pragma once
// A screen that the program builds at its first opening and keeps until it is
// destroyed. The holder, the opening, the destroy of the tests and the
// program end and the Save button's click are the ones both programs carry
// (common/held_screen.h) over Palvera's flags; the module that joins such a
// screen to the program (the window, the close-all's closer and, for a
// screen that writes as the small one-form screens do, the writer of the
// save-all and the run) is Palvera's own.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/core/screen_registry.h"
#include "common/held_screen.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

// The Save button: writes only with changes, and clears the changed flag and
// greys the button only once `write` has written.
void save_changed_screen(Screen screen, forms::CommandButton& save_button, const std::function<bool()>& write);

using common::show_unless_load_failed;
using common::unload_without_prompt;

// Palvera's open and changed flags, for the holder.
struct ScreenFlagsOf {
    static bool& open(Screen s) { return part_open[s]; }
    static bool& changed(Screen s) { return part_changed[s]; }
};

// T as for common::HeldScreenOf.
template <class T, Screen Id>
struct HeldScreen : common::HeldScreenOf<T, Screen, Id, ScreenFlagsOf> {
    using Holder = common::HeldScreenOf<T, Screen, Id, ScreenFlagsOf>;
    // The window, its opening and its place in the close-all; a screen whose
    // writing differs from save_to adds its own writers to this.
    static ScreenModule module_without_writer(const std::string& window) {
        ScreenModule m;
        m.window = window;
        m.open = Holder::open;
        m.closers = {{CloseSlot::of(Id), ScreenCloser{{}, [] {
                                                          return Holder::held() ? close_form(Holder::held()->form())
                                                                                : CloseResult::Closed;
                                                      }}}};
        return m;
    }
    static ScreenModule module(const std::string& window) {
        ScreenModule m = module_without_writer(window);
        m.writer = [](const std::string& file_name, Integer&) { Holder::save_to(file_name); };
        return m;
    }
};

}  // namespace tessaly::alm
