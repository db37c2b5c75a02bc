// The report viewer's conversion of report markup into temp.rtf: golden files
// per family of codes, the font choice, the page the layout codes set, the
// splitting of a line and the files' errors. TESSALY_REGENERATE_GOLDEN=1
// rewrites the golden files (review the diff).
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/report_rtf.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"
#include "tests/common/viewer_rig.h"

namespace tessaly::test {
namespace {

using common::ReportRtfConverter;

constexpr const char* kPrologue =
    "{\\rtf1\\ansi\\ansicpg1252\\uc0\\deff0"
    "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fmodern\\fcharset0\\fprq1 SansMono;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}"
    "{\\stylesheet{\\s0\\f0\\fs24 [Normal];}{\\*\\cs10\\additive Default Paragraph Font;}}";
constexpr const char* kRecordA =
    "\\deftab1134\\paperw12240\\paperh15840\\margl200\\margt500\\margr200\\margb500\\pard\\plain\\f1\\fs20 ";

struct ConversionRig : ViewerRig {
    richtext::TextControl page;
    ReportRtfConverter converter{page};
    std::string font = "SansMono";

    ConversionRig() {
        converter.read_printer_font = [this] { return font; };
    }
    std::string convert(const std::string& bytes) {
        report("test.rpt", bytes);
        converter.report_file_name = "test.rpt";
        converter.rtf_convert_report();
        return temp_rtf();
    }
};

TEST(ReportRtf, WorkedExample_MatchesTheRecordsByteForByte) {
    ConversionRig rig;
    const std::string expected = std::string(kPrologue) + kRecordA + "\r\n" +
                                 "\\par \r\n"
                                 "\\plain\\f1\\fs12 Title\r\n"
                                 "\\par \r\n"
                                 "\\plain\\b\\f1\\fs12 Total\r\n"
                                 "\\par \r\n"
                                 "}\r\n";
    EXPECT_BYTES_EQ(expected, rig.convert(read_bytes(fixture("rtf/worked_example.rpt"))));
}

struct GoldenCase {
    const char* name;
    const char* font;
    bool on_inkjet;  // the current printer lacks the report fonts
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class ReportRtfGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ReportRtfGolden, TempRtfMatchesGolden) {
    const GoldenCase& c = GetParam();
    ConversionRig rig;
    rig.font = c.font;
    if (c.on_inkjet) print::printers().set_current("Desk Inkjet");
    const std::string source = std::string(c.name).substr(0, std::string(c.name).find('-'));
    const std::string actual = rig.convert(read_bytes(fixture("rtf/" + source + ".rpt")));
    expect_golden(std::string("rtf/") + c.name + ".rtf", actual);
    // Whatever the markup, the file is rich text our own reader takes.
    EXPECT_NO_THROW(richtext::parse_rtf(actual));
}

INSTANTIATE_TEST_SUITE_P(
    Families, ReportRtfGolden,
    ::testing::Values(GoldenCase{"worked_example", "SansMono", false}, GoldenCase{"layout_pitch", "Consolas", false},
                      GoldenCase{"centre_right", "SansMono", false}, GoldenCase{"dash_shade", "SansMono", false},
                      GoldenCase{"escape", "SansMono", false}, GoldenCase{"counts", "SansMono", false},
                      GoldenCase{"last_line", "SansMono", false},
                      GoldenCase{"centre_right-courier", "Consolas", true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

TEST(ReportRtf, FontTable_UsesTheReportFontOnlyWhenThePrinterHasIt) {
    struct Case {
        const char* font;
        bool on_inkjet;
        const char* f1;
        bool locked;
    };
    const Case cases[] = {
        {"SansMono", false, "SansMono", false},   {"Consolas", false, "Consolas", false},
        {"Consolas", true, "Courier New", true},  {"consolas", false, "Courier New", true},
        {"Courier New", false, "Courier New", true}, {"", false, "Courier New", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + (c.on_inkjet ? " on the inkjet" : " on the laser"));
        ConversionRig rig;
        rig.font = c.font;
        if (c.on_inkjet) print::printers().set_current("Desk Inkjet");
        const std::string rtf = rig.convert("\\A080\r\n\\BBold\\b plain\r\n");
        EXPECT_NE(rtf.find(std::string("\\fprq1 ") + c.f1 + ";}}"), std::string::npos) << rtf;
        EXPECT_EQ(rig.converter.bold_locked, c.locked);
        // Locked bold: "\b" is ignored and the text after it stays bold.
        const std::string second_run = c.locked ? "\\plain\\b\\f1\\fs12 Bold plain" : "\\plain\\f1\\fs12  plain";
        EXPECT_NE(rtf.find(second_run), std::string::npos) << rtf;
    }
}

TEST(ReportRtf, LayoutCodes_SetThePageAndThePrinterOrientation) {
    struct Case {
        const char* markup;
        int width, height, side, top;
        print::Orientation orientation;
        int chars_per_line;
    };
    const Case cases[] = {
        // 80 / 18 = 4.444 inches on the 8.5-inch centring width.
        {"\\A080", 12240, 15840, 2920, 500, print::Orientation::Portrait, 80},
        {"\\G096", 12240, 15840, 2054, 200, print::Orientation::Portrait, 96},
        {"\\W080", 12240, 15840, 1320, 500, print::Orientation::Portrait, 80},
        // 96 / 17 = 5.647 inches.
        // 120 / 20 = 6 inches on the 10.5-inch landscape width.
        {"\\K120", 15840, 12240, 3240, 360, print::Orientation::Landscape, 120},
        // E takes no count: the count of the last letter that had one serves
        // (80 at 22 cpi).
        {"\\A080\r\n\\E", 15840, 12240, 4942, 360, print::Orientation::Landscape, 80},
        // None yet: a line of 0 inches, half the 10.5-inch centring width each side.
        {"\\E132", 15840, 12240, 7560, 360, print::Orientation::Landscape, 0},
        // Wider than the page: the control keeps its margins at 0.
        {"\\Z999", 15840, 12240, 0, 360, print::Orientation::Landscape, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        ConversionRig rig;
        print::current_printer().set_orientation(c.orientation == print::Orientation::Portrait
                                                     ? print::Orientation::Landscape
                                                     : print::Orientation::Portrait);
        rig.convert(std::string(c.markup) + "\r\n");
        const richtext::PageGeometry& p = rig.page.page();
        EXPECT_EQ(p.paper_width, c.width);
        EXPECT_EQ(p.paper_height, c.height);
        EXPECT_EQ(p.margin_left, c.side);
        EXPECT_EQ(p.margin_right, c.side);
        EXPECT_EQ(p.margin_top, c.top);
        EXPECT_EQ(p.margin_bottom, c.top);
        EXPECT_EQ(print::current_printer().orientation(), c.orientation);
        EXPECT_EQ(rig.converter.chars_per_line, c.chars_per_line);
    }
}

TEST(ReportRtf, PitchStep_KeepsTheLineWidthAndChangesCharsPerLine) {
    ConversionRig rig;
    rig.convert("\\A080\\2\r\n");
    EXPECT_FLOAT_EQ(rig.converter.chars_per_inch, 15);
    EXPECT_EQ(rig.converter.chars_per_line, 67);
    EXPECT_EQ(rig.converter.font_size_text, "14");

    struct Setter {
        void (ReportRtfConverter::*set)();
        float cpi;
        const char* size;
    };
    const Setter setters[] = {
        {&ReportRtfConverter::set_font_6cpi, 6, "37"},   {&ReportRtfConverter::set_font_9cpi, 9, "24"},
        {&ReportRtfConverter::set_font_12cpi, 12, "18"}, {&ReportRtfConverter::set_font_14cpi, 14, "15"},
        {&ReportRtfConverter::set_font_15cpi, 15, "14"}, {&ReportRtfConverter::set_font_16cpi, 16, "13"},
        {&ReportRtfConverter::set_font_17cpi, 17, "12"}, {&ReportRtfConverter::set_font_18cpi, 18, "12"},
        {&ReportRtfConverter::set_font_20cpi, 20, "11"}, {&ReportRtfConverter::set_font_22cpi, 22, "10"},
        {&ReportRtfConverter::set_font_23cpi, 23, "9"},
    };
    for (const Setter& s : setters) {
        (rig.converter.*s.set)();
        EXPECT_FLOAT_EQ(rig.converter.chars_per_inch, s.cpi);
        EXPECT_EQ(rig.converter.font_size_text, s.size) << s.cpi;
    }
}

TEST(ReportRtf, SplitLine_ReadsALayoutCountAsANumberAndRefusesOneBeyond999) {
    struct Case {
        const char* line;
        const char* text;
        const char* code;
        const char* rest;
        float count;  // column_count afterwards, from 50
    };
    const Case cases[] = {
        {"no codes here", "no codes here", "", "", 50},
        {"Title\\A080rest", "Title", "A", "rest", 80},
        {"\\W80 Text", "", "W", "Text", 80},
        {"\\A 8 x", "", "A", "x", 8},
        {"\\A 8x", "", "A", "", 8},     // reading stops at the letter
        {"\\E132", "", "E", "132", 50},   // no count: the digits are text
        {"\\4123", "", "4", "123", 50},
        {"end\\", "end", "", "", 50},     // a backslash ending the line
        {"\\A1E9tail", "", "A", "tail", 50},  // beyond 999: refused, the count stays
        {"\\A1E2tail", "", "A", "tail", 100},
        {"\\A-5 ", "", "A", "", -5},
        {"\\A   ", "", "A", "", 0},     // no digits give 0
        {"\\Aabc", "", "A", "", 0},
        {"\\A9", "", "A", "", 9},         // fewer than three left on the line
        {"\\Z", "", "Z", "", 0},
    };
    richtext::TextControl page;
    ReportRtfConverter converter(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        float count = 50;
        const common::SplitLine s = converter.rtf_split_line(c.line, count);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.rest, c.rest);
        EXPECT_FLOAT_EQ(count, c.count);
    }
    for (char ch : std::string("AaGgJKQVWwXYyZ")) EXPECT_TRUE(ReportRtfConverter::IsReportType(std::string(1, ch)));
    for (const char* code : {"E", "j", "O", "P", "B", "1", "", "AA"}) EXPECT_FALSE(ReportRtfConverter::IsReportType(code));
}

TEST(ReportRtf, Fills_CentreOnTheLineAndRightAlignOneBeforeTheCount) {
    ConversionRig rig;
    // 80 columns at 18 cpi: "Centred Title" (13) gets (80 - 13) / 2 = 33.5 -> 34 blanks.
    std::string rtf = rig.convert("\\A080\r\n\\CCentred Title\\c\r\n\\RPage 1\r\n\\CAB\\BCD\\b\\c\r\n");
    EXPECT_NE(rtf.find("\\plain\\f1\\fs12 " + std::string(34, ' ') + "Centred Title\r\n"), std::string::npos) << rtf;
    // A rest of 6 at column 0 of 80: 73 blanks, so the text ends at column 79.
    // The run stays open from line to line until a code closes it.
    EXPECT_NE(rtf.find("\\par \r\n" + std::string(73, ' ') + "Page 1\r\n"), std::string::npos) << rtf;
    // "AB\BCD\b" before "\c": 8 characters less 2 per backslash = 4 -> 38 blanks.
    EXPECT_NE(rtf.find("\\par \r\n" + std::string(38, ' ') + "AB\\plain\\b\\f1\\fs12 CD"), std::string::npos)
        << rtf;
}

TEST(ReportRtf, EscapedText_ReadsBackAsTheReportText) {
    ConversionRig rig;
    const std::string rtf = rig.convert(read_bytes(fixture("rtf/escape.rpt")));
    const richtext::Document doc = richtext::parse_rtf(rtf);
    const std::string text = doc.plain_text();
    EXPECT_NE(text.find("Issuer {Holdings} Corp"), std::string::npos) << text;
    EXPECT_NE(text.find("Caf\xe9 \xa7 M\xfcnchen"), std::string::npos) << text;
    // A lone line feed ends the line as CR LF does.
    EXPECT_NE(text.find("One\nTwoThree"), std::string::npos) << text;
}

TEST(ReportRtf, LastLine_IsKeptAndAClosingPageBreakAddsNoPage) {
    ConversionRig rig;
    std::string rtf = rig.convert("\\A080\r\nBody\r\nGrand Total\r\n");
    EXPECT_NE(rtf.find("Grand Total\r\n\\par \r\n}\r\n"), std::string::npos) << rtf;
    rtf = rig.convert("One\r\n\\F\r\nTwo\r\n\\F\r\n");
    EXPECT_EQ(richtext::parse_rtf(rtf).plain_text().find("Two"), 4u);
    // One page break between the pages, none after the last.
    EXPECT_EQ(rtf.find("\\page "), rtf.rfind("\\page "));
    EXPECT_BYTES_EQ(std::string(kPrologue) + "}\r\n", rig.convert(""));
}

TEST(ReportRtf, MissingReport_Throws53AndLeavesTheOldTempRtf) {
    ConversionRig rig;
    rig.folder.write("temp.rtf", "old");
    rig.converter.report_file_name = "absent.rpt";
    try {
        rig.converter.rtf_convert_report();
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_EQ(rig.temp_rtf(), "old");
}

// A report of many lines: its conversion is written in several pieces.
std::string long_report() {
    std::string out = "\\A080\r\n";
    for (int i = 0; i < 4000; ++i) out += "\\1\\BLine " + std::to_string(i) + "\\b \\C centred\\c\\R " + std::to_string(i) + "\r\n";
    return out;
}

TEST(ReportRtf, FailedWrite_LeavesTheOldTempRtf) {
    // The first write of a short report, and a later one of a long report
    // (with pieces of it already written).
    const struct {
        std::string report;
        int failing_write;
    } cases[] = {{"\\A080\r\nline\r\n", 1}, {long_report(), 2}, {long_report(), 4}};
    for (const auto& c : cases) {
        ConversionRig rig;
        rig.folder.write("temp.rtf", "old");
        rig.report("test.rpt", c.report);
        rig.converter.report_file_name = "test.rpt";
        rt::fail_nth_write_for_tests(c.failing_write);
        EXPECT_THROW(rig.converter.rtf_convert_report(), rt::RuntimeError) << c.failing_write;
        rt::fail_nth_write_for_tests(0);
        EXPECT_EQ(rig.temp_rtf(), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.folder.path()), {}), 2);  // temp.rtf, ALM01
    }
}

TEST(ReportRtf, OnWritten_IsGivenTheFileInOrderPieceByPiece) {
    ConversionRig rig;
    std::vector<std::string> pieces;
    rig.converter.on_written = [&](std::string_view piece) { pieces.emplace_back(piece); };
    const std::string file = rig.convert(long_report());
    ASSERT_GT(file.size(), 3u * 65536);
    ASSERT_GT(pieces.size(), 2u);
    std::string joined;
    for (const std::string& p : pieces) joined += p;
    EXPECT_BYTES_EQ(file, joined);
    // An unchanged conversion without the hook.
    rig.converter.on_written = nullptr;
    EXPECT_BYTES_EQ(file, rig.convert(long_report()));
}

// temp.rtf is made anew for every report viewed; nothing rests on it, so
// the view waits for no sync of the disk (it still replaces the file whole).
TEST(ReportRtf, TempRtf_IsReplacedWholeWithoutASync) {
    ConversionRig rig;
    rig.folder.write("temp.rtf", "old");
    const long syncs = rt::syncs_so_far();
    EXPECT_NE(rig.convert("\\A080\r\nline\r\n"), "old");
    EXPECT_EQ(rt::syncs_so_far(), syncs);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.folder.path()), {}), 2);  // temp.rtf, ALM01
}

// The conversion reads its report a piece at a time: the lines are those of
// the whole bytes, a CR LF cut by a piece border and a Ctrl-Z end included.
// The lines of the bytes, each ended by CR LF, a lone CR or a lone LF.
std::vector<std::string> lines_of(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        lines.emplace_back(bytes.substr(pos, end - pos));
        pos = end;
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return lines;
}

TEST(ReportRtf, ReportLinesFromAFile_AreTheLinesOfItsBytes) {
    TempDir dir;
    std::string bytes;
    while (bytes.size() < 65536 - 30) bytes += "line of a long report\r\n";
    bytes += std::string(65535 - bytes.size(), 'x') + "\r\nafter the border\rcr only\nlf only\r\n\r\nend";
    for (const std::string& content : {bytes, bytes + "\r\n", bytes + "\x1a" + "not read\r\n", std::string()}) {
        dir.write("r.rpt", content);
        const std::vector<std::string> whole = lines_of(std::string_view(content).substr(0, content.find('\x1a')));
        common::ReportLines file((dir / "r.rpt").string());
        for (std::size_t line = 0; line < whole.size(); ++line) {
            ASSERT_FALSE(file.at_end()) << line;
            ASSERT_EQ(file.read_line(), whole[line]) << line;
        }
        EXPECT_TRUE(file.at_end());
    }
}

}  // namespace
}  // namespace tessaly::test
