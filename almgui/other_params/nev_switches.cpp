/*
 * Runs three small screens that each turn one NEV setting on or off and keep it as a single number
 * in a file. Parts 11B and 11C share one class driven by a spec: load puts the file's choice on
 * the form, a click marks the part changed and enables Save, and Save or the closing prompt writes
 * the choice back. The supervisory-test screen follows the same path with a pair of option buttons
 * and a file in the program folder. All three rest on the program-wide part_open and part_changed
 * flags, and load must hold part_open false while it sets the choice, or filling the screen would
 * count as an edit.
 */
#include "almgui/other_params/nev_switches.h"

#include <optional>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "almgui/other_params/other_param_files.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

void place(forms::Control& c, const Place& p) {
    c.move(static_cast<int>(p.left), static_cast<int>(p.top), static_cast<int>(p.width), static_cast<int>(p.height));
}

forms::Font bold_font() {
    forms::Font f;
    f.bold = true;
    return f;
}

// The first value of a switch file as a whole number; nullopt when the file
// holds none. A value that is not a whole number of a Long is refused
// (rt::RuntimeError naming the file and the line), never read as 0 or rounded.
std::optional<long> first_whole_number(rt::TextReader in) {
    // The whole text is taken first so that a blank file can be told from a bad value: "  \r\n"
    // returns nullopt, while "abc" goes on to the strict read and throws. The second reader gets
    // the same name, so its error still points to the real file.
    const std::string text = in.rest();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    return rt::TextReader::from_bytes(text, in.name()).long_strict();
}

// The text is the same for both editions. The unused parameter is there because the spec's
// explanation pointer takes a bool.
std::string rsf_explanation(bool) {
    return "The shocked market values are automatically computed using\n"
           "Rate Sensitivity Factors of 1.0 in determining the shocked\n"
           "discount rates. This default setting may be overridden so the\n"
           "Income Simulation RSFs in Part 5C are used to also compute the\n"
           "shocked discount rates for NEV purposes.\n"
           "\n"
           "The NCUA's NEV Supervisory Test will only appear on Page 2 of the\n"
           "ALM Executive Summary if \"No\" has been selected in this screen.";
}

// The fifteen lines of the matrix explanation, by edition (trailing blanks
// belong to the texts).
struct MatrixLine {
    const char* credit_union;
    const char* bank;  // nullptr: as the credit union's
};
// An empty string is a blank line in the shown text, not an end mark. nullptr in the second column
// falls back to the first, so a change of wording there reaches both editions.
const MatrixLine kMatrixLines[] = {
    {"When the Non-Maturity Share (NMS) Model in Part 12B is activated ",
     "When the Non-Maturity Deposit (NMD) Model in Part 12B is activated "},
    {"and a Parallel Yield Curve Shift is selected in Part 5A, the Regulatory ", nullptr},
    {" (formerly OTS) IRR Matrix may be printed by the user on page 3 of",
     " (formerly OTS) IRR Matrix may be printed by the user on page 2 of"},
    {"the ALM Executive Summary. ", nullptr},
    {"", nullptr},
    {"Former OTS regulators used NMS valuation techniques so users should also",
     "Former OTS regulators used NMD valuation techniques so users should also"},
    {"reflect the risk-reducing attributes of NMS accounts if they are going to use",
     "reflect the risk-reducing attributes of NMD accounts if they are going to use"},
    {"the Regulatory IRR Matrix as an indication of risk. ", nullptr},
    {"(To value the NMS at par and read the risk profile according to the Regulatory  ",
     "(To value the NMDs at par and read the risk profile according to the Regulatory  "},
    {"Risk Matrix would be inconsistent.) ", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"The  Regulatory IRR Matrix will print on the ALM Executive Summary if ", nullptr},
    {"a Parallel Yield Curve Shift is selected and the user selects YES in ", nullptr},
    {"answer to the following question: ", nullptr},
};

std::string matrix_explanation(bool bank) {
    std::string out;
    for (const MatrixLine& line : kMatrixLines) {
        // The break goes before every line but the first, found by its address, so fifteen lines
        // get fourteen breaks and the text does not end in one.
        if (&line != kMatrixLines) out += '\n';
        out += bank && line.bank ? line.bank : line.credit_union;
    }
    return out;
}

}  // namespace

