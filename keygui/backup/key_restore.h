#pragma once
// The restores of the key-data folder: a backup of this version copied back
// (Re_store_key), and a backup of an older version copied in and converted
// into the layouts the key-data upgrade starts from (Re_store_key_v6x, which
// only a hidden menu item shows). Each puts what it writes in place as one
// unit, or nothing, and then brings the key data up to the current version.
#include <string>
#include <vector>

#include "keygui/backup/key_backup.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

inline constexpr const char* no_key_backup_message = "No back up exists for Key Ratios.";
inline constexpr const char* not_a_key_backup_message =
    "The data in this directory is not a valid backup or \nis from an old version.";
inline constexpr const char* close_input_screens_message =
    "Close the key-ratio input screens and date dialogs before restoring.\n"
    "A screen left open would write its old data over the restored files.";

// True while an input screen or a date dialog is open: its later Save would
// write its old data over a restore.
bool key_input_screen_open();

// "&Restore" of Re_store_key.
void restore_key(FolderPicker& screen);
KeyScreenModule restore_key_module();

// ---- The older version's backup -------------------------------------------------
// The twelve files the older-version restore copies, in their order.
const std::vector<std::string>& v6x_copied_files();
// The lines of the older peer file and of the peer file the upgrade takes.
inline constexpr int v6x_peer_lines = 53;
inline constexpr int v6x_upgraded_peer_lines = 57;

// The older peer file (53 lines) rewritten as the 57-line peer layout; reads
// the whole source before it writes a line. Closes neither file.
void Restore_Peer_Data(rt::TextReader& in, rt::TextWriter& out);
// The six lines of zeros that stand for the Part 5 and the Part 3 data.
void Zero_HISTALM_Data(rt::TextWriter& out);
void Zero_LOANSAL_Data(rt::TextWriter& out);

// "&Restore" of Re_store_key_v6x.
void restore_key_v6x(FolderPicker& screen);
KeyScreenModule restore_key_v6x_module();

}  // namespace tessaly::key
