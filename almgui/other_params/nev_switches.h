#pragma once
// The two-way switches of the NEV results:
// - Part 11B `rsf_override` (rateshok.dat in the scenario): YES when the
//   income-simulation RSFs of Part 5C also give the shocked discount rates;
// - Part 11C `Market_risk` (risk.dat in the scenario): YES when the
//   Regulatory IRR Matrix prints on the ALM Executive Summary;
// - `SupTest` (suptest.ctl in the program folder): the NEV supervisory test
//   on or off.
//
// 11B and 11C are one screen of a YES/NO pair, two rows of one table: each
// file holds "1" for the choice that is not its default (NO for 11B, YES for
// 11C), so rateshok.dat holds 1 for YES and risk.dat 1 for NO.
#include <memory>
#include <optional>
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/param_frame/param_frame.h"
#include "almgui/other_params/yes_no_pair.h"
#include "common/data_file_in.h"

namespace tessaly::alm {

struct NevSwitchSpec {
    ParamScreenSpec screen;  // window, caption, file, prompt
    int width = 0, height = 0;
    std::string heading{};
    Place heading_place{}, explanation_place{}, question_place{};
    bool bold_explanation = false;
    // The explanation by edition (bank: true).
    std::string (*explanation)(bool bank) = nullptr;
    std::string question{};
    Place yes_place{}, no_place{}, save_place{}, close_place{};
    bool bold_buttons = false;
    // The choice of a missing file, and of a file that holds anything but 1.
    bool default_yes = false;
};

const NevSwitchSpec& rsf_override_spec();
const NevSwitchSpec& market_risk_spec();

class NevSwitchScreen {
public:
    explicit NevSwitchScreen(const NevSwitchSpec& spec);
    ~NevSwitchScreen();
    forms::Form& form() { return *form_; }
    const NevSwitchSpec& spec() const { return spec_; }
    bool is_open() const;
    const YesNoPair& choice() const { return choice_; }
    forms::CommandButton& save_button() { return *save_; }
    forms::CommandButton& close_button() { return *close_; }
    // The writer: "1" for the choice that is not the default, else "0".
    void save_to(const std::string& file_name);

private:
    void load();
    void read_choice();
    bool write();

    const NevSwitchSpec& spec_;
    std::unique_ptr<forms::Form> form_;
    YesNoPair choice_;
    forms::CommandButton* save_ = nullptr;
    forms::CommandButton* close_ = nullptr;
};
// Reads the switch of an 11B or 11C file the way the screen does: its first
// value, a whole number of a Long; `problem` says what did not read (a file
// without a number, a value that is none).
std::optional<long> read_nev_switch_file(const common::DataFileIn& file, std::string& problem);

// The open 11B (rsf_override) or 11C (Market_risk) screen; nullptr otherwise.
NevSwitchScreen* open_nev_switch(Screen id);

// save_pt_11b, save_pt_11c: the open screen's choice to the named file
// (placed by the data location); nothing while it is not open.
void save_pt_11b(const std::string& file_name);
void save_pt_11c(const std::string& file_name);

ScreenModule rsf_override_module();
ScreenModule market_risk_module();
void destroy_nev_switches();  // tests

// ---- The supervisory-test switch --------------------------------------------------
constexpr const char* suptest_file = "suptest.ctl";
extern const char* const suptest_question;

// Whether suptest.ctl (the program folder) switches the test on: a first
// value of 1 does (" 1 " or "1"); anything else, an empty file or none does not.
bool suptest_on_in_file();

class SupTestScreen {
public:
    SupTestScreen();
    ~SupTestScreen();
    forms::Form& form() { return *form_; }
    bool is_open() const;
    forms::OptionButton& option(int index);  // 0 on, 1 off
    forms::CommandButton& save_button() { return *save_; }
    forms::CommandButton& close_button() { return *close_; }
    void save_to();

private:
    void load();
    bool write();

    std::unique_ptr<forms::Form> form_;
    forms::CommandButton* save_ = nullptr;
    forms::CommandButton* close_ = nullptr;
};
SupTestScreen* open_suptest();

// save_suptest: " 1 " when on is chosen, " 0 " otherwise, into the program
// folder's suptest.ctl (replaced whole).
void save_suptest();
ScreenModule suptest_module();
void destroy_suptest();  // tests

}  // namespace tessaly::alm
