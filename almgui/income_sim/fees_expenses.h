#pragma once
// The two Part 5B screens: fee income, other income, operating expenses and
// the provision for loan losses, each figure in dollars ($000s) or as a % of
// assets, chosen per figure. `Fees_and_expenses` holds one annual figure per
// row (feeexp.dat), `Fees_and_expenses_2` a "No Shock" year 1 and years 1 to
// 5 (feeexp2.dat); feeexptp.dat says which layout is in force. Both are one
// screen built from one of two layouts; their check boxes switch from one
// layout to the other, carrying the figures over when the other layout's
// stored file holds none.
#include <memory>
#include <string>

#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

struct FeeLayout;
// The annualized layout and the by-year one.
const FeeLayout& annualized_fee_layout();
const FeeLayout& by_year_fee_layout();

class FeesExpensesScreen : public GridBase {
public:
    explicit FeesExpensesScreen(const FeeLayout& layout);
    ~FeesExpensesScreen() override;

    const FeeLayout& layout() const;
    grid::Sheet& grid();
    forms::CommandButton& save_button();
    forms::CommandButton& close_button();
    forms::EditBoolean& yes_box();
    forms::EditBoolean& no_box();
    forms::Label& title();
    forms::Label& instruction();
    forms::Label& net_of_note();
    forms::Label& question();

    // The writer: the layout's data file and feeexptp.dat (its layout digit)
    // as one unit, both where data_location points. Throws rt::RuntimeError
    // when they cannot be written; neither file is then replaced.
    void save_to(const std::string& file_name);
    // The input report's copy: that one file, feeexptp.dat left alone.
    void save_print_copy(const std::string& file_name) const;
    // The copy of the other layout's form that the switch shows there: each
    // row's first figure in its unit (write_pt_5b_as_alt from the annualized
    // screen, write_pt_5b_alt_as_first from the by-year one).
    void write_converted(const std::string& file_name) const;

private:
    void load_screen() override;
    bool write_for_save() override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The program's screen of a layout once it was first opened (nullptr before).
FeesExpensesScreen* fees_expenses_screen(const FeeLayout& layout);
void open_fees_expenses(const FeeLayout& layout);
void destroy_fees_expenses();  // both layouts (tests)

// True when the layout's stored data file holds no figure of 0.5 or more (a
// missing or unreadable file holds none): part5b1_zero for feeexp.dat,
// part5b2_zero for feeexp2.dat, the tests of the layout switch.
bool stored_fee_figures_zero(const FeeLayout& layout);
bool part5b1_zero();
bool part5b2_zero();
// The converted copies the switch writes from the open screen it leaves
// (nothing while that screen is closed): write_pt_5b_as_alt from the
// annualized screen in the by-year form, write_pt_5b_alt_as_first from the
// by-year one in the annualized form.
void write_pt_5b_as_alt(const std::string& file_name);
void write_pt_5b_alt_as_first(const std::string& file_name);

// save_pt_5b, save_pt_5b_alt: the writers of the open screens; nothing while
// a screen is closed.
void save_pt_5b(const std::string& file_name);
void save_pt_5b_alt(const std::string& file_name);

ScreenModule fees_expenses_module();
ScreenModule fees_expenses_2_module();

extern const char* const part5b_closing_question;

}  // namespace tessaly::alm
