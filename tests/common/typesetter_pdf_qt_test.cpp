// The typesetter on the PDF printer as Qt draws it: every layout and pitch of
// the pitch table, measured from the text positions that pdftotext reads out
// of the written PDF, not from what the typesetter believes it printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/typesetter.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/print_qt.h"
#include "tests/common/pdf_words.h"
#include "tests/common/printed_pages.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

// The rows of pdffonts as their whitespace-separated columns.
std::vector<std::vector<std::string>> font_rows(const std::filesystem::path& file) {
    std::istringstream rows(run_command("pdffonts " + test::shell_quoted(file)));
    std::vector<std::vector<std::string>> out;
    for (std::string row; std::getline(rows, row);) {
        if (row.empty() || row.rfind("name", 0) == 0 || row.rfind("---", 0) == 0) continue;
        std::istringstream cols(row);
        std::vector<std::string> tokens;
        for (std::string t; cols >> t;) tokens.push_back(t);
        out.push_back(tokens);
    }
    return out;
}

struct Pitch {
    char layout;
    int pitch;
    float cpi;
};

// Every entry of the pitch table, with the report font the tests use.
std::vector<Pitch> every_pitch(const std::string& font, bool pdf) {
    std::vector<Pitch> out;
    for (char layout : std::string("AaGgWwXYyJKQVZ")) {
        for (int pitch = 1; pitch <= 4; ++pitch) {
            if (auto cpi = common::chars_per_inch(std::string(1, layout), pitch, font, pdf))
                out.push_back({layout, pitch, *cpi});
        }
    }
    return out;
}

class TypesetterOnPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_qt_app();
        qtui::install_qt_printers();
        pdf::reset_driver();
        handle = pdf::PDFDriverInit(pdf::kPrinterName);
        pdf::SetResolution(handle, 300);
        pdf::SetFontEmbedding(handle, -1);
        pdf::SetFileNameOptions(handle, 3);
        folder.write("pageno.ctl", " 0 \r\n");
        folder.write("shading.ctl", " 0 \r\n");
    }
    void TearDown() override {
        pdf::DriverEnd(handle);
        pdf::reset_driver();
        print::printers().clear();
    }

    // Prints the markup as one job on the PDF printer and gives back the
    // words that pdftotext finds on its pages.
    std::vector<Word> print_to_pdf(const std::string& markup, const std::string& font, bool bold_codes = false) {
        const auto pdf_path = folder / "job.pdf";
        folder.write("job.rpt", markup);
        pdf::SetDefaultFileName(handle, pdf_path.string());
        pdf::EnablePrinter(handle);
        common::Typesetter t;
        t.program_folder = folder.path().string();
        t.report_font_name = font;
        // The bold codes are honoured only off the PDF packet road.
        t.printing_to_pdf = !bold_codes;
        t.typeset_file_name = "job.rpt";
        t.init_velbris(print::printers().require(pdf::kPrinterName));
        t.perf_velbris();
        t.typeset_end();
        return words_of(run_command("pdftotext -q -bbox '" + pdf_path.string() + "' -"));
    }

    pdf::Handle handle = 0;
    TempDir folder;
};

// A run of 30 characters printed as one piece: the PDF's own glyph advances
// decide where its last character ends, so its width shows the real pitch.
// The printer measures with the same advances, so the typesetter's sizing
// meets the pitch to the rounding of the file's numbers.
TEST_F(TypesetterOnPdf, EveryLayoutAndPitchMeetsThePitchTableWithinATwentiethOfAPercent) {
    for (const char* font : {"Liberation Mono", "Courier New"}) {
        SCOPED_TRACE(font);
        const std::vector<Pitch> pitches = every_pitch(font, true);
        std::string markup;
        const std::string run(30, 'M');
        for (const Pitch& p : pitches)
            markup += std::string("\\") + p.layout + "030\r\n\\" + std::to_string(p.pitch) + run + "\r\n\\F\r\n";
        std::vector<Word> words = print_to_pdf(markup, font);
        ASSERT_EQ(words.size(), pitches.size());
        for (size_t i = 0; i < pitches.size(); ++i) {
            const Pitch& p = pitches[i];
            SCOPED_TRACE(std::string(1, p.layout) + std::to_string(p.pitch));
            ASSERT_EQ(words[i].text, run);
            const double cpi = 30 * 72.0 / (words[i].x_max - words[i].x_min);
            EXPECT_NEAR(cpi / p.cpi, 1.0, 0.0005) << "printed " << cpi << " per inch for " << p.cpi;
        }
    }
}

