/*
 * Edits the nineteen lines of shock.dat: rates, ramp months, policy guidelines, curve type and
 * yield-table switches. Impl builds the controls once, load fills them through read, and write
 * puts them out in the same line order. An edit reaches changed, which sets part_changed and
 * enables Save, while the leave checks set marks that later stop a save. Save, closing and the
 * module's writer test the marks and the ramp months before writing; the print writer skips those
 * tests. The program-wide part_open goes up only after the controls are filled, so loading does
 * not count as editing.
 */
#include "almgui/income_sim/interest_rate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "almgui/income_sim/yield_tables.h"
#include "almgui/statement/scenario_files.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/cell.h"
#include "platform/forms/leave_check.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const part5a_closing_question =
    "Do you wish to save the changes in\nPART 5A - SHOCK TEST & POLICY GUIDELINES\nbefore closing the screen?";
// Shown when the months are refused on leaving the field or by the Save button. The longer text
// below serves closing and save_to.
const char* const ramp_months_limit_message = "The maximium number of ramp months is 24.";
const char* const ramp_months_not_saved_message =
    "The maximium number of ramp months is 24. The data cannot be saved.";
const char* const frmbs_needs_parallel_message =
    "The FR MBS Yield Table can only be used for Parallel Rate Shocks, not Steepening or Flattening Yield Curves.";

namespace {

// Indexes the program-wide part_open and part_changed, and ties the held screen to the same entry.
constexpr Screen kRateId = Screen::Interest_rate;
constexpr const char* kPart = "Part 5A";
// Read on loading and written by Save and by a Yes on closing. save_to and save_pt_5a take the
// file name from their caller instead.
constexpr const char* kRateFile = "shock.dat";
// Tighter than the field's own upper bound of 100, so the field can hold a number such as 30 that
// the screen must still refuse. Each path that tests the months compares with this constant.
constexpr int kMaxRampMonths = 24;

namespace keys = forms::keys;

using Held = HeldScreen<InterestRateScreen, kRateId>;

}  // namespace

// The four fields with a leave check carry an invalid-entry mark.
enum class Marked { Prime, Shock, Trigger, RampMonths };

// The event handlers set in build capture this object's address, so it must stay at one place in
// memory; the unique_ptr in the screen sees to that. The control pointers below refer to controls
// added to the form and are not deleted here.
struct InterestRateScreen::Impl {
    explicit Impl(InterestRateScreen& s);

    InterestRateScreen& self;
    std::unique_ptr<forms::Form> form;
    forms::Label* title = nullptr;
    // Element 0 stays null here and in rate_no, so that a subscript equals the control's own
    // index. A loop over either array has to start at 1.
    std::array<forms::Label*, 4> rate_labels{};  // Interest_rate_label 1-3
    std::array<forms::EditDouble*, 3> rate_no{};  // Interest_Rate_no 1-2
    forms::EditLong* ramp_months = nullptr;
    forms::Label* months_label = nullptr;
    forms::EditDouble* guideline_trigger = nullptr;
    forms::EditDouble* ramp_trigger = nullptr;
    forms::EditDouble* ramp_guide_months = nullptr;
    forms::Label* trigger_pct = nullptr;
    forms::Label* immediate_test = nullptr;
    forms::Label* ramp_in_a = nullptr;
    forms::Label* ramp_pct = nullptr;
    forms::Label* ramp_test = nullptr;
    std::array<forms::TextBox*, 4> guideline_text{};
    std::array<forms::Label*, 2> guideline_label{};
    std::array<forms::Label*, 2> nev_heading{};
    std::array<forms::EditDouble*, 4> nev_pct{};
    std::array<forms::Label*, 4> nev_label{};
    forms::Frame* shock_type = nullptr;
    forms::Frame* curve_type = nullptr;
    forms::EditBoolean* immediate = nullptr;
    forms::EditBoolean* ramp = nullptr;
    forms::Label* curve_label = nullptr;
    forms::EditBoolean* parallel = nullptr;
    forms::EditBoolean* steepening = nullptr;
    forms::EditBoolean* flattening = nullptr;
    forms::Label* switches_label = nullptr;
    std::array<forms::EditBoolean*, 3> switches{};  // lines 55-57
    forms::CommandButton* yield_curve = nullptr;
    forms::CommandButton* frmbs = nullptr;
    forms::ThreeDButton* save = nullptr;
    forms::CommandButton* close = nullptr;

