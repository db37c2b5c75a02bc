#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::richtext {
namespace {

std::string wrap(const std::string& body) { return "{\\rtf1\\ansi " + body + "}"; }

std::string read_bytes_fixture() { return test::read_bytes(test::fixture("richtext/report.rtf")); }

// The prologue and page record exactly as the report conversion writes them.
const std::string kPrologue =
    "{\\rtf1\\ansi\\ansicpg1252\\uc0\\deff0"
    "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fmodern\\fcharset0\\fprq1 Courier New;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}"
    "{\\stylesheet{\\s0\\f0\\fs24 [Normal];}{\\*\\cs10\\additive Default Paragraph Font;}}";
const std::string kLandscapeRecord =
    "\\deftab1134\\paperw15840\\paperh12240\\margl630\\margt360\\margr630\\margb360\\pard\\plain\\f1\\fs20 ";

TEST(RtfReader, ConvertedReport_KeepsFontsPageAndRunFormats) {
    std::string rtf = kPrologue + kLandscapeRecord + "\r\n\\par \r\n" +
                      "\\plain\\f1\\fs12 Title\r\n\\par \r\n" +
                      "\\plain\\b\\ul\\f1\\fs12 Total {x} \xe9\r\n\\par \r\n}\r\n";
    Document doc = parse_rtf(rtf);

    ASSERT_EQ(doc.fonts.size(), 2u);
    EXPECT_EQ(doc.fonts[0].name, "Times New Roman");
    EXPECT_EQ(doc.fonts[0].family, FontFamily::Roman);
    EXPECT_EQ(doc.fonts[1].name, "Courier New");
    EXPECT_EQ(doc.fonts[1].family, FontFamily::Modern);
    EXPECT_EQ(doc.fonts[1].pitch, 1);
    EXPECT_EQ(doc.default_tab, 1134);
    EXPECT_EQ(doc.page, (PageGeometry{15840, 12240, 630, 630, 360, 360, false}));

    ASSERT_EQ(doc.paragraph_count(), 3u);
    EXPECT_TRUE(doc.paragraph(0).runs.empty());
    EXPECT_EQ(doc.paragraph(0).mark.half_points, 20);
    ASSERT_EQ(doc.paragraph(1).runs.size(), 1u);
    EXPECT_EQ(doc.paragraph(1).runs[0].text, "Title");
    EXPECT_EQ(doc.paragraph(1).runs[0].format, (CharFormat{1, 12, false, false, {}}));
    // Braces of report text are written unescaped; balanced ones read as groups.
    EXPECT_EQ(doc.paragraph(2).text(), "Total x \xe9");
    for (const richtext::Run& r : doc.paragraph(2).runs) {
        EXPECT_TRUE(r.format.bold);
        EXPECT_TRUE(r.format.underline);
    }
    // The stylesheet is not text.
    EXPECT_EQ(doc.plain_text().find("Normal"), std::string::npos);
}

struct TextCase {
    const char* name;
    std::string body;
    std::string text;
};

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsToPlainText) {
    EXPECT_EQ(parse_rtf(wrap(GetParam().body)).plain_text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, RtfText,
    ::testing::Values(
        TextCase{"HexEscape", "a\\'e9b\\'80", "a\xe9"
                                              "b\x80"},
        TextCase{"BrokenHexEscapeIsDropped", "a\\'zzb", "azzb"},
        TextCase{"RawHighBytes", "caf\xe9 \xa3", "caf\xe9 \xa3"},
        TextCase{"EscapedSpecials", "\\{a\\}\\\\", "{a}\\"},
        TextCase{"UnicodeWithFallbackSkipped", "\\uc1\\u8364?x", "\x80x"},
        TextCase{"UnicodeNegative", "\\uc1\\u-3998?", "?"},  // U+F062 has no 1252 byte: fallback shows
        TextCase{"UnicodeNoFallback", "\\uc0\\u233 x", "\xe9x"},
        TextCase{"UnicodeUnmappableNoFallback", "\\uc0\\u1046 x", "?x"},
        TextCase{"UnicodeFallbackHexCountsOnce", "\\uc1\\u8364\\'80y", "\x80y"},
        TextCase{"UnknownWordsSkipped", "\\foo12 a\\bar b\\zzzzzz-5 c", "abc"},
        TextCase{"UnknownStarDestinationSkipped", "a{\\*\\unknowndest secret {nested} text}b", "ab"},
        TextCase{"KnownDestinationsSkipped", "{\\info{\\title T}}{\\header H}a{\\pict 0102}b", "ab"},
        TextCase{"DestinationWordMidGroupIsNotADestination", "{x\\header y}", "xy"},
        TextCase{"FieldResultShows", "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}", "shown"},
        TextCase{"BinarySkipped", "a\\bin3 {}\\b", "ab"},
        TextCase{"TabLineAndSpecialChars", "a\\tab b\\line c\\~d\\emdash\\lquote", "a\tb\vc\xa0"
                                                                                  "d\x97\x91"},
        TextCase{"NewlinesIgnoredInText", "a\r\nb\nc", "abc"},
        // Raw or escaped, a control byte is dropped; a raw tab or line break stays.
        TextCase{"ControlBytesDroppedTabAndLineBreakKept", "a\x01\x1f"
                                                           "b\\'01\tc\v\\b\x02"
                                                           "d",
                 "ab\tc\vd"},
        TextCase{"BackslashNewlineIsParagraph", "a\\\nb", "a\nb"},
        TextCase{"ParagraphsJoinedByNewline", "one\\par two\\par three", "one\ntwo\nthree"},
        TextCase{"ControlWordDelimiterSpaceEaten", "\\b  x", " x"},
        TextCase{"OverlongDigitsAreBounded", "\\fs99999999999999999999 x", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, FormattingFollowsGroupsAndResets) {
    Document doc = parse_rtf(wrap(
        "{\\fonttbl{\\f0 Arial;}{\\f2 Courier New;}}"
        "{\\b bold {\\ul both} bold}plain\\par "
        "\\b\\ul x\\b0 y\\ulnone z\\plain\\f2\\fs30 w\\f9 v\\par "));
    ASSERT_EQ(doc.paragraph_count(), 2u);
    const auto a = doc.paragraph(0).runs;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].text, "bold ");
    EXPECT_TRUE(a[0].format.bold);
    EXPECT_FALSE(a[0].format.underline);
    EXPECT_EQ(a[1].text, "both");
    EXPECT_TRUE(a[1].format.bold && a[1].format.underline);
    EXPECT_EQ(a[2].text, " bold");
    EXPECT_EQ(a[3].text, "plain");
    EXPECT_FALSE(a[3].format.bold);

    const auto b = doc.paragraph(1).runs;
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].format, (CharFormat{0, 24, true, true, {}}));
    EXPECT_EQ(b[1].format, (CharFormat{0, 24, false, true, {}}));
    EXPECT_EQ(b[2].format, (CharFormat{0, 24, false, false, {}}));
    EXPECT_EQ(b[3].format, (CharFormat{2, 30, false, false, {}}));
    // A font number the table does not hold falls back to the default font.
    EXPECT_EQ(b[4].format.font, 0);
}

