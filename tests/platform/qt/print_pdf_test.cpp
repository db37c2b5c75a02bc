#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "platform/qt/pdf_qt.h"
#include "platform/qt/print_qt.h"
#include "tests/platform/print/sample_job.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::qtui {
namespace {

void ensure_print_app() { test::ensure_qt_app(); }

std::string run_printing(const std::string& command) { return test::run_command(command); }

struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads the binary PGM that pdftoppm -gray writes.
Gray read_pgm(const std::filesystem::path& file) {
    Gray g;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> g.width >> g.height >> maxval;
    in.get();
    if (magic != "P5" || g.width <= 0 || g.height <= 0) return Gray{};
    g.pixels.resize(static_cast<size_t>(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
    return g;
}

class QtPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_print_app();
        install_qt_printers();
        pdf::reset_driver();
        handle = print::printers().contains(pdf::kPrinterName, print::Match::Exact) ? pdf::DriverInit(pdf::kPrinterName)
                                                                                     : pdf::PDFDriverInit(pdf::kPrinterName);
        pdf::SetResolution(handle, 300);
        pdf::SetDefaultConfig(handle);
        pdf::SetFontEmbedding(handle, -1);
        pdf::SetDefaultConfig(handle);
    }
    void TearDown() override {
        pdf::DriverEnd(handle);
        pdf::reset_driver();
        print::printers().clear();
    }

    void print_sample_to(const std::filesystem::path& path) {
        pdf::SetDefaultFileName(handle, path.string());
        pdf::SetFileNameOptions(handle, 3);
        auto before = print::printers().remember();
        ASSERT_TRUE(print::printers().set_current(pdf::kPrinterName));
        pdf::EnablePrinter(handle);
        test::print_sample_job(print::current_printer(), "Liberation Mono");
        print::printers().restore(before);
    }

    pdf::Handle handle = 0;
    test::TempDir dir;
};

TEST_F(QtPrinting, Collection_EndsWithThePdfPrinterAndHasACurrentMember) {
    auto names = print::printers().device_names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "ZOMETPDF450");
    EXPECT_GE(print::printers().find(print::printers().current_name(), print::Match::Exact), 0);
    EXPECT_EQ(pdf::call_log().front(), "DriverInit(\"ZOMETPDF450\") = 1");
}

TEST_F(QtPrinting, SampleJobToPdf_ReadsBackInOrderOnTwoPagesWithEmbeddedFonts) {
    auto path = dir / "sample.pdf";
    print_sample_to(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(test::read_bytes(path).substr(0, 5), "%PDF-");

    std::string text = run_printing("pdftotext -q " + test::shell_quoted(path) + " -");
    std::vector<std::string> expected{"Quarterly Report", "Net interest income 1,234", "Total assets",
                                      "Page two begins", "Second line in red"};
    size_t at = 0;
    for (const auto& piece : expected) {
        size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << text;
        at = found + piece.size();
    }
    // Pages are separated by a form feed: the first three lines are on page 1.
    size_t form_feed = text.find('\f');
    EXPECT_GT(form_feed, text.find("Total assets"));
    EXPECT_LT(form_feed, text.find("Page two begins"));

    std::string info = test::squeezed(run_printing("pdfinfo -f 1 -l 2 " + test::shell_quoted(path)));
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 size: 612 x 792"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 792 x 612"), std::string::npos) << info;

    std::string fonts = run_printing("pdffonts " + test::shell_quoted(path));
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    // Columns from the right: object id, generation... emb is fifth from the end.
    std::istringstream rows(fonts);
    std::string row;
    int font_rows = 0;
    while (std::getline(rows, row)) {
        if (row.empty() || row.rfind("name", 0) == 0 || row.rfind("---", 0) == 0) continue;
        std::istringstream cols(row);
        std::vector<std::string> tokens;
        for (std::string t; cols >> t;) tokens.push_back(t);
        ASSERT_GE(tokens.size(), 6u) << row;
        EXPECT_EQ(tokens[tokens.size() - 5], "yes") << "not embedded: " << row;
        ++font_rows;
    }
    EXPECT_GT(font_rows, 0);
}

