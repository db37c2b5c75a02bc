/*
 * Copies seven shock-analysis figures from a scenario's result file into the newest quarter of the
 * open historical screen. Loading the dialog lists the named scenarios. Pressing Transfer makes
 * the chosen one current and then runs the checks in a fixed order: result file present, shock of
 * 300, matching dates, target screen open, overwriting allowed. The checks answer through a cancel
 * argument, and the first refusal ends the attempt with the dialog still open. The transfer then
 * reads the result file afresh and puts the figures straight into the other screen's grid.
 */
#include "keygui/entry/hist_transfer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/data_files.h"
#include "common/held_screen.h"
#include "common/messages.h"
#include "common/scenario_list.h"
#include "keygui/core/key_dates.h"
#include "keygui/core/key_file_reader.h"
#include "keygui/entry/historical_alm.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::key {

namespace hist_transfer_detail {

void hist_remind(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, reminder_title);
}

// The first numbers of the engine's result file, strictly; what follows
// them is the engine's own.
template <size_t N>
std::array<Single, N> hist_first_values(const std::string& path) {
    // Reading stops with an exception at the first number that is missing or unreadable, so a
    // caller gets N figures or none. With N = 1 only the shock is looked at; N = 8 demands the
    // seven results as well.
    KeyFileReader in = KeyFileReader::open(path, histkey_file);
    std::array<Single, N> v{};
    for (Single& x : v) x = in.single();
    return v;
}

void hist_damaged(const std::string& file, const std::string& error) {
    hist_remind(damaged_file_message("The results cannot be transferred", file, common::scenario_folder(common::current_scenario),
                                     error));
}

// The rows of column 2 that hold figures: the NII years, then the NEV rows.
constexpr std::array<int, 7> hist_figure_rows{1, 2, 3, 5, 6, 7, 8};

}  // namespace hist_transfer_detail

using namespace hist_transfer_detail;

// Years below 50 fall in the 2000s, the rest in the 1900s: 3, 31, 24 gives 20240331 and 12, 31, 99
// gives 19991231. Year, month and day keep separate decimal places, so equal keys mean equal
// dates.
Long hist_date_key(Integer month, Integer day, Integer two_digit_year) {
    const Long year = two_digit_year < 50 ? 2000 + two_digit_year : 1900 + two_digit_year;
    return year * 10000 + month * 100 + day;
}