TEST(RtfReader, ParagraphAlignmentTabsAndShading) {
    Document doc = parse_rtf(wrap(
        "{\\colortbl;\\red255\\green0\\blue0;\\red192\\green192\\blue192;}"
        "\\pard\\qc centred\\par "
        "\\qr right\\par "
        "\\pard\\tx2000\\tx720\\tx2000 a\\tab b\\par "
        "\\pard\\cbpat2 {\\highlight1 hot} cool\\par "
        "\\pard plain\\par "));
    ASSERT_EQ(doc.paragraph_count(), 5u);
    EXPECT_EQ(doc.paragraph(0).align, Align::Center);
    // Paragraph settings hold until \pard.
    EXPECT_EQ(doc.paragraph(1).align, Align::Right);
    EXPECT_EQ(doc.paragraph(2).align, Align::Left);
    EXPECT_EQ(doc.paragraph(2).tabs, (std::vector<int>{720, 2000}));
    EXPECT_EQ(doc.paragraph(3).shade, (Color{192, 192, 192}));
    ASSERT_EQ(doc.paragraph(3).runs.size(), 2u);
    EXPECT_EQ(doc.paragraph(3).runs[0].format.shade, (Color{255, 0, 0}));
    EXPECT_FALSE(doc.paragraph(3).runs[1].format.shade.has_value());
    EXPECT_FALSE(doc.paragraph(4).shade.has_value());
    EXPECT_TRUE(doc.paragraph(4).tabs.empty());
}

