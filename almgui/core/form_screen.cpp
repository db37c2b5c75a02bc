/*
 * Turns a FormScreenSpec into a working window and carries its field values to and from one data
 * file. The first use of a spec builds a FormScreen, held by Screen id; showing its form runs
 * load, which sets defaults, reads the file over them and clears the changed flag. An edit sets
 * that flag and enables Save. Save and the closing question share one path, from write through
 * save_form_screen to save_to, which works only while part_open is set. Specs are held by
 * reference, so they must outlive the screens and modules made from them.
 */
#include "almgui/core/form_screen.h"

#include <map>
#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

void place(forms::Control& c, const FormPlace& p) { c.move(p.left, p.top, p.width, p.height); }

class FormScreen {
public:
    explicit FormScreen(const FormScreenSpec& spec)
        : spec_(spec), form_(std::make_unique<forms::Form>(spec.window, forms::FormKind::MdiChild)) {
        build();
    }
    forms::Form& form() { return *form_; }
    void save_to(const std::string& file_name);

private:
    forms::Control& field(const FormField& f) {
        return form_->get<forms::Control>(f.name, f.index);
    }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command2"); }
    void build();
    void add_field(const FormField& f, int tab);
    void load();
    void read_fields();
    bool write() {
        // Goes through the screen table by id and back to save_to of this object, so part_open
        // must still be set; the closing question clears it only after the save.
        return save_reporting(spec_.save_what, [this] { save_form_screen(spec_, spec_.file); });
    }
    void set_changed() {
        part_changed[spec_.id] = true;
        save_button().set_enabled(true);
    }

    const FormScreenSpec& spec_;
    std::unique_ptr<forms::Form> form_;
};

void FormScreen::build() {
    forms::Form& f = *form_;
    f.set_caption(spec_.caption);
    f.set_link_topic(help_key_of(spec_.window));
    if (!spec_.max_button) f.set_max_button(false);
    auto with_font = [this](forms::Control& c) {
        if (spec_.font) c.set_font(*spec_.font);
    };
    if (!spec_.explanation.empty()) {
        auto& text = f.add<forms::TextBox>(spec_.explanation_name);
        text.set_multi_line(true);
        text.set_border(false);
        text.set_locked(true);
        text.set_tab_stop(false);
        text.set_back_color(f.back_color());
        place(text, spec_.explanation_place);
        text.set_text(spec_.explanation);
    }
    if (!spec_.heading.empty()) {
        auto& label = f.add<forms::Label>(spec_.heading_name);
        label.set_caption(spec_.heading);
        label.set_alignment(forms::Alignment::Center);
        place(label, spec_.heading_place);
    }
    int tab = 0;
    // Tab order follows the fields, then Save, then Close: two fields take 0 and 1, Save 2 and
    // Close 3.
    for (const FormField& field : spec_.fields) add_field(field, tab++);

    // save_button() finds this control by its name, so the name has to stay the same in both
    // places.
    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    with_font(save);
    save.set_enabled(false);
    save.set_tab_index(tab);
    place(save, spec_.save_place);
    save.on_click = [this] { save_changed_screen(spec_.id, save_button(), [this] { return write(); }); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    with_font(close);
    close.set_tab_index(tab + 1);
    close.set_cancel(spec_.close_is_cancel);
    place(close, spec_.close_place);
    // Close only unloads the form; the question is asked in on_unload, which can still cancel.
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) {
        closing_prompt(spec_.id, spec_.question, [this] { return write(); }, cancel, [this] {
            // front() needs at least one field, hence the test for an empty list.
            if (spec_.focus_first_after_cancel && !spec_.fields.empty()) field(spec_.fields.front()).set_focus();
        });
    };
}

void FormScreen::add_field(const FormField& f, int tab) {
    forms::Form& form = *form_;
    if (!f.label.empty()) {
        auto& label = form.add<forms::Label>(f.label_name);
        label.set_caption(f.label);
        if (spec_.font) label.set_font(*spec_.font);
        place(label, f.label_place);
    }
    if (f.kind == FormField::Kind::Number) {
        auto& edit = f.index < 0 ? form.add<forms::EditDouble>(f.name) : form.add_indexed<forms::EditDouble>(f.name, f.index);
        edit.set_bounds(f.min, f.max);
        edit.set_decimal_places(f.decimals);
        edit.on_change = [this] { set_changed(); };
        edit.on_invalid = [] { forms::beep(); };
    } else {
        auto& text = f.index < 0 ? form.add<forms::TextBox>(f.name) : form.add_indexed<forms::TextBox>(f.name, f.index);
        if (f.max_length > 0) text.set_max_length(f.max_length);
        // Any edit counts, even one that puts the old text back.
        text.on_change = [this] { set_changed(); };
        if (f.select_on_focus)
            text.on_got_focus = [t = &text] {
                t->set_sel_start(0);
                t->set_sel_length(static_cast<int>(t->text().size()));
            };
    }
    // Looked up again as a plain Control, so that both kinds share the font, place and tab steps.
    forms::Control& c = field(f);
    if (spec_.font) c.set_font(*spec_.font);
    place(c, f.place);
    c.set_tab_index(tab);
}

