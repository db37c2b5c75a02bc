// A face built from a small hand-made TrueType font: its widths, and the
// subset that keeps only the glyphs used (and the parts of a composite).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/pdf/font_face.h"

namespace tessaly::pdf {
namespace {

// TrueType stores numbers with the high byte first. Bits above the low sixteen are dropped.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v >> 16);
    put16(s, v & 0xFFFF);
}
unsigned get16(const std::string& s, size_t at) {
    // Without the unsigned casts, a byte of 0x80 or more could be sign-extended and spoil the high
    // bits.
    return (static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]);
}
std::uint32_t get32(const std::string& s, size_t at) { return (get16(s, at) << 16) | get16(s, at + 2); }

// Four glyphs: 0 and 1 and 2 simple, 3 a composite drawn from glyph 2.
// 'A' is glyph 3, 'B' glyph 1; every other byte has none (glyph 0).
FaceTables test_face() {
    FaceTables t;
    t.family = "Test Face";
    // Fields not set stay zero. That includes indexToLocFormat at offset 50, so the loca table
    // below uses the short form: 16-bit offsets divided by two.
    std::string head(54, '\0');
    // At 1000 units per em a font unit is already a thousandth of the size, so the advances below
    // reappear unchanged as widths.
    head[18] = 0x03, head[19] = static_cast<char>(0xE8);  // 1000 units per em
    t.tables["head"] = head;
    std::string hhea(36, '\0');
    hhea[4] = 0x03, hhea[5] = 0x20;                          // ascender 800
    hhea[6] = static_cast<char>(0xFF), hhea[7] = 0x38;       // descender -200
    // The low byte of the metric count: four full pairs in hmtx, one for each glyph.
    hhea[35] = 4;
    t.tables["hhea"] = hhea;
    std::string maxp;
    put32(maxp, 0x00005000);
    put16(maxp, 4);
    t.tables["maxp"] = maxp;
    std::string hmtx;
    for (unsigned advance : {500u, 600u, 700u, 800u}) {
        put16(hmtx, advance);
        put16(hmtx, 0);
    }
    t.tables["hmtx"] = hmtx;
    std::string glyf, loca;
    // Notes where the glyph starts, then writes 12 bytes: a contour count of 1, nine mark bytes
    // and a NUL. The length must be even because loca stores half the offset; the three glyphs
    // start at 0, 12 and 24, stored as 0, 6 and 12. The mark lets a test recognise the glyph in a
    // subset.
    auto simple = [&](char mark) {
        put16(loca, static_cast<unsigned>(glyf.size() / 2));
        put16(glyf, 1);
        glyf += std::string(9, mark);
        glyf += '\0';
    };
    simple('0');
    simple('1');
    simple('2');
    put16(loca, static_cast<unsigned>(glyf.size() / 2));
    // A negative contour count, here -1, marks a composite. With its box, flags, part number, two
    // word arguments and two bytes of padding it takes 20 bytes.
    put16(glyf, 0xFFFF);           // a composite
    glyf += std::string(8, '\0');  // its box
    put16(glyf, 0x0001);           // arguments are words; no more components
    // The part is named by glyph number, so a subset must either keep the numbering or rewrite
    // this field.
    put16(glyf, 2);
    put32(glyf, 0);
    glyf += std::string(2, '\0');
    // A closing offset, 56 / 2 = 28. A glyph's length is the next offset minus its own, so four
    // glyphs need five entries.
    put16(loca, static_cast<unsigned>(glyf.size() / 2));
    t.tables["glyf"] = glyf;
    t.tables["loca"] = loca;
    t.glyphs['A'] = 3;
    t.glyphs['B'] = 1;
    return t;
}

// The table of a font program by its tag: (offset, length).
std::pair<size_t, size_t> table_of(const std::string& font, const std::string& tag) {
    const unsigned count = get16(font, 4);
    for (unsigned i = 0; i < count; ++i) {
        // The directory follows a 12-byte header in 16-byte records: tag, checksum, offset,
        // length. Offset and length therefore sit 8 and 12 bytes into the record.
        const size_t rec = 12 + 16 * static_cast<size_t>(i);
        if (font.compare(rec, 4, tag) == 0) return {get32(font, rec + 8), get32(font, rec + 12)};
    }
    return {0, 0};
}

