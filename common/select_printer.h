#pragma once
// The printer choice "Select Printer": a modal dialog that lists the system's
// printers without the PDF driver's own, preselects the current one and hands
// the answer back in the program's two result variables. It never changes the
// current printer: each caller makes the chosen printer current for the time
// of its print and switches back afterwards.
#include <array>
#include <string>

#include "platform/forms/forms.h"

namespace tessaly::common {

// Device names of the PDF printer driver, compared exactly.
inline constexpr std::array<const char*, 6> kPdfDriverPrinterNames{
    "ZOMETPDF", "ZOMETPDF25", "ZOMETPDF300", "ZOMETPDF400", "ZOMETPDF412", "ZOMETPDF450"};
bool is_pdf_driver_printer(const std::string& device_name);

class SelectPrinter : public forms::Form {
public:
    // The results live in the program: selected_printer_name is set only by
    // Print; printer_select_cancelled is on from the load until Print.
    SelectPrinter(std::string& selected_printer_name, bool& printer_select_cancelled);

    forms::Label& Label1;  // the name Print returns
    forms::Label& Label2;
    forms::Label& Label3;
    forms::ListBox& List1;
    forms::CommandButton& Command1;  // "&Print"
    forms::CommandButton& Command2;  // "&Cancel"

protected:
    // Fills List1 from the Printers collection (the key-ratio program brings
    // its own list).
    virtual void fill_printer_list();

private:
    void form_load();

    std::string& selected_printer_name_;
    bool& printer_select_cancelled_;
};

// Shows the dialog modally and returns when it has closed. With no printer to
// list it shows no_printer_message instead, followed by the way out the
// caller offers beside its Print (print_to_pdf_way_out where a Print to PDF
// sits there), and answers as Cancel.
extern const char* const no_printer_message;
extern const char* const print_to_pdf_way_out;
void show_select_printer(std::string& selected_printer_name, bool& printer_select_cancelled,
                         const char* way_out = nullptr);
// The same for a program's own dialog (its own printer list); its answer in
// the variables the dialog was made with.
void show_select_printer(SelectPrinter& dialog, bool& printer_select_cancelled, const char* way_out = nullptr);
// The system has a printer the dialog would list.
bool printer_to_choose();

}  // namespace tessaly::common
