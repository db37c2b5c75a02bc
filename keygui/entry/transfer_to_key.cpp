/*
 * Copies thirteen balance-sheet figures from a chosen scenario's finance.dat into column 1 of the
 * Part 1 screen. Loading the form fills the list from the scenario names held in common; picking a
 * name changes the label alone, and the work starts with the Transfer button. A transfer compares
 * the two statement dates, takes a copy of the Part 1 values, asks before overwriting, reads the
 * amounts and hands the changed copy back as the last step. The file work runs inside one
 * rt::attempt, so reading_ and reading_folder_ must name the file in hand before each read for the
 * failure message to be right.
 */
#include "keygui/entry/transfer_to_key.h"

#include "common/data_files.h"
#include "common/finance_amounts.h"
#include "common/messages.h"
#include "common/scenario_list.h"
#include "keygui/core/key_dates.h"
#include "keygui/entry/key_financial.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::key {

namespace {

constexpr int xfer_width = 7410;
constexpr int xfer_height = 4120;

void xfer_tell(const std::string& text) { common::tell(text, app_title); }

}  // namespace

std::string centred_scenario_label(const std::string& name) {
    // The limit keeps the blank count from going negative: 24 characters give exactly 0 blanks,
    // while 25 would give about -0.67, which rounds to -1 and would turn into a huge size_t. A
    // name of 10 characters gives 16 - 6.67 = 9.33, so 9 blanks.
    if (name.size() >= 25) return name;
    const double blanks = 16.0 - (static_cast<double>(name.size()) / 3.0) * 2.0;
    return std::string(static_cast<size_t>(rt::cint(blanks)), ' ') + name;
}

// These must stay the rows that take_balance_sheet() writes, its twelve single lines and the
// loans. A row written there but absent here would be overwritten without the question.
const std::array<int, 13>& balance_sheet_rows() {
    static const std::array<int, 13> rows{2, 3, 4, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17};
    return rows;
}

bool balance_sheet_has_data(const KeyFinancialData& data) {
    for (int row : balance_sheet_rows())
        if (data.value(row, 1) != 0) return true;
    return false;
}

std::array<Long, 120> read_finance_statement_amounts(KeyFileReader& in) {
    // Whole thousands of dollars, as the workbench keeps them; the file's
    // further contents are the workbench's own.
    std::array<Long, 120> amounts{};
    // Slot 0 is left at 0 so that a statement line's number is also its index. The lower bound is
    // written as a subtraction because 2147483648 does not fit an int literal.
    for (int line = 1; line <= 119; ++line)
        amounts[static_cast<size_t>(line)] = static_cast<Long>(in.whole(-2147483647 - 1, 2147483647));
    return amounts;
}

void take_balance_sheet(KeyFinancialData& data, const std::array<Long, 120>& a) {
    // Part 1 row, statement line; the loans are lines 26 + 45.
    const std::array<std::pair<int, int>, 12> single_lines{{{2, 1},
                                                            {4, 46},
                                                            {6, 69},
                                                            {7, 79},
                                                            {8, 78},
                                                            {11, 85},
                                                            {12, 91},
                                                            {13, 97},
                                                            {14, 104},
                                                            {15, 111},
                                                            {16, 114},
                                                            {17, 118}}};
    for (const auto& [row, line] : single_lines) data.value(row, 1) = static_cast<Single>(a[static_cast<size_t>(line)]);
    // The sum is made in double because two Long values can exceed the Long range together:
    // 1,500,000,000 + 1,000,000,000 would overflow as integers. Narrowing to Single comes after
    // the addition.
    data.value(kf_row::loans, 1) = static_cast<Single>(static_cast<double>(a[26]) + static_cast<double>(a[45]));
    // Must follow the last row written, or the totals would still rest on the figures from before
    // the transfer.
    compute_key_financial_totals(data);
}

