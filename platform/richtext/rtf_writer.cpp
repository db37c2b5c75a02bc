/*
 * Turns a Document into RTF text in one pass over its paragraphs, after a first pass that gathers
 * the shading colours. The first pass is needed because RTF refers to colours by their place in a
 * table that precedes the text. The header with fonts, colours and page geometry comes next, then
 * each paragraph with its runs, all appended to one string. Both passes share the colour list, so
 * a shade met while writing must already have been gathered.
 */
#include "platform/richtext/rtf_writer.h"

#include <optional>
#include <vector>

namespace tessaly::richtext {

namespace {

const char* family_word(FontFamily f) {
    switch (f) {
        case FontFamily::Roman: return "\\froman";
        case FontFamily::Swiss: return "\\fswiss";
        case FontFamily::Modern: return "\\fmodern";
        case FontFamily::Script: return "\\fscript";
        case FontFamily::Decor: return "\\fdecor";
        case FontFamily::Tech: return "\\ftech";
        case FontFamily::Nil: break;
    }
    return "\\fnil";
}

void append_escaped(std::string& out, std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be dropped as
        // control characters, so the tests use the unsigned value.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c == '\t') {
            // The space ends the control word and is not text; without it, following letters would
            // be read as part of the word.
            out += "\\tab ";
        } else if (c == '\v') {
            out += "\\line ";
        } else if (c < 0x20) {
            // Other control characters have no place in RTF text.
        } else if (c >= 0x80) {
            // High digit first: byte 0xE9 becomes \'e9.
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

class Writer {
public:
    // Visits paragraph, mark and run shades, the three places that later write a colour number. A
    // new use of colour must be gathered here too, or its number would point past the table
    // already written.
    explicit Writer(const Document& doc) : doc_(doc) {
        for (std::size_t i = 0; i < doc.paragraph_count(); ++i) {
            if (doc.shade(i)) color_index(*doc.shade(i));
            if (doc.mark(i).shade) color_index(*doc.mark(i).shade);
            doc.for_each_run(i, [this](const RunView& r) {
                if (r.format.shade) color_index(*r.format.shade);
            });
        }
    }

    std::string run() {
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc0\\deff" + std::to_string(doc_.default_font);
        out += "{\\fonttbl";
        for (const Font& f : doc_.fonts) {
            out += "{\\f" + std::to_string(f.number) + family_word(f.family) + "\\fcharset" +
                   std::to_string(f.charset) + "\\fprq" + std::to_string(f.pitch) + " ";
            std::string name;
            for (char c : f.name)
                if (c != ';') name += c;
            append_escaped(out, name);
            out += ";}";
        }
        // The lone semicolon is entry 0, the default colour, which is why color_index() counts
        // from 1.
        out += "}{\\colortbl;";
        for (const Color& c : colors_)
            out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
                   std::to_string(c.blue) + ";";
        out += "}\r\n";
        const PageGeometry& g = doc_.page;
        out += "\\deftab" + std::to_string(doc_.default_tab) + "\\paperw" + std::to_string(g.paper_width) +
               "\\paperh" + std::to_string(g.paper_height) + "\\margl" + std::to_string(g.margin_left) +
               "\\margr" + std::to_string(g.margin_right) + "\\margt" + std::to_string(g.margin_top) +
               "\\margb" + std::to_string(g.margin_bottom);
        if (g.landscape) out += "\\landscape";
        out += "\r\n";
        out.reserve(out.size() + doc_.length() + doc_.length() / 8 + 64 * doc_.paragraph_count());
        for (std::size_t i = 0; i < doc_.paragraph_count(); ++i) paragraph(out, i);
        out += "}\r\n";
        return out;
    }

private:
    // Returns the 1-based table number, adding the colour if it is new; equal colours share one
    // entry.
    int color_index(const Color& c) {
        for (std::size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == c) return static_cast<int>(i) + 1;
        colors_.push_back(c);
        return static_cast<int>(colors_.size());
    }

    void format(std::string& out, const CharFormat& f) {
        // \plain clears the previous run's attributes, so only those switched on need writing.
        out += "\\plain\\f" + std::to_string(f.font) + "\\fs" + std::to_string(f.half_points);
        if (f.bold) out += "\\b";
        if (f.underline) out += "\\ul";
        if (f.shade) out += "\\chcbpat" + std::to_string(color_index(*f.shade));
        // Keeps text such as "12" from being read as more digits of \fs24.
        out += ' ';
    }

    void paragraph(std::string& out, std::size_t i) {
        if (doc_.page_break_before(i)) out += "\\page\r\n";
        out += "\\pard";
        switch (doc_.align(i)) {
            case Align::Center: out += "\\qc"; break;
            case Align::Right: out += "\\qr"; break;
            case Align::Justify: out += "\\qj"; break;
            case Align::Left: break;
        }
        for (int t : doc_.tabs(i)) out += "\\tx" + std::to_string(t);
        if (doc_.shade(i)) out += "\\cbpat" + std::to_string(color_index(*doc_.shade(i)));
        const CharFormat* last = nullptr;
        doc_.for_each_run(i, [&](const RunView& r) {
            format(out, r.format);
            append_escaped(out, r.text);
            last = &r.format;
        });
        // The paragraph mark takes the format in force at \par, so it is written when the
        // paragraph has no runs or its last run differs.
        if (!last || !(*last == doc_.mark(i))) format(out, doc_.mark(i));
        out += "\\par\r\n";
    }

    const Document& doc_;
    std::vector<Color> colors_;
};

}  // namespace

std::string write_rtf(const Document& doc) { return Writer(doc).run(); }

}  // namespace tessaly::richtext
