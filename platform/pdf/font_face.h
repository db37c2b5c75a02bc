#pragma once
// One face of a font as the PDF writer needs it: the advance of each
// Windows-1252 byte, the descriptor's figures, and the font program cut down
// to the glyphs a job used. Built from the font's own tables, which the
// toolkit layer finds (platform/qt); nothing here knows where fonts live.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tessaly::pdf {

// What the toolkit layer hands over for one face.
struct FaceTables {
    std::string family;  // for a name when the face has no PostScript name
    bool bold = false;
    // The glyph of each byte's Windows-1252 character (0 where the face has none).
    std::array<std::uint16_t, 256> glyphs{};
    // The sfnt tables by their four-letter tag ("head", "glyf", "CFF ", ...).
    std::map<std::string, std::string, std::less<>> tables;
};

class FontFace {
public:
    enum class Kind {
        TrueType,  // glyf outlines: embedded as a subset (FontFile2)
        Cff,       // CFF outlines: the whole CFF program (FontFile3 /Type1C)
        Standard,  // no usable tables: the reader's own Courier, not embedded
    };

    // Reads the tables; a face whose tables are missing or broken becomes
    // the Standard Courier, so a job always has a font to measure and draw.
    explicit FontFace(FaceTables tables);
    // The Standard face on its own.
    static std::shared_ptr<const FontFace> courier();

    Kind kind() const { return kind_; }
    const std::string& postscript_name() const { return postscript_name_; }

    // Advance of a byte in thousandths of the font size, as the PDF's
    // /Widths array gives it: text measured with these is placed exactly
    // where the reader draws it.
    double width(unsigned char byte) const { return widths_[byte]; }
    // Width of a text in points at the size.
    double text_width(std::string_view text, double size) const;
    // In thousandths of the size, as the descriptor gives them.
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }  // negative
    double underline_position() const { return underline_position_; }  // below the baseline: negative
    double underline_thickness() const { return underline_thickness_; }

    // The name the file gives the face: the subset's tag, "+" and the
    // PostScript name for a TrueType subset, the plain name otherwise.
    std::string base_name(const std::array<bool, 256>& used) const;
    // The font dictionary (simple font, WinAnsiEncoding, /Widths of every
    // byte); descriptor_id is not used by the Standard face.
    std::string font_dictionary(const std::string& base_name, int descriptor_id) const;
    std::string descriptor(const std::string& base_name, int program_id) const;
    // The font program to embed (not yet compressed) and the entries its
    // stream dictionary needs besides /Length and /Filter.
    struct Program {
        std::string bytes;
        std::string entries;
    };
    Program program(const std::array<bool, 256>& used) const;

    // The font program holding only the glyphs of the marked bytes (and
    // glyph 0, and the parts of composite glyphs); other glyphs are left
    // empty. For TrueType faces only.
    std::string subset(const std::array<bool, 256>& used) const;
    // Six capital letters naming the subset (the same for the same glyphs).
    std::string subset_tag(const std::array<bool, 256>& used) const;

private:
    FontFace() = default;
    bool read(const FaceTables& tables);
    void become_courier();

    Kind kind_ = Kind::Standard;
    std::string postscript_name_ = "Courier";
    bool bold_ = false;
    std::array<std::uint16_t, 256> glyphs_{};
    std::array<double, 256> widths_{};
    double ascent_ = 629, descent_ = -157, cap_height_ = 562, stem_v_ = 51, italic_angle_ = 0;
    double underline_position_ = -100, underline_thickness_ = 50;
    std::array<double, 4> bbox_{-23, -250, 715, 805};
    int flags_ = 32 | 1;
    std::map<std::string, std::string, std::less<>> tables_;
    int glyph_count_ = 0;
    bool long_loca_ = false;
};

}  // namespace tessaly::pdf
