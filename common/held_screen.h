#pragma once
// A screen that a program builds at its first opening and keeps until it is
// destroyed: the holder, the opening, the destroy of the tests and the
// program end, and the Save button's click. Each program gives the holder
// its own screen enum and the accessor of that screen's open and changed
// flags; the module that joins such a screen to its program is the
// program's own (almgui/core/held_screen.h, keygui/core/key_held_screen.h).
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/forms/forms.h"

namespace tessaly::common {

// The Save button: writes only with changes, and clears the changed flag and
// greys the button only once `write` has written.
inline void save_changed_screen(bool& changed, forms::CommandButton& save_button, const std::function<bool()>& write) {
    if (!changed || !write()) return;
    save_button.set_enabled(false);
    changed = false;
}

// The opening of a screen whose load gives up when its files cannot be read
// (it says why and sets `load_failed`): the form unloads again at once, so
// the screen never stands open on data it did not read. A form that is
// loaded already only comes to the front. `load_failed` is read after the
// load has run.
inline void show_unless_load_failed(forms::Form& form, const bool& load_failed) {
    const bool loaded_before = form.loaded();
    form.show();
    if (!loaded_before && load_failed) form.unload();
}

// The program end (or a test) drops a screen whose form is still loaded:
// the form unloads without its closing prompt, and no focus event of the
// unload reaches the screen's parts, which are going.
inline void unload_without_prompt(forms::Form& form) {
    if (!form.loaded()) return;
    form.on_unload = nullptr;
    for (const auto& c : form.controls()) {
        c->on_got_focus = nullptr;
        c->on_lost_focus = nullptr;
    }
    form.unload();
}

// T: default-constructible, with `forms::Form& form()`. Optional:
// - `void open()`: a screen whose opening does more than show its form (one
//   that unloads again when its files could not be read) opens through it;
// - `void save_to(const std::string& file_name, ...)`: the writer of save_to;
// - `bool is_open() const`: for open_screen().
// Flags: `static bool& open(Key)` and `static bool& changed(Key)`, the
// program's flags of the screen.
template <class T, class Key, Key Id, class Flags>
struct HeldScreenOf {
    static std::unique_ptr<T>& held() {
        static std::unique_ptr<T> holder;
        return holder;
    }
    // The screen, built at the first call.
    static T& screen() {
        if (!held()) held() = std::make_unique<T>();
        return *held();
    }
    // The screen if it was built; nullptr otherwise. Asking never builds it.
    static T* built() { return held().get(); }
    // The screen while its own `bool is_open() const` says it is open (a
    // screen that counts as open only while its form is loaded, too);
    // nullptr otherwise. Asking never builds it.
    static T* open_screen() { return held() && held()->is_open() ? held().get() : nullptr; }
    static forms::Form& form() { return screen().form(); }
    static void open() {
        if constexpr (requires(T& t) { t.open(); })
            screen().open();
        else
            form().show();
    }
    // Drops the screen without its closing prompt (tests, program end).
    static void destroy() {
        if (held()) held()->form().on_unload = nullptr;
        held().reset();
        Flags::open(Id) = false;
        Flags::changed(Id) = false;
    }
    // The writer of the save-all, the run and the print copies: only an open
    // screen has anything to write. Further arguments (a status to report a
    // refused write in) go to the screen's save_to.
    template <class... Rest>
    static void save_to(const std::string& file_name, Rest&&... rest) {
        if (!held() || !Flags::open(Id)) return;
        held()->save_to(file_name, std::forward<Rest>(rest)...);
    }
};

}  // namespace tessaly::common
