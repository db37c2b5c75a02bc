/*
 * Takes one report file from the printer choice to its print. print_report_file asks for a
 * printer, makes it the current one while the print is started or typeset, and then puts the
 * remembered one back. The number in rptprntr.ctl decides between two routes: the outside program
 * VELBRIS, or the caller's typeset job, for which print_with_typesetter is the bracket. That
 * bracket hands the typesetter whichever printer is current, so the switch must come before the
 * job. An rt::RuntimeError passes through the bracket and becomes a message box in
 * print_report_file.
 */
#include "common/report_printing.h"

#include "common/data_files.h"
#include "common/pdf_output.h"
#include "common/print_settings.h"
#include "common/select_printer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/print/printers.h"
#include "platform/process/process.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

namespace {

// With no program folder set, the bare name is used and so depends on the process's working
// folder.
std::string printing_file_path(const char* name) {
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

void start_print_program(const std::string& file_name, const std::string& message_title) {
    process::StartRequest request;
    request.program = print_program();
    // The file name is one argument of its own: whatever it holds, it can
    // never become part of a command.
    request.arguments = {file_name};
    request.working_folder = program_folder;
    request.minimised = true;
    request.no_focus = true;
    process::Started started = process::start_detached(request);
    // Only a failed start is reported; nothing here waits for the print or learns how it ended.
    if (!started) {
        dialogs::msgbox("The print program VELBRIS could not be started to print " + file_name + ".\n" +
                            started.message,
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, message_title);
    }
}

}  // namespace

void ScriptedPrinterChooser::show_select_printer() {
    ++shown_;
    // Set before the answer is looked at, so a script without one reads as Cancel and leaves the
    // selected name as it was.
    cancelled_ = true;
    if (answer_) {
        selected_ = *answer_;
        cancelled_ = false;
    }
}

int report_print_route() {
    try {
        rt::TextReader in(printing_file_path("rptprntr.ctl"));
        // Any value but 0 gives 1, so -1 and 7 both choose VELBRIS.
        return in.long_strict() != 0 ? 1 : 0;
    } catch (const rt::RuntimeError&) {
        return 0;
    }
}

void append_report_file(rt::TextWriter& packet, const std::string& report_file_name) {
    rt::TextReader in = open_data_file_in(report_file_name);
    while (!in.eof()) packet.write_line(in.line_input());
}

void log_pdf_checkpoint(const std::string& text) {
    rt::write_whole_file(printing_file_path("pdffile.log"), text + "\r\n");
}

void print_with_typesetter(const std::string& file_name, Typesetter& typesetter, bool printing_to_pdf,
                           std::string& report_font_name) {
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    typesetter.typeset_file_name = file_name;
    typesetter.program_folder = program_folder;
    typesetter.printing_to_pdf = printing_to_pdf;

    // Each checkpoint replaces the one before, so after a failure the log names the last step
    // reached: an error in init_velbris leaves Checkpoint 6 there.
    log_pdf_checkpoint("Checkpoint 6 => Start Velbris");
    try {
        report_font_name = report_font_setting(program_folder);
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
    // Outside the try, because the job has ended by now and must not be abandoned any more.
    log_pdf_checkpoint("Checkpoint 9 => term_vlbris done");
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

void print_report_file(const std::string& file_name, const ReportPrinting& program, const char* no_printer_way_out) {
    // The print program finds its own way without a printer (a PDF beside
    // the file): with nothing to choose there is nothing to ask or to stop.
    if (report_print_route() != 0 && !printer_to_choose()) {
        start_print_program(file_name, program.message_title);
        return;
    }
    program.chooser.show_select_printer(no_printer_way_out);
    // Leaves before the current printer is touched, so a Cancel has nothing to restore.
    if (program.printer_select_cancelled) return;

    print::Printers& system = print::printers();
    const print::PrinterChoice previous = system.remember();
    system.set_current(program.selected_printer_name, print::Match::IgnoreCase);
    try {
        // The route is read again here, after the dialog, so a change to rptprntr.ctl while the
        // dialog was open counts.
        if (report_print_route() != 0) {
            start_print_program(file_name, program.message_title);
        } else if (pdf_printer_print_may_go_on()) {
            program.typeset(file_name);
        }
    } catch (const rt::RuntimeError& e) {
        // A failed typesetter job leaves the hourglass on, so it is taken away before the message
        // is shown.
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
        dialogs::msgbox("The report " + file_name + " could not be printed.\n" + e.what(), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, program.message_title);
    }
    system.restore(previous);
}

}  // namespace tessaly::common