// A shade is the colour its number has in the colour table where the text
// stands: a table read later gives the same number its new colour.
TEST(RtfReader, ShadeIsTheColourOfItsNumberWhereTheTextStands) {
    Document doc = parse_rtf(wrap(
        "{\\colortbl;\\red255\\green0\\blue0;}\\highlight1 a"
        "{\\colortbl;\\red0\\green255\\blue0;}b{\\plain c}d\\par "));
    const auto runs = doc.paragraph(0).runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].format.shade, (Color{255, 0, 0}));
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].format.shade, (Color{0, 255, 0}));
    // A reset shades nothing, and the group's end brings the shade back.
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_FALSE(runs[2].format.shade.has_value());
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].format.shade, (Color{0, 255, 0}));
}

TEST(RtfReader, PageBreaksMarkTheParagraphThatFollows) {
    struct Case {
        const char* body;
        std::vector<bool> breaks;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // As the report conversion writes it: \page between two paragraphs.
        {"one\\par \r\n\\page \r\ntwo\\par ", {false, true}, {"one", "two"}},
        // Inside a paragraph: the text after it starts the new page.
        {"one\\page two\\par ", {false, true}, {"one", "two"}},
        // Two in a row leave an empty page.
        {"one\\par \\page\\page two\\par ", {false, true, true}, {"one", "", "two"}},
        // At the very end: an empty last page, as a word processor shows it.
        {"one\\par \\page ", {false, true}, {"one", ""}},
        // Text after the last \par is still a paragraph.
        {"one\\par tail", {false, false}, {"one", "tail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Document doc = parse_rtf(wrap(c.body));
        ASSERT_EQ(doc.paragraph_count(), c.breaks.size());
        for (std::size_t i = 0; i < c.breaks.size(); ++i) {
            EXPECT_EQ(doc.paragraph(i).page_break_before, c.breaks[i]) << i;
            EXPECT_EQ(doc.paragraph(i).text(), c.texts[i]) << i;
        }
    }
}

TEST(RtfReader, LandscapeFlagAndFontTableWithoutGroups) {
    Document doc = parse_rtf(wrap("{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern{\\*\\panose 02}Courier New;}"
                                  "\\landscape\\deff1 x"));
    ASSERT_EQ(doc.fonts.size(), 2u);
    EXPECT_EQ(doc.fonts[0].name, "Arial");
    EXPECT_EQ(doc.fonts[1].name, "Courier New");
    EXPECT_TRUE(doc.page.landscape);
    EXPECT_EQ(doc.default_font, 1);
}

struct ErrorCase {
    const char* name;
    std::string input;
    std::string message_part;
};

class RtfErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RtfErrors, RefusedWithClearMessage) {
    try {
        parse_rtf(GetParam().input);
        FAIL() << "no error for " << GetParam().name;
    } catch (const RtfError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message_part), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Broken, RtfErrors,
    ::testing::Values(
        ErrorCase{"Empty", "", "not a rich-text (RTF) document"},
        ErrorCase{"PlainText", "Balance Sheet\r\n", "not a rich-text (RTF) document"},
        ErrorCase{"BraceButNoHeader", "{\\ansi hello}", "does not begin with {\\rtf"},
        ErrorCase{"Truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}hello\\par wor", "incomplete"},
        ErrorCase{"MissingClosingBrace", "{\\rtf1 {\\b bold} text", "closing brace is missing"},
        ErrorCase{"EndsInsideEscape", "{\\rtf1 a\\'4", "incomplete"},
        ErrorCase{"EndsAfterBackslash", "{\\rtf1 a\\", "incomplete"},
        ErrorCase{"BinaryRunsPastTheEnd", "{\\rtf1 a\\bin99999999999 xyz}", "incomplete"},
        ErrorCase{"ExtraClosingBrace", "{\\rtf1 a}b}\r\n", "unbalanced braces"},
        ErrorCase{"TooDeep", "{\\rtf1 " + std::string(kMaxGroupDepth + 5, '{') + "x" +
                                 std::string(kMaxGroupDepth + 6, '}'),
                  "levels deep"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the writer makes of a document it read reads back to the same bytes;
// runs that differed only by a font the table lacks came back as one run.
TEST(RtfReader, SecondRoundTripKeepsTheBytesOfTheFirst) {
    const std::string inputs[] = {
        "{\\rtf1{\\f1 a}b}",
        "{\\rtf\\fonttbl\\f\v}",
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a{\\f7 b}{\\f9 c}\\par d}",
        "{\\rtf1\\deff3{\\fonttbl{\\f3 Courier New;}}{\\f2\\b x}{\\b y}}",
        read_bytes_fixture(),
    };
    for (const std::string& in : inputs) {
        SCOPED_TRACE(in.substr(0, 60));
        const std::string once = write_rtf(parse_rtf(in));
        EXPECT_BYTES_EQ(once, write_rtf(parse_rtf(once)));
    }
}

TEST(RtfReader, TrailingBlanksAndNulAfterDocumentAreAccepted) {
    EXPECT_EQ(parse_rtf(std::string("{\\rtf1 a}\r\n\0\0", 13)).plain_text(), "a");
    EXPECT_EQ(parse_rtf("\r\n  {\\rtf1 a}").plain_text(), "a");
}

// Malformed input of every kind must end in a document or an RtfError: never
// a crash, a hang or a runaway allocation (the suite runs under ASan/UBSan).
TEST(RtfReader, MalformedInputsNeverCrash) {
    std::vector<std::string> inputs = {
        "{", "}", "{\\", "{\\rtf", "{\\rtf1", "{\\rtf1}", "{\\rtf1\\", "{\\rtf1\\'", "{\\rtf1\\'a",
        "{\\rtf1\\u", "{\\rtf1\\u-", "{\\rtf1\\u99999999999 x}", "{\\rtf1\\uc99999 \\u65 abc}",
        "{\\rtf1\\bin", "{\\rtf1\\bin-5 x}", "{\\rtf1{\\fonttbl", "{\\rtf1{\\fonttbl{\\f",
        "{\\rtf1{\\fonttbl{\\f0 " + std::string(5000, 'N') + "}}x}", "{\\rtf1{\\colortbl\\red999;;;}x}",
        "{\\rtf1{\\colortbl;\\red1;}\\highlight99999 x\\cbpat-3 y\\cb2147483647 z}",
        "{\\rtf1\\paperw-100\\paperh0\\margl99999999\\margt-1 x\\page\\page}",
        "{\\rtf1\\fs-4 a\\fs0 b\\tx-99 c\\deftab0 \\tab d}",
        "{\\rtf1 " + std::string(200, 'a') + "\\" + std::string(100, 'z') + "123 x}",
        "{\\rtf1{\\*}{\\*\\}{\\*{\\*{\\*}}}}", "{\\rtf1\\*\\par x}", std::string("{\\rtf1 \0\x01\x7f\xff}", 12),
        "{\\rtf1 " + std::string(kMaxGroupDepth - 1, '{') + std::string(kMaxGroupDepth - 1, '}') + "}",
        "{\\rtf1 " + std::string(100000, '{'),
        "{\\rtf1 " + std::string(3, '}'),
    };
    // Every prefix of a realistic file (a cut-short download or copy).
    std::string sample = read_bytes_fixture();
    for (std::size_t n = 0; n <= sample.size(); n += 7) inputs.push_back(sample.substr(0, n));
    // Deterministic byte flips of the same file.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const char kBytes[] = "{}\\'*0123456789-; \r\nabuxfp\xe9";
    for (int i = 0; i < 400; ++i) {
        std::string s = sample;
        for (int k = 0; k < 4; ++k) s[next() % s.size()] = kBytes[next() % (sizeof kBytes - 1)];
        inputs.push_back(s);
    }
    for (const std::string& in : inputs) {
        try {
            Document doc = parse_rtf(in);
            // Whatever was read writes back and reads again.
            Document again = parse_rtf(write_rtf(doc));
            EXPECT_EQ(again.plain_text(), doc.plain_text());
        } catch (const RtfError& e) {
            EXPECT_GT(std::string(e.what()).size(), 20u);
            EXPECT_LE(e.offset(), in.size());
        }
    }
}

// ---- reading in pieces ---------------------------------------------------------------

// The reader in pieces of `piece` bytes; a stingy source hands out one byte a
// call whatever room it is given, as a pipe or a slow disk may.
Document parse_in_pieces(const std::string& bytes, std::size_t piece, bool stingy = false,
                         std::optional<std::size_t> size_hint = std::nullopt) {
    std::size_t at = 0;
    const ByteSource source = [&](char* into, std::size_t room) {
        const std::size_t n = std::min({room, bytes.size() - at, stingy ? std::size_t{1} : room});
        std::memcpy(into, bytes.data() + at, n);
        at += n;
        return n;
    };
    return parse_rtf(source, size_hint.value_or(bytes.size()), piece);
}

// Every kind of token the reader looks ahead over: control words with and
// without parameters, negative and overlong ones, \'hh, \u with fallbacks,
// \bin data, skipped and optional destinations, symbols and line ends.
const std::string kEveryToken =
    kPrologue + kLandscapeRecord +
    "\r\n\\plain\\b\\f1\\fs20 Caf\\'e9 \\'80 \\u8364? \\uc2\\u8212 xy done\\uc1\r\n\\par "
    "{\\*\\generator skipped;}{\\info {\\title t}}\\pard\\qc\\tx720\\tx-30\\tb1440 a\\tab b\\line c\\par "
    "\\page \\plain\\ul\\fs-5 under\\ulnone  \\fs99999999999999 x\\bin4 {}\\\\ after\\par "
    "\\verylongcontrolwordthatrunswellpastanyword12 y\\~z\\_\\-\\{\\}\\\\\\par "
    "{\\colortbl;\\red192\\green192\\blue192;}\\cbpat1\\chcbpat1 shaded\\par }\r\n";

// Runs of text long enough to be taken eight bytes at a look, with a byte
// the reader must see by itself (a tab, a dropped control byte, a brace, an
// escaped backslash, a byte above 127, a line end) at every place of the
// eight; and the text each paragraph reads as.
struct LongSpans {
    std::string rtf = kPrologue;
    std::vector<std::string> texts;
    LongSpans() {
        for (std::size_t k = 0; k <= 17; ++k) {
            const auto run = [&](char c) { return std::string(k, c); };
            rtf += "\\par " + run('a') + "\t" + run('b') + "\x01" + std::string(9, 'c') + "{\\b " + run('d') + "}" +
                   run('e') + "\\\\" + run('f') + "\xe9" + run('g') + "\r\n" + run('h') + "\\fs" +
                   std::to_string(20 + k) + " " + run('i');
            texts.push_back(run('a') + "\t" + run('b') + std::string(9, 'c') + run('d') + run('e') + "\\" + run('f') +
                            "\xe9" + run('g') + run('h') + run('i'));
        }
        rtf += "\\par }";
    }
};

TEST(RtfReaderPieces, EveryCutOfTheInputReadsAsTheWhole) {
    const LongSpans spans;
    const std::vector<std::string> inputs = {kEveryToken, read_bytes_fixture(), spans.rtf};
    for (const std::string& in : inputs) {
        const Document whole = parse_rtf(in);
        ASSERT_GT(whole.paragraph_count(), 3u);
        // Pieces of 1 to 13 bytes cut every control word, parameter and \'hh
        // escape somewhere; 4096 and the default cut long runs of text.
        for (std::size_t piece : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 4096, 65536}) {
            EXPECT_EQ(parse_in_pieces(in, piece), whole) << "piece " << piece;
            EXPECT_EQ(write_rtf(parse_in_pieces(in, piece)), write_rtf(whole)) << "piece " << piece;
        }
        EXPECT_EQ(parse_in_pieces(in, 65536, true), whole);
    }
}

// The size given only guides the room the document takes: text that grows
// past it, a few megabytes of it, reads as the same document.
TEST(RtfReaderPieces, TextPastTheRoomItWasGivenReadsAsTheWhole) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 40000; ++i)
        rtf += "\\plain\\b\\fs" + std::to_string(10 + i % 9) + " " + std::to_string(i) + " " + std::string(70, '-') +
               "\\par\r\n";
    rtf += "}";
    const Document whole = parse_rtf(rtf);
    ASSERT_GT(whole.length(), std::size_t{5} << 19);
    for (std::size_t hint : {std::size_t{0}, std::size_t{1} << 20, (std::size_t{2} << 20) + 1, rtf.size() / 2})
        EXPECT_EQ(parse_in_pieces(rtf, 65536, false, hint), whole) << "room for " << hint;
}

