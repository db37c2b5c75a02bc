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

// "&Restore" of Restore Ver 7x Scenario: a backup of version 7 (its
// finance.dat of more than 118 lines) converted to the layouts of version 8
// and then, as a version 8 backup is, to those of data version 910.
void restore_ver_7x(FolderPicker& screen);
ScreenModule restore_ver_7x_module();

// "&Restore" of Restore Scenario from Ver 6.x: a backup of version 6 whose
// holdings hold no red cells, converted to the layouts of version 7 and then,
// as a version 7 backup is, on to those of data version 910.
void restore_ver_62(FolderPicker& screen);
ScreenModule restore_ver_62_module();

inline constexpr const char* version_7_message =
    "The data in this directory is not a valid backup or \nis from an old version.";
inline constexpr const char* version_8_message = "The data in the source directory is not from Version 8 ";

}  // namespace tessaly::alm
