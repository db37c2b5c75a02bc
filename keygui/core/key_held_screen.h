#pragma once
// A screen of Ostrina that the program builds at its first opening and keeps
// until it is destroyed: the holder both programs carry (common/held_screen.h)
// over Ostrina's flags, and the module that joins it to the program (its
// window, its opening and its place in the close-all).
#include <string>

#include "common/held_screen.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"

namespace tessaly::key {

struct KeyWindowFlagsOf {
    static bool& open(KeyWindow w) { return part_open[w]; }
    static bool& changed(KeyWindow w) { return part_changed[w]; }
};

// T as for common::HeldScreenOf.
template <class T, KeyWindow Id>
struct KeyHeldScreen : common::HeldScreenOf<T, KeyWindow, Id, KeyWindowFlagsOf> {
    using Holder = common::HeldScreenOf<T, KeyWindow, Id, KeyWindowFlagsOf>;
    static KeyScreenModule module() {
        KeyScreenModule m;
        m.window = Id;
        m.open = Holder::open;
        m.closer = ScreenCloser{{}, [] {
                                    return Holder::held() ? close_key_form(Holder::held()->form())
                                                          : CloseResult::Closed;
                                }};
        return m;
    }
};

}  // namespace tessaly::key
