/*
 * Checks a PDF name and target with the user, runs one print through the PDF printer, and provides
 * the dialog that picks name and folder. The path from chosen_target goes to print_to_pdf_printer,
 * which fills the PrinterChoice that restore_printer needs later; after a failed print
 * restart_pdf_driver swaps the handle for a new one. The dialog stores no path: the folder is
 * Label3's caption and the name is Text1's text, joined by target_path when asked.
 */
#include "common/pdf_output.h"

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::common {

namespace {

forms::Font underlined() {
    forms::Font f;
    f.underline = true;
    return f;
}

}  // namespace

bool is_pdf_name(const std::string& name) {
    // The size test comes first: it keeps substr in range and refuses a bare ".pdf", which has
    // exactly four characters, while "a.PDF" passes.
    if (name.size() > 4 && rt::lcase(name.substr(name.size() - 4)) == ".pdf") return true;
    dialogs::msgbox("The file name " + name + " must end in .pdf.");
    return false;
}

bool clear_pdf_target(const std::string& path) {
    if (!rt::locked_by_another_program(path)) return true;
    dialogs::msgbox("There was a problem writing to the PDF file " + path + ". " + "The file is already open." +
                    "Choose another file name or delete the file.");
    return false;
}

std::string pdf_write_problem_message(const std::string& path, int error_number) {
    std::string text = "There was a problem writing to the PDF file " + path + ". ";
    if (error_number == rt::err::printer_error)
        text += "The program does not have permission to write in this directory.Create the file in a different directory.";
    return text;
}

bool may_write_pdf_file(const std::string& path) {
    // A missing file needs no question. For an existing one the lock is looked at only after Yes,
    // so No brings no second message.
    if (!file_exists(path)) return true;
    const dialogs::Answer a =
        dialogs::msgbox("The file " + path + " already exists.\nDo you wish to replace the existing file?",
                        dialogs::Buttons::YesNo, dialogs::Icon::Exclamation);
    return a == dialogs::Answer::Yes && clear_pdf_target(path);
}

bool is_pdf_printer(const std::string& device_name) { return rt::lcase(device_name) == rt::lcase(pdf::kPrinterName); }

bool pdf_printer_print_may_go_on() {
    if (!is_pdf_printer(print::printers().current_name())) return true;
    const std::string path = pdf::driver_state().file_name;
    if (path.empty()) {
        dialogs::msgbox(no_pdf_file_named_message(), dialogs::Buttons::OK, dialogs::Icon::Exclamation);
        return false;
    }
    return may_write_pdf_file(path);
}

std::string no_pdf_file_named_message() {
    return std::string("No PDF file has been named for the PDF printer ") + pdf::kPrinterName +
           " yet: Print to PDF names the file. Nothing was printed.";
}

bool pdf_printer_installed() { return print::printers().contains(pdf::kPrinterName, print::Match::IgnoreCase); }

std::string no_pdf_printer_message() {
    return std::string("The PDF printer ") + pdf::kPrinterName +
           " is not installed, so no PDF file can be written. Nothing was printed.";
}

PdfPrintOutcome print_to_pdf_printer(pdf::Handle handle, const std::string& path,
                                     const std::function<void(print::Orientation previous)>& print,
                                     print::PrinterChoice& previous,
                                     const std::function<void()>& before_enable, bool enable_printer) {
    pdf::SetDefaultFileName(handle, path);
    pdf::SetFileNameOptions(handle, 3);
    print::Printers& system = print::printers();
    // Taken before set_current, or it would remember the PDF printer itself. It lies in the
    // caller's object, so it is still there for restore_printer when the print fails.
    previous = system.remember();
    system.set_current(pdf::kPrinterName, print::Match::IgnoreCase);
    if (before_enable) before_enable();
    if (enable_printer) pdf::EnablePrinter(handle);
    PdfPrintOutcome outcome;
    try {
        // Gets the orientation from before the switch, since the current printer is now the PDF
        // one.
        print(previous.orientation);
    } catch (const rt::RuntimeError& e) {
        outcome.error = e.number();
        outcome.message = e.what();
        // A print that failed before opening a document, or after closing it, leaves no job to
        // discard.
        if (system.current().document_open()) system.current().kill_doc();
    }
    return outcome;
}

void restore_printer(const print::PrinterChoice& previous, bool with_orientation) {
    print::Printers& system = print::printers();
    if (with_orientation) {
        system.restore(previous);
    } else {
        // Only the device name is used here, so the remembered orientation is not applied.
        system.set_current(previous.device_name, print::Match::IgnoreCase);
    }
}

void apply_pdf_start_settings(pdf::Handle handle) {
    pdf::SetResolution(handle, 300);
    pdf::SetDefaultConfig(handle);
    pdf::SetFontEmbedding(handle, -1);
    pdf::SetDefaultConfig(handle);
}

void restart_pdf_driver(pdf::Handle& handle, void (*start_settings)(pdf::Handle)) {
    // The old connection is ended before a new one is opened. The handle is a reference, so the
    // caller's variable receives the new connection; a copy kept elsewhere would still name the
    // ended one.
    pdf::DriverEnd(handle);
    // A connection without the start-up settings would write the next PDF
    // at another resolution and without its fonts.
    handle = pdf::DriverInit(pdf::kPrinterName);
    start_settings(handle);
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

// ---- The file-name dialog ------------------------------------------------------

PdfFileDialog::PdfFileDialog(std::string form_name, std::string caption, std::string folder_label,
                             std::string close_caption, forms::FormKind kind)
    : forms::Form(std::move(form_name), kind),
      Label1(add<forms::Label>("Label1")),
      Text1(add<forms::TextBox>("Text1")),
      File1(add<forms::FileListBox>("File1")),
      Label2(add<forms::Label>("Label2")),
      Label3(add<forms::Label>("Label3")),
      Dir1(add<forms::DirListBox>("Dir1")),
      Label4(add<forms::Label>("Label4")),
      Drive1(add<forms::DriveListBox>("Drive1")),
      Command1(add<forms::CommandButton>("Command1")),
      Command2(add<forms::CommandButton>("Command2")) {
    set_caption(std::move(caption));
    set_max_button(false);
    Label1.set_caption("File Name:");
    Label2.set_caption(std::move(folder_label));
    Label4.set_caption("Drives:");
    for (forms::Label* l : {&Label1, &Label2, &Label4}) l->set_font(underlined());
    // Folder names may hold an "&".
    Label3.set_use_mnemonic(false);
    Command1.set_caption("&OK");
    Command1.set_default(true);
    Command2.set_caption(std::move(close_caption));
    Command2.set_cancel(true);

    // Two columns: the name box and file list start at 240 and end at 240 + 3500 = 3740, the
    // folder controls start at 4000.
    Label1.move(240, 120, 3500, 255);
    Text1.move(240, 400, 3500, 315);
    File1.move(240, 800, 3500, 2900);
    Label2.move(4000, 120, 3700, 255);
    Label3.move(4000, 400, 3700, 255);
    Dir1.move(4000, 700, 3700, 2200);
    Label4.move(4000, 3000, 3700, 255);
    Drive1.move(4000, 3300, 3700, 315);
    // One tree of folders from "/": a drive list would offer letters the
    // machine does not have.
    Label4.set_visible(false);
    Drive1.set_visible(false);
    Command1.move(1800, 3950, 1815, 400);
    Command2.move(4440, 3950, 1815, 400);
    File1.set_pattern("*.pdf");

    on_load = [this] { form_load(); };
    Dir1.on_change = [this] { folder_changed(); };
    Drive1.on_change = [this] { drive_changed(); };
    Text1.on_change = [this] { name_changed(); };
    // A click in the box selects the whole name, so typing replaces it.
    Text1.on_mouse_up = [this](int, int, double, double) {
        Text1.set_sel_start(0);
        Text1.set_sel_length(static_cast<int>(Text1.text().size()));
    };
    // Looked up at the click, so the owner may set on_ok after construction; while it is unset, OK
    // does nothing.
    Command1.on_click = [this] {
        if (on_ok) on_ok();
    };
    Command2.on_click = [this] { unload(); };
}

void PdfFileDialog::form_load() {
    set_height(5010);
    set_width(8055);
    set_top(500);
    // Centres the window across the screen, so the width must be set first: on a screen 12055 wide
    // the left edge is (12055 - 8055) / 2 = 2000.
    set_left((forms::screen().width() - width()) / 2);
    try {
        forms::open_folder_lists(Dir1, Drive1, start_folder_.empty() ? program_folder : start_folder_);
    } catch (const rt::RuntimeError&) {
        // The lists stay where they start; the user picks a folder.
    }
    // Called outright, so the caption and the file list are filled even when opening the folder
    // failed.
    folder_changed();
    Text1.set_text("pdf1.pdf");
}

void PdfFileDialog::folder_changed() {
    // Set before the file list is tried: target_path reads this caption, so the target follows the
    // chosen folder even when its files cannot be listed.
    Label3.set_caption(Dir1.path());
    try {
        File1.set_path(Dir1.path());
    } catch (const rt::RuntimeError&) {
        // Emptied, so the names of the folder shown before do not stand under the new caption.
        File1.clear();
    }
}

void PdfFileDialog::drive_changed() {
    try {
        // Keeps the first two characters, the letter and its colon: "c: [disk]" gives "c:".
        Dir1.set_path(Drive1.drive().substr(0, 2));
    } catch (const rt::RuntimeError&) {
        dialogs::msgbox("Drive not ready", dialogs::Buttons::OK, dialogs::Icon::Exclamation);
    }
}

void PdfFileDialog::name_changed() {
    // Writing the checked text back can raise the change event again; the flag makes that nested
    // call return at once.
    if (checking_name_) return;
    checking_name_ = true;
    const std::string checked = check_file_name_char(Text1.text());
    if (checked != Text1.text()) Text1.set_text(checked);
    // The caret goes to the end after every change, also after one made in the middle of the name.
    Text1.set_sel_start(static_cast<int>(Text1.text().size()));
    checking_name_ = false;
}

std::string PdfFileDialog::target_path() const {
    std::string folder = Label3.caption();
    // The root already ends in a slash, so "/" gives "/pdf1.pdf" and "/home" gives
    // "/home/pdf1.pdf". The empty test must stay first, as back() needs at least one character.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + Text1.text();
}

std::optional<std::string> PdfFileDialog::chosen_target() {
    // The name is checked before any question about the file, so a bad name brings one message
    // only.
    if (!is_pdf_name(Text1.text())) return std::nullopt;
    const std::string path = target_path();
    if (!may_write_pdf_file(path)) return std::nullopt;
    return path;
}

}  // namespace tessaly::common