    // One flag for each value of Marked, in the order of the enum. marked_field_names has the same
    // order, so a new marked field needs an entry in all three places.
    std::array<bool, 4> marks{};
    // The last control wired by follow that had the focus since loading, or null. Buttons and the
    // shock type choices are not wired, so clicking Save leaves it pointing at the field the user
    // came from.
    forms::Control* remembered = nullptr;
    // The form's load handler returns nothing, so load leaves its verdict here and open passes it
    // on when deciding whether to show the form.
    bool load_failed = false;
    // The fourteen fields that Enter and the arrows walk.
    std::vector<forms::Control*> cycle;

    // A negative index adds a plain control; zero or more adds an element of an indexed set under
    // one shared name, as with NEVPct 0 to 3.
    template <class T>
    T& add(const std::string& name, int index = -1) {
        return index < 0 ? form->add<T>(name) : form->add_indexed<T>(name, index);
    }
    forms::Label& label(const std::string& name, int index, const std::string& caption, int left, int top,
                        int width);
    forms::EditDouble& number(const std::string& name, int index, double min, double max, int decimals, int left,
                              int top);
    void build();
    void follow(forms::Control& c, std::vector<forms::Label*> labels);
    void changed();
    void load();
    void read();
    void unload(bool& cancel);
    void save_click();
    bool any_mark() const { return std::any_of(marks.begin(), marks.end(), [](bool m) { return m; }); }
    // What a save refused for a marked field says: the first field marked.
    std::string marked_refusal() const;
    void set_mark(Marked m, bool on) { marks[static_cast<size_t>(m)] = on; }
    bool refuse(Marked m);
    bool check_number(forms::EditDouble& f, std::optional<Marked> m);
    bool check_ramp_months();
    void on_key_down(forms::Control& c, int& key);
    void curve_chosen();
    void write(const std::string& file_name);
};

InterestRateScreen::Impl::Impl(InterestRateScreen& s)
    : self(s), form(std::make_unique<forms::Form>("Interest_rate", forms::FormKind::MdiChild)) {
    build();
}

forms::Label& InterestRateScreen::Impl::label(const std::string& name, int index, const std::string& caption,
                                              int left, int top, int width) {
    forms::Label& l = add<forms::Label>(name, index);
    l.set_caption(caption);
    l.move(left, top, width, 285);
    return l;
}

forms::EditDouble& InterestRateScreen::Impl::number(const std::string& name, int index, double min, double max,
                                                    int decimals, int left, int top) {
    forms::EditDouble& f = add<forms::EditDouble>(name, index);
    f.set_bounds(min, max);
    f.set_decimal_places(decimals);
    f.move(left, top, 900, 285);
    f.on_change = [this] { changed(); };
    return f;
}

