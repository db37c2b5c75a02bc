/*
 * Runs the form for the stress test notes: a fixed set of text boxes filled from one data file and
 * written back one note a line. build creates the controls and their handlers once, and load fills
 * them whenever the form loads. The program-wide flags part_open and part_changed steer the rest:
 * edits count only while the screen is open, and Save and the closing prompt work from the change
 * flag. HeldNotes keeps the one instance, and the free functions at the end go through it.
 */
#include "almgui/other_params/stress_notes.h"

#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const stress_notes_question =
    "Do you wish to save the changes in\n the Contingency Funding Stress Test Notes?";

namespace {
constexpr Screen kNotesId = Screen::StressNotes;
constexpr const char* kNotesFile = "strnotes.dat";
}  // namespace

class StressNotes {
public:
    StressNotes() : form_(std::make_unique<forms::Form>("StressNotes", forms::FormKind::MdiChild)) { build(); }
    forms::Form& form() { return *form_; }
    // Both are needed: the flag is false while load is still filling a form that is already there.
    bool is_open() const { return part_open[kNotesId] && form_->loaded(); }
    forms::TextBox& line(int i) { return form_->get<forms::TextBox>("Text", i); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command2"); }
    void save_to(const std::string& file_name);

private:
    void build();
    void load();
    bool write() { return save_reporting("stress test notes", [this] { save_to(kNotesFile); }); }

    std::unique_ptr<forms::Form> form_;
};

using HeldNotes = HeldScreen<StressNotes, kNotesId>;

// Handlers capture `this` or pointers to controls, so the object must stay at its address as long
// as its form lives.
void StressNotes::build() {
    forms::Form& f = *form_;
    f.set_caption("Contingency Funding Stress Test Notes");
    f.set_link_topic(help_key_of("StressNotes"));
    f.set_max_button(false);
    auto& label = f.add<forms::Label>("Label2");
    label.set_caption(
        "Enter any notes below that will appear on bottom of the Contingency Funding Stress Test Report:");
    for (int i = 0; i < stress_note_count; ++i) {
        auto& box = f.add_indexed<forms::TextBox>("Text", i);
        box.set_max_length(stress_note_length);
        box.set_tab_index(i);
        // A pointer to the control, copied into the handlers, as they run long after `box` has
        // gone out of scope.
        forms::TextBox* b = &box;
        box.on_change = [this, b] {
            // A paste is not held to the typing limit: the line keeps its first 120.
            if (static_cast<int>(b->text().size()) > stress_note_length) {
                // The cut text is within the limit, so a change raised by this call passes the
                // test above and goes on to the marking below, with no endless loop.
                b->set_text(b->text().substr(0, stress_note_length));
                return;
            }
            // Filling the boxes in load happens with the flag off, so it does not count as an
            // edit.
            if (!part_open[kNotesId]) return;
            part_changed[kNotesId] = true;
            save_button().set_enabled(true);
        };
        box.on_got_focus = [b] {
            // Selects the whole line on entry, so that typing replaces it.
            b->set_sel_start(0);
            b->set_sel_length(static_cast<int>(b->text().size()));
        };
    }
    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    save.set_tab_index(stress_note_count);
    save.on_click = [this] { save_changed_screen(kNotesId, save_button(), [this] { return write(); }); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.set_tab_index(stress_note_count + 1);
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) {
        // A form that never finished loading has nothing to save and closes without a question.
        // Otherwise the prompt may set `cancel`, which keeps the form open.
        if (!part_open[kNotesId]) return;
        closing_prompt(kNotesId, stress_notes_question, [this] { return write(); }, cancel, [this] { line(0).set_focus(); });
    };
}

void StressNotes::load() {
    const int width = 13000, height = 5400;
    form_->move((forms::screen().width() - width) / 2, 1500, width, height);
    form_->get<forms::Label>("Label2").move((width - 10000) / 2, 360, 10000, 285);
    for (int i = 0; i < stress_note_count; ++i) line(i).move(500, 1000 + 500 * i, 12000, 285);
    // Centres the pair of buttons: 1200 + 2000 + 1200 is taken from 13000 and halved, so Save
    // starts at 4300 and Close at 6300.
    const int save_left = (width - 1200 - 2000 - 1200) / 2;
    save_button().move(save_left, height - 1500, 1200, 400);
    form_->get<forms::CommandButton>("Command1").move(save_left + 2000, height - 1500, 1200, 400);
    // Turned off before any text is set and on again as the very last step; otherwise loading
    // would mark the notes as changed and enable Save.
    part_open[kNotesId] = false;
    std::string lines[stress_note_count];
    if (common::data_file_exists(kNotesFile)) {
        try {
            rt::TextReader in = common::open_data_file_in(kNotesFile);
            // A file with fewer lines leaves the remaining notes empty, and lines beyond the last
            // box are not read.
            for (int i = 0; i < stress_note_count && !in.eof(); ++i) lines[i] = in.line_input();
        } catch (const rt::RuntimeError&) {
            // An unreadable file opens as empty lines, as a missing one does.
        }
    }
    for (int i = 0; i < stress_note_count; ++i) line(i).set_text(lines[i].substr(0, stress_note_length));
    part_changed[kNotesId] = false;
    save_button().set_enabled(false);
    part_open[kNotesId] = true;
}

void StressNotes::save_to(const std::string& file_name) {
    // Empty boxes are written as empty lines, so note i stays on line i + 1. The changed flag is
    // not touched here; that is left to the callers.
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (int i = 0; i < stress_note_count; ++i) out.write_line(line(i).text());
    out.close();
}

StressNotes* open_stress_notes() { return HeldNotes::open_screen(); }
// Gives null until the screen has been built, and does not build it.
forms::Form* stress_notes_form() { return HeldNotes::built() ? &HeldNotes::built()->form() : nullptr; }
void destroy_stress_notes() { HeldNotes::destroy(); }
void save_stress_notes(const std::string& file_name) { HeldNotes::save_to(file_name); }

// No row of the save-all or the run names the notes: only their own Save and
// prompt write them, so an unsaved note reaches neither a backup nor a run.
ScreenModule stress_notes_module() {
    ScreenModule m = HeldNotes::module_without_writer("StressNotes");
    m.writer = [](const std::string& file_name, Integer&) { save_stress_notes(file_name); };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initialiser, which registers the reset at program start.
const bool stress_notes_reset_registered = rt::register_state_reset("stress notes", [] { destroy_stress_notes(); });
}  // namespace

}  // namespace tessaly::alm
