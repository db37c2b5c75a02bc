#include "almgui/scenarios/changed_screens.h"

#include "almgui/core/messages.h"
#include "almgui/statement/chart_of_accounts.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace {

using E = RowEdition;

const std::vector<SaveRow> run_rows = {
    {1, Screen::Fixed_Rate_Bonds, "Part 1A", "frbonds.dat", true, E::Both},
    {2, Screen::Fixed_Rate_MBS, "Part 1B", "frmbs.dat", true, E::Both},
    {3, Screen::Variable_Rate_Bonds, "Part 1C", "vrbonds.dat", true, E::Both},
    {4, Screen::Variable_Rate_MBS, "Part 1D", "vrmbs.dat", true, E::Both},
    {5, Screen::Fixed_Rate_MBLs, "Part 1E", "frmbls.dat", true, E::Both},
    {6, Screen::Variable_Rate_MBLs, "Part 1F", "vrmbls.dat", true, E::Both},
    {7, Screen::Ind_Fixed_Rate_MBLs, "Part 1G", "ifrmbls.dat", true, E::Both},
    {8, Screen::Ind_Variable_Rate_MBLs, "Part 1H", "ivrmbls.dat", true, E::Both},
    {9, Screen::Borrowed_Funds, "Part 2", "borrow.dat", true, E::Both},
    {10, Screen::Member_certs, "Part 3", "certs.dat", true, E::Both},
    {11, Screen::Financial_data, "Part 4", "finance.dat", false, E::Both},
    {12, Screen::Interest_rate, "Part 5A", "shock.dat", true, E::Both},
    {13, Screen::Fees_and_expenses, "Part 5B", "feeexp.dat", false, E::Both},
    {14, Screen::Fees_and_expenses_2, "Part 5B", "feeexp2.dat", false, E::Both},
    {15, Screen::Yields_Rates, "Part 5C", "fmvinc.dat", true, E::Both},
    {16, Screen::Fixed_rate, "Part 6", "frate.dat", true, E::Both},
    {17, Screen::Variable_rate, "Part 7", "vrate.dat", true, E::Both},
    {18, Screen::Prepayment_modes, "Part 8", "prepay.dat", false, E::Both},
    {19, Screen::Seasonality_modes, "Part 9", "season.dat", true, E::Both},
    {20, Screen::Caps_on_Arms, "Part 10A", "armcap.dat", true, E::Both},
    {21, Screen::Withdrawal_of_CERTS, "Part 10B", "certwith.dat", false, E::Both},
    {22, Screen::Allocation_of_shares, "Part 10C", "alloc.dat", false, E::Both},
    {23, Screen::NEV_guidelines, "Part 11A", "almpolcy.dat", true, E::Both},
    {24, Screen::rsf_override, "Part 11B", "rateshok.dat", false, E::Both},
    {25, Screen::Market_risk, "Part 11C", "risk.dat", false, E::Both},
    {26, Screen::DecayRates, "Part 12A", "decay.dat", false, E::Both},
    {27, Screen::NonMaturingDepositParams, "Part 12B", "value.dat", false, E::Both},
    {28, Screen::TaxRates, "Part 14A", "taxrates.dat", false, E::Bank},
    {29, Screen::Valuation, "Part 14B", "valuaton.dat", false, E::Bank},
    {30, Screen::AdjustCapital, "Part 14C", "adjust.dat", false, E::Bank},
    {31, Screen::StressTestParameters, "Part 13", "stress.dat", true, E::Both},
    {32, Screen::RiskWgt, "Part 15", "riskwgt.dat", false, E::Both},
    // The tables of Part 5A's buttons, so that the run and a backup take what they show.
    {40, Screen::YieldCurve, "the yield curve table", "yldcurve.dat", true, E::Both},
    {41, Screen::YieldFRMBS, "the fixed-rate MBS yield table", "frmbsyld.dat", false, E::Both},
    // Part 5D too, so that the run takes the rates the screen shows.
    {42, Screen::IndexRates, "Part 5D", "index.dat", false, E::Both},
};

