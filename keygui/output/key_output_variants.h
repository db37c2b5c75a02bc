#pragma once
// Ostrina's copies of the shared output windows where they differ: its
// printer choice (which lists the PDF driver's own printer "ZOMETPDF450"),
// the viewer's PDF dialog view_to_PDF, and the copy of one key-data file into
// the program folder.
#include <string>

#include "common/select_printer.h"

namespace tessaly::common {
class PdfFileDialog;
}

namespace tessaly::key {

// Printer names the key-ratio program's list leaves out, compared exactly.
bool is_left_out_of_key_printers(const std::string& device_name);

// "Select Printer" with the key-ratio program's list: every installed
// printer but the five older PDF drivers.
class KeySelectPrinter : public common::SelectPrinter {
public:
    KeySelectPrinter(std::string& selected_printer_name, bool& printer_select_cancelled)
        : common::SelectPrinter(selected_printer_name, printer_select_cancelled) {}

protected:
    void fill_printer_list() override;
};

// Shows KeySelectPrinter modally, its answer in selected_printer_name and
// printer_select_cancelled. With nothing to list it says so, naming the way
// out the caller offers beside its Print, and answers as Cancel.
void show_key_select_printer(const char* way_out = nullptr);

// The viewer's "Print to PDF" (form view_to_PDF, a window of its own).
void show_key_view_to_pdf();
void close_key_view_to_pdf();
common::PdfFileDialog& key_view_to_pdf_dialog();

// The settings a key-ratio driver connection is given: fonts embedded and
// the default configuration (no resolution is set).
void apply_key_pdf_settings(int handle);

// Copies the file of that name from keydata into the program folder,
// replacing a file of that name there. A name keydata does not hold copies
// nothing; a failed copy reaches the caller (rt::RuntimeError). The program
// folder stays where it is.
void fetch_key_file(const std::string& name);

}  // namespace tessaly::key
