#pragma once
// A small screen of one form - a few fields, Save and Close - that the
// program builds at its first opening and keeps until it is destroyed. What
// such screens share: the holder, the module that joins them to the program
// (the window, the close-all's closer, the writer of the save-all and the
// run) and the Save button's click.
#include <functional>
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/core/screen_registry.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

// The Save button: writes only with changes, and clears the changed flag and
// greys the button only once `write` has written.
void save_changed_screen(Screen screen, forms::CommandButton& save_button, const std::function<bool()>& write);

// T: default-constructible, with `forms::Form& form()` and
// `void save_to(const std::string& file_name)`.
template <class T, Screen Id>
struct HeldScreen {
    static std::unique_ptr<T>& held() {
        static std::unique_ptr<T> screen;
        return screen;
    }
    static forms::Form& form() {
        if (!held()) held() = std::make_unique<T>();
        return held()->form();
    }
    static void open() { form().show(); }
    // Drops the screen without its closing prompt (tests, program end).
    static void destroy() {
        if (held()) held()->form().on_unload = nullptr;
        held().reset();
        part_open[Id] = false;
        part_changed[Id] = false;
    }
    // The writer of the save-all, the run and the print copies: only an open
    // screen has anything to write.
    static void save_to(const std::string& file_name) {
        if (!held() || !part_open[Id]) return;
        held()->save_to(file_name);
    }
    static ScreenModule module(const std::string& window) {
        ScreenModule m;
        m.window = window;
        m.open = open;
        m.closers = {{CloseSlot::of(Id),
                      ScreenCloser{{}, [] { return held() ? close_form(held()->form()) : CloseResult::Closed; }}}};
        m.writer = [](const std::string& file_name, Integer&) { save_to(file_name); };
        return m;
    }
};

}  // namespace tessaly::alm
