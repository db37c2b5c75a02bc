/*
 * Holds the variables the screens share and the two window tables, and answers questions from
 * those tables: a window's help key, a key's help context and the order in which a close-all takes
 * the screens. The variables are plain globals that callers read and write directly, with no
 * checking here. Both tables are constant; screen_info indexes screen_table by the enum's value,
 * so its rows must stay in the order of Screen and number screen_count. reset_program_state puts
 * the variables back to their starting values, and an initialiser at the end registers that reset
 * together with the clearing of the screen modules.
 */
#include "almgui/core/program_state.h"

#include <algorithm>

#include "almgui/core/screen_module.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

// Setting the edition does not change the caption. The two are separate variables, and
// edition_title only returns the text for the value it is given, so whoever switches the edition
// must assign app_title as well. Until then tell passes on whatever caption is there, empty at the
// start.
bool bank_edition = false;
std::string app_title;

std::string edition_title(bool bank) { return bank ? "BANK/Tessaly" : "CU/Tessaly"; }

namespace {
// Short names that keep the rows below to one line each. The last column only matters for a row
// with a close order: close_all_order passes over a row whose order is 0 before it looks at the
// edition. A row left out of the table would still compile, as the array fills up with zeros, but
// its null name would then reach the string comparison in help_key_of.
constexpr EditionOnly B = EditionOnly::Both;
constexpr EditionOnly CU = EditionOnly::CreditUnion;
constexpr EditionOnly BK = EditionOnly::Bank;
// This is -1, a mark and not a context of the help file. It goes through the lookups below like
// any other number.
constexpr int computed = computed_help_context;
}  // namespace

