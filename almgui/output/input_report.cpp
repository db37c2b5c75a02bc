#include "almgui/output/input_report.h"

#include "almgui/core/messages.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_writers.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/report_printing.h"
#include "almgui/output/report_viewer_window.h"
#include "common/work_lock.h"
#include "common/data_files.h"
#include "common/report_viewer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

namespace {

constexpr const char* kReportFile = "temp.out";
constexpr const char* kNotPrinted = "The input report was not printed.";

// The program folder's own copy of a file goes first, so a report never
// shows what another scenario (or an older print) left there.
bool remove_program_copy(const std::string& name) {
    const std::string path = rt::resolve(program_folder, name);
    try {
        if (rt::exists_file(path)) rt::remove_file(path);
        return true;
    } catch (const rt::RuntimeError& e) {
        tell("The file " + name + " could not be removed from the program folder.\n" + e.what() + "\n" +
             kNotPrinted);
        return false;
    }
}

// A file the scenario lacks is left out; the formatter reports it missing.
bool gather(const std::string& name) {
    if (!remove_program_copy(name)) return false;
    try {
        common::fetch_scenario_file(name);
        return true;
    } catch (const rt::RuntimeError& e) {
        tell("The file " + name + " could not be copied into the program folder.\n" + e.what() + "\n" +
             kNotPrinted);
        return false;
    }
}

bool gather_all(const std::vector<const char*>& names) {
    for (const char* name : names)
        if (!gather(name)) return false;
    return true;
}

// Part 12A: a decay date the user changed but has not saved is reported as it
// stands on the screen; it is written into the program folder only, so the
// scenario keeps its saved date.
bool gather_decay_date() {
    if (!(part_open[Screen::NMDDecayDate] && part_changed[Screen::NMDDecayDate])) return gather("nmddate.dat");
    const ScreenWriter writer = screen_writer(Screen::NMDDecayDate);
    if (!writer) return gather("nmddate.dat");
    if (!remove_program_copy("nmddate.dat")) return false;
    common::LocationScope in_program_folder("temp");
    Integer status = 0;
    try {
        writer("nmddate.dat", status);
    } catch (const rt::RuntimeError& e) {
        tell("The decay date could not be written into the program folder.\n" + std::string(e.what()) + "\n" +
             kNotPrinted);
        return false;
    }
    return status == 0;
}

std::string active_key() {
    forms::Form* main = forms::app().main_form();
    forms::Form* child = main ? main->active_child() : nullptr;
    return child ? child->link_topic() : std::string();
}

void print_row(const InputReportRow& row, const std::string& key) {
    const ScreenWriter writer = print_writer(key);
    if (!writer) {
        dialogs::msgbox(screen_not_available_message, dialogs::Buttons::OK, dialogs::Icon::Information, app_title);
        return;
    }
    std::string argument = formatter_folder_argument(program_folder);
    if (argument.empty()) {
        tell("The program folder " + program_folder + " has a path of " + std::to_string(program_folder.size()) +
             " characters; the input-report formatter takes at most 253.\n" + kNotPrinted);
        return;
    }

    if (!remove_program_copy("doneinp.rpt") || !remove_program_copy(kReportFile)) return;
    if (!gather("financex.ttl") || !gather_all(row.before)) return;
    if (std::string(row.entry) == "nmd_decay_rpt" && !gather_decay_date()) return;

    Integer status = 0;
    try {
        writer(row.print_copy, status);
    } catch (const rt::RuntimeError& e) {
        tell("The print copy " + std::string(row.print_copy) + " could not be written.\n" + e.what() + "\n" +
             kNotPrinted);
        return;
    }
    // A refused check has shown its own message.
    if (status != 0) return;

    if (!remove_program_copy(row.print_copy)) return;
    try {
        common::fetch_data_file(row.print_copy);
    } catch (const rt::RuntimeError& e) {
        tell("The print copy " + std::string(row.print_copy) + " could not be copied into the program folder.\n" +
             e.what() + "\n" + kNotPrinted);
        return;
    }
    if (!gather_all(row.after)) return;

    const library::CallResult called = library::loader().call_with_text(formatter_library, row.entry, argument);
    if (!called) {
        tell(called.message + "\n" + kNotPrinted);
        return;
    }
    if (!rt::exists_file(rt::resolve(program_folder, kReportFile))) {
        tell("The input-report formatter (" + std::string(row.entry) + ") wrote no report " + kReportFile + ".\n" +
             kNotPrinted);
        return;
    }
    print_report_file(kReportFile);
}

}  // namespace

// clang-format off
const std::vector<InputReportRow>& input_report_rows() {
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
        // The decay date follows finance.dat (see gather_decay_date).
        {"NMDDecayDate", "DecayRates", {"finance.dat"}, "decay.tmp", {}, "nmd_decay_rpt"},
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
    for (const InputReportRow& row : input_report_rows())
        if (key == row.key || (row.alt_key && key == row.alt_key)) return &row;
    return nullptr;
}

std::string formatter_folder_argument(const std::string& folder) {
    if (folder.size() > formatter_argument_length - 2) return {};
    std::string argument = folder + "\\";
    argument += '\0';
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
        if (common::TextControl* viewer = report_viewer_window()) viewer->print_textcontrol();
        return;
    }
    dialogs::msgbox("Nothing to Print", dialogs::Buttons::OK, dialogs::Icon::None, app_title);
}

}  // namespace tessaly::alm
