// The main window's menu tree, its wiring, the toolbar balloons and the help
// command, driven headless: every window the menus reach is stood in for by
// a recorder registered under the window's name.
#include "almgui/shell/main_window_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "almgui/core/window_registry.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/startup.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "tests/support/test_support.h"

using namespace tessaly;
using namespace tessaly::alm;

namespace {

// The whole bar as the user sees it, depth-first. Visibility is what each
// edition really shows (an item under a hidden menu counts as hidden).
// Targets: "W:" a window, "R:" a report file, "C:" a command, "I:"/"M:" an
// investment or business-loan import code; empty for a menu or separator.
struct Row {
    // 0 is a menu on the bar, and 1 to 3 are items below it. Rows stand depth-first, so a row's
    // parent is the nearest row above it with a smaller depth.
    int depth;
    // Empty for a separator, which therefore cannot be looked up by name.
    const char* name;
    // The stored caption, compared character for character, doubled blanks included. A literal
    // ampersand is written twice here but once in the paths given to user_choose.
    const char* caption;
    // The visibility expected in the credit union edition. A child of a hidden menu is false too,
    // so enter_part14a_bank is false here because enter_part14_bank is hidden.
    bool credit_union;
    bool bank;
    // Two characters of kind followed by the value: "R:almexec.rpt" is the report almexec.rpt, and
    // "I:5" is investment import code 5.
    const char* target;
};

// The tree test compares this table with the bar by position, so a new menu item needs its row at
// the same place. Twin items of the two editions have separate rows and may share a target:
// enter_part1a and enter_part1a_bank both open Fixed_Rate_Bonds. Each "W:" row also gets its
// window a recorder in open_main, so a new window needs no other registration here.
const Row kMenu[] = {
    {0, "filemenu", "&File", true, true, ""},
    {1, "enter_date_of_run", "Date of Run", true, true, "W:ALM_dates"},
    {1, "", "-", true, true, ""},
    {1, "new", "New Scenario", true, true, "W:NewScenario"},
    {1, "open", "Open Scenario", true, true, "W:OpenScenario"},
    {1, "", "-", true, true, ""},
    {1, "delete", "Delete Scenario", true, true, "W:DeleteScenario"},
    {1, "", "-", true, true, ""},
    {1, "back_up", "Backup Scenario", true, true, "W:Backup"},
    {1, "Backup_Graphs", "Backup Graphs", true, true, "W:BackupGraphs"},
    {1, "restore", "Restore Scenario", true, true, "W:Re_store"},
    {1, "Restore_Graphs", "Restore Graphs", true, true, "W:RestoreGraphs"},
    {1, "restore_ver_91t20", "Restore Ver 9.1T20", false, false, "W:RestoreVER91T20"},
    {1, "restore_ver_8x", "Restore Ver 8x", false, false, "W:RestoreVer8"},
    {1, "restore_ver_7x", "Restore Ver 7x", false, false, "W:RestoreVer7x"},
    {1, "restore_ver_62", "Restore Ver 6.x", false, false, "W:RestoreVer62"},
    {1, "", "-", true, true, ""},
    {1, "down_load", "Download", true, true, "C:download"},
    {1, "", "-", true, true, ""},
    {1, "Print", "Print", true, true, "C:print_data"},
    {1, "", "-", true, true, ""},
    {1, "exit", "Exit", true, true, "C:exit"},

    {0, "import_menu", "&Import", true, true, ""},
    {1, "import_investment_data_menu", "Import Investment Data", true, true, ""},
    {2, "import_finser_investments", "FinSer Format", true, true, "I:1"},
    {2, "import_raymond_james_investments", "Raymond James Format", true, true, "I:2"},
    {2, "import_vining_sparks_investments", "Vining Sparks Format", true, true, "I:4"},
    {2, "import_amherst_investments", "Amherst Securities Format", true, true, "I:5"},
    {2, "import_alloya_investments", "Alloya Corporate FCU Format", true, true, "I:3"},
    {2, "import_ftn_investments", "FTN Financial Format", true, true, "I:6"},
    {2, "import_performance_trust", "Performance Trust Format", true, true, "I:9"},
    {2, "import_fimac_investments", "FIMAC Solutions Format", true, true, "I:7"},
    {2, "import_first_empire", "First Empire Format", true, true, "I:8"},
    {1, "import_mbls_data_menu", "Import MBL Data", true, false, ""},
    {2, "import_cuso_mbls", "Business Lending Solutions CUSO (ME)", true, false, "M:11"},
    {2, "import_cuso_ohio", "Cooperative Business Services CUSO (OH)", true, false, "M:12"},
    {2, "import_cuso_MBC", "MI Business Connection CUSO", true, false, "M:13"},
    {2, "import_cuso_generic", "Generic CSV File", true, false, "M:14"},
    {2, "import_cuso_centennial", "Centennial Lending", true, false, "M:15"},
    {2, "import_cuso_MBFS", "Member Business Financial Services CUSO (PA)", true, false, "M:16"},
    {2, "import_cuso_commercial", "Commercial Alliance CUSO (MI)", true, false, "M:17"},

    {0, "enter_data_menu", "&Enter Data", true, true, ""},
    {1, "enter_investments", "1 - Investments && Member Business Loans", true, false, ""},
    {2, "enter_part1a", "1A - Fixed-Rate Bonds && CDs", true, false, "W:Fixed_Rate_Bonds"},
    {2, "enter_part1b", "1B - Fixed-Rate MBS && CMOs", true, false, "W:Fixed_Rate_MBS"},
    {2, "enter_part1c", "1C - Variable-Rate Overnight, Bonds, CDs, Fixed to Float && Float to Fixed", true, false,
     "W:Variable_Rate_Bonds"},
    {2, "enter_part1d", "1D - Variable-Rate MBS && CMOs", true, false, "W:Variable_Rate_MBS"},
    {2, "enter_part1e", "1E - Fixed-Rate MBL Portfolios", true, false, "W:Fixed_Rate_MBLs"},
    {2, "enter_part1f", "1F - Variable-Rate MBL Portfolios", true, false, "W:Variable_Rate_MBLs"},
    {2, "enter_part1g", "1G - Fixed-Rate Individual MBLs", true, false, "W:Ind_Fixed_Rate_MBLs"},
    {2, "enter_part1h", "1H - Variable-Rate Individual MBLs", true, false, "W:Ind_Variable_Rate_MBLs"},
    {1, "enter_investments_bank", "1 - Investments && Commercial Loans", false, true, ""},
    {2, "enter_part1a_bank", "1A - Fixed-Rate Bonds", false, true, "W:Fixed_Rate_Bonds"},
    {2, "enter_part1b_bank", "1B - Fixed-Rate MBS && ABS", false, true, "W:Fixed_Rate_MBS"},
    {2, "enter_part1c_bank", "1C - Variable-Rate Overnight, Bonds", false, true, "W:Variable_Rate_Bonds"},
    {2, "enter_part1d_bank", "1D - Variable-Rate MBS && ABS", false, true, "W:Variable_Rate_MBS"},
    {2, "enter_part1e_bank", "1E - Fixed-Rate Commercial Loans", false, true, "W:Fixed_Rate_MBLs"},
    {2, "enter_part1f_bank", "1F - Variable-Rate Commercial Loans", false, true, "W:Variable_Rate_MBLs"},
    {2, "enter_part1g_bank", "1G - Fixed-Rate Individual Commercial Loans", false, true, "W:Ind_Fixed_Rate_MBLs"},
    {2, "enter_part1h_bank", "1H - Variable-Rate Individual Commercial Loans", false, true,
     "W:Ind_Variable_Rate_MBLs"},
    {1, "enter_part2", "2 - Borrowed Funds", true, true, "W:Borrowed_Funds"},
    {1, "enter_part3", "3 - Member Certificate Distribution", true, false, "W:Member_certs"},
    {1, "enter_part3_bank", "3 - Certificate Distribution", false, true, "W:Member_certs"},
    {1, "enter_part4", "4 - Financial Statement", true, true, "W:Financial_data"},
    {1, "", "-", true, true, ""},
    {1, "enter_part5", "5 - Income Simulation Inputs", true, true, ""},
    {2, "enter_part5a", "5A - Shock Test, Yield Curve  && Guidelines", true, true, "W:Interest_rate"},
    {2, "enter_part5b", "5B - Fee && Other Inc, Operating Expenses && PLL", true, true, "C:part5b"},
    {2, "enter_part5c", "5C - Yields, Market Rates, Lags  && RSFs", true, true, "W:Yields_Rates"},
    {2, "enter_part5d", "5D - LIBOR && Treasury Rates", true, true, "W:IndexRates"},
    {1, "enter_part6", "6 - Fixed-Rate Loan Parameters", true, true, "W:Fixed_rate"},
    {1, "enter_part7", "7 - Variable-Rate Loan Parameters", true, true, "W:Variable_rate"},
    {1, "enter_part8", "8 - Prepayment Modes", true, true, "W:Prepayment_modes"},
    {1, "enter_part9", "9 - Seasonality Modes", true, true, "W:Seasonality_modes"},
    {1, "enter_part10", "10 - Other Parameters", true, true, ""},
    {2, "enter_part10a", "10A - Caps on VR Loans", true, true, "W:Caps_on_Arms"},
    {2, "enter_part10b", "10B - Model for Early Withdrawal of Certificates", true, true, "W:Withdrawal_of_CERTS"},
    {2, "enter_part10c", "10C - Allocation of Share Drafts && Shares", true, false, "W:Allocation_of_shares"},
    {2, "enter_part10c_bank", "10C - Allocation of Checking && Savings", false, true, "W:Allocation_of_shares"},
    {1, "enter_part11", "11 - Other NEV Settings", true, true, ""},
    {2, "enter_part11a", "11A - Policy Guidelines for NEV", true, true, "W:NEV_guidelines"},
    {2, "enter_part11b", "11B - RSF Override for NEV", true, true, "W:rsf_override"},
    {2, "enter_part11c", "11C - Regulatory IRR Matrix Override", true, true, "W:Market_risk"},
    {1, "enter_part12_bank", "12 - Non-Maturity Deposit Inputs", false, true, ""},
    {2, "enter_part12a_bank", "12A - Decay Rate Computation", false, true, "W:DecayRates"},
    {2, "enter_part12b_bank", "12B - NMD Valuation Parameters", false, true, "W:NonMaturingDepositParams"},
    {1, "enter_part12", "12 - Non-Maturity Share Inputs", true, false, ""},
    {2, "enter_part12a", "12A - Decay Rate Computation", true, false, "W:DecayRates"},
    {2, "enter_part12b", "12B - NMS Valuation Parameters", true, false, "W:NonMaturingDepositParams"},
    {1, "enter_part13", "13 - Contingency Funding Stress Test Inputs", true, true, "W:StressTestParameters"},
    {1, "enter_part14_bank", "14 - Tax &&  Valuation Inputs", false, true, ""},
    {2, "enter_part14a_bank", "14A - Tax Rates", false, true, "W:TaxRates"},
    {2, "enter_part14b_bank", "14B - Valuation Inputs", false, true, "W:Valuation"},
    {2, "enter_part14c_bank", "14C - Adjustments for Capital Ratios", false, false, "W:AdjustCapital"},
    {1, "enter_part15", "15 - Risk Weights for Cash and Other Assets", false, true, "W:RiskWgt"},

    {0, "analysis", "&Analyze ", true, true, "C:analyze"},

    {0, "present_results", "&Present Results", true, true, "C:close_about"},
    {1, "view_reports", "View Reports", true, true, ""},
    {2, "view_primary", "Primary ALM Reports", true, true, ""},
    {3, "view_exec_summary", "ALM Executive Summary", true, true, "R:almexec.rpt"},
    {3, "view_nmd_prema_bank", "Non-Maturity Deposit Premium Report", false, true, "R:nmdvalue.rpt"},
    {3, "view_nmd_prema", "Non-Maturity Share Premium Report", true, false, "R:nmdvalue.rpt"},
    {3, "view_alm_assum", "ALM Assumptions Report", true, true, "R:almassum.rpt"},
    {3, "view_alm_terms", "ALM Terminology && Definitions", true, true, "R:almterms.rpt"},
    {3, "view_financial_pct", "Financial Statement (w % of Assets)", true, true, "R:finpct.RPT"},
    {3, "view_financial_pct_nw", "Financial Statement (w % of NW)", true, true, "R:finnw.RPT"},
    {3, "view_fr_invest_mat", "Fixed-Rate Investments by Maturity/Call", true, true, "R:frinvm.rpt"},
    {3, "view_fr_invest_mat_s", "Shocked Fixed-Rate Investments by Maturity/Call", true, true, "R:frinvms.rpt"},
    {3, "view_vr_invest_mat", "VR Investments by Maturity", true, true, "R:vrinvm.rpt"},
    {3, "view_member_cert_bank", "Certificates Maturity Distribution", false, true, "R:certm.rpt"},
    {3, "view_member_cert", "Member && IRA Cerificates  Distribution", true, false, "R:certm.rpt"},
    {3, "view_borr_funds_mat", "Borrowed Funds by Maturity/Call", true, true, "R:borrm.rpt"},
    {3, "view_3yr_inc_sim", "3-Year Income Simulation Report (Shocked)", true, true, "R:multi3.rpt"},
    {3, "view_5yr_inc_sim", "5-Year Income Simulation Report (2-Page) (Shocked)", true, true, "R:multip.rpt"},
    {3, "view_3yr_inc_sim_zero", "3-Year Income Simulation Report (No Rate Change)", true, true, "R:multi3z.rpt"},
    {3, "view_5_yr_inc_sim_zero", "5-Year Income Simulation Report (2-Page) (No Rate Change)", true, true,
     "R:multipz.rpt"},
    {3, "view_3yr_key_ratio", "3-Year Simulated Key Ratios Report", true, true, "R:alminkr.rpt"},
    {3, "view_avg_maturity", "Average Life/Prepayment/Yield  Report", true, true, "R:almavgmr.rpt"},
    {3, "view_scha", "Schedule A Report", true, true, "R:alminsca.rpt"},
    {3, "view_fmv", "Current Market Value Report", true, true, "R:almfmv.rpt"},
    {3, "view_nev", "Shocked Market Value Report", true, true, "R:almshock.rpt"},
    {3, "view_liquidity", "Liquidity Report", true, true, "R:almcash.rpt"},
    {3, "view_liquidity_s", "Shocked Liquidity Report", true, true, "R:almcashs.rpt"},
    {3, "view_stress", "Contingency Funding Stress Test Report", true, true, "R:stress.rpt"},
    {2, "view_ancillary", "Ancillary Reports", true, true, ""},
    {3, "view_financial_short", "Condensed Financial Statement", true, true, "R:finshort.RPT"},
    {3, "view_5yr_inc_sim_2", "5-Year Income Simulation Report (1-Page) (Shocked)", true, true, "R:almmulti.rpt"},
    {3, "view_5yr_inc_sim_2_zero", "5-Year Income Simulation Report (1-Page) ( No Rate Change)", true, true,
     "R:almmultz.rpt"},
    {3, "view_vr_invest_mat_s", "Shocked VR Investments by Maturity", true, true, "R:vrinvms.rpt"},
    {3, "view_member_cert_bank_s", "Shocked Certificates Maturity Distribution", false, true, "R:certms.rpt"},
    {3, "view_member_cert_s", "Shocked Member && IRA Certificates  Distribution", true, false, "R:certms.rpt"},
    {3, "view_borr_funds_mat_s", "Shocked Borrowed Funds by Maturity/Call", true, true, "R:borrms.rpt"},
    {3, "view_monthly_nii", "Shocked Monthly NII Report", true, true, "R:alminmo.rpt"},
    {3, "view_monthly_nii_no_rate_change", "No Shock Monthly NII Report", true, true, "R:alminmoz.rpt"},
    {3, "view_gap", "Gap Report", true, true, "R:almgap.rpt"},
    {3, "view_gap_s", "Shocked Gap Report", true, true, "R:almgaps.rpt"},
    {3, "view_risk_wgt", "Risk Weight Report", false, true, "R:almrisk.rpt"},
    {2, "view_model_parameters", "Model Parameters", true, true, ""},
    {3, "view_part1a", "Part 1A-Fixed-Rate Bonds && CDs Inputs", true, false, "R:almpt1a.rpt"},
    {3, "view_part1a_bank", "Part 1A-Fixed-Rate Bonds", false, true, "R:almpt1a.rpt"},
    {3, "view_part1b", "Part 1B-Fixed-Rate MBS && CMOs Inputs", true, false, "R:almpt1b.rpt"},
    {3, "view_part1b_bank", "Part 1B-Fixed-Rate MBS && ABS", false, true, "R:almpt1b.rpt"},
    {3, "view_part1c", "Part 1C-Variable-Rate O/N, Bonds, CDs, Fixed to Float && Float to Fixed", true, false,
     "R:almpt1c.rpt"},
    {3, "view_part1c_bank", "Part 1C-Variable-Rate Overnight, Bonds, Cds && Flip Notes", false, true,
     "R:almpt1c.rpt"},
    {3, "view_part1d", "Part 1D-Variable-Rate MBS && CMOs", true, false, "R:almpt1d.rpt"},
    {3, "view_part1d_bank", "Part 1D-Variable-Rate MBS && CMOs", false, true, "R:almpt1d.rpt"},
    {3, "view_part1e", "Part 1E-Fixed-Rate MBL Portfolios", true, false, "R:almpt1e.rpt"},
    {3, "view_part1e_bank", "Part 1E-Fixed-Rate Commercial Loans", false, true, "R:almpt1e.rpt"},
    {3, "view_part1f", "Part 1F-Variable-Rate MBL Portfolios", true, false, "R:almpt1f.rpt"},
    {3, "view_part1f_bank", "Part 1F-Variable-Rate Commercial Loans", false, true, "R:almpt1f.rpt"},
    {3, "view_part1g", "Part 1G-Fixed-Rate Individual MBLs", true, false, "R:almpt1g.rpt"},
    {3, "view_part1g_bank", "Part 1G-Fixed-Rate Individual Commercial Loans", false, true, "R:almpt1g.rpt"},
    {3, "view_part1h", "Part 1H-Variable-Rate Individual MBLs", true, false, "R:almpt1h.rpt"},
    {3, "view_part1h_bank", "Part 1H-Variable-Rate Individual Commercial Loans", false, true, "R:almpt1h.rpt"},
    {3, "view_part2", "Part 2-Borrowed Funds Inputs", true, true, "R:almpt2.rpt"},
    {3, "view_part3", "Part 3-Member Certificate Inputs", true, false, "R:almpt3.rpt"},
    {3, "view_part3_bank", "Part 3-Certificate Inputs", false, true, "R:almpt3.rpt"},
    {3, "view_part4", "Part 4-Financial Statement", true, true, "R:almpt4.rpt"},
    {3, "view_part5", "Part 5-Income Simulation Inputs", true, true, "R:almpt5.rpt"},
    {3, "view_part6", "Part 6-Fixed-Rate Loan Parameters", true, true, "R:almpt6.rpt"},
    {3, "view_part7", "Part 7-Variable-Rate Loan Parameters", true, true, "R:almpt7.rpt"},
    {3, "view_part8", "Part 8-Prepayment Modes", true, true, "R:almpt8.rpt"},
    {3, "view_part9", "Part 9-Seasonality Modes", true, true, "R:almpt9.rpt"},
    {3, "view_part10", "Part 10-Other Parameters", true, true, "R:almpt10.rpt"},
    {3, "view_part11", "Part 11-Other NEV Settings", true, true, "R:almpt11.rpt"},
    {3, "view_part12a1", "Part12A-Decay Rate Computations(New 8 Yrs)", true, true, "R:almp12a1.rpt"},
    {3, "view_part12a2", "Part12A-Decay Rate Computations(Old 7 Yrs)", true, true, "R:almp12a2.rpt"},
    {3, "view_part12b_bank", "Part 12B-NMD Valuation Parameters", false, true, "R:almpt12b.rpt"},
    {3, "view_part12b", "Part 12B - NMS Valuation Parameters", true, false, "R:almpt12b.rpt"},
    {3, "view_part13", "Part 13 - Contingency Funding Stress Test Inputs", true, true, "R:almpt13c.rpt"},
    {3, "view_part14", "Part 14-Tax && Valuation Inputs", false, true, "R:almpt13.rpt"},
    {3, "view_part15", "Part 15-Risk Weights for Cash and Other Assets", false, true, "R:almpt14.rpt"},
    {1, "print_reports", "Print Reports", true, true, "W:Reports"},
    {1, "display_graphs", "Display/Print Graphs", true, true, ""},
    {2, "display_finance_pie", "Financial Statement Pie Charts", true, true, "W:FinancePlots"},
    {2, "display_inc_sim_graph", "Income Simulation Line Graphs", true, true, "W:IncomePlots"},
    {2, "display_change_in_nii", "Change in Net Interest Income", true, true, "W:AlmGraph"},
    {2, "display_change_in_ni", "Change in Net Income", true, true, "W:AlmGraph"},
    {1, "ExcelGraphs", "EXCEL Graphs", true, true, "W:GetExcelGraphs"},

    {0, "options", "&Options", true, true, ""},
    {1, "WebDownload", "Web Download", false, false, "W:DownloadWeb"},
    {1, "enter_ident", "Identification", true, true, "W:Identification"},
    {1, "edit_chart_of_accounts", "Chart of Accounts", true, true, "W:Finance_titles"},
    {1, "enterOfferingRates", "Switches for Current Offer/Reinvestment Rates", true, true, "W:OfferRate"},
    {1, "enterCONVEXSwitches", "Switches for Loan Convexity", true, true, "W:CONVEXSwitches"},
    {1, "enterMBLsSwitches", "Switches for Member Business Loans", true, false, "W:MBLsSwitches"},
    {1, "enterMBLsSwitches_bank", "Switches for Commercial Loans", false, true, "W:MBLsSwitches"},
    {1, "enter_NEV_suptest_flg", "Switch for NEV Supervisory Test", true, true, "W:SupTest"},
    {1, "enter_pct_30_day", "Monthly NII Adjustment", true, true, "W:Pct30Day"},
    {1, "enter_borr_fund_titles", "Borrowed Funds Titles", true, true, "W:BorrFundTitle"},
    {1, "enterFMVInvestSwitches", "Distressed Investments", true, true, "W:FMVInvestSwitches"},
    {1, "enter_print_settings", "Print Settings", true, true, ""},
    {2, "enter_pageno", "Page Numbering", true, true, "W:Page_Number"},
    {2, "enter_report_width", "Report Width", true, true, "W:Report_Width"},
    {2, "enter_print_shading", "Print Shading", true, true, "W:Printer_Shading"},
    {1, "view_print_diagnostic_reports", "View/Print Other Diagnostic Reports", true, true, ""},
    {2, "view_diagnostic_reports", "View Diagnostic Reports", true, true, ""},
    {3, "view_cash_flow_invest", "Investment Valuation && Cash Flow Report", true, true, "R:invcash.rpt"},
    {3, "view_cash_flow_invest_s", "Shocked Investment Valuation && Cash Flow Report", true, true,
     "R:invcashs.rpt"},
    {3, "view_cash_flow_borr", "Borrowed Funds Valuation && Cash Flow Report", true, true, "R:borrcash.rpt"},
    {3, "view_cash_flow_borr_s", "Shocked Borrowed Funds Valuation && Cash Flow Report", true, true,
     "R:borrcshs.rpt"},
    {3, "view_convex", "Convexity  Report", true, true, "R:convex.rpt"},
    {3, "view_mbls_switches", "Member Business Loan Switches", true, false, "R:mblssw.rpt"},
    {3, "view_mbls_switches_bank", "Commercial Loan Switches", false, true, "R:mblssw.rpt"},
    {3, "view_invest_int_rpt", "Investment Interest Report", true, true, "R:invint.rpt"},
    {3, "view_shocked_invest_int_rpt", "Shocked Investment Interest Report", true, true, "R:invints.rpt"},
    {2, "print_diagnostic_reports", "Print Diagnostic Reports", true, true, "W:DiagReports"},
    {1, "edit_part_1g_titles", "Edit Part  1G Input Report Titles", true, false, "W:Part1GTitles"},
    {1, "edit_part_1h_titles", "Edit Part 1H Input Report Titles", true, false, "W:Part1HTitles"},

    {0, "Help", "&Help", true, true, ""},
    {1, "HelpContents", "Contents", true, true, "C:help"},
    {1, "HelpAbout", "About", true, true, "C:about"},
};

// Takes the prefix with its colon, so "W:ALM_dates" gives "W:". A menu or a separator has an empty
// target and gives an empty kind.
std::string kind_of(const Row& r) { return std::string(r.target).substr(0, 2); }
std::string value_of(const Row& r) {
    std::string t = r.target;
    // The length check is needed because substr(2) on an empty target would throw. With it,
    // "W:Backup" gives "Backup" and an empty target gives an empty value.
    return t.size() > 2 ? t.substr(2) : std::string();
}

// Every item of the bar, depth-first, with its depth.
void walk(const forms::MenuItem& item, int depth, std::vector<std::pair<int, const forms::MenuItem*>>& out) {
    // The parent is stored before its children, which is the order of the rows in kMenu: File at
    // depth 0, then Date of Run at depth 1. The pointers are borrowed from the bar and hold only
    // while the bar exists.
    out.emplace_back(depth, &item);
    for (const auto& child : item.items()) walk(*child, depth + 1, out);
}

class MainWindowRig : public ::testing::Test {
protected:
    // Clears what an earlier test may have left behind: open and changed flags, registered
    // windows, recorded help calls and installed drivers.
    void SetUp() override {
        reset_program_state();
        clear_window_registry();
        clear_screen_registry();
        forms::app().reset();
        help::stand_in().clear();
        set_import_investments_driver({});
        set_import_mbls_driver({});
        set_print_data_command({});
        // The program folder is a temporary one holding a single scenario, number 0 in ALM00, so
        // tests can write that scenario's files under "ALM00/".
        program_folder = folder.path().string();
        std::filesystem::create_directory(folder / "ALM00");
        scenario_folders[0] = "ALM00";
        scenario_names[0] = "Default";
        data_location = "alm";
        user.install();
        // A message box that a test has not prepared an answer for fails the test.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        // The window goes first, while the registry and the application object it was wired to are
        // still in their working state. The drivers are emptied because tests install lambdas that
        // refer to their own local variables, which no longer exist by now.
        main.reset();
        clear_window_registry();
        set_import_investments_driver({});
        set_import_mbls_driver({});
        set_print_data_command({});
        forms::app().reset();
    }

