/*
 * Lets the user edit the financial statement date and the run date, which are read from and
 * written to almdates.dat. An edit goes through a field's change handler, which marks the screen
 * changed, repairs a run date lying before the statement date and, for the statement date,
 * publishes its month and year to the shared values at once. Saving checks both dates again before
 * the file is opened. Because edits are published before they are saved, the shared values are
 * read back from the file after a save or a completed close. The handlers do nothing while
 * `part_open` is false, which loading and the handlers' own corrections rely on.
 */
#include "almgui/shell/date_of_run.h"

#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "common/form_labels.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// The first two texts are shown while a date is being edited, by statement_changed() and
// run_changed(); the last two are shown by save_to() when it refuses to write.
const char* const statement_after_run_message =
    "The Date of Financial Statement must be the same as or before the Run Date.";
const char* const run_before_statement_message =
    " The date of the ALM run must be the same as or later than the ALM Report date.";
const char* const report_date_refused_message =
    "The Report Date must be on later than the Financial Statement Date.";
const char* const date_year_refused_message =
    "The Financial Statement Date and the Run Date must lie in the years 1970 to 2069.";

namespace {

constexpr Screen kId = Screen::ALM_dates;
constexpr const char* kFile = "almdates.dat";

struct Date {
    int year, month, day;
    // Puts the date into one number that sorts by time: 31 May 2024 gives 20240531, which is above
    // 20240515 for 15 May. The field bounds in build() use the same form.
    int key() const { return year * 10000 + month * 100 + day; }
};

// The day is carried over unchanged, so the result may not exist: 31 March goes back to 31
// February. The caller must set or cut the day before the date reaches a field.
Date next_month(Date d) { return d.month == 12 ? Date{d.year + 1, 1, d.day} : Date{d.year, d.month + 1, d.day}; }
Date previous_month(Date d) { return d.month == 1 ? Date{d.year - 1, 12, d.day} : Date{d.year, d.month - 1, d.day}; }
// Shortens the day when the month is too short for it and otherwise keeps it: 31 February 2024
// becomes 29 February, while 15 February stays.
Date cut_to_month_end(Date d) {
    if (d.day > month_end(d.year, d.month)) d.day = month_end(d.year, d.month);
    return d;
}

class DateOfRun {
public:
    DateOfRun();
    forms::Form& form() { return *form_; }
    void open();
    // The save check and the write of save_alm_dates.
    void save_to(const std::string& file_name, Integer& status);

private:
    forms::EditDate& date(int i) { return form_->get<forms::EditDate>("alm_date", i); }
    forms::ThreeDButton& save_button() { return form_->get<forms::ThreeDButton>("Command2"); }
    Date value(int i) {
        auto& d = date(i);
        return Date{d.year(), d.month(), d.day()};
    }

    void build();
    void load();
    // Enables Save and sets the flag that save_click() tests before it writes.
    void mark_changed();
    // Sets a field without the screen's change handling.
    void set_quietly(int i, Date d);
    // Sets a field as the user's step would, the change handling included;
    // a date outside the storable years is not taken.
    void step_to(int i, Date d);
    void publish_statement(Date d);
    bool run_before_statement() { return value(1).key() < value(0).key(); }
    void statement_changed();
    void run_changed();
    void save_click();
    void unload(bool& cancel);
    // save_to with the write failure reported; false when nothing was written.
    bool write(Integer& status);

