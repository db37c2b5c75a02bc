/*
 * Lets the user pick one of the system's printers and passes the name and a cancelled flag back
 * through two variables of the caller. The free functions load the dialog first, which fills its
 * list, and only then either show it or report that there is no printer. Inside the dialog the
 * caption of Label1 carries the choice: a click in the list writes it there and the Print button
 * copies it out.
 */
#include "common/select_printer.h"

#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"

namespace tessaly::common {

bool is_pdf_driver_printer(const std::string& device_name) {
    for (const char* name : kPdfDriverPrinterNames)
        if (device_name == name) return true;
    return false;
}

namespace {
forms::Font heading_font() {
    forms::Font f;
    f.bold = true;
    f.underline = true;
    return f;
}
}  // namespace

// The two references are kept, not copied, so the caller's variables must outlive the dialog.
SelectPrinter::SelectPrinter(std::string& selected_printer_name, bool& printer_select_cancelled)
    : forms::Form("SelectPrinter", forms::FormKind::Dialog),
      Label1(add<forms::Label>("Label1")),
      Label2(add<forms::Label>("Label2")),
      Label3(add<forms::Label>("Label3")),
      List1(add<forms::ListBox>("List1")),
      Command1(add<forms::CommandButton>("Command1")),
      Command2(add<forms::CommandButton>("Command2")),
      selected_printer_name_(selected_printer_name),
      printer_select_cancelled_(printer_select_cancelled) {
    set_caption("Select Printer");
    set_back_color(forms::kWhite);
    set_max_button(false);

    Label2.set_caption("Select Printer to Use");
    Label2.set_font(heading_font());
    Label2.move(1080, 120, 3500, 255);
    Label1.move(1200, 360, 5000, 255);
    Label1.set_use_mnemonic(false);  // printer names may hold an "&"
    Label3.set_caption("Printers");
    Label3.set_font(heading_font());
    Label3.move(1080, 1040, 2175, 255);
    List1.move(1080, 1300, 5000, 1815);
    Command1.set_caption("&Print");
    Command1.set_default(true);
    Command1.move(7000, 1080, 1335, 400);
    Command2.set_caption("&Cancel");
    Command2.set_cancel(true);
    Command2.move(7000, 1920, 1335, 400);
    for (forms::Label* l : {&Label1, &Label2, &Label3}) l->set_back_color(forms::kWhite);

    on_load = [this] { form_load(); };
    List1.on_click = [this] { Label1.set_caption(List1.text()); };
    Command1.on_click = [this] {
        selected_printer_name_ = Label1.caption();
        printer_select_cancelled_ = false;
        unload();
    };
    // The name is left as it was, so a caller must look at the flag before using the name.
    Command2.on_click = [this] {
        printer_select_cancelled_ = true;
        unload();
    };
}

void SelectPrinter::fill_printer_list() {
    for (const std::string& name : print::printers().device_names())
        if (!is_pdf_driver_printer(name)) List1.add_item(name);
}

void SelectPrinter::form_load() {
    set_width(9000);
    set_height(4320);
    // Centred on the window that opens it: the main window, else the screen.
    const forms::Form* owner = forms::app().main_form();
    // Without a main window the origin is 0,0 and the size is the screen's. An owner at left 1000
    // that is 15000 wide puts this 9000 wide dialog at 1000 + (15000 - 9000) / 2 = 4000.
    const int owner_left = owner ? owner->left() : 0;
    const int owner_top = owner ? owner->top() : 0;
    const int owner_width = owner ? owner->width() : forms::screen().width();
    const int owner_height = owner ? owner->height() : forms::screen().height();
    set_left(owner_left + (owner_width - width()) / 2);
    set_top(owner_top + (owner_height - height()) / 2);

    // Set before the list is filled, so that a dialog closed without either button still counts as
    // cancelled.
    printer_select_cancelled_ = true;
    const std::string current = print::printers().current_name();
    List1.clear();
    Label1.set_caption("");
    fill_printer_list();
    // With no printer to offer only Cancel is left.
    Command1.set_enabled(List1.list_count() > 0);
    if (List1.list_count() == 0) return;
    // The first entry is the fallback when the current printer is not in the list, for instance
    // because it is one of the PDF driver's own.
    List1.set_list_index(0);
    Label1.set_caption(List1.text());
    for (int i = 0; i < List1.list_count(); ++i) {
        if (List1.list(i) == current) {
            List1.set_list_index(i);
            break;
        }
    }
}

const char* const no_printer_message = "No printer is available.";
const char* const print_to_pdf_way_out = "Use Print to PDF to write it to a PDF file instead.";

// Applies the filter of SelectPrinter::fill_printer_list but stops at the first match. A derived
// dialog that fills its own list is not consulted here.
bool printer_to_choose() {
    for (const std::string& name : print::printers().device_names())
        if (!is_pdf_driver_printer(name)) return true;
    return false;
}

void show_select_printer(std::string& selected_printer_name, bool& printer_select_cancelled, const char* way_out) {
    SelectPrinter dialog(selected_printer_name, printer_select_cancelled);
    show_select_printer(dialog, printer_select_cancelled, way_out);
}

void show_select_printer(SelectPrinter& dialog, bool& printer_select_cancelled, const char* way_out) {
    // Loading runs form_load, so List1 is filled before its count is read below.
    dialog.load();
    // An empty list leaves only Cancel: say why and cancel the print at once.
    if (dialog.List1.list_count() == 0) {
        dialog.unload();
        printer_select_cancelled = true;
        dialogs::msgbox(way_out ? std::string(no_printer_message) + "\n" + way_out : std::string(no_printer_message),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation);
        return;
    }
    dialog.show_modal();
    dialog.unload();
}

}  // namespace tessaly::common