    // The main window of an edition, with a recorder behind every window name.
    void open_main(bool bank) {
        // The edition and the title are program state, and they are set before the window is built
        // and wired. A test that checks a box's title relies on this.
        bank_edition = bank;
        app_title = edition_title(bank);
        // A second call replaces the window, which the picture test uses to go through both
        // editions.
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        // The menu is filled before the commands are installed, so its items are there when the
        // wiring is done.
        build_main_menu(main->menu(), bank);
        install_main_window_commands(*main);
        // Twin rows register the same window twice. That does no harm, because both recorders note
        // the same name.
        for (const Row& r : kMenu)
            if (kind_of(r) == "W:") record(value_of(r));
        // These windows are not the target of a menu row but are reached through code: the viewer
        // behind the reports, Download after its warning, and the two layouts of part 5B.
        for (const char* w : {"TextControl", "Download", "Fees_and_expenses", "Fees_and_expenses_2"}) record(w);
    }
    void record(const std::string& window) {
        // The name is captured by value because the registry keeps the function after this call
        // has returned.
        register_window(window, [this, window] { opened.push_back(window); });
    }
    // Finds hidden items too, so tests can ask about items of the other edition.
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }

    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
    // Window names in the order in which they were opened. A test that clicks several items and
    // wants to judge each one alone has to clear it in between.
    std::vector<std::string> opened;
};