// The order matters: the controls must exist before cycle collects their pointers, and cycle must
// be filled before the tab order and the key handlers are made from it.
void InterestRateScreen::Impl::build() {
    forms::Form& f = *form;
    f.set_caption("PART 5:  INCOME SIMULATION INPUTS");
    if (const char* key = help_key_of("Interest_rate")) f.set_link_topic(key);
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };

    title = &label("Label1", -1, "A. SHOCK TEST, POLICY GUIDELINES, && YIELD CURVES", 3000, 150, 8000);
    rate_labels[1] = &label("Interest_rate_label", 1, "Current Prime Rate :", 600, 700, 2400);
    rate_no[1] = &number("Interest_Rate_no", 1, 0, 100, 2, 3100, 700);
    label("Label2", -1, "%", 4050, 700, 200);
    rate_labels[2] = &label("Interest_rate_label", 2, "Shock Test:", 600, 1100, 2400);
    rate_no[2] = &number("Interest_Rate_no", 2, -20, 100, 2, 3100, 1100);
    label("Label3", -1, "%", 4050, 1100, 200);

    label("Label4", -1, "Rate Shock Type:", 600, 1500, 2400);
    shock_type = &add<forms::Frame>("Frame1");
    shock_type->move(3100, 1450, 3000, 400);
    immediate = &add<forms::EditBoolean>("fpBoolean1");
    immediate->set_caption("Immediate");
    ramp = &add<forms::EditBoolean>("fpBoolean2");
    ramp->set_caption("Ramp of");
    for (forms::EditBoolean* b : {immediate, ramp}) {
        b->set_container(shock_type);
        // Group 1 holds the two shock types and group 2 the three curve types. read switches on
        // just the chosen button of each group and does not switch the others off itself.
        b->set_group(1);
        b->on_change = [this] { changed(); };
    }
    immediate->move(0, 50, 1300, 285);
    ramp->move(1400, 50, 1100, 285);
    ramp_months = &add<forms::EditLong>("rampmonths");
    // The bound lets 25 to 100 through as values, so check_ramp_months can answer them with a
    // message naming the limit. An entry the field refuses outright gets a beep only.
    ramp_months->set_bounds(1, 100);
    ramp_months->move(6200, 1500, 600, 285);
    ramp_months->on_change = [this] { changed(); };
    months_label = &label("Label5", -1, "Months", 6900, 1500, 900);

    label("Label6", -1, "Income Simulation Policy Guidelines:", 600, 2000, 4000);
    rate_labels[3] = &label("Interest_rate_label", 3, "In a", 600, 2400, 500);
    guideline_trigger = &number("guidelinetrigger", -1, 0, 100, 2, 1150, 2400);
    trigger_pct = &label("Label7", -1, "%", 2100, 2400, 200);
    immediate_test = &label("Label8", -1, "Immediate Shock Test:", 2350, 2400, 2600);
    ramp_in_a = &label("Label9", -1, "In a", 7400, 2400, 500);
    ramp_trigger = &number("ramptrigger", -1, 0, 100, 2, 7950, 2400);
    ramp_pct = &label("Label10", -1, "%", 8900, 2400, 200);
    ramp_guide_months = &number("rampguidemonths", -1, 1, 60, 0, 9150, 2400);
    ramp_test = &label("Label11", -1, "-Month RAMP Test", 10100, 2400, 2000);
    guideline_label[0] = &label("guideline_label", 0, "NII Guideline:", 600, 2800, 1500);
    guideline_label[1] = &label("guideline_label", 1, "NI Guideline:", 600, 3200, 1500);
    for (int k = 0; k < 4; ++k) {
        forms::TextBox& t = add<forms::TextBox>("guideline_text", k);
        t.set_max_length(45);
        // The first two texts stand on the left, the last two on the right, and k % 2 picks the
        // row. So k = 1 lands at 2150, 3200 and k = 2 at 8950, 2800.
        t.move(k < 2 ? 2150 : 8950, 2800 + (k % 2) * 400, 4800, 285);
        t.on_change = [this] { changed(); };
        guideline_text[static_cast<size_t>(k)] = &t;
    }

    nev_heading[0] = &label("Label20", 0, "NEV Guidelines if NMS valued at Par in +300 BP test:", 600, 3800, 6000);
    nev_heading[1] = &label("Label20", 1, "NEV Guidelines if NMS valued at theoretical value in +300 BP test:",
                            7400, 3800, 6800);
    const char* const nev_captions[] = {"Maximum % Decline from Current NEV:", "Minimum Shocked NEV Ratio:"};
    for (int k = 0; k < 4; ++k) {
        const int left = k < 2 ? 600 : 7400;
        // Same layout as the guideline texts: k = 3 gives left 7400 and top 4600, and its number
        // field stands 3900 further right, at 11300.
        const int top = 4200 + (k % 2) * 400;
        nev_label[static_cast<size_t>(k)] = &label("NEVguidelabel", k, nev_captions[k % 2], left, top, 3800);
        nev_pct[static_cast<size_t>(k)] = &number("NEVPct", k, -10000, 100, 2, left + 3900, top);
    }

    curve_label = &label("Label12", -1, "Yield Curve Type:", 600, 5100, 2400);
    curve_type = &add<forms::Frame>("Frame2");
    curve_type->move(3100, 5050, 9000, 400);
    parallel = &add<forms::EditBoolean>("fpBoolean3");
    parallel->set_caption("Parallel Yield Curve");
    steepening = &add<forms::EditBoolean>("fpBoolean4");
    steepening->set_caption("Steepening Yield Curve");
    flattening = &add<forms::EditBoolean>("fpBoolean5");
    flattening->set_caption("Flattening Yield Curve");
    int left = 0;
    for (forms::EditBoolean* b : {parallel, steepening, flattening}) {
        b->set_container(curve_type);
        b->set_group(2);
        b->move(left, 50, 2800, 285);
        left += 3000;
        // curve_chosen runs on every change, also while loading, because the table button has to
        // match the curve type. changed ignores the call until the screen is open.
        b->on_change = [this] {
            curve_chosen();
            changed();
        };
    }

    switches_label = &label("Label13", -1, "Activate Yield Table for Fixed-Rate  MBS ", 600, 5600, 4000);
    for (int k = 0; k < 3; ++k) {
        forms::EditBoolean& b = add<forms::EditBoolean>("fpBoolean" + std::to_string(6 + k));
        const std::string line = std::to_string(55 + k);
        b.set_texts("Line " + line + " Activated", "Line " + line + " Off");
        b.move(4700 + k * 2600, 5600, 2400, 285);
        b.on_change = [this] { changed(); };
        switches[static_cast<size_t>(k)] = &b;
    }

    yield_curve = &add<forms::CommandButton>("Command3");
    yield_curve->set_caption("Yield Curve Table");
    yield_curve->on_click = [] { open_yield_curve(); };
    frmbs = &add<forms::CommandButton>("Command4");
    frmbs->set_caption("FR MBS Yield Table");
    frmbs->on_click = [] { open_yield_frmbs(); };
    save = &add<forms::ThreeDButton>("Command2");
    save->set_caption("&Save");
    save->on_click = [this] { save_click(); };
    close = &add<forms::CommandButton>("Command1");
    close->set_caption("&Close");
    close->on_click = [this] { form->unload(); };

    // The order of this list is the order of Enter and the arrows. The first two entries must stay
    // the prime rate and the shock test, because the tab order below takes those two by name and
    // continues from the third.
    cycle = {rate_no[1],         rate_no[2],          ramp_months,       guideline_trigger, guideline_text[0],
             guideline_text[1],  ramp_trigger,        ramp_guide_months, guideline_text[2], guideline_text[3],
             nev_pct[0],         nev_pct[1],          nev_pct[2],        nev_pct[3]};
    // Tab goes in the order of the screen: the cycle's fields with the shock
    // type where it stands, before the ramp months, then the curve type, the
    // switches and the buttons. A control without an index of its own would
    // share the prime rate's and come before the shock test.
    std::vector<forms::Control*> tab_order = {rate_no[1], rate_no[2], immediate, ramp};
    // Skipping two entries puts the ramp months right after the shock types. The indexes run 0 to
    // 3 for the first four controls, 4 to 15 for the twelve fields from cycle, and 16 to 25 for
    // the choices, switches and buttons.
    tab_order.insert(tab_order.end(), cycle.begin() + 2, cycle.end());
    tab_order.insert(tab_order.end(), {parallel, steepening, flattening, switches[0], switches[1], switches[2],
                                       yield_curve, frmbs, save, close});
    int tab = 0;
    for (forms::Control* c : tab_order) c->set_tab_index(tab++);
    for (forms::Control* c : cycle) {
        c->on_key_down = [this, c](int& key, int) { on_key_down(*c, key); };
        // Any key but Enter typed into a field is an edit.
        c->on_key_press = [this](int& key) {
            if (key != keys::Return) changed();
        };
    }
    follow(*rate_no[1], {rate_labels[1]});
    follow(*rate_no[2], {rate_labels[2]});
    follow(*guideline_trigger, {rate_labels[3], trigger_pct, immediate_test});
    follow(*ramp_trigger, {ramp_in_a, ramp_pct});
    follow(*ramp_guide_months, {ramp_test});
    follow(*ramp_months, {months_label});
    // The two texts of a row share one label: texts 0 and 2 light up the NII label, texts 1 and 3
    // the NI label. Each NEV field has a label of its own.
    for (int k = 0; k < 4; ++k) {
        follow(*guideline_text[static_cast<size_t>(k)], {guideline_label[static_cast<size_t>(k % 2)]});
        follow(*nev_pct[static_cast<size_t>(k)], {nev_label[static_cast<size_t>(k)]});
    }
    for (forms::EditBoolean* b : {parallel, steepening, flattening}) follow(*b, {curve_label});
    for (forms::EditBoolean* b : switches) follow(*b, {switches_label});

    // The leave checks: the field keeps the focus until its entry is sound.
    forms::set_leave_check(*rate_no[1], [this] { return check_number(*rate_no[1], Marked::Prime); });
    forms::set_leave_check(*rate_no[2], [this] { return check_number(*rate_no[2], Marked::Shock); });
    forms::set_leave_check(*guideline_trigger, [this] { return check_number(*guideline_trigger, Marked::Trigger); });
    // The NEV fields pass no mark: a bad entry beeps and holds the focus, but any_mark does not
    // learn of it.
    for (forms::EditDouble* f : nev_pct)
        forms::set_leave_check(*f, [this, f] { return check_number(*f, std::nullopt); });
    forms::set_leave_check(*ramp_months, [this] { return check_ramp_months(); });
}