// ---- 11B and 11C -------------------------------------------------------------------

const NevSwitchSpec& rsf_override_spec() {
    // Built at the first call and kept for the rest of the run. NevSwitchScreen holds a reference
    // to its spec, not a copy, so the spec has to outlive the screen.
    static const NevSwitchSpec spec = [] {
        NevSwitchSpec n;
        ParamScreenSpec& s = n.screen;
        s.id = Screen::rsf_override;
        s.window = "rsf_override";
        s.caption = "PART 11: OTHER  NEV SETTINGS";
        s.data_file = "rateshok.dat";
        s.prompt_title = "PART 11B - RSF OVERRIDE FOR NEV";
        s.prompt = PromptForm::TrailingBlank;
        s.what = "RSF override";
        n.width = 6900;
        n.height = 6000;
        n.heading = "B. RSF OVERRIDE FOR NEV";
        n.heading_place = {120, 120, 5000, 285};
        n.explanation_place = {720, 480, 5895, 1900};
        n.explanation = rsf_explanation;
        n.question = "Do you wish to override the default setting so that the\n"
                     "Income Simulation RSFs are used to determine the shocked\n"
                     "discount rates for NEV?";
        n.question_place = {720, 2600, 5775, 800};
        n.yes_place = {840, 3600, 1200, 300};
        n.no_place = {4500, 3600, 1200, 300};
        n.save_place = {840, 4700, 1200, 375};
        n.close_place = {4200, 4700, 1200, 375};
        // NO is the default, so a 1 in rateshok.dat stands for YES. Changing this flag would
        // reverse the meaning of files already saved.
        n.default_yes = false;
        return n;
    }();
    return spec;
}

const NevSwitchSpec& market_risk_spec() {
    static const NevSwitchSpec spec = [] {
        NevSwitchSpec n;
        ParamScreenSpec& s = n.screen;
        s.id = Screen::Market_risk;
        s.window = "Market_risk";
        s.caption = "PART 11:  OTHER NEV SETTINGS";
        s.data_file = "risk.dat";
        s.prompt_title = "PART 11C - OTS RISK MANAGEMENT GUIDELINES OVERRIDE";
        s.prompt = PromptForm::Common;
        s.what = "IRR matrix switch";
        n.width = 8000;
        n.height = 7000;
        n.heading = "C. REGULATORY IRR MATRIX OVERRIDE";
        n.heading_place = {400, 120, 5000, 285};
        // Its widest line (the bank edition's first) ends inside the window's border.
        n.explanation_place = {300, 480, 7500, 2895};
        n.bold_explanation = true;
        n.explanation = matrix_explanation;
        n.question = "Do you wish to have the Regulatory IRR Matrix Print?";
        n.question_place = {700, 3750, 5775, 300};
        n.yes_place = {700, 4500, 1200, 300};
        n.no_place = {4500, 4500, 1200, 300};
        n.save_place = {700, 5500, 1200, 400};
        n.close_place = {4500, 5500, 1200, 400};
        n.bold_buttons = true;
        // The reverse of 11B: YES is the default here, and a 1 in risk.dat stands for NO.
        n.default_yes = true;
        return n;
    }();
    return spec;
}

// Turns a runtime error into a text for the caller instead of letting it pass. `problem` is not
// touched when a number is read, so the caller must hand in an empty string to be able to test it
// afterwards.
std::optional<long> read_nev_switch_file(const common::DataFileIn& file, std::string& problem) {
    try {
        const std::optional<long> value = first_whole_number(common::open_data_file(file));
        if (!value) problem = "it holds no number";
        return value;
    } catch (const rt::RuntimeError& e) {
        // What did not read and where, without the folder: the message names the file.
        const std::string& detail = e.detail();
        const size_t at = detail.find(", line ");
        problem = at == std::string::npos ? e.description() : e.description() + ", " + detail.substr(at + 2);
        return std::nullopt;
    }
}

