#pragma once
// The quarter-end date dialogs of Parts 2, 3 and 5: YTDDate and LoanSalDate
// (modeless child windows) and HISTALMDate (modal). One design: the date in
// key_date(0), stepped a quarter at a time by Spin1, saved into the dialog's
// one-line date file; after a save the open owning screen's quarter headers
// are written again from the file (set_ytd_dates, set_hist_dates), nothing
// else on it changes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "keygui/core/key_dates.h"
#include "keygui/core/key_held_screen.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

struct QuarterDateDialogSpec {
    KeyWindow window;
    KeyWindow owner;  // the screen whose quarter headers follow the date
    const char* caption;
    const char* heading;      // Label2
    const char* field_label;  // Label4
    const char* date_file;
    bool modal;
    // The owner's rows relabelled after a save, in order, with their colour.
    std::vector<std::pair<int, int>> relabelled_rows;
};

const QuarterDateDialogSpec& quarter_date_dialog_spec(KeyWindow w);

// Every dialog closing with changes asks this, whichever date it holds.
inline constexpr const char* quarter_date_question = "Do you wish to save the changes in\n     the Key Ratio YTD Date?";

class QuarterDateDialog {
public:
    explicit QuarterDateDialog(const QuarterDateDialogSpec& spec);
    virtual ~QuarterDateDialog();
    QuarterDateDialog(const QuarterDateDialog&) = delete;
    QuarterDateDialog& operator=(const QuarterDateDialog&) = delete;

    forms::Form& form() { return *form_; }
    const QuarterDateDialogSpec& spec() const { return spec_; }
    // Shown modeless, or modal for HISTALMDate (returns when it closed).
    void open();
    bool is_open() const { return part_open[spec_.window] && form_->loaded(); }

    forms::EditDate& date_field() { return *date_; }
    forms::SpinButton& spin() { return *spin_; }
    forms::CommandButton& save_button() { return *save_; }
    forms::CommandButton& close_button() { return *close_; }
    KeyDate date() const;

    // The dialog's date into `file_name` at the data location, one line.
    void save_date(const std::string& file_name);
    // The owner's headers from the date file, when the owner is open
    // (set_ytd_dates of YTDDate and LoanSalDate, set_hist_dates of
    // HISTALMDate).
    void relabel_owner();

private:
    void load();
    void unload(bool& cancel);
    void step(bool up);
    void date_changed();
    void save_click();
    // The writer and the relabel: false when the file could not be written.
    bool save_and_relabel();

    const QuarterDateDialogSpec& spec_;
    std::unique_ptr<forms::Form> form_;
    forms::EditDate* date_ = nullptr;
    forms::SpinButton* spin_ = nullptr;
    forms::CommandButton* save_ = nullptr;
    forms::CommandButton* close_ = nullptr;
    // The date open() read for the load.
    KeyDate read_date_{};
};

template <KeyWindow Id>
class QuarterDateDialogOf : public QuarterDateDialog {
public:
    QuarterDateDialogOf() : QuarterDateDialog(quarter_date_dialog_spec(Id)) {}
};

using YtdDateHolder = KeyHeldScreen<QuarterDateDialogOf<KeyWindow::YTDDate>, KeyWindow::YTDDate>;
using LoanSalDateHolder = KeyHeldScreen<QuarterDateDialogOf<KeyWindow::LoanSalDate>, KeyWindow::LoanSalDate>;
using HistAlmDateHolder = KeyHeldScreen<QuarterDateDialogOf<KeyWindow::HISTALMDate>, KeyWindow::HISTALMDate>;

KeyScreenModule ytd_date_module();
KeyScreenModule loan_sal_date_module();
KeyScreenModule hist_alm_date_module();

}  // namespace tessaly::key
