#pragma once
// "Print to PDF" of Ostrina's report sets: the dialog PDF_FileKey, which joins
// the reports ticked in KR_Reports into a packet and writes it into a PDF
// file through the PDF printer driver with the key-ratio typesetter.
#include "keygui/core/screen_module.h"

namespace tessaly::common {
class PdfFileDialog;
}

namespace tessaly::key {

void show_pdf_file_key();
void close_pdf_file_key();
common::PdfFileDialog& pdf_file_key_dialog();

KeyScreenModule pdf_file_key_module();

}  // namespace tessaly::key