NevSwitchScreen::NevSwitchScreen(const NevSwitchSpec& spec)
    : spec_(spec), form_(std::make_unique<forms::Form>(spec.screen.window, forms::FormKind::MdiChild)) {
    // Builds the controls and wires the handlers, but reads no file. The choice and the edition's
    // explanation are filled in by load, which runs from on_load.
    forms::Form& f = *form_;
    const Screen id = spec_.screen.id;
    f.set_caption(spec_.screen.caption);
    f.set_link_topic(help_key_of(spec_.screen.window));
    auto& heading = f.add<forms::Label>("Label1");
    heading.set_caption(spec_.heading);
    heading.set_font(bold_font());
    heading.set_back_color(forms::kWhite);
    place(heading, spec_.heading_place);
    auto& explanation = f.add<forms::Label>("Label2");
    if (spec_.bold_explanation) explanation.set_font(bold_font());
    place(explanation, spec_.explanation_place);
    auto& question = f.add<forms::TextBox>("fpText2");
    question.set_multi_line(true);
    // The question is shown in a text box used as a label: locked against typing and left out of
    // the tab order.
    question.set_locked(true);
    question.set_tab_stop(false);
    question.set_text(spec_.question);
    place(question, spec_.question_place);
    // The choices made while loading count for nothing.
    choice_ = add_yes_no_pair(f, [this, id] {
        // save_ is still null when this handler is made. It is reached through `this` at the time
        // of the click, and the part_open test keeps clicks before the end of load away from it.
        if (!part_open[id]) return;
        part_changed[id] = true;
        save_->set_enabled(true);
    });
    place(*choice_.yes, spec_.yes_place);
    place(*choice_.no, spec_.no_place);
    save_ = &f.add<forms::CommandButton>("Command2");
    save_->set_caption("&Save");
    place(*save_, spec_.save_place);
    close_ = &f.add<forms::CommandButton>("Command1");
    close_->set_caption("&Close");
    place(*close_, spec_.close_place);
    if (spec_.bold_buttons)
        for (forms::CommandButton* b : {save_, close_}) b->set_font(bold_font());
    choice_.yes->set_tab_index(0);
    choice_.no->set_tab_index(1);
    save_->set_tab_index(2);
    close_->set_tab_index(3);

    save_->on_click = [this, id] {
        // Save is grey until a choice changes; there is nothing to test here.
        if (!write()) return;
        save_->set_enabled(false);
        part_changed[id] = false;
    };
    forms::Form* form = form_.get();
    // Close only unloads the form. The question about unsaved changes belongs to on_unload below.
    close_->on_click = [form] { form->unload(); };
    f.on_load = [this] { load(); };
    f.on_unload = [this, id](bool& cancel) {
        // A form whose part is not open has no choice to keep, so it unloads without a question.
        if (!part_open[id]) return;
        closing_prompt(id, closing_question_of(spec_.screen), [this] { return write(); }, cancel);
        // The menu is worked out again only when the close goes ahead. After a cancel the screen
        // is still open and nothing has changed for it.
        if (!cancel) apply_menu_exclusions();
    };
}

NevSwitchScreen::~NevSwitchScreen() = default;

// The flag alone is not enough, as it is program-wide and not tied to this form. While load is
// running the flag is off, so the screen does not yet count as open.
bool NevSwitchScreen::is_open() const { return part_open[spec_.screen.id] && form_->loaded(); }

void NevSwitchScreen::read_choice() {
    const std::string& file = spec_.screen.data_file;
    // The default is set before anything can go wrong, so a missing, empty or unreadable file
    // leaves it standing.
    choice_.choose(spec_.default_yes);
    if (!common::data_file_exists(file)) return;
    std::string problem;
    const std::optional<long> value = read_nev_switch_file(file, problem);
    // An empty optional never equals 1, so only a real 1 moves the choice off the default: YES for
    // 11B, NO for 11C. Another number, say 0 or 7, keeps the default and is not reported as a
    // problem.
    if (value == 1) choice_.choose(!spec_.default_yes);
    if (!problem.empty())
        tell("The data file " + file + " could not be read: " + problem + ".\nThe screen shows " +
             (spec_.default_yes ? "YES" : "NO") + "; Save writes the file again.");
}

