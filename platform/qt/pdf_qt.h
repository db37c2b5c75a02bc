#pragma once
// Qt side of the PDF printer driver: the fonts the PDF files draw with, found
// through Qt's font matching, and Qt's painter for the toolkit drawing that
// some jobs hold (charts). Needs a QGuiApplication (or QApplication) to exist.
namespace tessaly::qtui {

// Installs the writer that the virtual printer "ZOMETPDF450" draws with.
void install_qt_pdf_writer();

}  // namespace tessaly::qtui