// A field that has the focus shows its labels yellow, and is the control the
// focus comes back to after a save.
void InterestRateScreen::Impl::follow(forms::Control& c, std::vector<forms::Label*> labels) {
    // The handlers outlive this call, so they copy the pointer and the label list; a reference to
    // the list built at the call in build would dangle.
    forms::Control* control = &c;
    c.on_got_focus = [this, control, labels] {
        remembered = control;
        for (forms::Label* l : labels) l->set_back_color(grid::kYellow);
        // The words "Ramp of" in front of the months are the caption of the ramp button and not a
        // label, so that button is coloured separately.
        if (control == ramp_months) ramp->set_back_color(grid::kYellow);
    };
    c.on_lost_focus = [this, control, labels] {
        for (forms::Label* l : labels) l->set_back_color(grid::kWhite);
        if (control == ramp_months) ramp->set_back_color(grid::kWhite);
    };
}

// Save is enabled together with the flag, and unload asks its closing question only while the flag
// is set. A new input control must call this from its change handler, or its edits could be lost
// without a question.
void InterestRateScreen::Impl::changed() {
    if (!part_open[kRateId]) return;  // the changes that loading raises mark nothing
    part_changed[kRateId] = true;
    save->set_enabled(true);
}

// The yield curve table can be opened from here for a steepening or flattening curve only; with a
// parallel curve its button is off.
void InterestRateScreen::Impl::curve_chosen() { yield_curve->set_enabled(!parallel->value()); }

