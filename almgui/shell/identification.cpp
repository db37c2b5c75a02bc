#include "almgui/shell/identification.h"

#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/program_state.h"
#include "almgui/shell/startup.h"
#include "common/data_files.h"
#include "common/identification_file.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr Screen kIdentificationId = Screen::Identification;
constexpr const char* kIdentificationFile = common::identification_file_name;

class IdentificationScreen {
public:
    IdentificationScreen();
    forms::Form& form() { return *form_; }
    void save_to(const std::string& path);

private:
    forms::TextBox& text(int i) { return form_->get<forms::TextBox>("Text", i); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command2"); }

    void build();
    void load();
    void got_focus(int i);
    void save_click();
    void unload(bool& cancel);
    // Writes ident.dat and refreshes the toolbar; false (after telling the
    // user) when the file could not be written.
    bool write();

    std::unique_ptr<forms::Form> form_;
    // The next field to get the focus puts the caret at its start instead of
    // selecting its text (set by Save, which puts the focus on the name).
    bool just_saved_ = false;
    // The field the user was last in, and whether the focus coming back to
    // it leaves its text and caret as they were (Cancel at the closing
    // prompt, which the Close button took the focus to ask).
    int last_field_ = 0;
    bool keep_caret_ = false;
};

using HeldIdentification = HeldScreen<IdentificationScreen, kIdentificationId>;

IdentificationScreen::IdentificationScreen()
    : form_(std::make_unique<forms::Form>("Identification", forms::FormKind::MdiChild)) {
    build();
}

void IdentificationScreen::build() {
    forms::Form& f = *form_;
    f.set_caption("IDENTIFICATION");
    f.set_link_topic(help_key_of("Identification"));
    f.set_max_button(false);
    for (int i = 0; i < 8; ++i) {
        const IdentificationField& field = identification_fields()[static_cast<size_t>(i)];
        const int top = 240 + 450 * i;
        auto& label = f.add_indexed<forms::Label>("Label", i);
        label.set_caption(field.label);
        label.move(240, top + 40, 2000, 300);
        auto& box = f.add_indexed<forms::TextBox>("Text", i);
        box.set_max_length(field.max_length);
        box.move(2280, top, 4800, 360);
        box.set_tab_index(i);
        box.on_change = [this] {
            part_changed[kIdentificationId] = true;
            save_button().set_enabled(true);
        };
        box.on_got_focus = [this, i] { got_focus(i); };
    }
    // Clicking the name's label offers the texts for saving at closing, even
    // unedited.
    f.get<forms::Label>("Label", 0).on_click = [] { part_changed[kIdentificationId] = true; };

    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    save.move(1000, 3960, 1200, 400);
    save.set_tab_index(8);
    save.set_enabled(false);
    save.on_click = [this] { save_click(); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.move(4000, 3960, 1200, 400);
    close.set_tab_index(9);
    close.set_cancel(true);
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

void IdentificationScreen::load() {
    const int width = 7410, height = 5000;
    form_->move((forms::screen().width() - width) / 2, 830, width, height);
    std::array<std::string, 8> lines;
    try {
        auto file = common::open_in_folder(".", kIdentificationFile, "r");
        for (auto& line : lines) {
            if (file.in->eof()) break;
            line = file.in->line_input();
        }
    } catch (const rt::RuntimeError&) {
        // No identification entered yet (or a short file): the missing
        // fields start empty and the next save writes all eight lines.
    }
    for (int i = 0; i < 8; ++i) text(i).set_text(lines[static_cast<size_t>(i)]);
    part_open[kIdentificationId] = true;
    part_changed[kIdentificationId] = false;
    save_button().set_enabled(false);
    just_saved_ = false;
    last_field_ = 0;
}

void IdentificationScreen::got_focus(int i) {
    last_field_ = i;
    if (keep_caret_) return;
    forms::TextBox& box = text(i);
    box.set_sel_start(0);
    if (!just_saved_) box.set_sel_length(static_cast<int>(box.text().size()));
    just_saved_ = false;
}

void IdentificationScreen::save_to(const std::string& path) {
    // A bare name lies in the program folder, as every path of the old code.
    rt::TextWriter out(program_folder.empty() ? path : rt::resolve_path(program_folder, path));
    for (int i = 0; i < 8; ++i) out.write_line(text(i).text());
    out.close();
}

bool IdentificationScreen::write() {
    if (!save_reporting("identification", [] { save_identification(kIdentificationFile); })) return false;
    refresh_identification_labels();
    return true;
}

void IdentificationScreen::save_click() {
    if (!part_changed[kIdentificationId] || !write()) return;
    save_button().set_enabled(false);
    part_changed[kIdentificationId] = false;
    just_saved_ = true;
    text(0).set_focus();
    // The name may have had the focus all along (Save by its access key):
    // the caret goes to its start all the same, nothing selected.
    text(0).set_sel_start(0);
}

void IdentificationScreen::unload(bool& cancel) {
    closing_prompt(kIdentificationId, "Do you wish to save the changes in\n the identification?", [this] { return write(); },
                   cancel, [this] {
                       keep_caret_ = true;
                       text(last_field_).set_focus();
                       keep_caret_ = false;
                   });
}

}  // namespace

const std::array<IdentificationField, 8>& identification_fields() {
    // The file's reader holds every field's width: what the screen lets be
    // typed is what Analyze reads back.
    static const std::array<IdentificationField, 8> fields = [] {
        std::array<IdentificationField, 8> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            const common::IdentificationLine& line = common::identification_lines()[i];
            out[i] = {line.field, static_cast<int>(line.width)};
        }
        return out;
    }();
    return fields;
}

forms::Form& identification_form() { return HeldIdentification::form(); }

void open_identification() { HeldIdentification::open(); }

void destroy_identification() { HeldIdentification::destroy(); }

void refresh_identification_labels() {
    if (forms::Form* main = forms::app().main_form(); main && main->find("Label1"))
        show_identification_labels(*main);
}

ScreenModule identification_module() {
    // The main window shows these texts: a save-all or a run that writes them
    // refreshes it, as Save does.
    ScreenModule m = HeldIdentification::module_without_writer("Identification");
    m.writer = [](const std::string& file_name, Integer&) {
        save_identification(file_name);
        refresh_identification_labels();
    };
    return m;
}

void save_identification(const std::string& path) { HeldIdentification::save_to(path); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool identification_reset_registered =
    rt::register_state_reset("identification", [] { destroy_identification(); });
}  // namespace

}  // namespace tessaly::alm
