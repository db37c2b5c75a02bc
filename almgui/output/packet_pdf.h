#pragma once
// The PDF dialogs of the report sets ("Select PDF File Name", form PDF_file)
// and of the diagnostic reports ("Select PDF File Name for Diagnostic
// Reports", form DiagToPDF): the ticked reports as one packet, typeset onto
// the PDF printer. Each closes with the screen that opened it.

namespace tessaly::common {
class PdfFileDialog;
}

namespace tessaly::alm {

void show_report_sets_pdf();
void close_report_sets_pdf();
common::PdfFileDialog& report_sets_pdf_dialog();

void show_diag_reports_pdf();
void close_diag_reports_pdf();
common::PdfFileDialog& diag_reports_pdf_dialog();

}  // namespace tessaly::alm
