#include "almgui/scenarios/open_scenario.h"

#include "almgui/core/run_log.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/form.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

ScenarioUpgrade& upgrade() {
    static ScenarioUpgrade hooks;
    return hooks;
}

forms::Form* main_window = nullptr;
forms::Form* about_window = nullptr;

void say(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

// An upgrade that stopped has said which file stopped it; the scenario is then
// judged by its version as it stands, which is not ours.
UpgradeOutcome run_upgrade() {
    UpgradeOutcome outcome;
    try {
        outcome = run_scenario_upgrade();
    } catch (const rt::RuntimeError& e) {
        // The version stays empty here, so the opening has to read it from the scenario itself.
        outcome = UpgradeOutcome{false, std::string("The data of this scenario could not be updated:\n") + e.what(), {}};
    }
    if (!outcome.ok) say(outcome.message);
    return outcome;
}

// Both kind tables are indexed by (mode - 1) % 6, so the 24 modes run through them four times:
// mode 9 gives index 2, "Moderate".
const char* const prepayment_kinds[6] = {"User Est.", "Low", "Moderate", "High", "User Est.", "User Est."};
const char* const seasonality_kinds[6] = {"Zero Seasonality", "Low Seasonality",  "Mod Seasonality",
                                          "High Seasonality", "User Estimate I", "User Estimate II"};
const char* const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The padding shrinks by one from mode 10 on, so the kind starts at the same column: "(P -  7)" is
// 8 characters plus 6 blanks, "(P -  12)" is 9 plus 5, both 14.
std::string mode_title(const char* letter, int mode, const char* kind) {
    return std::string("(") + letter + " -  " + std::to_string(mode) + ")" + std::string(mode < 10 ? 6 : 5, ' ') +
           kind;
}

}  // namespace

void set_scenario_upgrade(ScenarioUpgrade hooks) { upgrade() = std::move(hooks); }

UpgradeOutcome run_scenario_upgrade() {
    return upgrade().update ? upgrade().update() : update_scenario_data_stand_in();
}

Integer scenario_version() {
    return upgrade().read_version ? upgrade().read_version() : read_data_version_stand_in();
}

UpgradeOutcome update_scenario_data_stand_in() {
    static const char* const lines[] = {
        "Checkpoint U.0 => Start Update Data",         "Checkpoint U.1 => Get Alm Dates",
        "Checkpoint U.2 => Check for Invalid Screens", "Checkpoint U.3 => 1024 to 1025",
        "Checkpoint U.4 => 1025 to 1026",              "Checkpoint U.5 => 1026 to 1027",
        "Checkpoint U.6 => End Update Data",
    };
    for (const char* line : lines) append_run_log(line);
    // The default outcome is ok with no version, so the caller goes on to read version.dat.
    return {};
}

Integer read_data_version_stand_in() {
    rt::TextReader in(rt::resolve(common::scenario_path(), "version.dat"));
    return in.integer_strict();
}

// The pointers are kept but not owned: a window must outlive its use here or be replaced by
// nullptr.
void set_caption_windows(forms::Form* main, forms::Form* about) {
    main_window = main;
    about_window = about;
}

std::string main_caption(const std::string& name) {
    return (bank_edition ? "BANK/Tessaly Ver 10.2T17 [" : "CU/Tessaly Ver 10.2[") + name + "]";
}

std::string about_caption(const std::string& name) {
    return (bank_edition ? "BANK/Tessaly Ver 10.2T17 [" : "CU/Tessaly Ver 10.2 [") + name + "]";
}

// The filled tables are counted from 1 and their sources from 0, so month 3 takes month_names[2],
// "Mar".
void fill_label_tables() {
    for (int mode = 1; mode <= 24; ++mode) {
        prepayment_mode_names[mode] = mode_title("P", mode, prepayment_kinds[(mode - 1) % 6]);
        seasonality_mode_names[mode] = mode_title("S", mode, seasonality_kinds[(mode - 1) % 6]);
    }
    // Filled, not assigned from a literal: GCC 12 reports a false overlap for that in a release build.
    seasonality_mode_names[25].assign(1, ' ');
    for (int month = 1; month <= 12; ++month) month_abbrev[month] = month_names[month - 1];
}

