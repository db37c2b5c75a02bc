/*
 * Builds the window of five tickable reports and turns its ticks into one packet file that is then
 * printed. The constructor lays out a label and a box for each entry of krr_rows, and form_load
 * places the controls and clears the ticks on loading. The same row index runs through krr_rows,
 * labels_ and checks_, so write_packet can go from a ticked box straight to its file. Printing
 * takes the work lock, has write_packet join the files and passes the packet's name to the shared
 * report printing. The PDF dialog calls write_packet too, through key_report_sets, so it needs
 * this window to stay loaded.
 */
#include "keygui/output/kr_reports.h"

#include <memory>

#include "common/data_files.h"
#include "common/report_printing.h"
#include "common/select_printer.h"
#include "common/work_lock.h"
#include "keygui/core/program_state.h"
#include "keygui/output/key_output_variants.h"
#include "keygui/output/key_typesetter.h"
#include "keygui/output/pdf_file_key.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {

// The order here sets both the rows on screen and the reports in the packet, so Check2 comes
// before Check1. Label3 is missing from the names because the heading has it. A sixth row would
// also need the array sizes, label_tops and check_tops to grow.
constexpr std::array<KeyReportRow, 5> krr_rows{{
    {"Check2", "Label2", "HISTORICAL KEY RATIO REPORT", "krpage2.rpt"},
    {"Check1", "Label1", "KEY RATIO INPUTS", "krpage1.rpt"},
    {"Check3", "Label4", "YTD INCOME DATA", "ytdinc.rpt"},
    {"Check4", "Label5", "LOAN CHG/RECOV && SAL/BEN", "loansal.rpt"},
    {"Check5", "Label6", "HISTORICAL ALM RESULTS", "histalm.rpt"},
}};

constexpr int krr_enter = 13;

// Sends both forms of the printer question, with and without a way_out text, to the key-ratio
// printer dialog.
class KrrChooser : public common::PrinterChooser {
public:
    void show_select_printer() override { show_key_select_printer(); }
    void show_select_printer(const char* way_out) override { show_key_select_printer(way_out); }
};

// A static inside a function is made on first use, so the reset registered below can reach it
// whatever the order of static initialisation.
std::unique_ptr<KeyReportSets>& krr_slot() {
    static std::unique_ptr<KeyReportSets> window;
    return window;
}

const bool krr_reset_registered = rt::register_state_reset("key-ratio report sets", [] {
    if (auto& w = krr_slot()) {
        // Unloading comes before the object is destroyed, so that on_unload still runs and closes
        // the PDF dialog that reads these ticks.
        if (w->loaded()) w->unload();
        w.reset();
    }
});

// In place of a report the engine has not written: key-ratio markup only
// (a layout letter takes no count).
void krr_missing_notice(rt::TextWriter& packet, const std::string& file) {
    packet.write_line("\\W");
    packet.write_line("\\B\\CReport " + file + " is Missing. Run an Analysis before Printing.\\c\\b");
    packet.write_line("\\F");
}

// The window object is made once and kept after it is closed. A later opening loads it again, and
// form_load then starts it with no ticks.
void show_key_report_sets() {
    auto& window = krr_slot();
    if (!window) window = std::make_unique<KeyReportSets>();
    window->show();
}

}  // namespace

const std::array<KeyReportRow, 5>& key_report_rows() { return krr_rows; }

KeyReportSets::KeyReportSets()
    : forms::Form("KR_Reports", forms::FormKind::MdiChild),
      Label3(add<forms::Label>("Label3")),
      Command2(add<forms::CommandButton>("Command2")),
      Command3(add<forms::CommandButton>("Command3")),
      Command1(add<forms::CommandButton>("Command1")) {
    set_caption("Key Ratios - Printed Reports ");
    set_link_topic("KR_Reports");
    set_back_color(forms::kWhite);
    set_max_button(false);
    forms::Font heading;
    heading.bold = true;
    heading.underline = true;
    Label3.set_caption("Select Reports to be Printed");
    Label3.set_font(heading);
    Label3.set_back_color(forms::kWhite);
    Label3.move(2040, 240, 2655, 375);
    constexpr int label_tops[] = {800, 1500, 2200, 2900, 3600};
    constexpr int check_tops[] = {780, 1430, 2130, 2830, 3530};
    // Only row 0 gets the taller label of 495; the others start at 375 and may grow in form_load.
    for (std::size_t i = 0; i < krr_rows.size(); ++i) {
        forms::Label& label = add<forms::Label>(krr_rows[i].label);
        label.set_caption(krr_rows[i].caption);
        label.set_back_color(forms::kWhite);
        label.move(2400, label_tops[i], 1935, i == 0 ? 495 : 375);
        // A caption wider than its label goes on over a second line, as the
        // first row's taller label was made for.
        label.set_word_wrap(true);
        labels_[i] = &label;
        forms::CheckBox& box = add<forms::CheckBox>(krr_rows[i].check);
        box.move(4440, check_tops[i], 255, 375);
        box.on_click = [this] { ticks_changed(); };
        checks_[i] = &box;
    }
    // Enter toggles the first two rows' boxes only.
    for (forms::CheckBox* box : {checks_[0], checks_[1]}) {
        // The pointer is captured by value because the loop variable no longer exists when the key
        // is released.
        box->on_key_up = [box](int& key_code, int) {
            if (key_code == krr_enter) box->set_value(box->value() == 1 ? 0 : 1);
        };
    }
    Command2.set_caption("&Print Reports");
    Command3.set_caption("Print to PD&F");
    Command1.set_caption("&Close");
    Command2.on_click = [this] { print_key_report_set(); };
    Command3.on_click = [] { show_pdf_file_key(); };
    Command1.on_click = [this] { unload(); };
    on_load = [this] { form_load(); };
    // The PDF dialog reads these ticks: it goes with them.
    on_unload = [](bool&) { close_pdf_file_key(); };
}

