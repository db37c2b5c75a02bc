#include "almgui/output/report_printing.h"

#include "almgui/core/program_state.h"
#include "common/print_settings.h"
#include "common/select_printer.h"
#include "common/typesetter.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/print/printers.h"
#include "platform/process/process.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

class CancellingChooser : public PrinterChooser {
public:
    void show_select_printer() override { printer_select_cancelled = true; }
};

PrinterChooser* installed_chooser = nullptr;

std::string in_program_folder(const char* name) {
    return program_folder.empty() ? std::string(name) : rt::resolve(program_folder, name);
}

// The outside print program sits in the program folder when it is installed
// there; otherwise it is looked up on the search path.
std::string print_program() {
    if (!program_folder.empty()) {
        std::string local = rt::resolve(program_folder, "VELBRIS");
        if (rt::exists_file(local)) return local;
    }
    return "VELBRIS";
}

void start_print_program(const std::string& file_name) {
    process::StartRequest request;
    request.program = print_program();
    // The file name is one argument of its own: whatever it holds, it can
    // never become part of a command.
    request.arguments = {file_name};
    request.working_folder = program_folder;
    request.minimised = true;
    request.no_focus = true;
    process::Started started = process::start_detached(request);
    if (!started) {
        dialogs::msgbox("The print program VELBRIS could not be started to print " + file_name + ".\n" +
                            started.message,
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation);
    }
}

}  // namespace

void set_printer_chooser(PrinterChooser* chooser) { installed_chooser = chooser; }

PrinterChooser& printer_chooser() {
    static CancellingChooser stand_in;
    return installed_chooser ? *installed_chooser : stand_in;
}

void ScriptedPrinterChooser::show_select_printer() {
    ++shown_;
    printer_select_cancelled = true;
    if (answer_) {
        selected_printer_name = *answer_;
        printer_select_cancelled = false;
    }
}

int report_print_route() {
    try {
        rt::TextReader in(in_program_folder("rptprntr.ctl"));
        return in.input_double() != 0 ? 1 : 0;
    } catch (const rt::RuntimeError&) {
        return 0;
    }
}

void log_pdf_checkpoint(const std::string& text) {
    rt::write_whole_file(in_program_folder("pdffile.log"), text + "\r\n");
}

void read_printer_font() { report_font_name = common::report_font_setting(program_folder); }

void print_with_typesetter(const std::string& file_name) {
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    common::Typesetter& typesetter = common::velbris();
    typesetter.typeset_file_name = file_name;
    typesetter.program_folder = program_folder;
    typesetter.printing_to_pdf = printing_to_pdf;

    log_pdf_checkpoint("Checkpoint 6 => Start Velbris");
    try {
        read_printer_font();
        typesetter.report_font_name = report_font_name;
        typesetter.init_velbris(print::current_printer());
        log_pdf_checkpoint("Checkpoint 7 => init_velbris done");
        typesetter.perf_velbris();
        log_pdf_checkpoint("Checkpoint 8 => perf_velbris done");
        typesetter.typeset_end();
    } catch (...) {
        typesetter.abandon_job();
        throw;
    }
    log_pdf_checkpoint("Checkpoint 9 => term_vlbris done");
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

void print_report_file(const std::string& file_name, const char* no_printer_way_out) {
    // The print program finds its own way without a printer (a PDF beside
    // the file): with nothing to choose there is nothing to ask or to stop.
    if (report_print_route() != 0 && !common::printer_to_choose()) {
        start_print_program(file_name);
        return;
    }
    printer_chooser().show_select_printer(no_printer_way_out);
    if (printer_select_cancelled) return;

    print::Printers& system = print::printers();
    const print::PrinterChoice previous = system.remember();
    system.set_current(selected_printer_name, print::Match::IgnoreCase);
    try {
        if (report_print_route() != 0) {
            start_print_program(file_name);
        } else {
            print_with_typesetter(file_name);
        }
    } catch (const rt::RuntimeError& e) {
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
        dialogs::msgbox("The report " + file_name + " could not be printed.\n" + e.what(), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation);
    }
    system.restore(previous);
}

}  // namespace tessaly::alm