// Reads one line per field, in the order save_to writes them. A field whose line is missing keeps
// what load gave it. An error partway keeps the values read so far and leaves the later fields at
// their defaults.
void FormScreen::read_fields() {
    const bool exists = spec_.read_from_scenario
                            ? rt::exists_file(rt::resolve(common::scenario_path(), spec_.file))
                            : common::data_file_exists(spec_.file);
    if (!exists) return;
    try {
        rt::TextReader in = spec_.read_from_scenario
                                ? rt::TextReader(rt::resolve(common::scenario_path(), spec_.file))
                                : common::open_data_file_in(spec_.file);
        // The casts rely on add_field having made an EditDouble for Number and a TextBox for Text.
        for (const FormField& f : spec_.fields) {
            if (in.eof()) break;
            // A number as the file's single-precision value reads in text, so
            // that a save writes back 2.5, not the nearest double of a float.
            if (f.kind == FormField::Kind::Number)
                static_cast<forms::EditDouble&>(field(f)).set_value(rt::val(rt::str(in.single_strict())));
            else
                static_cast<forms::TextBox&>(field(f)).set_text(in.line_input());
        }
    } catch (const rt::RuntimeError& e) {
        if (!spec_.read_error_heading.empty()) tell(spec_.read_error_heading + e.what());
    }
}

// Defaults go in before the file is read, because a missing, short or unreadable file must not
// leave values from an earlier opening in the fields. On a screen 15360 wide, a window 6000 wide
// gets left 4680.
void FormScreen::load() {
    form_->move((forms::screen().width() - spec_.width) / 2, spec_.top, spec_.width, spec_.height);
    for (const FormField& f : spec_.fields) {
        if (f.kind == FormField::Kind::Number)
            static_cast<forms::EditDouble&>(field(f)).set_value(0);
        else
            static_cast<forms::TextBox&>(field(f)).set_text(f.default_text);
    }
    read_fields();
    // Filling the fields is no edit.
    part_open[spec_.id] = true;
    // Must follow read_fields: filling a field can run on_change, which sets the flag and enables
    // Save.
    part_changed[spec_.id] = false;
    save_button().set_enabled(false);
}

void FormScreen::save_to(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (const FormField& f : spec_.fields) {
        if (f.kind == FormField::Kind::Number)
            out.print(static_cast<forms::EditDouble&>(field(f)).value()).end_line();
        else
            out.write_line(static_cast<forms::TextBox&>(field(f)).text());
    }
    out.close();
}

std::map<Screen, std::unique_ptr<FormScreen>>& screens() {
    static std::map<Screen, std::unique_ptr<FormScreen>> held;
    return held;
}

// Keyed by id, so two specs with the same id share the window built from the first. If the
// constructor throws, the slot stays empty and the next call tries again.
FormScreen& screen_of(const FormScreenSpec& spec) {
    auto& slot = screens()[spec.id];
    if (!slot) slot = std::make_unique<FormScreen>(spec);
    return *slot;
}

}  // namespace

forms::Font bold_sans_font() {
    forms::Font font;
    font.name = "MS Sans Serif";
    font.size = 8.25;
    font.bold = true;
    return font;
}

forms::Form& form_screen_form(const FormScreenSpec& spec) { return screen_of(spec).form(); }

void open_form_screen(const FormScreenSpec& spec) { form_screen_form(spec).show(); }

void destroy_form_screen(const FormScreenSpec& spec) {
    const auto it = screens().find(spec.id);
    if (it != screens().end()) {
        // Dropped first, so that destroying the form asks no closing question and calls nothing in
        // a dying screen.
        it->second->form().on_unload = nullptr;
        screens().erase(it);
    }
    part_open[spec.id] = false;
    part_changed[spec.id] = false;
}

void save_form_screen(const FormScreenSpec& spec, const std::string& file_name) {
    const auto it = screens().find(spec.id);
    // A window that was built but is closed writes nothing either, so its old field contents
    // cannot replace the file.
    if (it == screens().end() || !part_open[spec.id]) return;
    it->second->save_to(file_name);
}

ScreenModule form_screen_module(const FormScreenSpec& spec) {
    ScreenModule m;
    m.window = spec.window;
    m.open = [&spec] { open_form_screen(spec); };
    // The closer looks the screen up without building it, so a close-all makes no window just to
    // close it; one never built counts as closed.
    m.closers = {{CloseSlot::of(spec.id), ScreenCloser{{}, [&spec] {
                                                          const auto it = screens().find(spec.id);
                                                          return it == screens().end() ? CloseResult::Closed
                                                                                       : close_form(it->second->form());
                                                      }}}};
    m.writer = [&spec](const std::string& file_name, Integer&) { save_form_screen(spec, file_name); };
    return m;
}

}  // namespace tessaly::alm
