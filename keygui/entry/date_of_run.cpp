/*
 * Runs the dialog that steps the financial statement date and the run date and saves them
 * together. A spin press steps a copy of a date and puts it into the field, whose change handler
 * then checks the order of the two dates and corrects the one just changed. The open flag guards
 * that path: the handlers do nothing while it is false, which is how loading and corrections set a
 * field without setting off the checks. Save and the closing prompt share one write, and a failed
 * load leaves the flag false, so closing asks nothing.
 */
#include "keygui/entry/date_of_run.h"

#include <array>
#include <memory>

#include "common/data_files.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/key_dates.h"
#include "keygui/core/key_held_screen.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {

constexpr KeyWindow kd_id = KeyWindow::Key_dates;
constexpr const char* kd_file = "krdates.dat";

// The event handlers capture this object, so it must live as long as its form does; owning the
// form through form_ ensures that. In the indexed fields and in the file alike, 0 is the statement
// date and 1 the run date.
class KeyDatesDialog {
public:
    KeyDatesDialog();
    forms::Form& form() { return *form_; }
    void open() { common::show_unless_load_failed(*form_, load_failed_); }
    void save_to(const std::string& file_name);

private:
    forms::EditDate& date(int i) { return form_->get<forms::EditDate>("key_date", i); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command2"); }
    KeyDate value(int i) {
        auto& d = date(i);
        return {static_cast<Integer>(d.year()), static_cast<Integer>(d.month()), static_cast<Integer>(d.day())};
    }
    // Equal dates pass: a run on the day of the statement is allowed.
    bool run_before_statement() { return value(1) < value(0); }

    void build();
    void load();
    void mark_changed();
    // Sets a field without the dialog's change handling.
    void set_quietly(int i, const KeyDate& d);
    // A spin press: the step, or a beep when it would leave the years the
    // file can hold back (nothing changes then).
    void spin(int i, bool (*step)(KeyDate&, bool), bool up);
    void statement_changed();
    void run_changed();
    bool write();
    void unload(bool& cancel);

    std::unique_ptr<forms::Form> form_;
    bool load_failed_ = false;
};

using KeyDatesHeld = KeyHeldScreen<KeyDatesDialog, kd_id>;

KeyDatesDialog::KeyDatesDialog() : form_(std::make_unique<forms::Form>("Key_dates", forms::FormKind::MdiChild)) {
    build();
}

void KeyDatesDialog::build() {
    forms::Form& f = *form_;
    f.set_caption("Date of Run");
    f.set_link_topic(key_window_info(kd_id).topic);
    f.set_max_button(false);

    auto label = [&f](const char* name, const char* caption, int left, int top, int width) -> forms::Label& {
        auto& l = f.add<forms::Label>(name);
        l.set_caption(caption);
        l.move(left, top, width, 240);
        return l;
    };
    label("Label2", "Key Ratios Dates", 2400, 120, 2600).set_alignment(forms::Alignment::Center);
    label("Label1", "Change as appropriate", 2400, 480, 2600).set_alignment(forms::Alignment::Center);
    // The run date's row above the statement date's.
    label("Label5", "Run Date", 480, 1140, 2400);
    label("Label6", "Month", 5220, 760, 700);
    label("Label7", "Day", 6180, 760, 500);
    label("Label4", "Financial Statement Date", 480, 1980, 2400);
    label("Label3", "Quarter", 5040, 2460, 900);

    // The index follows the order in the file, not that on the screen, where the run date stands
    // on top.
    const int tops[] = {1920, 1080};  // index 0 the statement date, 1 the run date
    for (int i = 0; i < 2; ++i) {
        auto& d = f.add_indexed<forms::EditDate>("key_date", i);
        d.move(3000, tops[i], 1800, 360);
        // The bounds are dates packed as year, month and day: 101 added to year * 10000 is 1
        // January and 1231 is 31 December, so the year 2000 would span 20000101 to 20001231.
        d.set_bounds(first_key_date_year * 10000 + 101, last_key_date_year * 10000 + 1231);
        // Reversed so that the tab order runs from the upper field, the run date, to the lower
        // one.
        d.set_tab_index(1 - i);
        d.on_change = i == 0 ? std::function<void()>([this] { statement_changed(); })
                             : std::function<void()>([this] { run_changed(); });
        // The dates are never typed: the focus goes on to Close at once.
        d.on_got_focus = [this] { form_->get<forms::CommandButton>("Command1").set_focus(); };
    }
    auto& spin1 = f.add<forms::SpinButton>("Spin1");
    spin1.move(5220, 1860, 255, 480);
    auto& spin2 = f.add<forms::SpinButton>("Spin2");
    spin2.move(5280, 1020, 255, 480);
    auto& spin3 = f.add<forms::SpinButton>("Spin3");
    spin3.move(6180, 1020, 255, 480);
    // Spin1 steps the statement date by quarters; Spin2 and Spin3 step the month and the day of
    // the run date.
    spin1.on_spin_up = [this] { spin(0, step_quarter, true); };
    spin1.on_spin_down = [this] { spin(0, step_quarter, false); };
    spin2.on_spin_up = [this] { spin(1, step_month, true); };
    spin2.on_spin_down = [this] { spin(1, step_month, false); };
    spin3.on_spin_up = [this] { spin(1, step_day, true); };
    spin3.on_spin_down = [this] { spin(1, step_day, false); };

    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    save.move(1800, 2900, 1200, 450);
    save.set_enabled(false);
    save.set_tab_index(2);
    save.on_click = [this] { common::save_changed_screen(part_changed[kd_id], save_button(), [this] { return write(); }); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.move(4400, 2900, 1200, 450);
    close.set_tab_index(3);
    // Escape leaves the dates as Close does, as in the workbench's Date of Run.
    close.set_cancel(true);
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

// Fills the fields from the file each time the form loads. Either both dates are accepted and the
// dialog counts as open and unchanged, or a message names the file and load_failed_ keeps open()
// from showing the form.
void KeyDatesDialog::load() {
    load_failed_ = false;
    const int width = 7410, height = 4120;
    form_->move((forms::screen().width() - width) / 2, 830, width, height);
    // Must come before the first set_date: with the flag still true, the handlers would compare a
    // new date with an old one and could show their message during the load.
    part_open[kd_id] = false;
    try {
        const std::vector<KeyDate> dates = read_key_date_file(kd_file, 2);
        for (int i = 0; i < 2; ++i) {
            const KeyDate& d = dates[static_cast<size_t>(i)];
            // A date that the field refuses takes the same way out as a file that cannot be read,
            // through the catch below.
            if (!date(i).set_date(d.year, d.month, d.day))
                throw rt::RuntimeError(rt::err::type_mismatch, std::string(kd_file) + " holds no valid date");
        }
    } catch (const rt::RuntimeError& e) {
        load_failed_ = true;
        dialogs::msgbox(damaged_file_message("Date of Run cannot be opened", kd_file, common::key_data_folder_name, e.what()),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    save_button().set_enabled(false);
    part_changed[kd_id] = false;
    // Set last, once both fields hold the file's dates; from here on a change counts as the
    // user's.
    part_open[kd_id] = true;
}

void KeyDatesDialog::mark_changed() {
    save_button().set_enabled(true);
    part_changed[kd_id] = true;
}

// Lowers the open flag around the change, so that a correction does not call for another check.
// The earlier value is put back rather than true, so a dialog that was not open stays so.
void KeyDatesDialog::set_quietly(int i, const KeyDate& d) {
    const bool was_open = part_open[kd_id];
    part_open[kd_id] = false;
    date(i).set_date(d.year, d.month, d.day);
    part_open[kd_id] = was_open;
}

// Works on a copy of the date, so a refused step leaves the field, the Save button and the changed
// flag as they were.
void KeyDatesDialog::spin(int i, bool (*step)(KeyDate&, bool), bool up) {
    KeyDate d = value(i);
    if (!step(d, up)) {
        forms::beep();
        return;
    }
    // The change handlers raise the changed flag but do not enable Save on an ordinary step, so it
    // is done here.
    mark_changed();
    date(i).set_date(d.year, d.month, d.day);
}

// Moves the date to its quarter end first, then compares. With both dates at 31 March 2024, a step
// up gives 30 June, which is after the run date; the user is told and the statement date goes back
// to 31 March.
void KeyDatesDialog::statement_changed() {
    if (!part_open[kd_id]) return;
    part_changed[kd_id] = true;
    set_quietly(0, to_quarter_end(value(0)));
    if (!run_before_statement()) return;
    forms::beep();
    dialogs::msgbox(statement_after_run_message, dialogs::Buttons::OK, dialogs::Icon::None, program_name);
    // One quarter back, as the down arrow steps; the check is not repeated.
    KeyDate back = value(0);
    if (step_quarter(back, false)) {
        mark_changed();
        set_quietly(0, back);
    }
}

// Here the run date gives way: 30 March 2024 against a statement of 31 March is set to 31 March,
// the earliest run date allowed.
void KeyDatesDialog::run_changed() {
    if (!part_open[kd_id]) return;
    part_changed[kd_id] = true;
    if (!run_before_statement()) return;
    forms::beep();
    dialogs::msgbox(run_before_statement_message, dialogs::Buttons::OK, dialogs::Icon::None, program_name);
    set_quietly(1, value(0));
}

void KeyDatesDialog::save_to(const std::string& file_name) {
    // Statement date first, run date second, the order in which load() takes them back.
    const std::array<KeyDate, 2> dates{value(0), value(1)};
    write_key_date_file(file_name, dates);
}

bool KeyDatesDialog::write() {
    return common::save_reporting("Key Ratio Dates", [] { save_key_dates(kd_file); }, app_title);
}

void KeyDatesDialog::unload(bool& cancel) {
    if (!part_open[kd_id]) return;  // a load that failed: nothing to keep
    // The prompt gets the same write as the Save button, and through cancel it can keep the form
    // open.
    key_closing_prompt(kd_id, key_dates_question, [this] { return write(); }, cancel,
                       [this] { date(1).set_focus(); });
}

}  // namespace

void save_key_dates(const std::string& file_name) { KeyDatesHeld::save_to(file_name); }

forms::Form& key_dates_form() { return KeyDatesHeld::form(); }

void destroy_key_dates() { KeyDatesHeld::destroy(); }

KeyScreenModule key_dates_module() { return KeyDatesHeld::module(); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool key_dates_reset_registered = rt::register_state_reset("key dates", [] { destroy_key_dates(); });
}  // namespace

}  // namespace tessaly::key
