#pragma once
// The Part 12B screen `NonMaturingDepositParams`: whether the valuation of
// non-maturity deposits (shares) is active, and per account its annual decay
// rate or the equivalent average maturity, its non-interest cost and its
// discount rate, kept in value.dat; beside them, read-only, the account's
// balance and its Part 5C rate, rate sensitivity and lag. Transfer takes the
// decay rates over from Part 12A.
#include <string>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::alm {

namespace nmd_col {
constexpr int title = 1, balance = 2, rate = 3, rsf_rising = 4, rsf_falling = 5;
constexpr int decay = 6, maturity = 7, cost = 8, discount = 9, lag = 10;
}  // namespace nmd_col

// The grid row of account 1 to 14 (rows 1, 6 and 12 are group titles).
int nmd_account_row(int account);

// maturity_from_decay: months of an annual decay rate in percent (1 to 360),
// the quotient held in single precision as the engine holds it.
int maturity_from_decay(rt::Single rate);
// decay_from_maturity: the annual decay rate of a maturity, 0 to 100.
rt::Single decay_from_maturity(int years, int months);

class NmdParamsScreen : public ParamScreen {
public:
    NmdParamsScreen();
    ~NmdParamsScreen() override;

    forms::EditBoolean& yes_box() { return *yes_; }
    forms::EditBoolean& no_box() { return *no_; }
    forms::CommandButton& transfer_button() { return *transfer_; }
    forms::Label& heading() { return *heading_; }

    // save_pt_12b: the switch and the fourteen accounts to value.dat's layout.
    void write(const std::string& file_name, Integer& status) override;

private:
    void read_shared_tables() override;
    void set_cell_properties() override;
    void locate_controls() override;
    void set_headers() override;
    std::string set_data_fields() override;
    void cell_changed(int col, int row) override;

    void on_key_down(int& key);
    void maturity_changed(int row);
    void transfer();

    forms::Label* heading_ = nullptr;
    forms::Label* question_ = nullptr;
    forms::EditBoolean* yes_ = nullptr;
    forms::EditBoolean* no_ = nullptr;
    forms::CommandButton* transfer_ = nullptr;
    std::string fmvinc_problem_;
};

const ParamScreenSpec& nmd_params_spec();
ScreenModule nmd_params_module();
// The open screen's writer; nothing while it is not open.
void save_pt_12b(const std::string& file_name);

extern const char* const transfer_question;
extern const char* const maturity_over_30_message;
extern const char* const maturity_under_11_message;
extern const char* const months_over_11_message;
extern const char* const transfer_without_decay_message;

}  // namespace tessaly::alm