void NevSwitchScreen::load() {
    const Screen id = spec_.screen.id;
    // Must come before read_choice, whose choose calls may fire the click handler. The flag goes
    // back on only once the choice stands.
    part_open[id] = false;
    // Set at each load and not in the constructor, because the wording depends on the edition.
    form_->get<forms::Label>("Label2").set_caption(spec_.explanation(bank_edition));
    // Centred across, and centred down in the screen's height less 1500. On a screen 12000 high,
    // 11B with its 6000 gets a top of (12000 - 1500 - 6000) / 2 = 2250.
    form_->move((forms::screen().width() - spec_.width) / 2,
                (forms::screen().height() - 1500 - spec_.height) / 2, spec_.width, spec_.height);
    read_choice();
    part_open[id] = true;
    part_changed[id] = false;
    save_->set_enabled(false);
    apply_menu_exclusions();
}

bool NevSwitchScreen::write() {
    // Save and the closing prompt both come through here, so a failure is handled in one place
    // under the screen's own name. The module's writers call save_to without this wrapper.
    return save_reporting(spec_.screen.what, [this] { save_to(spec_.screen.data_file); });
}

void NevSwitchScreen::save_to(const std::string& file_name) {
    // The mirror of read_choice, and the two must change together. YES in 11B gives true != false,
    // so "1"; YES in 11C gives true != true, so "0".
    write_param_lines(file_name, {choice_.yes_chosen() != spec_.default_yes ? "1" : "0"});
}

namespace {

template <Screen Id>
class NevSwitchOf : public NevSwitchScreen {
public:
    // Gives each part its own type that can be built without arguments, as the two HeldScreen
    // aliases below need. An Id other than rsf_override takes the 11C spec, so a third switch
    // would need its own case here.
    NevSwitchOf() : NevSwitchScreen(Id == Screen::rsf_override ? rsf_override_spec() : market_risk_spec()) {}
};
using RsfHeld = HeldScreen<NevSwitchOf<Screen::rsf_override>, Screen::rsf_override>;
using MatrixHeld = HeldScreen<NevSwitchOf<Screen::Market_risk>, Screen::Market_risk>;

template <class Held>
ScreenModule nev_switch_module(const std::string& window) {
    ScreenModule m = Held::module(window);
    // Printing needs no separate writer, since there is no check on saving that a print would have
    // to pass over.
    m.print_writer = m.writer;
    return m;
}

}  // namespace

NevSwitchScreen* open_nev_switch(Screen id) {
    if (id == Screen::rsf_override) return RsfHeld::open_screen();
    if (id == Screen::Market_risk) return MatrixHeld::open_screen();
    return nullptr;
}

void save_pt_11b(const std::string& file_name) { RsfHeld::save_to(file_name); }
void save_pt_11c(const std::string& file_name) { MatrixHeld::save_to(file_name); }

ScreenModule rsf_override_module() { return nev_switch_module<RsfHeld>("rsf_override"); }
ScreenModule market_risk_module() { return nev_switch_module<MatrixHeld>("Market_risk"); }

void destroy_nev_switches() {
    RsfHeld::destroy();
    MatrixHeld::destroy();
}

// ---- The supervisory-test switch ---------------------------------------------------

const char* const suptest_question = "Do you wish to save the changes in\n the Supervisory Test Switch?";

namespace {
constexpr Screen kSupTest = Screen::SupTest;
using SupTestHeld = HeldScreen<SupTestScreen, kSupTest>;

// Reading and writing both take the path from here, so they cannot drift apart. It lies in the
// program folder, which makes the switch common to all scenarios.
std::string suptest_path() { return rt::resolve(common::program_folder, suptest_file); }
}  // namespace

bool suptest_on_in_file() {
    try {
        // A missing file is an ordinary case and means off. An empty file also gives off, because
        // nullopt does not equal 1. Unlike 11B and 11C, nothing is reported to the user.
        if (!rt::exists_file(suptest_path())) return false;
        return first_whole_number(rt::TextReader(suptest_path())) == 1;
    } catch (const rt::RuntimeError&) {
        // A switch file that cannot be read leaves the test off.
        return false;
    }
}

