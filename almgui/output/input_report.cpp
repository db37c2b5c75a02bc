/*
 * Prints the input report of whichever screen is active. The active child window's help topic is
 * looked up in a table that names the files and the formatter entry for that screen. The shared
 * printing routine then gets the row, the screen's writer and callbacks that gather files, call
 * the formatter library and print the result. The data files are copied into the program folder,
 * where an unsaved decay date can take the place of the scenario's saved one. A text viewer window
 * prints itself instead.
 */
#include "almgui/output/input_report.h"

#include "almgui/core/messages.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_writers.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/report_printing.h"
#include "almgui/output/report_viewer_window.h"
#include "common/data_files.h"
#include "common/input_report.h"
#include "common/work_lock.h"
#include "common/report_viewer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

namespace {

constexpr const char* decay_date_file = "nmddate.dat";

bool remove_program_copy(const std::string& name) { return common::remove_program_copy(name, app_title); }

void tell_not_printed(const std::string& why) { common::tell_input_report_not_printed(why, app_title); }

// A file the scenario lacks is left out; the formatter reports it missing.
bool gather_from_scenario(const std::string& name) {
    // The old copy goes first. Otherwise a file the scenario lacks would leave the copy from an
    // earlier print in place, and that would be reported as this scenario's data.
    if (!remove_program_copy(name)) return false;
    try {
        common::fetch_scenario_file(name);
        return true;
    } catch (const rt::RuntimeError& e) {
        tell_not_printed("The file " + name + " could not be copied into the program folder.\n" + e.what());
        return false;
    }
}

// Part 12A: a decay date the user changed but has not saved is reported as it
// stands on the screen; it is written into the program folder only, so the
// scenario keeps its saved date.
bool gather_decay_date() {
    // Both flags are needed: if the screen is closed or unchanged, the scenario's own file is what
    // the report should show.
    if (!(part_open[Screen::NMDDecayDate] && part_changed[Screen::NMDDecayDate]))
        return gather_from_scenario(decay_date_file);
    const ScreenWriter writer = screen_writer(Screen::NMDDecayDate);
    // With no writer registered for the screen, the saved date is used instead.
    if (!writer) return gather_from_scenario(decay_date_file);
    if (!remove_program_copy(decay_date_file)) return false;
    // Must be alive while the writer runs: the writer gets only a bare file name, and this scope
    // decides the folder it goes to. It ends on every way out of the function.
    common::LocationScope in_program_folder("temp");
    Integer status = 0;
    try {
        writer(decay_date_file, status);
    } catch (const rt::RuntimeError& e) {
        tell_not_printed("The decay date could not be written into the program folder.\n" + std::string(e.what()));
        return false;
    }
    // A status other than 0 makes the gathering fail, with no message from here.
    return status == 0;
}

bool gather(const std::string& name) {
    // Only the NMDDecayDate row lists the decay date file, so the other screens' files all come
    // straight from the scenario.
    return name == decay_date_file ? gather_decay_date() : gather_from_scenario(name);
}

// Gives an empty string when there is no main form or no active child. No row has an empty key, so
// that case ends in "Nothing to Print".
std::string active_key() {
    forms::Form* main = forms::app().main_form();
    forms::Form* child = main ? main->active_child() : nullptr;
    return child ? child->link_topic() : std::string();
}

void print_row(const InputReportRow& row, const std::string& key) {
    // Looked up by the key the window really carries, which may be the row's alternative key, and
    // not by row.key.
    const ScreenWriter writer = print_writer(key);
    if (!writer) {
        dialogs::msgbox(screen_not_available_message, dialogs::Buttons::OK, dialogs::Icon::Information, app_title);
        return;
    }
    std::string argument = formatter_folder_argument(program_folder);
    // An empty result means the folder path is too long. The 253 in the message must stay in step
    // with the limit in formatter_folder_argument.
    if (argument.empty()) {
        tell_not_printed("The program folder " + program_folder + " has a path of " +
                         std::to_string(program_folder.size()) +
                         " characters; the input-report formatter takes at most 253.");
        return;
    }
    // A report left by an earlier print is removed before the new one is set up; if that fails,
    // nothing is printed.
    if (!remove_program_copy("doneinp.rpt")) return;
    common::InputReportProgram workbench;
    workbench.library = formatter_library;
    // The chart of accounts goes with every report.
    workbench.gathered_first = {"financex.ttl"};
    workbench.gather = gather;
    // Captures the argument by reference, which works because argument and workbench are both
    // locals of this function. The callback must not be kept beyond it.
    workbench.call = [&argument](const std::string& library, const std::string& entry) {
        return library::loader().call_with_text(library, entry, argument);
    };
    workbench.print = [](const std::string& report) { print_report_file(report); };
    workbench.message_title = app_title;
    common::print_input_report_row(row, writer, workbench);
}

}  // namespace

