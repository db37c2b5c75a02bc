#pragma once
// The document model of the text control: paragraphs of formatted runs, the
// font and page settings that came with the file, all lengths in twips.
//
// Text is kept in the program's single-byte Windows-1252 form. Inside a run a
// tab is '\t' and a line break within the paragraph is '\v'. A position in the
// document counts every character of the paragraphs plus one for each break
// between two paragraphs, so a document reads as its paragraphs joined by
// '\n' (see plain_text()).
//
// A report of hundreds of pages is tens of thousands of paragraphs, nearly
// all in the same few formats: the document keeps the text of all of them in
// one string (joined as plain_text() reads), each paragraph as a small record
// and each run as its length and an entry of a table of the formats in use;
// paragraphs of the same alignment, tab stops and shade share one entry of a
// table of paragraph styles. Paragraph and Run are the loose form a caller
// reads one paragraph in, or builds a document from.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/memory.h"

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

// What paragraphs of the same look share: alignment, tab stops and shade.
struct ParagraphStyle {
    Align align = Align::Left;
    std::vector<int> tabs;
    std::optional<Color> shade;
    bool operator==(const ParagraphStyle&) const = default;
};

// A run as the document holds it: so many characters in an entry of its
// format table.
struct RunSpan {
    std::uint32_t length = 0;
    std::uint32_t format = 0;
};

// A run of a paragraph, read in place: valid until the document changes.
struct RunView {
    const CharFormat& format;
    std::string_view text;
};

class Document {
public:
    std::vector<Font> fonts;
    int default_font = 0;
    int default_tab = 720;
    PageGeometry page;

    // The entry with that number, else the default font's, else nullptr.
    const Font* font(int number) const;
    std::string font_name(int number) const;
    CharFormat default_format() const;

    // Paragraphs joined by '\n'; positions index into this text.
    std::string plain_text() const { return text_; }
    const std::string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }

    // ---- paragraphs, read in place -------------------------------------------------
    std::size_t paragraph_count() const { return paras_.size(); }
    bool empty() const { return paras_.empty(); }
    // Position of the paragraph's first character, and its length.
    std::size_t paragraph_start(std::size_t i) const { return paras_[i].start; }
    std::size_t paragraph_length(std::size_t i) const { return paragraph_end(i) - paras_[i].start; }
    std::string_view paragraph_text(std::size_t i) const;
    const ParagraphStyle& style(std::size_t i) const { return styles_[paras_[i].style]; }
    Align align(std::size_t i) const { return style(i).align; }
    const std::vector<int>& tabs(std::size_t i) const { return style(i).tabs; }
    const std::optional<Color>& shade(std::size_t i) const { return style(i).shade; }
    bool page_break_before(std::size_t i) const { return paras_[i].page_break_before; }
    const CharFormat& mark(std::size_t i) const { return formats_[paras_[i].mark]; }
    std::size_t run_count(std::size_t i) const { return run_end(i) - paras_[i].first_run; }
    RunView run(std::size_t i, std::size_t k) const;
    // Calls f(RunView) for each run of paragraph i.
    template <class F>
    void for_each_run(std::size_t i, F&& f) const {
        std::size_t at = paras_[i].start;
        for (std::size_t k = paras_[i].first_run, end = run_end(i); k < end; ++k) {
            const RunSpan& r = runs_[k];
            f(RunView{formats_[r.format], std::string_view(text_).substr(at, r.length)});
            at += r.length;
        }
    }

    // ---- paragraphs in loose form ------------------------------------------------------
    Paragraph paragraph(std::size_t i) const;
    std::vector<Paragraph> paragraphs() const;
    void set_paragraphs(const std::vector<Paragraph>& paragraphs);
    void append_paragraph(const Paragraph& paragraph);
    // Replaces `count` paragraphs from `first` (at least one, all within the
    // document) by `with` (at least one).
    void replace_paragraphs(std::size_t first, std::size_t count, const std::vector<Paragraph>& with);
    void set_align(std::size_t i, Align align);

    // ---- building (the reader) -------------------------------------------------------------
    // The entry of the format table for f (added when new).
    std::uint32_t intern_format(const CharFormat& f);
    std::uint32_t intern_style(const ParagraphStyle& s);
    const CharFormat& format_entry(std::uint32_t index) const { return formats_[index]; }
    // Adds a paragraph: its text, its runs (lengths summing to the text's,
    // formats from intern_format) and its entries.
    void append_paragraph(std::string_view text, std::span<const RunSpan> runs, std::uint32_t style,
                          std::uint32_t mark, bool page_break_before);
    // Room for what a document of about this many paragraphs and characters needs.
    void reserve(std::size_t paragraphs, std::size_t characters);
    // Sets the font of every format through `map`; runs of a paragraph that
    // become equal are joined.
    template <class F>
    void map_fonts(F&& map) {
        bool changed = false;
        for (CharFormat& f : formats_) {
            const int to = map(f.font);
            changed = changed || to != f.font;
            f.font = to;
        }
        // Entries of the table are unequal and runs normal until a font changes.
        if (changed) rejoin_formats();
    }

    // Same fonts, settings and paragraphs, whatever the tables hold.
    bool operator==(const Document& other) const;

private:
    struct ParaRec {
        std::uint32_t start = 0;      // position of the first character
        std::uint32_t first_run = 0;  // index into runs_
        std::uint32_t style = 0;      // index into styles_
        std::uint32_t mark = 0;       // index into formats_
        bool page_break_before = false;
    };
    std::size_t paragraph_end(std::size_t i) const {
        return i + 1 < paras_.size() ? paras_[i + 1].start - 1 : text_.size();
    }
    std::size_t run_end(std::size_t i) const {
        return i + 1 < paras_.size() ? paras_[i + 1].first_run : runs_.size();
    }
    void rejoin_formats();
    void clear_paragraphs();
    void grow_text_for(std::size_t more);
    static constexpr std::size_t kGrowOnLargePages = std::size_t{2} << 20;

    std::string text_;
    // A long report's tables fill megabytes: laid on large pages.
    std::vector<ParaRec, rt::LargePageAllocator<ParaRec>> paras_;
    std::vector<RunSpan, rt::LargePageAllocator<RunSpan>> runs_;
    std::vector<CharFormat> formats_;
    std::vector<ParagraphStyle> styles_;
    // The last entries interned: a reader asks for the same ones again and again.
    std::uint32_t last_format_ = 0;
    std::uint32_t last_style_ = 0;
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