SupTestScreen::SupTestScreen() : form_(std::make_unique<forms::Form>("SupTest", forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_caption("NEV Supervisory Test");
    f.set_link_topic(help_key_of("SupTest"));
    auto& on = f.add<forms::Label>("Label1");
    on.set_caption("NEV Supervisory Test On");
    on.move(240, 480, 2500, 255);
    auto& off = f.add<forms::Label>("Label2");
    off.set_caption("NEV Supervisory Test Off");
    off.move(240, 840, 2500, 255);
    auto& frame = f.add<forms::Frame>("Frame1");
    frame.set_border(false);
    frame.move(3000, 240, 600, 900);
    for (int i = 0; i < 2; ++i) {
        auto& option = f.add_indexed<forms::OptionButton>("suptestflg", i);
        option.set_container(&frame);
        // The tops count from the frame, which stands at 240: the buttons land at 480 and 840,
        // level with the On and Off labels. Moving a label means moving its button too.
        option.move(120, 240 + 360 * i, 300, 255);
        option.set_tab_index(i);
        // Code's choice while loading counts for nothing.
        option.on_click = [this] {
            if (!part_open[kSupTest]) return;
            part_changed[kSupTest] = true;
            save_->set_enabled(true);
        };
    }
    save_ = &f.add<forms::CommandButton>("Command1");
    save_->set_caption("&Save ");
    save_->move(4000, 360, 1500, 360);
    save_->set_tab_index(2);
    close_ = &f.add<forms::CommandButton>("Command2");
    close_->set_caption("&Close");
    close_->move(4000, 840, 1500, 360);
    close_->set_tab_index(3);
    save_->on_click = [this] {
        if (!write()) return;
        save_->set_enabled(false);
        part_changed[kSupTest] = false;
    };
    forms::Form* form = form_.get();
    close_->on_click = [form] { form->unload(); };
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) {
        if (!part_open[kSupTest]) return;
        closing_prompt(kSupTest, suptest_question, [this] { return write(); }, cancel,
                       [this] { close_->set_focus(); });
    };
}

SupTestScreen::~SupTestScreen() = default;

bool SupTestScreen::is_open() const { return part_open[kSupTest] && form_->loaded(); }

forms::OptionButton& SupTestScreen::option(int index) {
    return form_->get<forms::OptionButton>("suptestflg", index);
}

void SupTestScreen::load() {
    part_open[kSupTest] = false;
    const int width = 5700, height = 2412;
    form_->move((forms::screen().width() - width) / 2, 830, width, height);
    // Index 0 is on and 1 is off. This must stay between the two part_open settings, or the click
    // handler would mark the fresh screen as changed.
    option(suptest_on_in_file() ? 0 : 1).set_value(true);
    part_open[kSupTest] = true;
    part_changed[kSupTest] = false;
    save_->set_enabled(false);
}

bool SupTestScreen::write() {
    return save_reporting("supervisory test switch", [this] { save_to(); });
}

void SupTestScreen::save_to() {
    rt::TextWriter out(suptest_path());
    // Only the first button is asked, so the file says 0 whenever on is not chosen. The blanks
    // that print puts around the number do not disturb first_whole_number.
    out.print(static_cast<Integer>(option(0).value() ? 1 : 0)).end_line();
    out.close();
}

SupTestScreen* open_suptest() { return SupTestHeld::open_screen(); }

void save_suptest() {
    if (SupTestScreen* s = SupTestHeld::open_screen()) s->save_to();
}

// The close-all takes it with its prompt, as every screen that keeps a
// changed flag; the save-all and the run have no row for it, so only its own
// Save and prompt write the switch.
ScreenModule suptest_module() {
    ScreenModule m = SupTestHeld::module_without_writer("SupTest");
    // The file name handed in is ignored: the switch has one fixed place and is not written into
    // another folder with the scenario's files.
    m.writer = [](const std::string&, Integer&) { save_suptest(); };
    return m;
}

void destroy_suptest() { SupTestHeld::destroy(); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
// These constants exist for their initialisers, which register the resets during static
// initialisation. Their values are not used.
const bool nev_switches_reset_registered = rt::register_state_reset("nev switches", [] { destroy_nev_switches(); });
const bool suptest_reset_registered = rt::register_state_reset("suptest", [] { destroy_suptest(); });
}  // namespace

}  // namespace tessaly::alm