// clang-format off
const std::vector<InputReportRow>& input_report_rows() {
    // The table is built once and never changes, so pointers into it stay valid for the run. File
    // and entry names cannot be derived from the key: Ind_Fixed_Rate_MBLS, for example, goes with
    // ifrmbls.tmp and frimbls_rpt.
    static const std::vector<InputReportRow> rows = {
        {"Stepup", nullptr, {}, "stepup.tmp", {}, "stepup_rpt"},
        {"VRLifeCap", nullptr, {}, "vrlcap.tmp", {}, "vrlifecap_rpt"},
        {"Fixed_Rate_Bonds", nullptr, {}, "frbonds.tmp", {"almdates.dat"}, "frbonds_rpt"},
        {"Fixed_Rate_MBS", nullptr, {"almdates.dat", "shock.dat", "fmvinc.dat", "prepay.dat", "yldcurve.dat", "frmbsyld.dat"}, "frmbs.tmp", {}, "frmbs_rpt"},
        {"Variable_Rate_Bonds", nullptr, {"shock.dat", "index.dat", "almdates.dat"}, "vrbonds.tmp", {}, "vrbonds_rpt"},
        {"Variable_Rate_MBS", nullptr, {"almdates.dat", "shock.dat", "index.dat", "fmvinc.dat", "prepay.dat", "season.dat", "yldcurve.dat"}, "vrmbs.tmp", {}, "vrmbs_rpt"},
        {"Fixed_Rate_MBLS", nullptr, {"almdates.dat", "shock.dat", "fmvinc.dat", "frate.dat", "prepay.dat", "yldcurve.dat"}, "frmbls.tmp", {}, "frmbls_rpt"},
        {"Variable_Rate_MBLS", nullptr, {"almdates.dat", "shock.dat", "fmvinc.dat", "vrate.dat", "prepay.dat", "season.dat", "yldcurve.dat"}, "vrmbls.tmp", {}, "vrmbls_rpt"},
        {"Ind_Fixed_Rate_MBLS", nullptr, {"almdates.dat", "shock.dat", "fmvinc.dat", "convswch.dat", "frate.dat", "prepay.dat", "yldcurve.dat", "pt1gttl.dat"}, "ifrmbls.tmp", {}, "frimbls_rpt"},
        {"Ind_Variable_Rate_MBLS", nullptr, {"almdates.dat", "shock.dat", "fmvinc.dat", "vrate.dat", "prepay.dat", "season.dat", "yldcurve.dat", "pt1httl.dat"}, "ivrmbls.tmp", {}, "vrimbls_rpt"},
        {"Borrowed_Funds", nullptr, {"borrtit.dat"}, "borrow.tmp", {}, "borrow_rpt"},
        {"Member_certs", nullptr, {"almdates.dat"}, "certs.tmp", {}, "member_cert_rpt"},
        {"Financial_data", nullptr, {"almdates.dat"}, "finance.tmp", {"finnotes.dat"}, "finance_rpt"},
        {"Interest_rate", nullptr, {"frmbsyld.dat", "yldcurve.dat"}, "shock.tmp", {}, "interest_rate_change_rpt"},
        {"IndexRates", nullptr, {}, "index.tmp", {}, "index_rates_rpt"},
        {"YieldCurve", nullptr, {}, "yldcurve.tmp", {}, "yldcrv_rpt"},
        {"YieldFRMBS", nullptr, {}, "frmbsyld.tmp", {}, "frmbsyld_rpt"},
        {"Fees_and_expenses", nullptr, {}, "feeexp.tmp", {}, "fees_and_expenses_input_rpt"},
        {"Fees_and_expenses_2", nullptr, {}, "feeexp2.tmp", {}, "fees_and_expenses_2_rpt"},
        {"Yields_Rates", nullptr, {"finance.dat", "offer.dat"}, "fmvinc.tmp", {}, "yields_rates_rpt"},
        {"Fixed_rate", nullptr, {"mbllines.dat", "finance.dat", "convswch.dat"}, "frate.tmp", {}, "frate_rpt"},
        {"Variable_rate", nullptr, {"mbllines.dat", "finance.dat"}, "vrate.tmp", {}, "vrate_rpt"},
        {"Prepayment_modes", nullptr, {}, "prepay.tmp", {}, "prepay_rpt"},
        {"Seasonality_modes", nullptr, {}, "season.tmp", {}, "season_rpt"},
        {"Caps_on_Arms", nullptr, {"mbllines.dat"}, "armcap.tmp", {}, "other_rpt_a"},
        {"Withdrawal_of_CERTS", nullptr, {}, "certwith.tmp", {}, "other_rpt_b"},
        {"Allocation_of_shares", nullptr, {}, "alloc.tmp", {}, "other_rpt_c"},
        {"NEV_guidelines", nullptr, {}, "almpolcy.tmp", {}, "fmv_rpt_a"},
        {"rsf_override", nullptr, {}, "rateshok.tmp", {}, "fmv_rpt_b"},
        {"Market_risk", nullptr, {}, "risk.tmp", {}, "fmv_rpt_c"},
        // The decay date as the screen shows it (see gather_decay_date).
        {"NMDDecayDate", "DecayRates", {"finance.dat", decay_date_file}, "decay.tmp", {}, "nmd_decay_rpt"},
        {"NMDParams", nullptr, {"finance.dat", "fmvinc.dat", "almdates.dat"}, "value.tmp", {}, "nmd_value_rpt"},
        {"StressTestParameters", nullptr, {"strnotes.dat"}, "stress.tmp", {}, "stress_rpt"},
        {"TaxRates", nullptr, {}, "taxrates.tmp", {}, "tax_rates_rpt"},
        {"Valuation", nullptr, {}, "valuaton.tmp", {}, "valuation_rpt"},
        {"AdjustCapital", nullptr, {"finance.dat"}, "adjust.tmp", {}, "adjust_rpt"},
        {"RiskWgt", nullptr, {}, "riskwgt.tmp", {}, "risk_wgt_rpt"},
    };
    return rows;
}
// clang-format on

