#include "keygui/screens/screen_list.h"

#include "keygui/shell/transfer_to_key.h"

namespace tessaly::key {

// One row per window that is built, in the order of the window table. A
// window without a row says "This screen is not available yet." when its
// menu item is chosen.
const std::vector<KeyScreenModule>& key_screen_modules() {
    static const std::vector<KeyScreenModule> modules{
        transfer_to_key_module(),
    };
    return modules;
}

void install_key_screens() { install_key_screen_modules(key_screen_modules()); }

}  // namespace tessaly::key