TransferHistToKey::TransferHistToKey()
    : form_(std::make_unique<forms::Form>(key_window_info(KeyWindow::TransferHistToKey).name, forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_caption(hist_transfer_caption);
    f.set_link_topic(key_window_info(KeyWindow::TransferHistToKey).topic);
    f.set_max_button(false);
    forms::Font heading;
    heading.bold = true;
    heading.underline = true;
    auto& select = f.add<forms::Label>("Label2");
    select.set_caption("Select Scenario to be Transferred From");
    select.set_font(heading);
    select.move(600, 120, 6000, 300);
    auto& stored = f.add<forms::Label>("Label3");
    stored.set_caption("Stored Scenarios");
    stored.set_font(heading);
    stored.move(600, 600, 3000, 300);
    list_ = &f.add<forms::ListBox>("List1");
    list_->move(600, 960, 3600, 2000);
    list_->set_tab_index(0);
    list_->on_click = [this] { list_click(); };
    chosen_ = &f.add<forms::Label>("Label1");
    // A scenario name may contain an ampersand, which a label would otherwise take as an
    // access-key mark and not show.
    chosen_->set_use_mnemonic(false);
    chosen_->move(600, 3060, 6000, 300);
    transfer_ = &f.add<forms::CommandButton>("Command1");
    transfer_->set_caption("&Transfer");
    transfer_->move(4700, 1100, 1800, 450);
    transfer_->on_click = [this] { transfer_click(); };
    close_ = &f.add<forms::CommandButton>("Command2");
    close_->set_caption("&Close");
    close_->move(4700, 1800, 1800, 450);
    forms::Form* fp = form_.get();
    close_->on_click = [fp] { fp->unload(); };
    f.on_load = [this] { load(); };
}

TransferHistToKey::~TransferHistToKey() {
    // The handler captures this object, so it is detached before the unload can touch the list and
    // call back into it.
    list_->on_click = nullptr;
    common::unload_without_prompt(*form_);
}

void TransferHistToKey::open() { common::show_unless_load_failed(*form_, load_failed_); }

void TransferHistToKey::rd_scen_data() { common::read_scenario_list(); }

void TransferHistToKey::load() {
    load_failed_ = false;
    try {
        rd_scen_data();
    } catch (const rt::RuntimeError& e) {
        load_failed_ = true;
        common::tell(std::string("The list of ALM scenarios (scenario.ctl) cannot be read.\n") + e.what(), app_title);
        return;
    }
    const int width = forms::screen().width();
    form_->move((width - 7410) / 2, width > 12100 ? 850 : 830, 7410, 4120);
    list_->clear();
    int chosen = -1;
    for (int i = 0; i <= last_scenario_index; ++i) {
        const std::string& name = scenario_names[static_cast<size_t>(i)];
        // Unnamed slots are left out, so a list position is not a scenario index. With names in
        // slots 0 and 2 only, scenario 2 sits at position 1, which is why the row to select comes
        // from new_index.
        if (name.empty()) continue;
        list_->add_item(name);
        if (name == scenario_names[static_cast<size_t>(current_scenario)]) chosen = list_->new_index();
    }
    if (chosen >= 0) list_->set_list_index(chosen);
}

void TransferHistToKey::list_click() {
    const std::string name = list_->text();
    const int length = static_cast<int>(name.size());
    // Leading blanks roughly centre the name, two thirds of a blank fewer per character: 6
    // characters get 12 blanks, 10 get 9, and 24 or more get none.
    const int blanks = length < 25 ? static_cast<int>(std::lround(16.0 - 2.0 / 3.0 * length)) : 0;
    chosen_->set_caption(std::string(static_cast<size_t>(std::max(blanks, 0)), ' ') + name);
}

std::string TransferHistToKey::scenario_file(const std::string& name) {
    try {
        // A failure is told here and turned into an empty string, so callers simply return on an
        // empty path and show no second message.
        return rt::join(common::scenario_path(), name);
    } catch (const rt::RuntimeError& e) {
        hist_remind(std::string("The folder of the selected ALM scenario cannot be used.\n") + e.what());
        return {};
    }
}

void TransferHistToKey::check_file_exists(Integer& cancel) {
    // Refusal is set first and withdrawn on the last line, so each early return in between counts
    // as a failed check.
    cancel = -1;
    const std::string path = scenario_file(histkey_file);
    if (path.empty()) return;
    if (!common::file_exists(path)) return hist_remind(no_analysis_message);
    cancel = 0;
}

void TransferHistToKey::check_shock_test(Integer& cancel) {
    cancel = -1;
    const std::string path = scenario_file(histkey_file);
    if (path.empty()) return;
    Single shock = 0;
    try {
        shock = hist_first_values<1>(path)[0];
    } catch (const rt::RuntimeError& e) {
        // An empty result file is no finished analysis; one that holds no
        // number where the shock belongs is damaged.
        if (e.number() == rt::err::input_past_end || e.number() == rt::err::file_not_found)
            return hist_remind(no_analysis_message);
        return hist_damaged(histkey_file, e.what());
    }
    // The shock is the first number of the file. A Single holds 300 exactly, so the plain
    // comparison accepts a figure written as 300.
    if (shock != 300) return hist_remind(shock_300_message);
    cancel = 0;
}

void TransferHistToKey::check_dates(Integer& cancel) {
    cancel = -1;
    const std::string path = scenario_file("almdates.dat");
    if (path.empty()) return;
    Long scenario_date = 0, hist_date = 0;
    try {
        KeyFileReader scenario = KeyFileReader::open(path, "almdates.dat");
        const KeyDate d = read_key_date(scenario);
        scenario_date = hist_date_key(d.month, d.day, static_cast<Integer>(common::key_two_digit_year(d.year)));
    } catch (const rt::RuntimeError& e) {
        return hist_damaged("almdates.dat", e.what());
    }
    try {
        const KeyDate d = read_key_date_file(histdate_file, 1).front();
        hist_date = hist_date_key(d.month, d.day, static_cast<Integer>(common::key_two_digit_year(d.year)));
    } catch (const rt::RuntimeError& e) {
        // This date belongs to the key data, not to the scenario, so the message names that folder
        // where hist_damaged would name the scenario's.
        return hist_remind(damaged_file_message("The results cannot be transferred", histdate_file,
                                                common::key_data_folder_name, e.what()));
    }
    if (scenario_date != hist_date) return hist_remind(hist_dates_message);
    cancel = 0;
}

void TransferHistToKey::check_for_non_zero(Integer& cancel, Integer& data_found) {
    // Here the default is to go on: a closed screen or a column of zeros passes without a
    // question, and only an answer other than Yes sets cancel.
    cancel = 0;
    data_found = 0;
    HistoricalAlmScreen* part5 = open_historical_alm_screen();
    if (!part5) return;
    for (int row : hist_figure_rows)
        if (static_cast<Single>(part5->newest_value(row)) != 0) data_found = -1;
    if (!data_found) return;
    if (dialogs::msgbox(hist_overwrite_question, dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) !=
        dialogs::Answer::Yes)
        cancel = -1;
}

void TransferHistToKey::transfer_the_data() {
    HistoricalAlmScreen* part5 = open_historical_alm_screen();
    if (!part5) return;
    const std::string path = scenario_file(histkey_file);
    if (path.empty()) return;
    // Every figure read before one is stored: a short file changes nothing.
    const std::array<Single, 8> v = hist_first_values<8>(path);
    // v[0] is the shock and is skipped. v[1] to v[6] are percentages for rows 1, 2, 3, 5, 6 and 7,
    // stored as fractions: 4.5 in v[1] becomes 0.045 in row 1. Row 8 holds basis points, so v[7]
    // goes in undivided.
    for (size_t i = 0; i < 6; ++i) part5->set_newest_value(hist_figure_rows[i], static_cast<double>(v[i + 1]) / 100.0);
    part5->set_newest_value(hist_figure_rows[6], v[7]);
}

void TransferHistToKey::transfer_click() {
    const std::string chosen = list_->text();
    // The list gives back a name, so its index is looked up again. This comes before the checks,
    // which are not told the scenario by argument.
    for (int i = 0; i <= last_scenario_index; ++i)
        if (scenario_names[static_cast<size_t>(i)] == chosen) current_scenario = static_cast<Integer>(i);
    Integer cancel = 0, found = 0;
    check_file_exists(cancel);
    if (cancel) return;
    check_shock_test(cancel);
    if (cancel) return;
    check_dates(cancel);
    if (cancel) return;
    // check_for_non_zero passes when the screen is closed, so the closed case has to be caught
    // before it.
    if (!open_historical_alm_screen()) {
        // The dialog writes into the open Part 5 screen only.
        common::tell("The Part 5 Historical ALM Results screen is closed: there is nothing to transfer into.",
                     app_title);
        return;
    }
    check_for_non_zero(cancel, found);
    if (cancel) return;
    try {
        transfer_the_data();
    } catch (const rt::RuntimeError& e) {
        return hist_damaged(histkey_file, e.what());
    }
    form_->unload();
}

KeyScreenModule hist_transfer_module() {
    KeyScreenModule m;
    m.window = KeyWindow::TransferHistToKey;
    m.open = HistTransferScreen::open;
    m.reached_from = "Transfer NII & NEV Results of HistoricalALM";
    return m;
}

}  // namespace tessaly::key