// A line of megabytes goes to the PDF as far as the page shows it: the page
// is written, its text starts where the line starts, and the file holds the
// part that can be seen, not the megabytes beyond the page's edge.
TEST_F(TypesetterOnPdf, ALineOfMegabytesPrintsWhatThePageShows) {
    std::string line;
    for (int i = 0; line.size() < 5'000'000; ++i) line += "Line" + std::to_string(i) + " ";
    std::vector<Word> words = print_to_pdf("\\W80 \r\n" + line + "\r\nnext line\r\n", "Liberation Mono");
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(words[0].text, "Line0");
    EXPECT_EQ(words[1].text, "Line1");
    EXPECT_EQ(words.back().text, "line");
    EXPECT_LT(std::filesystem::file_size(folder / "job.pdf"), 200'000u);
}

// Long reports without page-break codes, page numbers on, read back out of
// the PDF: no word overlaps another on its page, the body's lines come once
// and in order, and each page from the second carries its number.
TEST_F(TypesetterOnPdf, LongReportsKeepEveryLineApartFromThePageNumber) {
    folder.write("pageno.ctl", " 1 \r\n");
    struct Case {
        const char* layout;
        int lines;
    };
    for (const Case& c : {Case{"\\W80 ", 250}, Case{"\\J132 ", 120}}) {
        SCOPED_TRACE(c.layout);
        const std::vector<Word> words = print_to_pdf(long_report_markup(c.layout, c.lines), "Liberation Mono");
        EXPECT_EQ(first_overlapping_words(words), "");
        std::vector<int> expected;
        for (int i = 1; i <= c.lines; ++i) expected.push_back(i);
        EXPECT_EQ(numbers_after(words, "Line"), expected);
        int pages = 0;
        for (const Word& w : words) pages = std::max(pages, w.page);
        EXPECT_GE(pages, 3);
        for (int page = 2; page <= pages; ++page) {
            const bool numbered = std::any_of(words.begin(), words.end(), [&](const Word& w) {
                return w.page == page && w.text == std::to_string(page);
            });
            EXPECT_TRUE(numbered) << "page " << page;
        }
    }
}

// A typeset report on pages of both orientations, with Windows-1252
// characters, bold, underline and a shaded block.
TEST_F(TypesetterOnPdf, TypesetReport_OpensWithItsPagesOrientationsTextAndOneSubsetPerFace) {
    folder.write("shading.ctl", " 1 \r\n");
    const std::string markup(
              "\\W080 \r\n"
              "\\1Caf\xE9 au lait \xA3" "12 \x96 net income (gross)\r\n"
              "\\BBold total\\b\r\n"
              "\\S\\H                    \r\n"
              "Shaded figure 42\\s\r\n"
              "\\UUnderlined heading\\u\r\n"
              "\\F\r\n"
              "\\J080 \r\n"
              "Landscape na\xEFve page\r\n"
              "\\F\r\n"
              "\\W080 \r\n"
              "Third page\r\n");
    print_to_pdf(markup, "Liberation Mono", true);
    const auto path = folder / "job.pdf";
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string check = run_command("qpdf --check " + test::shell_quoted(path) + " 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;

    const std::string info = test::squeezed(run_command("pdfinfo -f 1 -l 3 " + test::shell_quoted(path)));
    EXPECT_NE(info.find("Pages: 3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 size: 612 x 792"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 792 x 612"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 3 size: 612 x 792"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator: Tessaly"), std::string::npos) << info;

    const std::string text = test::squeezed(run_command("pdftotext -q -layout " + test::shell_quoted(path) + " -"));
    for (const char* piece : {"Caf\u00e9 au lait \u00a312 \u2013 net income (gross)", "Bold total",
                              "Shaded figure 42", "Underlined heading", "Landscape na\u00efve page", "Third page"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    EXPECT_LT(text.find("Underlined heading"), text.find('\f'));
    EXPECT_GT(text.find("Landscape"), text.find('\f'));

    // Regular and bold, each once, each a tagged subset, embedded.
    const auto fonts = font_rows(path);
    ASSERT_EQ(fonts.size(), 2u) << run_command("pdffonts " + test::shell_quoted(path));
    std::vector<std::string> names;
    for (const auto& row : fonts) {
        ASSERT_GE(row.size(), 7u);
        EXPECT_TRUE(std::regex_match(row[0], std::regex("[A-Z]{6}\\+LiberationMono(-Bold)?"))) << row[0];
        EXPECT_EQ(row[1], "TrueType");
        EXPECT_EQ(row[row.size() - 5], "yes") << "not embedded: " << row[0];
        EXPECT_EQ(row[row.size() - 4], "yes") << "not a subset: " << row[0];
        names.push_back(row[0].substr(7));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LiberationMono", "LiberationMono-Bold"}));
}

}  // namespace
}  // namespace tessaly::test
