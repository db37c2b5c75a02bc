#include "almgui/mbs_borrowed/borr_fund_title.h"

#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/program_state.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr Screen kId = Screen::BorrFundTitle;
constexpr const char* kFile = "borrtit.dat";
constexpr int kWidth = 6200, kHeight = 3600;

class BorrFundTitleDialog {
public:
    BorrFundTitleDialog();
    forms::Form& form() { return *form_; }
    void save_to(const std::string& file_name);

private:
    forms::TextBox& word() { return form_->get<forms::TextBox>("Text", 0); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command2"); }
    void build();
    void load();
    bool write();
    void save_click();
    void unload(bool& cancel);

    std::unique_ptr<forms::Form> form_;
};

using Held = HeldScreen<BorrFundTitleDialog, kId>;

BorrFundTitleDialog::BorrFundTitleDialog()
    : form_(std::make_unique<forms::Form>("BorrFundTitle", forms::FormKind::MdiChild)) {
    build();
}

void BorrFundTitleDialog::build() {
    forms::Form& f = *form_;
    f.set_caption("Borrowed Funds Title");
    f.set_link_topic(help_key_of("BorrFundTitle"));
    f.set_max_button(false);
    forms::Font font;
    font.name = "MS Sans Serif";
    font.size = 8.25;
    font.bold = true;

    auto& label = f.add<forms::Label>("Label8");
    label.set_caption("Borrowed Funds Title:");
    label.set_font(font);
    // Wide enough for the bold caption at the program's font, up to the box.
    label.move(600, 1000, 2950, 255);
    auto& text = f.add_indexed<forms::TextBox>("Text", 0);
    text.set_font(font);
    text.set_max_length(10);
    text.move(3600, 1000, 1740, 285);
    text.set_tab_index(0);
    // Any edit counts, even one that puts the old word back.
    text.on_change = [this] {
        part_changed[kId] = true;
        save_button().set_enabled(true);
    };
    text.on_got_focus = [this] {
        word().set_sel_start(0);
        word().set_sel_length(static_cast<int>(word().text().size()));
    };

    auto& save = f.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    save.set_font(font);
    save.set_enabled(false);
    save.set_tab_index(1);
    save.move(1000, 2000, 1200, 400);
    save.on_click = [this] { save_click(); };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.set_font(font);
    close.set_tab_index(2);
    close.move(3800, 2000, 1200, 400);
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

void BorrFundTitleDialog::load() {
    form_->move((forms::screen().width() - kWidth) / 2, 1000, kWidth, kHeight);
    std::string shown;
    try {
        read_borr_fund_title();
        shown = borrowed_funds_title;
    } catch (const rt::RuntimeError&) {
        // A scenario without the file (or with an empty one) shows no word;
        // the first save writes the file.
    }
    word().set_text(shown);
    // Filling the box is no edit.
    part_open[kId] = true;
    part_changed[kId] = false;
    save_button().set_enabled(false);
}

void BorrFundTitleDialog::save_to(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    out.write_line(word().text());
    out.close();
}

bool BorrFundTitleDialog::write() {
    return save_reporting("Borrowed Funds Title", [] { save_borr_fund_title(kFile); });
}

void BorrFundTitleDialog::save_click() {
    save_changed_screen(kId, save_button(), [this] { return write(); });
}

void BorrFundTitleDialog::unload(bool& cancel) {
    closing_prompt(kId, "Do you wish to save the changes in\n the Borrowed Funds Title ?", [this] { return write(); },
                   cancel, [this] { word().set_focus(); });
}

}  // namespace

forms::Form& borr_fund_title_form() { return Held::form(); }

void open_borr_fund_title() { Held::open(); }

void destroy_borr_fund_title() { Held::destroy(); }

ScreenModule borr_fund_title_module() { return Held::module("BorrFundTitle"); }

void save_borr_fund_title(const std::string& file_name) { Held::save_to(file_name); }

}  // namespace tessaly::alm
