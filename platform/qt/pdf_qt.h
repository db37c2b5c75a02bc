#pragma once
// Qt side of the PDF printer driver: PDF files drawn with Qt's PDF writer,
// fonts embedded. Needs a QGuiApplication (or QApplication) to exist.
namespace tessaly::qtui {

// Installs the writer that the virtual printer "ZOMETPDF450" draws with.
void install_qt_pdf_writer();

// The resolution the PDF's text is laid out and measured at, whatever the
// driver's: the typesetter sizes its font to the pitch by measuring, and a
// font that Qt sizes in whole dots of 300 dpi misses the small pitches by up
// to 4 %, at this resolution by a fraction of a percent.
inline constexpr int kPdfTextDpi = 2400;

}  // namespace tessaly::qtui