// clang-format off
const std::array<ScreenInfo, screen_count> screen_table = {{
    {Screen::ALM_dates,                "ALM_dates",                "ALM_dates",                10,   true,  37, B},
    {Screen::Fixed_Rate_Bonds,         "Fixed_Rate_Bonds",         "Fixed_Rate_Bonds",         110,  true,   2, B},
    {Screen::Fixed_Rate_MBS,           "Fixed_Rate_MBS",           "Fixed_Rate_MBS",           120,  true,   3, B},
    {Screen::Variable_Rate_Bonds,      "Variable_Rate_Bonds",      "Variable_Rate_Bonds",      130,  true,   4, B},
    {Screen::Variable_Rate_MBS,        "Variable_Rate_MBS",        "Variable_Rate_MBS",        140,  true,   5, B},
    {Screen::Fixed_Rate_MBLs,          "Fixed_Rate_MBLs",          "Fixed_Rate_MBLS",          150,  true,   6, B},
    {Screen::Variable_Rate_MBLs,       "Variable_Rate_MBLs",       "Variable_Rate_MBLS",       160,  true,   7, B},
    {Screen::Ind_Fixed_Rate_MBLs,      "Ind_Fixed_Rate_MBLs",      "Ind_Fixed_Rate_MBLS",      170,  true,   8, B},
    {Screen::Ind_Variable_Rate_MBLs,   "Ind_Variable_Rate_MBLs",   "Ind_Variable_Rate_MBLS",   180,  true,   9, B},
    {Screen::Borrowed_Funds,           "Borrowed_Funds",           "Borrowed_Funds",           200,  true,  10, B},
    {Screen::Member_certs,             "Member_certs",             "Member_certs",             300,  true,  11, B},
    {Screen::Financial_data,           "Financial_data",           "Financial_data",           400,  true,  12, B},
    {Screen::Interest_rate,            "Interest_rate",            "Interest_rate",            510,  true,  13, B},
    {Screen::Fees_and_expenses,        "Fees_and_expenses",        "Fees_and_expenses",        520,  true,  14, B},
    {Screen::Fees_and_expenses_2,      "Fees_and_expenses_2",      "Fees_and_expenses_2",      520,  true,  17, B},
    {Screen::Yields_Rates,             "Yields_Rates",             "Yields_Rates",             530,  true,  18, B},
    {Screen::IndexRates,               "IndexRates",               "IndexRates",               540,  true,  19, B},
    {Screen::Fixed_rate,               "Fixed_rate",               "Fixed_rate",               600,  true,  20, B},
    {Screen::Variable_rate,            "Variable_rate",            "Variable_rate",            700,  true,  21, B},
    {Screen::Prepayment_modes,         "Prepayment_modes",         "Prepayment_modes",         800,  true,  22, B},
    {Screen::Seasonality_modes,        "Seasonality_modes",        "Seasonality_modes",        900,  true,  23, B},
    {Screen::Caps_on_Arms,             "Caps_on_Arms",             "Caps_on_Arms",             1010, true,  24, B},
    {Screen::Withdrawal_of_CERTS,      "Withdrawal_of_CERTS",      "Withdrawal_of_CERTS",      1020, true,  25, B},
    {Screen::Allocation_of_shares,     "Allocation_of_shares",     "Allocation_of_shares",     1030, true,  26, B},
    {Screen::NEV_guidelines,           "NEV_guidelines",           "NEV_guidelines",           1110, true,  27, B},
    {Screen::rsf_override,             "rsf_override",             "rsf_override",             1120, true,  28, B},
    {Screen::Market_risk,              "Market_risk",              "Market_risk",              1130, true,  29, B},
    {Screen::DecayRates,               "DecayRates",               "DecayRates",               1135, true,  30, B},
    {Screen::NonMaturingDepositParams, "NonMaturingDepositParams", "NMDParams",                1220, true,  31, B},
    {Screen::StressTestParameters,     "StressTestParameters",     "StressTestParameters",     1230, true,  35, CU},
    {Screen::TaxRates,                 "TaxRates",                 "TaxRates",                 1150, true,  32, BK},
    {Screen::Valuation,                "Valuation",                "Valuation",                1160, true,  33, BK},
    {Screen::AdjustCapital,            "AdjustCapital",            "AdjustCapital",            1170, true,  34, BK},
    {Screen::RiskWgt,                  "RiskWgt",                  "RiskWgt",                  1180, true,  36, B},
    {Screen::NMDDecayDate,             "NMDDecayDate",             "NMDDecayDate",             10,   true,   0, B},
    {Screen::Reports,                  "Reports",                  "Reports",                  2100, true,  40, B},
    {Screen::Finance_titles,           "Finance_titles",           "Finance_titles",           3200, true,  38, B},
    {Screen::Identification,           "Identification",           "Identification",           3100, true,  39, B},
    {Screen::Printer_port,             "Printer_port",             "Printer_port",             10,   true,  45, B},
    {Screen::PrinterFont,              "PrinterFont",              "PrinterFont",              10,   true,  41, B},
    {Screen::Report_Width,             "Report_Width",             "Report_Width",             3430, true,   0, B},
    {Screen::Page_Number,              "Page_Number",              "Page_Number",              3410, true,   0, B},
    {Screen::SupTest,                  "SupTest",                  "SupTest",                  3230, true,   0, B},
    {Screen::OfferRate,                "OfferRate",                "Offer_Rate",               3210, true,  52, B},
    {Screen::Printer_Shading,          "Printer_Shading",          "Printer_Shading",          3440, true,  46, B},
    {Screen::About,                    "About",                    "About",                    10,   false,  0, B},
    {Screen::Underline,                "Underline",                "Underline",                10,   true,   0, B},
    {Screen::IncomePlots,              "IncomePlots",              "IncomePlots",              2300, false, 42, B},
    {Screen::FinancePlots,             "FinancePlots",             "FinancePlots",             2200, false, 43, B},
    {Screen::AlmGraph,                 "AlmGraph",                 "AlmGraph",                 computed, false, 44, B},
    {Screen::BorrFundTitle,            "BorrFundTitle",            "BorrFundTitle",            3300, true,   0, B},
    {Screen::Pct30Day,                 "Pct30Day",                 "Pct30Day",                 3350, true,  51, B},
    {Screen::FinanceNotes,             "FinanceNotes",             "FinanceNotes",             10,   true,  49, B},
    {Screen::StressNotes,              "StressNotes",              "StressNotes",              10,   true,  50, B},
    {Screen::YieldCurve,               "YieldCurve",               "YieldCurve",               511,  true,  15, B},
    {Screen::YieldFRMBS,               "YieldFRMBS",               "YieldFRMBS",               516,  true,  16, B},
    {Screen::Part1GTitles,             "Part1GTitles",             "Part1GTitle",              3521, true,   0, B},
    {Screen::Part1HTitles,             "Part1HTitles",             "Part1HTitle",              3522, true,   0, B},
    {Screen::CONVEXSwitches,           "CONVEXSwitches",           "ConvexSwitches",           3220, true,  48, B},
    {Screen::MBLsSwitches,             "MBLsSwitches",             "MBLsSwitches",             3250, true,  47, B},
    {Screen::FMVInvestSwitches,        "FMVInvestSwitches",        "FMVInvestSwitches",        3260, true,   0, B},
}};
// clang-format on

const ScreenInfo& screen_info(Screen s) { return screen_table[static_cast<size_t>(s)]; }