namespace {

// A folder name that cannot be the scenario's own folder is refused before
// anything reads or writes through it; the default scenario takes its place.
// False when not even the default's folder can be used.
bool settle_on_usable_folder() {
    try {
        // Called only for its check: it throws when the folder name cannot be used.
        common::scenario_path();
        return true;
    } catch (const rt::RuntimeError& e) {
        // Ends the recursion: the retry below runs with scenario 0, so a second failure returns
        // false instead of trying again.
        if (current_scenario == 0) {
            say(std::string(e.what()) + "\nThe default scenario cannot be opened.");
            return false;
        }
        say(std::string(e.what()) + "\nThe current scenario will be set to the default.");
        current_scenario = 0;
    }
    return settle_on_usable_folder();
}

}  // namespace

void settle_interrupted_saves(const std::string& folder) {
    // One recovery can report several results at once; their texts are joined by line breaks into
    // a single box.
    const rt::InterruptedUnits units = rt::recover_interrupted_units(folder);
    std::string text;
    if (units.finished)
        text = "A save in " + folder + " was interrupted before all of its files were in place. It has now been "
               "completed: the files saved together are all new.";
    if (units.rolled_back)
        text += std::string(text.empty() ? "" : "\n") + "A save in " + folder +
                " was interrupted and could not be completed. The files saved together were put back as they were "
                "before it.";
    if (units.stuck)
        text += std::string(text.empty() ? "" : "\n") + "A save in " + folder +
                " was interrupted and its files could not be settled now; this is tried again the next time.";
    if (!text.empty()) say(text);
}

void open_scenario_data() {
    append_run_log("Checkpoint 7.1 => Start Open Scenario");
    const bool usable = settle_on_usable_folder();
    if (usable) {
        try {
            // Must precede the upgrade, which would otherwise work on a half-replaced set of
            // files. A failure here does not stop the opening.
            settle_interrupted_saves(common::scenario_path());
        } catch (const rt::RuntimeError&) {
        }
    }
    UpgradeOutcome outcome{false, {}, {}};
    if (usable) outcome = run_upgrade();
    append_run_log("Checkpoint 7.2 => Update Data");
    // Stays -1 when nothing can be read, which never equals scenario_data_version.
    Integer version = -1;
    if (usable) {
        try {
            // A version reported by a successful upgrade is taken as it is; after a failed one the
            // file decides. A scenario left at 1026 differs from 1027 and is given up for the
            // default.
            version = outcome.ok && outcome.version ? *outcome.version : scenario_version();
        } catch (const rt::RuntimeError&) {
            // No readable version.dat: the scenario does not fit, as any other
            // version that is not ours.
        }
    }
    append_run_log("Checkpoint 7.3 => Current Data Version");
    if (usable && version != scenario_data_version) {
        say("The data in this scenario is not from a compatible version.\n"
            "The current scenario will be set to the default.");
        // Set before the upgrade runs again, so that it works on the default's files.
        current_scenario = 0;
        run_upgrade();
    }
    if (usable) {
        try {
            rebuild_totals_closed_pt_1();
        } catch (const rt::RuntimeError& e) {
            say(rebuild_refused_message(e.what()));
        }
    }
    append_run_log("Checkpoint 7.4 => Update Part1AH");
    // Needs no scenario data, so the labels are filled even when no folder is usable.
    fill_label_tables();
    append_run_log("Checkpoint 7.5 => Init Data");
    if (usable) {
        try {
            read_alm_dates();
        } catch (const rt::RuntimeError& e) {
            say(std::string("The statement date of this scenario could not be read:\n") + e.what());
        }
    }
    append_run_log("Checkpoint 7.6 => Get alm Dates");
    index_reminder_shown = false;
    zero_index_warning_shown = false;
    // Looked up only now, so that after a fallback the captions name the default.
    const std::string& name = scenario_names[static_cast<size_t>(current_scenario)];
    if (main_window) main_window->set_caption(main_caption(name));
    if (about_window && part_open[Screen::About]) about_window->set_caption(about_caption(name));
    finance_short_title[1].clear();
    append_run_log("Checkpoint 7.7 => End of Open Scenario");
}

}  // namespace tessaly::alm
