#include "keygui/screens/screen_list.h"

#include "keygui/output/key_backup.h"
#include "keygui/output/key_restore.h"

namespace tessaly::key {

// One row per window that is built, in the order of the window table. A
// window without a row says "This screen is not available yet." when its
// menu item is chosen.
const std::vector<KeyScreenModule>& key_screen_modules() {
    static const std::vector<KeyScreenModule> modules{
        backup_key_module(),
        restore_key_module(),
        restore_key_v6x_module(),
        key_backup_graphs_module(),
        key_restore_graphs_module(),
    };
    return modules;
}

void install_key_screens() { install_key_screen_modules(key_screen_modules()); }

}  // namespace tessaly::key
