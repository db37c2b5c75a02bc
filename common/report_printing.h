#pragma once
// Printing one report markup file: the user picks a printer, the file goes to
// a typesetter job or to the outside print program VELBRIS (as rptprntr.ctl
// says), and the previous printer is current again afterwards. Also the
// bracket around one typesetter job with its progress log pdffile.log.
//
// Both programs print reports this way; each brings its printer choice, its
// typesetter job and the title of its message boxes (ReportPrinting).
#include <functional>
#include <optional>
#include <string>

#include "common/typesetter.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

// The printer choice (window "Select Printer"), shown modally before every
// print. It leaves its answer in the program's selected_printer_name and
// printer_select_cancelled.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    virtual void show_select_printer() = 0;
    // The same for a caller that offers a way out beside its Print, which
    // the chooser names when there is no printer to choose (nullptr: none).
    virtual void show_select_printer(const char* /*no_printer_way_out*/) { show_select_printer(); }
};

// A chooser with a scripted answer: a printer name, or nothing for Cancel,
// left in the program's two answer variables.
class ScriptedPrinterChooser : public PrinterChooser {
public:
    ScriptedPrinterChooser(std::optional<std::string> answer, std::string& selected_printer_name,
                           bool& printer_select_cancelled)
        : answer_(std::move(answer)), selected_(selected_printer_name), cancelled_(printer_select_cancelled) {}
    using PrinterChooser::show_select_printer;
    void show_select_printer() override;
    int times_shown() const { return shown_; }

private:
    std::optional<std::string> answer_;
    std::string& selected_;
    bool& cancelled_;
    int shown_ = 0;
};

// One typesetter job on the current printer (print_with_typesetter over the
// program's typesetter); errors (rt::RuntimeError) reach the caller.
using TypesetterJob = std::function<void(const std::string& file_name)>;

// What a program brings to the printing of its report files.
struct ReportPrinting {
    PrinterChooser& chooser;
    // Where the chooser leaves its answer.
    const std::string& selected_printer_name;
    const bool& printer_select_cancelled;
    TypesetterJob typeset;
    // Title of the failure messages (empty: the default title).
    std::string message_title;
};

// Prints one report markup file on a printer the user chooses. The name is
// relative to the program folder or a full path. A failure is shown to the
// user; the previous printer is current again in every case. With no printer
// to choose, the print program (second print route) is started all the same;
// the typesetter's route says there is no printer, naming the way out the
// caller offers beside its Print (none: nullptr).
void print_report_file(const std::string& file_name, const ReportPrinting& program,
                       const char* no_printer_way_out = nullptr);

// One job of `typesetter` on the current printer, with the checkpoints 6 to
// 9 in pdffile.log; the font setting is read afresh into report_font_name
// (fontname.ctl) on the way. Errors (rt::RuntimeError) reach the caller with
// the job discarded, the later checkpoints unwritten and the hourglass still
// shown.
void print_with_typesetter(const std::string& file_name, Typesetter& typesetter, bool printing_to_pdf,
                           std::string& report_font_name);

// Copies every line of a report, read by the data location, into an open
// packet, each line ended with a line break (rt::RuntimeError 53 when the
// report is missing).
void append_report_file(rt::TextWriter& packet, const std::string& report_file_name);

// Replaces pdffile.log in the program folder with the text as its only line.
void log_pdf_checkpoint(const std::string& text);

// The first value of rptprntr.ctl: 0 prints with the typesetter, anything
// else hands the file to VELBRIS. A missing or unreadable file counts as 0.
int report_print_route();

}  // namespace tessaly::common