TEST(RtfReaderPieces, LongRunsOfTextKeepEveryByteTheReaderLooksAt) {
    const LongSpans spans;
    const Document doc = parse_rtf(spans.rtf);
    // The first par word ends the prologue's empty paragraph.
    ASSERT_EQ(doc.paragraph_count(), spans.texts.size() + 1);
    for (std::size_t k = 0; k < spans.texts.size(); ++k) {
        EXPECT_EQ(doc.paragraph_text(k + 1), spans.texts[k]) << k;
        // Bold from the braced run to its brace, the new size from its word
        // on: the first paragraph has neither (their runs are empty).
        EXPECT_EQ(doc.run_count(k + 1), k == 0 ? 1u : 4u) << k;
    }
}

TEST(RtfReaderPieces, RefusalsSayTheSameAndPointAtTheSameByte) {
    const std::vector<std::string> bad = {
        "   not rtf at all",
        "{\\rt",
        kPrologue + "\\par text that never closes",
        kPrologue + "\\par }\r\n  trailing {text}",
        "{\\rtf1 " + std::string(kMaxGroupDepth + 5, '{'),
    };
    for (const std::string& in : bad) {
        std::string message;
        std::size_t offset = 0;
        try {
            parse_rtf(in);
            ADD_FAILURE() << "accepted: " << in.substr(0, 40);
            continue;
        } catch (const RtfError& e) {
            message = e.what();
            offset = e.offset();
        }
        for (std::size_t piece : {1, 3, 7, 64}) {
            try {
                parse_in_pieces(in, piece);
                ADD_FAILURE() << "accepted in pieces of " << piece;
            } catch (const RtfError& e) {
                EXPECT_EQ(std::string(e.what()), message) << piece;
                EXPECT_EQ(e.offset(), offset) << piece;
            }
        }
    }
}

TEST(RtfReaderPieces, FileReadsAsItsBytesAndAMissingOneIsError53) {
    test::TempDir dir;
    dir.write("a.rtf", kEveryToken);
    EXPECT_EQ(parse_rtf_file((dir / "a.rtf").string()), parse_rtf(kEveryToken));
    try {
        parse_rtf_file((dir / "missing.rtf").string());
        ADD_FAILURE() << "a missing file was read";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

}  // namespace
}  // namespace tessaly::richtext
