/*
 * Holds the program's main menu as one table and turns it into menu items for either edition of
 * the program. The table lists the rows of both editions side by side, and build_main_menu creates
 * items from the whole of it before apply_edition_menus shows or hides the rows tied to an
 * edition. The item's name is the link between the two steps: it finds the item in the bar, and
 * main_menu_entry uses it to get back from a name to its row, with the action and target stored
 * there. The table is built once and shared by all these functions, so pointers to its rows stay
 * good between calls.
 */
#include "almgui/shell/main_menu.h"

#include <string>

#include "common/menu_tree.h"

namespace tessaly::alm {

namespace {
// Rows marked Both are passed over by apply_edition_menus and keep whatever visibility they were
// built with. Children of an edition-specific heading carry this mark too: import_mbls_data_menu
// is CreditUnion while the import rows beneath it are Both, so only the heading is switched.
constexpr MenuEdition B = MenuEdition::Both;
// Shown when bank_edition is false, hidden when it is true. Where the wording differs between
// editions, such a row is paired with a Bank row that has its own name, usually ending in _bank,
// and often the same target.
constexpr MenuEdition CU = MenuEdition::CreditUnion;
// The counterpart of CU: shown only when bank_edition is true. Some of these rows have no credit
// union partner, such as enter_part15 and view_risk_wgt, so the _bank ending of a name is no test
// for the edition; the edition field is.
constexpr MenuEdition BK = MenuEdition::Bank;
// Matches neither side of the test in apply_edition_menus, so these rows are hidden whichever
// edition runs. They remain in the table, are still passed to the tree builder and can still be
// found by main_menu_entry, as restore_ver_8x or WebDownload can.
constexpr MenuEdition NO = MenuEdition::Neither;
// A Window row carries a screen name as its target. The target need not be unique: enter_part1a
// and enter_part1a_bank both give Fixed_Rate_Bonds, and display_change_in_nii and
// display_change_in_ni both give AlmGraph. Code that must tell such rows apart has to go by the
// row's name.
constexpr MenuAction W = MenuAction::Window;
// A Report row carries a report file name as its target. The file cannot be worked out from the
// part number in the name or caption: view_part13 gives almpt13c.rpt, while view_part14 gives
// almpt13.rpt. A few targets end in upper-case RPT, such as finpct.RPT, so an exact comparison
// with a lower-case ending would miss them.
constexpr MenuAction R = MenuAction::Report;
// A Command row carries a short command word, such as exit or print_data, in place of a screen or
// file name. It can also sit on the menu bar itself: analyze is a top-level row without children,
// while present_results has both a command and a submenu.
constexpr MenuAction C = MenuAction::Command;
// An import row leaves the target empty and is told apart by the number after it. Read down the
// menu, the investment rows carry 1, 2, 4, 5, 3, 6, 9, 7, 8, so the number must be taken from the
// row and never from its position. Moving a row is harmless as long as its number moves with it.
constexpr MenuAction IV = MenuAction::ImportInvestments;
// Works like IV, with the number in place of a target. These rows use 11 to 17, which do not
// overlap the 1 to 9 of the investment rows, so a number alone also tells the two groups apart.
constexpr MenuAction IM = MenuAction::ImportMbls;
}  // namespace

// Rows stand in menu order, and the first field is the depth: a row belongs to the nearest row
// above it that is one level less deep. So view_exec_summary at 3 lies under view_primary at 2,
// view_reports at 1 and present_results at 0. A new row must keep its depth at most one more than
// the row before it, or it has no parent. In captions a single & marks the access key and &&
// stands for one printed ampersand. Headings and separators stop after the edition and leave the
// remaining fields at their defaults.
const std::vector<MainMenuEntry>& main_menu_table() {
    // Being a local static, the table is filled on the first call and reused afterwards, and the
    // language makes that first call safe from several threads at once. It is const, so rows are
    // never added or moved and their addresses hold until the program ends. A row whose caption
    // depends on the edition is entered twice under two names, since the table itself knows
    // nothing of the edition that is running.
    static const std::vector<MainMenuEntry> table = {
        {0, "filemenu", "&File", B},
        {1, "enter_date_of_run", "Date of Run", B, W, "ALM_dates"},
        {1, "", "-", B},
        {1, "new", "New Scenario", B, W, "NewScenario"},
        {1, "open", "Open Scenario", B, W, "OpenScenario"},
        {1, "", "-", B},
        {1, "delete", "Delete Scenario", B, W, "DeleteScenario"},
        {1, "", "-", B},
        {1, "back_up", "Backup Scenario", B, W, "Backup"},
        {1, "Backup_Graphs", "Backup Graphs", B, W, "BackupGraphs"},
        {1, "restore", "Restore Scenario", B, W, "Re_store"},
        {1, "Restore_Graphs", "Restore Graphs", B, W, "RestoreGraphs"},
        {1, "restore_ver_91t20", "Restore Ver 9.1T20", NO, W, "RestoreVER91T20"},
        {1, "restore_ver_8x", "Restore Ver 8x", NO, W, "RestoreVer8"},
        {1, "restore_ver_7x", "Restore Ver 7x", NO, W, "RestoreVer7x"},
        {1, "restore_ver_62", "Restore Ver 6.x", NO, W, "RestoreVer62"},
        {1, "", "-", B},
        {1, "down_load", "Download", B, C, "download"},
        {1, "", "-", B},
        {1, "Print", "Print", B, C, "print_data"},
        {1, "", "-", B},
        {1, "exit", "Exit", B, C, "exit"},

        {0, "import_menu", "&Import", B},
        {1, "import_investment_data_menu", "Import Investment Data", B},
        {2, "import_finser_investments", "FinSer Format", B, IV, {}, 1},
        {2, "import_raymond_james_investments", "Raymond James Format", B, IV, {}, 2},
        {2, "import_vining_sparks_investments", "Vining Sparks Format", B, IV, {}, 4},
        {2, "import_amherst_investments", "Amherst Securities Format", B, IV, {}, 5},
        {2, "import_alloya_investments", "Alloya Corporate FCU Format", B, IV, {}, 3},
        {2, "import_ftn_investments", "FTN Financial Format", B, IV, {}, 6},
        {2, "import_performance_trust", "Performance Trust Format", B, IV, {}, 9},
        {2, "import_fimac_investments", "FIMAC Solutions Format", B, IV, {}, 7},
        {2, "import_first_empire", "First Empire Format", B, IV, {}, 8},
        {1, "import_mbls_data_menu", "Import MBL Data", CU},
        {2, "import_cuso_mbls", "Business Lending Solutions CUSO (ME)", B, IM, {}, 11},
        {2, "import_cuso_ohio", "Cooperative Business Services CUSO (OH)", B, IM, {}, 12},
        {2, "import_cuso_MBC", "MI Business Connection CUSO", B, IM, {}, 13},
        {2, "import_cuso_generic", "Generic CSV File", B, IM, {}, 14},
        {2, "import_cuso_centennial", "Centennial Lending", B, IM, {}, 15},
        {2, "import_cuso_MBFS", "Member Business Financial Services CUSO (PA)", B, IM, {}, 16},
        {2, "import_cuso_commercial", "Commercial Alliance CUSO (MI)", B, IM, {}, 17},

        {0, "enter_data_menu", "&Enter Data", B},
        {1, "enter_investments", "1 - Investments && Member Business Loans", CU},
        {2, "enter_part1a", "1A - Fixed-Rate Bonds && CDs", B, W, "Fixed_Rate_Bonds"},
        {2, "enter_part1b", "1B - Fixed-Rate MBS && CMOs", B, W, "Fixed_Rate_MBS"},
        {2, "enter_part1c", "1C - Variable-Rate Overnight, Bonds, CDs, Fixed to Float && Float to Fixed", B, W,
         "Variable_Rate_Bonds"},
        {2, "enter_part1d", "1D - Variable-Rate MBS && CMOs", B, W, "Variable_Rate_MBS"},
        {2, "enter_part1e", "1E - Fixed-Rate MBL Portfolios", B, W, "Fixed_Rate_MBLs"},
        {2, "enter_part1f", "1F - Variable-Rate MBL Portfolios", B, W, "Variable_Rate_MBLs"},
        {2, "enter_part1g", "1G - Fixed-Rate Individual MBLs", B, W, "Ind_Fixed_Rate_MBLs"},
        {2, "enter_part1h", "1H - Variable-Rate Individual MBLs", B, W, "Ind_Variable_Rate_MBLs"},
        {1, "enter_investments_bank", "1 - Investments && Commercial Loans", BK},
        {2, "enter_part1a_bank", "1A - Fixed-Rate Bonds", B, W, "Fixed_Rate_Bonds"},
        {2, "enter_part1b_bank", "1B - Fixed-Rate MBS && ABS", B, W, "Fixed_Rate_MBS"},
        {2, "enter_part1c_bank", "1C - Variable-Rate Overnight, Bonds", B, W, "Variable_Rate_Bonds"},
        {2, "enter_part1d_bank", "1D - Variable-Rate MBS && ABS", B, W, "Variable_Rate_MBS"},
        {2, "enter_part1e_bank", "1E - Fixed-Rate Commercial Loans", B, W, "Fixed_Rate_MBLs"},
        {2, "enter_part1f_bank", "1F - Variable-Rate Commercial Loans", B, W, "Variable_Rate_MBLs"},
        {2, "enter_part1g_bank", "1G - Fixed-Rate Individual Commercial Loans", B, W, "Ind_Fixed_Rate_MBLs"},
        {2, "enter_part1h_bank", "1H - Variable-Rate Individual Commercial Loans", B, W, "Ind_Variable_Rate_MBLs"},
        {1, "enter_part2", "2 - Borrowed Funds", B, W, "Borrowed_Funds"},
        {1, "enter_part3", "3 - Member Certificate Distribution", CU, W, "Member_certs"},
        {1, "enter_part3_bank", "3 - Certificate Distribution", BK, W, "Member_certs"},
        {1, "enter_part4", "4 - Financial Statement", B, W, "Financial_data"},
        {1, "", "-", B},
        {1, "enter_part5", "5 - Income Simulation Inputs", B},
        {2, "enter_part5a", "5A - Shock Test, Yield Curve  && Guidelines", B, W, "Interest_rate"},
        {2, "enter_part5b", "5B - Fee && Other Inc, Operating Expenses && PLL", B, C, "part5b"},
        {2, "enter_part5c", "5C - Yields, Market Rates, Lags  && RSFs", B, W, "Yields_Rates"},
        {2, "enter_part5d", "5D - LIBOR && Treasury Rates", B, W, "IndexRates"},
        {1, "enter_part6", "6 - Fixed-Rate Loan Parameters", B, W, "Fixed_rate"},
        {1, "enter_part7", "7 - Variable-Rate Loan Parameters", B, W, "Variable_rate"},
        {1, "enter_part8", "8 - Prepayment Modes", B, W, "Prepayment_modes"},
        {1, "enter_part9", "9 - Seasonality Modes", B, W, "Seasonality_modes"},
        {1, "enter_part10", "10 - Other Parameters", B},
        {2, "enter_part10a", "10A - Caps on VR Loans", B, W, "Caps_on_Arms"},
        {2, "enter_part10b", "10B - Model for Early Withdrawal of Certificates", B, W, "Withdrawal_of_CERTS"},
        {2, "enter_part10c", "10C - Allocation of Share Drafts && Shares", CU, W, "Allocation_of_shares"},
        {2, "enter_part10c_bank", "10C - Allocation of Checking && Savings", BK, W, "Allocation_of_shares"},
        {1, "enter_part11", "11 - Other NEV Settings", B},
        {2, "enter_part11a", "11A - Policy Guidelines for NEV", B, W, "NEV_guidelines"},
        {2, "enter_part11b", "11B - RSF Override for NEV", B, W, "rsf_override"},
        {2, "enter_part11c", "11C - Regulatory IRR Matrix Override", B, W, "Market_risk"},
        {1, "enter_part12_bank", "12 - Non-Maturity Deposit Inputs", BK},
        {2, "enter_part12a_bank", "12A - Decay Rate Computation", B, W, "DecayRates"},
        {2, "enter_part12b_bank", "12B - NMD Valuation Parameters", B, W, "NonMaturingDepositParams"},
        {1, "enter_part12", "12 - Non-Maturity Share Inputs", CU},
        {2, "enter_part12a", "12A - Decay Rate Computation", B, W, "DecayRates"},
        {2, "enter_part12b", "12B - NMS Valuation Parameters", B, W, "NonMaturingDepositParams"},
        {1, "enter_part13", "13 - Contingency Funding Stress Test Inputs", B, W, "StressTestParameters"},
        {1, "enter_part14_bank", "14 - Tax &&  Valuation Inputs", BK},
        {2, "enter_part14a_bank", "14A - Tax Rates", B, W, "TaxRates"},
        {2, "enter_part14b_bank", "14B - Valuation Inputs", B, W, "Valuation"},
        {2, "enter_part14c_bank", "14C - Adjustments for Capital Ratios", NO, W, "AdjustCapital"},
        {1, "enter_part15", "15 - Risk Weights for Cash and Other Assets", BK, W, "RiskWgt"},

        {0, "analysis", "&Analyze ", B, C, "analyze"},

        // Opening the menu closes the about box.
        {0, "present_results", "&Present Results", B, C, "close_about"},
        {1, "view_reports", "View Reports", B},
        {2, "view_primary", "Primary ALM Reports", B},
        {3, "view_exec_summary", "ALM Executive Summary", B, R, "almexec.rpt"},
        {3, "view_nmd_prema_bank", "Non-Maturity Deposit Premium Report", BK, R, "nmdvalue.rpt"},
        {3, "view_nmd_prema", "Non-Maturity Share Premium Report", CU, R, "nmdvalue.rpt"},
        {3, "view_alm_assum", "ALM Assumptions Report", B, R, "almassum.rpt"},
        {3, "view_alm_terms", "ALM Terminology && Definitions", B, R, "almterms.rpt"},
        {3, "view_financial_pct", "Financial Statement (w % of Assets)", B, R, "finpct.RPT"},
        {3, "view_financial_pct_nw", "Financial Statement (w % of NW)", B, R, "finnw.RPT"},
        {3, "view_fr_invest_mat", "Fixed-Rate Investments by Maturity/Call", B, R, "frinvm.rpt"},
        {3, "view_fr_invest_mat_s", "Shocked Fixed-Rate Investments by Maturity/Call", B, R, "frinvms.rpt"},
        {3, "view_vr_invest_mat", "VR Investments by Maturity", B, R, "vrinvm.rpt"},
        {3, "view_member_cert_bank", "Certificates Maturity Distribution", BK, R, "certm.rpt"},
        {3, "view_member_cert", "Member && IRA Cerificates  Distribution", CU, R, "certm.rpt"},
        {3, "view_borr_funds_mat", "Borrowed Funds by Maturity/Call", B, R, "borrm.rpt"},
        {3, "view_3yr_inc_sim", "3-Year Income Simulation Report (Shocked)", B, R, "multi3.rpt"},
        {3, "view_5yr_inc_sim", "5-Year Income Simulation Report (2-Page) (Shocked)", B, R, "multip.rpt"},
        {3, "view_3yr_inc_sim_zero", "3-Year Income Simulation Report (No Rate Change)", B, R, "multi3z.rpt"},
        {3, "view_5_yr_inc_sim_zero", "5-Year Income Simulation Report (2-Page) (No Rate Change)", B, R,
         "multipz.rpt"},
        {3, "view_3yr_key_ratio", "3-Year Simulated Key Ratios Report", B, R, "alminkr.rpt"},
        {3, "view_avg_maturity", "Average Life/Prepayment/Yield  Report", B, R, "almavgmr.rpt"},
        {3, "view_scha", "Schedule A Report", B, R, "alminsca.rpt"},
        {3, "view_fmv", "Current Market Value Report", B, R, "almfmv.rpt"},
        {3, "view_nev", "Shocked Market Value Report", B, R, "almshock.rpt"},
        {3, "view_liquidity", "Liquidity Report", B, R, "almcash.rpt"},
        {3, "view_liquidity_s", "Shocked Liquidity Report", B, R, "almcashs.rpt"},
        {3, "view_stress", "Contingency Funding Stress Test Report", B, R, "stress.rpt"},
        {2, "view_ancillary", "Ancillary Reports", B},
        {3, "view_financial_short", "Condensed Financial Statement", B, R, "finshort.RPT"},
        {3, "view_5yr_inc_sim_2", "5-Year Income Simulation Report (1-Page) (Shocked)", B, R, "almmulti.rpt"},
        {3, "view_5yr_inc_sim_2_zero", "5-Year Income Simulation Report (1-Page) ( No Rate Change)", B, R,
         "almmultz.rpt"},
        {3, "view_vr_invest_mat_s", "Shocked VR Investments by Maturity", B, R, "vrinvms.rpt"},
        {3, "view_member_cert_bank_s", "Shocked Certificates Maturity Distribution", BK, R, "certms.rpt"},
        {3, "view_member_cert_s", "Shocked Member && IRA Certificates  Distribution", CU, R, "certms.rpt"},
        {3, "view_borr_funds_mat_s", "Shocked Borrowed Funds by Maturity/Call", B, R, "borrms.rpt"},
        {3, "view_monthly_nii", "Shocked Monthly NII Report", B, R, "alminmo.rpt"},
        {3, "view_monthly_nii_no_rate_change", "No Shock Monthly NII Report", B, R, "alminmoz.rpt"},
        {3, "view_gap", "Gap Report", B, R, "almgap.rpt"},
        {3, "view_gap_s", "Shocked Gap Report", B, R, "almgaps.rpt"},
        {3, "view_risk_wgt", "Risk Weight Report", BK, R, "almrisk.rpt"},
        {2, "view_model_parameters", "Model Parameters", B},
        {3, "view_part1a", "Part 1A-Fixed-Rate Bonds && CDs Inputs", CU, R, "almpt1a.rpt"},
        {3, "view_part1a_bank", "Part 1A-Fixed-Rate Bonds", BK, R, "almpt1a.rpt"},
        {3, "view_part1b", "Part 1B-Fixed-Rate MBS && CMOs Inputs", CU, R, "almpt1b.rpt"},
        {3, "view_part1b_bank", "Part 1B-Fixed-Rate MBS && ABS", BK, R, "almpt1b.rpt"},
        {3, "view_part1c", "Part 1C-Variable-Rate O/N, Bonds, CDs, Fixed to Float && Float to Fixed", CU, R,
         "almpt1c.rpt"},
        {3, "view_part1c_bank", "Part 1C-Variable-Rate Overnight, Bonds, Cds && Flip Notes", BK, R, "almpt1c.rpt"},
        {3, "view_part1d", "Part 1D-Variable-Rate MBS && CMOs", CU, R, "almpt1d.rpt"},
        {3, "view_part1d_bank", "Part 1D-Variable-Rate MBS && CMOs", BK, R, "almpt1d.rpt"},
        {3, "view_part1e", "Part 1E-Fixed-Rate MBL Portfolios", CU, R, "almpt1e.rpt"},
        {3, "view_part1e_bank", "Part 1E-Fixed-Rate Commercial Loans", BK, R, "almpt1e.rpt"},
        {3, "view_part1f", "Part 1F-Variable-Rate MBL Portfolios", CU, R, "almpt1f.rpt"},
        {3, "view_part1f_bank", "Part 1F-Variable-Rate Commercial Loans", BK, R, "almpt1f.rpt"},
        {3, "view_part1g", "Part 1G-Fixed-Rate Individual MBLs", CU, R, "almpt1g.rpt"},
        {3, "view_part1g_bank", "Part 1G-Fixed-Rate Individual Commercial Loans", BK, R, "almpt1g.rpt"},
        {3, "view_part1h", "Part 1H-Variable-Rate Individual MBLs", CU, R, "almpt1h.rpt"},
        {3, "view_part1h_bank", "Part 1H-Variable-Rate Individual Commercial Loans", BK, R, "almpt1h.rpt"},
        {3, "view_part2", "Part 2-Borrowed Funds Inputs", B, R, "almpt2.rpt"},
        {3, "view_part3", "Part 3-Member Certificate Inputs", CU, R, "almpt3.rpt"},
        {3, "view_part3_bank", "Part 3-Certificate Inputs", BK, R, "almpt3.rpt"},
        {3, "view_part4", "Part 4-Financial Statement", B, R, "almpt4.rpt"},
        {3, "view_part5", "Part 5-Income Simulation Inputs", B, R, "almpt5.rpt"},
        {3, "view_part6", "Part 6-Fixed-Rate Loan Parameters", B, R, "almpt6.rpt"},
        {3, "view_part7", "Part 7-Variable-Rate Loan Parameters", B, R, "almpt7.rpt"},
        {3, "view_part8", "Part 8-Prepayment Modes", B, R, "almpt8.rpt"},
        {3, "view_part9", "Part 9-Seasonality Modes", B, R, "almpt9.rpt"},
        {3, "view_part10", "Part 10-Other Parameters", B, R, "almpt10.rpt"},
        {3, "view_part11", "Part 11-Other NEV Settings", B, R, "almpt11.rpt"},
        {3, "view_part12a1", "Part12A-Decay Rate Computations(New 8 Yrs)", B, R, "almp12a1.rpt"},
        {3, "view_part12a2", "Part12A-Decay Rate Computations(Old 7 Yrs)", B, R, "almp12a2.rpt"},
        {3, "view_part12b_bank", "Part 12B-NMD Valuation Parameters", BK, R, "almpt12b.rpt"},
        {3, "view_part12b", "Part 12B - NMS Valuation Parameters", CU, R, "almpt12b.rpt"},
        {3, "view_part13", "Part 13 - Contingency Funding Stress Test Inputs", B, R, "almpt13c.rpt"},
        // The engine writes the Part 14 and 15 reports one number lower.
        {3, "view_part14", "Part 14-Tax && Valuation Inputs", BK, R, "almpt13.rpt"},
        {3, "view_part15", "Part 15-Risk Weights for Cash and Other Assets", BK, R, "almpt14.rpt"},
        {1, "print_reports", "Print Reports", B, W, "Reports"},
        {1, "display_graphs", "Display/Print Graphs", B},
        {2, "display_finance_pie", "Financial Statement Pie Charts", B, W, "FinancePlots"},
        {2, "display_inc_sim_graph", "Income Simulation Line Graphs", B, W, "IncomePlots"},
        {2, "display_change_in_nii", "Change in Net Interest Income", B, W, "AlmGraph"},
        {2, "display_change_in_ni", "Change in Net Income", B, W, "AlmGraph"},
        {1, "ExcelGraphs", "EXCEL Graphs", B, W, "GetExcelGraphs"},

        {0, "options", "&Options", B},
        {1, "WebDownload", "Web Download", NO, W, "DownloadWeb"},
        {1, "enter_ident", "Identification", B, W, "Identification"},
        {1, "edit_chart_of_accounts", "Chart of Accounts", B, W, "Finance_titles"},
        {1, "enterOfferingRates", "Switches for Current Offer/Reinvestment Rates", B, W, "OfferRate"},
        {1, "enterCONVEXSwitches", "Switches for Loan Convexity", B, W, "CONVEXSwitches"},
        {1, "enterMBLsSwitches", "Switches for Member Business Loans", CU, W, "MBLsSwitches"},
        {1, "enterMBLsSwitches_bank", "Switches for Commercial Loans", BK, W, "MBLsSwitches"},
        {1, "enter_NEV_suptest_flg", "Switch for NEV Supervisory Test", B, W, "SupTest"},
        {1, "enter_pct_30_day", "Monthly NII Adjustment", B, W, "Pct30Day"},
        {1, "enter_borr_fund_titles", "Borrowed Funds Titles", B, W, "BorrFundTitle"},
        {1, "enterFMVInvestSwitches", "Distressed Investments", B, W, "FMVInvestSwitches"},
        {1, "enter_print_settings", "Print Settings", B},
        {2, "enter_pageno", "Page Numbering", B, W, "Page_Number"},
        {2, "enter_report_width", "Report Width", B, W, "Report_Width"},
        {2, "enter_print_shading", "Print Shading", B, W, "Printer_Shading"},
        {1, "view_print_diagnostic_reports", "View/Print Other Diagnostic Reports", B},
        {2, "view_diagnostic_reports", "View Diagnostic Reports", B},
        {3, "view_cash_flow_invest", "Investment Valuation && Cash Flow Report", B, R, "invcash.rpt"},
        {3, "view_cash_flow_invest_s", "Shocked Investment Valuation && Cash Flow Report", B, R, "invcashs.rpt"},
        {3, "view_cash_flow_borr", "Borrowed Funds Valuation && Cash Flow Report", B, R, "borrcash.rpt"},
        {3, "view_cash_flow_borr_s", "Shocked Borrowed Funds Valuation && Cash Flow Report", B, R, "borrcshs.rpt"},
        {3, "view_convex", "Convexity  Report", B, R, "convex.rpt"},
        {3, "view_mbls_switches", "Member Business Loan Switches", CU, R, "mblssw.rpt"},
        {3, "view_mbls_switches_bank", "Commercial Loan Switches", BK, R, "mblssw.rpt"},
        {3, "view_invest_int_rpt", "Investment Interest Report", B, R, "invint.rpt"},
        {3, "view_shocked_invest_int_rpt", "Shocked Investment Interest Report", B, R, "invints.rpt"},
        {2, "print_diagnostic_reports", "Print Diagnostic Reports", B, W, "DiagReports"},
        {1, "edit_part_1g_titles", "Edit Part  1G Input Report Titles", CU, W, "Part1GTitles"},
        {1, "edit_part_1h_titles", "Edit Part 1H Input Report Titles", CU, W, "Part1HTitles"},

        {0, "Help", "&Help", B},
        {1, "HelpContents", "Contents", B, C, "help"},
        {1, "HelpAbout", "About", B, C, "about"},
    };
    // Handed out by reference because main_menu_entry returns pointers into this very vector.
    // Returning a copy would leave those pointers dangling.
    return table;
}

// Finds a row by a linear search for its exact name, upper and lower case included: "Print" is
// found, "print" gives null. The first match wins, so a second row with the same name could never
// be reached; names must stay unique. The edition plays no part, so the row of a hidden item is
// returned as well. For example, "enter_part1a" gives the row whose target is Fixed_Rate_Bonds.
const MainMenuEntry* main_menu_entry(std::string_view name) {
    // Separators have empty names. Without this test an empty name would match the first of them,
    // the one after enter_date_of_run, and the caller would get a separator in place of null.
    if (name.empty()) return nullptr;
    // The loop variable has to be a reference: the address returned is that of the row in the
    // table, and a copy would be gone once the function returns.
    for (const auto& e : main_menu_table())
        if (e.name == name) return &e;
    // An unknown name is an ordinary outcome and not an error, so callers must test for null
    // before using the row.
    return nullptr;
}

// Fills the bar with the rows of both editions and then sets which of them show. Since the items
// of the other edition exist too, a later change of edition needs only apply_edition_menus and no
// rebuilding.
void build_main_menu(forms::MenuBar& bar, bool bank_edition) {
    // The callback receives an entry together with its menu item and is deliberately empty: this
    // function adds nothing of its own to the items. A row's action and target are not acted on
    // here; they can be looked up by name through main_menu_entry.
    common::build_menu_tree(bar, main_menu_table(), [](const MainMenuEntry&, forms::MenuItem&) {});
    // Must come after the tree is built, because it looks the items up in the bar by name.
    apply_edition_menus(bar, bank_edition);
}

// Sets the visibility of edition-specific items both ways, not just hiding some, so it may be
// called again with the other value and leaves nothing behind from the earlier call. With
// bank_edition true, enter_investments_bank is shown and enter_investments hidden; with false, the
// reverse. The bar must already hold the items of the main menu table.
void apply_edition_menus(forms::MenuBar& bar, bool bank_edition) {
    for (const auto& e : main_menu_table()) {
        // Rows for both editions need no switching, and a row without a name cannot be looked up.
        // The separators in the table are all marked Both; one given an edition would still be
        // skipped here for its empty name and would not follow the edition.
        if (e.edition == MenuEdition::Both || e.name.empty()) continue;
        // True only when the row's edition is the one running. A Neither row fails both halves and
        // so comes out false for either value of bank_edition.
        bool shown = (e.edition == MenuEdition::Bank && bank_edition) ||
                     (e.edition == MenuEdition::CreditUnion && !bank_edition);
        // Only the named item is changed. For a heading such as enter_part12_bank, the rows
        // beneath it are marked Both and keep their own setting, so a child that must differ from
        // its heading needs an edition of its own, as enter_part14c_bank has.
        bar.item(std::string(e.name)).set_visible(shown);
    }
}

}  // namespace tessaly::alm
