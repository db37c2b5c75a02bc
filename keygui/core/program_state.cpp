/*
 * Holds the window table, its lookups and the variables that the screens share. A lookup by
 * KeyWindow indexes the table directly, while those by name or topic search it row by row, so the
 * order of the rows matters to the first and the spelling to the others. The open and changed
 * flags are written by the screens themselves. The reset has to name each variable it puts back.
 */
#include "keygui/core/program_state.h"

#include <algorithm>

#include "common/chart_request.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {
using W = KeyWindow;
// One context for the six chart windows, so that a change of the help page is made in one place.
constexpr int chart_help = 2240;
}  // namespace

// The help contexts are those of keyhelp's topics; each dialog of a screen
// has a page of its own beside its screen's (a page that names another
// dialog misleads). The close places are the order of close_key_forms (the
// first three stop it at a Cancel).
const std::array<KeyWindowInfo, key_window_count> key_window_table{{
    {W::Key_financial, "Key_financial", "Key_financial", 101, true, 1},
    {W::Key_growth, "Key_growth", "Key_growth", 201, true, 2},
    {W::Key_ratios, "Key_ratios", "Key_ratios", 301, true, 3},
    {W::Key_dates, "Key_dates", "Key_dates", 11, true, 4},
    {W::YTDDate, "YTDDate", "YTDDate", 151, true, 5},
    {W::LoanSalDate, "LoanSalDate", "LoanSalDate", 211, true, 6},
    {W::YTDIncome, "YTDIncome", "YTDIncome", 150, true, 7},
    {W::LoanSal, "LoanSal", "LoanSal", 210, true, 8},
    {W::HistoricalALM, "HistoricalALM", "HistoricalALM", 220, true, 9},
    {W::KRInputPlots, "KRInputPlots", "KRInputPlots", chart_help, false, 10},
    {W::KRRatioPlots, "KRRatioPlots", "KRRatioPlots", chart_help, false, 11},
    {W::KRGetPieIndex, "KRGetPieIndex", "KRGetPieIndex", chart_help, false, 12},
    {W::KRGetLineIndex, "KRGetLineIndex", "KRGetLineIndex", chart_help, false, 13},
    // Modal: never open when the close-all runs.
    {W::HISTALMDate, "HISTALMDate", "HISTALMDate", 221, true, 0},
    {W::TransferToKey, "TransferToKey", "TransferToKey", 102, false, 0},
    {W::TransferHistToKey, "TransferHistToKey", "TransferHistToKey", 222, false, 0},
    {W::KR_Reports, "KR_Reports", "KR_Reports", 2230, false, 0},
    {W::PDF_FileKey, "PDF_FileKey", "PDF_FileKey", general_help_context, false, 0},
    {W::TextControl, "TextControl", "TextControl", 2200, false, 0},
    {W::AlmGraph, "AlmGraph", "AlmGraph", chart_help, false, 0},
    {W::GraphToPDF, "GraphToPDF", "GraphToPDF", chart_help, false, 0},
    {W::Backup_key, "Backup_key", "Backup", 60, false, 0},
    {W::Re_store_key, "Re_store_key", "Re_store", 70, false, 0},
    {W::Re_store_key_v6x, "Re_store_key_v6x", "RestoreV6x", 80, false, 0},
    {W::BackupGraphs, "BackupGraphs", "BackupGraphs", 61, false, 0},
    {W::RestoreGraphs, "RestoreGraphs", "RestoreGraphs", 71, false, 0},
    {W::GetExcelGraphs, "GetExcelGraphs", "GetExcelGraphs", 1703, false, 0},
    {W::CopyRight, "CopyRight", "CopyRight", general_help_context, false, 0},
}};

// The enum value is the row index and is not checked: Key_dates is 3 and must find its row fourth.
// A window added to the enum needs its row at the same place and a higher key_window_count.
const KeyWindowInfo& key_window_info(KeyWindow w) { return key_window_table[static_cast<size_t>(w)]; }

// The comparison is exact, case included, so "key_dates" finds nothing.
std::optional<KeyWindow> key_window_of(std::string_view name) {
    for (const auto& info : key_window_table)
        if (name == info.name) return info.id;
    return std::nullopt;
}

// This compares the topic, not the name: "Backup" gives 60, but "Backup_key" matches no topic and
// gives the general context.
int help_context_of_topic(std::string_view topic) {
    for (const auto& info : key_window_table)
        if (topic == info.topic) return info.help_context;
    return general_help_context;
}

// An open flag does more than tell that a window shows: the entry screens keep it false while they
// fill their fields, so that their change handlers ignore those changes.
KeyWindowFlags part_open;
KeyWindowFlags part_changed;
bool close_cancelled = false;
Long pdf_driver_handle = 0;
std::string report_file_name;
std::string selected_printer_name;
bool printer_select_cancelled = false;
std::string report_font_name;
std::string toolbar_tip_text;
Integer toolbar_tip_left = 0;
Integer toolbar_tip_top = 0;

// A variable added to the shared state needs its line here as well, or its value carries over into
// the next test. The handle is only set to 0; no connection is ended by this.
void reset_program_state() {
    part_open.clear();
    part_changed.clear();
    close_cancelled = false;
    pdf_driver_handle = 0;
    report_file_name.clear();
    selected_printer_name.clear();
    printer_select_cancelled = false;
    report_font_name.clear();
    toolbar_tip_text.clear();
    toolbar_tip_left = 0;
    toolbar_tip_top = 0;
    common::reset_chart_request();
}

}  // namespace tessaly::key