// ---- The menu tree -----------------------------------------------------------

class MenuTree : public MainWindowRig, public ::testing::WithParamInterface<bool> {};

// Walks the real bar and the table side by side. Name, caption, depth and visibility are checked
// for every row, but the target only for visible items without children. The bank items are thus
// clicked in the bank run, and rows hidden in both editions are never clicked.
TEST_P(MenuTree, EveryItemHasItsNameCaptionVisibilityAndTarget) {
    const bool bank = GetParam();
    open_main(bank);
    std::vector<Integer> investments, mbls;
    // The drivers only note the code they are given. They refer to the local vectors, so they must
    // not be called after this test ends; TearDown removes them.
    set_import_investments_driver([&](Integer& code) { investments.push_back(code); });
    set_import_mbls_driver([&](Integer& code) { mbls.push_back(code); });

    std::vector<std::pair<int, const forms::MenuItem*>> bar;
    for (const auto& menu : main->menu().menus()) walk(*menu, 0, bar);
    // This has to be an ASSERT: the loop indexes kMenu with positions of the bar, and a longer bar
    // would read past the table's end.
    ASSERT_EQ(bar.size(), std::size(kMenu)) << "the bar holds exactly the items of the table";

    for (size_t i = 0; i < bar.size(); ++i) {
        const Row& r = kMenu[i];
        // walk hands out const pointers, but a click needs a changeable item. The cast is valid
        // because the items belong to the window's own menu, which is not const.
        forms::MenuItem& it = const_cast<forms::MenuItem&>(*bar[i].second);
        SCOPED_TRACE(std::string(r.name) + " " + r.caption);
        EXPECT_EQ(bar[i].first, r.depth);
        EXPECT_EQ(it.name(), r.name);
        EXPECT_EQ(it.caption(), r.caption);
        const bool shown = bank ? r.bank : r.credit_union;
        EXPECT_EQ(it.really_visible(), shown);
        // present_results has a command in the table but also has children, so it is skipped here.
        // Its command is covered by the about box test below.
        if (!shown || it.has_items() || it.is_separator()) continue;

        const std::string kind = kind_of(r), value = value_of(r);
        // Both are cleared for each row, so a click that does nothing cannot pass on the result of
        // the click before it.
        opened.clear();
        report_file_name.clear();
        if (kind == "W:") {
            // Comparing the whole vector also catches a click that opens a second window.
            ASSERT_TRUE(it.user_click());
            EXPECT_EQ(opened, std::vector<std::string>{value});
        } else if (kind == "R:") {
            // A report item does two things: it stores the file name and opens the one viewer
            // window, which serves all the reports.
            ASSERT_TRUE(it.user_click());
            EXPECT_EQ(report_file_name, value);
            EXPECT_EQ(opened, std::vector<std::string>{"TextControl"});
        } else if (kind == "I:" || kind == "M:") {
            ASSERT_TRUE(it.user_click());
            const auto& calls = kind == "I:" ? investments : mbls;
            ASSERT_FALSE(calls.empty());
            // The vectors grow over the whole run, so the latest call is the last element.
            // Clicking the Amherst item, "I:5", must add a 5 and leave 5 in import_format_code as
            // well.
            EXPECT_EQ(calls.back(), std::stoi(value));
            EXPECT_EQ(import_format_code, std::stoi(value));
        } else {
            ASSERT_EQ(kind, "C:");
            // The commands' effects have tests of their own; here only that the
            // table names the right one.
            const MainMenuEntry* e = main_menu_entry(r.name);
            ASSERT_NE(e, nullptr);
            // The table entry is checked instead of a click, since commands such as exit and
            // download would change the state or ask questions.
            EXPECT_EQ(e->action, MenuAction::Command);
            EXPECT_EQ(e->target, value);
        }
    }
}