void InterestRateScreen::Impl::on_key_down(forms::Control& c, int& key) {
    if (common::is_grid_plain_key(key)) return;
    const auto at = std::find(cycle.begin(), cycle.end(), &c);
    if (at == cycle.end()) return;
    const size_t n = cycle.size(), i = static_cast<size_t>(at - cycle.begin());
    if (key == keys::Return || key == keys::Down) {
        // The modulus closes the ring: with fourteen fields, Down on index 13 gives 14 % 14 = 0,
        // the prime rate. Setting key to 0 marks the key as used up.
        cycle[(i + 1) % n]->set_focus();
        key = 0;
    } else if (key == keys::Up) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: Up on
        // index 0 gives 13 % 14 = 13, the last NEV field.
        cycle[(i + n - 1) % n]->set_focus();
        key = 0;
    }
}

namespace {
// The fields with a mark, by the names their labels give them.
constexpr const char* marked_field_names[] = {"Current Prime Rate", "Shock Test", "Immediate Shock Test guideline",
                                              "Ramp Months"};

// The ramp months a save stops on, by their field.
std::string ramp_months_refusal(const char* message) {
    return refusal_text(message, field_name(kPart, marked_field_names[static_cast<size_t>(Marked::RampMonths)]));
}
}  // namespace

std::string InterestRateScreen::Impl::marked_refusal() const {
    // The first mark in enum order wins. With the shock test and the ramp months both marked, the
    // text names the Shock Test. With no mark the result is an empty string, so callers ask
    // any_mark first.
    for (size_t k = 0; k < marks.size(); ++k)
        if (marks[k])
            return std::string("The ") + marked_field_names[k] + " of " + kPart +
                   " is not a valid entry. The data cannot be saved.";
    return {};
}

// Returns false so that a leave check can hand the result straight back and hold the focus.
bool InterestRateScreen::Impl::refuse(Marked m) {
    forms::beep();
    set_mark(m, true);
    return false;
}

// An entry the field would not take (not a number, or beyond its limits)
// keeps the focus with a beep; the field's mark follows the verdict.
bool InterestRateScreen::Impl::check_number(forms::EditDouble& f, std::optional<Marked> m) {
    // Both tests are needed: refused_entry covers text the field did not take as its value, and
    // the range test covers the value it holds.
    const bool sound = f.refused_entry().empty() && f.value() >= f.min() && f.value() <= f.max();
    if (!sound) {
        forms::beep();
        if (m) set_mark(*m, true);
        return false;
    }
    if (m) set_mark(*m, false);
    return true;
}

