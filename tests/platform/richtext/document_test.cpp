/*
 * Checks the rich-text document model from four sides: writing and rereading RTF, editing by
 * character position, agreement with a second implementation, and layout into pages. Small
 * builders make paragraphs and documents from literal runs, and positions count each character as
 * one and each border between paragraphs as one. The functions in the nested reference namespace
 * redo slice, erase and insert on plain vectors of paragraphs; the LeanModel tests apply the same
 * edit to both models and compare paragraphs, fonts and length after it. The layout tests use
 * fixed-width metrics, so expected places and line counts follow from arithmetic on twips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/print/recording_printer.h"
#include "platform/richtext/document.h"
#include "platform/richtext/layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "tests/support/test_support.h"

namespace tessaly::richtext {
namespace {

// Sizes are in half-points, so 24 means 12 pt. The font is number 0, the one entry that doc_of
// puts in its table, and there is no shade.
CharFormat fmt(int hp, bool bold = false, bool underline = false) { return CharFormat{0, hp, bold, underline, {}}; }

// The paragraph mark copies the last run's format, or 12 pt plain when there are no runs. Tests
// that need a mark unlike the text must set it afterwards.
Paragraph para(std::vector<Run> runs, Align align = Align::Left) {
    Paragraph p;
    p.runs = std::move(runs);
    p.align = align;
    p.mark = p.runs.empty() ? fmt(24) : p.runs.back().format;
    return p;
}

Document doc_of(std::vector<Paragraph> paragraphs) {
    Document d;
    d.fonts = {Font{0, FontFamily::Modern, 0, 1, "Courier New"}};
    d.set_paragraphs(paragraphs);
    return d;
}

// ---- writer --------------------------------------------------------------------

TEST(RtfWriter, EveryPartOfTheModelSurvivesARoundTrip) {
    Document d;
    d.fonts = {Font{0, FontFamily::Roman, 0, 2, "Times New Roman"}, Font{3, FontFamily::Modern, 0, 1, "Courier New"}};
    d.default_font = 3;
    d.default_tab = 1134;
    // The margins of each pair differ by one twip (630 and 631, 360 and 361), so a writer or
    // reader that swapped left with right or top with bottom would fail the comparison.
    d.page = PageGeometry{15840, 12240, 630, 631, 360, 361, true};
    Paragraph a = para({{CharFormat{3, 12, true, false, {}}, "Bold {x} \\ \xe9\xff"},
                        {CharFormat{3, 12, false, true, Color{192, 192, 192}}, " a\tb\vc"}},
                       Align::Center);
    a.tabs = {720, 5000};
    a.shade = Color{255, 0, 0};
    Paragraph empty;
    // With no runs, the mark is the one place where this paragraph's size of 20 can be kept.
    empty.mark = CharFormat{3, 20, false, false, {}};
    Paragraph broken = para({{CharFormat{0, 24, false, false, {}}, "next page"}}, Align::Right);
    broken.page_break_before = true;
    broken.mark = CharFormat{3, 30, true, true, Color{1, 2, 3}};
    Paragraph justified = para({{CharFormat{0, 24, false, false, {}}, " leading blank"}}, Align::Justify);
    d.set_paragraphs({a, empty, broken, justified});

    std::string rtf = write_rtf(d);
    EXPECT_EQ(parse_rtf(rtf), d) << rtf;
    // Specials are escaped, high bytes written as hex escapes.
    EXPECT_NE(rtf.find("Bold \\{x\\} \\\\ \\'e9\\'ff"), std::string::npos) << rtf;
}

TEST(RtfWriter, ConvertedReportFixtureRoundTrips) {
    Document d = parse_rtf(test::read_bytes(test::fixture("richtext/report.rtf")));
    EXPECT_EQ(parse_rtf(write_rtf(d)), d);
}

// ---- editing -------------------------------------------------------------------

TEST(DocumentEditing, EraseAcrossParagraphsJoinsThem) {
    Document d = doc_of({para({{fmt(24, true), "Hello"}}), para({{fmt(24), "big"}}), para({{fmt(20), "World"}})});
    ASSERT_EQ(d.plain_text(), "Hello\nbig\nWorld");
    // The range covers two paragraph borders, each counted as one position: 2 + 1 + 3 + 1 + 2 = 9.
    erase(d, 3, 9);  // "lo\nbig\nWo"
    EXPECT_EQ(d.plain_text(), "Helrld");
    ASSERT_EQ(d.paragraph_count(), 1u);
    ASSERT_EQ(d.paragraph(0).runs.size(), 2u);
    EXPECT_TRUE(d.paragraph(0).runs[0].format.bold);
    EXPECT_EQ(d.paragraph(0).runs[1].format.half_points, 20);
    // The joined paragraph ends with the mark of the last one.
    EXPECT_EQ(d.paragraph(0).mark.half_points, 20);
}

TEST(DocumentEditing, InsertTextSplitsParagraphsAndTakesFormatBefore) {
    Document d = doc_of({para({{fmt(24, true), "AB"}, {fmt(24), "CD"}})});
    // The pair \r\n makes one border, so three positions are inserted and the returned end is 2 +
    // 3 = 5, just before "C".
    std::size_t end = insert_text(d, 2, "x\r\ny");
    EXPECT_EQ(d.plain_text(), "ABx\nyCD");
    EXPECT_EQ(end, 5u);
    ASSERT_EQ(d.paragraph_count(), 2u);
    EXPECT_EQ(d.paragraph(0).runs.back().text, "ABx");
    EXPECT_TRUE(d.paragraph(0).runs.back().format.bold);
    EXPECT_TRUE(d.paragraph(1).runs[0].format.bold);  // "y"
    EXPECT_FALSE(d.paragraph(1).runs[1].format.bold);  // "CD"
}

TEST(DocumentEditing, SliceThenInsertFragmentKeepsFormats) {
    Document d = doc_of({para({{fmt(24), "one "}, {fmt(24, true), "two"}}), para({{fmt(30), "three"}})});
    Document part = slice(d, 4, 5);  // "two\nt"
    EXPECT_EQ(part.plain_text(), "two\nt");
    Document target = doc_of({para({{fmt(24), "[]"}})});
    // The fragment is five positions long, "two", a border and "t", so the end returned is 1 + 5 =
    // 6, in front of the closing bracket.
    std::size_t end = insert_fragment(target, 1, part);
    EXPECT_EQ(target.plain_text(), "[two\nt]");
    EXPECT_EQ(end, 6u);
    ASSERT_EQ(target.paragraph_count(), 2u);
    EXPECT_TRUE(target.paragraph(0).runs[1].format.bold);
    EXPECT_EQ(target.paragraph(1).runs[0].format.half_points, 30);
}

TEST(DocumentEditing, PositionsPastTheEndAreClamped) {
    Document d = doc_of({para({{fmt(24), "abc"}})});
    erase(d, 2, 100);
    EXPECT_EQ(d.plain_text(), "ab");
    // A start beyond the end leaves the text alone, while the erase above it, which starts inside,
    // is cut to the one character that is left.
    erase(d, 50, 1);
    EXPECT_EQ(d.plain_text(), "ab");
    insert_text(d, 999, "!");
    EXPECT_EQ(d.plain_text(), "ab!");
    EXPECT_EQ(slice(d, 10, 10).plain_text(), "");
    Document empty;
    insert_text(empty, 0, "x");
    EXPECT_EQ(empty.plain_text(), "x");
}

// ---- the lean model against the paragraph-object model ------------------------------
// The document used to hold each paragraph as an object with its runs'
// strings. That model's editing, kept here as it was, is the reference the
// lean model must match edit for edit: every character, run and mark.
namespace reference {

struct Doc {
    std::vector<Font> fonts;
    int default_font = 0;
    std::vector<Paragraph> paragraphs;

    // An unknown number falls back to the default font, and the result is null when the table
    // lacks that one too. The pointer refers into the fonts vector, so adding a font to the same
    // document can invalidate it.
    const Font* font(int number) const {
        for (const Font& f : fonts)
            if (f.number == number) return &f;
        for (const Font& f : fonts)
            if (f.number == default_font) return &f;
        return nullptr;
    }
    // Borders stand between paragraphs only, so there is one fewer than paragraphs: "Hello",
    // "big", "World" gives 2 + 5 + 3 + 5 = 15. The early return keeps the unsigned subtraction
    // from wrapping on an empty document.
    std::size_t length() const {
        if (paragraphs.empty()) return 0;
        std::size_t n = paragraphs.size() - 1;
        for (const Paragraph& p : paragraphs) n += p.length();
        return n;
    }
};

Doc of(const Document& d) { return Doc{d.fonts, d.default_font, d.paragraphs()}; }

// Walks the paragraphs, taking each one's length and its border off the position. A position equal
// to the length is the end of that paragraph, not the start of the next: with lengths 13 and 0,
// position 13 is {0, 13} and 14 is {1, 0}. Positions past the end give the end of the last
// paragraph.
Place place_of(const Doc& doc, std::size_t position) {
    if (doc.paragraphs.empty()) return {};
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        std::size_t len = doc.paragraphs[i].length();
        if (position <= len) return {i, position};
        position -= len + 1;
    }
    std::size_t last = doc.paragraphs.size() - 1;
    return {last, doc.paragraphs[last].length()};
}

// Appends to both outputs without clearing them, so callers can collect into a list already begun.
// A run that ends at the offset goes before, one that starts there goes after, and a run across it
// is cut in two with its format on both halves: "Bold", " plain " at 6 gives "Bold", " p" and
// "lain ".
void split_runs(const Paragraph& p, std::size_t offset, std::vector<Run>& before, std::vector<Run>& after) {
    std::size_t at = 0;
    for (const Run& r : p.runs) {
        std::size_t end = at + r.text.size();
        if (end <= offset) before.push_back(r);
        else if (at >= offset) after.push_back(r);
        else {
            before.push_back({r.format, r.text.substr(0, offset - at)});
            after.push_back({r.format, r.text.substr(offset - at)});
        }
        at = end;
    }
}

CharFormat format_at(const Paragraph& p, std::size_t offset) {
    std::size_t at = 0;
    for (const Run& r : p.runs) {
        // The offset must lie after the run's start and may equal its end, so at a border between
        // runs the character before decides. With runs of 4 and 7 characters, offset 4 takes the
        // first format and 5 the second.
        if (!r.text.empty() && offset > at && offset <= at + r.text.size()) return r.format;
        at += r.text.size();
    }
    // Offset 0 has no character before it and takes the first run's format; a paragraph without
    // runs has only its mark to give.
    if (!p.runs.empty()) return p.runs.front().format;
    return p.mark;
}

// Keeps alignment, tabs, shade and mark. The page break is dropped because it belongs to the
// paragraph's beginning: a piece made from these properties would otherwise start a page of its
// own.
Paragraph properties_of(const Paragraph& p) {
    Paragraph q = p;
    q.runs.clear();
    q.page_break_before = false;
    return q;
}

// Inserting needs a paragraph to act as host. The mark gets the document's default font, which
// need not be the number a fresh CharFormat holds.
void ensure_paragraph(Doc& doc) {
    if (doc.paragraphs.empty()) {
        Paragraph p;
        p.mark = CharFormat{};
        p.mark.font = doc.default_font;
        doc.paragraphs.push_back(p);
    }
}

std::vector<Paragraph> slice(const Doc& doc, std::size_t start, std::size_t length) {
    std::vector<Paragraph> out;
    std::size_t total = doc.length();
    // The start must be clamped before the length, or total - start would wrap around for a start
    // past the end.
    if (start > total) start = total;
    length = std::min(length, total - start);
    if (doc.paragraphs.empty()) return out;
    Place a = place_of(doc, start), b = place_of(doc, start + length);
    // The loop includes both end paragraphs, so a zero length on a document with paragraphs still
    // yields one piece, with no text but with its paragraph's properties.
    for (std::size_t i = a.paragraph; i <= b.paragraph; ++i) {
        const Paragraph& p = doc.paragraphs[i];
        std::size_t from = i == a.paragraph ? a.offset : 0;
        std::size_t to = i == b.paragraph ? b.offset : p.length();
        std::vector<Run> before, mid, tail;
        split_runs(p, from, before, mid);
        Paragraph piece = properties_of(p);
        // A page break inside the range is kept. The first piece loses its own even when the slice
        // starts at offset 0.
        if (i != a.paragraph) piece.page_break_before = p.page_break_before;
        Paragraph rest;
        rest.runs = mid;
        // The second cut works on what the first left over, so its offset is counted from there:
        // to - from, not to.
        split_runs(rest, to - from, piece.runs, tail);
        normalize(piece);
        out.push_back(piece);
    }
    return out;
}

// Joins what stands before the range in the first paragraph to what stands after it in the last.
// The result keeps the first paragraph's alignment, tabs, shade and page break but ends with the
// last one's mark, since the last one's end is the one that survives.
void erase(Doc& doc, std::size_t start, std::size_t length) {
    std::size_t total = doc.length();
    if (start >= total || length == 0 || doc.paragraphs.empty()) return;
    length = std::min(length, total - start);
    Place a = place_of(doc, start), b = place_of(doc, start + length);
    Paragraph& first = doc.paragraphs[a.paragraph];
    const Paragraph& last = doc.paragraphs[b.paragraph];
    std::vector<Run> keep, dropped, drop2, tail;
    // Both cuts are taken before anything is changed, because first and last are the same object
    // when the range stays inside one paragraph.
    split_runs(first, a.offset, keep, dropped);
    split_runs(last, b.offset, drop2, tail);
    CharFormat mark = last.mark;
    keep.insert(keep.end(), tail.begin(), tail.end());
    first.runs = std::move(keep);
    if (b.paragraph != a.paragraph) first.mark = mark;
    normalize(first);
    // Removes the paragraphs after the first up to and including the last; the range is empty when
    // both are the same.
    doc.paragraphs.erase(doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(a.paragraph) + 1,
                         doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(b.paragraph) + 1);
}

// Returns the position just after the inserted content. A fragment without paragraphs adds no
// text, though a document that had no paragraphs has gained an empty one by then.
std::size_t insert_fragment(Doc& doc, std::size_t position, const Doc& fragment) {
    ensure_paragraph(doc);
    if (fragment.paragraphs.empty()) return std::min(position, doc.length());
    position = std::min(position, doc.length());
    // Font numbers mean something only within their own table, so fonts are matched by name. One
    // without a match is added under the highest number plus one: into a table of Courier New 0
    // and Times New Roman 1, a fragment's Times New Roman 0 becomes 1 and its Arial 5 is added as
    // 2.
    auto map_font = [&](int number) {
        const Font* f = fragment.font(number);
        if (!f) return doc.default_font;
        for (const Font& g : doc.fonts)
            if (g.name == f->name) return g.number;
        Font added = *f;
        int next = 0;
        for (const Font& g : doc.fonts) next = std::max(next, g.number + 1);
        added.number = next;
        doc.fonts.push_back(added);
        return added.number;
    };
    // The fonts are renumbered in a copy, which leaves the caller's fragment as it was.
    std::vector<Paragraph> pieces = fragment.paragraphs;
    for (Paragraph& p : pieces) {
        for (Run& r : p.runs) r.format.font = map_font(r.format.font);
        p.mark.font = map_font(p.mark.font);
    }
    Place at = place_of(doc, position);
    Paragraph& host = doc.paragraphs[at.paragraph];
    std::vector<Run> before, after;
    split_runs(host, at.offset, before, after);
    Paragraph tail_props = host;
    tail_props.runs.clear();
    tail_props.page_break_before = false;
    // This is the fragment's length in positions, its characters plus the borders between its
    // pieces.
    std::size_t inserted = pieces.size() - 1;
    for (const Paragraph& p : pieces) inserted += p.length();
    // A single piece adds only its runs: the host keeps its own mark and paragraph properties, and
    // those of the piece are ignored.
    if (pieces.size() == 1) {
        host.runs = before;
        host.runs.insert(host.runs.end(), pieces[0].runs.begin(), pieces[0].runs.end());
        host.runs.insert(host.runs.end(), after.begin(), after.end());
        normalize(host);
        return position + inserted;
    }
    std::vector<Paragraph> result;
    // The first resulting paragraph keeps the host's properties, page break included, but now ends
    // where the first piece ends and so takes that piece's mark.
    Paragraph first = host;
    first.runs = before;
    first.runs.insert(first.runs.end(), pieces[0].runs.begin(), pieces[0].runs.end());
    first.mark = pieces[0].mark;
    normalize(first);
    result.push_back(first);
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        Paragraph p = pieces[i];
        normalize(p);
        result.push_back(p);
    }
    Paragraph last = pieces.back();
    // The last paragraph has the fragment's properties but ends where the host ended, so the
    // host's mark moves here along with the text behind the insertion point.
    last.mark = tail_props.mark;
    last.runs.insert(last.runs.end(), after.begin(), after.end());
    normalize(last);
    result.push_back(last);
    // The reference to the host is invalid from here on. Everything needed from it has been copied
    // into the result, which takes its index.
    doc.paragraphs.erase(doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.paragraph));
    doc.paragraphs.insert(doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.paragraph), result.begin(),
                          result.end());
    return position + inserted;
}

// Turns the text into a fragment whose paragraphs all have the host's properties, then lets
// insert_fragment place it. Without a given format, the text takes the one format_at finds at the
// insertion point.
std::size_t insert_text(Doc& doc, std::size_t position, const std::string& text, const CharFormat* format) {
    ensure_paragraph(doc);
    position = std::min(position, doc.length());
    Place at = place_of(doc, position);
    CharFormat fmt = format ? *format : format_at(doc.paragraphs[at.paragraph], at.offset);
    Doc frag{doc.fonts, doc.default_font, {}};
    Paragraph props = properties_of(doc.paragraphs[at.paragraph]);
    frag.paragraphs.push_back(props);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Skips the \r of a \r\n pair and leaves the \n to make the border; a lone \r or \n makes
        // one too. "p\r\nq\rr\n" thus gives the four paragraphs "p", "q", "r" and an empty one,
        // six positions in all.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            frag.paragraphs.back().mark = fmt;
            frag.paragraphs.push_back(props);
            continue;
        }
        Paragraph& p = frag.paragraphs.back();
        // A run is created only when a character arrives, so empty lines have no runs and carry
        // their format in the mark alone.
        if (p.runs.empty()) p.runs.push_back({fmt, {}});
        p.runs.back().text += c;
    }
    frag.paragraphs.back().mark = fmt;
    return insert_fragment(doc, position, frag);
}

}  // namespace reference

// Runs of three formats, an empty paragraph, a shaded one with tab stops, a
// page break and marks unlike their runs: every border an edit can cross.
Document edit_fixture() {
    Paragraph a = para({{fmt(24, true), "Bold"}, {fmt(24), " plain "}, {fmt(20, false, true), "ul"}});
    a.mark = fmt(30);
    Paragraph empty;
    empty.mark = fmt(20, true);
    Paragraph shaded = para({{fmt(24), "a\tb"}, {CharFormat{1, 24, false, false, Color{9, 8, 7}}, "\xe9\x80"}},
                            Align::Right);
    shaded.tabs = {720, 1440};
    shaded.shade = Color{192, 192, 192};
    Paragraph broken = para({{fmt(24), "next\vpage"}});
    broken.page_break_before = true;
    // The four paragraphs hold 13, 0, 5 and 9 characters, so with three borders the length is 30
    // and they start at positions 0, 14, 15 and 21. The place checks further down rely on these
    // numbers.
    Document d = doc_of({a, empty, shaded, broken});
    d.fonts.push_back(Font{1, FontFamily::Roman, 0, 2, "Times New Roman"});
    return d;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the loops carry on and
// the text in what tells which edit went wrong.
void expect_same(const Document& lean, const reference::Doc& ref, const std::string& what) {
    ASSERT_EQ(lean.paragraphs(), ref.paragraphs) << what;
    ASSERT_EQ(lean.fonts, ref.fonts) << what;
    ASSERT_EQ(lean.length(), ref.length()) << what;
}

TEST(LeanModel, EveryEraseMatchesTheParagraphObjectModel) {
    const Document base = edit_fixture();
    const std::size_t n = base.length();
    // The bounds go past the end on purpose: the start reaches one beyond the length and the range
    // two beyond it, so clamping is compared as well.
    for (std::size_t start = 0; start <= n + 1; ++start)
        for (std::size_t length = 0; start + length <= n + 2; ++length) {
            Document lean = base;
            reference::Doc ref = reference::of(base);
            erase(lean, start, length);
            reference::erase(ref, start, length);
            expect_same(lean, ref, "erase " + std::to_string(start) + "," + std::to_string(length));
            ASSERT_EQ(slice(base, start, length).paragraphs(), reference::slice(reference::of(base), start, length))
                << "slice " << start << "," << length;
        }
}

TEST(LeanModel, EveryInsertMatchesTheParagraphObjectModel) {
    const Document base = edit_fixture();
    const CharFormat shaded{1, 30, true, true, Color{1, 2, 3}};
    struct Case {
        std::string text;
        const CharFormat* format;
    };
    // The texts cover a plain character, one border, a border alone, all three line endings at
    // once and no text at all, with the format both given and inherited.
    const std::vector<Case> cases = {
        {"x", nullptr}, {"x", &shaded}, {"a\nb", nullptr}, {"\r\n", nullptr}, {"p\r\nq\rr\n", &shaded}, {"", nullptr},
    };
    for (const Case& c : cases)
        for (std::size_t at = 0; at <= base.length() + 1; ++at) {
            Document lean = base;
            reference::Doc ref = reference::of(base);
            const std::size_t lean_end = insert_text(lean, at, c.text, c.format);
            const std::size_t ref_end = reference::insert_text(ref, at, c.text, c.format);
            EXPECT_EQ(lean_end, ref_end);
            expect_same(lean, ref, "insert \"" + c.text + "\" at " + std::to_string(at));
        }
    // A fragment with a font table of its own: its fonts are matched by name
    // or added.
    Document other = doc_of({para({{CharFormat{0, 24, true, false, {}}, "one"}}),
                             para({{CharFormat{5, 20, false, true, {}}, "two"}, {CharFormat{0, 24, false, false, {}}, "!"}})});
    // Replaces the table doc_of set up, so that number 0 means another font here than in the base
    // document and number 5 does not exist there.
    other.fonts = {Font{0, FontFamily::Roman, 0, 2, "Times New Roman"}, Font{5, FontFamily::Swiss, 0, 2, "Arial"}};
    // The text "one\ntwo!" is 8 positions long. Slices from 0 to 3 span two paragraphs and those
    // from 4 to 7 lie in one, so both ways of inserting a fragment are taken.
    for (std::size_t from = 0; from < other.length(); ++from) {
        const Document part = slice(other, from, 5);
        for (std::size_t at = 0; at <= base.length(); ++at) {
            Document lean = base;
            reference::Doc ref = reference::of(base);
            EXPECT_EQ(insert_fragment(lean, at, part), reference::insert_fragment(ref, at, reference::of(part)));
            expect_same(lean, ref, "fragment from " + std::to_string(from) + " at " + std::to_string(at));
        }
    }
}

// A report long enough that the document's tables pass 2 MiB, the size from
// which they are laid on large pages: read, copied, edited and freed as a
// short one is.
TEST(LeanModel, TablesOfMegabytesReadCopyAndEditAsShortOnes) {
    constexpr int kLines = 120000;  // over 2 MiB of paragraph records, twice as many runs
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1 Courier New;}}";
    std::vector<Paragraph> loose;
    loose.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        const std::string n = std::to_string(i);
        // The first blank after \plain only ends the control word and the second is text, so the
        // run reads " line". The last \par ends the last line without opening another paragraph.
        rtf += "\\plain\\b " + n + "\\plain  line\\par\r\n";
        loose.push_back(para({{fmt(24, true), n}, {fmt(24), " line"}}));
    }
    rtf += "}";
    const Document expected = doc_of(loose);

    Document read = parse_rtf(rtf);
    ASSERT_EQ(read.paragraph_count(), static_cast<std::size_t>(kLines));
    EXPECT_EQ(read, expected);

    Document copy = read;
    EXPECT_EQ(copy, expected);
    // From the middle of the 11th line to the middle of the tenth from the end.
    const std::size_t from = copy.paragraph_start(10) + 1;
    const std::size_t to = copy.paragraph_start(kLines - 10) + 3;
    erase(copy, from, to - from);
    ASSERT_EQ(copy.paragraph_count(), 20u);
    EXPECT_EQ(copy.paragraph(10), para({{fmt(24, true), "1" + std::to_string(kLines - 10).substr(3)},
                                        {fmt(24), " line"}}));
    EXPECT_EQ(copy.paragraph(19), loose.back());
    EXPECT_EQ(read, expected);  // the copy was edited, not the original
}

TEST(LeanModel, EqualDocumentsCompareEqualWhateverTheirTables) {
    // The same paragraphs reached by different edits hold their format tables
    // in different orders; the documents are still equal, and a change of
    // one format or one mark is seen.
    Document a = edit_fixture();
    Document b = edit_fixture();
    // The insertion and the erase cancel out in the text, but b has been through two edits that a
    // has not.
    insert_text(b, 0, "zz", nullptr);
    erase(b, 0, 2);
    EXPECT_EQ(a, b);
    Document c = a;
    c.set_align(1, Align::Center);
    EXPECT_NE(a, c);
    std::vector<Paragraph> ps = a.paragraphs();
    ps[2].mark.bold = !ps[2].mark.bold;
    Document d = a;
    d.set_paragraphs(ps);
    EXPECT_NE(a, d);
    EXPECT_EQ(a.plain_text(), "Bold plain ul\n\na\tb\xe9\x80\nnext\vpage");
    EXPECT_EQ(place_of(a, 13).paragraph, 0u);
    EXPECT_EQ(place_of(a, 14).paragraph, 1u);
    EXPECT_EQ(place_of(a, 15).paragraph, 2u);
    EXPECT_EQ(position_of(a, Place{3, 2}), 23u);
}

// ---- layout ----------------------------------------------------------------------
// The printing layer's monospaced metrics: at 12 pt a character is
// 144.0234375 twips wide and a line 271.875 twips high.

constexpr double kChar12 = 240.0 * 1229 / 2048;
constexpr double kLine12 = 240.0 * 2320 / 2048;

Layout lay(const Document& d) { return layout_document(d, print::MonospaceMetrics()); }

TEST(Layout, LinesPerPageComeFromLineHeightAndMargins) {
    std::vector<Paragraph> ps(100, para({{fmt(24), "x"}}));
    Document d = doc_of(ps);  // letter paper, margins 1440 top and bottom: 12960 twips of text
    Layout l = lay(d);
    // 12960 / 271.875 is 47.67, and only whole lines count, so 100 lines fill two pages of 47 and
    // leave 6 for the third.
    int per_page = static_cast<int>(12960 / kLine12);  // 47
    ASSERT_EQ(per_page, 47);
    ASSERT_EQ(l.pages.size(), 3u);
    EXPECT_EQ(l.pages[0].lines.size(), 47u);
    EXPECT_EQ(l.pages[1].lines.size(), 47u);
    EXPECT_EQ(l.pages[2].lines.size(), 6u);
    EXPECT_DOUBLE_EQ(l.pages[1].lines[0].top, 1440);
    EXPECT_DOUBLE_EQ(l.pages[1].lines[1].top, 1440 + kLine12);
    // Smaller type fits more lines.
    std::vector<Paragraph> small(100, para({{fmt(12), "x"}}));
    // At 6 pt a line is 135.9375 twips high, and 12960 / 135.9375 is 95.3.
    EXPECT_EQ(lay(doc_of(small)).pages[0].lines.size(), 95u);
}

TEST(Layout, PageBreaks) {
    Paragraph brk = para({{fmt(24), "after"}});
    brk.page_break_before = true;
    // A break starts a new page...
    EXPECT_EQ(lay(doc_of({para({{fmt(24), "a"}}), brk})).pages.size(), 2u);
    // ...two in a row leave an empty page between...
    EXPECT_EQ(lay(doc_of({para({{fmt(24), "a"}}), brk, brk})).pages.size(), 3u);
    // ...and one that falls where a full page has just ended adds no empty page.
    std::vector<Paragraph> ps(47, para({{fmt(24), "x"}}));
    ps.push_back(brk);
    Layout l = lay(doc_of(ps));
    ASSERT_EQ(l.pages.size(), 2u);
    EXPECT_EQ(l.pages[1].lines.size(), 1u);
}

TEST(Layout, EmptyParagraphTakesTheHeightOfItsMark) {
    Paragraph empty;
    empty.mark = fmt(48);
    Layout l = lay(doc_of({empty, para({{fmt(24), "x"}})}));
    ASSERT_EQ(l.pages[0].lines.size(), 2u);
    EXPECT_DOUBLE_EQ(l.pages[0].lines[0].height, 2 * kLine12);
    EXPECT_DOUBLE_EQ(l.pages[0].lines[1].top, 1440 + 2 * kLine12);
}

TEST(Layout, WrapsAtBlanksAndBreaksOverlongWords) {
    Document d = doc_of({para({{fmt(24), "aaaa bbbb cccc"}}), para({{fmt(24), "abcdefghijklmnop"}})});
    d.page.margin_left = 1000;
    d.page.margin_right = 1000;
    // Ten characters to the paper's edge, where a line wraps: the right
    // margin leaves room for fewer, and a line runs into it as in the viewer.
    d.page.paper_width = 1000 + static_cast<int>(10 * kChar12) + 1;
    Layout l = lay(d);
    const auto& lines = l.pages[0].lines;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].fragments[0].text, "aaaa bbbb ");
    EXPECT_EQ(lines[1].fragments[0].text, "cccc");
    EXPECT_EQ(lines[1].start, 10u);
    EXPECT_EQ(lines[2].fragments[0].text, "abcdefghij");
    EXPECT_EQ(lines[3].fragments[0].text, "klmnop");
    // The first paragraph has 14 characters and its border takes one position, so the second
    // starts at 15 and its second line ten characters later.
    EXPECT_EQ(lines[3].start, 25u);
}

// A rule that the screen shows whole at the paper's edge runs past it on
// paper by part of its last dash: it stays one line while that dash stands
// on the paper by more than half, and breaks when it would not.
TEST(Layout, RuleRunningPastThePapersEdgeStaysWholeWhileItsLastDashIsMostlyOnIt) {
    struct Case {
        double past;  // of the last dash, beyond the paper's edge
        std::size_t lines;
    };
    for (const Case& c : {Case{0.3, 1}, Case{0.45, 1}, Case{0.55, 2}}) {
        SCOPED_TRACE(c.past);
        Document d = doc_of({para({{fmt(24), std::string(20, '-')}})});
        d.page.margin_left = 1000;
        d.page.margin_right = 1000;
        // Puts the paper's edge at 20 - past dashes from the left margin. With 0.45 the last dash
        // still has 55 percent on the paper and the line holds; with 0.55 only 45 percent is left,
        // and the line breaks after 19 dashes.
        d.page.paper_width = 1000 + static_cast<int>(std::lround((20 - c.past) * kChar12));
        const Layout l = lay(d);
        const auto& lines = l.pages[0].lines;
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0].fragments[0].text.size(), c.lines == 1 ? 20u : 19u);
    }
}

TEST(Layout, AlignmentAndTabsPlaceTheText) {
    Paragraph tabbed = para({{fmt(24), "a\tb"}});
    tabbed.tabs = {2000};
    Document d = doc_of({para({{fmt(24), "abcd"}}, Align::Center), para({{fmt(24), "abcd"}}, Align::Right),
                         tabbed, para({{fmt(24), "x\ty"}})});
    d.default_tab = 1134;
    Layout l = lay(d);
    const auto& lines = l.pages[0].lines;
    double area = 12240 - 1800 - 1800;
    EXPECT_DOUBLE_EQ(lines[0].fragments[0].x, 1800 + (area - 4 * kChar12) / 2);
    EXPECT_DOUBLE_EQ(lines[1].fragments[0].x, 1800 + area - 4 * kChar12);
    ASSERT_EQ(lines[2].fragments.size(), 2u);
    // A tab starts a new fragment, so fragment 1 is the text behind it. Stops are measured from
    // the left margin: the paragraph's own at 2000, or the default of 1134 where it sets none.
    EXPECT_DOUBLE_EQ(lines[2].fragments[1].x, 1800 + 2000);
    EXPECT_DOUBLE_EQ(lines[3].fragments[1].x, 1800 + 1134);
}

TEST(Layout, MarginsLargerThanThePaperStillPutOneLineOnEachPage) {
    Document d = doc_of({para({{fmt(24), "a"}}), para({{fmt(24), "b"}}), para({{fmt(24), "c"}})});
    // The two margins add up to 20000 twips on paper 15840 high, so the text height is negative.
    // Each page must still take a line, or the layout would never get through the text.
    d.page.margin_top = 10000;
    d.page.margin_bottom = 10000;
    d.page.margin_left = 20000;
    EXPECT_EQ(lay(d).pages.size(), 3u);
    // A document without any text still lays out as one page.
    EXPECT_EQ(lay(Document{}).pages.size(), 1u);
}

}  // namespace
}  // namespace tessaly::richtext
