#pragma once
// The Part 10B screen `Withdrawal_of_CERTS`: the inputs of the early
// withdrawal model of certificates, for the no-shock and for the rising-rate
// shocked scenarios: a trigger in basis points, the months the withdrawals
// spread over and the monthly withdrawal rates of five remaining-maturity
// ranges. Fourteen fields, kept in certwith.dat one value a line, the
// triggers and months as "#0", the rates as "#0.0".
//
// A months field left at 0 (or emptied) becomes 1 with a beep and keeps the
// focus. Save always writes; the screen checks nothing else.
#include <array>
#include <memory>
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/param_frame/param_frame.h"

namespace tessaly::alm {

// One block of inputs: the no-shock one or the shocked one.
enum class WithdrawalBlock { NoShock = 0, Shocked = 1 };
constexpr int withdrawal_field_count = 14;
constexpr int withdrawal_rate_count = 5;

const ParamScreenSpec& certificate_withdrawal_spec();

class CertificateWithdrawal {
public:
    CertificateWithdrawal();
    ~CertificateWithdrawal();
    forms::Form& form() { return *form_; }
    bool is_open() const;
    forms::EditDouble& trigger(WithdrawalBlock b);
    forms::EditDouble& months(WithdrawalBlock b);
    forms::EditDouble& rate(WithdrawalBlock b, int range);  // 0 to 4
    // The fourteen fields in the file's order.
    forms::EditDouble& field(int line_index);
    forms::CommandButton& save_button() { return *save_; }
    forms::CommandButton& close_button() { return *close_; }
    // The field changed last since the opening; nullptr before any change.
    forms::EditDouble* changed_last() const { return changed_last_; }
    // save_pt_10b: the fourteen fields as formatted texts, one a line.
    void save_to(const std::string& file_name);

private:
    void build_block(WithdrawalBlock b, int top);
    void load();
    void read_fields();
    bool write();
    void field_changed(forms::EditDouble& f);
    bool leave_months(forms::EditDouble& f);

    std::unique_ptr<forms::Form> form_;
    std::array<forms::EditDouble*, withdrawal_field_count> fields_{};
    std::array<forms::Label*, 2> rate_captions_{}, maturity_headings_{};
    forms::Label* title_ = nullptr;
    forms::CommandButton* save_ = nullptr;
    forms::CommandButton* close_ = nullptr;
    forms::EditDouble* changed_last_ = nullptr;
};

CertificateWithdrawal* open_certificate_withdrawal();
// save_pt_10b of the open screen; nothing while it is not open.
void save_pt_10b(const std::string& file_name);
ScreenModule certificate_withdrawal_module();
void destroy_certificate_withdrawal();  // tests

}  // namespace tessaly::alm
