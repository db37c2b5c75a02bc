#pragma once
// The key data of earlier program versions brought to the current layout,
// at every start-up and after every restore of the key data: keypeer.dat and
// keyratio.ttl of 57 or 58 lines get their missing lines, a histalm.dat of 6
// lines its zero line, and version.dat says 1027.
//
// The rewrites and version.dat are one upgrade step (common/upgrade_step.h):
// every file is read and rebuilt in memory first, then all are replaced
// together with version.dat last, so a failed write leaves the folder as it
// was and a killed start is put back at the next one. Data newer than 1027
// are refused and left alone.
#include <string>

#include "common/upgrade_step.h"
#include "keygui/core/program_state.h"

namespace tessaly::key {

// The version the key data are at after an upgrade.
inline constexpr Integer key_data_version = 1027;
// The layout the line-count rewrites produce; 910 to 1026 need no rewrite.
inline constexpr Integer key_data_layout_version = 910;
inline constexpr const char* incompatible_key_data_message = "The Key Ratios is not from a compatible version.";

enum class KeyDataUpgrade {
    Current,   // nothing was written: the files and version.dat were current
    Upgraded,  // the step was committed
    Newer,     // version.dat is above 1027: nothing was touched
};

// Start-up and the restores: upgrades keydata and tells the user when it is
// not at 1027 afterwards, or when the upgrade could not be written (naming
// the file); the caller goes on either way.
void check_key_data_version();

// The upgrade itself on keydata. Throws common::UpgradeError naming the file
// that could not be read or written; the folder is then as it was.
KeyDataUpgrade upgrade_key_data();

// The line-count rewrites, built in `files`; how many files they rewrite. A
// file that is missing or has another line count is left alone.
int upgrade_key_data_910(common::StepFiles& files);

// The content of the keydata file `name` as the line-count rewrites would
// make it (a 57-line keypeer.dat with its two "N/A" lines, ...); the bytes
// as they are when no rewrite takes the file. The restores check what the
// upgrade will leave, with the file's own reader.
std::string key_data_as_upgraded(const std::string& name, const std::string& bytes);

// Commits the step with "1027" in version.dat, the last file replaced.
void write_key_data_version(common::StepFiles& files);

}  // namespace tessaly::key
