#pragma once
// TransferHistToKey: takes the +300 basis-point shock results of a Palvera
// scenario's last analysis (its histkey.rpt) into the newest quarter, column
// 2, of the open Part 5 historical ALM screen. It writes no file: the figures
// reach histalm.dat when Part 5 is saved.
#include <memory>
#include <string>

#include "keygui/core/key_held_screen.h"
#include "keygui/core/program_state.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

inline constexpr const char* hist_transfer_caption = "Transfer Historical ALM Data to Key Ratios";
inline constexpr const char* reminder_title = "Reminder:";
inline constexpr const char* histkey_file = "histkey.rpt";
inline constexpr const char* no_analysis_message = "An Analysis of the selected ALM scenario must be run.";
inline constexpr const char* shock_300_message = "The selected ALM Scenario must be run with a shock test of 300.";
inline constexpr const char* hist_dates_message =
    "The selected ALM scenario must have a quarter-end Financial Statement Date\n"
    "that matches the Historical ALM Results Quarter End Date before the\n"
    "ALM Financial Statement Data can be transferred to the Historical ALM\n"
    "Results screen. Select a different ALM scenario.";
inline constexpr const char* hist_overwrite_question =
    "Historical Key Ratio data already exists in the first column of this screen. \n"
    "Do you want to overwrite that data?\n"
    "If so, select YES.";

// A date of a key-ratio or scenario date file as the checks compare it:
// year x 10000 + month x 100 + day, the two-digit year below 50 in the 2000s.
Long hist_date_key(Integer month, Integer day, Integer two_digit_year);

class TransferHistToKey {
public:
    TransferHistToKey();
    ~TransferHistToKey();
    forms::Form& form() { return *form_; }
    // Shows the dialog, loading it; a scenario list that cannot be read is
    // told and the dialog does not open.
    void open();

    // Member procedures; each check sets cancel to 0 when it passes and to
    // -1 when it fails (after its message).
    void rd_scen_data();
    void check_file_exists(Integer& cancel);
    void check_shock_test(Integer& cancel);
    void check_dates(Integer& cancel);
    void check_for_non_zero(Integer& cancel, Integer& data_found);
    void transfer_the_data();

    forms::ListBox& scenario_list() { return *list_; }
    forms::Label& chosen_label() { return *chosen_; }
    forms::CommandButton& transfer_button() { return *transfer_; }
    forms::CommandButton& close_button() { return *close_; }

private:
    void load();
    void list_click();
    void transfer_click();
    // The selected scenario's file, or empty after telling why its folder
    // cannot be used.
    std::string scenario_file(const std::string& name);

    std::unique_ptr<forms::Form> form_;
    forms::ListBox* list_ = nullptr;
    forms::Label* chosen_ = nullptr;
    forms::CommandButton* transfer_ = nullptr;
    forms::CommandButton* close_ = nullptr;
    bool load_failed_ = false;
};

using HistTransferScreen = KeyHeldScreen<TransferHistToKey, KeyWindow::TransferHistToKey>;
// The screen-list row: reached from Part 5's Transfer NII & NEV Results.
KeyScreenModule hist_transfer_module();

}  // namespace tessaly::key