// Width and height are set first because the centring and the button row are computed from them.
// With a height of 5720 the buttons stand at 4420; Command3 starts at 3200 and Command1 at 3200 +
// 1800 + 600 = 5600, ending at 6800 within the width of 8400.
void KeyReportSets::form_load() {
    set_top(830);
    set_width(8400);
    set_height(5720);
    set_left((forms::screen().width() - width()) / 2);
    const int top = height() - 1300;
    Command2.move(800, top, 1800, 400);
    Command3.move(800 + 1800 + 600, top, 1800, 400);
    Command1.move(Command3.left() + 1800 + 600, top, 1200, 400);
    // The captions show whole in the font the screen draws them in: a label
    // grows downwards, into the gap before the next row, when its wrapped
    // caption needs more than its height.
    for (forms::Label* label : labels_)
        if (const int needed = label->wrapped_text_height(); needed > label->height()) label->set_height(needed);
    for (forms::CheckBox* box : checks_) box->set_value(0);
    ticks_changed();
}

// One ticked box is enough to enable both printing and PDF output; with none ticked both buttons
// are disabled.
void KeyReportSets::ticks_changed() {
    bool any = false;
    for (const forms::CheckBox* box : checks_) any = any || box->value() == 1;
    Command2.set_enabled(any);
    Command3.set_enabled(any);
}

std::string KeyReportSets::write_packet(int& report_count) const {
    const std::string name = common::next_temp_file_name();
    rt::TextWriter packet(rt::resolve(program_folder, name));
    report_count = 0;
    for (std::size_t i = 0; i < krr_rows.size(); ++i) {
        if (checks_[i]->value() != 1) continue;
        // Counted before the file is looked for, so a missing report counts as well. With rows 0
        // and 2 ticked and ytdinc.rpt absent, the count is 2 and the packet holds krpage2.rpt
        // followed by the notice.
        ++report_count;
        if (common::data_file_exists(krr_rows[i].file))
            common::append_report_file(packet, krr_rows[i].file);
        else
            krr_missing_notice(packet, krr_rows[i].file);
    }
    // Closed before the name is returned, since the callers pass the file on to be read at once.
    packet.close();
    return name;
}

// The lock is held until this method returns, so it covers both the joining and the printing. If
// the joining fails, the user is told and nothing is printed.
void KeyReportSets::print_key_report_set() {
    // The packet is one of the program folder's working files.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    std::string name;
    try {
        // The count is not tested here, because Command2 is enabled only while a box is ticked.
        int count = 0;
        name = write_packet(count);
    } catch (const rt::RuntimeError& e) {
        dialogs::msgbox(std::string("The reports could not be joined for printing. ") + e.what(),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    static KrrChooser chooser;
    const common::ReportPrinting program{chooser, selected_printer_name, printer_select_cancelled,
                                         [](const std::string& file) { print_with_typesetter_kr(file); }, app_title};
    common::print_report_file(name, program);
}

// The object can outlive its window, so its existence is not enough: the pointer is given out only
// while the form is loaded.
KeyReportSets* key_report_sets() {
    auto& w = krr_slot();
    return w && w->loaded() ? w.get() : nullptr;
}

KeyScreenModule key_report_sets_module() {
    KeyScreenModule m;
    m.window = KeyWindow::KR_Reports;
    m.open = show_key_report_sets;
    return m;
}

}  // namespace tessaly::key
