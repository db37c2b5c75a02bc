#include "almgui/shell/pct30day.h"

#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/program_state.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const pct30day_explanation =
    "Enter estimated % of Interest Income earned on a 30-day basis on assets such as 1st mortgage loans, bonds, "
    "and MBS. The adjusted figures shown on the Shocked Monthly NII Report may be used for backtesting.";

namespace {

constexpr Screen kId = Screen::Pct30Day;
constexpr const char* kFile = "pct30day.dat";

class Pct30DayScreen {
public:
    Pct30DayScreen();
    forms::Form& form() { return *form_; }
    void save_to(const std::string& file_name);

private:
    forms::EditDouble& field() { return form_->get<forms::EditDouble>("fppct30day"); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command2"); }
    void build();
    void load();
    bool write();
    void save_click();
    void unload(bool& cancel);

    std::unique_ptr<forms::Form> form_;
};

using Held = HeldScreen<Pct30DayScreen, kId>;

Pct30DayScreen::Pct30DayScreen() : form_(std::make_unique<forms::Form>("Pct30Day", forms::FormKind::MdiChild)) {
    build();
}

void Pct30DayScreen::build() {
    forms::Form& f = *form_;
    f.set_caption("Monthly NII Adjustment");
    f.set_link_topic(help_key_of("Pct30Day"));
    f.set_max_button(false);

    auto& text = f.add<forms::TextBox>("Text1");
    text.set_multi_line(true);
    text.set_border(false);
    text.set_locked(true);
    text.set_tab_stop(false);
    text.set_back_color(f.back_color());
    text.move(240, 120, 5600, 900);
    auto& label = f.add<forms::Label>("Label8");
    label.set_caption("% of Interest Income on a 30-day basis:");
    label.move(240, 1260, 3600, 300);
    auto& field = f.add<forms::EditDouble>("fppct30day");
    field.set_bounds(0, 100);
    field.set_decimal_places(4);
    field.move(3960, 1200, 1200, 360);
    field.set_tab_index(0);
    field.on_change = [this] {
        part_changed[kId] = true;
        save_button().set_enabled(true);
    };
    field.on_invalid = [] { forms::beep(); };

    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    save.set_enabled(false);
    save.set_tab_index(1);
    save.on_click = [this] { save_click(); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.set_tab_index(2);
    close.set_cancel(true);
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

void Pct30DayScreen::load() {
    const int width = 6200, height = 3600;
    form_->move((forms::screen().width() - width) / 2, 1000, width, height);
    // The buttons stand 1500 twips above the window's bottom edge.
    save_button().move(1000, height - 1500, 1200, 400);
    form_->get<forms::CommandButton>("Command1").move(3800, height - 1500, 1200, 400);
    form_->get<forms::TextBox>("Text1").set_text(pct30day_explanation);

    // The number as the file's single-precision value reads in text, so that
    // a save writes back 2.5, not the nearest double of a float.
    double percent = 0;
    try {
        auto in = common::open_data_file_in(kFile);
        percent = rt::val(rt::str(in.input_single()));
    } catch (const rt::RuntimeError&) {
        // A scenario without the file (or with an empty one) shows 0; its
        // first save writes the file.
    }
    field().set_value(percent);
    part_open[kId] = true;
    part_changed[kId] = false;
    save_button().set_enabled(false);
}

void Pct30DayScreen::save_to(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    out.print(field().value()).end_line();
    out.close();
}

bool Pct30DayScreen::write() {
    return save_reporting("% of Interest Income", [] { save_pct30day(kFile); });
}

void Pct30DayScreen::save_click() {
    save_changed_screen(kId, save_button(), [this] { return write(); });
}

void Pct30DayScreen::unload(bool& cancel) {
    closing_prompt(kId, "Do you wish to save the changes in\n the % of Interest Income on a 30 Day Basis?",
                   [this] { return write(); }, cancel);
}

}  // namespace

forms::Form& pct30day_form() { return Held::form(); }

void open_pct30day() { Held::open(); }

void destroy_pct30day() { Held::destroy(); }

ScreenModule pct30day_module() { return Held::module("Pct30Day"); }

void save_pct30day(const std::string& file_name) { Held::save_to(file_name); }

}  // namespace tessaly::alm
