#pragma once
// The in-place upgrade of a scenario's data files from an older data version
// (the number in the scenario's version.dat) to the current one, one step per
// version, run each time a scenario is opened.
//
// The steps run on the shared step machinery (common/upgrade_step.h).
// A step never leaves a scenario half converted: it reads every file it needs
// and builds every new file in memory first; only when all of that succeeded
// are the .tmp copies of the old files written, then the step's journal
// (upgrade.jnl: how to put every file it replaces back), then the new files
// and, last, version.dat; then the journal goes. A step that stops on a
// missing or short file has changed nothing (an older .tmp copy included), and
// one whose writing fails puts back what it had already replaced. A step that
// was killed leaves its journal: the next opening puts the old files back
// first and runs the step again, so a scenario is always at the version of the
// last step that completed, with that version's files. The caller must not
// open a scenario whose upgrade failed.
//
// In an opening the red-cell reset and the steps due are built one after the
// other in memory and committed together, as one step from the first version
// to the last: a file that several steps convert is written once, and a step
// that stops leaves every file of the scenario as the opening found it (the
// holdings files the reset would have emptied included).
//
// The resets and the reminder owed to data from before 930 are a debt the
// scenario keeps in resets.pnd from the step from 920 on, paid at the end of
// the first upgrade that reaches it, in whichever opening that is.
//
// Paths are built from the program folder and the current scenario's folder
// name; nothing here changes the process's current folder.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "almgui/backup/upgrade_conversions.h"
#include "almgui/core/program_state.h"
#include "common/upgrade_step.h"

namespace tessaly::alm {

inline constexpr Integer current_data_version = 1027;

// In the scenario folder while a step replaces files (the step machinery of
// common/upgrade_step.h), and from the step from 920 until the resets it
// calls for are done.
using common::step_journal_name;
inline constexpr const char* resets_pending_name = "resets.pnd";
// Left by a restore of older data: the names of the files it kept as the
// target had them, in the current layout (one a line), which the steps must
// not convert again. The upgrade that reaches the current version removes it.
inline constexpr const char* kept_current_name = "keptcur.lst";

// What became of an upgrade. On failure `file` is the bare name of the file
// that stopped it and `message` the text to show the user (several lines,
// separated by line feeds), naming that file.
struct UpgradeResult {
    bool ok = true;
    std::string file;
    // The runtime's error number; 0 when a conversion is not available.
    int error_number = 0;
    std::string message;
    // On success, the data version the scenario was left at: what version.dat
    // now holds, so the opening need not read it again.
    Integer version = 0;
    explicit operator bool() const { return ok; }
};

// Brings the current scenario (current_scenario, data_location "alm") up to
// the current data version, logging the checkpoints U.0-U.6 in vorsklog.log.
// Never throws for a file of the scenario: a missing, short or unwritable
// file ends the upgrade with a failed result. The caller shows its message
// and does not open the scenario; on success it still checks the version
// with read_data_version, since an unknown version passes through unchanged.
UpgradeResult update_scenario_data();

// The first value of version.dat as a 16-bit integer, in the current
// scenario's folder or in `folder` (a full path, common/upgrade_step.h).
// Throws rt::RuntimeError (53 when there is no version.dat, 62 when it is
// empty, 6 when too large).
Integer read_data_version();
using common::read_data_version;

// True for the versions the upgrade takes to the current one: the current
// version and every version a step starts from.
bool upgrade_accepts(Integer version);

// The mean of the twelve monthly speeds of prepayment mode 7 to 12 in the
// current scenario's prepay.dat, as the running step sees it (the new speeds
// once the step has converted prepay.dat); 0 for any other mode, without
// reading anything.
Single prepay_mode_average(Integer mode);

// The red-cell reset: every holdings file whose validity flag is 1 (its rows
// were kept in the grid's sheet file because they had errors) is emptied to
// "0" "0" after a warning naming its Part. Throws UpgradeError for a holdings
// file that is missing or empty.
void reset_red_cell_parts();
void reset_red_cell_file(const std::string& name, const std::string& part_label);
// The holdings files the reset looks at, each with its Part's label.
const std::array<std::pair<const char*, const char*>, 9>& red_cell_files();

// "WARNING MESSAGE!", message_lines 1..count and the closing sentence, in one
// box with the title app_title.
void show_upgrade_warning(Integer count);

// A step, or a file of it, that could not be completed.
using common::UpgradeError;

// ---- The steps ---------------------------------------------------------------
// One row per data version a step starts from, in the order the driver runs
// them. Each step converts its files in the current scenario and writes `to`
// into version.dat; it throws UpgradeError and changes nothing when it
// cannot complete.
struct UpgradeStep {
    Integer from;
    Integer to;
    const char* name;
    void (*run)();
};
const std::vector<UpgradeStep>& upgrade_steps();

void upgrade_to_920();
void upgrade_to_930();
void upgrade_to_931();
void upgrade_to_932();
void upgrade_to_933();
void upgrade_to_934();
void upgrade_to_935();
void upgrade_to_936();
void upgrade_to_1010();
void upgrade_to_1011();
void upgrade_to_1012();
void upgrade_to_1013();
void upgrade_to_1014();
void upgrade_to_1015();
void upgrade_to_1016();
void upgrade_to_1017();
void upgrade_to_1020();
void upgrade_to_1021();
void upgrade_to_1022();
void upgrade_to_1023();
void upgrade_to_1024();
void upgrade_to_1025();
void upgrade_to_1026();
void upgrade_to_1027();

// After a step from 920: index.dat and frmbsyld.dat written anew with their
// default names and zero values, replacing what the later steps built.
void reset_index_rates();
void reset_frmbsyld_table();

// ---- Holdings conversions ------------------------------------------------------
// The steps reach the conversions of the holdings files (frbonds.dat,
// frmbs.dat, vrbonds.dat, vrmbs.dat, borrow.dat) by name, "upgrade_frbonds_920"
// to "upgrade_vrmbs_1017"; each name starts with its conversion of
// holdings_upgrades.h. A step whose conversion was taken out stops before it
// reads or writes anything, with a message naming the file. Installing one
// returns the conversion it replaces (nullptr when none).
Conversion set_holdings_conversion(std::string_view name, Conversion conversion);
Conversion holdings_conversion(std::string_view name);
// The names the steps use, in step order.
const std::vector<std::string>& holdings_conversion_names();

}  // namespace tessaly::alm