// At startup set_edition_menus runs over a bar that was already built for its edition. It must not
// show, hide or rename anything that the table has settled.
TEST_P(MenuTree, StartupEditionStepLeavesTheTableVisibility) {
    const bool bank = GetParam();
    open_main(bank);
    set_edition_menus(main->menu());
    for (const Row& r : kMenu) {
        // Separators have no name to look up.
        if (!*r.name) continue;
        SCOPED_TRACE(r.name);
        EXPECT_EQ(item(r.name).really_visible(), bank ? r.bank : r.credit_union);
        EXPECT_EQ(item(r.name).caption(), r.caption);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, MenuTree, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bank" : "CreditUnion"; });

// Counts rows and not files, so a pair of twins on one report file counts twice. 80 less 17 and 14
// leaves 49 items shown in both editions, which makes 66 report items for the bank and 63 for the
// credit union.
TEST(ReportItems, EightyItemsSeventeenBankOnlyFourteenCreditUnionOnly) {
    int reports = 0, bank_only = 0, cu_only = 0;
    std::set<std::string> files;
    for (const Row& r : kMenu) {
        if (kind_of(r) != "R:") continue;
        ++reports;
        if (r.bank && !r.credit_union) ++bank_only;
        if (r.credit_union && !r.bank) ++cu_only;
    }
    EXPECT_EQ(reports, 80);
    EXPECT_EQ(bank_only, 17);
    EXPECT_EQ(cu_only, 14);
}

// The files are written with lower case names, while three of the menu's names end in ".RPT". On a
// file system that tells case apart, those three open only if the lookup ignores case.
TEST_F(MainWindowRig, ReportFilesAreFoundInTheScenarioFolderWhateverTheirCase) {
    open_main(false);
    for (const Row& r : kMenu) {
        if (kind_of(r) != "R:") continue;
        std::string lower = value_of(r);
        // The cast to unsigned char is needed because tolower is undefined for a negative char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        folder.write("ALM00/" + lower, "\\L080report\r\n");
    }
    // These are the three items whose stored name has the upper case ending: finpct.RPT, finnw.RPT
    // and finshort.RPT.
    for (const char* item_name : {"view_financial_pct", "view_financial_pct_nw", "view_financial_short"}) {
        SCOPED_TRACE(item_name);
        ASSERT_TRUE(item(item_name).user_click());
        EXPECT_TRUE(common::data_file_exists(report_file_name)) << report_file_name;
        // Reading the line back shows that the name leads to the file's contents and not just to
        // an existing entry. The line end is not part of the result.
        EXPECT_EQ(common::open_data_file_in(report_file_name).line_input(), "\\L080report");
    }
}

// The part number and the file number differ here: Part 14 shows almpt13.rpt, Part 15 shows
// almpt14.rpt and Part 13 shows almpt13c.rpt. Matching the names to the numbers would open the
// wrong reports.
TEST_F(MainWindowRig, PartFourteenShowsTheViewerOnAlmpt13InTheBankEdition) {
    open_main(true);
    EXPECT_TRUE(main->menu().user_choose(
        {"Present Results", "View Reports", "Model Parameters", "Part 14-Tax & Valuation Inputs"}));
    EXPECT_EQ(report_file_name, "almpt13.rpt");
    EXPECT_EQ(opened, std::vector<std::string>{"TextControl"});
}

// The path that works in the bank edition must fail here before anything runs, so the report name
// stays empty and no window opens.
TEST_F(MainWindowRig, PartFourteenIsNotInTheCreditUnionEdition) {
    open_main(false);
    EXPECT_FALSE(main->menu().user_choose(
        {"Present Results", "View Reports", "Model Parameters", "Part 14-Tax & Valuation Inputs"}));
    EXPECT_EQ(report_file_name, "");
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainWindowRig, WindowNotInTheProgramYetSaysSo) {
    open_main(false);
    // open_main has put a recorder behind this name, so it is taken out again to leave the menu
    // item without a window.
    unregister_window("Financial_data");
    user.answer_when("This screen is not available yet.", dialogs::Answer::OK);
    // The choice itself succeeds, since the item is visible and its handler runs. Only the window
    // behind it is lacking, and the message says so.
    EXPECT_TRUE(main->menu().user_choose({"Enter Data", "4 - Financial Statement"}));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "This screen is not available yet.");
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_TRUE(opened.empty());
}

// Choosing a second report while the viewer is open must bring the same window forward, and the
// new file name must already be stored by then. The activation handler reads report_file_name, so
// opening before storing would record the old report.
TEST_F(MainWindowRig, ViewerShownAgainComesForwardWithTheNewReport) {
    open_main(false);
    forms::Form viewer("TextControl", forms::FormKind::MdiChild);
    std::vector<std::string> loaded;
    viewer.on_load = [&] { loaded.push_back(report_file_name); };
    viewer.on_activate = [&] { loaded.push_back("front:" + report_file_name); };
    // Registered after open_main, so that the real form takes the place of the recorder under this
    // name.
    register_form_window("TextControl", viewer);
    forms::Form other("Interest_rate", forms::FormKind::MdiChild);
    ASSERT_TRUE(item("view_exec_summary").user_click());
    // Another window is put in front first. Otherwise the viewer would already be active and its
    // coming forward could not be seen.
    other.show();
    EXPECT_EQ(main->active_child(), &other);
    ASSERT_TRUE(item("view_gap").user_click());
    EXPECT_EQ(main->active_child(), &viewer);
    EXPECT_EQ(report_file_name, "almgap.rpt");
    // The first entry is the load with the first report and the last is the activation with the
    // second. What lies between them is left open.
    EXPECT_EQ(loaded.front(), "almexec.rpt");
    EXPECT_EQ(loaded.back(), "front:almgap.rpt");
}

// ---- Items that do more than show a window ----------------------------------

struct Part5BCase {
    // Used for the name of the generated test and in failure messages.
    const char* label;
    const char* file;  // nullptr: no feeexptp.dat
    // The one window that the menu item is expected to open for this file.
    const char* window;
};

// GoogleTest finds this function by its name and prints the label. Without it, it would print the
// struct's raw bytes.
void PrintTo(const Part5BCase& c, std::ostream* os) { *os << c.label; }

class Part5B : public MainWindowRig, public ::testing::WithParamInterface<Part5BCase> {};

// The item reads feeexptp.dat of the current scenario to choose between two windows, and clears
// the load and changed flags of both layouts on the way.
TEST_P(Part5B, LayoutFollowsFeeexptp) {
    const auto& c = GetParam();
    open_main(false);
    // A null pointer leaves the file out, while an empty string writes a file of no bytes. These
    // are two cases of their own.
    if (c.file) folder.write("ALM00/feeexptp.dat", c.file);
    // All four flags are raised beforehand, because a fresh state has them false and the clearing
    // would not show.
    part5b1_load_tmp = part5b2_load_tmp = true;
    part_changed[Screen::Fees_and_expenses] = true;
    part_changed[Screen::Fees_and_expenses_2] = true;
    EXPECT_TRUE(main->menu().user_choose(
        {"Enter Data", "5 - Income Simulation Inputs", "5B - Fee & Other Inc, Operating Expenses & PLL"}));
    EXPECT_EQ(opened, std::vector<std::string>{c.window});
    EXPECT_FALSE(part5b1_load_tmp);
    EXPECT_FALSE(part5b2_load_tmp);
    EXPECT_FALSE(part_changed[Screen::Fees_and_expenses]);
    EXPECT_FALSE(part_changed[Screen::Fees_and_expenses_2]);
}

// The first layout is chosen for a 1 and when there is nothing to read, with an empty file or
// none. Any other content tried here, 2, 0 or text that is no number, gives the second layout.
INSTANTIATE_TEST_SUITE_P(
    Files, Part5B,
    ::testing::Values(Part5BCase{"One", " 1 \r\n", "Fees_and_expenses"},
                      Part5BCase{"Two", " 2 \r\n", "Fees_and_expenses_2"},
                      Part5BCase{"Zero", "0\r\n", "Fees_and_expenses_2"},
                      Part5BCase{"NotANumber", "x\r\n", "Fees_and_expenses_2"},
                      Part5BCase{"Empty", "", "Fees_and_expenses"},
                      Part5BCase{"Missing", nullptr, "Fees_and_expenses"}),
    [](const auto& info) { return std::string(info.param.label); });

// The exception to the clearing above: a layout that is already open may hold unsaved edits, so
// its changed flag has to stay. The other layout is not open and its flag is cleared as usual.
TEST_F(MainWindowRig, Part5BKeepsTheChangedFlagOfAnOpenLayout) {
    open_main(false);
    folder.write("ALM00/feeexptp.dat", " 1 \r\n");
    part_open[Screen::Fees_and_expenses] = true;
    part_changed[Screen::Fees_and_expenses] = true;
    part_changed[Screen::Fees_and_expenses_2] = true;
    ASSERT_TRUE(item("enter_part5b").user_click());
    EXPECT_TRUE(part_changed[Screen::Fees_and_expenses]) << "its edits must still be asked about";
    EXPECT_FALSE(part_changed[Screen::Fees_and_expenses_2]);
}

// The same item is chosen twice, answered first with No and then with Yes. The window list is
// still empty after the first, so the question comes before the window opens.
TEST_F(MainWindowRig, DownloadWarningNoLeavesEverythingYesShowsDownload) {
    open_main(false);
    user.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    ASSERT_TRUE(main->menu().user_choose({"File", "Download"}));
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(main->menu().user_choose({"File", "Download"}));
    EXPECT_EQ(opened, std::vector<std::string>{"Download"});
    ASSERT_EQ(user.boxes().size(), 2u);
    const auto& box = user.boxes()[0].box;
    // The text is compared whole, line breaks included, because they set how the box is laid out.
    EXPECT_EQ(box.text,
              "Are you certain that you have a download feature?\nIf you are not certain or do not have a download "
              "feature,\nselect NO to avoid zeroing out the financial statement,\nyields, costs and member "
              "certificates. If you do have a\ndownload feature and you wish to proceed with the download\n"
              "function, select YES.");
    EXPECT_EQ(box.buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
}

// Two of the items open the same AlmGraph window, which can only tell them apart by the values
// stored before it shows. Each item therefore has to set them itself, and the second must
// overwrite what the first left.
TEST_F(MainWindowRig, ChartItemsStoreTheirSettingsBeforeShowingTheirWindow) {
    open_main(false);
    graph_mode = 0;
    ASSERT_TRUE(item("display_finance_pie").user_click());
    EXPECT_EQ(graph_help_context, 2200);
    // Starts from 0 and must still be 0 here, while the change in net interest income item below
    // sets it to 4.
    EXPECT_EQ(graph_mode, 0) << "the pie charts leave the chart values to their selection screen";
    ASSERT_TRUE(item("display_inc_sim_graph").user_click());
    EXPECT_EQ(graph_help_context, 2300);
    ASSERT_TRUE(item("display_change_in_nii").user_click());
    EXPECT_EQ(graph_help_context, 2400);
    EXPECT_EQ(graph_mode, 4);
    EXPECT_EQ(graph_title, "Change in Net Interest Income");
    EXPECT_EQ(graph_axis_title, "% Change in Net Interest Income");
    EXPECT_EQ(graph_file_name, "niichg.grf");
    ASSERT_TRUE(item("display_change_in_ni").user_click());
    EXPECT_EQ(graph_help_context, 2500);
    EXPECT_EQ(graph_title, "Change in Net Income");
    EXPECT_EQ(graph_axis_title, "% Change in Net Income");
    EXPECT_EQ(graph_file_name, "nichg.grf");
    EXPECT_EQ(opened, (std::vector<std::string>{"FinancePlots", "IncomePlots", "AlmGraph", "AlmGraph"}));
}

// Unlike the other commands, this one runs when a menu on the bar drops down, so the test opens
// the menu instead of choosing an item from it.
TEST_F(MainWindowRig, OpeningPresentResultsClosesTheAboutBox) {
    open_main(false);
    show_about_box();
    ASSERT_TRUE(part_open[Screen::About]);
    EXPECT_TRUE(item("present_results").user_open());
    EXPECT_FALSE(part_open[Screen::About]);
    EXPECT_FALSE(about_box()->loaded());
    EXPECT_TRUE(item("present_results").user_open()) << "with no about box it does nothing";
}

// Goes through the command's three outcomes: no child window gives "Nothing to Print", a child
// window without a print command gives the not available message, and an installed command is run.
// The menu item and the toolbar button have to behave alike.
TEST_F(MainWindowRig, PrintWaitsForTheInputReportPrinting) {
    open_main(false);
    user.answer_when("Nothing to Print", dialogs::Answer::OK);
    ASSERT_TRUE(main->menu().user_choose({"File", "Print"}));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Nothing to Print");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OK);
    EXPECT_EQ(user.boxes()[0].shown_title, app_title);

    forms::Form child("Financial_data", forms::FormKind::MdiChild);
    child.show();
    user.answer_when("not available yet", dialogs::Answer::OK);
    EXPECT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
    EXPECT_EQ(user.boxes().size(), 2u);
    // The child is unloaded before the command is installed. That the count still reaches 2 shows
    // that an installed command is called even with no window in front.
    child.unload();
    int prints = 0;
    set_print_data_command([&] { ++prints; });
    ASSERT_TRUE(main->menu().user_choose({"File", "Print"}));
    EXPECT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
    EXPECT_EQ(prints, 2);
}

// The code is stored whether or not a driver is there to use it, so import_format_code holds 5
// after the message.
TEST_F(MainWindowRig, ImportWithoutADriverSaysSoAndKeepsTheCode) {
    open_main(false);
    user.answer_when("not available yet", dialogs::Answer::OK);
    ASSERT_TRUE(item("import_amherst_investments").user_click());
    EXPECT_EQ(import_format_code, 5);
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(MainWindowRig, ExitButtonRunsTheExitCommand) {
    open_main(false);
    // Index 0 stands for the one scenario that SetUp made, which is what the exit command has to
    // write out.
    last_scenario_index = 0;
    EXPECT_TRUE(main->get<forms::ThreeDButton>("exit_icon").user_click());
    EXPECT_TRUE(forms::app().ended());
    // The control file goes to the program folder, beside the scenario folders and not inside one
    // of them.
    EXPECT_TRUE(std::filesystem::exists(folder / "scenario.ctl"));
}

// The labels are shortcuts into the Identification window: Label3 goes to Text(6), the telephone,
// and Label2 to Text(4), the contact. A double click on Label1 opens the window as well.
TEST_F(MainWindowRig, TelephoneLabelOpensIdentificationAtTheTelephoneField) {
    open_main(false);
    forms::Form ident("Identification", forms::FormKind::MdiChild);
    // A recorder would not do here, because the focus has to land on a real box. Indexes 0 to 7
    // match the eight lines of the identification.
    for (int i = 0; i <= 7; ++i) ident.add_indexed<forms::TextBox>("Text", i);
    register_form_window("Identification", ident);
    main->get<forms::Label>("Label3").user_click();
    EXPECT_TRUE(ident.visible());
    EXPECT_EQ(ident.active_control(), ident.find("Text", 6));
    main->get<forms::Label>("Label2").user_click();
    EXPECT_EQ(ident.active_control(), ident.find("Text", 4));
    // Unloaded first, so that its being visible afterwards can only come from the double click.
    ident.unload();
    main->get<forms::Label>("Label1").user_dbl_click();
    EXPECT_TRUE(ident.visible());
}

// ---- Help ------------------------------------------------------------------

struct HelpCase {
    const char* label;
    // The link topic given to the child window, which is the key the help command looks up.
    const char* topic;
    // Puts program state in place for the keys whose context is worked out. It is left empty where
    // the key alone decides.
    std::function<void()> setup;
    int context;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.label; }

class HelpContext : public MainWindowRig, public ::testing::WithParamInterface<HelpCase> {};

// The child is shown and checked to be the active one before help is chosen, since the command
// takes its key from the window in front. Just one help call may result.
TEST_P(HelpContext, ActiveWindowKeyGivesItsContext) {
    const auto& c = GetParam();
    open_main(false);
    // The test is needed because calling an empty std::function throws.
    if (c.setup) c.setup();
    forms::Form child(c.topic, forms::FormKind::MdiChild);
    child.set_link_topic(c.topic);
    child.show();
    ASSERT_EQ(main->active_child(), &child);
    ASSERT_TRUE(main->menu().user_choose({"Help", "Contents"}));
    ASSERT_EQ(help::stand_in().calls().size(), 1u);
    EXPECT_EQ(help::stand_in().calls()[0].help_file, "almhelp.chm");
    EXPECT_EQ(help::stand_in().calls()[0].context, c.context);
}

// Most keys have a fixed context. Three depend on state: Stepup gives 111, 113 and 112 for the
// kinds 10, 11 and 12, which is not in number order; TextControl gives 3510 for the convexity and
// cash flow reports and 2000 for the other one tried; AlmGraph passes on graph_help_context, which
// is 0 before any chart item. A key that is empty, not listed or written in another case falls
// back to 10.
INSTANTIATE_TEST_SUITE_P(
    Keys, HelpContext,
    ::testing::Values(HelpCase{"DateOfRun", "ALM_dates", {}, 10}, HelpCase{"NewScenario", "New_scen", {}, 20},
                      HelpCase{"RestoreOfOlderVersion", "Re_store", {}, 70},
                      HelpCase{"RestoreVer7x", "RestoreVer7x", {}, 75},
                      HelpCase{"Bonds", "Fixed_Rate_Bonds", {}, 110},
                      HelpCase{"StepUp", "Stepup", [] { stepup_bond_kind = 10; }, 111},
                      HelpCase{"StepUpWithCalls", "Stepup", [] { stepup_bond_kind = 11; }, 113},
                      HelpCase{"StepDown", "Stepup", [] { stepup_bond_kind = 12; }, 112},
                      HelpCase{"IndividualLoans", "Ind_Variable_Rate_MBLS", {}, 180},
                      HelpCase{"SecondFeeLayout", "Fees_and_expenses_2", {}, 520},
                      HelpCase{"NmdParams", "NMDParams", {}, 1220},
                      HelpCase{"ViewerOnConvexity", "TextControl", [] { report_file_name = "convex.rpt"; }, 3510},
                      HelpCase{"ViewerOnCashFlow", "TextControl", [] { report_file_name = "borrcshs.rpt"; }, 3510},
                      HelpCase{"ViewerOnOtherReport", "TextControl", [] { report_file_name = "almexec.rpt"; }, 2000},
                      HelpCase{"ChartFromNetIncome", "AlmGraph", [] { graph_help_context = 2500; }, 2500},
                      HelpCase{"ChartBeforeAnyChartItem", "AlmGraph", {}, 0},
                      HelpCase{"ConvexSwitches", "ConvexSwitches", {}, 3220},
                      HelpCase{"ExcelGraphs", "GetExcelGraphs", {}, 3530},
                      HelpCase{"KeyComparedWithCase", "fixed_rate_bonds", {}, 10},
                      HelpCase{"WindowWithoutListedKey", "About", {}, 10},
                      HelpCase{"WindowWithoutKey", "", {}, 10}),
    [](const auto& info) { return std::string(info.param.label); });

// The same fallback of 10 applies with no child window at all, here reached through the toolbar
// button instead of the menu.
TEST_F(MainWindowRig, HelpWithNoChildWindowGivesContextTen) {
    open_main(false);
    ASSERT_EQ(main->active_child(), nullptr);
    EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
    ASSERT_EQ(help::stand_in().calls().size(), 1u);
    EXPECT_EQ(help::stand_in().calls()[0].help_file, "almhelp.chm");
    EXPECT_EQ(help::stand_in().calls()[0].context, 10);
}

// Checks the whole chain from menu item to help page: the item stores the report name or the
// chart's context, its window comes to the front, and help reads both. The help command is called
// after each step, because the next item overwrites the state.
TEST_F(MainWindowRig, HelpFollowsTheReportTheMenuChoseAndTheLastChartItem) {
    open_main(false);
    forms::Form viewer("TextControl", forms::FormKind::MdiChild);
    viewer.set_link_topic("TextControl");
    register_form_window("TextControl", viewer);
    forms::Form graph("AlmGraph", forms::FormKind::MdiChild);
    graph.set_link_topic("AlmGraph");
    register_form_window("AlmGraph", graph);
    forms::Form pies("FinancePlots", forms::FormKind::MdiChild);
    pies.set_link_topic("FinancePlots");
    // The pie-chart selection opens the chart window itself.
    register_window("FinancePlots", [&] { graph.show(); });

    ASSERT_TRUE(item("view_convex").user_click());
    help_command();
    ASSERT_TRUE(item("view_exec_summary").user_click());
    help_command();
    ASSERT_TRUE(item("display_change_in_ni").user_click());
    help_command();
    ASSERT_TRUE(item("display_finance_pie").user_click());
    help_command();
    std::vector<int> contexts;
    for (const auto& call : help::stand_in().calls()) {
        EXPECT_EQ(call.help_file, "almhelp.chm");
        contexts.push_back(call.context);
    }
    // The last two calls come from the same AlmGraph window. The context moves from 2500 to 2200
    // because the pie chart item stored its own value before the window was shown again.
    EXPECT_EQ(contexts, (std::vector<int>{3510, 2000, 2500, 2200}));
}

// A failing help service never reaches the user.
class ThrowingHelp : public help::Service {
public:
    // Throws from inside the call, so only a catch in the help command can keep the exception from
    // its caller.
    bool show(const std::string&, int) override { throw std::runtime_error("no help viewer"); }
};

TEST_F(MainWindowRig, FailingHelpCallIsIgnored) {
    open_main(false);
    ThrowingHelp failing;
    help::set_service(&failing);
    EXPECT_NO_THROW(help_command());
    // The service is a local object, so the pointer to it has to be withdrawn before the test
    // ends. EXPECT_NO_THROW does not leave the test when it fails, so this line is still reached.
    help::set_service(nullptr);
}

// ---- Toolbar balloons -----------------------------------------------------------

TEST_F(MainWindowRig, ToolbarHoldsFourButtonsAndTheLabels) {
    // The positions matter to the balloon tests below, which work with distances from a button's
    // own corner.
    open_main(false);
    const char* names[] = {"analysis_icon", "print_icon", "help_icon", "exit_icon"};
    auto& picture = main->get<forms::PictureBox>("Picture1");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        auto& b = main->get<forms::ThreeDButton>(names[i]);
        EXPECT_EQ(b.container(), &picture);
        // Buttons stand edge to edge inside the picture box: 600 wide, they start at 0, 600, 1200
        // and 1800.
        EXPECT_EQ(b.left(), 600 * i);
        EXPECT_EQ(b.top(), 0);
        EXPECT_EQ(b.width(), 600);
        EXPECT_EQ(b.height(), 600);
    }
    auto& balloon = main->get<forms::PictureBox>("pctHelpBalloon");
    // The balloon is hidden and its timer off until the pointer moves onto a button.
    EXPECT_FALSE(balloon.visible());
    EXPECT_EQ(balloon.back_color(), forms::rgb(255, 255, 128));
    EXPECT_TRUE(balloon.font().bold);
    EXPECT_FALSE(main->get<forms::Timer>("tmrHelp").enabled());
    EXPECT_EQ(main->get<forms::Label>("Label3").left(), 3600);
    EXPECT_EQ(main->get<forms::Label>("Label3").top(), 405);
}

// The pictures are the program's own SVG files, compiled into it from
// common/icons (the toolbar's, both programs') and almgui/icons (the
// windows'): each button shows one (no caption), and each edition's main
// window carries its own icon.
TEST_F(MainWindowRig, ToolbarButtonsAndTheMainWindowShowTheProgramsOwnPictures) {
    // tests/fixtures/x -> the source tree
    const auto source = test::fixture("x").parent_path().parent_path().parent_path();
    auto file_of = [&](const std::string& path) {
        // rfind with position 0 can match only at the start, so this asks whether the path begins
        // with the icon folder.
        EXPECT_EQ(path.rfind(kIconFolder, 0), 0u) << path;
        const std::string name = path.substr(std::string(kIconFolder).size());
        const auto toolbar = source / "common" / "icons" / name;
        // The shared toolbar folder is looked in first, and a name that is not there is taken from
        // the windows' own folder.
        return std::filesystem::exists(toolbar) ? toolbar : source / "almgui" / "icons" / name;
    };
    // Collected over both editions: four buttons twice make eight insertions. Four distinct paths
    // at the end mean that the editions share their toolbar pictures and that no two buttons show
    // the same one.
    std::set<std::string> pictures;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        open_main(bank);
        for (const auto& b : toolbar_buttons()) {
            SCOPED_TRACE(b.name);
            const auto& button = main->get<forms::ThreeDButton>(b.name);
            EXPECT_EQ(button.caption(), "");
            // The picture has the size of its button, 600 by 600, so it fills it exactly.
            EXPECT_EQ(button.picture().width, 600);
            EXPECT_EQ(button.picture().height, 600);
            const std::string svg = test::read_bytes(file_of(button.picture().path));
            EXPECT_NE(svg.find("viewBox=\"0 0 40 40\""), std::string::npos) << "drawn on the 40-pixel grid";
            pictures.insert(button.picture().path);
        }
        EXPECT_EQ(main->icon(), program_icon(bank));
        // The icon is checked to be a real SVG file, so a path that names an unrelated file would
        // not pass.
        EXPECT_NE(test::read_bytes(file_of(main->icon())).find("<svg"), std::string::npos);
    }
    EXPECT_EQ(pictures.size(), 4u);
    // The editions share the toolbar but not the program icon.
    EXPECT_NE(program_icon(false), program_icon(true));
}

TEST_F(MainWindowRig, BalloonAfterHalfASecondOnExitAndGoneWhenThePointerLeaves) {
    open_main(false);
    auto& exit_icon = main->get<forms::ThreeDButton>("exit_icon");
    auto& balloon = main->get<forms::PictureBox>("pctHelpBalloon");
    exit_icon.user_mouse_move(300, 300);
    // Holding the capture is what lets the button see the pointer go past its edge, which later
    // takes the balloon away.
    EXPECT_EQ(forms::app().capture(), &exit_icon);
    // The steps add up to the exact limit: 250 and 249 make 499 milliseconds with no balloon yet,
    // and one more makes 500 and shows it. Had the second move restarted the delay, the balloon
    // would still be hidden at 500.
    forms::app().advance(250);
    exit_icon.user_mouse_move(320, 310);  // moving on the button does not restart the delay
    forms::app().advance(249);
    EXPECT_FALSE(balloon.visible());
    forms::app().advance(1);
    ASSERT_TRUE(balloon.visible());
    EXPECT_EQ(toolbar_tip_text, "Exit Program");
    // The balloon lines up with its button: Exit is the fourth, so its left edge is 3 times 600,
    // or 1800.
    EXPECT_EQ(balloon.left(), 1800);
    EXPECT_EQ(balloon.top(), 420);
    // The width is measured with one trailing blank, which leaves a little room on the right. The
    // printed text itself has no blank.
    EXPECT_EQ(balloon.width(), balloon.text_width("Exit Program "));
    EXPECT_EQ(balloon.height(), balloon.text_height("Exit Program"));
    ASSERT_EQ(balloon.printed().size(), 1u);
    EXPECT_EQ(balloon.printed()[0].text, "Exit Program");
    EXPECT_EQ(balloon.printed()[0].x, 0);
    EXPECT_EQ(balloon.printed()[0].y, 0);
    // The timer stops once it has fired, so it does not keep printing into the balloon.
    EXPECT_FALSE(main->get<forms::Timer>("tmrHelp").enabled());

    forms::app().advance(2000);
    EXPECT_TRUE(balloon.visible()) << "it stays while the pointer rests";
    // The button is 600 wide, so x = 650 lies outside it. The move hides the balloon and also has
    // to give the capture back, or later pointer moves would still go to this button.
    exit_icon.user_mouse_move(650, 300);  // off the right edge
    EXPECT_FALSE(balloon.visible());
    EXPECT_EQ(forms::app().capture(), nullptr);
}

// Leaving after 400 milliseconds has to cancel the delay and not just pause it: another 1000 pass
// and the balloon stays hidden.
TEST_F(MainWindowRig, PointerThatLeavesBeforeTheDelayShowsNoBalloon) {
    open_main(false);
    auto& print_icon = main->get<forms::ThreeDButton>("print_icon");
    print_icon.user_mouse_move(10, 10);
    forms::app().advance(400);
    print_icon.user_mouse_move(10, -5);  // above the button
    forms::app().advance(1000);
    EXPECT_FALSE(main->get<forms::PictureBox>("pctHelpBalloon").visible());
}

TEST_F(MainWindowRig, MovingToTheNextButtonGivesItsOwnBalloon) {
    open_main(false);
    auto& analysis = main->get<forms::ThreeDButton>("analysis_icon");
    auto& print_icon = main->get<forms::ThreeDButton>("print_icon");
    auto& balloon = main->get<forms::PictureBox>("pctHelpBalloon");
    analysis.user_mouse_move(500, 300);
    forms::app().advance(500);
    ASSERT_TRUE(balloon.visible());
    EXPECT_EQ(balloon.printed().back().text, "Run Analysis");
    EXPECT_EQ(balloon.left(), 0);
    // The captured button sees the pointer past its right edge first.
    print_icon.user_mouse_move(20, 300);
    // The first move only ends the old balloon, because the captured button takes it: x = 20 on
    // the print button is 620 on the one before it, past its width of 600.
    EXPECT_FALSE(balloon.visible());
    // With the capture released, this second move reaches the print button itself and starts a
    // fresh delay of 500 milliseconds.
    print_icon.user_mouse_move(30, 300);
    forms::app().advance(500);
    ASSERT_TRUE(balloon.visible());
    EXPECT_EQ(balloon.printed().back().text, "Print Data");
    EXPECT_EQ(balloon.left(), 600);
    EXPECT_EQ(balloon.top(), 420);
}

// The click must take the balloon down itself, since the pointer is still on the button and no
// move away from it would do so.
TEST_F(MainWindowRig, HelpButtonHidesTheBalloonBeforeHelp) {
    open_main(false);
    auto& help_icon = main->get<forms::ThreeDButton>("help_icon");
    help_icon.user_mouse_move(100, 100);
    forms::app().advance(500);
    ASSERT_TRUE(main->get<forms::PictureBox>("pctHelpBalloon").visible());
    EXPECT_TRUE(help_icon.user_click());
    EXPECT_FALSE(main->get<forms::PictureBox>("pctHelpBalloon").visible());
    EXPECT_EQ(help::stand_in().calls().size(), 1u);
}

}  // namespace

