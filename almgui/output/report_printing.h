#pragma once
// Printing one report markup file: the user picks a printer, the file goes to
// the built-in typesetter or to the outside print program VELBRIS (as
// rptprntr.ctl says), and the previous printer is current again afterwards.
// Also the bracket around one typesetter job with its progress log
// pdffile.log, and the reader of the report font setting.
#include <optional>
#include <string>

namespace tessaly::alm {

// The printer choice (window "Select Printer"), shown modally before every
// print. It leaves its answer in selected_printer_name and
// printer_select_cancelled.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    virtual void show_select_printer() = 0;
    // The same for a caller that offers a way out beside its Print, which
    // the chooser names when there is no printer to choose (nullptr: none).
    virtual void show_select_printer(const char* /*no_printer_way_out*/) { show_select_printer(); }
};

// Installs the chooser (not owned); nullptr puts the stand-in back, which
// answers Cancel, so nothing prints until a real chooser is installed.
void set_printer_chooser(PrinterChooser* chooser);
PrinterChooser& printer_chooser();

// A chooser with a scripted answer: a printer name, or nothing for Cancel.
class ScriptedPrinterChooser : public PrinterChooser {
public:
    explicit ScriptedPrinterChooser(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    using PrinterChooser::show_select_printer;
    void show_select_printer() override;
    int times_shown() const { return shown_; }

private:
    std::optional<std::string> answer_;
    int shown_ = 0;
};

// Prints one report markup file on a printer the user chooses. The name is
// relative to the program folder or a full path. A failure is shown to the
// user; the previous printer is current again in every case. With no printer
// to choose, the print program (second print route) is started all the same;
// the built-in typesetter's route says there is no printer, naming the way
// out the caller offers beside its Print (none: nullptr).
void print_report_file(const std::string& file_name, const char* no_printer_way_out = nullptr);

// One typesetter job on the current printer, with the checkpoints 6 to 9 in
// pdffile.log. Errors (rt::RuntimeError) reach the caller with the job
// discarded, the later checkpoints unwritten and the hourglass still shown.
void print_with_typesetter(const std::string& file_name);

// Replaces pdffile.log in the program folder with the text as its only line.
void log_pdf_checkpoint(const std::string& text);

// Loads report_font_name from the first line of fontname.ctl in the program
// folder; a missing or empty file gives the empty name (the typesetter then
// prints in Courier New).
void read_printer_font();

// The first value of rptprntr.ctl: 0 prints with the typesetter, anything
// else hands the file to VELBRIS. A missing or unreadable file counts as 0.
int report_print_route();

}  // namespace tessaly::alm