TEST(FontFace, WidthsAreTheAdvancesInThousandthsOfTheSize) {
    const FontFace face(test_face());
    ASSERT_EQ(face.kind(), FontFace::Kind::TrueType);
    EXPECT_EQ(face.width('A'), 800);
    EXPECT_EQ(face.width('B'), 600);
    EXPECT_EQ(face.width('z'), 500);  // no glyph: the .notdef's advance
    // (800 + 600) * 10 / 1000 = 14.
    EXPECT_DOUBLE_EQ(face.text_width("AB", 10), 14);
    EXPECT_EQ(face.ascent(), 800);
    EXPECT_EQ(face.descent(), -200);
    const std::string dictionary = face.font_dictionary("X", 7);
    EXPECT_NE(dictionary.find("/FirstChar 0 /LastChar 255 /Widths [500 "), std::string::npos) << dictionary;
    // Widths run from code 0, so A and B stand at 65 and 66. C has no glyph and falls back to 500.
    EXPECT_NE(dictionary.find(" 800 600 500 "), std::string::npos) << "the widths of A and B";
    EXPECT_NE(dictionary.find("/Encoding /WinAnsiEncoding /FontDescriptor 7 0 R"), std::string::npos);
}

TEST(FontFace, SubsetKeepsTheUsedGlyphsAndTheirPartsOnly) {
    const FontFace face(test_face());
    std::array<bool, 256> used{};
    used['A'] = true;
    const FontFace::Program program = face.program(used);
    const std::string& font = program.bytes;
    EXPECT_EQ(program.entries, "/Length1 " + std::to_string(font.size()));
    const auto [loca_at, loca_size] = table_of(font, "loca");
    const auto [glyf_at, glyf_size] = table_of(font, "glyf");
    // The source has 16-bit offsets, but the subset is written with 32-bit ones, four bytes for
    // each of the five entries.
    ASSERT_EQ(loca_size, 5u * 4) << "long offsets for four glyphs";
    std::vector<std::uint32_t> lengths;
    // Glyph numbers are kept: B's unused glyph stays in place with length zero, so the composite's
    // reference to glyph 2 still holds.
    for (size_t g = 0; g < 4; ++g) lengths.push_back(get32(font, loca_at + 4 * (g + 1)) - get32(font, loca_at + 4 * g));
    // .notdef, not B, the part of A, and A.
    EXPECT_EQ(lengths, (std::vector<std::uint32_t>{12, 0, 12, 20}));
    // Skips the 12 bytes of .notdef and the two-byte contour count. As glyph 1 is empty, the marks
    // found here must be those of glyph 2.
    EXPECT_EQ(font.substr(glyf_at + 12 + 2, 3), "222");
    EXPECT_EQ(get16(font, table_of(font, "head").first + 50), 1u) << "indexToLocFormat: long";
    // The whole program sums to the magic number once its head is adjusted.
    ASSERT_EQ(font.size() % 4, 0u);
    // The sum is meant to wrap at 32 bits, as TrueType checksums do.
    std::uint32_t sum = 0;
    for (size_t i = 0; i < font.size(); i += 4) sum += get32(font, i);
    EXPECT_EQ(sum, 0xB1B0AFBAu);

    const std::string name = face.base_name(used);
    // A subset's name is six capitals, a plus sign and the family name with its space removed.
    EXPECT_TRUE(std::regex_match(name, std::regex("[A-Z]{6}\\+TestFace"))) << name;
    used['B'] = true;
    EXPECT_NE(face.base_name(used), name) << "another subset, another tag";
    EXPECT_NE(face.descriptor(name, 9).find("/Ascent 800 /Descent -200"), std::string::npos);
    EXPECT_NE(face.descriptor(name, 9).find("/FontFile2 9 0 R"), std::string::npos);
}

TEST(FontFace, FacesWithoutTrueTypeOutlines) {
    FaceTables cff = test_face();
    cff.tables.erase("glyf");
    cff.tables.erase("loca");
    cff.tables["CFF "] = "cff program";
    const FontFace whole(cff);
    EXPECT_EQ(whole.kind(), FontFace::Kind::Cff);
    // No byte is marked as used, yet the CFF table comes back whole. As nothing is cut away, the
    // base name below has no subset tag.
    const FontFace::Program program = whole.program({});
    EXPECT_EQ(program.bytes, "cff program");
    EXPECT_EQ(program.entries, "/Subtype /Type1C");
    EXPECT_EQ(whole.base_name({}), "TestFace");
    EXPECT_NE(whole.descriptor("TestFace", 3).find("/FontFile3 3 0 R"), std::string::npos);

    FaceTables broken = test_face();
    // Without head the outlines cannot be used, so the face falls back to Courier: 600 for the
    // width of A and no font descriptor in its dictionary.
    broken.tables.erase("head");
    const FontFace courier(broken);
    EXPECT_EQ(courier.kind(), FontFace::Kind::Standard);
    EXPECT_EQ(courier.postscript_name(), "Courier");
    EXPECT_EQ(courier.width('A'), 600);
    EXPECT_EQ(courier.font_dictionary("Courier", 0).find("/FontDescriptor"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::pdf