namespace {

// Every context the help command can give has a page of its own.
TEST(HelpPages, EveryContextHasItsOwnTopicPage) {
    // Two steps up from tests/fixtures is the source tree, and the help folder lies directly in
    // it.
    const std::filesystem::path shipped =
        std::filesystem::path(TESSALY_FIXTURES).parent_path().parent_path() / "help";
    // Some contexts depend on program state, so the test starts from a known one and resets it
    // again once the contexts are collected.
    reset_program_state();
    std::set<int> contexts;
    // These are the windows' help keys, which may differ from the names the menu opens them by:
    // New_scen for NewScenario, Offer_Rate for OfferRate, Part1GTitle for Part1GTitles. The lookup
    // minds case, so a misspelled key would give 10, which ALM_dates already adds, and the count
    // below would come out short.
    for (const char* key :
         {"ALM_dates", "New_scen", "Open_scen", "Delete_scen", "Backup", "BackupGraphs", "Re_store",
          "RestoreGraphs", "RestoreVer7x", "Download", "Fixed_Rate_Bonds", "Fixed_Rate_MBS", "Variable_Rate_Bonds",
          "Variable_Rate_MBS", "Fixed_Rate_MBLS", "Variable_Rate_MBLS", "Ind_Fixed_Rate_MBLS",
          "Ind_Variable_Rate_MBLS", "Borrowed_Funds", "Member_certs", "Financial_data", "Interest_rate",
          "YieldCurve", "YieldFRMBS", "Fees_and_expenses", "Yields_Rates", "IndexRates", "Fixed_rate",
          "Variable_rate", "Prepayment_modes", "Seasonality_modes", "Caps_on_Arms", "Withdrawal_of_CERTS",
          "Allocation_of_shares", "NEV_guidelines", "rsf_override", "Market_risk", "DecayRates", "NMDParams",
          "TaxRates", "Valuation", "AdjustCapital", "RiskWgt", "StressTestParameters", "Reports", "FinancePlots",
          "IncomePlots", "Identification", "Finance_titles", "Offer_Rate", "SupTest", "ConvexSwitches",
          "MBLsSwitches", "FMVInvestSwitches", "BorrFundTitle", "Pct30Day", "Page_Number", "Report_Width",
          "Printer_Shading", "DiagReports", "Part1GTitle", "Part1HTitle", "GetExcelGraphs"})
        contexts.insert(help_context_of(key));
    // The step-up window has one key but three contexts, chosen by the kind of bond.
    for (Integer kind : {10, 11, 12}) {
        stepup_bond_kind = kind;
        contexts.insert(help_context_of("Stepup"));
    }
    // One report for each of the viewer's two contexts: convex.rpt gives 3510 and almexec.rpt
    // gives 2000.
    for (const char* report : {"convex.rpt", "almexec.rpt"}) {
        report_file_name = report;
        contexts.insert(help_context_of("TextControl"));
    }
    // The chart window passes on whatever context the chart item stored, so the table of chart
    // items supplies the values.
    for (const auto& chart : chart_items()) {
        graph_help_context = chart.help_context;
        contexts.insert(help_context_of("AlmGraph"));
    }
    reset_program_state();
    // The 63 keys, three bond kinds and two reports make 68 lookups, and the chart items add
    // theirs. Equal contexts fall together in the set, so 70 counts distinct pages and changes
    // when a window gains or loses a page of its own.
    EXPECT_EQ(contexts.size(), 70u);
    for (int context : contexts) {
        SCOPED_TRACE(context);
        // A page is named by its number, so context 110 has to be found as almhelp/110.html.
        // Comparing the full path also rules out being given some other page in its place.
        EXPECT_EQ(help::find_topic({shipped}, "almhelp.chm", context),
                  shipped / "almhelp" / (std::to_string(context) + ".html"));
    }
}

}  // namespace