    std::unique_ptr<forms::Form> form_;
    // Set by load() when the file cannot be used, and read by open() so that the window is then
    // not shown.
    bool load_failed_ = false;
};

using Held = HeldScreen<DateOfRun, kId>;

// read_alm_dates after a save or a close; a file that cannot be read leaves
// the values as they were (the open screens then measure against those).
void reload_statement_values() {
    try {
        read_alm_dates();
    } catch (const rt::RuntimeError&) {
    }
}

DateOfRun::DateOfRun() : form_(std::make_unique<forms::Form>("ALM_dates", forms::FormKind::MdiChild)) { build(); }

void DateOfRun::build() {
    forms::Form& f = *form_;
    f.set_caption("Date of Run");
    f.set_link_topic(help_key_of("ALM_dates"));
    f.set_max_button(false);

    auto label = [&f](const char* name, const char* caption, int left, int top, int width) {
        return &common::add_label(f, name, caption, left, top, width);
    };
    label("Label1", "ALM Dates", 2900, 120, 1600)->set_alignment(forms::Alignment::Center);
    label("Label2", "Change as appropriate", 2400, 480, 2600)->set_alignment(forms::Alignment::Center);
    label("Label3", "Financial Statement Date", 480, 1140, 2400);
    label("Label4", "Run Date", 480, 1860, 2400);
    label("Label5", "Month", 5280, 1140, 700);
    label("Label6", "Month", 5280, 1860, 700);
    label("Label7", "Day", 6360, 1860, 500);

    const int tops[] = {1080, 1800};
    for (int i = 0; i < 2; ++i) {
        auto& d = f.add_indexed<forms::EditDate>("alm_date", i);
        d.move(3000, tops[i], 1800, 360);
        // Both bounds have the form of Date::key(): 19700101 and 20691231.
        d.set_bounds(first_storable_year * 10000 + 101, last_storable_year * 10000 + 1231);
        d.set_tab_index(i);
        d.on_change = i == 0 ? std::function<void()>([this] { statement_changed(); })
                             : std::function<void()>([this] { run_changed(); });
        // A typed date outside the storable years is refused by the field.
        d.on_invalid = [] { forms::beep(); };
    }
    auto& spin1 = f.add<forms::SpinButton>("Spin1");
    spin1.move(4920, 1020, 255, 480);
    auto& spin2 = f.add<forms::SpinButton>("Spin2");
    spin2.move(4920, 1740, 255, 480);
    auto& spin3 = f.add<forms::SpinButton>("Spin3");
    spin3.move(6000, 1740, 255, 480);

    spin1.on_spin_down = [this] {
        mark_changed();
        // A statement date is a month end, so the day is set to the new month's last day rather
        // than carried over: from 29 February 2024 one step down gives 31 January, not 29 January.
        Date d = previous_month(value(0));
        d.day = month_end(d.year, d.month);
        step_to(0, d);
    };
    spin1.on_spin_up = [this] {
        mark_changed();
        Date d = next_month(value(0));
        d.day = month_end(d.year, d.month);
        step_to(0, d);
    };
    spin2.on_spin_down = [this] {
        mark_changed();
        // The run date may be any day, so its day is kept where the new month has it. 31 March
        // 2024 steps down to 29 February, and a step back up then gives 29 March.
        step_to(1, cut_to_month_end(previous_month(value(1))));
    };
    spin2.on_spin_up = [this] {
        mark_changed();
        step_to(1, cut_to_month_end(next_month(value(1))));
    };
    spin3.on_spin_down = [this] {
        mark_changed();
        Date d = value(1);
        // Stepping down from the first of a month goes to the end of the month before: 1 March
        // 2023 becomes 28 February 2023.
        if (d.day > 1) {
            --d.day;
        } else {
            d = previous_month(d);
            d.day = month_end(d.year, d.month);
        }
        step_to(1, d);
    };
    spin3.on_spin_up = [this] {
        mark_changed();
        Date d = value(1);
        if (d.day < month_end(d.year, d.month)) {
            ++d.day;
        } else {
            // The month must move before the day is reset, since next_month() also carries the
            // year: 31 December 2023 becomes 1 January 2024.
            d = next_month(d);
            d.day = 1;
        }
        step_to(1, d);
    };

    auto& save = f.add<forms::ThreeDButton>("Command2");
    save.set_caption("&Save");
    save.move(1800, 2760, 1200, 450);
    save.set_tab_index(2);
    save.on_click = [this] { save_click(); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.move(4400, 2760, 1200, 450);
    close.set_tab_index(3);
    close.set_cancel(true);
    forms::Form* form = form_.get();
    // Close goes through the form's unload, so unload() gets to ask about unsaved changes.
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

void DateOfRun::open() { show_unless_load_failed(*form_, load_failed_); }

void DateOfRun::load() {
    load_failed_ = false;
    const int width = 7410, height = 4120;
    form_->move((forms::screen().width() - width) / 2, forms::screen().width() > 12100 ? 850 : 830, width, height);
    // Filling the fields below must not count as an edit; with this flag down the change handlers
    // return at once.
    part_open[kId] = false;
    try {
        // Brings the shared statement values to the file's state first; the file is then read
        // again for the two full dates of the fields.
        read_alm_dates();
        auto in = common::open_data_file_in(kFile);
        Date dates[2];
        for (Date& d : dates) {
            // Each date is stored as month, day, two-digit year, the statement date first.
            // save_to() writes the same order, and the two must stay in step.
            d.month = in.integer_strict();
            d.day = in.integer_strict();
            d.year = static_cast<int>(common::expand_year(in.integer_strict()));
        }
        for (int i = 0; i < 2; ++i)
            if (!date(i).set_date(dates[i].year, dates[i].month, dates[i].day))
                throw rt::RuntimeError(rt::err::type_mismatch, std::string(kFile) + " holds no valid date");
    } catch (const rt::RuntimeError& e) {
        load_failed_ = true;
        dialogs::msgbox(std::string(kFile) + " cannot be loaded:\n" + e.what(), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, app_title);
        return;
    }
    save_button().set_enabled(false);
    part_changed[kId] = false;
    // Raised last, once both fields hold valid dates; after a failed load it stays down, and
    // unload() then has nothing to ask.
    part_open[kId] = true;
}

void DateOfRun::mark_changed() {
    save_button().set_enabled(true);
    part_changed[kId] = true;
}

void DateOfRun::set_quietly(int i, Date d) {
    const bool was_open = part_open[kId];
    // Without this the correction made inside a change handler would call that handler again. The
    // earlier state is put back afterwards rather than simply true.
    part_open[kId] = false;
    date(i).set_date(d.year, d.month, d.day);
    part_open[kId] = was_open;
}

void DateOfRun::step_to(int i, Date d) {
    // A step past either end, such as from December 2069 to January 2070, beeps and leaves the
    // field as it was.
    if (d.year < first_storable_year || d.year > last_storable_year) {
        forms::beep();
        return;
    }
    date(i).set_date(d.year, d.month, d.day);
}

// Sets the three shared values together so that they cannot disagree: for 2024 the year is 2024
// and the two-digit year 24.
void DateOfRun::publish_statement(Date d) {
    statement_month = d.month;
    statement_year = d.year;
    statement_year_2digit = common::two_digit_year(d.year);
}

void DateOfRun::statement_changed() {
    if (!part_open[kId]) return;
    mark_changed();
    Date d = value(0);
    // Whatever day was typed, the field is moved to the month end before it is published or
    // compared: 10 May 2024 becomes 31 May.
    d.day = month_end(d.year, d.month);
    set_quietly(0, d);
    publish_statement(d);
    // Equal dates pass. With a run date of 15 May 2024, a statement date of 31 May is too late and
    // goes back to 30 April. Only one month is taken back; save_to() compares the dates again
    // before writing.
    if (!run_before_statement()) return;
    forms::beep();
    dialogs::msgbox(statement_after_run_message, dialogs::Buttons::OK, dialogs::Icon::None);
    Date back = previous_month(d);
    back.day = month_end(back.year, back.month);
    if (back.year >= first_storable_year) {
        set_quietly(0, back);
        // The shared values follow the field, also after this repair.
        publish_statement(back);
    }
}

void DateOfRun::run_changed() {
    if (!part_open[kId]) return;
    mark_changed();
    if (!run_before_statement()) return;
    forms::beep();
    dialogs::msgbox(run_before_statement_message, dialogs::Buttons::OK, dialogs::Icon::None);
    // The run date falls back to the statement date, the earliest value that the check accepts.
    set_quietly(1, value(0));
}

void DateOfRun::save_to(const std::string& file_name, Integer& status) {
    const Date statement = value(0);
    const Date run = value(1);
    // The checks come before the file is opened, so a refusal leaves the old file untouched.
    // `status` is not set on success; the caller must start it at 0.
    if (run.key() < statement.key()) {
        status = -1;
        forms::beep();
        dialogs::msgbox(report_date_refused_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    for (const Date& d : {statement, run}) {
        if (d.year >= first_storable_year && d.year <= last_storable_year) continue;
        status = -1;
        forms::beep();
        dialogs::msgbox(date_year_refused_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (const Date& d : {statement, run}) {
        out.print(static_cast<Integer>(d.month)).print(static_cast<Integer>(d.day));
        // Only two digits of the year are kept, 2069 as 69, which is why the years were limited
        // above.
        out.print(rt::format(common::two_digit_year(d.year), "###0")).end_line();
    }
    out.close();
}

// The result and `status` tell different things: false means that the writing failed, while true
// with `status` -1 means that the dates were refused. Callers must test both.
bool DateOfRun::write(Integer& status) {
    return save_reporting("dates", [&status] { save_alm_dates(kFile, status); });
}

void DateOfRun::save_click() {
    if (part_changed[kId]) {
        Integer status = 0;
        if (write(status) && status == 0) {
            save_button().set_enabled(false);
            part_changed[kId] = false;
        }
    }
    // Runs after a refused or failed save as well, since statement_changed() has already published
    // values that the file does not hold.
    reload_statement_values();
}

void DateOfRun::unload(bool& cancel) {
    if (!part_open[kId]) return;  // a load that failed: nothing to keep
    // A refused or failed save keeps the dates on the screen.
    closing_prompt(kId, "Do you wish to save the changes in\n ALM Dates?", [this] {
        Integer status = 0;
        return write(status) && status == 0;
    }, cancel);
    // When the close goes ahead, edits that were not saved are dropped from the shared values.
    // When it is cancelled the screen stays open and they keep following the field.
    if (!cancel) reload_statement_values();
}

}  // namespace

int month_end(int year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        // Integer division drops the remainder: 2023 gives 2020 and is no leap year, 2024 gives
        // 2024 and is one. The century rule is not needed for 1970 to 2069, as 2000 is a leap
        // year.
        case 2: return year / 4 * 4 == year ? 29 : 28;
        default: return 31;
    }
}

forms::Form& alm_dates_form() { return Held::form(); }

void open_alm_dates() { Held::open(); }

void destroy_alm_dates() { Held::destroy(); }

ScreenModule alm_dates_module() {
    // Its writer takes the status: a refused date sets it.
    ScreenModule m = Held::module_without_writer("ALM_dates");
    m.writer = save_alm_dates;
    return m;
}

void save_alm_dates(const std::string& file_name, Integer& status) { Held::save_to(file_name, status); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool alm_dates_reset_registered = rt::register_state_reset("alm dates", [] { destroy_alm_dates(); });
}  // namespace

}  // namespace tessaly::alm
