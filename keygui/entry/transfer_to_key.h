#pragma once
// TransferToKey, "Transfer ALM Data to Key Ratios": takes the balance sheet
// of one Palvera scenario into the first quarter column of the Part 1
// screen, when the scenario's statement date is the key-ratio quarter-end
// date. It writes no file; Part 1's Save keeps the result.
#include <array>
#include <memory>
#include <string>

#include "keygui/core/key_held_screen.h"
#include "keygui/entry/key_financial_data.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

inline constexpr const char* transfer_dates_message =
    "The selected ALM scenario must have a quarter-end Financial Statement Date\n"
    "that matches the quarter-end date of the Key Ratios Financial Data before the\n"
    "ALM Financial Statement Data can be transferred to the Key Ratios Financial\n"
    "Data screen. Select a different ALM scenario.";
inline constexpr const char* transfer_reminder_title = "Reminder:";
inline constexpr const char* transfer_overwrite_question =
    "Balance Sheet data already exists in the first column. \nDo you want to overwrite that data?\nIf so, select YES.";

// Label1's text for a chosen name: a name shorter than 25 characters gains
// 16 - (length / 3) x 2 leading blanks, rounded (15 for one character).
std::string centred_scenario_label(const std::string& name);

// The figures of column 1 a transfer writes: rows 2-4, 6-8 and 11-17.
const std::array<int, 13>& balance_sheet_rows();
// Whether column 1 holds a balance-sheet figure the transfer would
// overwrite: any figure other than 0 (a negative Other Assets, Other
// Liabilities or Net Worth is data too).
bool balance_sheet_has_data(const KeyFinancialData& data);
// The thirteen statement figures (amounts[1..119] of finance.dat) into
// column 1, lines 26 + 45 as the loans, then every total recomputed.
void take_balance_sheet(KeyFinancialData& data, const std::array<Long, 120>& amounts);
// The first 119 amounts of a scenario's finance.dat (index 1-119), each a
// whole number of the Long range; anything else is refused (KeyFileReader).
std::array<Long, 120> read_finance_statement_amounts(KeyFileReader& in);

class TransferToKeyScreen {
public:
    TransferToKeyScreen();
    forms::Form& form() { return *form_; }
    // Loads (reading scenario.ctl) and shows it; a list that cannot be read
    // is told and the screen does not open.
    void open();
    bool is_open() const { return form_->loaded(); }

    forms::ListBox& list() { return *list1_; }
    forms::Label& chosen_label() { return *label1_; }
    forms::CommandButton& transfer_button() { return *command1_; }
    forms::CommandButton& close_button() { return *command2_; }

private:
    void load();
    void list_click();
    void transfer();
    // Each true when the transfer may go on (the refusal told).
    bool check_dates(const std::string& scenario_folder);
    bool check_for_non_zero(const KeyFinancialData& part1);

    std::unique_ptr<forms::Form> form_;
    forms::ListBox* list1_;
    forms::Label* label1_;
    forms::CommandButton* command1_;
    forms::CommandButton* command2_;
    bool load_failed_ = false;
    // The file a transfer reads, and its folder, for the message when it
    // cannot be read.
    std::string reading_;
    std::string reading_folder_;
};

using TransferToKeyHeld = KeyHeldScreen<TransferToKeyScreen, KeyWindow::TransferToKey>;
KeyScreenModule transfer_to_key_module();

}  // namespace tessaly::key
