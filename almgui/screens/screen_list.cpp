/*
 * Gathers the program's screens into one list and installs them together with the Print Data
 * command and the file readers. Each screen area supplies a function that returns a ScreenModule,
 * and the headers above the list are there to declare those functions. install_screens is the
 * entry point: it sets the print command, passes the collected modules on in a single call and
 * then installs the readers. Nothing is kept here between calls, so the list is made afresh
 * whenever it is asked for.
 */
#include "almgui/screens/screen_list.h"

#include "almgui/backup/backup_readers.h"
#include "almgui/backup/backup_screens.h"
#include "almgui/backup/older_restores.h"
#include "almgui/backup/scenario_restore.h"
#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/bonds/variable_rate_bonds.h"
#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/fixed_rate_mbls.h"
#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "almgui/business_loans/ind_variable_rate_mbls.h"
#include "almgui/business_loans/loan_switches.h"
#include "almgui/business_loans/report_titles.h"
#include "almgui/business_loans/variable_rate_mbls.h"
#include "almgui/import/select_csv_file.h"
#include "almgui/loan_params/fixed_rate.h"
#include "almgui/loan_params/prepayment_modes.h"
#include "almgui/loan_params/seasonality_modes.h"
#include "almgui/loan_params/variable_rate.h"
#include "almgui/income_sim/fees_expenses.h"
#include "almgui/income_sim/index_rates.h"
#include "almgui/income_sim/interest_rate.h"
#include "almgui/income_sim/yield_tables.h"
#include "almgui/income_sim/yields_rates.h"
#include "almgui/mbs_borrowed/borr_fund_title.h"
#include "almgui/mbs_borrowed/borrowed_funds.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/mbs_checks.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "almgui/other_params/capital_adjustments.h"
#include "almgui/other_params/caps_on_arms.h"
#include "almgui/other_params/certificate_withdrawal.h"
#include "almgui/other_params/decay_rates.h"
#include "almgui/other_params/nev_guidelines.h"
#include "almgui/other_params/nev_switches.h"
#include "almgui/other_params/nmd_decay_date.h"
#include "almgui/other_params/nmd_params.h"
#include "almgui/other_params/rate_column_screens.h"
#include "almgui/other_params/stress_notes.h"
#include "almgui/other_params/stress_test.h"
#include "almgui/other_params/switch_screens.h"
#include "almgui/other_params/valuation.h"
#include "almgui/output/chart_selections.h"
#include "almgui/output/chart_window.h"
#include "almgui/output/chart_workbooks.h"
#include "almgui/output/diag_reports.h"
#include "almgui/output/input_report.h"
#include "almgui/output/print_settings.h"
#include "almgui/output/report_sets.h"
#include "almgui/output/report_viewer_window.h"
#include "almgui/shell/date_of_run.h"
#include "almgui/shell/download.h"
#include "almgui/shell/download_web.h"
#include "almgui/shell/identification.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/shell/pct30day.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/statement/chart_of_accounts.h"
#include "almgui/statement/finance_notes.h"
#include "almgui/statement/financial_data.h"
#include "almgui/statement/member_certs.h"

namespace tessaly::alm {

// A screen reaches install_screen_modules only through an entry here, so a new one needs both its
// header above and a line in this list. Where several windows share one implementation, the same
// function appears once per window with a different argument: three times for the scenario
// dialogs, six times for the print settings. For the scenario dialogs an entry is only a window
// name and a callback, such as "NewScenario" with the call that shows it, so making the list
// builds none of their forms.
std::vector<ScreenModule> screen_modules() {
    // The braces guarantee that the functions run in the order written and that the vector keeps
    // that order. The vector copies its elements out of the initialiser list, so ScreenModule has
    // to stay copyable, including whatever its callbacks capture.
    return {
        scenario_dialog_module(ScenarioDialog::New),
        scenario_dialog_module(ScenarioDialog::Open),
        scenario_dialog_module(ScenarioDialog::Delete),
        report_viewer_module(),
        chart_window_module(),
        finance_plots_module(),
        income_plots_module(),
        chart_workbooks_module(),
        report_sets_module(),
        diag_reports_module(),
        part1a_module(),
        part1b_module(),
        part1c_module(),
        part1d_module(),
        part2_module(),
        borr_fund_title_module(),
        import::select_csv_file_module(),
        download_module(),
        download_web_module(),
        alm_dates_module(),
        identification_module(),
        pct30day_module(),
        print_setting_module(Screen::Page_Number),
        print_setting_module(Screen::Report_Width),
        print_setting_module(Screen::Printer_Shading),
        print_setting_module(Screen::Printer_port),
        print_setting_module(Screen::Underline),
        print_setting_module(Screen::PrinterFont),
        financial_data_module(),
        finance_notes_module(),
        finance_titles_module(),
        member_certs_module(),
        part1e_module(),
        part1f_module(),
        part1g_titles_module(),
        part1h_titles_module(),
        interest_rate_module(),
        yield_curve_module(),
        yield_frmbs_module(),
        yields_rates_module(),
        part1g_module(),
        part1h_module(),
        fees_expenses_module(),
        fees_expenses_2_module(),
        index_rates_module(),
        fixed_rate_module(),
        variable_rate_module(),
        prepayment_modes_module(),
        seasonality_modes_module(),
        caps_on_arms_module(),
        nev_guidelines_module(),
        decay_rates_module(),
        nmd_decay_date_module(),
        nmd_params_module(),
        tax_rates_module(),
        risk_weights_module(),
        stress_test_module(),
        stress_notes_module(),
        allocation_module(),
        distressed_module(),
        convexity_module(),
        offer_rate_module(),
        mbls_switches_module(),
        certificate_withdrawal_module(),
        rsf_override_module(),
        market_risk_module(),
        suptest_module(),
        valuation_module(),
        adjust_capital_module(),
        backup_module(),
        backup_graphs_module(),
        restore_graphs_module(),
        restore_module(),
        restore_ver_91t20_module(),
        restore_ver_8_module(),
        restore_ver_7x_module(),
        restore_ver_62_module(),
    };
}

// The three steps run in sequence with no handler around them: an exception from one leaves the
// later ones undone and passes to the caller. print_input_report is handed over as the command to
// run later and is not called here.
void install_screens() {
    // Print Data goes by the active window's print writer from the modules:
    set_print_data_command(print_input_report);
    // The vector is a temporary that ends with this statement, so a pointer or reference into it
    // must not be kept beyond the call.
    install_screen_modules(screen_modules());
    // The readers have their own installer, which takes no module list; adding an entry to
    // screen_modules therefore passes nothing to this call.
    install_file_readers();
}

}  // namespace tessaly::alm
