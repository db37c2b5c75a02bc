/*
 * Gathers the modules that the screens describe themselves with into one table and installs it.
 * Each module names its window and how to open it, and may carry a print_data action, which Print
 * Data of the main window finds through the installed modules. A new screen therefore needs its
 * include and its row here before the rest of the program can reach it.
 */
#include "keygui/screens/screen_list.h"

#include "keygui/backup/key_backup.h"
#include "keygui/output/key_chart_selections.h"
#include "keygui/output/key_chart_window.h"
#include "keygui/output/key_graph_dates.h"
#include "keygui/output/key_report_viewer.h"
#include "keygui/backup/key_restore.h"
#include "keygui/output/kr_reports.h"
#include "keygui/output/pdf_file_key.h"
#include "keygui/entry/date_of_run.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/entry/hist_transfer.h"
#include "keygui/entry/key_financial.h"
#include "keygui/entry/historical_alm.h"
#include "keygui/entry/loan_sal.h"
#include "keygui/shell/main_window.h"
#include "keygui/entry/peer_group.h"
#include "keygui/entry/quarter_date_dialogs.h"
#include "keygui/entry/transfer_to_key.h"
#include "keygui/entry/ytd_income.h"

namespace tessaly::key {

// One row per window that is built, in the order of the window table. A
// window without a row says "This screen is not available yet." when its
// menu item is chosen.
const std::vector<KeyScreenModule>& key_screen_modules() {
    // Built on the first call, when each module function runs once. Later calls return the same
    // vector, so the reference stays valid until the program ends.
    static const std::vector<KeyScreenModule> modules{
        key_financial_module(),
        key_growth_module(),
        peer_group_module(),
        key_dates_module(),
        ytd_date_module(),
        loan_sal_date_module(),
        ytd_income_module(),
        loan_sal_module(),
        historical_alm_module(),
        kr_input_plots_module(),
        kr_ratio_plots_module(),
        kr_get_pie_index_module(),
        kr_get_line_index_module(),
        hist_alm_date_module(),
        transfer_to_key_module(),
        hist_transfer_module(),
        key_report_sets_module(),
        pdf_file_key_module(),
        key_report_viewer_module(),
        key_chart_window_module(),
        key_graph_to_pdf_module(),
        backup_key_module(),
        restore_key_module(),
        restore_key_v6x_module(),
        key_backup_graphs_module(),
        key_restore_graphs_module(),
        key_chart_workbooks_module(),
        key_about_module(),
    };
    return modules;
}

// Run this before anything looks up an installed module.
void install_key_screens() { install_key_screen_modules(key_screen_modules()); }

}  // namespace tessaly::key