// The mark is set on both ways of failing and cleared only by a sound value. For 30 the field
// accepts the number, the limit of 24 fails, and the user gets a beep followed by the message; 24
// itself passes.
bool InterestRateScreen::Impl::check_ramp_months() {
    if (!ramp_months->refused_entry().empty()) return refuse(Marked::RampMonths);
    const std::int32_t v = ramp_months->value();
    if (v < 1 || v > kMaxRampMonths) {
        refuse(Marked::RampMonths);
        dialogs::msgbox(ramp_months_limit_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return false;
    }
    set_mark(Marked::RampMonths, false);
    return true;
}

// ---- The file ------------------------------------------------------------------------

void InterestRateScreen::Impl::read() {
    // Read whole before a field is filled: a damaged file opens nothing.
    auto in = common::open_data_file_in(kRateFile);
    // Numbers and texts are both subscripted by file line, counted from 1, so the constants below
    // are the line numbers of the file. They must agree with the order of the output in write.
    const ShockFile shock = read_shock_file(in);
    const auto& values = shock.numbers;
    const auto& lines = shock.texts;
    const auto number = [&values](int line) { return values[static_cast<size_t>(line)]; };
    const auto whole = [&values](int line) { return static_cast<std::int32_t>(values[static_cast<size_t>(line)]); };
    rate_no[1]->set_value(number(1));
    rate_no[2]->set_value(number(2));
    guideline_trigger->set_value(number(3));
    guideline_text[0]->set_text(lines[4]);
    guideline_text[1]->set_text(lines[5]);
    ramp_trigger->set_value(number(6));
    ramp_guide_months->set_value(whole(7));
    guideline_text[2]->set_text(lines[8]);
    guideline_text[3]->set_text(lines[9]);
    (whole(10) == 0 ? immediate : ramp)->set_value(true);
    ramp_months->set_value(whole(11));
    const std::int32_t curve = whole(12);
    (curve == 1 ? parallel : curve == 2 ? steepening : flattening)->set_value(true);
    for (int k = 0; k < 4; ++k) nev_pct[static_cast<size_t>(k)]->set_value(number(13 + k));
    // Only an exact 1 switches a table on; 0 or any other number leaves it off.
    for (int k = 0; k < 3; ++k) switches[static_cast<size_t>(k)]->set_value(whole(17 + k) == 1);
}

// Writes the controls as they stand, without any check, so the callers must test first where it
// matters. The lines have no names in the file: adding, dropping or moving one shifts every later
// line for the reader.
void InterestRateScreen::Impl::write(const std::string& file_name) {
    auto out = common::open_data_file_out(file_name);
    // Rates are narrowed to single precision before printing, so the file can hold fewer digits
    // than the control's double value.
    const auto number = [&out](const forms::EditDouble& f) { out.print(rt::csng(f.value())).end_line(); };
    const auto flag = [&out](const char* digit) { out.write_line(digit); };
    number(*rate_no[1]);
    number(*rate_no[2]);
    number(*guideline_trigger);
    out.write_line(guideline_text[0]->text());
    out.write_line(guideline_text[1]->text());
    number(*ramp_trigger);
    // The control holds a double although it shows no decimals, so the months are rounded to a
    // whole number here; read takes the line back as an integer.
    out.print(static_cast<Long>(std::lround(ramp_guide_months->value()))).end_line();
    out.write_line(guideline_text[2]->text());
    out.write_line(guideline_text[3]->text());
    // Only immediate is asked: if it is not set, the file says ramp. The curve line likewise falls
    // through to 3 when neither of the first two buttons is set.
    flag(immediate->value() ? "0" : "1");
    out.print(static_cast<Long>(ramp_months->value())).end_line();
    flag(parallel->value() ? "1" : steepening->value() ? "2" : "3");
    for (const forms::EditDouble* f : nev_pct) number(*f);
    for (const forms::EditBoolean* b : switches) flag(b->value() ? "1" : "0");
    out.close();
}

// ---- Opening, Save and closing ----------------------------------------------------------

void InterestRateScreen::Impl::load() {
    load_failed = false;
    // Marks from an earlier opening would block saving the values about to be read, so they go
    // before the file is touched.
    marks = {};
    remembered = nullptr;
    forms::Form& f = *form;
    const int width = 14500, height = 7500;
    // Centres the form in the screen height less 2000, held between 0 and 1000. A height of 10000
    // gives (10000 - 2000 - 7500) / 2 = 250; a small screen gives 0 instead of a negative top.
    const int top = std::clamp((forms::screen().height() - 2000 - height) / 2, 0, 1000);
    f.move((forms::screen().width() - width) / 2, top, width, height);
    // The row of four buttons with three gaps is 9600 wide, which leaves 2450 at each side of
    // 14500. The buttons start at 2450, 5050, 7650 and 10250.
    int left = (width - (4 * 1800 + 3 * 800)) / 2;
    for (forms::Control* b : std::initializer_list<forms::Control*>{yield_curve, frmbs, save, close}) {
        b->move(left, height - 1300, 1800, 400);
        left += 1800 + 800;
    }
    try {
        read();
    } catch (const rt::RuntimeError& e) {
        // Returning here leaves part_open unset, so the later unload asks nothing and does not
        // touch the file.
        load_failed = true;
        tell(std::string("Part 5A cannot be opened:\n") + e.what());
        return;
    }
    // Sets the table button from the curve just read, without depending on a change event having
    // been raised.
    curve_chosen();
    // Only the wording differs for the bank edition; the same four fields and file lines serve
    // both.
    if (bank_edition) {
        nev_heading[0]->set_caption("NEV Guidelines if NMDs valued at par in +200 BP test");
        nev_heading[1]->set_caption("NEV Guidelines if NMDs valued at theoretical value in +200 BP test");
    }
    part_open[kRateId] = true;
    part_changed[kRateId] = false;
    save->set_enabled(false);
    apply_menu_exclusions();
}

void InterestRateScreen::Impl::save_click() {
    // A field refused on leaving it keeps the focus and has just said so
    // itself: Save adds nothing to that.
    if (any_mark()) return;
    if (ramp_months->value() > kMaxRampMonths) {
        dialogs::msgbox(ramp_months_refusal(ramp_months_limit_message), dialogs::Buttons::OK, dialogs::Icon::None,
                        app_title);
        ramp_months->set_focus();
        return;
    }
    const bool switch_on = std::any_of(switches.begin(), switches.end(), [](auto* b) { return b->value(); });
    if (switch_on && !parallel->value()) {
        dialogs::msgbox(refusal_text(frmbs_needs_parallel_message, field_name(kPart, "Yield Curve Type")),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        parallel->set_focus();
        return;
    }
    // When the write is reported as failed, Save stays enabled and the change flag stays set, so
    // the user can try again and closing still asks.
    if (!save_reporting("shock test", [this] { write(kRateFile); })) return;
    save->set_enabled(false);
    part_changed[kRateId] = false;
    if (remembered) remembered->set_focus();
}

// Each path that keeps the screen open sets close_cancelled along with cancel. part_open goes down
// only at the very end, after the table has closed and the question has been settled.
void InterestRateScreen::Impl::unload(bool& cancel) {
    if (!part_open[kRateId]) return;  // a load that failed: nothing to keep
    // The yield-curve table goes first: it may ask its own question.
    if (!close_yield_curve()) {
        cancel = true;
        close_cancelled = true;
        return;
    }
    // A refusal blocks only the answer Yes. With 30 months and unsaved changes the user sees the
    // message and then the question: No closes and drops the edits, Yes keeps the screen open with
    // the focus on the months.
    bool refused = any_mark();
    const bool too_many_months = ramp_months->value() > kMaxRampMonths;
    if (too_many_months) {
        dialogs::msgbox(ramp_months_refusal(ramp_months_not_saved_message), dialogs::Buttons::OK,
                        dialogs::Icon::None, app_title);
        refused = true;
    }
    if (part_changed[kRateId]) {
        const auto answer =
            dialogs::msgbox(part5a_closing_question, dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, app_title);
        if (answer == dialogs::Answer::Cancel || (answer == dialogs::Answer::Yes && refused)) {
            cancel = true;
            close_cancelled = true;
            (too_many_months ? static_cast<forms::Control*>(ramp_months) : rate_no[1])->set_focus();
            return;
        }
        if (answer == dialogs::Answer::Yes && !save_reporting("shock test", [this] { write(kRateFile); })) {
            cancel = true;
            close_cancelled = true;
            return;
        }
    }
    // Reached after No as well as after a good save, so the flag must be cleared here for dropped
    // edits. The menu is updated last because part_open has just changed.
    part_changed[kRateId] = false;
    part_open[kRateId] = false;
    apply_menu_exclusions();
}

// ---- Public face ---------------------------------------------------------------------------

InterestRateScreen::InterestRateScreen() : impl_(std::make_unique<Impl>(*this)) {}
// The unload handler works on Impl, so the form is unloaded in the destructor body, while impl_
// still exists.
InterestRateScreen::~InterestRateScreen() { unload_without_prompt(*impl_->form); }

forms::Form& InterestRateScreen::form() { return *impl_->form; }
void InterestRateScreen::open() { show_unless_load_failed(*impl_->form, impl_->load_failed); }
// Both conditions count: after a failed load part_open is still false, whatever state the form is
// in.
bool InterestRateScreen::is_open() const { return part_open[kRateId] && impl_->form->loaded(); }
// A form that is not loaded counts as closed; otherwise the result is that of the unload, which
// the user can cancel.
bool InterestRateScreen::close() { return !impl_->form->loaded() || impl_->form->unload(); }

forms::EditDouble& InterestRateScreen::prime_rate() { return *impl_->rate_no[1]; }
forms::EditDouble& InterestRateScreen::shock_test() { return *impl_->rate_no[2]; }
forms::EditLong& InterestRateScreen::ramp_months() { return *impl_->ramp_months; }
forms::EditDouble& InterestRateScreen::guideline_trigger() { return *impl_->guideline_trigger; }
forms::EditDouble& InterestRateScreen::ramp_trigger() { return *impl_->ramp_trigger; }
forms::EditDouble& InterestRateScreen::ramp_guide_months() { return *impl_->ramp_guide_months; }
// An index out of range is moved to the nearest end, so 7 returns element 3. nev_pct and
// nev_heading do the same.
forms::TextBox& InterestRateScreen::guideline_text(int index) {
    return *impl_->guideline_text[static_cast<size_t>(std::clamp(index, 0, 3))];
}
forms::EditDouble& InterestRateScreen::nev_pct(int index) {
    return *impl_->nev_pct[static_cast<size_t>(std::clamp(index, 0, 3))];
}
forms::EditBoolean& InterestRateScreen::immediate() { return *impl_->immediate; }
forms::EditBoolean& InterestRateScreen::ramp() { return *impl_->ramp; }
forms::EditBoolean& InterestRateScreen::parallel() { return *impl_->parallel; }
forms::EditBoolean& InterestRateScreen::steepening() { return *impl_->steepening; }
forms::EditBoolean& InterestRateScreen::flattening() { return *impl_->flattening; }
// Takes the line number, not an index: 55 gives element 0 and 57 element 2. Lines below 55 fall to
// the first switch, lines above 57 to the last.
forms::EditBoolean& InterestRateScreen::line_switch_of(int line) {
    return *impl_->switches[static_cast<size_t>(std::clamp(line - 55, 0, 2))];
}
forms::Label& InterestRateScreen::nev_heading(int index) {
    return *impl_->nev_heading[static_cast<size_t>(std::clamp(index, 0, 1))];
}
forms::CommandButton& InterestRateScreen::yield_curve_button() { return *impl_->yield_curve; }
forms::CommandButton& InterestRateScreen::frmbs_button() { return *impl_->frmbs; }
forms::ThreeDButton& InterestRateScreen::save_button() { return *impl_->save; }
forms::CommandButton& InterestRateScreen::close_button() { return *impl_->close; }

void InterestRateScreen::write(const std::string& file_name) { impl_->write(file_name); }

// On a refusal it reports the reason, sets status to -1 and writes nothing; on success status is
// left as the caller set it. The change flag and the Save button are not touched here.
void InterestRateScreen::save_to(const std::string& file_name, Integer& status) {
    if (impl_->any_mark()) {
        tell(impl_->marked_refusal());
        status = -1;
        return;
    }
    if (impl_->ramp_months->value() > kMaxRampMonths) {
        tell(ramp_months_refusal(ramp_months_not_saved_message));
        status = -1;
        return;
    }
    impl_->write(file_name);
}

InterestRateScreen* interest_rate_screen() { return Held::built(); }
void open_interest_rate() { Held::open(); }
void destroy_interest_rate() { Held::destroy(); }

// Goes straight to write, so marks and the month limit do not stop it. Nothing is written while
// the screen is closed.
void save_pt_5a(const std::string& file_name) {
    if (InterestRateScreen* s = Held::open_screen()) s->write(file_name);
}

ScreenModule interest_rate_module() {
    // The base module comes without a writer because this screen's writer has to be able to refuse
    // through status.
    ScreenModule m = Held::module_without_writer("Interest_rate");
    // The yield-curve table closes first, with its own question.
    m.closers.insert(m.closers.begin(), yield_curve_closer());
    m.writer = [](const std::string& file_name, Integer& status) {
        if (InterestRateScreen* s = Held::open_screen()) s->save_to(file_name, status);
    };
    // Print output shows the controls as they stand, so it takes the unchecked path and ignores
    // status.
    m.print_writer = [](const std::string& file_name, Integer&) { save_pt_5a(file_name); };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The variable exists for its initializer, which registers the reset during static initialization;
// its value is not used here.
const bool interest_rate_reset_registered = rt::register_state_reset("interest rate", [] { destroy_interest_rate(); });
}  // namespace

}  // namespace tessaly::alm