TEST_F(QtPrinting, MaskPenBoxDrawnAfterText_LeavesTheTextVisible) {
    auto path = dir / "mask.pdf";
    print_sample_to(path);
    run_printing("pdftoppm -q -gray -r 72 -f 1 -l 1 " + test::shell_quoted(path) + " " + test::shell_quoted(dir / "page"));
    Gray page = read_pgm(dir / "page-1.pgm");
    ASSERT_GT(page.width, 0) << "pdftoppm gave no page";
    // At 72 dpi a pixel is 20 twips. "Total assets" sits at (1440, 2100) in
    // 10 point type, under the box (1300,1750)-(6000,2400).
    int darkest = 255;
    for (int y = 2100 / 20; y < 2330 / 20; ++y)
        for (int x = 1440 / 20; x < 2900 / 20; ++x) darkest = std::min(darkest, page.at(x, y));
    EXPECT_LT(darkest, 128) << "the text under the box is hidden";
    // Inside the box and away from any text: the grey of the fill.
    int grey = page.at(5000 / 20, 2250 / 20);
    EXPECT_NEAR(grey, 224, 12);
    // Outside the box: white paper.
    EXPECT_GT(page.at(8000 / 20, 3000 / 20), 245);
}

// Pages of numbered lines in Liberation Mono, every tenth line bold.
void print_pages(print::Printer& printer, int first, int last) {
    printer.set_font_name("Liberation Mono");
    printer.set_font_size(10);
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.new_page();
        for (int line = 1; line <= 50; ++line) {
            printer.set_font_bold(line % 10 == 0);
            printer.print_line("Page " + std::to_string(page) + " line " + std::to_string(line) +
                               " net interest income 1,234,567.89");
        }
    }
}

std::vector<std::string> pdf_entries_of(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The PDF is written as its pages are made, into a temporary beside the
// target; the target changes only when the job ends well, and a job that is
// dropped leaves the old file and no temporary.
TEST_F(QtPrinting, LongJob_GrowsBesideTheTargetWhichChangesOnlyWhenTheJobEnds) {
    const auto path = dir / "packet.pdf";
    test::write_bytes(path, "old packet");
    pdf::SetDefaultFileName(handle, path.string());
    auto& printer = print::printers().require(pdf::kPrinterName);
    // Compressed, these pages are well beyond what a writer buffers.
    print_pages(printer, 1, 600);
    std::uintmax_t growing = 0;
    for (const auto& name : pdf_entries_of(dir.path()))
        if (name != "packet.pdf") growing = std::filesystem::file_size(dir / name);
    EXPECT_GT(growing, 65536u) << "the pages so far are not on the disk yet";
    EXPECT_EQ(test::read_bytes(path), "old packet");
    printer.end_doc();
    EXPECT_EQ(test::read_bytes(path).substr(0, 5), "%PDF-");
    EXPECT_EQ(pdf_entries_of(dir.path()), std::vector<std::string>{"packet.pdf"});
    const std::string written = test::read_bytes(path);

    print_pages(printer, 1, 5);
    printer.kill_doc();
    EXPECT_EQ(test::read_bytes(path), written);
    EXPECT_EQ(pdf_entries_of(dir.path()), std::vector<std::string>{"packet.pdf"});
}

// The report font goes in once per face, as a subset, and the page streams
// are compressed: no page text can be read from the raw file.
TEST_F(QtPrinting, FontsEmbeddedOnceAsSubsetsAndPagesCompressed) {
    const auto path = dir / "report.pdf";
    pdf::SetDefaultFileName(handle, path.string());
    auto& printer = print::printers().require(pdf::kPrinterName);
    print_pages(printer, 1, 12);
    printer.end_doc();
    const std::string fonts = run_printing("pdffonts " + test::shell_quoted(path));
    std::istringstream rows(fonts);
    std::vector<std::string> names;
    for (std::string row; std::getline(rows, row);) {
        if (row.empty() || row.rfind("name", 0) == 0 || row.rfind("---", 0) == 0) continue;
        std::istringstream cols(row);
        std::vector<std::string> tokens;
        for (std::string t; cols >> t;) tokens.push_back(t);
        ASSERT_GE(tokens.size(), 6u) << row;
        EXPECT_EQ(tokens[tokens.size() - 5], "yes") << "not embedded: " << row;
        names.push_back(tokens[0].substr(tokens[0].find('+') + 1));
    }
    ASSERT_FALSE(names.empty()) << fonts;
    std::vector<std::string> unique = names;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), names.size()) << fonts;
    EXPECT_LE(names.size(), 2u) << fonts;  // regular and bold
    const std::string raw = test::read_bytes(path);
    // Both faces together are smaller than one whole font file.
    const std::string font_file = run_printing("fc-match -f '%{file}' 'Liberation Mono'");
    ASSERT_TRUE(std::filesystem::exists(font_file)) << font_file;
    EXPECT_LT(raw.size(), std::filesystem::file_size(font_file));
    EXPECT_EQ(raw.find("net interest income"), std::string::npos);
    EXPECT_NE(raw.find("/FlateDecode"), std::string::npos);
    EXPECT_NE(run_printing("pdftotext -q " + test::shell_quoted(path) + " -").find("Page 12 line 50 net interest income"),
              std::string::npos);
}

