#include "almgui/statement/finance_notes.h"

#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/program_state.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr Screen kId = Screen::FinanceNotes;
constexpr const char* kFile = "finnotes.dat";

class FinanceNotesScreen {
public:
    FinanceNotesScreen();
    forms::Form& form() { return *form_; }
    void save_to(const std::string& file_name);

private:
    forms::TextBox& box(int i) { return form_->get<forms::TextBox>("Text", i); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command2"); }
    void build();
    void load();
    bool write();
    void save_click();
    void unload(bool& cancel);

    std::unique_ptr<forms::Form> form_;
    // The boxes are being filled from the file: not the user's change.
    bool loading_ = false;
};

using Held = HeldScreen<FinanceNotesScreen, kId>;

FinanceNotesScreen::FinanceNotesScreen()
    : form_(std::make_unique<forms::Form>("FinanceNotes", forms::FormKind::MdiChild)) {
    build();
}

void FinanceNotesScreen::build() {
    forms::Form& f = *form_;
    f.set_caption("Financial Statement Notes");
    f.set_link_topic(help_key_of("FinanceNotes"));

    auto& label = f.add<forms::Label>("Label2");
    label.set_caption("Enter any notes below that will appear on bottom of Financial Statement:");
    label.set_alignment(forms::Alignment::Center);
    for (int i = 0; i < finance_note_count; ++i) {
        auto& text = f.add_indexed<forms::TextBox>("Text", i);
        text.set_max_length(finance_note_length);
        text.set_tab_index(i);
        text.on_change = [this] {
            if (loading_) return;
            part_changed[kId] = true;
            save_button().set_enabled(true);
        };
        forms::TextBox* t = &text;
        text.on_got_focus = [t] {
            t->set_sel_start(0);
            t->set_sel_length(static_cast<int>(t->text().size()));
        };
    }
    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    save.set_enabled(false);
    save.set_tab_index(finance_note_count);
    save.on_click = [this] { save_click(); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.set_tab_index(finance_note_count + 1);
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

void FinanceNotesScreen::load() {
    const int width = 13000, height = 5400;
    form_->move((forms::screen().width() - width) / 2, 1500, width, height);
    form_->get<forms::Label>("Label2").move(500, 240, width - 1000, 300);
    for (int i = 0; i < finance_note_count; ++i) box(i).move(500, 720 + i * 480, width - 1000, 360);
    const int button_width = 1200;
    const int save_left = (width - button_width - 2000 - button_width) / 2;
    save_button().move(save_left, height - 1500, button_width, 400);
    form_->get<forms::CommandButton>("Command1").move(save_left + button_width + 2000, height - 1500, button_width,
                                                      400);

    std::array<std::string, finance_note_count> notes{};
    if (scenario_file_exists(kFile)) {
        try {
            auto in = common::open_data_file_in(kFile);
            // A file of fewer than five lines leaves the remaining boxes empty.
            for (int i = 0; i < finance_note_count && !in.eof(); ++i) notes[static_cast<size_t>(i)] = in.line_input();
        } catch (const rt::RuntimeError& e) {
            dialogs::msgbox(std::string("The Financial Statement Notes could not be read:\n") + e.what(),
                            dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        }
    }
    loading_ = true;
    for (int i = 0; i < finance_note_count; ++i) box(i).set_text(notes[static_cast<size_t>(i)]);
    loading_ = false;
    part_open[kId] = true;
    part_changed[kId] = false;
    save_button().set_enabled(false);
}

void FinanceNotesScreen::save_to(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (int i = 0; i < finance_note_count; ++i) out.write_line(box(i).text());
    out.close();
}

bool FinanceNotesScreen::write() {
    return save_reporting("Financial Statement Notes", [] { save_finance_notes(kFile); });
}

void FinanceNotesScreen::save_click() {
    save_changed_screen(kId, save_button(), [this] { return write(); });
}

void FinanceNotesScreen::unload(bool& cancel) {
    closing_prompt(kId, "Do you wish to save the changes in\n the Financial Statement Notes?",
                   [this] { return write(); }, cancel, [this] { box(0).set_focus(); });
}

}  // namespace

forms::Form& finance_notes_form() { return Held::form(); }

void open_finance_notes() { Held::open(); }

void destroy_finance_notes() { Held::destroy(); }

ScreenModule finance_notes_module() { return Held::module("FinanceNotes"); }

void save_finance_notes(const std::string& file_name) { Held::save_to(file_name); }

}  // namespace tessaly::alm
