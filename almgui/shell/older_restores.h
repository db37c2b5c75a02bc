#pragma once
// The restores of backups that older versions of the program wrote, each
// converting the files whose layout or standard contents changed since. No
// visible menu item reaches them; each is shown by its hidden File item.
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

class FolderPicker;

// "&Restore" of Restore VER9.1T20 Scenario: a backup of data version 910
// whose frmbs.dat still holds version 8 records.
void restore_ver_91t20(FolderPicker& screen);
ScreenModule restore_ver_91t20_module();

// "&Restore" of Restore Ver 8: a backup of version 8 (data version 801 to
// 899) with its files converted to the layouts of data version 910.
void restore_ver_8(FolderPicker& screen);
ScreenModule restore_ver_8_module();

inline constexpr const char* version_8_message = "The data in the source directory is not from Version 8 ";

}  // namespace tessaly::alm