const std::vector<SaveRow> extra_rows = {
    {33, Screen::ALM_dates, "the Date of Run", "almdates.dat", true, E::Both},
    {34, Screen::Finance_titles, "the chart of accounts", "financex.ttl", false, E::Both},
    {35, Screen::Identification, "the identification", "ident.dat", false, E::Both},
    {36, Screen::Reports, "the report selection", "", false, E::Both},
    {37, Screen::Printer_port, "the printer port", "rptport.ctl", false, E::Both},
    {38, Screen::Page_Number, "the page numbering", "pageno.ctl", false, E::Both},
    {39, Screen::Printer_Shading, "the print shading", "shading.ctl", false, E::Both},
};

bool open_and_changed(Screen screen) { return part_open[screen] && part_changed[screen]; }

// How a writer of a validating screen sees the sequence's status. The run
// hands on the status as it stands, as its staged copies always had it (a
// later check that sees -1 stops there: the run is off anyway). Save-all
// gives every writer a fresh one: each screen's file is its own, and one that
// wrote must be known to have written, or its flag would stay and its
// closing prompt would offer a No that undoes nothing.
enum class StatusSeen { AsItStands, Fresh };

// Runs the row's writer. True when the writer is known to have written: it
// returned normally and the status it was handed shows no failed check. A
// failure is passed on to the sequence's status.
bool run_writer(const SaveRow& row, const ScreenWriter& writer, Integer& status, StatusSeen seen) {
    Integer own = 0;
    Integer& passed_status = row.takes_status && seen == StatusSeen::AsItStands ? status : own;
    const Integer before = passed_status;
    try {
        writer(row.file_name, passed_status);
    } catch (const rt::RuntimeError& e) {
        // A writer that could not write leaves its file without the edits;
        // going on would analyse (or back up) the wrong data.
        tell(std::string("The changes in ") + row.what + " could not be written.\n" + e.what());
        status = -1;
        return false;
    }
    if (row.takes_status && &passed_status == &own && own != 0) status = own;
    return before == 0 && passed_status == 0;
}

// An open screen with edits that nothing can write: going on would save or
// analyse the scenario without them, as if they had never been made.
void refuse_unwritable(const SaveRow& row, Integer& status) {
    tell(missing_writer_message(row.what));
    status = -1;
}

// The changed flag after a row of save_all_changed: cleared when the screen
// was written; also cleared, as before, when there was nothing to write.
// False when the sequence must end here (a screen nothing can write). The
// first screen that was not written is noted in `stopped_at`.
bool save_row_and_clear(const SaveRow& row, Integer& status, std::string& stopped_at) {
    if (!open_and_changed(row.screen)) {
        part_changed[row.screen] = false;
        return true;
    }
    const ScreenWriter writer = screen_writer(row.screen);
    if (!writer) {
        refuse_unwritable(row, status);
        if (stopped_at.empty()) stopped_at = row.what;
        return false;
    }
    if (run_writer(row, writer, status, StatusSeen::Fresh)) {
        if (row.screen == Screen::Finance_titles)
            dialogs::msgbox(chart_of_accounts_warning, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        part_changed[row.screen] = false;
    } else if (stopped_at.empty()) {
        stopped_at = row.what;
    }
    return true;
}

}  // namespace

const std::vector<SaveRow>& run_save_rows() { return run_rows; }
const std::vector<SaveRow>& save_all_extra_rows() { return extra_rows; }

bool row_in_edition(const SaveRow& row, bool bank) {
    switch (row.edition) {
        case E::Both: return true;
        case E::Bank: return bank;
        case E::CreditUnion: return !bank;
    }
    return false;
}

void save_changed_for_run(Integer& status) {
    common::LocationScope temp("temp");
    for (const SaveRow& row : run_rows) {
        if (!row_in_edition(row, bank_edition) || !open_and_changed(row.screen)) continue;
        const ScreenWriter writer = screen_writer(row.screen);
        if (!writer) return refuse_unwritable(row, status);
        run_writer(row, writer, status, StatusSeen::AsItStands);
    }
}

std::string save_all_changed(Integer& status) {
    status = 0;
    std::string stopped_at;
    for (const SaveRow& row : run_rows) {
        if (!row_in_edition(row, bank_edition)) continue;
        if (!save_row_and_clear(row, status, stopped_at)) return stopped_at;
    }
    for (const SaveRow& row : extra_rows) {
        // The chart of accounts keeps its flag when it is not open and changed.
        if (row.screen == Screen::Finance_titles && !open_and_changed(row.screen)) continue;
        if (!save_row_and_clear(row, status, stopped_at)) return stopped_at;
    }
    return stopped_at;
}

}  // namespace tessaly::alm
