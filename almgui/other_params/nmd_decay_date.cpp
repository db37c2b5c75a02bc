/*
 * Shows one quarter-end date, lets the spin arrows move it a quarter at a time, and writes it back
 * to nmddate.dat. Loading fills the date with Save disabled; a successful step enables Save and
 * marks the part as changed, and a successful write clears both again. Save and the closing
 * question share one write path, which also re-titles the open Part 12A grid. The free functions
 * below reach the dialog through its holder, so callers need no pointer to it.
 */
#include "almgui/other_params/nmd_decay_date.h"

#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "almgui/other_params/decay_rates.h"
#include "almgui/other_params/other_param_files.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const nmd_decay_date_question =
    "Do you wish to save the changes in\n     the Non-Maturity Decay Calculation Date?";

const char* const decay_rates_closed_message =
    "The Part 12A screen is closed, so its decay rates cannot be printed.\nOpen 12A - Decay Rate Computation and "
    "print from there.";

namespace {

constexpr Screen kId = Screen::NMDDecayDate;
constexpr const char* kFile = "nmddate.dat";
// Both ends are allowed: a step down from March 1970 or up from December 2069 is the first one
// refused.
constexpr int kFirstYear = 1970, kLastYear = 2069;

// Moves a month up to the last one of its quarter, then sets that month's last day: May (5 % 3 =
// 2) gains 1 and becomes June 30. For months 1 to 12 the year cannot change.
QuarterEnd to_quarter_end(QuarterEnd d) {
    if (d.month % 3 != 0) d.month += 3 - d.month % 3;
    d.day = (d.month == 3 || d.month == 12) ? 31 : 30;
    return d;
}

}  // namespace

// Only the sign of the step counts, not its size. The month moves first and is rounded to its
// quarter end afterwards, so May 15 steps up through August to September 30 and down through
// February to March 31.
QuarterEnd step_quarter(const QuarterEnd& from, int step, bool& refused) {
    QuarterEnd d = from;
    if (step < 0) {
        if (d.month > 3) {
            d.month -= 3;
        } else {
            // January to March all fall back to December 31 of the year before.
            --d.year;
            d.month = 12;
        }
    } else {
        if (d.month <= 10) {
            d.month += 3;
        } else {
            d.month = 3;
            ++d.year;
        }
    }
    d = to_quarter_end(d);
    // The year is tested after the step, and a refused step returns the caller's date as it came,
    // without rounding it to a quarter end.
    refused = d.year < kFirstYear || d.year > kLastYear;
    return refused ? from : d;
}

// Owns the form and the handlers on it. The handlers capture this object or controls of its form,
// so the form must not outlive it.
class NmdDecayDate {
public:
    NmdDecayDate();
    forms::Form& form() { return *form_; }
    void open() { show_unless_load_failed(*form_, load_failed_); }
    // The flag alone is not enough: it is shared program-wide state, so the form itself must be
    // loaded too.
    bool is_open() const { return part_open[kId] && form_->loaded(); }
    forms::EditDate& date() { return form_->get<forms::EditDate>("nmd_date", 0); }
    void save_to(const std::string& file_name);

private:
    void build();
    void load();
    void spin(int step);
    void save_click();
    void unload(bool& cancel);
    bool write();

    std::unique_ptr<forms::Form> form_;
    bool load_failed_ = false;
};

using Held = HeldScreen<NmdDecayDate, kId>;

NmdDecayDate::NmdDecayDate() : form_(std::make_unique<forms::Form>("NMDDecayDate", forms::FormKind::MdiChild)) {
    build();
}

