#pragma once
// Ostrina's program-wide state: the variables that more than one of its
// screens reads or writes, and the table of its windows. Everything starts
// as zero, false or empty; the test runner puts it back there before every
// test (rt::register_state_reset). Start-up sets the data location "key".
//
// The data location, the program folder and the scenario list are the ones
// the data-file helpers of common/ follow; Ostrina has its own copy of them
// in its own process, Palvera's is never touched.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/data_files.h"
#include "common/window_flags.h"

namespace tessaly::key {

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;

// Ostrina has no edition: every message box carries this title.
inline constexpr const char* app_title = "CU/Tessaly";
// The program's own name: the title of the boxes that name no title of
// their own (the date checks of Date of Run).
inline constexpr const char* program_name = "Ostrina";
inline constexpr const char* main_window_caption = "CU/Tessaly Ver 10.2 -- Key Ratios";
// The key data live in this folder of the program folder (data location "key").
inline constexpr const char* key_data_location = "key";

using common::current_scenario;
using common::data_location;
using common::last_scenario_index;
using common::program_folder;
using common::scenario_folders;
using common::scenario_names;

// ---- Windows ---------------------------------------------------------------
// Every window of Ostrina, each with an open and a changed flag.
enum class KeyWindow : int {
    Key_financial,
    Key_growth,
    Key_ratios,
    Key_dates,
    YTDDate,
    LoanSalDate,
    YTDIncome,
    LoanSal,
    HistoricalALM,
    KRInputPlots,
    KRRatioPlots,
    KRGetPieIndex,
    KRGetLineIndex,
    HISTALMDate,
    TransferToKey,
    TransferHistToKey,
    KR_Reports,
    PDF_FileKey,
    TextControl,
    AlmGraph,
    GraphToPDF,
    Backup_key,
    Re_store_key,
    Re_store_key_v6x,
    BackupGraphs,
    RestoreGraphs,
    GetExcelGraphs,
    CopyRight,
};
inline constexpr int key_window_count = 28;

// Help's context when the active window's topic is in no row of the table
// (or no window is active).
inline constexpr int general_help_context = 1;
// The places of close_key_forms before this one stop the close-all at a
// Cancel; the later ones are closed whatever each answers.
inline constexpr int close_places_that_stop = 3;

struct KeyWindowInfo {
    KeyWindow id;
    const char* name;  // the window's name
    // Its link topic, which Help and Print Data go by: the name, but for the
    // backup and restore windows.
    const char* topic;
    int help_context;       // of keyhelp; general_help_context for the rest
    bool has_changed_flag;  // a screen whose edits its Save writes
    // Place in close_key_forms (1..13); 0: the close-all leaves it alone.
    int close_place;
};

// One row per window, in declared order: key_window_table[int(w)].id == w.
extern const std::array<KeyWindowInfo, key_window_count> key_window_table;
const KeyWindowInfo& key_window_info(KeyWindow w);
// The window of a name; nullopt for a name that is none of Ostrina's.
std::optional<KeyWindow> key_window_of(std::string_view name);
// The help context of a link topic: its row's, else general_help_context.
int help_context_of_topic(std::string_view topic);

// Open or changed flag per window, indexed by KeyWindow.
using KeyWindowFlags = common::WindowFlags<KeyWindow, key_window_count>;

extern KeyWindowFlags part_open;
extern KeyWindowFlags part_changed;
// The user answered Cancel to a closing save prompt.
extern bool close_cancelled;

// ---- Printing and the toolbar ----------------------------------------------
// The PDF printer driver's connection, opened at start-up and ended at exit.
extern Long pdf_driver_handle;
// The report that the report viewer TextControl shows (View Reports).
extern std::string report_file_name;
extern std::string selected_printer_name;
extern bool printer_select_cancelled;
extern std::string report_font_name;
// Text and place (twips) of the next toolbar balloon.
extern std::string toolbar_tip_text;
extern Integer toolbar_tip_left;
extern Integer toolbar_tip_top;

// Everything above back to its first value (tests; the runner calls it).
void reset_program_state();

}  // namespace tessaly::key
