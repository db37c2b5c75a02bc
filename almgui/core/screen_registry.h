#pragma once
// The close-all of Exit, New, Open and Delete Scenario, over a registry of the
// windows that can hold unsaved scenario data. Each screen's module registers
// its places (an open test and a close that runs its own save prompt);
// unload_input_forms then closes the open ones in a fixed order and stops at
// the first that stays open, so no command ever ends the program or switches
// the scenario while a screen keeps edits it has not saved.
#include <functional>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "common/close_loop.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

// What closing a screen came to, and how a screen is closed (common/close_loop.h);
// a closer without is_open goes by the screen's part_open flag.
using common::CloseResult;
using common::ScreenCloser;

// One place in the close order. The step-up table of a Part 1A row and the
// lifetime-cap table of a Part 1C row have open flags of their own outside the
// screen list; every other place is a screen of the list.
struct CloseSlot {
    enum class Kind { Screen, Stepup, LifeCap } kind = Kind::Screen;
    Screen screen = Screen::ALM_dates;

    static CloseSlot of(Screen s) { return CloseSlot{Kind::Screen, s}; }
    static CloseSlot stepup() { return CloseSlot{Kind::Stepup, Screen::ALM_dates}; }
    static CloseSlot life_cap() { return CloseSlot{Kind::LifeCap, Screen::ALM_dates}; }
    bool operator==(const CloseSlot& o) const {
        return kind == o.kind && (kind != Kind::Screen || screen == o.screen);
    }
};
// "Stepup", "VRLifeCap" or the screen's window name.
std::string slot_name(const CloseSlot& slot);

// Registers (or replaces) the closer of a place; a closer without a close
// function removes it.
void register_screen(Screen id, ScreenCloser closer);
void register_screen(CloseSlot slot, ScreenCloser closer);
// A screen built on the forms layer: open while the form is loaded, closed by
// unloading it (its QueryUnload/Unload handlers ask and may cancel).
void register_form_screen(Screen id, forms::Form& form);
void register_form_screen(CloseSlot slot, forms::Form& form);
void unregister_screen(CloseSlot slot);
// Unloads a form through its QueryUnload/Unload handlers: Closed once it is
// gone (or was never loaded), Cancelled after a Cancel at its prompt,
// SaveFailed when it stayed open for any other reason.
CloseResult close_form(forms::Form& form);
void clear_screen_registry();  // tests
bool is_registered(CloseSlot slot);

// The order in which the close-all takes the windows: the step-up and
// lifetime-cap tables first (they hand their edits to their bond screens),
// then rows 2-52 of the shutdown table, the edition rows (Part 13 and Parts
// 14A-14C) in both editions, then every other screen that keeps a changed flag.
const std::vector<CloseSlot>& close_all_slots();

// Closes every open registered window in close_all_slots() order. Clears
// close_cancelled first; sets it and stops when a window stays open (cancelled,
// refused save, or a close that did not unload).
void unload_input_forms();

}  // namespace tessaly::alm