// clang-format off
const std::vector<WindowInfo>& flagless_windows() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and a static initialiser in another file may call this too. Two windows share the key
    // "Re_store"; their contexts must stay equal (70), because a lookup by key stops at the first
    // row that matches.
    static const std::vector<WindowInfo> rows = {
        {"NewScenario",     "New_scen",       20},
        {"OpenScenario",    "Open_scen",      30},
        {"DeleteScenario",  "Delete_scen",    50},
        {"Backup",          "Backup",         60},
        {"BackupGraphs",    "BackupGraphs",   61},
        {"Re_store",        "Re_store",       70},
        {"RestoreVER91T20", "Re_store",       70},
        {"RestoreVer8",     "RestoreVer8",    10},
        {"RestoreGraphs",   "RestoreGraphs",  71},
        {"RestoreVer7x",    "RestoreVer7x",   75},
        // The help file has no topic of its own for it: the general one.
        {"RestoreVer62",    "RestoreVer62",   10},
        {"Download",        "Download",       80},
        {"DownloadWeb",     "DownloadWeb",    10},
        {"Stepup",          "Stepup",         computed},
        {"VRLifeCap",       "VRLifeCap",      10},
        {"TextControl",     "TextControl",    computed},
        {"DiagReports",     "DiagReports",    3520},
        {"GetExcelGraphs",  "GetExcelGraphs", 3530},
        // Its Help button opens the topic of the import format instead.
        {"SelectCSVFile",   "SelectCSVFile",  10},
    };
    return rows;
}
// clang-format on

const char* help_key_of(std::string_view window) {
    // The comparison is exact, case included, and takes the window's name, not its key:
    // "OfferRate" gives "Offer_Rate", while "NMDParams" is a key only and finds nothing. The
    // pointer returned is to a string literal of the table, so the caller may keep it and must not
    // free it.
    for (const auto& info : screen_table)
        if (window == info.name) return info.help_key;
    // Reached only when no screen has the name, so a name put in both tables would get the
    // screen's key.
    for (const auto& w : flagless_windows())
        if (window == w.name) return w.help_key;
    // The caller has to test for null before it makes a string of the result.
    return nullptr;
}

// Goes the other way from help_key_of, from key to context. A caller has three results to tell
// apart: a context number, computed_help_context for a key such as "Stepup" or "AlmGraph", and
// nullopt for a key in neither table. Testing only whether there is a value would let -1 through
// as a context.
std::optional<int> help_context_of_key(std::string_view key) {
    // An empty key stands for a window without a topic. Without this test it would match the first
    // row that has an empty key and give that row's context.
    if (key.empty()) return std::nullopt;
    for (const auto& w : flagless_windows())
        if (key == w.help_key) return w.help_context;
    // Keys are spelled as in the help_key column, which can differ from the name in case alone:
    // "Fixed_Rate_MBLS" is found here, "Fixed_Rate_MBLs" is not.
    for (const auto& info : screen_table)
        if (key == info.help_key) return info.help_context;
    return std::nullopt;
}

// Picks the rows that the edition closes and sorts them by position. After position 31 the bank
// edition goes on with 32, 33, 34 and 36, the credit-union edition with 35 and 36. The step-up
// dialog, position 1, has no row here, so the caller must deal with it separately.
std::vector<Screen> close_all_order(bool bank) {
    // Pointers into screen_table, which lives as long as the program, so sorting moves no rows and
    // the table keeps the order screen_info needs.
    std::vector<const ScreenInfo*> rows;
    for (const auto& info : screen_table) {
        // Without this test the screens that are not closed would sort to the front, as 0 is below
        // the first position.
        if (info.close_order == 0) continue;
        if (info.close_edition == EditionOnly::Bank && !bank) continue;
        if (info.close_edition == EditionOnly::CreditUnion && bank) continue;
        rows.push_back(&info);
    }
    // std::sort does not keep equal elements in their order, so each non-zero close_order must be
    // unique in the table. The positions differ from the table's order: YieldCurve (15) and
    // YieldFRMBS (16) stand near the table's end but close between Fees_and_expenses (14) and
    // Fees_and_expenses_2 (17).
    std::sort(rows.begin(), rows.end(),
              [](const ScreenInfo* a, const ScreenInfo* b) { return a->close_order < b->close_order; });
    std::vector<Screen> order;
    order.reserve(rows.size());
    for (const auto* info : rows) order.push_back(info->id);
    return order;
}

ScreenFlags part_open;
ScreenFlags part_changed;
bool close_cancelled = false;
bool stepup_open = false;
Integer stepup_bond_kind = 0;
bool cap_table_open = false;

// The sizes differ by one: index 120 exists in the three text arrays but is past the end of
// finance_amount and line_switch. A loop over all of them must stop at finance_line_count.
std::array<Long, 120> finance_amount{};
std::array<std::string, 121> finance_title;
std::array<std::string, 121> finance_short_title;
std::array<std::string, 121> finance_line_label;
std::array<std::array<bool, 4>, 120> line_switch{};

