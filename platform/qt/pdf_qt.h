#pragma once
// Qt side of the PDF printer driver: PDF files drawn with Qt's PDF writer,
// fonts embedded. Needs a QGuiApplication (or QApplication) to exist.
namespace tessaly::qtui {

// Installs the writer that the virtual printer "ZOMETPDF450" draws with.
void install_qt_pdf_writer();

}  // namespace tessaly::qtui