TEST_F(QtPrinting, UnwritableFolder_IsPrinterError482AndNoFile) {
    auto path = dir / "no-such-folder" / "x.pdf";
    pdf::SetDefaultFileName(handle, path.string());
    auto& printer = print::printers().require(pdf::kPrinterName);
    // The file grows beside its target while the job runs, so a folder that
    // cannot take it stops the job as it starts.
    try {
        printer.print_line("text");
        printer.end_doc();
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), print::err::printer_error);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(QtPrinting, QtMetrics_MeasureLiberationMonoAtThePrinterResolution) {
    auto metrics = qt_font_metrics();
    print::Font font{"Liberation Mono", 12, false, false};
    double expected = 10 * 1229.0 / 2048.0 * 12 * 20;  // 1440.23 twips
    // Within one device pixel at each resolution.
    for (int dpi : {96, 300, 600}) {
        SCOPED_TRACE(dpi);
        EXPECT_NEAR(metrics->text_width(font, "0123456789", dpi), expected, 1440.0 / dpi);
        EXPECT_GT(metrics->line_height(font, dpi), 12 * 20);
    }
    auto names = metrics->font_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Liberation Mono"), names.end());

    // The PDF printer measures what it prints: CurrentX moves by TextWidth.
    auto& printer = print::printers().require(pdf::kPrinterName);
    printer.set_font(font);
    EXPECT_NEAR(printer.text_width("0123456789"), expected, 1440.0 / 300);
}

// The PDF printer measures with the face's own advances, which its /Widths
// give the reader: the same at every resolution. Qt sizes the font in whole
// pixels even at 2400 dpi, so its widths are near these but not the same.
TEST_F(QtPrinting, PdfMetrics_AreTheFaceAdvancesAtEveryResolution) {
    const print::Font font{"Liberation Mono", 9.5, true, false};
    const double advance = std::round(1229.0 / 2048.0 * 1000 * 1000) / 1000;  // the /Widths entry
    const double expected = 12 * advance / 1000 * 9.5 * 20;
    for (int dpi : {72, 300, 2400}) {
        SCOPED_TRACE(dpi);
        pdf::SetResolution(handle, dpi);
        auto& pdf_printer = print::printers().require(pdf::kPrinterName);
        pdf_printer.set_font(font);
        EXPECT_NEAR(pdf_printer.text_width("Total assets"), expected, 1e-9);
    }
    EXPECT_NEAR(qt_font_metrics()->text_width(font, "Total assets", 2400), expected, expected * 0.002);
}

}  // namespace
}  // namespace tessaly::qtui