// Eleven parallel arrays: the same index in each of them belongs to one record, so code that moves
// or clears a record has to treat them all alike.
std::array<Single, 89> part5c_yield{};
std::array<Single, 89> part5c_offer_rate{};
std::array<Integer, 89> part5c_rate_mode{};
std::array<Single, 89> part5c_market_rate{};
std::array<Single, 89> part5c_pct_of_par{};
std::array<Integer, 89> part5c_has_floor{};
std::array<Single, 89> part5c_floor{};
std::array<Single, 89> part5c_rsf_rising{};
std::array<Single, 89> part5c_rsf_falling{};
std::array<Integer, 89> part5c_lag_years{};
std::array<Integer, 89> part5c_lag_months{};

// Five separate variables that nothing here keeps in step; code that changes the date must set
// them together. For 31 March 2024 the two-digit year is 24 and the key 20240331, which fits in 32
// bits and compares in date order.
Long statement_month = 0;
Long statement_day = 0;
Long statement_year_2digit = 0;
Long statement_year = 0;
Long statement_date_key = 0;

std::array<std::string, 13> month_abbrev;
std::array<std::string, 25> prepayment_mode_names;
std::array<std::string, 26> seasonality_mode_names;

std::array<bool, 11> index_rate_zero{};
std::array<bool, 11> index_rate_referenced{};
bool index_reminder_shown = false;
bool zero_index_warning_shown = false;
Integer part1g_row_count = 0;
std::string other_index_name_1;
std::string other_index_name_2;
std::array<bool, 7> offer_switch{};
bool any_offer_switch = false;
std::string borrowed_funds_title;

// Index 30 is the last one, so a longer message has to be cut or split before it is stored.
std::array<std::string, 31> message_lines;
std::string report_file_name;
std::string selected_printer_name;
bool printer_select_cancelled = false;
bool printing_to_pdf = false;
std::string report_font_name;
Long pdf_driver_handle = 0;


std::array<bool, 7> import_pending{};
std::array<bool, 7> import_merged{};
Integer import_format_code = 0;

bool part5b1_load_tmp = false;
bool part5b2_load_tmp = false;

namespace {
// Gives each element its type's empty value, so one template serves the numbers, the flags and the
// strings.
template <class A>
void clear_array(A& a) {
    for (auto& x : a) x = {};
}
}  // namespace

// Names each variable by hand: a new one in this file needs its line here too, or its value
// carries over from one test to the next.
void reset_program_state() {
    common::reset_data_context();
    // Leaves the credit-union edition with an empty caption, so a test of the bank edition must
    // set both after the reset, not before.
    bank_edition = false;
    app_title.clear();

    part_open.clear();
    part_changed.clear();
    close_cancelled = false;
    stepup_open = false;
    stepup_bond_kind = 0;
    cap_table_open = false;

    clear_array(finance_amount);
    clear_array(finance_title);
    clear_array(finance_short_title);
    clear_array(finance_line_label);
    for (auto& row : line_switch) row.fill(false);

    clear_array(part5c_yield);
    clear_array(part5c_offer_rate);
    clear_array(part5c_rate_mode);
    clear_array(part5c_market_rate);
    clear_array(part5c_pct_of_par);
    clear_array(part5c_has_floor);
    clear_array(part5c_floor);
    clear_array(part5c_rsf_rising);
    clear_array(part5c_rsf_falling);
    clear_array(part5c_lag_years);
    clear_array(part5c_lag_months);

    statement_month = statement_day = statement_year_2digit = statement_year = statement_date_key = 0;

    clear_array(month_abbrev);
    clear_array(prepayment_mode_names);
    clear_array(seasonality_mode_names);

    clear_array(index_rate_zero);
    clear_array(index_rate_referenced);
    index_reminder_shown = zero_index_warning_shown = false;
    part1g_row_count = 0;
    other_index_name_1.clear();
    other_index_name_2.clear();
    clear_array(offer_switch);
    any_offer_switch = false;
    borrowed_funds_title.clear();

    clear_array(message_lines);
    report_file_name.clear();
    selected_printer_name.clear();
    printer_select_cancelled = false;
    printing_to_pdf = false;
    report_font_name.clear();
    pdf_driver_handle = 0;

    common::reset_chart_request();

    clear_array(import_pending);
    clear_array(import_merged);
    import_format_code = 0;

    // These three live in common and come in under the same names through the header, so this
    // writes the shared variables and not copies.
    toolbar_tip_text.clear();
    toolbar_tip_left = toolbar_tip_top = 0;
    part5b1_load_tmp = part5b2_load_tmp = false;
}

namespace {
// The shared variables and the registries the screens join, before every test.
const bool state_reset_registered = rt::register_state_reset("program state", [] {
    // The constant is there for its initialiser, which registers this function during static
    // initialisation, without a call from main. The second call is needed because
    // reset_program_state names only variables: without it, what one test's screens had plugged in
    // would still be there for the next.
    reset_program_state();
    clear_screen_modules();
});
}  // namespace

}  // namespace tessaly::alm
