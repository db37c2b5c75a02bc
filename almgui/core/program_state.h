#pragma once
// Palvera's program-wide state: the variables that more than one screen reads
// or writes, declared once with the types the data files and the engines expect
// (Integer = 16-bit, Long = 32-bit, Single = float). Everything starts as zero,
// false or empty; reset_program_state() puts it back there for tests.
//
// The scenario list, the data location and the program folder are shared with
// the data-file helpers of common/ (Ostrina carries those too), so they live in
// tessaly::common and are brought in here under the same names.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_request.h"
#include "common/data_files.h"
#include "common/window_flags.h"
#include "common/main_window.h"

namespace tessaly::alm {

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;

// ---- Edition and titles -------------------------------------------------
// True in the bank edition. main.cpp sets it from the build's constant before
// anything else runs; tests set it directly to cover both editions.
extern bool bank_edition;
// Caption of every message box ("CU/Tessaly" or "BANK/Tessaly").
extern std::string app_title;
// The caption that belongs to an edition.
std::string edition_title(bool bank);

// ---- Scenario list and data location (kept in common) --------------------
using common::current_scenario;
using common::data_location;
using common::last_scenario_index;
using common::program_folder;
using common::scenario_folders;
using common::scenario_names;

// ---- Screens -------------------------------------------------------------
// Every screen with an open flag, in the order the flags are declared.
enum class Screen : int {
    ALM_dates,
    Fixed_Rate_Bonds,
    Fixed_Rate_MBS,
    Variable_Rate_Bonds,
    Variable_Rate_MBS,
    Fixed_Rate_MBLs,
    Variable_Rate_MBLs,
    Ind_Fixed_Rate_MBLs,
    Ind_Variable_Rate_MBLs,
    Borrowed_Funds,
    Member_certs,
    Financial_data,
    Interest_rate,
    Fees_and_expenses,
    Fees_and_expenses_2,
    Yields_Rates,
    IndexRates,
    Fixed_rate,
    Variable_rate,
    Prepayment_modes,
    Seasonality_modes,
    Caps_on_Arms,
    Withdrawal_of_CERTS,
    Allocation_of_shares,
    NEV_guidelines,
    rsf_override,
    Market_risk,
    DecayRates,
    NonMaturingDepositParams,
    StressTestParameters,
    TaxRates,
    Valuation,
    AdjustCapital,
    RiskWgt,
    NMDDecayDate,
    Reports,
    Finance_titles,
    Identification,
    Printer_port,
    PrinterFont,
    Report_Width,
    Page_Number,
    SupTest,
    OfferRate,
    Printer_Shading,
    About,
    Underline,
    IncomePlots,
    FinancePlots,
    AlmGraph,
    BorrFundTitle,
    Pct30Day,
    FinanceNotes,
    StressNotes,
    YieldCurve,
    YieldFRMBS,
    Part1GTitles,
    Part1HTitles,
    CONVEXSwitches,
    MBLsSwitches,
    FMVInvestSwitches,
};
inline constexpr int screen_count = 61;

// Which edition closes a screen in the close-all (Part 13 is credit-union
// only, Parts 14A-14C bank only).
enum class EditionOnly { Both, CreditUnion, Bank };

// The help key of a row whose context the help command works out when it is
// asked (the step table, the report viewer, the chart window).
inline constexpr int computed_help_context = -1;

struct ScreenInfo {
    Screen id;
    const char* name;       // the window's name
    // Its link topic, which Help and Print Data go by; mostly the name, but
    // not always ("NMDParams", "Offer_Rate"); empty for a window with none.
    const char* help_key;
    int help_context;       // of the help file; 10 = the general topic
    bool has_changed_flag;  // the about box and the chart windows have none
    // Position in the close-all of Exit, New, Open and Delete Scenario
    // (2..52; 1 is the step-up dialog, which has its own flag); 0 = not closed.
    int close_order;
    EditionOnly close_edition;
};

// One row per screen, in declared order: screen_table[int(s)].id == s.
extern const std::array<ScreenInfo, screen_count> screen_table;
const ScreenInfo& screen_info(Screen s);
// The screens the close-all takes in the given edition, in its order.
std::vector<Screen> close_all_order(bool bank);

// The windows that keep no open flag in the list above (the scenario dialogs,
// the backups, the step and cap tables of one bond, the report viewer, ...).
struct WindowInfo {
    const char* name;
    const char* help_key;
    int help_context;
};
const std::vector<WindowInfo>& flagless_windows();

// The help key a window carries as its link topic (nullptr for a window in
// neither table); every window sets its link topic from here.
const char* help_key_of(std::string_view window);
// The context of a key in the two tables; nullopt for a key they lack.
// computed_help_context for the keys the help command works out itself.
std::optional<int> help_context_of_key(std::string_view key);

// Open or changed flag per screen, indexed by Screen.
using ScreenFlags = common::WindowFlags<Screen, screen_count>;

extern ScreenFlags part_open;
extern ScreenFlags part_changed;
// The user answered Cancel to a closing save prompt.
extern bool close_cancelled;
// The step-up schedule dialog of a Part 1A bond is loaded.
extern bool stepup_open;
// Call-type code of the Part 1A row whose step table is open (help context).
extern Integer stepup_bond_kind;
// The lifetime cap table of a Part 1C bond is loaded.
extern bool cap_table_open;

// ---- Statement lines and line-yield records -----------------------------
inline constexpr int finance_line_count = 119;
inline constexpr int fmvinc_record_count = 88;

extern std::array<Long, 120> finance_amount;            // lines 1..119
extern std::array<std::string, 121> finance_title;      // 24 characters
extern std::array<std::string, 121> finance_short_title;  // 16 characters
extern std::array<std::string, 121> finance_line_label;   // " nnn "
// [line][1] fed by 1E/1F, [line][2] fed by 1G/1H, [line][3] editable in Parts 4-7.
extern std::array<std::array<bool, 4>, 120> line_switch;

// Line data, records 1..88 (index 0 unused).
extern std::array<Single, 89> part5c_yield;
extern std::array<Single, 89> part5c_offer_rate;
extern std::array<Integer, 89> part5c_rate_mode;
extern std::array<Single, 89> part5c_market_rate;
extern std::array<Single, 89> part5c_pct_of_par;
extern std::array<Integer, 89> part5c_has_floor;
extern std::array<Single, 89> part5c_floor;
extern std::array<Single, 89> part5c_rsf_rising;
extern std::array<Single, 89> part5c_rsf_falling;
extern std::array<Integer, 89> part5c_lag_years;
extern std::array<Integer, 89> part5c_lag_months;

// ---- Statement date --------------------------------------------------------
extern Long statement_month;
extern Long statement_day;
extern Long statement_year_2digit;
extern Long statement_year;
extern Long statement_date_key;  // yyyymmdd

// ---- Label tables (filled when a scenario opens) --------------------------
extern std::array<std::string, 13> month_abbrev;            // items 1..12
extern std::array<std::string, 25> prepayment_mode_names;   // items 1..24
extern std::array<std::string, 26> seasonality_mode_names;  // items 1..24, 25 = " "

// ---- Index and offer rates -------------------------------------------------
// Flags 1..10 (index 0 unused): prime, 1-, 3-, 6-month and 1-year LIBOR,
// 1-, 3- and 5-year Treasury, other index 1, other index 2.
extern std::array<bool, 11> index_rate_zero;
extern std::array<bool, 11> index_rate_referenced;
extern bool index_reminder_shown;
extern bool zero_index_warning_shown;
// The row count of the staged Part 1G file, left by its cross-Part check.
extern Integer part1g_row_count;
extern std::string other_index_name_1;
extern std::string other_index_name_2;
// Flags 1..6 (index 0 unused): fixed-rate loans, variable-rate loans, fixed-rate
// investments, variable-rate investments, member certificates, borrowed funds.
extern std::array<bool, 7> offer_switch;
extern bool any_offer_switch;
// Title word of the borrowed funds (first line of borrtit.dat).
extern std::string borrowed_funds_title;

// ---- Messages, printing, charts and import --------------------------------
extern std::array<std::string, 31> message_lines;  // lines 1..n
extern std::string report_file_name;
extern std::string selected_printer_name;
extern bool printer_select_cancelled;
extern bool printing_to_pdf;
extern std::string report_font_name;
extern Long pdf_driver_handle;

// The chart request (kept in common: both programs carry the chart window).
using common::graph_mode;
using common::graph_title;
using common::graph_axis_title;
using common::graph_file_name;
using common::graph_footnote;
using common::graph_series;
using common::graph_series_count;
using common::graph_series_titles;
using common::graph_series_legend;
using common::graph_x_labels;
using common::graph_begin_period;
using common::graph_end_period;
using common::graph_pie_period;
using common::graph_period_count;
using common::graph_help_context;

// Flags 1..6 (index 0 unused): Parts 1A, 1B, 1C, 1D, 1G, 1H.
extern std::array<bool, 7> import_pending;
// Same indexes: the screen merged imported rows during its current opening
// and has not withdrawn the offer since.
extern std::array<bool, 7> import_merged;
extern Integer import_format_code;

// ---- Main window toolbar and Part 5B layout switch ------------------------
using common::toolbar_tip_left;
using common::toolbar_tip_text;
using common::toolbar_tip_top;
extern bool part5b1_load_tmp;
extern bool part5b2_load_tmp;

// Everything back to zero, false or empty (the shared data context included).
void reset_program_state();

}  // namespace tessaly::alm
