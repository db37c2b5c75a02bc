/*
 * Runs three quarter-end date dialogs with one class; a table entry decides the captions, the date
 * file, the owning screen and whether the dialog is modal. Opening reads the date file before the
 * form is shown, because the load handler takes its date from that result. A spin step changes the
 * field and marks the window as changed; saving writes the file first and then relabels the
 * owner's headers. The flags part_open and part_changed, kept by window outside the object, decide
 * whether a change counts, whether Save does anything and whether closing asks.
 */
#include "keygui/entry/quarter_date_dialogs.h"

#include <array>

#include "common/closing_prompt.h"
#include "common/form_labels.h"
#include "common/held_screen.h"
#include "common/messages.h"
#include "keygui/core/close_forms.h"
#include "keygui/entry/key_grid.h"
#include "platform/grid/cell.h"
#include "platform/runtime/errors.h"

namespace tessaly::key {

namespace qdate_ {

constexpr int white = grid::kWhite;
constexpr int grey = grid::kLightGrey;

}  // namespace qdate_

// The table is static because each dialog keeps a reference to its entry for its whole life. A
// window that is not in the table gets the first entry, the YTD income one.
const QuarterDateDialogSpec& quarter_date_dialog_spec(KeyWindow w) {
    using namespace qdate_;
    static const std::array<QuarterDateDialogSpec, 3> specs{{
        {KeyWindow::YTDDate, KeyWindow::YTDIncome, "YTD Income Date", "YTD Income Date", "YTD Income Date",
         "ytddate.dat", false, {{1, white}, {15, grey}}},
        {KeyWindow::LoanSalDate, KeyWindow::LoanSal, "YTD Loan Charge-Offs and Loan Recoveries  Date",
         "YTD Loan Charge-Offs and Loan Recoveries Date", "YTD  Date", "lnsldate.dat", false, {{1, white}, {8, grey}}},
        {KeyWindow::HISTALMDate, KeyWindow::HistoricalALM, "Qtr End Date", "Historical ALM Results Qtr End Date",
         "Qtr End Date", "histdate.dat", true, {{0, white}}},
    }};
    for (const auto& s : specs)
        if (s.window == w) return s;
    return specs[0];
}

// Builds the controls and wires their handlers. The handlers capture this, which stays valid
// because the class cannot be copied; the control pointers are usable only as long as form_ lives.
QuarterDateDialog::QuarterDateDialog(const QuarterDateDialogSpec& spec)
    : spec_(spec),
      form_(std::make_unique<forms::Form>(key_window_info(spec.window).name,
                                          spec.modal ? forms::FormKind::Dialog : forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_caption(spec_.caption);
    f.set_link_topic(key_window_info(spec_.window).topic);
    f.set_max_button(false);

    auto label = [&f](const char* name, const char* caption, int left, int top, int width) {
        return &common::add_label(f, name, caption, left, top, width);
    };
    label("Label2", spec_.heading, 600, 240, 6200)->set_alignment(forms::Alignment::Center);
    label("Label1", "Change as appropriate", 2400, 720, 2600)->set_alignment(forms::Alignment::Center);
    label("Label4", spec_.field_label, 360, 1500, 2500);
    date_ = &f.add_indexed<forms::EditDate>("key_date", 0);
    date_->move(3000, 1440, 1800, 360);
    date_->set_tab_index(0);
    date_->on_change = [this] { date_changed(); };
    // The date is never typed: the focus goes on to Close.
    date_->on_got_focus = [this] { close_->set_focus(); };
    spin_ = &f.add<forms::SpinButton>("Spin1");
    spin_->move(4920, 1380, 255, 480);
    spin_->on_spin_up = [this] { step(true); };
    spin_->on_spin_down = [this] { step(false); };
    label("Label3", "Quarter", 4700, 1900, 800);
    save_ = &f.add<forms::CommandButton>("Command2");
    save_->set_caption("&Save");
    save_->move(2040, 2760, 1200, 400);
    save_->set_tab_index(1);
    // Save starts disabled; a successful step enables it, and a successful save disables it again.
    save_->set_enabled(false);
    save_->on_click = [this] { save_click(); };
    close_ = &f.add<forms::CommandButton>("Command1");
    close_->set_caption("&Close");
    close_->move(3840, 2760, 1200, 400);
    close_->set_tab_index(2);
    // Close only unloads the form. The question about unsaved changes comes from the on_unload
    // handler, not from the button.
    forms::Form* fp = form_.get();
    close_->on_click = [fp] { fp->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

// The change handler is detached first, so that nothing done to the field while unloading can run
// date_changed. The flags outlive the object and are cleared here, or the window would still count
// as open after the dialog is gone.
QuarterDateDialog::~QuarterDateDialog() {
    if (form_->loaded()) {
        date_->on_change = nullptr;
        common::unload_without_prompt(*form_);
        part_open[spec_.window] = false;
        part_changed[spec_.window] = false;
    }
}

// Reads the file only when the form is not loaded yet: opening a dialog that is already up just
// shows it again and keeps a stepped, unsaved date. A file that cannot be read is reported, and
// the form stays unloaded.
void QuarterDateDialog::open() {
    if (!form_->loaded()) {
        // The dialog's own date file: without it there is no date to step,
        // and the dialog does not open.
        try {
            read_date_ = read_key_date_file(spec_.date_file, 1).front();
        } catch (const rt::RuntimeError& e) {
            common::tell(damaged_file_message(std::string(spec_.caption) + " cannot be opened", spec_.date_file,
                                              common::key_data_folder_name, e.what()),
                         app_title);
            return;
        }
    }
    if (spec_.modal)
        form_->show_modal();
    else
        form_->show();
}

KeyDate QuarterDateDialog::date() const {
    return KeyDate{static_cast<Integer>(date_->year()), static_cast<Integer>(date_->month()),
                   static_cast<Integer>(date_->day())};
}

// The field is filled before part_open is set, since date_changed ignores changes while that flag
// is off; otherwise showing the file's date could already count as an edit. A real day that is no
// quarter end is therefore shown as it stands until a step.
void QuarterDateDialog::load() {
    form_->move((forms::screen().width() - 7410) / 2, spec_.modal ? 3000 : 830, 7410, 4120);
    const KeyDate d = read_date_;
    // A date the file holds that is no day at all is shown at its quarter end.
    if (!date_->set_date(d.year, d.month, d.day)) {
        const KeyDate q = to_quarter_end(d);
        date_->set_date(q.year, q.month, q.day);
    }
    part_open[spec_.window] = true;
    part_changed[spec_.window] = false;
    save_->set_enabled(false);
    // The date is never typed: the window comes up with the focus on Close.
    close_->set_focus();
}

// Moves a changed date to its quarter end. Should set_date raise the change event again, the
// second pass finds the date already there and stops.
void QuarterDateDialog::date_changed() {
    if (!part_open[spec_.window]) return;
    part_changed[spec_.window] = true;
    const KeyDate q = to_quarter_end(date());
    if (q != date()) date_->set_date(q.year, q.month, q.day);
}

// Works on a copy of the date, so a refused step leaves the field, the flag and the Save button as
// they were: up from the last quarter of 2049 only beeps.
void QuarterDateDialog::step(bool up) {
    KeyDate d = date();
    // A month of 10 or 11 read from the file is taken to its quarter end
    // first, so no step builds a day that does not exist; a step out of
    // 1950-2049 is refused, as the two-digit file year could not hold it.
    if (!step_quarter(d, up)) {
        forms::beep();
        return;
    }
    save_->set_enabled(true);
    part_changed[spec_.window] = true;
    date_->set_date(d.year, d.month, d.day);
}

void QuarterDateDialog::save_date(const std::string& file_name) {
    const KeyDate d = date();
    // The span covers the one local date, so it holds only for the length of this call.
    write_key_date_file(file_name, std::span<const KeyDate>(&d, 1));
}

// Does nothing unless the owner is marked open and its grid can be found. The rows come from the
// table entry: 1 and 15 for YTD income, 1 and 8 for LoanSal, 0 for HistoricalALM.
void QuarterDateDialog::relabel_owner() {
    if (!part_open[spec_.owner]) return;
    KeyGrid* owner = open_key_grid(spec_.owner);
    if (!owner) return;
    for (const auto& [row, color] : spec_.relabelled_rows) owner->relabel_quarter_row(row, color);
}

// The write must come first, as the headers are taken from the file. The result tells of the write
// alone: a failed relabel still returns true, so the date does not stay marked as unsaved.
bool QuarterDateDialog::save_and_relabel() {
    if (!common::save_reporting(spec_.caption, [this] { save_date(spec_.date_file); }, app_title)) return false;
    try {
        relabel_owner();
    } catch (const rt::RuntimeError&) {
        // The file was just written; a header that cannot be read back
        // keeps the one the screen shows.
    }
    return true;
}

// The changed flag is cleared only after the write succeeded. After a failure Save stays enabled
// and closing still asks.
void QuarterDateDialog::save_click() {
    if (!part_changed[spec_.window]) return;
    if (!save_and_relabel()) return;
    part_changed[spec_.window] = false;
    save_->set_enabled(false);
}

// Asks nothing when the window is not marked open. The save handed to the prompt is the one the
// Save button uses, and it returns false when the file could not be written. The last callback
// focuses the date field, whose own handler passes the focus on to Close.
void QuarterDateDialog::unload(bool& cancel) {
    if (!part_open[spec_.window]) return;
    key_closing_prompt(spec_.window, quarter_date_question, [this] { return save_and_relabel(); }, cancel,
                       [this] { date_->set_focus(); });
}

namespace qdate_ {

// Takes the holder's module as it is and replaces only reached_from, so the three functions below
// differ just in holder type and that text.
template <class Holder>
KeyScreenModule dialog_module(const char* reached_from) {
    KeyScreenModule m = Holder::module();
    m.reached_from = reached_from;
    return m;
}

}  // namespace qdate_

KeyScreenModule ytd_date_module() {
    return qdate_::dialog_module<YtdDateHolder>("Set Qtr End Date of YTDIncome");
}
KeyScreenModule loan_sal_date_module() {
    return qdate_::dialog_module<LoanSalDateHolder>("Set Qtr End Date of LoanSal");
}
KeyScreenModule hist_alm_date_module() {
    return qdate_::dialog_module<HistAlmDateHolder>("Set Qtr End Date of HistoricalALM");
}

}  // namespace tessaly::key
