/*
 * Turns one table of rows into the menu bar and gives each item its click action. key_menu_table
 * holds the rows in display order, and build_key_main_menu passes them to build_menu_tree with a
 * function that wires one item from its row. The action is looked up by window name, report name
 * or command name when the item is clicked, so a command may be registered after the bar is built.
 */
#include "keygui/shell/main_menu.h"

#include <string>

#include "common/menu_tree.h"
#include "common/window_registry.h"
#include "keygui/core/key_commands.h"
#include "keygui/output/view_reports.h"
#include "keygui/analysis/key_analysis.h"

namespace tessaly::key {

// Row order matters as well as depth: the depth 2 rows belong to the depth 1 row before them, so
// Key Ratios sits under View Reports. A row moved past another title moves to another menu. The
// table is built at the first call and shared by later callers.
const std::vector<KeyMenuEntry>& key_menu_table() {
    static const std::vector<KeyMenuEntry> table{
        {0, "filemenu", "&File", "", "", ""},
        {1, "key_ratio_dates", "Date of Run", "Key_dates", "", ""},
        {1, "separator3", "-", "", "", ""},
        {1, "back_up", "Backup", "Backup_key", "", ""},
        {1, "backup_graphs", "Backup Graphs", "BackupGraphs", "", ""},
        {1, "Restore", "Restore", "Re_store_key", "", ""},
        {1, "Restore_Graphs", "Restore Graphs", "RestoreGraphs", "", ""},
        {1, "restore_ver_7x", "Restore Ver 7.x", "Re_store_key_v6x", "", "", true},
        {1, "fileseperator", "-", "", "", ""},
        {1, "exit", "Exit", "", "", "exit"},
        {0, "enter_data_menu", "&Enter Data", "", "", ""},
        {1, "key_finance", "Part 1 Financial Data", "Key_financial", "", ""},
        {1, "key_ytd", "Part 2 YTD Income Data", "YTDIncome", "", ""},
        {1, "enterLoanSal", "Part 3 YTD Loan Charge Offs, Recoveries && Salaries && Bens", "LoanSal", "", ""},
        {1, "key_peer", "Part 4 Peer Group Data", "Key_ratios", "", ""},
        {1, "hist_alm", "Part 5 Historical ALM Results", "HistoricalALM", "", ""},
        {1, "key_grow", "Part 6 Asset Growth Goal && Notes for Report", "Key_growth", "", ""},
        // The menu title itself runs the analysis.
        {0, "analysis", "&Analyze", "", "", "run_key_analysis"},
        {0, "present_results", "&Present Results", "", "", ""},
        {1, "view_reports", "View Reports", "", "", ""},
        {2, "view_key_ratios", "Key Ratios", "", "KRPAGE2.RPT", ""},
        {2, "view_key_ratio_inputs", "Key Ratio Inputs", "", "KRPAGE1.RPT", ""},
        {2, "view_ytd_income", "YTD Income", "", "YTDINC.RPT", ""},
        {2, "view_loansal", "Loan Charge/Recov && Sal/Ben", "", "loansal.RPT", ""},
        {2, "view_hist_alm", "Historical ALM Results", "", "HISTALM.RPT", ""},
        {1, "print_reports", "Print Reports", "KR_Reports", "", ""},
        {1, "DisplayGraphs", "Display Graphs", "", "", ""},
        {2, "DisplayKeyRatios", "Plot Historical Key Ratios", "KRRatioPlots", "", ""},
        {2, "DisplayInput", "Plot Input ($)", "KRInputPlots", "", ""},
        {1, "DisplayKeyRatioReport", "Pre-defined Key Ratios Graphs", "", "", "key_ratio_workbook"},
        {1, "DisplayExcelGraphs", "Customized EXCEL Graphs", "GetExcelGraphs", "", ""},
        {0, "Help", "&Help", "", "", ""},
        {1, "HelpContents", "Contents", "", "", "help_contents"},
        {1, "HelpAbout", "About", "CopyRight", "", ""},
    };
    return table;
}

void build_key_main_menu(forms::MenuBar& bar) {
    common::build_menu_tree(bar, key_menu_table(), [](const KeyMenuEntry& e, forms::MenuItem& item) {
        // A hidden row still gets its item and its click action; it is just not visible.
        if (e.hidden) item.set_visible(false);
        // The first filled field wins, in the order window, report, command. A title or separator
        // has all three empty and keeps no action.
        if (!e.window.empty()) {
            item.on_click = [w = std::string(e.window)] { common::show_window(w); };
        } else if (!e.report.empty()) {
            item.on_click = [r = std::string(e.report)] { view_key_report(r); };
        } else if (!e.command.empty()) {
            item.on_click = [c = std::string(e.command)] { run_key_command(c); };
        }
    });
    // The Analyze title carries a command name, not a function, so the analysis itself is
    // registered here along with the bar.
    register_key_command(analysis_command, [] { analysis_click(); });
}

}  // namespace tessaly::key
