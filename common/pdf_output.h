#pragma once
// Writing a PDF file through the PDF printer driver: the file-name dialog
// both programs use (drive, folder and file lists, a name box), the checks of
// the chosen name and target, and the driver road every PDF dialog takes:
// point the driver at the file, make its printer current, print, tell the
// user of a failure and reconnect the driver, and make the previous printer
// current again.
#include <functional>
#include <optional>
#include <string>

#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"

namespace tessaly::common {

// True when the name is longer than four characters and ends in ".pdf" in any
// case; otherwise says "The file name <name> must end in .pdf.".
bool is_pdf_name(const std::string& name);

// Readies an existing target to be written again. It is not deleted: the
// driver writes the new file beside it and replaces it only when the print
// went through, so a failed print keeps the old file. A target another
// program holds open (error 55) is refused with "There was a problem writing
// to the PDF file <path>. The file is already open.Choose another file name
// or delete the file." and false.
bool clear_pdf_target(const std::string& path);

// A PDF file may be written at `path`: it does not exist, or the user
// answered Yes to "The file <path> already exists.\nDo you wish to replace
// the existing file?" and clear_pdf_target let it go.
bool may_write_pdf_file(const std::string& path);

// The PDF driver's printer, by its device name (without regard to case).
bool is_pdf_printer(const std::string& device_name);
// A print is about to go to the current printer without a PDF dialog before
// it (a report or the viewer's document on a printer the user picked). On the
// PDF printer the driver writes into the file the last Print to PDF named,
// which is the user's: it is replaced only after Yes to the replace question.
// False when nothing is to be printed (No, or no file named yet, which is
// told). Any other printer: true.
bool pdf_printer_print_may_go_on();
std::string no_pdf_file_named_message();

// "There was a problem writing to the PDF file <path>. ", with the two
// sentences on permissions after the runtime's printer error 482.
std::string pdf_write_problem_message(const std::string& path, int error_number);

// The PDF printer is installed. Without it the dialogs refuse to print: the
// user asked for a file, not for paper.
bool pdf_printer_installed();
std::string no_pdf_printer_message();

// What one print to a PDF file came to.
struct PdfPrintOutcome {
    int error = 0;  // the runtime's number of a failed print; 0 when none
    std::string message;
};

// The driver road shared by the PDF dialogs: SetDefaultFileName and
// SetFileNameOptions(3) on the handle, remember the current printer (with its
// orientation when `keep_orientation`), make the PDF printer current,
// `before_enable` (when given) just before EnablePrinter, then `print` on the
// current printer. A RuntimeError from
// `print` is caught and given back; a job left open by it is discarded. The
// previous printer is NOT made current here: the callers do it after their
// own steps (restore_printer). Without `enable_printer` no EnablePrinter is
// called (the key-ratio program's road).
PdfPrintOutcome print_to_pdf_printer(pdf::Handle handle, const std::string& path,
                                     const std::function<void(print::Orientation previous)>& print,
                                     print::PrinterChoice& previous,
                                     const std::function<void()>& before_enable = {}, bool enable_printer = true);
// Makes the remembered printer current again; with its orientation when
// `with_orientation`.
void restore_printer(const print::PrinterChoice& previous, bool with_orientation);
// The settings start-up gives a driver connection: 300 dpi, the default
// configuration, fonts embedded.
void apply_pdf_start_settings(pdf::Handle handle);
// After a failed print: DriverEnd, a new connection with DriverInit into
// `handle` with the program's start-up settings, and the default mouse
// pointer.
void restart_pdf_driver(pdf::Handle& handle, void (*start_settings)(pdf::Handle) = apply_pdf_start_settings);

// The file-name dialog ("Select PDF File Name" and its kin). Its OK handler
// belongs to the owner; `chosen_target` carries out the name check, the path
// and the replace question for it.
class PdfFileDialog : public forms::Form {
public:
    // A child window of the main window, or (FormKind::Dialog) a window of
    // its own for a window whose menus must stay on the menu bar meanwhile.
    PdfFileDialog(std::string form_name, std::string caption, std::string folder_label = "Save In:",
                  std::string close_caption = "&Close", forms::FormKind kind = forms::FormKind::MdiChild);

    forms::Label& Label1;  // "File Name:"
    forms::TextBox& Text1;
    forms::FileListBox& File1;
    forms::Label& Label2;  // "Save In:"
    forms::Label& Label3;  // the chosen folder
    forms::DirListBox& Dir1;
    forms::Label& Label4;  // "Drives:"
    forms::DriveListBox& Drive1;
    forms::CommandButton& Command1;  // "&OK"
    forms::CommandButton& Command2;  // "&Close"

    // The folder the folder list opens at (the program folder).
    void set_start_folder(std::string folder) { start_folder_ = std::move(folder); }
    // The path of the chosen name in the chosen folder, once the name passes
    // is_pdf_name and an existing file was cleared after Yes to the replace
    // question; nothing when the user is to try again.
    std::optional<std::string> chosen_target();
    // The path the name would give, unchecked.
    std::string target_path() const;

    std::function<void()> on_ok;

private:
    void form_load();
    void folder_changed();
    void drive_changed();
    void name_changed();

    std::string start_folder_;
    bool checking_name_ = false;
};

}  // namespace tessaly::common