// Creates the controls and connects the handlers once, from the constructor. The date itself is
// read in load(), so each load starts from the file.
void NmdDecayDate::build() {
    forms::Form& f = *form_;
    f.set_caption("Latest Decay Rate Quarter");
    f.set_link_topic(help_key_of("NMDDecayDate"));
    f.set_max_button(false);
    forms::Font bold;
    bold.bold = true;
    auto label = [&f](const char* name, const char* caption, int left, int top, int width, int height) {
        auto& l = f.add<forms::Label>(name);
        l.set_caption(caption);
        l.move(left, top, width, height);
        return &l;
    };
    label("Label2", "Latest  Decay Rate Quarter", 1950, 240, 3500, 405);
    label("Label1", "Change as appropriate", 2280, 840, 2775, 375);
    label("Label4", "Latest Decay Rate Quarter", 1000, 1800, 2700, 255)->set_font(bold);
    label("Label3", "Quarter", 5280, 2280, 735, 255)->set_font(bold);

    // The name and index 0 must match the lookup in date().
    auto& d = f.add_indexed<forms::EditDate>("nmd_date", 0);
    d.move(3900, 1800, 1300, 315);
    d.set_tab_index(0);
    auto& spin = f.add<forms::SpinButton>("Spin1");
    spin.move(5400, 1850, 375, 255);
    // The explicit this-> is needed because the local variable spin hides the method of the same
    // name.
    spin.on_spin_up = [this] { this->spin(+1); };
    spin.on_spin_down = [this] { this->spin(-1); };

    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    save.move(2040, 2760, 1200, 400);
    save.set_tab_index(1);
    save.on_click = [this] { save_click(); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.move(4680, 2760, 1200, 400);
    close.set_tab_index(2);
    forms::Form* form = form_.get();
    // Close unloads the form instead of destroying it, which leaves the question about unsaved
    // changes to the unload handler.
    close.on_click = [form] { form->unload(); };
    // The date takes no typing: the arrows step it.
    d.on_got_focus = [&close] { close.set_focus(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

void NmdDecayDate::load() {
    load_failed_ = false;
    const int width = 7410, height = 4120;
    form_->move((forms::screen().width() - width) / 2, 830, width, height);
    // Stays false until the last line of load(), so an unload before then passes without a
    // question.
    part_open[kId] = false;
    std::string problem;
    const QuarterDate stored = read_nmd_date(kFile, problem);
    const int year = static_cast<int>(common::expand_year(stored.two_digit_year));
    // Shown as stored, quarter end or not; a date no calendar has is the
    // latest quarter end of the statement's year instead, after one message.
    if (!date().set_date(year, stored.month, stored.day)) {
        // A problem already reported by the reader is kept; this text serves only when the file
        // was read but its date is impossible.
        if (problem.empty()) problem = "it holds no date";
        date().set_date(year, 12, 31);
    }
    if (!problem.empty()) tell(param_file_message(kFile, problem));
    form_->get<forms::CommandButton>("Command2").set_enabled(false);
    part_changed[kId] = false;
    part_open[kId] = true;
}

// A refused step beeps and leaves the date, the Save button and the changed flag alone.
void NmdDecayDate::spin(int step) {
    bool refused = false;
    const QuarterEnd next = step_quarter({date().year(), date().month(), date().day()}, step, refused);
    if (refused) {
        forms::beep();
        return;
    }
    form_->get<forms::CommandButton>("Command2").set_enabled(true);
    part_changed[kId] = true;
    date().set_date(next.year, next.month, next.day);
}

// Writes month, day and two-digit year in that order. The format keeps a leading zero, so 2005
// goes out as 05.
void NmdDecayDate::save_to(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    out.print(static_cast<Integer>(date().month())).zone().print(static_cast<Integer>(date().day())).zone();
    out.print(rt::format(common::two_digit_year(date().year()), "##00")).end_line();
    out.close();
}

// The grid headers are touched only after the file was written. The result tells both callers,
// Save and the closing question, whether the change is now stored.
bool NmdDecayDate::write() {
    if (!save_reporting("decay-rate quarter date", [this] { save_to(kFile); })) return false;
    set_nmd_dates();
    return true;
}

// After a failed write the flag and the button stay as they are, so the user can try again.
void NmdDecayDate::save_click() {
    if (!part_changed[kId] || !write()) return;
    part_changed[kId] = false;
    form_->get<forms::CommandButton>("Command2").set_enabled(false);
}

void NmdDecayDate::unload(bool& cancel) {
    if (!part_open[kId]) return;
    closing_prompt(kId, nmd_decay_date_question, [this] { return write(); }, cancel, [this] { date().set_focus(); });
}

NmdDecayDate* open_nmd_decay_date() { return Held::open_screen(); }
void open_nmd_decay_date_dialog() { Held::open(); }
void destroy_nmd_decay_date() { Held::destroy(); }
// Asks for the dialog already built, so looking for the form does not create one.
forms::Form* nmd_decay_date_form() { return Held::built() ? &Held::built()->form() : nullptr; }

void bring_nmd_decay_date_forward() {
    // The dialog is looked up when the posted call runs, not when it is queued, because it may be
    // gone by then.
    forms::app().post([] {
        NmdDecayDate* dialog = open_nmd_decay_date();
        if (!dialog || !dialog->form().loaded()) return;
        dialog->form().show();
        dialog->date().set_focus();
    });
}

void save_nmd_decay_date(const std::string& file_name) { Held::save_to(file_name); }

void set_nmd_dates() {
    // With Part 12A closed the cast gives null and the call does nothing; the date is already in
    // the file.
    auto* screen = dynamic_cast<DecayRatesScreen*>(open_param_screen(decay_rates_spec().window));
    if (!screen) return;
    screen->set_quarter_headers(true);
}

std::pair<CloseSlot, ScreenCloser> nmd_decay_date_closer() {
    // A dialog never built counts as closed, so it cannot hold up the closing of Part 12A.
    return {CloseSlot::of(kId), ScreenCloser{{}, [] {
                                   return Held::built() ? close_form(Held::built()->form()) : CloseResult::Closed;
                               }}};
}

ScreenModule nmd_decay_date_module() {
    ScreenModule m = Held::module_without_writer("NMDDecayDate");
    // Closed by Part 12A's module, before Part 12A asks.
    m.closers.clear();
    m.writer = [](const std::string& file_name, Integer&) { save_nmd_decay_date(file_name); };
    // Print Data from the dialog prints Part 12A's grid. The dialog can
    // outlive the screen (its question cancelled while the screen closed):
    // then there is no grid to print, and an older print copy of the
    // scenario must not be printed in its place.
    m.print_writer = [](const std::string& file_name, Integer& status) {
        if (!open_param_screen(decay_rates_spec().window)) {
            tell(decay_rates_closed_message);
            // Sets a status of -1 after the message and writes no file.
            status = -1;
            return;
        }
        save_pt_12a(file_name);
    };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// Initialising this constant is what registers the reset at program start; its value is not used
// here.
const bool nmd_decay_date_reset_registered =
    rt::register_state_reset("nmd decay date", [] { destroy_nmd_decay_date(); });
}  // namespace

}  // namespace tessaly::alm
