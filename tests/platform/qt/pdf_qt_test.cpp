// The PDF files of the virtual printer as the program writes them, checked
// with qpdf and read back with poppler's tools: one text object per printed
// text, compressed streams, a job that fails leaves the old file, and toolkit
// drawing inside a job becomes a picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/print_qt.h"
#include "platform/runtime/textfile.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::qtui {
namespace {

namespace fs = std::filesystem;

size_t count_of(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

std::vector<std::string> entries_of(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PdfFile : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        install_qt_printers();
        pdf::reset_driver();
        handle = pdf::PDFDriverInit(pdf::kPrinterName);
        pdf::SetResolution(handle, 300);
        pdf::SetFileNameOptions(handle, 3);
    }
    void TearDown() override {
        rt::fail_nth_write_for_tests(0);
        pdf::DriverEnd(handle);
        pdf::reset_driver();
        print::printers().clear();
    }
    print::Printer& printer_to(const fs::path& path) {
        pdf::SetDefaultFileName(handle, path.string());
        pdf::EnablePrinter(handle);
        return print::printers().require(pdf::kPrinterName);
    }
    static void print_pages(print::Printer& printer, int pages) {
        printer.set_font_name("Liberation Mono");
        printer.set_font_size(10);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) printer.new_page();
            for (int line = 1; line <= 50; ++line)
                printer.print_line("Page " + std::to_string(page) + " line " + std::to_string(line) +
                                   " net interest income 1,234,567.89");
        }
    }
    // qpdf's structural check: the xref's offsets, the streams' lengths and
    // their compression.
    static void expect_valid(const fs::path& file) {
        const std::string check = test::run_command("qpdf --check " + test::shell_quoted(file) + " 2>&1");
        EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    }

    pdf::Handle handle = 0;
    test::TempDir dir;
};

// Every printed text is shown in one piece, placed once; every stream is
// compressed, and the font is a fraction of the whole face.
TEST_F(PdfFile, EachTextIsShownInOnePieceAndTheStreamsAreCompressed) {
    const fs::path path = dir / "pages.pdf";
    print::Printer& printer = printer_to(path);
    print_pages(printer, 3);
    printer.end_doc();
    expect_valid(path);

    const std::string raw = test::read_bytes(path);
    EXPECT_EQ(raw.find("net interest income"), std::string::npos) << "a page stream is not compressed";
    EXPECT_EQ(count_of(raw, "/FlateDecode"), count_of(raw, "\nstream\n")) << "a stream is not compressed";
    EXPECT_GE(count_of(raw, "/FlateDecode"), 3u + 1u) << "three pages and one font program at least";

    const fs::path plain = dir / "plain.pdf";
    test::run_command("qpdf --qdf --object-streams=disable " + test::shell_quoted(path) + " " + test::shell_quoted(plain));
    const std::string expanded = test::read_bytes(plain);
    EXPECT_EQ(count_of(expanded, "Tj"), 150u);
    EXPECT_EQ(count_of(expanded, "TJ"), 0u);
    EXPECT_NE(expanded.find("(Page 3 line 50 net interest income 1,234,567.89) Tj"), std::string::npos);

    const std::string font_file = test::run_command("fc-match -f '%{file}' 'Liberation Mono'");
    ASSERT_TRUE(fs::exists(font_file)) << font_file;
    EXPECT_LT(raw.size() * 4, fs::file_size(font_file)) << "the font is not cut down to its glyphs";
}

// The file grows as a temporary beside the target; a write that fails in the
// middle of the job ends it with 482 and leaves the old file and nothing else.
TEST_F(PdfFile, WriteFailingMidJob_IsPrinterErrorAndLeavesTheOldFile) {
    const fs::path path = dir / "packet.pdf";
    test::write_bytes(path, "old packet");
    print::Printer& printer = printer_to(path);
    rt::fail_nth_write_for_tests(3);  // the third page's write
    try {
        print_pages(printer, 6);
        printer.end_doc();
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), print::err::printer_error);
    }
    rt::fail_nth_write_for_tests(0);
    if (printer.document_open()) printer.kill_doc();
    EXPECT_EQ(test::read_bytes(path), "old packet");
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"packet.pdf"});

    // The next job on the same printer is written whole.
    print_pages(printer, 2);
    printer.end_doc();
    expect_valid(path);
}

// Toolkit drawing after other drawing on a page becomes a picture at the
// job's resolution, transparent where nothing was painted; the text stays.
TEST_F(PdfFile, ToolkitDrawingInsideAJob_IsAPictureWithItsTransparency) {
    const fs::path path = dir / "mixed.pdf";
    print::Printer& printer = printer_to(path);
    printer.set_font_name("Liberation Mono");
    printer.print_line("Text before the drawing");
    const bool drawn = printer.paint_native(print::Rect{1440, 2880, 4320, 4320},
                                            [](void* painter, double x, double y, double w, double h) {
                                                auto* p = static_cast<QPainter*>(painter);
                                                p->fillRect(QRectF(x, y, w / 2, h), QColor(255, 0, 0));
                                            });
    EXPECT_TRUE(drawn);
    printer.end_doc();
    expect_valid(path);
    EXPECT_NE(test::run_command("pdftotext -q " + test::shell_quoted(path) + " -").find("Text before the drawing"),
              std::string::npos);
    const std::string images = test::run_command("pdfimages -list " + test::shell_quoted(path));
    // 2 x 1 inches at 300 dpi, with a soft mask for the unpainted half.
    EXPECT_NE(test::squeezed(images).find(" image 600 300 rgb 3 8 "), std::string::npos) << images;
    EXPECT_NE(test::squeezed(images).find(" smask 600 300 gray 1 8 "), std::string::npos) << images;
}

}  // namespace
}  // namespace tessaly::qtui