TransferToKeyScreen::TransferToKeyScreen()
    : form_(std::make_unique<forms::Form>("TransferToKey", forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_caption("Transfer ALM Data to Key Ratios");
    f.set_link_topic(key_window_info(KeyWindow::TransferToKey).topic);
    forms::Font underlined;
    underlined.underline = true;
    // The list on the left, the chosen name and the buttons on the right.
    auto& stored = f.add<forms::Label>("Label2");
    stored.set_caption("Stored Scenarios");
    stored.set_font(underlined);
    stored.move(240, 120, 3300, 255);
    list1_ = &f.add<forms::ListBox>("List1");
    list1_->move(240, 420, 3300, 2900);
    auto& select = f.add<forms::Label>("Label3");
    select.set_caption("Select Scenario to be Transferred From");
    select.set_font(underlined);
    select.move(3720, 120, 3450, 255);
    label1_ = &f.add<forms::Label>("Label1");
    label1_->set_caption("Label1");
    label1_->move(3720, 720, 3450, 300);
    command1_ = &f.add<forms::CommandButton>("Command1");
    command1_->set_caption("&Transfer");
    command1_->move(3960, 2920, 1300, 400);
    command2_ = &f.add<forms::CommandButton>("Command2");
    command2_->set_caption("&Close");
    command2_->move(5640, 2920, 1300, 400);

    // The handlers capture this, so the screen object has to stay at its address for as long as
    // the form can raise events.
    f.on_load = [this] { load(); };
    list1_->on_click = [this] { list_click(); };
    command1_->on_click = [this] { transfer(); };
    command2_->on_click = [this] { form_->unload(); };
}

void TransferToKeyScreen::open() { common::show_unless_load_failed(*form_, load_failed_); }

void TransferToKeyScreen::load() {
    // Cleared first, so that a failed read at an earlier opening does not count against this one.
    load_failed_ = false;
    const rt::Result<void> read = rt::attempt([] { common::read_scenario_list(); });
    if (!read) {
        xfer_tell("The scenario list scenario.ctl could not be read:\n" + read.error().message);
        load_failed_ = true;
        return;
    }
    const int screen_width = forms::screen().width();
    // Centred across the screen, with a top edge that depends on its width: a width of 12000 gives
    // left 2295 and top 830, a width of 15360 gives left 3975 and top 850.
    form_->move((screen_width - xfer_width) / 2, screen_width > 12100 ? 850 : 830, xfer_width, xfer_height);
    list1_->clear();
    // last_scenario_index is itself a valid index, hence <=. Empty names are left out, so a
    // position in the list need not equal the scenario's index; transfer() therefore finds the
    // scenario by name.
    for (int i = 0; i <= common::last_scenario_index; ++i) {
        const std::string& name = common::scenario_names[static_cast<size_t>(i)];
        if (!name.empty()) list1_->add_item(name);
    }
    const std::string& current = common::scenario_names[static_cast<size_t>(common::current_scenario)];
    // Stays -1 when the current scenario's name is not in the list. No row is then selected here,
    // and transfer() returns at once while nothing is chosen.
    int chosen = -1;
    for (int i = 0; i < list1_->list_count(); ++i)
        if (list1_->list(i) == current) chosen = i;
    if (chosen >= 0) list1_->set_list_index(chosen);
}

void TransferToKeyScreen::list_click() { label1_->set_caption(centred_scenario_label(list1_->text())); }

bool TransferToKeyScreen::check_dates(const std::string& scenario_folder) {
    // Both dates by the key-ratio year window, the day included.
    // The scenario's file holds more than its first date: only the date is
    // read, strictly; the key-ratio date file is read whole.
    reading_ = "almdates.dat";
    reading_folder_ = scenario_folder;
    KeyFileReader alm = KeyFileReader::open(rt::resolve(scenario_folder, reading_), reading_);
    const KeyDate scenario_date = read_key_date(alm);
    // Renamed before the second read; otherwise a damaged krdates.dat would be reported as
    // almdates.dat in the scenario's folder.
    reading_ = "krdates.dat";
    reading_folder_ = common::key_data_folder_name;
    if (scenario_date == read_key_date_file(reading_, 1).front()) return true;
    dialogs::msgbox(transfer_dates_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, transfer_reminder_title);
    return false;
}

bool TransferToKeyScreen::check_for_non_zero(const KeyFinancialData& part1) {
    // A column of zeros has nothing to lose, so the transfer goes on unasked. Any answer other
    // than Yes counts as a refusal.
    if (!balance_sheet_has_data(part1)) return true;
    return dialogs::msgbox(transfer_overwrite_question, dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) ==
           dialogs::Answer::Yes;
}

void TransferToKeyScreen::transfer() {
    // Nothing chosen (the current scenario's name is not listed): there is
    // no scenario to take the figures from.
    if (list1_->list_index() < 0) return;
    const std::string chosen = list1_->text();
    // current_scenario is shared with the rest of the program and is set before the checks, so it
    // keeps the new choice even when the dates or the user then stop the transfer.
    for (int i = 0; i <= common::last_scenario_index; ++i)
        if (common::scenario_names[static_cast<size_t>(i)] == chosen) common::current_scenario = static_cast<Integer>(i);

    std::optional<KeyFinancialData> part1;
    bool part1_closed = false;
    // scenario_path() is the first call that can fail, and its errors concern scenario.ctl, which
    // is reported without a folder.
    reading_ = "scenario.ctl";
    reading_folder_.clear();
    // There are three outcomes: an error when a read failed, false when a check or the user
    // stopped the transfer, and true when part1 holds the new figures.
    const rt::Result<bool> done = rt::attempt([&] {
        // A folder name of scenario.ctl that is not a plain sub-folder of the
        // program folder is refused with its reason (RuntimeError 75).
        const std::string folder = common::scenario_path(common::current_scenario);
        if (!check_dates(folder)) return false;
        // Empty when Part 1 is not open. It is fetched after the date check because that check can
        // show a message box first.
        part1 = key_financial_values();
        part1_closed = !part1;
        if (part1_closed || !check_for_non_zero(*part1)) return false;
        reading_ = "finance.dat";
        reading_folder_ = folder;
        KeyFileReader finance = KeyFileReader::open(rt::resolve(folder, reading_), reading_);
        // The amounts are read in full before the copy is touched, and the copy is not yet the
        // screen's, so a damaged finance.dat leaves Part 1 as it was.
        take_balance_sheet(*part1, read_finance_statement_amounts(finance));
        return true;
    });
    if (!done) {
        xfer_tell(damaged_file_message("The balance sheet cannot be transferred", reading_, reading_folder_,
                                       done.error().message));
        return;
    }
    if (!done.value()) {
        // Part 1 closed meanwhile: nowhere to put the figures.
        if (part1_closed) form_->unload();
        // After a date mismatch or a No the form stays open, so another scenario can be chosen.
        return;
    }
    set_key_financial_values(*part1);
    form_->unload();
}

KeyScreenModule transfer_to_key_module() {
    KeyScreenModule m = TransferToKeyHeld::module();
    m.reached_from = "Transfer Balances of Key_financial";
    return m;
}

}  // namespace tessaly::key
