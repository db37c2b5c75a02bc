#pragma once
// The document model of the text control: paragraphs of formatted runs, the
// font and page settings that came with the file, all lengths in twips.
//
// Text is kept in the program's single-byte Windows-1252 form. Inside a run a
// tab is '\t' and a line break within the paragraph is '\v'; paragraphs are
// separate objects. A position in the document counts every character of the
// paragraphs plus one for each break between two paragraphs, so a document
// reads as its paragraphs joined by '\n' (see plain_text()).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::richtext {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Color&) const = default;
};

struct CharFormat {
    int font = 0;          // number of an entry of the font table
    int half_points = 24;  // size in half points (24 = 12 pt)
    bool bold = false;
    bool underline = false;
    std::optional<Color> shade;  // background of the characters
    bool operator==(const CharFormat&) const = default;
};

struct Run {
    CharFormat format;
    std::string text;
    bool operator==(const Run&) const = default;
};

enum class Align { Left, Center, Right, Justify };

struct Paragraph {
    std::vector<Run> runs;
    Align align = Align::Left;
    std::vector<int> tabs;  // tab stops in twips from the left margin, ascending
    bool page_break_before = false;
    std::optional<Color> shade;  // background of the whole paragraph
    CharFormat mark;             // format of the paragraph mark (sizes an empty line)

    std::string text() const;
    std::size_t length() const;
    bool operator==(const Paragraph&) const = default;
};

enum class FontFamily { Nil, Roman, Swiss, Modern, Script, Decor, Tech };

struct Font {
    int number = 0;
    FontFamily family = FontFamily::Nil;
    int charset = 0;
    int pitch = 0;  // 0 default, 1 fixed, 2 variable
    std::string name;
    bool operator==(const Font&) const = default;
};

struct PageGeometry {
    int paper_width = 12240;
    int paper_height = 15840;
    int margin_left = 1800;
    int margin_right = 1800;
    int margin_top = 1440;
    int margin_bottom = 1440;
    bool landscape = false;  // set by the file's landscape flag
    bool operator==(const PageGeometry&) const = default;
};

struct Document {
    std::vector<Font> fonts;
    int default_font = 0;
    int default_tab = 720;
    PageGeometry page;
    std::vector<Paragraph> paragraphs;

    // The entry with that number, else the default font's, else nullptr.
    const Font* font(int number) const;
    std::string font_name(int number) const;
    CharFormat default_format() const;

    // Paragraphs joined by '\n'; positions index into this text.
    std::string plain_text() const;
    std::size_t length() const;
    bool operator==(const Document&) const = default;
};

// Where a document position falls: paragraph index and offset inside it.
struct Place {
    std::size_t paragraph = 0;
    std::size_t offset = 0;
};
Place place_of(const Document& doc, std::size_t position);
std::size_t position_of(const Document& doc, Place place);

// Joins neighbouring runs of equal format and drops empty runs.
void normalize(Paragraph& paragraph);

// The part of the document from `start`, `length` characters long, with its
// formatting (what a copy takes). Clamped to the document.
Document slice(const Document& doc, std::size_t start, std::size_t length);
// Removes that part; paragraphs on both sides of a removed break are joined.
void erase(Document& doc, std::size_t start, std::size_t length);
// Inserts plain text at `position` in `format` (or in the format of the
// character before it when none is given). '\n' and "\r\n" start a new
// paragraph. Returns the position after the inserted text.
std::size_t insert_text(Document& doc, std::size_t position, const std::string& text,
                        const CharFormat* format = nullptr);
// Inserts the paragraphs of a fragment (as slice() gives) with their formats.
std::size_t insert_fragment(Document& doc, std::size_t position, const Document& fragment);

}  // namespace tessaly::richtext