const InputReportRow* input_report_row(const std::string& key) {
    // The first row whose key or alternative key matches exactly, including case, is returned. The
    // alternative key is tested for null before the comparison, since a string must not be
    // compared with a null pointer.
    for (const InputReportRow& row : input_report_rows())
        if (key == row.key || (row.alt_key && key == row.alt_key)) return &row;
    return nullptr;
}

std::string formatter_folder_argument(const std::string& folder) {
    // Two characters are kept back for the backslash and the null character added below. The empty
    // result is the sign for a path that does not fit.
    if (folder.size() > formatter_argument_length - 2) return {};
    std::string argument = folder + "\\";
    argument += '\0';
    // Pads with blanks to a fixed length. The six characters C:\ALM become eight with the
    // backslash and the null character, and blanks fill the rest after the null.
    argument.resize(formatter_argument_length, ' ');
    return argument;
}

void print_input_report() {
    // The print copies and temp.out are the program folder's working files.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    const std::string key = active_key();
    if (const InputReportRow* row = input_report_row(key)) return print_row(*row, key);
    if (key == "TextControl") {
        // The viewer pointer can be null; then nothing is printed and no message appears.
        if (common::TextControl* viewer = report_viewer_window()) viewer->print_textcontrol();
        return;
    }
    dialogs::msgbox("Nothing to Print", dialogs::Buttons::OK, dialogs::Icon::None, app_title);
}

}  // namespace tessaly::alm
